// Pins the fonts a test program sees, so that metrics do not depend on what
// the machine has installed: a private fontconfig configuration (written
// under the build directory) that lists the DejaVu, Liberation and IPA files
// of the install list and two bitmap strikes of our own, and no system
// configuration at all.
//
// A test program registers the environment once, in one of its files:
//
//     #include "support/pinned_fonts.h"
//     static auto* const kFonts = ::testing::AddGlobalTestEnvironment(new qlmtest::PinnedFonts);
//
// It sets FONTCONFIG_FILE before any test runs, hence before the layer reads
// its font table. A test of what another installed font changes makes a
// configuration with one face more (PinnedFonts::withExtraFace) and reads
// the fonts in a child process of its own, since the table is read once.
#ifndef QLM_TESTS_SUPPORT_PINNED_FONTS_H
#define QLM_TESTS_SUPPORT_PINNED_FONTS_H

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qlmtest {

// The installed files the tests use, by family.
inline const std::vector<std::string>& pinnedFontFiles()
{
    static const std::vector<std::string> files = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationMono-Italic.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationMono-BoldItalic.ttf",
        "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
        "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
        "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf",
        "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf",
    };
    return files;
}

// The bitmap family of our own: one BDF file per strike, character-cell
// glyphs (an outlined box for every printable ASCII character). The pixel
// heights are ascent + descent.
struct BitmapStrike {
    int ascent;
    int descent;
    int cell;
};
inline const std::vector<BitmapStrike>& pinnedBitmapStrikes()
{
    static const std::vector<BitmapStrike> strikes = {{10, 3, 7}, {13, 3, 9}};
    return strikes;
}
inline const char* pinnedBitmapFamily() { return "Qlm Bitmap"; }

inline std::string bdfFont(const BitmapStrike& s)
{
    const int height = s.ascent + s.descent;
    const int bytesPerRow = (s.cell + 7) / 8;
    auto row = [&](bool full) {
        // Columns 1 to cell - 2: the whole span, or its two ends.
        std::vector<int> bits(bytesPerRow * 8, 0);
        for (int c = 1; c <= s.cell - 2; ++c)
            bits[c] = full || c == 1 || c == s.cell - 2;
        std::ostringstream hex;
        for (int b = 0; b < bytesPerRow; ++b) {
            int v = 0;
            for (int k = 0; k < 8; ++k)
                v = v << 1 | bits[b * 8 + k];
            char buf[3];
            std::snprintf(buf, sizeof buf, "%02X", v);
            hex << buf;
        }
        return hex.str();
    };
    const std::string blank(bytesPerRow * 2, '0');
    std::ostringstream out;
    out << "STARTFONT 2.1\n"
        << "FONT -qlm-" << pinnedBitmapFamily() << "-medium-r-normal--" << height << "-" << height * 10
        << "-72-72-c-" << s.cell * 10 << "-iso10646-1\n"
        << "SIZE " << height << " 72 72\n"
        << "FONTBOUNDINGBOX " << s.cell << " " << height << " 0 " << -s.descent << "\n"
        << "STARTPROPERTIES 13\n"
        << "FAMILY_NAME \"" << pinnedBitmapFamily() << "\"\n"
        << "WEIGHT_NAME \"Medium\"\nSLANT \"R\"\n"
        << "PIXEL_SIZE " << height << "\nPOINT_SIZE " << height * 10 << "\n"
        << "RESOLUTION_X 72\nRESOLUTION_Y 72\n"
        << "FONT_ASCENT " << s.ascent << "\nFONT_DESCENT " << s.descent << "\n"
        << "SPACING \"C\"\nAVERAGE_WIDTH " << s.cell * 10 << "\n"
        << "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"
        << "ENDPROPERTIES\nCHARS 95\n";
    for (int code = 0x20; code < 0x7F; ++code) {
        out << "STARTCHAR U+" << std::hex << code << std::dec << "\nENCODING " << code << "\n"
            << "SWIDTH 500 0\nDWIDTH " << s.cell << " 0\n"
            << "BBX " << s.cell << " " << height << " 0 " << -s.descent << "\nBITMAP\n";
        // Rows top-down: the box stands on the baseline and reaches two rows
        // below the ascent; a space is blank.
        for (int r = 0; r < height; ++r) {
            int above = s.ascent - 1 - r;   // rows above the baseline's row
            bool inside = code != 0x20 && above >= 0 && above <= s.ascent - 3;
            bool edge = above == 0 || above == s.ascent - 3;
            out << (inside ? row(edge) : blank) << "\n";
        }
        out << "ENDCHAR\n";
    }
    out << "ENDFONT\n";
    return out.str();
}

