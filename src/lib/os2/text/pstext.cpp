/*
 * Turns the text settings of a presentation space into a font, an aligned baseline and painted
 * pixels. The settings hang off the space in one PsText, made when first asked for, which the
 * setting calls write and currentFont and alignedOrigin read. drawString expects its origin
 * already aligned; it has the font render a coverage mask for the visible part of the target and
 * passes that to paintCoverage. Fonts named by a size and face text bypass these settings and come
 * straight from the font table.
 */
#include "os2/text/pstext.h"

#include "os2/gpi/dc.h"
#include "os2/gpi/raster.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace os2 {

PsText& psText(PresentationSpace& ps)
{
    if (!ps.text)
        ps.text = std::make_unique<PsText>();
    // The cast requires that nothing but a PsText is ever stored in ps.text.
    return static_cast<PsText&>(*ps.text);
}

TextFont* currentFont(PresentationSpace& ps)
{
    PsText& text = psText(ps);
    const LogicalFont& lf = text.fonts[static_cast<size_t>(text.charSet)];
    const FontEntry* entry = lf.defined ? lf.entry : FontTable::get().defaultFont();
    if (!entry)
        return nullptr;
    // The attributes ask for simulation; a face that has the style already
    // is not emboldened or slanted twice.
    USHORT own = entry->metrics.fsSelection;
    bool bold = lf.defined && (lf.attrs.fsSelection & FATTR_SEL_BOLD) && !(own & FM_SEL_BOLD);
    bool italic = lf.defined && (lf.attrs.fsSelection & FATTR_SEL_ITALIC) && !(own & FM_SEL_ITALIC);
    return TextFont::get(*entry, text.boxWidth, text.boxHeight, bold, italic);
}

LONG toLong(int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

TextPoint alignedOrigin(const PsText& text, const TextFont& font, const POINTL& start, LONG advance)
{
    TextPoint o = {start.x, start.y};
    switch (text.alignH) {
    case TA_CENTER: o.x -= advance / 2; break;
    case TA_RIGHT: o.x -= advance; break;
    default: break;
    }
    // y grows upwards, so moving the text down lowers the baseline. With ascent 11, descent 3 and
    // a start at y 100, TA_TOP gives 89, TA_BOTTOM 103 and TA_HALF 100 - (11 - 3) / 2 = 96, which
    // centres the span from 93 to 107 on the start.
    switch (text.alignV) {
    case TA_TOP: o.y -= font.ascent(); break;
    case TA_HALF: o.y -= (font.ascent() - font.descent()) / 2; break;
    case TA_BOTTOM: o.y += font.descent(); break;
    default: break;
    }
    return o;
}

void drawString(PresentationSpace& ps, TextFont& font, const TextPoint& origin, const char* s, size_t n,
                unsigned lines)
{
    // The rows the text can reach, with room for simulated styles and the
    // lines under and through it; across the whole width, which is known
    // only once it is laid out.
    const int64_t room = int64_t(font.ascent()) + font.descent() + 1;
    const SurfaceRect within = boundsRect({INT32_MIN, int64_t(origin.y) - font.descent() - room, INT32_MAX,
                                           int64_t(origin.y) + font.ascent() + room});
    const DrawTarget* target = drawTarget(ps, &within);
    PixelBounds visible;
    if (!target || !targetBounds(*target, &visible))
        return;
    CoverageMask mask;
    font.render(s, n, origin.x, origin.y, lines, {visible.x0, visible.y0, visible.x1, visible.y1}, &mask);
    if (!mask.empty())
        paintCoverage(ps, mask.left, mask.top, mask.width, mask.height, mask.alpha.data(), mask.width);
}

TextFont* fontFromNameSize(const char* text)
{
    if (!text)
        return nullptr;
    char* end = nullptr;
    long points = std::strtol(text, &end, 10);
    if (end == text || *end != '.' || points <= 0 || points > 1000)
        return nullptr;
    std::string face(end + 1);
    size_t dot = face.find('.');
    // A second dot ends the face name: "10.Helv.Bold" looks up "Helv".
    if (dot != std::string::npos)
        face.resize(dot);
    const FontTable& table = FontTable::get();
    int pixels = static_cast<int>(pixelsFromPoints(points));
    const FontEntry* entry = table.byFaceName(face.c_str(), pixels);
    if (!entry)
        entry = table.defaultFont();
    return entry ? TextFont::get(*entry, pixels, pixels, false, false) : nullptr;
}

} // namespace os2
