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

// A part of its frame, whose engine document it works in. In engine mode it has a paragraph format,
// a text attribute record and a block host. A missing mask means all fields.
class CTextFrameState : public FrameLayout, Pinned {
 public:
  // Plain and empty.
  explicit CTextFrameState(CTextFrame& owner) : frame(owner) {}

  // Null in a plain frame.
  CTextEngineDoc* doc() const;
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
  // The same for the whole flow; empty paragraphs have no runs.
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

  int32_t GetParagraphValue() const;
  void SetParagraphValue(int32_t value);
  int32_t GetAlignment() const;
  void SetAlignment(int32_t code);

  // Replaces the block host by one at the anchor, and ends plain mode. The frame has a document.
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
  int32_t stored_flag = 0;  // The hyphenation switch, which is only carried.
  FrameLayoutKind path_mode = FrameLayoutKind::None;  // As read; the reader builds that layout.
};

}  // namespace tvn
