// The label of an annotation: a text symbol whose text is made from a measured value.
#pragma once

#include <string>

#include "archive/unit_of_measure.h"
#include "base/service_table.h"
#include "text/text_symbol.h"

namespace tvn {

// What annotations know of their label. Without a frame its operations change nothing.
class CMeasureTextBase : public CTextSymbol {
 public:
  // These replace the frame by a changed duplicate, unless it has the value already.
  void SetParagraphValue(int32_t value);
  void SetAlignment(int32_t alignment);
  // `value` is in drawing units.
  virtual void UpdateText(int32_t value) = 0;

 protected:
  // Centres the frame's text on its anchor.
  explicit CMeasureTextBase(CRefPtr<CTextFrame> frame);

  void ShowText(const std::string& text);
};

// Shows a prefix, the value in a unit, and a suffix.
class CMeasureText final : public CMeasureTextBase {
 public:
  // For the readers.
  CMeasureText();
  CMeasureText(UnitOfMeasure unit, CRefPtr<CTextFrame> frame, std::string prefix,
               std::string suffix);

  CRefPtr<CSymbol> Copy() const override { return MakeRef<CMeasureText>(*this); }
  void UpdateText(int32_t value) override;

  // From its own first tag: the record has no frame around it.
  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive&) const override { return false; }
  bool ReadStream(CDocArchive& in) override;

 private:
  UnitOfMeasure unit_;
  std::string prefix_;
  std::string suffix_;
};

// Makes an empty label, which then reads itself.
inline constexpr ServiceId<CRefPtr<CMeasureTextBase>()> MeasureTextFactoryHook{0x1f0004};

}  // namespace tvn
