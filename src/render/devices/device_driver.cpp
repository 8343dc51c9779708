#include "render/devices/device_driver.h"

namespace tvn {

int DeviceDriver::Capability(HDC dc, int index) const { return ::GetDeviceCaps(dc, index); }

int DeviceDriver::Escape(HDC dc, DriverEscape escape, std::span<const std::byte> input,
                         std::span<std::byte> output) const {
  const int code = static_cast<int>(escape);
  const int input_size = static_cast<int>(input.size());
  const auto* in = reinterpret_cast<const char*>(input.data());
  auto* out = reinterpret_cast<char*>(output.data());
  // Only this answer has no fixed size; only the older call emulates the page escapes.
  if (escape == DriverEscape::GetTechnology) {
    return ::ExtEscape(dc, code, input_size, in, static_cast<int>(output.size()), out);
  }
  return ::Escape(dc, code, input_size, in, out);
}

const DeviceDriver& SystemDriver() {
  static const DeviceDriver driver;
  return driver;
}

}  // namespace tvn
