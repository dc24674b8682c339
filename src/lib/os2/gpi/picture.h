// Internal to the drawing layer: drawing the layer's own pictures (the
// splash, the system bitmaps) with the ordinary drawing calls.
#ifndef QLM_OS2_GPI_PICTURE_H
#define QLM_OS2_GPI_PICTURE_H

#include "os2gpi.h"

#include <cstdint>
#include <vector>

namespace os2 {

// A new bitmap of the given size with a memory presentation space in RGB
// mode selected on it. take() ends the presentation space and hands the
// bitmap over; otherwise the destructor deletes it.
class Picture {
public:
    Picture(LONG width, LONG height, USHORT bitCount = 24);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return ps_ != 0; }
    HPS ps() const { return ps_; }
    HBITMAP take();

    // Both corners included; rounding as for GpiBox.
    void fill(LONG x0, LONG y0, LONG x1, LONG y1, uint32_t rgb, LONG hRound = 0, LONG vRound = 0);
    void outline(LONG x0, LONG y0, LONG x1, LONG y1, uint32_t rgb, LONG hRound = 0, LONG vRound = 0);
    void line(POINTL from, POINTL to, uint32_t rgb, LONG width = 1);
    void area(const std::vector<POINTL>& points, uint32_t rgb);

private:
    void box(LONG control, LONG x0, LONG y0, LONG x1, LONG y1, uint32_t rgb, LONG hRound, LONG vRound);

    HDC dc_ = 0;
    HPS ps_ = 0;
    HBITMAP bitmap_ = 0;
};

} // namespace os2

#endif
