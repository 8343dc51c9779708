// Edits the text of a frame, or of its chain, by keys and mouse or under a program's control.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "text/editor/type_ahead.h"
#include "text/frame_drawing.h"
#include "text/selection_display.h"
#include "text/text_frame.h"

namespace tvn {

class CImeBinding;

// An editor's status when the frame's block shows none of its text.
inline constexpr TeStatus kEditorNoLines = static_cast<TeStatus>(-9);

// Both count from 0.
struct TextPlace {
  int32_t paragraph = 0;
  int32_t offset = 0;

  friend auto operator<=>(const TextPlace&, const TextPlace&) = default;
};

// While it lives the frame is an engine frame; afterwards it is plain again if it can be. An editor
// is used by one thread, that of its window, and every operation takes the object lock. Keys that
// still wait are applied before anything else moves, reads or formats the selection.
class CTextEditor : Pinned {
 public:
  // For GetParagraphFormat.
  static constexpr uint32_t kCaretParagraph = 0xffffffff;

  // Without a window: nothing is drawn, no timer runs, and no key waits beyond its call.
  explicit CTextEditor(CTextFrame& frame);
  // Draws on `context`, which must outlive it. `click`, in page coordinates, places the caret.
  CTextEditor(HWND window, CRenderContext& context, CTextFrame& frame,
              std::optional<CPoint> click = std::nullopt, bool no_highlight = false);
  ~CTextEditor();

  // What the making of the first caret gave.
  TeStatus status() const { return status_; }

  // ---- Messages of the window. The first two return whether a key was queued.
  bool OnKeyMessage(UINT message, WPARAM wparam, LPARAM lparam, bool shift);
  bool OnKey(UINT message, UINT code, UINT repeat, bool shift);
  // Points are in the frame's own space.
  bool OnButtonDown(CPoint point);
  bool OnMouseMove(CPoint point);
  bool OnButtonUp(CPoint point);

  // ---- Typing. Without a selection nothing is typed.
  // A carriage return ends the paragraph. `suspend_composition` composes once, at the end, and
  // leaves composition on.
  void InsertText(std::string_view text, bool hide_highlight, bool suspend_composition);
  // Takes one of the engine's key codes.
  bool QueueKey(uint16_t code);
  void FlushTypeAhead();

  // ---- The selection
  // The first saves it and the second puts it back, as far as the text still reaches. They do not
  // nest. A null context is the editor's own.
  bool HideCaret(CRenderContext* context = nullptr, bool no_draw = false);
  bool ShowCaret(CRenderContext* context = nullptr, bool no_draw = false);
  // Both are false, and change nothing, beyond the text's end.
  bool SelectRange(TextPlace start, TextPlace end);
  bool SelectParagraph(uint32_t index);
  uint32_t GetParagraphCount();
  // Of the selection's end; -1 without a selection.
  int32_t GetCaretParagraphIndex();

  // ---- Formats. A change goes to the frame's default, and to the selected text or, at a caret, to
  // what is typed next. A missing mask means all fields.
  // These two return whether the text of a shapeless frame still overflows.
  bool SetCharFormat(const CFontSpec& format, std::optional<CharFields> mask = std::nullopt);
  bool SetTextAttr(const TextAttrRecord& attr, std::optional<TextAttrFields> mask = std::nullopt);
  // For the whole of the selected paragraphs. Clamps the indents of `format` itself.
  bool SetParagraphFormat(CParagraphFormat& format,
                          std::optional<ParagraphFields> mask = std::nullopt);
  // `number` counts from 1; 0 is the same as kCaretParagraph.
  bool GetParagraphFormat(CParagraphFormat& format, uint32_t number);
  bool GetParagraphFormatAt(CParagraphFormat& format, int32_t index);

  // ---- The input method, which is bound only while DoubleByteInputSwitch is on.
  // The window handles the composition messages, and tells the editor when one is under way.
  void SetCompositionActive(bool active) { composing_ = active; }
  void CompleteComposition();
  // Those of the keyboard layout when the editor opened.
  DWORD ime_properties() const { return ime_properties_; }

 private:
  // Takes the object lock and binds the editor's context, for the length of an operation.
  class [[nodiscard]] Operation : ScopedObjectLock {
   public:
    explicit Operation(CTextEditor& editor);
  };

