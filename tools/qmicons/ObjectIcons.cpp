// The object palette: links and bookmarks, pictures, lists, tables, rules
// and form controls, each shown as the thing it puts into the page.
#include "Colours.h"
#include "Icons.h"
#include "Motifs.h"

using namespace ink;

namespace {

constexpr Colour kPaleGreen = 0xA8E0A8;
constexpr Colour kHeader = 0xC8D8F0;
constexpr Colour kChain = 0x30507C;

void drawLinkNet(Picture& p)
{
    // Later shapes overwrite earlier ones, so the chain comes last to lie over the globe. The
    // three link icons draw it at the same coordinates and differ only in what stands behind.
    globe(p, 15.5, 8.5, 7);
    chain(p, 3.5, 20.5, 13.5, 10.5, kChain);
}

void drawLinkLocal(Picture& p)
{
    page(p, 10, 1, 22, 17, 4);
    // Bars start at 7, 10 and 13, below the fold, which ends at 5.
    textBars(p, 12, 18, 7, 3, 3, 1, kText);
    chain(p, 3.5, 20.5, 13.5, 10.5, kChain);
}

void drawLinkMe(Picture& p)
{
    flag(p, 14, 1, 18, 9, kRed);
    chain(p, 3.5, 20.5, 13.5, 10.5, kChain);
}

void drawBookmark(Picture& p) { flag(p, 6, 2, 23, 16, kRed); }

void drawIsindex(Picture& p)
{
    whiteField(p, 1, 4, 21, 13);
    // A caret in the field. Its default width takes the one-pixel path of line(), so at scale 1 it
    // fills column 4, rows 6 to 10.
    p.line(4.5, 6.5, 4.5, 10.5, kBlack);
    magnifier(p, 15, 15, 4.5);
}

void drawImage(Picture& p) { landscape(p, 2, 3, 22, 21); }

// Three list rows; each marker is drawn by the caller's function.
template <typename Marker>
void listRows(Picture& p, Marker marker)
{
    // Tops of the rows in design units. A bar runs from top + 1.5 to top + 3.5, so a marker
    // centred on top + 2.5 lines up with it: for the row at 9.5, both centre on 12.
    const double rows[] = {2, 9.5, 17};
    for (int i = 0; i < 3; ++i) {
        marker(i, rows[i]);
        textBars(p, 10, 21, rows[i] + 1.5, 1, 0, 2, kOutline);
    }
}

void drawBullet(Picture& p)
{
    listRows(p, [&](int, double y) { p.disc(5.5, y + 2.5, 2.4, kBlack); });
}

void drawEnum(Picture& p)
{
    listRows(p, [&](int i, double y) {
        // art() takes pixels and does not scale, so the position is snapped first and the digits
        // stay 3 by 5 pixels at any scale. At 0.75 the tops land on 2, 7 and 13, which keeps the
        // digits apart and ends the last one on row 17.
        const int x = p.snap(4), top = p.snap(y);
        if (i == 0)
            p.art(x, top, {".X.", "XX.", ".X.", ".X.", "XXX"}, "X", {kBlack});
        else if (i == 1)
            p.art(x, top, {"XX.", "..X", ".X.", "X..", "XXX"}, "X", {kBlack});
        else
            p.art(x, top, {"XX.", "..X", ".X.", "..X", "XX."}, "X", {kBlack});
    });
}

void drawDefList(Picture& p)
{
    // Terms at the margin, their definitions indented.
    textBars(p, 2, 13, 2, 1, 0, 2.5, kBlack);
    textBars(p, 8, 22, 7, 2, 3.5, 1.5, kText);
    textBars(p, 2, 13, 15, 1, 0, 2.5, kBlack);
    textBars(p, 8, 22, 20, 1, 0, 1.5, kText);
}

void drawItem(Picture& p)
{
    listRows(p, [&](int i, double y) {
        p.disc(5.5, y + 2.5, 2.4, i < 2 ? kGrey : kBlack);
    });
    // The new item.
    plusSign(p, 19.5, 19.5, 3.5, kGreen);
}

// A table of three by three cells; the column or row that an append adds is
// shown green.
void table(Picture& p, int added)
{
    // Thirds of this box fall near 8.8 and 15.2 across and 9.2 and 14.8 down. The header edge at
    // 9.2 and the green edges at 15 are chosen to match, so moving the box means moving them too.
    const double x0 = 2.5, y0 = 3.5, x1 = 21.5, y1 = 20.5;
    p.fill(x0, y0, x1, y1, kWhite);
    p.fill(x0, y0, x1, 9.2, kHeader);
    // With added 1 the last column is tinted, header cell included; 2 tints the last row and 0
    // neither. The tint must precede the grid, or it would cover the cell lines.
    if (added == 1)
        p.fill(15, y0, x1, y1, kPaleGreen);
    if (added == 2)
        p.fill(x0, 15, x1, y1, kPaleGreen);
    grid(p, x0, y0, x1, y1, 3, 3, kOutline);
    // The green frame follows the grid so that it replaces the grey lines around the new cells.
    if (added == 1)
        p.frame(15, 3, 22, 21, kDarkGreen);
    if (added == 2)
        p.frame(2, 15, 22, 21, kDarkGreen);
}

void drawTable(Picture& p) { table(p, 0); }

void drawCell(Picture& p) { table(p, 1); }

void drawRow(Picture& p) { table(p, 2); }

void drawHRule(Picture& p)
{
    // An engraved rule across the page between lines of text.
    textBars(p, 4, 20, 3, 2, 3.5, 1.5, kGrey);
    // A dark band with a white one directly below reads as a groove. At scale 0.75 the edges snap
    // to 8, 9 and 10, leaving one pixel row for each.
    p.fill(1, 10, 23, 12, kDarkGrey);
    p.fill(1, 12, 23, 13.4, kWhite);
    textBars(p, 4, 20, 16.5, 2, 3.5, 1.5, kGrey);
}

void drawCheckbox(Picture& p)
{
    whiteField(p, 4, 4, 20, 20);
    checkMark(p, 7, 8, 17, 16.5, kBlack, 2.5);
}

void drawRadio(Picture& p)
{
    p.disc(12, 12, 8, kWhite);
    // The ring shares the white disc's radius and covers its outer 1.5 units, so the disc shows
    // only inside it.
    p.ring(12, 12, 8, 1.5, kDarkGrey);
    p.disc(12, 12, 3.5, kBlack);
}

void drawSubmit(Picture& p)
{
    raisedButton(p, 1, 6, 23, 18);
    // "OK" in the button.
    const int y = (p.snap(6) + p.snap(18)) / 2 - 2, x = p.width() / 2 - 4;
    // The letters are 7 by 5 pixels at any scale, so they are placed from pixel sizes. At scale 1
    // and 24 pixels wide, y is (6 + 18) / 2 - 2 = 10 and x is 8.
    p.art(x, y, {"XXX.X.X", "X.X.XX.", "X.X.X..", "X.X.XX.", "XXX.X.X"}, "X", {kBlack});
}

void drawReset(Picture& p)
{
    raisedButton(p, 1, 6, 23, 18);
    // Back to the values the form started with.
    turnArrow(p, 12, 12.5, 4.5, false, kRed, 1.8);
}

void drawOptionMenu(Picture& p)
{
    whiteField(p, 1, 6, 23, 18);
    textBars(p, 3, 13, 11, 1, 0, 2, kText);
    // The button lies one unit inside the field's edges, and the triangle sits on its centre, 18.5
    // being midway between 15 and 22.
    raisedButton(p, 15, 7, 22, 17);
    triangle(p, 18.5, 12, 2.5, 1, kBlack);
}

void drawListBox(Picture& p)
{
    whiteField(p, 1, 2, 23, 22);
    // The selection band goes down before the white bar that stands for its text. It stops at 17,
    // where the scroll bar begins.
    p.fill(2, 3, 17, 8, kSelect);
    textBars(p, 3, 13, 4.5, 1, 0, 2, kWhite);
    textBars(p, 3, 14, 10, 3, 4, 2, kText);
    scrollBar(p, 17, 2, 23, 22);
}

void drawText(Picture& p)
{
    whiteField(p, 1, 7, 23, 17);
    textBars(p, 3, 12, 11, 1, 0, 2, kText);
    p.line(14.5, 9.5, 14.5, 14.5, kBlack);
}

void drawTextArea(Picture& p)
{
    whiteField(p, 1, 2, 23, 22);
    textBars(p, 3, 14, 5, 4, 4, 2, kText);
    scrollBar(p, 17, 2, 23, 22);
}

} // namespace

