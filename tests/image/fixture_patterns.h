// The pixel patterns of the image fixtures (tests/data/images/README.md):
// the fixture writer (tools/imagefixtures) draws them and the image tests
// check the pictures they read against them.
#ifndef QLM_TESTS_IMAGE_FIXTURE_PATTERNS_H
#define QLM_TESTS_IMAGE_FIXTURE_PATTERNS_H

// The palette index at (x, y) of a picture of n colours.
inline int patternIndex(int x, int y, int n) { return (x + 2 * y) % n; }

struct Rgb {
    int r, g, b;
};

// Entry i of a palette of n colours.
inline Rgb patternPalette(int i, int n)
{
    const int red = n > 1 ? i * 255 / (n - 1) : 0;
    return {red, 255 - red, (i * 37) & 0xFF};
}

// The colour at (x, y) of a true-colour picture.
inline Rgb patternRgb(int x, int y) { return {8 * x, 16 * y, 128 + 2 * x}; }

// The level at (x, y) of a greyscale picture.
inline int patternGrey(int x, int y) { return 8 * x + 4 * y; }

// Whether (x, y) of a one-bit picture is set.
inline bool patternXbm(int x, int y) { return (x + y) % 3 == 0 || x == y + 1; }

#endif
