// The patterns of the image fixtures (tests/data/images/README.md) and small
// helpers to read fixtures and to make scratch files.
#ifndef QLM_TESTS_IMAGE_FIXTURES_H
#define QLM_TESTS_IMAGE_FIXTURES_H

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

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

// A directory of its own for one test, removed with its files at the end.
class ScratchDir {
public:
    ScratchDir()
    {
        char name[] = "/tmp/qlm-image-XXXXXX";
        if (mkdtemp(name))
            path_ = name;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const char* name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

#endif
