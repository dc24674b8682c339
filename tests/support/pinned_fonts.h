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
// A program without the test framework calls pinFonts
// itself before the window system starts.
#ifndef QLM_TESTS_SUPPORT_PINNED_FONTS_H
#define QLM_TESTS_SUPPORT_PINNED_FONTS_H

#include <gtest/gtest.h>

#include "support/pinned_fonts_setup.h"

#include <string>

namespace qlmtest {

class PinnedFonts : public ::testing::Environment {
public:
    // The directory of the configuration, under the build directory.
    static std::string directory() { return std::string(QLM_BINARY_DIR) + "/test-fonts"; }

    void SetUp() override
    {
        const std::string error = pinFonts(directory());
        ASSERT_EQ(error, "");
    }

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
};

} // namespace qlmtest

#endif
