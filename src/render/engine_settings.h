#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvn {

// The rendering engine's registry values. The initialisers are the defaults.
struct EngineSettings {
  // Whether a palette display gets the colour-cube palette.
  bool enable_sweeping_palette = true;
  // Whether open curves reach GDI as Beziers rather than flattened.
  bool enable_poly_bezier = false;
  // Pixels per inch of a metafile device; always positive.
  int32_t metafile_resolution = 300;
  // Sets the number of gradient bands on a metafile device; never 0.
  int32_t wmf_gradient_res = 100;
  // The registry had no WMFGradientRes, or 0: each gradient then picks its band width.
  bool wmf_gradient_res_defaulted = true;
  // Clip in software even where the device could use a region.
  bool force_xis_clipping = false;
  // Off: a metafile gets plain grey in place of an image fill.
  bool wmf_image_fill = true;
  // Images go to devices other than displays in true colour, and GDI matches their colours.
  bool use_gdi_for_blt_printing = true;
  // The software clip may scan tall objects by columns.
  bool allow_vertical_scans = false;
  // Text that crosses a printer's page edge is drawn as curves.
  bool pcl_border_text_as_curves = true;
  // A face that is neither outlined nor a stroke font is taken for one of the device's own,
  // without asking the device.
  bool dont_filter_device_fonts = false;
  // Each band of an image goes to a device other than a display as a bitmap of its own.
  bool use_alternate_blt = true;
  // Text of a solid colour other than a pure one is drawn as curves on a raster printer.
  bool print_color_text_as_curves = false;
  // Steps of work that each drawing call is allowed; 0 leaves it to the surface. No registry value
  // sets it: tests and the fuzzers make it smaller, so that damaged files draw quickly.
  uint64_t work_allowance = 0;
  // Steps of work that each load is allowed in all, whatever the size of its file; 0 leaves it to
  // the library, which allows more for each byte read. No registry value sets it either.
  uint64_t load_allowance = 0;
  // A drawing or export call whose work passes its allowance by more than a small margin aborts
  // the process, with what it overspent on the error output. No registry value sets it: tests and
  // the fuzzers turn it on, so that work that a file multiplies past its allowance is found.
  bool fail_on_overspend = false;
  // A drawing, export or load call that runs for much longer than the work that it counted stands
  // for, at the rate that the prices are calibrated to, or that runs out of time for its allowance,
  // aborts the process with its figures on the error output. No registry value sets it: tests and
  // the fuzzers turn it on, so that work that the prices miss is found.
  bool fail_on_slow_call = false;
  // Stands in for faces that are not installed; empty means Arial.
  std::string default_font;

  // Read and kept, without effect.
  bool debug = true;
  bool enable_cmyk_black_opt = false;
  int32_t cmyk_black_generation = 25;     // Percent, -100 to 100.
  int32_t cmyk_undercolor_removal = -15;  // Percent, -100 to 100.
  bool enable_ps_adapt = true;
  bool do_not_invert_mono_bmps = false;
  std::vector<std::string> ps_exclude_drivers;
};

// What the registry holds now.
EngineSettings ReadEngineSettings();

// The settings in force. Only start-up writes them (and tests, under a ScopedValue).
EngineSettings& GetEngineSettings();

}  // namespace tvn
