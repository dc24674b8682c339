// The patterns of the image fixtures (tests/data/images/README.md) and small
// helpers to read fixtures and to write scratch files (support/tempdir.h
// gives each test a directory for them).
#ifndef QLM_TESTS_IMAGE_FIXTURES_H
#define QLM_TESTS_IMAGE_FIXTURES_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/tempdir.h"

using Bytes = std::vector<unsigned char>;

inline int patternIndex(int x, int y, int n) { return (x + 2 * y) % n; }

struct Rgb {
    int r, g, b;
};

inline Rgb patternPalette(int i, int n)
{
    const int red = n > 1 ? i * 255 / (n - 1) : 0;
    return {red, 255 - red, (i * 37) & 0xFF};
}

inline Rgb patternRgb(int x, int y) { return {8 * x, 16 * y, 128 + 2 * x}; }

inline int patternGrey(int x, int y) { return 8 * x + 4 * y; }

inline bool patternXbm(int x, int y) { return (x + y) % 3 == 0 || x == y + 1; }

inline std::string fixture(const char* name)
{
    return std::string(QLM_TEST_DATA_DIR) + "/images/" + name;
}

inline Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

#endif
