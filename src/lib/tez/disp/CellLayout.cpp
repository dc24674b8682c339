// A cell's layout with the settings it inherits and the measures it keeps,
// its vertical alignment at realize, and its background.
#include "tez/disp/Cell.h"

#include "tez/disp/FloatContext.h"
#include "tez/disp/boxes/Table.h"
#include "w2/wCanvas.h"
#include "w2/wImage.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool isCellKind(int kind) { return kind == TezELM_TD || kind == TezELM_TH; }

// The cell padding stands in for the four margins while the cell lays
// out, realizes and draws; the margins of the style come back after.
class PaddingAsMargins {
public:
    PaddingAsMargins(Block& b, short padding)
        : box_(b), saved_{b.topMargin, b.bottomMargin, b.leftMargin, b.rightMargin}
    {
        if (padding >= 0)
            b.topMargin = b.bottomMargin = b.leftMargin = b.rightMargin = padding;
    }
    ~PaddingAsMargins()
    {
        box_.topMargin = saved_[0];
        box_.bottomMargin = saved_[1];
        box_.leftMargin = saved_[2];
        box_.rightMargin = saved_[3];
    }
    PaddingAsMargins(const PaddingAsMargins&) = delete;
    PaddingAsMargins& operator=(const PaddingAsMargins&) = delete;

private:
    Block& box_;
    short saved_[4];
};

// While a cell with a colour of its own works, the canvas clears with that
// colour instead of tiling the page's background image.
class DetachedBackground {
public:
    DetachedBackground(wCanvas* canvas, bool detach) : canvas_(detach ? canvas : nullptr)
    {
        if (canvas_) {
            image_ = canvas_->backgroundImage();
            canvas_->setBackgroundImage(nullptr);
        }
    }
    ~DetachedBackground()
    {
        if (canvas_)
            canvas_->setBackgroundImage(image_);
    }
    DetachedBackground(const DetachedBackground&) = delete;
    DetachedBackground& operator=(const DetachedBackground&) = delete;

private:
    wCanvas* canvas_;
    wImage* image_ = nullptr;
};

void setColorsOf(Element* box, wCanvas* canvas)
{
    if (!box || !canvas)
        return;
    const wColor* fg = nullptr;
    const wColor* bg = nullptr;
    box->getColors(&fg, &bg);
    canvas->setColors(fg, bg);
}

} // namespace

bool Cell::Settings::operator==(const Settings& o) const
{
    return epoch == o.epoch && margins[0] == o.margins[0] && margins[1] == o.margins[1] &&
           margins[2] == o.margins[2] && margins[3] == o.margins[3] && frame == o.frame &&
           alignment == o.alignment && wrap == o.wrap;
}

// What a TD or TH takes from its row and table for this layout.
void Cell::inheritSettings()
{
    Element* rowBox = parent && parent->kind == TezELM_TR ? parent : nullptr;
    const Cell* r = static_cast<const Cell*>(rowBox);
    if (!(alignmentFlags & GivenAlign) && r) {
        alignment = r->alignment;
        if (alignment == kAlignUnset)
            alignment = kind == TezELM_TH ? kAlignCenter : kAlignLeft;
    }
    // A group that stretches the cell keeps it stretched.
    if (!(alignmentFlags & GivenVAlign) && r && vAlign != VAlignStretch) {
        vAlign = r->vAlign;
        if (vAlign == VAlignUnset)
            vAlign = VAlignMiddle;
    }
    if (!(alignmentFlags & GivenNowrap) && r)
        wrap = r->wrap;
    if (Table* t = table())
        cellPadding = t->cellPadding;
}

int Cell::layout(const LineSegment* segments, int count)
{
    if (kind == TezELM_TR) {
        if (fragmentsCount < 1)
            resizeFragments(1);
        return 0;
    }
    cellPadding = -1;
    if (isCellKind(kind))
        inheritSettings();
    PaddingAsMargins padding(*this, cellPadding);
    Settings now;
    now.epoch = epoch;
    now.margins[0] = topMargin;
    now.margins[1] = bottomMargin;
    now.margins[2] = leftMargin;
    now.margins[3] = rightMargin;
    now.frame = frameWidth;
    now.alignment = alignment;
    now.wrap = static_cast<unsigned char>(wrap);
    if (!(now == kept.settings)) {
        kept.widest = kept.narrowest = kept.content = Measure();
        kept.settings = now;
    }
    if (segments) {
        measuredLayout(segments[0], count);
    } else {
        // Laid out again where it stands: nothing kept answers that.
        layOutContent(nullptr);
        kept.content = Measure();
        kept.offset = kept.stretch = 0;
    }
    naturalHeight = fragment(0).h;
    laidOut = 1;
    return 0;
}

