#include "os2/gpi/color.h"

#include "os2gpi.h"
#include "os2win.h"

namespace os2 {

namespace {

// CLR_BACKGROUND: the window colour of the system colours.
uint32_t windowBackground()
{
    return static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0)) & 0xFFFFFF;
}

// The default colour table from CLR_FALSE (-5) to CLR_PALEGRAY (15).
constexpr uint32_t kDefaultTable[] = {
    0x000000, // CLR_FALSE
    0xFFFFFF, // CLR_TRUE
    0x000000, // CLR_DEFAULT as a colour
    0xFFFFFF, // CLR_WHITE
    0x000000, // CLR_BLACK
    0xFFFFFF, // CLR_BACKGROUND: see windowBackground
    0x0000FF, // CLR_BLUE
    0xFF0000, // CLR_RED
    0xFF00FF, // CLR_PINK
    0x00FF00, // CLR_GREEN
    0x00FFFF, // CLR_CYAN
    0xFFFF00, // CLR_YELLOW
    0x000000, // CLR_NEUTRAL
    0x808080, // CLR_DARKGRAY
    0x000080, // CLR_DARKBLUE
    0x800000, // CLR_DARKRED
    0x800080, // CLR_DARKPINK
    0x008000, // CLR_DARKGREEN
    0x008080, // CLR_DARKCYAN
    0x808000, // CLR_BROWN
    0xCCCCCC, // CLR_PALEGRAY
};

} // namespace

bool validColor(bool rgbMode, LONG value)
{
    if (value < CLR_FALSE)
        return false;
    if (rgbMode)
        return value <= 0xFFFFFF;
    return value <= CLR_PALEGRAY;
}

uint32_t resolveColor(bool rgbMode, LONG value, bool asBackColor)
{
    if ((value == CLR_DEFAULT && asBackColor) || (value == CLR_BACKGROUND && !rgbMode))
        return windowBackground();
    if (rgbMode && value >= 0)
        return static_cast<uint32_t>(value) & 0xFFFFFF;
    if (!validColor(false, value))
        return 0;
    return kDefaultTable[value - CLR_FALSE];
}

} // namespace os2
