// One instance of the text engine, and the host that it calls back.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/win32.h"
#include "geometry/transform.h"
#include "model/measuring_context.h"
#include "model/paint_flags.h"
#include "textengine/text_engine.h"

namespace tvn {

class CDocArchive;
class CTextFormatHolder;
class CTextFrame;

enum class CaretFlag : uint32_t {
  Active = 0x1,  // The caret is to be drawn.
  Shown = 0x2,   // The highlight is on the screen.
  Overtype = 0x8,
  NoFinalRedraw = 0x20,
  MouseSelecting = 0x40,
  KeyboardSelecting = 0x80,
  KeepEngine = 0x100,  // The frame is not made plain again.
};
TVN_FLAG_ENUM(CaretFlag)

// Where the holders go while the engine saves. Their keys count from 1 in the order of first use.
struct HolderWriter {
  CDocArchive& archive;
  std::unordered_map<const CTextFormatHolder*, uint32_t> keys{};
  bool failed = false;
};

// Holds the text of one frame, or of all frames of a chain, which share it. It is used under the
// object lock: see MeasuringPortGuard.
class CTextEngineDoc final : public TeHost, Pinned {
 public:
  explicit CTextEngineDoc(CTextFrame& owner) : frame(&owner), last_caret_frame(&owner) {}

  bool IsBeingEdited() const { return window || windowless_editor; }
  // Whether the lines of the block being composed are columns. The host takes a second code of 4
  // for that too, beside the engine's own.
  bool IsVerticalFlow() const {
    constexpr uint16_t kAlsoColumns = 4;
    return flow_codes.IsVertical() || flow_codes.second == kAlsoColumns;
  }

  TextEngineContext context{*this};
  // The frame that it was made for or that was drawn last; always one of those that share it.
  CTextFrame* frame;
  // Bound for a drawing pass, by a MeasuringPortGuard, or by an editor.
  CRenderContext* render_context = nullptr;
  TeFlowCodes flow_codes;  // Of the block that the engine works on.

  // ---- The drawing pass under way
  PaintFlags draw_flags;
  bool draw_continue = true;        // False once a run's output has failed or was stopped.
  bool no_frame_transform = false;  // The owner's transform is in force already.
  bool attribute_mode = false;      // Runs install their attributes over the default ones.
  int32_t line_cursor = 0;          // The character of path text that was drawn last.

  // ---- Editing
  HWND window = nullptr;  // Of the open editor, if it has one.
  bool windowless_editor = false;
  TeSelection* selection = nullptr;  // The engine's; null without a caret.
  Flags<CaretFlag> caret_flags = CaretFlag::Active | CaretFlag::Shown;
  CPoint caret_origin;
  CRect caret_rect;
  CRect dirty_rect = kEmptyRect;
  CTextFrame* last_caret_frame;
  std::optional<CTransform> chain_transform;

  // ---- Storing. A chain's stored text waits here until its last frame has been read.
  uint32_t frames_read = 0;
  uint32_t frames_expected = 0;
  std::optional<std::vector<uint8_t>> engine_data;
  HolderWriter* holder_writer = nullptr;

  // ---- TeHost
  int32_t HostMeasureChar(const TeRunFormat& run, uint16_t code) override;
  TeLineMetrics HostGetLineMetrics(TeFont font) override;
  TeFontBox HostGetFontBox(TeFont font, uint16_t code) override;
  void HostSetLayoutMode(TeFlowCodes codes) override { flow_codes = codes; }
  bool HostIsComplexScriptRun(TeStyle style) override;
  bool HostIsDBCSLeadByte(uint8_t byte) override;
  bool HostDoubleByteInput() override;

  TeFont TeStyleCharFormat(TeStyle style) override;
  int32_t TeStyleFontHeight(TeStyle style) override;
  int32_t TeStyleLineSpacing(TeStyle style) override;
  int32_t TeStyleWordSpace(TeStyle style) override;
  int32_t TeStyleTracking(TeStyle style) override;
  int32_t HostTrackingPreset(TeStyle style) override;
  int32_t HostParagraphCode(TeStyle style) override;
  int32_t HostSpaceBefore(TeStyle style) override;
  int32_t TeStyleSpaceAfter(TeStyle style) override;
  TeIndents HostIndents(TeStyle style) override;
  std::optional<TeTabStop> HostTabStop(TeStyle style, int32_t index) override;
  std::optional<TeInitialMetrics> HostInitialMetrics(TeStyle style, uint16_t code) override;
  TeStyle HostWithParagraphFormat(TeStyle style, TeStyle model) override;
  void HostParagraphDestroyed(TeStyle first_style) override;

  // The argument points to the frame rectangle, a CRect.
  void HostDrawRun(std::span<const TeGlyphPos> glyphs, int32_t x, int32_t y, const TeRunDesc& run,
                   TeDrawArgument argument, const TeRect& line_bounds, bool& first_run,
                   TeTextBlock* block) override;
  bool HostStopDrawing() override { return !draw_continue; }
  // From the work meter of the render context that the text is drawn or measured on.
  bool HostPayForCharacters(int32_t count) override;
  CRect HostFrameRect(TeHostData host_data) override;

  uint32_t HostWriteFormatHolder(TeStyle style) override;
  TeStyle HostFindFormatHolder(uint32_t key) override;
};

// Held by every operation on engine text: takes the object lock, and sees to it that the document
// has a render context. May nest. With a null document it only locks.
class [[nodiscard]] MeasuringPortGuard : Pinned {
 public:
  explicit MeasuringPortGuard(CTextEngineDoc* doc);
  explicit MeasuringPortGuard(CTextEngineDoc& doc) : MeasuringPortGuard(&doc) {}
  ~MeasuringPortGuard();

 private:
  ScopedObjectLock lock_;
  CTextEngineDoc* doc_;
  std::optional<ScopedMeasuringContext> bound_;
};

}  // namespace tvn
