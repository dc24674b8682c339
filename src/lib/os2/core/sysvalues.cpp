// System values and system colours.
//
// The desktop host draws the title bar, borders and sizing border of
// top-level frames, so their thicknesses are 0 unless set (tests set them
// to check frame arithmetic).
#include "os2/core/core.h"

namespace os2 {

namespace {

// A default for one system value, used while setSysValue has stored nothing for the id.
struct Value {
    LONG id;
    LONG value;
};

// Searched from the top, so the first entry for an id wins. The screen size has no entry because
// it is read from the desktop window.
const Value kSysValues[] = {
    {SV_SWAPBUTTON, 0},
    {SV_DBLCLKTIME, 500},
    {SV_CXDBLCLK, 4},
    {SV_CYDBLCLK, 4},
    {SV_CXSIZEBORDER, 0},
    {SV_CYSIZEBORDER, 0},
    {SV_ALARM, 1},
    {SV_CURSORRATE, 500},
    {SV_FIRSTSCROLLRATE, 400},
    {SV_SCROLLRATE, 40},
    {SV_CXVSCROLL, 16},
    {SV_CYHSCROLL, 16},
    {SV_CYVSCROLLARROW, 16},
    {SV_CXHSCROLLARROW, 16},
    {SV_CXBORDER, 1},
    {SV_CYBORDER, 1},
    {SV_CXDLGFRAME, 0},
    {SV_CYDLGFRAME, 0},
    {SV_CYTITLEBAR, 0},
    {SV_CYVSLIDER, 16},
    {SV_CXHSLIDER, 16},
    {SV_CXMINMAXBUTTON, 0},
    {SV_CYMINMAXBUTTON, 0},
    {SV_CXPOINTER, 32},
    {SV_CYPOINTER, 32},
    {SV_CXICON, 32},
    {SV_CYICON, 32},
    {SV_CMOUSEBUTTONS, 3},
    {SV_MOUSEPRESENT, 1},
    {SV_CXMOTIONSTART, 4},
    {SV_CYMOTIONSTART, 4},
};

// One system colour, with red in the high byte of the three: 0x336699 is red 0x33, green 0x66,
// blue 0x99.
struct SysColor {
    LONG id;
    uint32_t rgb;
};

// Fixed colours: setSysValue does not reach this table, and a colour added here is found without
// other changes.
const SysColor kSysColors[] = {
    {SYSCLR_WINDOWTEXT, 0x000000},
    {SYSCLR_WINDOW, 0xFFFFFF},
    {SYSCLR_DIALOGBACKGROUND, 0xCCCCCC},
    {SYSCLR_BACKGROUND, 0x336699},
    {SYSCLR_WINDOWFRAME, 0x000000},
    {SYSCLR_WINDOWSTATICTEXT, 0x000000},
    {SYSCLR_OUTPUTTEXT, 0x000000},
    {SYSCLR_MENU, 0xCCCCCC},
    {SYSCLR_MENUTEXT, 0x000000},
    {SYSCLR_MENUHILITE, 0xFFFFFF},
    {SYSCLR_MENUHILITEBGND, 0x000080},
    {SYSCLR_MENUDISABLEDTEXT, 0x808080},
    {SYSCLR_HILITEFOREGROUND, 0xFFFFFF},
    {SYSCLR_HILITEBACKGROUND, 0x000080},
    {SYSCLR_BUTTONLIGHT, 0xFFFFFF},
    {SYSCLR_BUTTONMIDDLE, 0xCCCCCC},
    {SYSCLR_BUTTONDARK, 0x808080},
    {SYSCLR_BUTTONDEFAULT, 0x000000},
    {SYSCLR_SHADOW, 0x808080},
    {SYSCLR_SCROLLBAR, 0xDDDDDD},
    {SYSCLR_ENTRYFIELD, 0xFFFFFF},
    {SYSCLR_FIELDBACKGROUND, 0xFFFFFF},
    {SYSCLR_PAGEBACKGROUND, 0xFFFFFF},
    {SYSCLR_ACTIVETITLE, 0x000080},
    {SYSCLR_INACTIVETITLE, 0x808080},
    {SYSCLR_ACTIVETITLETEXT, 0xFFFFFF},
    {SYSCLR_INACTIVETITLETEXT, 0xCCCCCC},
    {SYSCLR_ACTIVETITLETEXTBGND, 0x000080},
    {SYSCLR_INACTIVETITLETEXTBGND, 0x808080},
    {SYSCLR_TITLETEXT, 0xFFFFFF},
    {SYSCLR_TITLEBOTTOM, 0x808080},
    {SYSCLR_ACTIVEBORDER, 0xCCCCCC},
    {SYSCLR_INACTIVEBORDER, 0xCCCCCC},
    {SYSCLR_APPWORKSPACE, 0xFFFFFF},
    {SYSCLR_ICONTEXT, 0xFFFFFF},
    {SYSCLR_SHADOWTEXT, 0x808080},
    {SYSCLR_SHADOWHILITEBGND, 0x808080},
    {SYSCLR_SHADOWHILITEFGND, 0xFFFFFF},
    {SYSCLR_HELPBACKGROUND, 0xFFFFE0},
    {SYSCLR_HELPTEXT, 0x000000},
    {SYSCLR_HELPHILITE, 0x000080},
};

} // namespace

// Stores an override that WinQuerySysValue prefers to its other sources, the screen size included.
// The id is not checked, and without a core the value is dropped.
void setSysValue(LONG id, LONG value)
{
    if (Core* c = core())
        c->sysValues[id] = value;
}

} // namespace os2

using namespace os2;

LONG WinQuerySysValue(HWND, LONG iSysValue)
{
    Core* c = core();
    if (!c)
        return 0;
    // Overrides come first, then the desktop's size, then the defaults. An override of 0 still
    // counts, because the test is for presence and not for the value.
    auto set = c->sysValues.find(iSysValue);
    if (set != c->sysValues.end())
        return set->second;
    // Read from the desktop window at each call, so a change of its size shows at once.
    if (iSysValue == SV_CXSCREEN)
        return c->desktop->cx;
    if (iSysValue == SV_CYSCREEN)
        return c->desktop->cy;
    for (const Value& v : kSysValues) {
        if (v.id == iSysValue)
            return v.value;
    }
    // An unknown id gives 0, which a caller cannot tell from a real value of 0 such as
    // SV_CXSIZEBORDER.
    return 0;
}

LONG WinQuerySysColor(HWND, LONG clr, LONG)
{
    for (const SysColor& sc : kSysColors) {
        if (sc.id == clr)
            return static_cast<LONG>(sc.rgb);
    }
    // An unknown colour reads as black, the same as a true 0x000000. No core is needed for this
    // query.
    return 0;
}
