// The clipboard: text set by the program reaches the desktop in UTF-8, text
// of other programs arrives in the code page, and the calls keep to the
// open-close bracket.
#include "support/code_page.h"
#include "support/window_spy.h"

#include <os2.h>

#include <cstring>
#include <string>

namespace {

namespace hl = os2::headless;

class Clipboard : public spy::Test {
protected:
    // Copies text as the scrolled view does: into shared memory, emptied
    // and set in one opening.
    bool copy(const char* text)
    {
        PVOID block = nullptr;
        if (DosAllocSharedMem(&block, nullptr, std::strlen(text) + 1, OBJ_GIVEABLE | PAG_COMMIT | PAG_WRITE) != 0)
            return false;
        std::memcpy(block, text, std::strlen(text) + 1);
        if (!WinOpenClipbrd(hab)) {
            DosFreeMem(block);
            return false;
        }
        WinEmptyClipbrd(hab);
        bool ok = WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(block), CF_TEXT, CFI_POINTER);
        if (!ok)
            DosFreeMem(block);
        WinCloseClipbrd(hab);
        return ok;
    }

    std::string paste()
    {
        if (!WinOpenClipbrd(hab))
            return "(not open)";
        const char* text = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
        std::string out = text ? text : "(none)";
        WinCloseClipbrd(hab);
        return out;
    }
};

TEST_F(Clipboard, TextRoundTripsThroughTheDesktopInUtf8)
{
    qlmtest::CodePageGuard cp(QLM_CP_SBCS);
    ASSERT_TRUE(copy("<B>caf\xE9</B>\r\nnext"));
    // One change for the desktop, in UTF-8, line ends untouched.
    ASSERT_EQ(hl::clipboardLog().size(), 1u);
    EXPECT_EQ(hl::clipboard(), "<B>caf\xC3\xA9</B>\r\nnext");
    EXPECT_EQ(paste(), "<B>caf\xE9</B>\r\nnext");

    // Text another program copied.
    hl::setClipboard("na\xC3\xAFve \xE2\x82\xAC 5 \xE6\x97\xA5");
    EXPECT_EQ(paste(), "na\xEFve \x80 5 ?");   // a character the page lacks becomes '?'
    hl::setClipboard("");
    EXPECT_EQ(paste(), "(none)");
}

TEST_F(Clipboard, JapaneseTextArrivesInShiftJis)
{
    qlmtest::CodePageGuard cp(QLM_CP_SJIS);
    ASSERT_TRUE(copy("\x93\xFA\x96\x7B"));   // 日本 in Shift-JIS
    EXPECT_EQ(hl::clipboard(), "\xE6\x97\xA5\xE6\x9C\xAC");
    hl::setClipboard("\xE3\x81\x8B\x5C");     // か and a backslash
    EXPECT_EQ(paste(), "\x82\xA9\x5C");
}

TEST_F(Clipboard, CallsOutsideTheBracketOrWithOtherFormatsFail)
{
    hl::setClipboard("kept");
    EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), 0u);
    EXPECT_FALSE(WinEmptyClipbrd(hab));
    EXPECT_FALSE(WinCloseClipbrd(hab));
    PVOID block = nullptr;
    ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 4, PAG_COMMIT | PAG_WRITE), 0u);
    std::memcpy(block, "new", 4);
    EXPECT_FALSE(WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(block), CF_TEXT, CFI_POINTER));
    ASSERT_TRUE(WinOpenClipbrd(hab));
    EXPECT_FALSE(WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(block), 2, CFI_POINTER));
    EXPECT_EQ(WinQueryClipbrdData(hab, 2), 0u);
    // Set but not yet closed: the program reads its own text back.
    EXPECT_TRUE(WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(block), CF_TEXT, CFI_POINTER));
    EXPECT_STREQ(reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT)), "new");
    EXPECT_EQ(hl::clipboard(), "kept");
    WinCloseClipbrd(hab);
    EXPECT_EQ(hl::clipboard(), "new");
    // Emptying alone empties the desktop's clipboard too.
    WinOpenClipbrd(hab);
    WinEmptyClipbrd(hab);
    WinCloseClipbrd(hab);
    EXPECT_EQ(hl::clipboard(), "");
    // A clipboard left open ends with the window system without a leak.
    WinOpenClipbrd(hab);
    ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 2, PAG_COMMIT | PAG_WRITE), 0u);
    EXPECT_TRUE(WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(block), CF_TEXT, CFI_POINTER));
}

} // namespace
