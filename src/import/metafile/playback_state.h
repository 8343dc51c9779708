// What the records of a metafile have set up so far: a real device context does the mapping and
// keeps the modes, and the pens, brushes and fonts are mirrored as values.
#pragma once

#include <set>
#include <variant>
#include <vector>

#include "import/legacy/font_table.h"
#include "import/metafile/metafile_records.h"
#include "import/metafile/saved_state_counter.h"

namespace tvn {

class MetafilePlaybackState {
 public:
  struct Pen {
    uint16_t style = PS_SOLID;
    int32_t width = 0;  // In the older format's units.
    COLORREF color = RGB(0, 0, 0);
  };
  struct Brush {
    uint16_t style = BS_SOLID;
    COLORREF color = RGB(255, 255, 255);
    uint16_t hatch = 0;
  };
  struct Tools {
    Pen pen;
    Brush brush;           // The last plain one.
    bool pattern = false;  // A pattern brush was selected after it.
    LOGFONTA font{};
  };

  // The fonts that the metafile creates are added to `fonts`.
  MetafilePlaybackState(HDC playback, const MetafileContents& contents, LegacyFontTable& fonts);

  // Takes a sound record, and ignores it unless it changes the state.
  void Apply(const MetafileRecord& record);
  // For a record that creates an object which cannot be used.
  void ReserveSlot() { AddObject({}); }

  HDC dc() const { return dc_; }
  const Tools& tools() const { return tools_; }
  CPoint ToDevice(CPoint point) const;
  CSize LogicalToDeviceSize(CSize size) const;  // Never negative.
  CPoint CurrentPosition() const;

 private:
  struct PatternBrush {};
  using Object = std::variant<std::monostate, Pen, Brush, PatternBrush, LOGFONTA>;

  Object CreateMetafileObject(const MetafileRecord& record);
  size_t FindMetafileObjectSlot() const;
  void AddObject(const Object& object);
  void SelectMetafileObject(size_t slot);
  void DeleteMetafileObject(size_t slot);
  void RestoreState(int32_t number);

  HDC dc_;
  LegacyFontTable& fonts_;
  bool reuses_slots_;        // The oldest metafiles number an object by how many there are.
  size_t object_count_ = 0;  // Created, less deleted.
  std::vector<Object> objects_;
  std::set<size_t> free_slots_;
  Tools tools_;
  SavedStateCounter saved_;
  std::vector<Tools> saved_tools_;
};

}  // namespace tvn