// The rectangle a measure asks for, as the flow gets it: a fixed-width
// cell's widest measure is its width, a NOWRAP cell's narrowest its whole
// width. A request the cell keeps an answer for is answered from it.
int Cell::measuredLayout(LineSegment rect, int count)
{
    const bool fixed = width > 0 && !widthIsPercent;
    const bool widest = count == 1 && rect.w < 0;
    const bool narrowest = count == 1 && rect.w == 1;
    LineSegment flowRect = rect;
    if (fixed && widest)
        flowRect.w = width;
    else if (!fixed && wrap == 0 && narrowest)
        flowRect.w = -1;
    const auto answers = [&flowRect](const Measure& m) {
        return m.valid() && m.requestWidth == flowRect.w && m.requestHeight == flowRect.h;
    };
    // A measure keeps the width the content took; the request's own rule
    // applies to every answer, as the same flow rectangle serves a NOWRAP
    // cell's widest and narrowest requests alike.
    const auto measuredWidth = [&](int contentWidth) {
        if (fixed && widest && contentWidth < width)
            return width;
        if (!fixed && wrap == 0 && narrowest && contentWidth < 1)
            return 1;
        return contentWidth;
    };
    const Measure* from = nullptr;
    if (answers(kept.content))
        from = &kept.content;
    else if (widest && answers(kept.widest))
        from = &kept.widest;
    else if (narrowest && answers(kept.narrowest))
        from = &kept.narrowest;
    if (from) {
        // The content stays where its last layout put it; realize moves it
        // with the fragment.
        setOnlyFragment(Fragment{rect.x, rect.y, measuredWidth(from->w), from->h, 0});
        return 0;
    }
    layOutContent(&flowRect);
    Measure m;
    m.requestWidth = flowRect.w;
    m.requestHeight = flowRect.h;
    m.w = fragments[0].w;
    m.h = fragments[0].h;
    fragments[0].w = measuredWidth(m.w);
    kept.content = m;
    kept.offset = kept.stretch = 0;
    if (widest)
        kept.widest = m;
    else if (narrowest)
        kept.narrowest = m;
    return 0;
}

// The flow layout of the content, floats kept inside the cell.
int Cell::layOutContent(const LineSegment* rect)
{
    if (ownsFloats) {
        clearFloats();
        const bool own = !rect && fragmentsCount > 0;
        const int x = rect ? rect->x : own ? fragments[0].x : 0;
        const int w = rect ? rect->w : own ? fragments[0].w : -1;
        ownFloats.leftOrigin = x;
        ownFloats.availableWidth = w < 1 ? -1 : w;
    }
    Block::layout(rect, 1);
    if (fragmentsCount < 1)
        return -1;
    if (ownsFloats) {
        Fragment& f = fragments[0];
        for (FloatEntry* head : {ownFloats.leftHead(), ownFloats.rightHead()}) {
            for (FloatEntry* e = head; e; e = e->next) {
                const int d = e->y + e->height + bottomMargin - (f.y + f.h);
                if (d > 0)
                    f.h += d;
            }
        }
    }
    return 0;
}

// ---- realize

// Moves the content down (or stretches a group standing alone in the cell)
// by what the table added to the cell's natural height. Content that the
// last layout did not place again already carries the previous alignment,
// so only the difference is applied.
void Cell::alignVertically()
{
    const int free = fragments[0].h - naturalHeight;
    Element* only = firstChild && !firstChild->next ? firstChild : nullptr;
    int offset = 0;
    int stretch = 0;
    if (vAlign != VAlignTop && free > 0) {
        if (vAlign == VAlignStretch && only)
            stretch = free;
        else
            offset = vAlign == VAlignMiddle ? free / 2 : free;
    }
    if (only && stretch != kept.stretch)
        only->setFragmentSize(wSize{-1, only->fragmentSize(0).height + stretch - kept.stretch}, 0);
    kept.stretch = stretch;
    const int dy = offset - kept.offset;
    kept.offset = offset;
    if (dy != 0)
        moveContent(0, dy);
}

int Cell::realize()
{
    if (kind == TezELM_TR || fragmentsCount < 1)
        return Element::realize();
    if (!deleted && laidOut)
        alignVertically();
    laidOut = 0;
    const Fragment& f = fragments[0];
    const wRect r = {f.x, f.y - f.ascent, f.w, f.h};
    bool changed = backgroundDirty || deleted;
    if (!changed && background)
        changed = !equalRects(r, lastRect);
    wCanvas* target = canvas();
    {
        PaddingAsMargins padding(*this, cellPadding);
        if (background && !changed && target) {
            // What the content clears while it moves takes the cell's colour.
            DetachedBackground detached(target, true);
            setColorsOf(this, target);
            Block::realize();
            setColorsOf(parent, target);
        } else {
            Block::realize();
        }
    }
    if (changed && target && lastRect.width > 0 && lastRect.height > 0) {
        setColorsOf(parent, target);
        target->clearRect(lastRect);
    }
    return 0;
}

// ---- drawing

int Cell::draw(const wRect* clip)
{
    if (kind == TezELM_TR)
        return Element::draw(clip);
    if (fragmentsCount < 1)
        return 0;
    const Fragment& f = fragments[0];
    wRect r = {f.x, f.y - f.ascent, f.w, f.h};
    // A cell the grid had no place for has an empty fragment.
    if (r.width <= 0 || r.height <= 0 || !inClip(r, clip) || unseen(r))
        return 0;
    if (clip && background)
        backgroundDirty = 1;
    if (background && !equalRects(r, lastRect))
        backgroundDirty = 1;
    wCanvas* target = canvas();
    DetachedBackground detached(target, background != nullptr);
    const wRect* useClip = clip;
    if (backgroundDirty) {
        if (target) {
            const int fw = frameWidth;
            setColorsOf(this, target);
            target->clearRect(wRect{r.x + fw, r.y + fw, r.width - 2 * fw, r.height - 2 * fw});
        }
        backgroundDirty = 0;
        // The content is drawn again on the new background.
        useClip = &r;
    } else if (restyled) {
        useClip = &r;
    }
    PaddingAsMargins padding(*this, cellPadding);
    if (ownsFloats && useClip)
        markFloats(useClip);
    Block::draw(useClip);
    if (ownsFloats)
        drawDirtyFloats();
    // The window clears what it repaints in the colours last set: the
    // page's, not this cell's.
    if (background)
        setColorsOf(parent, target);
    return 0;
}

int Cell::reloadFonts()
{
    dropMeasures(this);
    return Element::reloadFonts();
}
