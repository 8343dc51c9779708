// Finding out what a device can do.
#pragma once

#include <cstdint>

#include "base/win32.h"
#include "render/devices/device_caps.h"
#include "render/devices/device_driver.h"

namespace tvn {

// A metafile is described as the screen would be at the MetafileResolution setting.
DeviceCaps ProbeDeviceCaps(HDC dc, DeviceTechnology technology,
                           const DeviceDriver& driver = SystemDriver());

}  // namespace tvn
