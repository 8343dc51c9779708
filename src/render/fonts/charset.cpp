#include "render/fonts/charset.h"

#include <array>
#include <atomic>
#include <utility>

#include "base/handles.h"
#include "render/fonts/window_dc.h"

namespace tvn {
namespace {

constexpr int32_t kLastCharset = 256;

enum class Script : uint8_t { Unknown, SingleByte, DoubleByte };

bool AskGdiAboutCharset(uint8_t charset) {
  LOGFONTA description{};
  description.lfCharSet = charset;
  const ScopedWindowFont font(::GetDesktopWindow(), description);
  if (!font) return false;
  const DWORD info = ::GetFontLanguageInfo(font.dc());
  return info != static_cast<DWORD>(GCP_ERROR) && (info & GCP_DBCS) != 0;
}

constinit ScriptProbes probes{
    AskGdiAboutCharset,
    [](uint8_t byte) { return ::IsDBCSLeadByte(byte) != 0; },
    [] { return ::GetSystemMetrics(SM_DBCSENABLED) != 0; },
};

// Threads that ask at the same time store the same answer.
constinit std::array<std::atomic<Script>, kLastCharset + 1> scripts{};

}  // namespace

bool IsComplexScriptCharset(int32_t charset) {
  if (charset < 0 || charset > kLastCharset) return false;
  Script script = scripts[charset].load(std::memory_order_relaxed);
  if (script == Script::Unknown) {
    const bool double_byte = probes.is_double_byte_charset(static_cast<uint8_t>(charset));
    script = double_byte ? Script::DoubleByte : Script::SingleByte;
    scripts[charset].store(script, std::memory_order_relaxed);
  }
  return script == Script::DoubleByte;
}

bool IsLeadByte(uint8_t byte) { return probes.is_lead_byte(byte); }

bool IsDoubleByteSystem() { return probes.is_double_byte_system(); }

size_t CharacterLength(std::string_view text, bool double_byte) {
  return double_byte && text.size() > 1 && text[1] != '\0' && IsLeadByte(text[0]) ? 2 : 1;
}

ScriptProbes SetScriptProbes(const ScriptProbes& new_probes) {
  for (auto& script : scripts) script = Script::Unknown;
  return std::exchange(probes, new_probes);
}

}  // namespace tvn
