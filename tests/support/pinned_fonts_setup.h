// The pinned fonts without the test framework: the list of font files, the
// bitmap strikes of our own, and pinFonts, which writes the private
// fontconfig configuration and points FONTCONFIG_FILE at it. Test programs
// use pinned_fonts.h; the benchmarks call pinFonts themselves.
#ifndef QLM_TESTS_SUPPORT_PINNED_FONTS_SETUP_H
#define QLM_TESTS_SUPPORT_PINNED_FONTS_SETUP_H

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Writes the configuration under dir and points FONTCONFIG_FILE at it;
// returns "" or what went wrong. For programs without the test framework
// too (the benchmarks).
inline std::string pinFonts(const std::string& dir)
{
    const std::string files = dir + "/files";
    mkdir(dir.c_str(), 0755);
    mkdir(files.c_str(), 0755);
    for (const std::string& f : pinnedFontFiles()) {
        if (access(f.c_str(), R_OK) != 0)
            return f + " is missing: run scripts/install-deps";
        std::string link = files + f.substr(f.rfind('/'));
        if (symlink(f.c_str(), link.c_str()) != 0 && errno != EEXIST)
            return link + ": " + std::strerror(errno);
    }
    for (const BitmapStrike& s : pinnedBitmapStrikes()) {
        std::string name = files + "/qlmbitmap-" + std::to_string(s.ascent + s.descent) + ".bdf";
        if (!writeWhole(name, bdfFont(s)))
            return name + " cannot be written";
    }
    const std::string confPath = dir + "/fonts.conf";
    if (!writeWhole(confPath, fontsConf({files}, dir + "/cache")))
        return confPath + " cannot be written";
    setenv("FONTCONFIG_FILE", confPath.c_str(), 1);
    return "";
}

} // namespace qlmtest

#endif
