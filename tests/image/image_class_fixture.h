// The image classes' tests: a canvas on the headless window system (from the
// window layer's tests), the classes given to the resource manager's
// factory, and the fixtures' colours as the canvas reads them back.
#ifndef QLM_TESTS_IMAGE_IMAGE_CLASS_FIXTURE_H
#define QLM_TESTS_IMAGE_IMAGE_CLASS_FIXTURE_H

#include "fixtures.h"
#include "image/ImageClasses.h"
#include "w2/canvas_fixture.h"

#include <cstdint>
#include <memory>

inline uint32_t rgbOf(const Rgb& c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b); }

// Palette entry i of the pattern palette of n colours.
inline uint32_t paletteColour(int i, int n) { return rgbOf(patternPalette(i, n)); }

class ImageClassTest : public w2test::CanvasTest {
protected:
    static constexpr uint32_t kKey = uint32_t(wCanvas::kTransparentKey);

    void SetUp() override
    {
        CanvasTest::SetUp();
        registerImageClasses();
    }
    // Pixels of the canvas at (x0 + x, y0 + y) that differ from want(x, y),
    // over a width x height area.
    template <class Want>
    int wrongPixels(int x0, int y0, int width, int height, Want want) const
    {
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                wrong += canvas->at(x0 + x, y0 + y) != want(x, y);
        return wrong;
    }
};

#endif
