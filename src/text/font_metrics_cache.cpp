/*
 * Answers questions about font and character sizes from a short list of formats, and measures on
 * the display only what is not yet known. Both getters take the object lock, look up the format's
 * entry, which moves it to the front, and fill in a missing value through a FontMeasurer. The lock
 * guards the one list that all callers share.
 */
#include "text/font_metrics_cache.h"

#include <algorithm>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "model/measuring_context.h"
#include "render/context_guards.h"
#include "render/fonts/charset.h"
#include "text/char_codes.h"

namespace tvn {
namespace {

// Guarded by the object lock.
class FontMetricsCache {
 public:
  struct Entry {
    CFontSpec format;
    std::optional<DeviceTextMetrics> metrics;
    std::unordered_map<uint16_t, CSize> extents;
  };

  Entry& Lookup(const CFontSpec& format) {
    const auto found = std::ranges::find_if(
        entries_, [&](const Entry& entry) { return IsSameFont(entry.format, format); });
    if (found != entries_.end()) {
      // Splicing relinks the node without copying the entry, so its measures and references to it
      // stay valid.
      entries_.splice(entries_.begin(), entries_, found);
    } else {
      // The last entry is the one unused for longest; an eleventh format pushes it out with all
      // its extents.
      if (entries_.size() == kCapacity) entries_.pop_back();
      entries_.emplace_front().format = format;
    }
    return entries_.front();
  }

  void Clear() { entries_.clear(); }

 private:
  static constexpr size_t kCapacity = 10;

  static bool IsSameFont(const CFontSpec& a, const CFontSpec& b) {
    // Styles outside kLogFontStyles are ignored, so formats that differ only in those share an
    // entry.
    return a.Size() == b.Size() && a.weight == b.weight && a.escapement == b.escapement &&
           a.charset == b.charset && a.pitch_and_family == b.pitch_and_family &&
           (a.style & kLogFontStyles) == (b.style & kLogFontStyles) && a.Face() == b.Face();
  }

  std::list<Entry> entries_;  // The one used last comes first.
};

FontMetricsCache& Cache() {
  static FontMetricsCache cache;
  return cache;
}

// The display's context, taking the format's sizes as they are.
class FontMeasurer {
 public:
  explicit FontMeasurer(const CFontSpec& format) : space_(*context_), format_(*context_, format) {}

  CRenderContext* operator->() const { return &*context_; }

 private:
  // The order matters: the space and the font are set on the context, so it is made first and goes
  // last.
  ScopedMeasuringContext context_;
  ScopedDeviceSpace space_;
  ScopedCharFormat format_;
};

}  // namespace

DeviceTextMetrics GetCachedTextMetrics(const CFontSpec& format) {
  const ScopedObjectLock lock;
  FontMetricsCache::Entry& entry = Cache().Lookup(format);
  if (!entry.metrics) {
    DeviceTextMetrics metrics;
    // Set beforehand so that a format of zero height, which is not measured, still reports its own
    // charset to IsComplexScriptFormat.
    metrics.charset = format.charset;
    // GDI would answer for a size of its own choice, but nothing is drawn at this one.
    if (format.height != 0) FontMeasurer(format)->GetFontMetrics(metrics);
    entry.metrics = metrics;
  }
  return *entry.metrics;
}

CSize GetCachedCharExtent(uint16_t code, const CFontSpec& format) {
  const ScopedObjectLock lock;
  auto& extents = Cache().Lookup(format).extents;
  if (const auto known = extents.find(code); known != extents.end()) return known->second;
  std::string bytes;
  AppendCharCode(bytes, code);
  const CSize extent = FontMeasurer(format)->GetStringExtent(bytes);
  extents.emplace(code, extent);
  return extent;
}

bool IsComplexScriptFormat(const CFontSpec& format) {
  return IsComplexScriptCharset(GetCachedTextMetrics(format).charset);
}

void ClearFontMetricsCache() {
  const ScopedObjectLock lock;
  Cache().Clear();
}

}  // namespace tvn
