// The pens, brushes and fonts that were made for one device context.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "base/handles.h"
#include "base/win32.h"
#include "render/devices/halftone.h"

namespace tvn {

// A hairline.
struct GdiPenKey {
  uint32_t style = PS_SOLID;
  COLORREF color = 0;

  friend bool operator==(const GdiPenKey&, const GdiPenKey&) = default;
};

struct GdiBrushKey {
  COLORREF color = 0;
  uint32_t style = BS_SOLID;
  // The hatch style; or, for a solid brush, the palette to dither into, if any.
  uintptr_t extra = 0;
  // The image of BS_PATTERN and BS_DIBPATTERN. Its handle would not do, since handles are reused.
  std::vector<uint8_t> pattern = {};

  friend bool operator==(const GdiBrushKey&, const GdiBrushKey&) = default;

  static GdiBrushKey ForBitmap(HBITMAP bitmap);
  static GdiBrushKey ForPackedDib(std::vector<uint8_t> dib) {
    return {.style = BS_DIBPATTERN, .pattern = std::move(dib)};
  }
};

// The face name is zero-padded, so that equal fonts have equal bytes.
struct GdiFontKey {
  LOGFONTA font{};

  friend bool operator==(const GdiFontKey& a, const GdiFontKey& b) {
    return std::memcmp(&a.font, &b.font, sizeof a.font) == 0;
  }
};

// Each kind of object says how it is made and deleted. An object whose handle is null is none.
struct PenKind {
  using Key = GdiPenKey;
  using Object = UniquePen;
  static constexpr size_t kCapacity = 20;
  static constexpr int kStockObject = BLACK_PEN;
  static constexpr int kRecolorable = DC_PEN;
  static COLORREF Recolor(HDC dc, COLORREF color) { return ::SetDCPenColor(dc, color); }
  static HGDIOBJ Handle(const Object& pen) { return pen.get(); }
  static Object Create(HDC dc, const Key& key);
  static void Delete(const Key&, Object) {}
};

struct FontKind {
  using Key = GdiFontKey;
  using Object = UniqueFont;
  static constexpr size_t kCapacity = 10;
  static constexpr int kStockObject = SYSTEM_FONT;
  static HGDIOBJ Handle(const Object& font) { return font.get(); }
  static Object Create(HDC, const Key& key) { return Object(::CreateFontIndirectA(&key.font)); }
  static void Delete(const Key&, Object) {}
};

struct BrushKind {
  using Key = GdiBrushKey;
  using Object = OwnedBrush;
  static constexpr size_t kCapacity = 20;
  static constexpr int kStockObject = WHITE_BRUSH;
  static constexpr int kRecolorable = DC_BRUSH;
  static COLORREF Recolor(HDC dc, COLORREF color) { return ::SetDCBrushColor(dc, color); }
  static HGDIOBJ Handle(const Object& brush) { return brush.brush.get(); }
  Object Create(HDC dc, const Key& key);
  void Delete(const Key& key, Object brush);

  HalftoneBrushes halftones;
};

// Selects objects by their description. The one selected longest ago makes room for a new one, so
// the one that is selected now is never deleted.
template <class Kind>
class CGdiObjectCache {
 public:
  using Key = typename Kind::Key;

  size_t size() const { return size_; }
  // How many objects it has made, and how many times it has selected one.
  uint64_t made() const { return made_; }
  uint64_t selections() const { return selections_; }

  // On failure the device context keeps the object that it has.
  bool Select(HDC dc, const Key& key) {
    if (selected_ && selected_->key == key) return true;
    Entry* entry = Lookup(key);
    if (!entry) entry = Add(dc, key);
    if (!entry || !::SelectObject(dc, Kind::Handle(entry->object))) return false;
    ++selections_;
    entry->last_use = ++clock_;
    selected_ = entry;
    return true;
  }

  // Someone else has selected another object.
  void ForgetSelection() { selected_ = nullptr; }

  // Puts the stock object in place of ours, and deletes them all.
  void Purge(HDC dc) {
    if (size_ == 0) return;
    ::SelectObject(dc, ::GetStockObject(Kind::kStockObject));
    selected_ = nullptr;
    while (size_ > 0) Evict(entries_[--size_]);
  }

 private:
  struct Entry {
    Key key;
    uint64_t last_use = 0;
    typename Kind::Object object;
  };

  Entry* Lookup(const Key& key) {
    for (size_t i = 0; i < size_; ++i) {
      if (entries_[i].key == key) return &entries_[i];
    }
    return nullptr;
  }

  Entry* Add(HDC dc, const Key& key) {
    Key own_key = key;
    auto object = kind_.Create(dc, key);
    if (!Kind::Handle(object)) return nullptr;
    ++made_;
    Entry* entry;
    if (size_ < entries_.size()) {
      entry = &entries_[size_++];
    } else {
      entry = &*std::ranges::min_element(entries_, {}, &Entry::last_use);
      Evict(*entry);
    }
    *entry = {std::move(own_key), 0, std::move(object)};
    return entry;
  }

  void Evict(Entry& entry) { kind_.Delete(entry.key, std::move(entry.object)); }

  Kind kind_;
  std::array<Entry, Kind::kCapacity> entries_;
  size_t size_ = 0;
  Entry* selected_ = nullptr;
  uint64_t clock_ = 0;
  uint64_t made_ = 0;
  uint64_t selections_ = 0;
};

// The solid pen or brush that every device context has of its own. Giving it another colour costs
// a fraction of making an object, which counts when each of many small shapes has its own colours.
template <class Kind>
class RecolorableObject {
 public:
  void Select(HDC dc, COLORREF color) {
    if (!std::exchange(selected_, true)) ::SelectObject(dc, ::GetStockObject(Kind::kRecolorable));
    if (color_ == color) return;
    const COLORREF previous = Kind::Recolor(dc, color);
    color_ = color;
    if (!first_color_) first_color_ = previous;
  }

  void ForgetSelection() {
    selected_ = false;
    color_.reset();
  }

  // If it was used: gives it its colour back, and selects the stock object.
  void Restore(HDC dc) {
    if (!first_color_) return;
    Kind::Recolor(dc, *first_color_);
    ::SelectObject(dc, ::GetStockObject(Kind::kStockObject));
    *this = {};
  }

 private:
  bool selected_ = false;
  std::optional<COLORREF> color_;
  std::optional<COLORREF> first_color_;
};

using CPenCache = CGdiObjectCache<PenKind>;
using CBrushCache = CGdiObjectCache<BrushKind>;
using CFontCache = CGdiObjectCache<FontKind>;

}  // namespace tvn
