/*
 * Keeps track of the drawing state while a metafile's records are applied in order. The mapping,
 * modes, colours and current position live in a device context, while the selected pen, brush and
 * font are plain values in one set of tools. Apply sends each record to the object table, the
 * saved states or the device context. A save or restore has to move the counter, the context and
 * the saved tools together, or they would describe different states.
 */
#include "import/metafile/playback_state.h"

#include "base/text.h"
#include "import/legacy/file_parser.h"

namespace tvn {
namespace {

LOGFONTA ReadFont(const MetafileRecord& record) {
  constexpr size_t kByteFieldsIndex = 5, kFaceIndex = 9;
  LOGFONTA font{};
  font.lfHeight = record.Int(0);  // The width stays 0: text keeps its natural width.
  font.lfEscapement = record.Int(2);
  font.lfOrientation = record.Int(3);
  font.lfWeight = record.Int(4);
  // Eight fields of one byte each fill words 5 to 8, just before the face.
  ByteReader(record.From(kByteFieldsIndex))
      .Read(font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision,
            font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily);
  // The face may be cut short or fill all its bytes with no zero at the end, so it is limited by
  // length first and then ended at the first zero.
  SetFaceOf(font, UpToZero(record.Text(kFaceIndex, LF_FACESIZE)));
  return font;
}

void ApplyToDc(HDC dc, const MetafileRecord& record) {
  const auto [x, y] = record.ReversedPoint(0);
  // The scaling records hold the y denominator, y numerator, x denominator and x numerator in that
  // order: words 1, 2, 3, 4 scale x by 4/3 and y by 2/1. In shorter records the missing words read
  // as 0 and are not used.
  const auto [x_numerator, x_denominator] = record.ReversedPoint(2);
  switch (record.function) {
    case META_SETBKMODE:
      SetBkMode(dc, record.Word(0));
      break;
    case META_SETMAPMODE:
      SetMapMode(dc, record.Word(0));
      break;
    case META_SETROP2:
      SetROP2(dc, record.Word(0));
      break;
    case META_SETPOLYFILLMODE:
      SetPolyFillMode(dc, record.Word(0));
      break;
    case META_SETTEXTALIGN:
      SetTextAlign(dc, record.Word(0));
      break;
    case META_SETBKCOLOR:
      SetBkColor(dc, record.Long(0));
      break;
    case META_SETTEXTCOLOR:
      SetTextColor(dc, record.Long(0));
      break;
    case META_SETWINDOWORG:
      SetWindowOrgEx(dc, x, y, nullptr);
      break;
    case META_SETWINDOWEXT:
      SetWindowExtEx(dc, x, y, nullptr);
      break;
    case META_SETVIEWPORTORG:
      SetViewportOrgEx(dc, x, y, nullptr);
      break;
    case META_SETVIEWPORTEXT:
      SetViewportExtEx(dc, x, y, nullptr);
      break;
    case META_OFFSETWINDOWORG:
      OffsetWindowOrgEx(dc, x, y, nullptr);
      break;
    case META_OFFSETVIEWPORTORG:
      OffsetViewportOrgEx(dc, x, y, nullptr);
      break;
    case META_SCALEWINDOWEXT:
      ScaleWindowExtEx(dc, x_numerator, x_denominator, record.Int(1), record.Int(0), nullptr);
      break;
    case META_SCALEVIEWPORTEXT:
      ScaleViewportExtEx(dc, x_numerator, x_denominator, record.Int(1), record.Int(0), nullptr);
      break;
    case META_MOVETO:
    case META_LINETO:
      // A line only moves the position here, so its start has to be read with CurrentPosition
      // before the record is applied.
      MoveToEx(dc, x, y, nullptr);
      break;
  }
}

}  // namespace

MetafilePlaybackState::MetafilePlaybackState(HDC playback, const MetafileContents& contents,
                                             LegacyFontTable& fonts)
    : dc_(playback),
      fonts_(fonts),
      reuses_slots_(contents.version >= kMetafileVersion3),
      objects_(contents.object_slots) {
  for (size_t slot = 0; slot < objects_.size(); ++slot) free_slots_.insert(free_slots_.end(), slot);
  // Text that comes before any font is selected uses the system font.
  GetObjectA(GetStockObject(SYSTEM_FONT), sizeof tools_.font, &tools_.font);
}

void MetafilePlaybackState::Apply(const MetafileRecord& record) {
  // Creations come first because each takes a slot, whatever kind of object it makes.
  if (record.CreatesObject()) return AddObject(CreateMetafileObject(record));
  switch (record.function) {
    case META_SELECTOBJECT:
      return SelectMetafileObject(record.Word(0));
    case META_DELETEOBJECT:
      return DeleteMetafileObject(record.Word(0));
    case META_RESTOREDC:
      return RestoreState(record.Int(0));
    case META_SAVEDC:
      // When the counter refuses a save, the context and the tools must not be saved either, or
      // later restores would reach the wrong state.
      if (!saved_.Save()) return;
      SaveDC(dc_);
      return saved_tools_.push_back(tools_);
  }
  ApplyToDc(dc_, record);
}

void MetafilePlaybackState::RestoreState(int32_t number) {
  const int32_t dropped = saved_.Restore(number);
  if (dropped == 0) return;
  RestoreDC(dc_, -dropped);
  // The counter has already been lowered. With three states saved and two dropped the depth is 1,
  // so the tools at index 1, kept by the second save, come back, and one saved set remains.
  tools_ = saved_tools_[saved_.depth()];
  saved_tools_.resize(saved_.depth());
}

MetafilePlaybackState::Object MetafilePlaybackState::CreateMetafileObject(
    const MetafileRecord& record) {
  switch (record.function) {
    case META_CREATEBRUSHINDIRECT:
      return Brush{record.Word(0), record.Long(1), record.Word(3)};
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH:
      return PatternBrush{};
    case META_CREATEPENINDIRECT: {
      // A nib does not shrink with the converted picture, so it is put into its final units here.
      const int32_t width = LogicalToDeviceSize({record.Int(1), record.Int(2)}).cx;
      // The mapping in force at creation sets the width, not the one at selection. A device width
      // of 254 is a tenth of an inch and becomes a tenth of kDefaultUnitsPerInch.
      return Pen{record.Word(0) == PS_INSIDEFRAME ? uint16_t{PS_SOLID} : record.Word(0),
                 MulDivTrunc(width, CLegacyFileParser::kDefaultUnitsPerInch, kPictureUnitsPerInch),
                 record.Long(3)};
    }
    case META_CREATEFONTINDIRECT: {
      const LOGFONTA font = ReadFont(record);
      // The font enters the table when it is created, whether or not it is ever selected.
      fonts_.AppendFont(font);
      return font;
    }
  }
  // Other objects, such as palettes and regions, are stored empty, but still take their slot.
  return {};
}

// From version 3 on the lowest free slot is taken: with slots 0 to 2 filled and 0 deleted, the
// next object goes to 0. Older metafiles go by the count of objects. A full table gives an index
// past its end, which AddObject turns away.
size_t MetafilePlaybackState::FindMetafileObjectSlot() const {
  if (!reuses_slots_) return object_count_;
  return free_slots_.empty() ? objects_.size() : *free_slots_.begin();
}

void MetafilePlaybackState::AddObject(const Object& object) {
  const size_t slot = FindMetafileObjectSlot();
  // An object that finds no room in the table is counted too.
  ++object_count_;
  if (slot >= objects_.size()) return;
  objects_[slot] = object;
  free_slots_.erase(slot);
}

// The tools receive a copy, so deleting the object later does not change what is selected. An
// empty slot changes nothing.
void MetafilePlaybackState::SelectMetafileObject(size_t slot) {
  if (slot >= objects_.size()) return;
  const Object& object = objects_[slot];
  if (const auto* pen = std::get_if<Pen>(&object)) tools_.pen = *pen;
  if (const auto* font = std::get_if<LOGFONTA>(&object)) tools_.font = *font;
  // The plain brush stays stored under the pattern; selecting a plain brush clears the mark.
  if (std::holds_alternative<PatternBrush>(object)) tools_.pattern = true;
  if (const auto* brush = std::get_if<Brush>(&object)) {
    tools_.brush = *brush;
    tools_.pattern = false;
  }
}

void MetafilePlaybackState::DeleteMetafileObject(size_t slot) {
  if (slot >= objects_.size()) return;
  // Deleting a slot that is already empty also gets here, so the count is kept from falling below
  // zero.
  if (object_count_ > 0) --object_count_;
  objects_[slot] = {};
  free_slots_.insert(slot);
}

CPoint MetafilePlaybackState::ToDevice(CPoint point) const {
  POINT mapped{point.x, point.y};
  LPtoDP(dc_, &mapped, 1);
  return {mapped.x, mapped.y};
}

// Both origins are set to 0 for the mapping and then put back, so that only the scale acts. With a
// window 100 wide on a viewport 200 wide, a width of 30 gives 60 wherever the origins are.
CSize MetafilePlaybackState::LogicalToDeviceSize(CSize size) const {
  POINT window, viewport;
  SetWindowOrgEx(dc_, 0, 0, &window);
  SetViewportOrgEx(dc_, 0, 0, &viewport);
  const CPoint mapped = ToDevice({size.cx, size.cy});
  SetWindowOrgEx(dc_, window.x, window.y, nullptr);
  SetViewportOrgEx(dc_, viewport.x, viewport.y, nullptr);
  // An axis may run backwards, so the sign is dropped. The value is widened first because the
  // lowest 32-bit number has no positive counterpart.
  return {Saturate(std::abs(int64_t{mapped.x})), Saturate(std::abs(int64_t{mapped.y}))};
}

// The position is in logical units, and is the origin if the context cannot give one.
CPoint MetafilePlaybackState::CurrentPosition() const {
  POINT position{};
  GetCurrentPositionEx(dc_, &position);
  return {position.x, position.y};
}

}  // namespace tvn
