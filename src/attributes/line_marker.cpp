/*
 * Reads and writes the markers of a line's two ends. The RIFF form stores each marker whole, one
 * after the other, while the stream form gathers flags, kinds and mirrors at the front and packs
 * them into bytes. Both then share the layout of the placement fields and end with the two sizes.
 */
#include "attributes/line_marker.h"

#include "archive/doc_archive.h"

namespace tvn {
namespace {

bool ReadPlacement(CDocArchive& in, LineMarker& marker) {
  // Percentages are read unsigned and offsets signed: the word 0xFFFF is 65535 as a percentage and
  // -1 as an offset.
  return in.ReadAs<uint16_t>(marker.length_percent) && in.ReadAs<uint16_t>(marker.width_percent) &&
         in.ReadAs<int16_t>(marker.offset_along) && in.ReadAs<int16_t>(marker.offset_across) &&
         in.Read(marker.angle);
}

bool ReadMarkerRiff(CDocArchive& in, LineMarker& marker) {
  return in.ReadAs<uint16_t>(marker.kind) && ReadPlacement(in, marker) &&
         in.Read(marker.mirror, marker.use_pen);
}

bool WriteMarkerRiff(CDocArchive& out, const LineMarker& marker) {
  // Eight words a marker, so two markers and the two sizes make the 18 words of kRiffSize. A
  // percentage above 65535 loses its upper bits here: 70000 is stored as 4464.
  return out.Write(
      static_cast<uint16_t>(marker.kind), static_cast<uint16_t>(marker.length_percent),
      static_cast<uint16_t>(marker.width_percent), static_cast<int16_t>(marker.offset_along),
      static_cast<int16_t>(marker.offset_across), marker.angle, marker.mirror, marker.use_pen);
}

}  // namespace

bool LineMarkers::ReadRiff(CDocArchive& in) {
  return ReadMarkerRiff(in, start) && ReadMarkerRiff(in, end) &&
         in.ReadAs<uint16_t>(hairline_size) && in.ReadAs<uint16_t>(size_factor);
}

bool LineMarkers::WriteRiff(CDocArchive& out) const {
  return WriteMarkerRiff(out, start) && WriteMarkerRiff(out, end) &&
         out.Write(static_cast<uint16_t>(hairline_size), static_cast<uint16_t>(size_factor));
}

bool LineMarkers::ReadStream(CDocArchive& in, uint8_t& flags) {
  uint8_t start_mirror;
  uint8_t end_mirror;
  if (!in.Read(flags) || !in.ReadAs<uint8_t>(start.kind) || !in.ReadAs<uint8_t>(end.kind) ||
      !in.Read(start_mirror, end_mirror)) {
    return false;
  }
  // Flags of 2 give the line's pen to the end marker and black to the start marker.
  start.use_pen = flags & 1;
  end.use_pen = flags >> 1 & 1;
  start.mirror = Flags<MarkerMirror>::FromBits(start_mirror);
  end.mirror = Flags<MarkerMirror>::FromBits(end_mirror);
  return ReadPlacement(in, start) && ReadPlacement(in, end) && in.ReadAs<uint16_t>(hairline_size) &&
         in.ReadAs<uint16_t>(size_factor);
}

}  // namespace tvn