// Writes a file so that a reader never sees half of it (several test
// processes set up the same directory at once). An unchanged file is left
// alone, so fontconfig's cache of the directory stays valid.
inline bool writeWhole(const std::string& path, const std::string& text)
{
    {
        std::ifstream old(path, std::ios::binary);
        std::ostringstream content;
        content << old.rdbuf();
        if (old && content.str() == text)
            return true;
    }
    std::string tmp = path + "." + std::to_string(getpid());
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << text;
        if (!f)
            return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// A copy of a file, written only when it differs.
inline bool copyWhole(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return in && writeWhole(to, content.str());
}

// The configuration text: the directories listed, the cache in cacheDir,
// and an extra text of rules.
inline std::string fontsConf(const std::vector<std::string>& dirs, const std::string& cacheDir,
                             const std::string& rules = "")
{
    std::ostringstream conf;
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
    for (const std::string& d : dirs)
        conf << "  <dir>" << d << "</dir>\n";
    conf << "  <cachedir>" << cacheDir << "</cachedir>\n" << rules << "</fontconfig>\n";
    return conf.str();
}

class PinnedFonts : public ::testing::Environment {
public:
    // The directory of the configuration, under the build directory.
    static std::string directory() { return std::string(QLM_BINARY_DIR) + "/test-fonts"; }

    // A configuration of the pinned fonts and one face more, as a machine
    // with another font installed has: a copy of a pinned file (one of
    // pinnedFontFiles) under a family and a face name of its own. Its path
    // (to set as FONTCONFIG_FILE before the fonts are first read), or ""
    // when it could not be written. Needs the pinned configuration made.
    static std::string withExtraFace(const std::string& file, const std::string& family, const std::string& face)
    {
        const std::string dir = directory() + "-extra";
        const std::string extra = dir + "/files";
        mkdir(dir.c_str(), 0755);
        mkdir(extra.c_str(), 0755);
        const std::string copy = extra + "/extra" + file.substr(file.rfind('.'));
        if (!copyWhole(file, copy))
            return "";
        // Renamed as fontconfig reads the copy, as if it were its own font.
        const std::string rules = "  <match target=\"scan\">\n    <test name=\"file\"><string>" + copy +
                                  "</string></test>\n    <edit name=\"family\" mode=\"assign_replace\"><string>" +
                                  family + "</string></edit>\n    <edit name=\"fullname\" mode=\"assign_replace\"><string>" +
                                  face + "</string></edit>\n  </match>\n";
        const std::string confPath = dir + "/fonts.conf";
        return writeWhole(confPath, fontsConf({directory() + "/files", extra}, dir + "/cache", rules)) ? confPath : "";
    }

    void SetUp() override
    {
        const std::string dir = directory();
        const std::string files = dir + "/files";
        mkdir(dir.c_str(), 0755);
        mkdir(files.c_str(), 0755);
        for (const std::string& f : pinnedFontFiles()) {
            ASSERT_EQ(access(f.c_str(), R_OK), 0) << f << " is missing: run scripts/install-deps";
            std::string link = files + f.substr(f.rfind('/'));
            if (symlink(f.c_str(), link.c_str()) != 0) {
                ASSERT_EQ(errno, EEXIST) << link;
            }
        }
        for (const BitmapStrike& s : pinnedBitmapStrikes()) {
            std::string name = files + "/qlmbitmap-" + std::to_string(s.ascent + s.descent) + ".bdf";
            ASSERT_TRUE(writeWhole(name, bdfFont(s))) << name;
        }
        const std::string confPath = dir + "/fonts.conf";
        ASSERT_TRUE(writeWhole(confPath, fontsConf({files}, dir + "/cache"))) << confPath;
        setenv("FONTCONFIG_FILE", confPath.c_str(), 1);
    }
};

} // namespace qlmtest

#endif
