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
// its font table. A program without the test framework calls pinFonts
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
};

} // namespace qlmtest

#endif
