/*
 * Finds the bounds of words and letter runs around a position, and the width of a nearby space.
 * Both kinds of run use the same two scans, which differ in direction and take the cell test as a
 * parameter. Positions lie between cells and are clamped to the text, so one out of range is
 * harmless.
 */
#include "textengine/objects/cells.h"

#include <algorithm>
#include <optional>

#include "textengine/char_classes.h"

namespace tvn {
namespace {

using CellTest = bool (*)(const TeCell&);

int32_t RunStartBefore(const TeCellArray& cells, int32_t position, CellTest belongs) {
  // Looks at the cell before the position, whereas RunEndAfter looks at the cell on it. Between a
  // word and a space, TeWordAround therefore gives the word on the left.
  position = std::clamp(position, 0, cells.size());
  while (position > 0 && belongs(cells[position - 1])) --position;
  return position;
}

int32_t RunEndAfter(const TeCellArray& cells, int32_t position, CellTest belongs) {
  position = std::clamp(position, 0, cells.size());
  while (position < cells.size() && belongs(cells[position])) ++position;
  return position;
}

// The first space in one direction, unless that ends a line.
std::optional<int32_t> NextSpaceAdvance(const TeCellArray& cells, int32_t index, int32_t step) {
  for (; index >= 0 && index < cells.size(); index += step) {
    if (cells[index].code != kTeSpace) continue;
    if (cells[index].flags.Has(TeCellFlag::LineEnd)) break;
    return cells[index].advance;
  }
  return std::nullopt;
}

}  // namespace

bool TeIsWordCell(const TeCell& cell) { return TeIsWordChar(cell.code); }

bool TeIsLetterCell(const TeCell& cell) { return TeIsCharAlpha(cell.code); }

int32_t TeWordStartBefore(const TeCellArray& cells, int32_t position) {
  return RunStartBefore(cells, position, TeIsWordCell);
}

int32_t TeWordEndAfter(const TeCellArray& cells, int32_t position) {
  return RunEndAfter(cells, position, TeIsWordCell);
}

TeRange TeWordAround(const TeCellArray& cells, int32_t position) {
  return {TeWordStartBefore(cells, position), TeWordEndAfter(cells, position)};
}

int32_t TeLetterRunStartBefore(const TeCellArray& cells, int32_t position) {
  return RunStartBefore(cells, position, TeIsLetterCell);
}

int32_t TeLetterRunEndAfter(const TeCellArray& cells, int32_t position) {
  return RunEndAfter(cells, position, TeIsLetterCell);
}

int32_t TeNearbySpaceAdvance(const TeCellArray& cells, int32_t position) {
  position = std::clamp(position, 0, cells.size());
  // Any usable space ahead wins over a closer one behind. A space that ends a line stops the
  // search in that direction.
  if (const auto ahead = NextSpaceAdvance(cells, position, 1)) return *ahead;
  return NextSpaceAdvance(cells, position - 1, -1).value_or(0);
}

}  // namespace tvn
