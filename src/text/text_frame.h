// The body of a text symbol.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/measures.h"
#include "text/frame_chain.h"
#include "text/frame_state.h"

namespace tvn {

class CSymbol;

inline constexpr uint32_t kTextBodyTag = 0xc0000080;

// What a new frame starts with; all of it is copied. A paragraph format, a text attribute record or
// a shape makes it an engine frame.
struct TextFrameInit {
  std::optional<std::string_view> text{};
  const CFontSpec* char_format = nullptr;
  const CFillAttr* fill = nullptr;
  const CPenAttr* pen = nullptr;
  const CShadowAttr* shadow = nullptr;
  const CParagraphFormat* paragraph_format = nullptr;
  const TextAttrRecord* text_attr = nullptr;
  CRefPtr<CShapeGeometry> shape{};
  TeStatus* status = nullptr;  // Receives the engine's answer to the block's first area.
  bool no_initial_layout = false;
};

// A plain frame is one string in one format, drawn without the text engine. It becomes an engine
// frame when an operation needs that. Frames live in counted handles: make them with MakeRef.
class CTextFrame : public CRefObject {
 public:
  // Plain and empty.
  CTextFrame() = default;
  explicit CTextFrame(const TextFrameInit& init);
  // An unchained frame with the same owner and, with `copy_text`, the text that the source shows.
  CTextFrame(CTextFrame& source, bool copy_text);
  CTextFrame(const CTextFrame&) = delete;
  ~CTextFrame() override;

  // The frame itself: copies are made only on purpose.
  CRefPtr<CRefObject> Clone() const override;
  CRefPtr<CTextFrame> Duplicate() { return MakeRef<CTextFrame>(*this, true); }
  CRefPtr<CTextFrame> CopyForOwner(CSymbol* new_owner);

  // ---- Modes

  // Gives the frame a document if it has none, and nothing else.
  CTextEngineDoc& EnsureEngineDoc();
  // Converts a frame that has no document.
  void EnsureEngine();
  // True when it was converted.
  bool MakePlainIfSimple();
  std::string& GetTextBuffer();

  // ---- Drawing and bounds

  // With `transformed`, the owner's transform is in force already, and a plain frame's background
  // is left to its string.
  bool Draw(CRenderContext& context, PaintFlags flags, bool transformed) {
    return DrawBody(context, flags, nullptr, transformed);
  }
  bool DrawBody(CRenderContext& context, PaintFlags flags, CRect* clip, bool transformed);
  // In page coordinates.
  CRect GetBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags = {});

  // ---- Text

  // Each call adds a run, which reaches the engine with the flush. Plain frames ignore both.
  void AppendText(std::string_view text, const CFillAttr* fill, const CFillAttr* second_fill);
  void FlushPendingText();
  // Leaves the chain and replaces the text, in the frame's default paragraph format and text
  // attributes. False, and nothing happens, in a frame that lacks those.
  bool ReplaceText(std::string_view text);
  // Whether the text has kerned cells or scaled spaces.
  bool HasMarkedCells() const;
  // Both are false without a document.
  bool SuspendComposition();
  bool ResumeComposition();

  // ---- Chains

  CTextFrameChain* GetChain() const { return chain.GetPtr(); }
  // The first frame of its chain; an unchained frame is its own head.
  CTextFrame& Head();
  const CTextFrame& Head() const { return const_cast<CTextFrame*>(this)->Head(); }
  // The frame's own record when no frame of its chain holds the point; null in a plain frame.
  TextBlockHostRecord* FindBlockRecordAt(CPoint point);
  // See CTextFrameChain::RemoveFrame; false without a chain.
  bool UnlinkFromChain();
  // Moves the frame's block into the document of `first`, which it then shares. The block is not
  // linked to the others: loading the chain's text replaces them all.
  bool JoinChainEngine(CTextFrame& first);

  // ---- Styles: those of the head. See CTextFrameState.

  const CPenAttr* GetPen() const { return Head().state.pen.get(); }
  const CFillAttr* GetFill() const { return Head().state.fill.get(); }
  const CShadowAttr* GetShadowAttr() const { return Head().state.shadow.get(); }
  // With a caret, that of the run at the caret.
  const CFillAttr* GetSecondFill() const;
  const CFontSpec* GetCharFormat() const;
  CParagraphFormat* GetParagraphFormat();
  TextAttrRecord* GetTextAttr();

  void SetPen(const CPenAttr* pen) { Head().state.SetPen(pen); }
  void SetFill(const CFillAttr* fill) { Head().state.SetFill(fill); }
  void SetSecondFill(const CFillAttr* fill) { Head().state.SetSecondFill(fill); }
  void SetShadowAttr(const CShadowAttr* shadow) { Head().state.SetShadowAttr(shadow); }
  void SetCharFormat(const CFontSpec* format) { Head().state.SetCharFormat(format); }
  void ApplyCharFormat(const CFontSpec& format, std::optional<CharFields> mask, bool apply_to_text,
                       bool no_fit) {
    Head().state.ApplyCharFormat(format, mask, apply_to_text, no_fit);
  }
  // These two make engine mode.
  bool ApplyParagraphFormat(CParagraphFormat& format, std::optional<ParagraphFields> mask,
                            bool apply_to_text, bool no_fit);
  void ApplyTextAttr(const TextAttrRecord& attr, std::optional<TextAttrFields> mask,
                     bool apply_to_text, bool no_fit);

  // ---- Layout: the frame's own. All but the first two make engine mode.

  void SetParagraphValue(int32_t value) { state.SetParagraphValue(value); }
  void SetAlignment(int32_t code) { state.SetAlignment(code); }
  void SetFrameLayout(CPoint anchor, int32_t paragraph_value, int32_t alignment,
                      TeStatus* status = nullptr, int32_t height = 0);
  bool SetLayoutCodes(TeFlowCodes codes);
  // Lays the text along the shape. A null transform is the identity.
  bool SetShape(CRefPtr<CShapeGeometry> shape, PathParameters parameters,
                const CTransform* transform);
  // Lays path text along its shape again, from the same anchor.
  void RefreshPath();
  // Lays the text into the shape; without one the frame becomes shapeless.
  bool SetTransform(CRefPtr<CShapeGeometry> shape, const CTransform* transform);

  // ---- Stored forms. A handle must hold the frame that reads.

  // After kTextBodyTag; the object id that follows is not negative.
  bool ReadTextBody(CDocArchive& in);
  // After the record's length and its id.
  bool ReadTextBodyOld(CDocArchive& in, int32_t id);
  // The whole group.
  bool WriteTextBody(CDocArchive& out);

  CTextFrameState state{*this};
  CSymbol* owner = nullptr;  // May be null at any time.
  CRefPtr<CTextFrameChain> chain;
  std::shared_ptr<CTextEngineDoc> engine_doc;  // Shared by the frames of a chain.

 private:
  void StartEngineState(const TextFrameInit& init);
  void CopyEngineState(CTextFrame& source, bool copy_text);
  void TypeText(std::string_view text, CTextFormatHolder& holder);
  bool IsSimple() const;
};

}  // namespace tvn
