#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/win32.h"

namespace tvn {

enum class DriverEscape : int32_t {
  QuerySupport = 8,
  GetPhysicalPageSize = 12,
  GetPrintingOffset = 13,
  GetTechnology = 20,
  SetLineCap = 21,
  SetLineJoin = 22,
  SetMiterLimit = 23,
  BeginPath = 4096,
  ClipToPath = 4097,
  EndPath = 4098,
  ExtDeviceCaps = 4099,
  SetPolyMode = 4104,
};

// The questions and commands that go past GDI to a device's driver. A subclass can play a printer.
class DeviceDriver {
 public:
  virtual ~DeviceDriver() = default;

  // As GetDeviceCaps.
  virtual int Capability(HDC dc, int index) const;
  // The driver's answer, which is positive for success unless the escape gives it a meaning.
  virtual int Escape(HDC dc, DriverEscape escape, std::span<const std::byte> input,
                     std::span<std::byte> output) const;

  int EscapeWithNumber(HDC dc, DriverEscape escape, int32_t input,
                       std::span<std::byte> output = {}) const {
    return Escape(dc, escape, std::as_bytes(std::span(&input, 1)), output);
  }
};

// The driver that the device context really has.
const DeviceDriver& SystemDriver();

}  // namespace tvn