  CTextEngineDoc& doc() const { return *frame_->engine_doc; }
  TextEngineContext& engine() const { return doc().context; }
  CTextFrameState& state() const { return frame_->state; }
  // Keeps the default formats and the holders.
  CTextFrameState& head() const { return frame_->Head().state; }
  bool Has(CaretFlag flag) const { return doc().caret_flags.Has(flag); }

  // text_editor.cpp
  void Open(std::optional<CPoint> click, bool no_highlight);
  void GiveBlockToPlainFrame();
  void BeginEditing();
  TeStatus EnterText(bool clicked);
  TeStatus CreateCaret();
  void ClickAtPagePoint(CPoint point);
  const CTransform& FindChainTransformAt(CPoint point) const;
  void Finish();
  void Release();
  void Redraw(CTextFrame& frame);
  void StoreDrawnBounds();
  bool FitToText();

  // editor_selection.cpp
  TeHighlightFn Highlighter() const;
  void ShowHighlight();
  void HideHighlight();
  void WithHighlightHidden(const std::function<void()>& change);
  // HideCaret and ShowCaret without the flush of waiting keys.
  bool SaveSelection(CRenderContext* context, bool no_draw);
  bool RestoreSelection(CRenderContext* context, bool no_draw);
  void RestoreEnds(std::optional<SelectionEnds> ends);
  void SelectAll();
  void PutCaretInBlock(TeMotion edge);
  CTextFormatHolder* CaretStyle() const;

  // editor_keys.cpp
  void EnsureCaret();
  bool OnKeyDown(UINT code, UINT repeat);
  bool OnChar(uint16_t code, UINT repeat);
  void MoveCaret(TeMotion motion);
  void ToggleOvertype();
  uint16_t WithTrailByte(uint16_t code) const;
  bool TypesDoubleBytes() const;

  // editor_typing.cpp
  // InsertText, with the key that enters each character.
  void TypeCharacters(std::string_view text, bool hide_highlight, bool suspend_composition,
                      uint16_t (*key_for)(uint16_t));
  bool QueueKeys(uint16_t code, UINT count);
  void AddKey(uint16_t code);
  TeStatus ApplyKeys();
  void ShowTypedText(bool redraw_path);
  void KeepUnplacedLines();
  void PlaceUnplacedLines();
  void WithCaretSaved(const std::function<void()>& change);

  // editor_dragging.cpp
  bool BeginDrag(TextBlockHostRecord& record, CPoint point);
  bool TrackDrag(TextBlockHostRecord& record, CPoint point);
  void BeginKeyboardSelection();
  bool ExtendSelectionByKey(uint16_t code);
  bool ExtendSelectionByMotion(TeMotion motion);
  TextBlockHostRecord* LocateCaret(CPoint& point);
  bool ExtendSelection(const std::function<void()>& move_caret);
  void EndSelection();
  bool BeginPathSelection(CPoint point);
  bool TrackPathSelection(CPoint point);

  // editor_formats.cpp
  TextFormatRefs TypingFormats() const;
  void ApplyTypingFormat(CTextFormatHolder& holder);
  void ExtendSelectionToParagraphs();
  bool RestyleSelection(const CTextFrameState::HolderEdit& edit,
                        const CTextFrameState::HolderFilter& wanted = nullptr);
  bool ApplyCharFormatToRuns(std::optional<CharFields> mask);
  bool ApplyTextAttrToRuns(TextAttrFields fields);
  bool ApplyParagraphFormatToRuns(int32_t code, std::optional<ParagraphFields> mask,
                                  bool force_layout);
  void PlaceShapelessFrame();

  CRefPtr<CTextFrame> frame_;
  HWND window_ = nullptr;
  std::optional<CRenderContext> blind_context_;  // Has no device; for an editor without a window.
  CRenderContext& context_;
  std::optional<CTextFrameBinding> binding_;
  TeStatus status_ = TE_OK;

  TypeAheadBuffer buffer_;
  std::optional<SelectionEnds> saved_selection_;  // Between HideCaret and ShowCaret.
  TePositionInfo moving_end_;                     // Of a keyboard selection.
  std::vector<TeBlockUpdate> unplaced_lines_;     // Changed during a keyboard selection.
  int32_t path_anchor_index_ = 0;                 // Where a drag along a path began.
  bool tracking_ = false;                         // The mouse button is down.

  // Without a window, placing a shapeless frame again by the same code waits until the end.
  std::optional<int32_t> placed_code_;
  bool placement_waits_ = false;

  std::unique_ptr<CImeBinding> ime_;
  DWORD ime_properties_ = 0;
  bool composing_ = false;
};

}  // namespace tvn
