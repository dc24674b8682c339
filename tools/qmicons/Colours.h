// The few colours the icons are drawn in. Outlines are near black so that a
// picture reads on the grey button face and on a pressed (darker) one.
#ifndef QLM_TOOLS_QMICONS_COLOURS_H
#define QLM_TOOLS_QMICONS_COLOURS_H

#include "Picture.h"

namespace ink {

constexpr Colour kBlack = 0x000000;
constexpr Colour kOutline = 0x202020;
constexpr Colour kDarkGrey = 0x505050;
constexpr Colour kGrey = 0x808080;
constexpr Colour kLightGrey = 0xB8B8B8;
constexpr Colour kFace = 0xDCDCDC;   // a button drawn inside a picture
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kPaper = 0xFFFFF4;
constexpr Colour kText = 0x404040;   // lines standing for text

constexpr Colour kBlue = 0x2058C8;
constexpr Colour kDarkBlue = 0x102870;
constexpr Colour kLightBlue = 0x90B8F0;
constexpr Colour kSelect = 0x3068D0; // a selected list row
constexpr Colour kRed = 0xD02020;
constexpr Colour kDarkRed = 0x801010;
constexpr Colour kGreen = 0x20A040;
constexpr Colour kDarkGreen = 0x106828;
constexpr Colour kYellow = 0xF8D830;
constexpr Colour kFolder = 0xE8C050;
constexpr Colour kFolderDark = 0xA87818;
constexpr Colour kOrange = 0xF08820;
constexpr Colour kBrown = 0x8A5A28;
constexpr Colour kSteel = 0xA0A8B0;

} // namespace ink

#endif
