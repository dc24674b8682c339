// Every test of this program sees the pinned fonts.
#include "support/pinned_fonts.h"

namespace {
::testing::Environment* const kPinnedFonts = ::testing::AddGlobalTestEnvironment(new qlmtest::PinnedFonts);
}
