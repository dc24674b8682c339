#include "os2/core/childplaces.h"

#include "os2/core/core.h"

#include <algorithm>

namespace os2 {

namespace {

// Bands about as tall as a few lines of controls: a drawing call paints
// within one or two of them.
constexpr LONG kBandHeight = 64;
// A child that spans more bands than this (a pane beside the page, a
// picture taller than the screen) is met by every question instead.
constexpr long long kMostBands = 32;

SurfaceRect rectInParent(const Window* child)
{
    return offsetRect(windowRect(child), child->x, child->y);
}

} // namespace

ChildPlaces::ChildPlaces(const std::vector<Window*>& children)
{
    for (const Window* child : children)
        place(child);
}

ChildPlaces::Band ChildPlaces::bandOf(LONG y) const
{
    // Rounded down below zero too: children stand below a window's bottom
    // edge as often as above its top.
    const long long v = y;
    return v >= 0 ? v / kBandHeight : -((-v + kBandHeight - 1) / kBandHeight);
}

bool ChildPlaces::isTall(const SurfaceRect& r) const
{
    return bandOf(r.yTop - 1) - bandOf(r.yBottom) + 1 > kMostBands;
}

void ChildPlaces::insert(const Window* child, const SurfaceRect& r)
{
    if (r.empty())
        return;
    if (isTall(r)) {
        tall_.push_back(child);
        return;
    }
    for (Band b = bandOf(r.yBottom), last = bandOf(r.yTop - 1); b <= last; ++b)
        bands_[b].push_back(child);
}

void ChildPlaces::erase(const Window* child, const SurfaceRect& r)
{
    auto drop = [child](std::vector<const Window*>& list) {
        auto it = std::find(list.begin(), list.end(), child);
        if (it == list.end())
            return;
        *it = list.back();
        list.pop_back();
    };
    if (r.empty())
        return;
    if (isTall(r)) {
        drop(tall_);
        return;
    }
    for (Band b = bandOf(r.yBottom), last = bandOf(r.yTop - 1); b <= last; ++b) {
        auto it = bands_.find(b);
        if (it == bands_.end())
            continue;
        drop(it->second);
        if (it->second.empty())
            bands_.erase(it);
    }
}

void ChildPlaces::place(const Window* child)
{
    const SurfaceRect now = rectInParent(child);
    auto known = placed_.find(child);
    if (known != placed_.end()) {
        const SurfaceRect& was = known->second;
        if (was.xLeft == now.xLeft && was.yBottom == now.yBottom && was.xRight == now.xRight &&
            was.yTop == now.yTop)
            return;
        erase(child, was);
        known->second = now;
    } else {
        placed_.emplace(child, now);
    }
    insert(child, now);
}

void ChildPlaces::remove(const Window* child)
{
    auto known = placed_.find(child);
    if (known == placed_.end())
        return;
    erase(child, known->second);
    placed_.erase(known);
}

std::vector<const Window*> ChildPlaces::crossing(const SurfaceRect& area) const
{
    std::vector<std::pair<size_t, const Window*>> found;
    auto consider = [&](const Window* child) {
        if (!intersectRects(rectInParent(child), area).empty())
            found.emplace_back(zIndexOf(child), child);
    };
    if (!area.empty()) {
        const Band first = bandOf(area.yBottom), last = bandOf(area.yTop - 1);
        if (last - first + 1 > static_cast<Band>(bands_.size())) {
            // Taller than the children reach: every child once, no band twice.
            for (const auto& entry : placed_)
                consider(entry.first);
        } else {
            for (Band b = first; b <= last; ++b) {
                auto it = bands_.find(b);
                if (it != bands_.end())
                    std::for_each(it->second.begin(), it->second.end(), consider);
            }
            std::for_each(tall_.begin(), tall_.end(), consider);
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<const Window*> out;
    out.reserve(found.size());
    for (const auto& entry : found)
        out.push_back(entry.second);
    return out;
}

} // namespace os2
