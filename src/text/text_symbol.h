#pragma once

#include <functional>
#include <string_view>

#include "model/symbol.h"
#include "text/text_frame.h"

namespace tvn {

inline constexpr uint32_t kTextSymbolTag = 0x8000005e;
inline constexpr uint32_t kTextSymbol2Tag = 0x80000064;
inline constexpr uint8_t kTextSymbolStreamCode = 2;
inline constexpr uint8_t kTextSymbol2StreamCode = 103;

// A symbol whose body, and whose attributes, are a text frame. Without one it draws nothing and has
// no bounds.
class CTextSymbol : public CSymbol {
 public:
  explicit CTextSymbol(CRefPtr<CTextFrame> frame = nullptr);
  // With a duplicate of the frame.
  CTextSymbol(const CTextSymbol& other);
  ~CTextSymbol() override;

  CTextFrame* GetTextFrame() const { return frame_.GetPtr(); }
  // Null changes nothing.
  void SetTextFrame(CRefPtr<CTextFrame> frame);
  // See CTextFrame::ReplaceText. This and the chain's other symbols will be measured again.
  bool ReplaceText(std::string_view text);

  CRefPtr<CSymbol> Copy() const override { return MakeRef<CTextSymbol>(*this); }
  Capabilities GetCapabilities() const override;

  const CPenAttr* GetPen() const override;
  const CFillAttr* GetFill() const override;
  const CShadowAttr* GetShadow() const override;
  const CFontSpec* GetCharFormat() const override;
  void SetPen(const CPenAttr* pen, AttributeWord word = {}) override;
  void SetFill(const CFillAttr* fill, AttributeWord word = {}) override;
  void SetShadow(const CShadowAttr* shadow, AttributeWord word = {}) override;
  void SetCharFormat(const CFontSpec* format, AttributeWord word = {}) override;

  bool ReadRiff(CDocArchive& in) override { return ReadTextRecord(in, kTextSymbolTag); }
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override;

 protected:
  StoredBody GetStoredBody() const override { return {frame_.GetPtr()}; }
  bool DrawContents(CRenderContext& context, PaintFlags flags) override;
  CRect CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) override;
  const CTransform& GetStoredTransform(uint16_t version) const override;

  bool ReadTextRecord(CDocArchive& in, uint32_t class_tag);

 private:
  bool ReadBodyRiff(CDocArchive& in);
  // Takes the frame that a negative id names, or else a new one.
  bool ReadFrame(CDocArchive& in, int32_t id, const std::function<bool(CTextFrame&)>& read_body);
  void DrawAsFrame(CRenderContext& context, PaintFlags flags);
  void Disown();

  CRefPtr<CTextFrame> frame_;
};

// Differs only in its tags and capabilities, and in storing a chained frame in every version.
class CTextSymbol2 : public CTextSymbol {
 public:
  using CTextSymbol::CTextSymbol;

  CRefPtr<CSymbol> Copy() const override { return MakeRef<CTextSymbol2>(*this); }
  Capabilities GetCapabilities() const override;

  bool ReadRiff(CDocArchive& in) override { return ReadTextRecord(in, kTextSymbol2Tag); }
  bool WriteRiff(CDocArchive& out) const override;
};

// Null unless it is a text symbol with a frame.
CTextFrame* GetTextFrame(const CSymbol& symbol);

}  // namespace tvn
