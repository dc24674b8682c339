// The system bitmaps: scroll-bar arrows and the grid of check-box and
// radio-button pictures, drawn by the layer in the colours of its own
// controls, made at first use and kept for the whole run.
#include "os2/gpi/bitmap.h"
#include "os2/gpi/picture.h"

#include "os2win.h"

#include <algorithm>

using namespace os2;

namespace {

uint32_t sysColor(LONG id)
{
    return uint32_t(WinQuerySysColor(HWND_DESKTOP, id, 0)) & 0xFFFFFF;
}

// A raised button face with a 1-pixel light top-left edge and a 2-pixel
// dark bottom-right edge.
void drawButtonFace(Picture& p, LONG w, LONG h)
{
    p.fill(0, 0, w - 1, h - 1, sysColor(SYSCLR_BUTTONMIDDLE));
    p.line({0, h - 1}, {w - 1, h - 1}, sysColor(SYSCLR_BUTTONLIGHT));
    p.line({0, 0}, {0, h - 1}, sysColor(SYSCLR_BUTTONLIGHT));
    p.line({0, 0}, {w - 1, 0}, sysColor(SYSCLR_BUTTONDARK));
    p.line({w - 1, 0}, {w - 1, h - 1}, sysColor(SYSCLR_BUTTONDARK));
    p.line({1, 1}, {w - 2, 1}, sysColor(SYSCLR_BUTTONDARK));
    p.line({w - 2, 1}, {w - 2, h - 2}, sysColor(SYSCLR_BUTTONDARK));
}

enum class Arrow { Up, Down, Left, Right };

// An arrow on a button face: a solid triangle, base half the smaller side
// (odd, so the apex is one pixel), centred.
HBITMAP drawArrow(Arrow arrow, LONG w, LONG h)
{
    Picture p(w, h);
    if (!p.ok())
        return 0;
    drawButtonFace(p, w, h);
    bool vertical = arrow == Arrow::Up || arrow == Arrow::Down;
    LONG along = vertical ? h : w;    // the arrow's direction
    LONG across = vertical ? w : h;
    LONG base = ((std::min(w, h) / 2) | 1);
    LONG rows = (base + 1) / 2;
    LONG centre = (across - 1) / 2;
    LONG first = (along - rows) / 2;
    uint32_t ink = sysColor(SYSCLR_BUTTONDEFAULT);
    for (LONG k = 0; k < rows; ++k) {
        // Row k from the base: half-width rows - 1 - k.
        LONG half = rows - 1 - k;
        LONG at = (arrow == Arrow::Up || arrow == Arrow::Right) ? first + k : first + rows - 1 - k;
        if (vertical)
            p.line({centre - half, at}, {centre + half, at}, ink);
        else
            p.line({at, centre - half}, {at, centre + half}, ink);
    }
    return p.take();
}

// Cells of the check-box grid, c pixels square.
constexpr LONG kCell = 13;

void drawCheckBox(Picture& p, LONG x, LONG y, bool checked)
{
    const LONG c = kCell;
    p.fill(x + 1, y + 1, x + c - 2, y + c - 2, sysColor(SYSCLR_ENTRYFIELD));
    // Sunken: dark above and left, light below and right, two rings.
    p.line({x + 1, y + c - 2}, {x + c - 2, y + c - 2}, sysColor(SYSCLR_BUTTONDARK));
    p.line({x + 1, y + 1}, {x + 1, y + c - 2}, sysColor(SYSCLR_BUTTONDARK));
    p.line({x + 2, y + 1}, {x + c - 2, y + 1}, sysColor(SYSCLR_BUTTONLIGHT));
    p.line({x + c - 2, y + 1}, {x + c - 2, y + c - 3}, sysColor(SYSCLR_BUTTONLIGHT));
    p.line({x + 2, y + c - 3}, {x + c - 3, y + c - 3}, sysColor(SYSCLR_WINDOWTEXT));
    p.line({x + 2, y + 2}, {x + 2, y + c - 3}, sysColor(SYSCLR_WINDOWTEXT));
    if (!checked)
        return;
    // A tick two pixels thick inside the rings.
    uint32_t ink = sysColor(SYSCLR_WINDOWTEXT);
    for (LONG up = 0; up < 2; ++up) {
        p.line({x + 4, y + 6 + up}, {x + 6, y + 4 + up}, ink);
        p.line({x + 6, y + 4 + up}, {x + 9, y + 7 + up}, ink);
    }
}

void drawRadioButton(Picture& p, LONG x, LONG y, bool checked)
{
    const LONG c = kCell;
    p.fill(x + 1, y + 1, x + c - 2, y + c - 2, sysColor(SYSCLR_BUTTONDARK), c - 2, c - 2);
    p.fill(x + 2, y + 2, x + c - 3, y + c - 3, sysColor(SYSCLR_WINDOWTEXT), c - 4, c - 4);
    p.fill(x + 3, y + 3, x + c - 4, y + c - 4, sysColor(SYSCLR_ENTRYFIELD), c - 6, c - 6);
    if (checked)
        p.fill(x + 5, y + 5, x + c - 6, y + c - 6, sysColor(SYSCLR_WINDOWTEXT), c - 10, c - 10);
}

// Two columns (unchecked, checked) and three rows: from the bottom, an
// unused row, radio buttons, check boxes.
HBITMAP drawCheckBoxes()
{
    const LONG c = kCell;
    Picture p(2 * c, 3 * c);
    if (!p.ok())
        return 0;
    p.fill(0, 0, 2 * c - 1, 3 * c - 1, sysColor(SYSCLR_DIALOGBACKGROUND));
    for (int column = 0; column < 2; ++column) {
        drawRadioButton(p, column * c, c, column == 1);
        drawCheckBox(p, column * c, 2 * c, column == 1);
    }
    return p.take();
}

HBITMAP makeSysBitmap(LONG id)
{
    // The arrows' natural sizes follow the scroll bars.
    LONG thick = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) - 2;
    LONG arrow = WinQuerySysValue(HWND_DESKTOP, SV_CXHSCROLLARROW);
    if (id != SBMP_CHECKBOXES && (thick <= 0 || arrow <= 0))
        return 0;
    switch (id) {
    case SBMP_SBUPARROW: return drawArrow(Arrow::Up, thick, arrow);
    case SBMP_SBDNARROW: return drawArrow(Arrow::Down, thick, arrow);
    case SBMP_SBLFARROW: return drawArrow(Arrow::Left, arrow, thick);
    case SBMP_SBRGARROW: return drawArrow(Arrow::Right, arrow, thick);
    case SBMP_CHECKBOXES: return drawCheckBoxes();
    default: return 0;
    }
}

} // namespace

HBITMAP WinGetSysBitmap(HWND, LONG ibm)
{
    static HBITMAP made[SBMP_CHECKBOXES + 1] = {};
    if (ibm < SBMP_SBUPARROW || ibm > SBMP_CHECKBOXES)
        return 0;
    HBITMAP& hbm = made[ibm];
    if (!hbm && (hbm = makeSysBitmap(ibm)) != 0)
        bitmapOf(hbm)->system = true;
    return hbm;
}
