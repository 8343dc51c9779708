// Everything that a text frame is made of: formats, text, block, shape and placement.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "text/block_host.h"
#include "text/formats/char_format.h"
#include "text/formats/styled_text.h"
#include "text/frame_layout.h"
#include "text/holder_list.h"

namespace tvn {

inline constexpr uint32_t kFrameLayoutTag = 0x80000088;

enum class FrameLayoutKind : int16_t { None = 0, Shapeless = 1, InShape = 2, OnPath = 3 };

// Null when there is no value.
template <class Optional>
auto* PointerTo(Optional& optional) {
  return optional ? &*optional : nullptr;
}

// A part of its frame, whose engine document it works in. In engine mode it has a paragraph format,
// a text attribute record and a block host. A missing mask means all fields.
class CTextFrameState : public FrameLayout, Pinned {
 public:
  // Plain and empty.
  explicit CTextFrameState(CTextFrame& owner) : frame(owner) {}

  // Null in a plain frame, except while it is being read or converted.
  CTextEngineDoc* doc() const;
  bool IsEngineMode() const { return !plain_mode && block_host && doc(); }
  TeTextBlock* block() const { return block_host ? block_host->record.block : nullptr; }
  // The first paragraph of the block's flow; null without one.
  TeParagraph* FirstParagraph() const;
  // Without the paragraph ends.
  int32_t EngineTextLength() const;

  // Whether the text fills the shape.
  bool IsInShape() const { return shape && !IsOnPath(); }
  // The horizontal codes in a plain frame.
  TeFlowCodes GetFlowCodes() const;
  // The default character format or, without one, the system's.
  const CFontSpec& CharFormatOrDefault() const;
  TextFormatRefs Refs() const;

  // ---- Text. Paragraphs are parted by kTeParagraphEnd.

  std::string GetText() const;
  // Without markers and scaled spaces; nothing when the engine has no text.
  std::optional<CStyledText> GetPlainText() const;
  // Empty in a plain frame.
  CStyledCellText GetStyledText() const;
  // All of it takes the formats of the first run.
  bool SetText(std::string_view new_text);
  bool SetStyledText(const CStyledText& new_text);
  int32_t GetParagraphCount() const;

  // ---- Format holders

  // Both enter the new holder in the list.
  CTextFormatHolder& NewHolder(const TextFormatRefs& refs);
  CTextFormatHolder& CopyHolder(const CTextFormatHolder& source);
  // Drops those that no run uses.
  void PruneHolders();
  bool HasBullets() const;
  // The largest width and height of the hanging bullets; nothing without one.
  std::optional<CSize> GetBulletExtent() const;

  // Is given the copy of a run's holder to change, and the holder itself.
  using HolderEdit = std::function<void(CTextFormatHolder& copy, const CTextFormatHolder& old)>;
  using HolderFilter = std::function<bool(const CTextFormatHolder&)>;
  // Gives the runs, or those that `wanted` picks, changed copies of their holders, and composes.
  // The selection stays.
  TeStatus RestyleRuns(std::span<TeStyleRunEntry> runs, const HolderEdit& edit,
                       const HolderFilter& wanted = nullptr);
  // The same for the whole flow; empty paragraphs have no runs, unless there is no text at all.
  // Unless an editor is open, it prunes the holders.
  TeStatus RestyleText(const HolderEdit& edit, const HolderFilter& wanted = nullptr);

  // ---- Styles. Attributes are cloned, and go to the default and to every run.

  void SetPen(const CPenAttr* new_pen);
  void SetFill(const CFillAttr* new_fill);
  void SetSecondFill(const CFillAttr* new_fill);
  void SetShadowAttr(const CShadowAttr* new_shadow);
  // The default only.
  void SetCharFormat(const CFontSpec* format);
  void ApplyCharFormat(const CFontSpec& format, std::optional<CharFields> mask, bool apply_to_text,
                       bool no_fit);
  void ApplyTextAttr(const TextAttrRecord& attr, std::optional<TextAttrFields> mask,
                     bool apply_to_text, bool no_fit);
  // Clamps the indents of `format` itself.
  bool ApplyParagraphFormat(CParagraphFormat& format, std::optional<ParagraphFields> mask,
                            bool apply_to_text, bool no_fit);

  // What those three do to the new holder of a run. False when its drop capital was refused.
  bool ChangeCharFormat(CTextFormatHolder& holder, const CFontSpec& format,
                        std::optional<CharFields> mask) const;
  bool ChangeTextAttr(CTextFormatHolder& holder, const TextAttrRecord& attr,
                      std::optional<TextAttrFields> mask) const;
  void ChangeParagraphFormat(CTextFormatHolder& holder, const CParagraphFormat& format,
                             std::optional<ParagraphFields> mask) const;

  int32_t GetParagraphValue() const;
  void SetParagraphValue(int32_t value);
  int32_t GetAlignment() const;
  void SetAlignment(int32_t code);

  // Both replace the block by an empty one, and end plain mode. The frame has a document.
  TeStatus CreateBlockHost(const CShapeGeometry& area);
  bool CreateTextBlock(CPoint at);

  // ---- The stored layout. The readers come after kFrameLayoutTag, or before the record's length.

  bool ReadLayoutRiff(CDocArchive& in);
  bool ReadLayoutStream(CDocArchive& in);
  bool WriteLayoutRiff(CDocArchive& out) const;

  CTextFrame& frame;
  bool plain_mode = true;

  // The default formats.
  OwnedAttribute<CFillAttr> fill;
  OwnedAttribute<CFillAttr> second_fill;  // Behind the text.
  OwnedAttribute<CPenAttr> pen;
  OwnedAttribute<CShadowAttr> shadow;
  std::optional<CFontSpec> char_format;
  std::optional<CParagraphFormat> paragraph_format;
  std::optional<TextAttrRecord> text_attr;

  std::string text;  // Of a plain frame.

  std::unique_ptr<CTextBlockHost> block_host;
  HolderList holders;
  TeTextRecord pending_text;  // Appended, and not yet handed to the engine.
  int32_t stored_flag = 0;    // The hyphenation switch, which is only carried.
  FrameLayoutKind path_mode = FrameLayoutKind::None;  // As read; the reader builds that layout.

 private:
  bool SetEngineBlockText(CStyledText styled);
  void PruneUnlessEditing();
  // For changes that move nothing. A holder that another frame shares gives way to a copy.
  void Repaint(std::span<const TeStyle> styles,
               const std::function<void(CTextFormatHolder&)>& edit);
  template <class Family>
  void SetPaint(OwnedAttribute<Family>& own, OwnedAttribute<Family> CTextFormatHolder::*of_holder,
                const Family* attribute);
  bool ApplyCharFormatToText(const CFontSpec& format, std::optional<CharFields> mask);
  bool ApplyTextAttrToText(const TextAttrRecord& attr, std::optional<TextAttrFields> mask);
  bool ApplyParagraphFormatToText(const CParagraphFormat& format,
                                  std::optional<ParagraphFields> mask, bool code_places_block);
  void FinishChange(bool no_fit);
};

}  // namespace tvn
