// The editing canvas: modes, loading and normalising documents, exports.
#include "canvas_fixture.h"

namespace {

using namespace disptest;

class Canvas : public CanvasTest {};

TEST_F(Canvas, Smoke)
{
    Box* c = canvasWith("<P>Hello");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(document(), "");
    EXPECT_EQ(caretText(), "|Hello");
    for (auto& e : events()) std::printf("event %s\n", e.c_str());
}

} // namespace
