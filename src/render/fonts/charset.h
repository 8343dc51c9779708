// Which character sets take two bytes for a character, and how to step through their text.
#pragma once

#include <cstdint>
#include <string_view>

namespace tvn {

// Whether fonts of the character set use double-byte characters. GDI is asked once for each set;
// numbers outside 0 to 256 are not character sets.
bool IsComplexScriptCharset(int32_t charset);

// Whether the byte begins a double-byte character in the system's code page.
bool IsLeadByte(uint8_t byte);
// Whether the system supports double-byte text at all.
bool IsDoubleByteSystem();

// The bytes that the first character of `text` takes: 2 for a lead byte with its trail byte when
// `double_byte`, else 1. The text must not be empty.
size_t CharacterLength(std::string_view text, bool double_byte);

// What the functions above ask of the system.
struct ScriptProbes {
  bool (*is_double_byte_charset)(uint8_t charset);
  bool (*is_lead_byte)(uint8_t byte);
  bool (*is_double_byte_system)();
};

// Replaces the probes and forgets their answers; returns the previous ones. Lets double-byte text
// be tried on any system. No text may be in use meanwhile.
ScriptProbes SetScriptProbes(const ScriptProbes& probes);

}  // namespace tvn
