// CLONE: further editor windows in the free slots, with the options of the
// window they come from and the document a drop asks for; a window that
// cannot be built leaves nothing behind.
#include "action_harness.h"

#include "cmd/qm/Frame.h"

namespace {

using namespace shelltest;

class WindowClone : public ActionHarness {
protected:
    void SetUp() override
    {
        ActionHarness::SetUp();
        editor();
        act().current = editor();
        act().frameCount = 1;
    }
    // The clones belong to the test, which deletes those still open.
    void adopt()
    {
        for (Frame* f : act().frames)
            if (f && std::find(frames.begin(), frames.end(), f) == frames.end())
                frames.push_back(f);
    }
    void clone(Frame* from)
    {
        act().current = from;
        post(from, "CLONE");
        drain();
        adopt();
    }
};

TEST_F(WindowClone, FourWindowsAtMostEachWithTheOptionsOfItsOrigin)
{
    userOptions().iconHelpMessage = 1;
    // Hovering over the button does nothing.
    post(editor(), "CLONE", kActionEnter);
    drain();
    EXPECT_EQ(act().frameCount, 1);
    clone(editor());
    ASSERT_NE(act().frames[1], nullptr);
    Frame* second = act().frames[1];
    EXPECT_STREQ(second->name, "Clone#1");
    EXPECT_EQ(second->slotIndex, 1);
    EXPECT_EQ(second->userOptions.iconHelpMessage, 1);
    EXPECT_EQ(second->visible, 1);
    EXPECT_NE(box(second, "CANVAS"), nullptr);
    EXPECT_EQ(std::string(second->getBaseUrl("CANVAS").Text()), std::string(second->workDirectory.Text()) + "/");
    EXPECT_EQ(act().current, second);
    clone(second);
    clone(editor());
    EXPECT_EQ(act().frameCount, 4);
    EXPECT_STREQ(act().frames[3]->name, "Clone#3");

    // A fifth: the message in red, kept, and nothing else.
    clone(editor());
    EXPECT_EQ(act().frameCount, 4);
    EXPECT_EQ(messageLine(), "No more frames can be created");
    EXPECT_EQ(editor()->keepFlag, 1);

    // A freed slot is taken again.
    Frame* third = act().frames[2];
    frames.erase(std::find(frames.begin(), frames.end(), third));
    act().current = third;
    post(third, "CLOSE");
    post(third, "CLEARMESSAGE");   // queued for a window that goes
    drain();
    EXPECT_EQ(act().frames[2], nullptr);
    EXPECT_EQ(act().frameCount, 3);
    EXPECT_EQ(act().quit, 0);
    clone(second);
    EXPECT_STREQ(act().frames[2]->name, "Clone#2");
}

TEST_F(WindowClone, ADroppedDocumentOpensInTheNewWindowUnderItsRoot)
{
    temp.write("site/doc/next.htm", "");
    mkdir(temp.file("site").c_str(), 0755);
    mkdir(temp.file("site/doc").c_str(), 0755);
    temp.write("site/doc/next.htm", "<HTML><BODY><P>dropped page</BODY></HTML>");
    temp.write("start.htm", "<HTML><BODY><P>start</BODY></HTML>");
    ASSERT_EQ(act().openDocument(temp.file("start.htm").c_str(), 0), 1);
    drain();
    act().newWindowUrl = "/doc/next.htm";
    act().newWindowRoot = (temp.file("site") + "/").c_str();
    clone(editor());
    Frame* second = act().frames[1];
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(second->fullPath.Text()), temp.file("site/doc/next.htm"));
    EXPECT_EQ(std::string(second->userOptions.serverRoot.Text()), temp.file("site"));
    EXPECT_EQ(second->untitled, 0);
    EXPECT_NE(bodyOf(second, "CANVAS").find("dropped page"), std::string::npos);
    // The old document, then the new one, go into the new window's list.
    std::vector<std::string> back;
    for (const BackEntry* e = second->backList; e; e = e->next)
        back.push_back(e->url.Text());
    EXPECT_EQ(back, (std::vector<std::string>{"file:" + temp.file("site/doc/next.htm"), "file:" + temp.file("start.htm")}));
    EXPECT_EQ(act().newWindowUrl.Length(), 0);
    EXPECT_EQ(act().newWindowRoot.Length(), 0);
    // The old window keeps its document.
    EXPECT_EQ(std::string(editor()->fullPath.Text()), temp.file("start.htm"));
}

TEST_F(WindowClone, AWindowThatCannotBeBuiltGivesItsSlotBack)
{
    act().layout = "";
    act().newWindowUrl = "/elsewhere.htm";
    clone(editor());
    EXPECT_EQ(act().frames[1], nullptr);
    // The request goes with the window, so that the next CLONE opens none.
    EXPECT_EQ(act().newWindowUrl.Length(), 0);
    EXPECT_EQ(act().frameCount, 1);
    EXPECT_EQ(act().current, editor());
    // Closing the one window left still ends the program.
    frames.erase(std::find(frames.begin(), frames.end(), editor()));
    post(editor(), "CLOSE");
    drain();
    EXPECT_EQ(act().quit, 1);
    EXPECT_EQ(act().frameCount, 0);
    main = nullptr;
}

} // namespace
