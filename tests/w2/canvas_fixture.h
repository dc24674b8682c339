// A canvas with a window of its own on the headless desktop, pictures made
// from rows of colours, and pixel read-back, for the drawing tests.
#ifndef QLM_TESTS_W2_CANVAS_FIXTURE_H
#define QLM_TESTS_W2_CANVAS_FIXTURE_H

#include "w2_fixture.h"

#include "../os2/gpi_fixture.h"
#include "os2/host/headless.h"
#include "w2/wCanvas.h"
#include "w2/wImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace w2test {

using Rows = std::vector<std::vector<uint32_t>>;   // top row first, 0x00RRGGBB

// A top-level canvas, as a subclass makes one: its window is a plain
// window on the desktop that paints nothing itself.
class TestCanvas : public wCanvas {
public:
    TestCanvas(wResources* resources, int width, int height) : wCanvas(nullptr)
    {
        resources_ = resources;
        foreground_ = resources->defaultForeground();
        background_ = resources->defaultBackground();
        font_ = resources->defaultFont();
        colorsChanged_ = 1;
        resize(wSize{width, height});
    }
    int create() override
    {
        // Each test starts a window system of its own.
        WinRegisterClass(wAppl::anchorBlock(), "wTestCanvas", WinDefWindowProc, 0, 0);
        window_ = WinCreateWindow(HWND_DESKTOP, "wTestCanvas", "", WS_VISIBLE, x_, flipY(y_, height_), width_,
                                  height_, 0, HWND_TOP, static_cast<ULONG>(id_), nullptr, nullptr);
        return window_ != 0;
    }
    HBITMAP backBuffer() const { return backBuffer_; }
    HPS memoryPS() const { return memoryPS_; }
    LONG backgroundRgb() const { return backgroundRgb_; }

    // The back buffer's pixel at top-down (x, y).
    uint32_t at(int x, int y) const { return gpitest::pixelOf(backBuffer_, x, height_ - 1 - y); }
    // The window's pixel at top-down (x, y).
    uint32_t shown(int x, int y) const { return os2::headless::pixelAt(window_, x, height_ - 1 - y); }
    std::vector<uint32_t> snapshot() const
    {
        std::vector<uint32_t> all;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                all.push_back(at(x, y));
        return all;
    }
    // The back buffer as text, top row first: '#' for the colour, '.' else.
    std::string mask(uint32_t rgb, wRect area) const
    {
        return gpitest::maskText(area.width, area.height, rgb,
                                 [&](int x, int y) { return at(area.x + x, area.y + y); });
    }
    int count(uint32_t rgb) const { return gpitest::countOf(snapshot(), rgb); }
    // New colours, and the whole canvas cleared in the new background.
    void colors(wResources* resources, uint32_t fg, uint32_t bg)
    {
        wColor f, b;
        f.fromRgb(resources, int(fg >> 16), int(fg >> 8 & 0xFF), int(fg & 0xFF));
        b.fromRgb(resources, int(bg >> 16), int(bg >> 8 & 0xFF), int(bg & 0xFF));
        setColors(&f, &b);
        clear();
    }
};

// A picture made from rows of colours. With a frame the bitmap holds only
// the frame's part of the rows (which then give the logical screen), as a
// GIF's does. With a transparent colour it draws like a GIF with a
// transparent index: while transparent drawing is on, those pixels take
// the presentation space's back colour and are left out of the blit.
class TestImage : public wImage {
public:
    TestImage(wResources* resources, const Rows& rows, wRect frame = wRect{}, uint32_t transparent = 0xFFFFFFFF)
        : wImage(resources, nullptr, 0, 0), rows_(rows), transparent_(transparent)
    {
        naturalWidth_ = rows.empty() ? 0 : int(rows[0].size());
        naturalHeight_ = int(rows.size());
        frameX_ = frame.x;
        frameY_ = frame.y;
        frameWidth_ = frame.width;
        frameHeight_ = frame.height;
        loaded_ = 1;
        build(0xFFFFFFFF);
    }
    int draw(wCanvas* canvas, wPoint destination, const wRect* source, int invert) override
    {
        if (!transparentDraw() || transparent_ == 0xFFFFFFFF)
            return wImage::draw(canvas, destination, source, invert);
        HPS ps = canvas->getPS();
        keyColor = GpiQueryBackColor(ps);
        build(uint32_t(keyColor));
        GpiSetBackMix(ps, BM_SRCTRANSPARENT);
        int result = wImage::draw(canvas, destination, source, invert);
        GpiSetBackMix(ps, BM_DEFAULT);
        build(0xFFFFFFFF);
        return result;
    }
    LONG keyColor = -1;   // the back colour the last transparent drawing saw

private:
    void build(uint32_t transparentAs)
    {
        Rows part;
        const bool framed = frameWidth_ > 0 && frameHeight_ > 0;
        const int x0 = framed ? frameX_ : 0, y0 = framed ? frameY_ : 0;
        const int w = framed ? frameWidth_ : naturalWidth_, h = framed ? frameHeight_ : naturalHeight_;
        for (int y = y0; y < y0 + h; ++y) {
            std::vector<uint32_t> row;
            for (int x = x0; x < x0 + w; ++x) {
                uint32_t p = rows_[size_t(y)][size_t(x)];
                row.push_back(p == transparent_ && transparentAs != 0xFFFFFFFF ? transparentAs : p);
            }
            part.push_back(row);
        }
        BITMAPINFOHEADER2 header = gpitest::header2(ULONG(w), ULONG(h), 24);
        std::vector<BYTE> bits = gpitest::rows24(part);
        createBitmap(&header, bits.data());
    }
    Rows rows_;
    uint32_t transparent_;
};

// A checker of two colours, cells of one pixel: colour a where x + y is even.
inline Rows checker(int w, int h, uint32_t a, uint32_t b)
{
    Rows rows(size_t(h), std::vector<uint32_t>(size_t(w), 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[size_t(y)][size_t(x)] = (x + y) % 2 ? b : a;
    return rows;
}

// Pixels that tell every place of a picture apart.
inline Rows gradient(int w, int h)
{
    Rows rows(size_t(h), std::vector<uint32_t>(size_t(w), 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[size_t(y)][size_t(x)] = uint32_t(0x100000 * (x + 1) + 0x000100 * (y + 1) + 0x40);
    return rows;
}

class CanvasTest : public LayerTest {
protected:
    static constexpr uint32_t kInk = 0x000000;
    static constexpr uint32_t kPaper = 0x808080;   // shades 0xD0D0D0 and 0x303030
    static constexpr uint32_t kLight = 0xD0D0D0;
    static constexpr uint32_t kDark = 0x303030;

    void SetUp() override
    {
        LayerTest::SetUp();
        canvas = new TestCanvas(res.get(), 60, 40);
        canvas->colors(res.get(), kInk, kPaper);
        ASSERT_NE(canvas->getPS(), 0u);
    }
    void TearDown() override
    {
        delete canvas;
        LayerTest::TearDown();
    }
    // The presentation space is left with the foreground and the default mix.
    void expectPenRestored()
    {
        HPS ps = canvas->getPS();
        EXPECT_EQ(uint32_t(GpiQueryColor(ps)), kInk);
        EXPECT_EQ(GpiQueryMix(ps), FM_DEFAULT);
    }
    TestCanvas* canvas = nullptr;
};

} // namespace w2test

#endif
