// What fills, pens, line ends and shadows have in common. An attribute has one owner: it is shared
// by Clone and compared by IsEqual, and drawing never changes it.
#pragma once

#include <cstdint>

#include "render/color_record.h"

namespace tvn {

class CDocArchive;
class CRenderContext;
class CShapeList;

class CAttribute {
 public:
  constexpr virtual ~CAttribute() = default;

  // The RIFF form starts with the u16 type code, which GetRiffSize counts and WriteRiff writes, but
  // which the factory has consumed before it calls ReadRiff.
  virtual uint32_t GetRiffSize() const { return sizeof(uint16_t); }
  virtual bool ReadRiff(CDocArchive&) { return true; }
  virtual bool WriteRiff(CDocArchive& out) const;
  // Called after the record's length and type byte. The stream form is never written.
  virtual bool ReadStream(CDocArchive&) { return true; }
  bool WriteStream(CDocArchive&) const { return false; }

  // Type code 0 marks the classes that a service builds and that store themselves with own tags.
  constexpr bool IsSelfTagged() const { return type_code_ == 0; }
  // A number that invisible fills, invisible pens and no-shadows carry from RIFF files. When it is
  // not 0, it selects their longer stored form and the alternative tag in an attribute set.
  virtual uint16_t GetExtraWord() const { return 0; }

 protected:
  constexpr explicit CAttribute(uint16_t type_code) : type_code_(type_code) {}
  CAttribute(const CAttribute&) = default;
  CAttribute& operator=(const CAttribute&) = default;

  constexpr uint16_t type_code() const { return type_code_; }

 private:
  uint16_t type_code_;
};

// The families that have colours: all but the shadows.
class CColoredAttribute : public CAttribute {
 public:
  // A class without a colour in that role answers white, and refuses to set it.
  virtual ColorRecord GetForeColor() const { return EngineColorWhite; }
  virtual ColorRecord GetBackColor() const { return EngineColorWhite; }
  virtual bool SetForeColor(const ColorRecord&) { return false; }
  virtual bool SetBackColor(const ColorRecord&) { return false; }

 protected:
  using CAttribute::CAttribute;
};

// In RIFF files, the type code of an invisible fill, invisible pen or no-shadow without extra word.
inline constexpr uint16_t kPlainInvisibleTypeCode = 1;

}  // namespace tvn
