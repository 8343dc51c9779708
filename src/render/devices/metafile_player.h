#pragma once

#include "base/win32.h"
#include "geometry/work_meter.h"

namespace tvn {

// As PlayMetaFile, for a metafile whose records are sound. GDI takes time and memory for the whole
// of a figure, a nib or a character, however little of it shows, and the metafile chooses their
// scale. So those that miss `surface` are left out, and those that the meter cannot pay for.
// `device` holds all of the device's pixels, whatever its clip, and the surface.
void PlayAffordableRecords(HDC dc, HMETAFILE metafile, const CRect& surface, const CRect& device,
                           WorkMeter& meter);

}  // namespace tvn
