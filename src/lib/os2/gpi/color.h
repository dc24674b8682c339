// Internal to the drawing layer: colour values of the two colour modes.
#ifndef QLM_OS2_GPI_COLOR_H
#define QLM_OS2_GPI_COLOR_H

#include "os2def.h"

#include <cstdint>

namespace os2 {

// TRUE when value is a colour of the mode: an index of the default table
// (CLR_FALSE to CLR_PALEGRAY) in index mode; 0x000000 to 0xFFFFFF or one of
// the negative special values in RGB mode.
bool validColor(bool rgbMode, LONG value);

// 0x00RRGGBB of a valid colour. CLR_DEFAULT means black as a colour and the
// window background as a back colour.
uint32_t resolveColor(bool rgbMode, LONG value, bool asBackColor);

} // namespace os2

#endif
