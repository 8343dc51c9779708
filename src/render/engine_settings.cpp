/*
 * Reads the engine's options from one registry section, on top of the defaults that a new
 * EngineSettings holds. ReadEngineSettings returns a separate object and leaves the shared one
 * from GetEngineSettings alone, so a caller must assign the result for it to take effect.
 * SectionReader converts and limits single values; ReadMetafileSettings handles those where zero
 * means unset.
 */
#include "render/engine_settings.h"

#include <algorithm>
#include <string_view>

#include "base/settings.h"

namespace tvn {
namespace {

constexpr size_t kLongestText = 80;
constexpr int32_t kWholePercent = 100;

// Each reader leaves its variable, which holds the default, when the value is missing.
class SectionReader {
 public:
  explicit SectionReader(std::string_view section) : key_(OpenSettingsKey(section)) {}

  void Read(const char* name, bool& value) const {
    // Any nonzero number counts as true.
    value = QueryRegistryDword(key_.get(), name, value) != 0;
  }
  void Read(const char* name, int32_t& value) const {
    // The cast lets a DWORD carry a negative number: 0xFFFFFFFF reads as -1.
    value = static_cast<int32_t>(QueryRegistryDword(key_.get(), name, value));
  }
  void ReadPercent(const char* name, int32_t& value) const {
    Read(name, value);
    // 250 becomes 100, while 0xFFFFFFCE, which is -50, stays as it is.
    value = std::clamp(value, -kWholePercent, kWholePercent);
  }
  std::string Text(const char* name) const {
    // The cut falls at 80 bytes wherever that is, so the last name in a long list may be
    // shortened.
    return QueryRegistryString(key_.get(), name, "").substr(0, kLongestText);
  }

 private:
  UniqueKey key_;
};

// An empty name ends the list.
std::vector<std::string> SplitNames(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty() && text.front() != ',') {
    // For "A,B" the first pass takes "A" and removes two characters; the second finds no comma,
    // takes "B", and min() keeps the removal within the one character left. "A,,B" yields just
    // "A".
    const size_t length = names.emplace_back(text.substr(0, text.find(','))).size();
    text.remove_prefix(std::min(length + 1, text.size()));
  }
  return names;
}

void ReadMetafileSettings(const SectionReader& section, EngineSettings& settings) {
  // Starts at zero instead of the default, so a missing value looks like a zero one. Zero and
  // negative numbers both leave the default resolution.
  int32_t resolution = 0;
  section.Read("MetafileResolution", resolution);
  if (resolution > 0) settings.metafile_resolution = resolution;

  int32_t gradient_res = 0;
  section.Read("WMFGradientRes", gradient_res);
  // Records that the value was missing or zero, which the number alone would not show, since the
  // default could also be set explicitly.
  settings.wmf_gradient_res_defaulted = gradient_res == 0;
  if (gradient_res != 0) settings.wmf_gradient_res = gradient_res;

  section.Read("WMFImageFill", settings.wmf_image_fill);
}

}  // namespace

EngineSettings ReadEngineSettings() {
  const SectionReader section("Tvngre");
  EngineSettings settings;
  section.Read("Debug", settings.debug);
  section.Read("EnableSweepingPalette", settings.enable_sweeping_palette);
  section.Read("EnableCMYKBlackOpt", settings.enable_cmyk_black_opt);
  section.ReadPercent("CMYKBlackGeneration", settings.cmyk_black_generation);
  section.ReadPercent("CMYKUndercolorRemoval", settings.cmyk_undercolor_removal);
  section.Read("EnablePSAdapt", settings.enable_ps_adapt);
  section.Read("EnablePolyBezier", settings.enable_poly_bezier);
  ReadMetafileSettings(section, settings);
  section.Read("ForceXISClipping", settings.force_xis_clipping);
  section.Read("UseGDIForBLTPrinting", settings.use_gdi_for_blt_printing);
  section.Read("AllowVerticalScans", settings.allow_vertical_scans);
  section.Read("DoNotInvertMonoBmps", settings.do_not_invert_mono_bmps);
  section.Read("PCLBorderTextAsCurves", settings.pcl_border_text_as_curves);
  section.Read("DontFilterDeviceFonts", settings.dont_filter_device_fonts);
  section.Read("UseAlternateBlt", settings.use_alternate_blt);
  section.Read("PrintColorTextAsCurves", settings.print_color_text_as_curves);
  settings.ps_exclude_drivers = SplitNames(section.Text("PSExcludeDrivers"));
  settings.default_font = section.Text("DefaultFont");
  return settings;
}

EngineSettings& GetEngineSettings() {
  static EngineSettings settings;
  return settings;
}

}  // namespace tvn