void addObjectIcons(std::vector<Icon>& icons)
{
    // Drawings here keep to a square of 24 units. The entries are copied to the end of the
    // caller's list, so icons already there keep their places and the local array may go.
    const Icon palette[] = {
        {"linknet.gif", 24, 24, 18, 18, drawLinkNet},
        {"linklocl.gif", 24, 24, 18, 18, drawLinkLocal},
        {"linkme.gif", 24, 24, 18, 18, drawLinkMe},
        {"bookmark.gif", 24, 24, 18, 18, drawBookmark},
        {"isindex.gif", 24, 24, 18, 18, drawIsindex},
        {"image.gif", 24, 24, 18, 18, drawImage},
        {"bullet.gif", 24, 24, 18, 18, drawBullet},
        {"enum.gif", 24, 24, 18, 18, drawEnum},
        {"deflist.gif", 24, 24, 18, 18, drawDefList},
        {"item.gif", 24, 24, 18, 18, drawItem},
        {"table.gif", 24, 24, 18, 18, drawTable},
        {"cell.gif", 24, 24, 18, 18, drawCell},
        {"row.gif", 24, 24, 18, 18, drawRow},
        {"hrule.gif", 24, 24, 18, 18, drawHRule},
        {"checkbox.gif", 24, 24, 18, 18, drawCheckbox},
        {"radio.gif", 24, 24, 18, 18, drawRadio},
        {"submit.gif", 24, 24, 18, 18, drawSubmit},
        {"reset.gif", 24, 24, 18, 18, drawReset},
        {"optmenu.gif", 24, 24, 18, 18, drawOptionMenu},
        {"listbox.gif", 24, 24, 18, 18, drawListBox},
        {"text.gif", 24, 24, 18, 18, drawText},
        {"textarea.gif", 24, 24, 18, 18, drawTextArea},
    };
    icons.insert(icons.end(), std::begin(palette), std::end(palette));
}
