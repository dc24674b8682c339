// The IMG box: its picture from files and over HTTP, its sizes, places and
// drawing, the built-in pictures while one is missing, and the element it
// writes back; in windows of the pinned bitmap font (ascent 13, descent 3).
#include "hostile_servers.h"
#include "image_fixture.h"
#include "picture_files.h"
#include "text_fixture.h"

#include "support/loopback.h"
#include "support/tempdir.h"
#include "tez/disp/Box.h"
#include "w2/wScroll.h"
#include "tez/disp/boxes/Anchor.h"
#include "image/ImageSize.h"
#include "tez/disp/boxes/GifFile.h"
#include "tez/disp/boxes/Img.h"
#include "w2/wImage.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace disptest {
namespace {

const std::string kImages = std::string(QLM_TEST_DATA_DIR) + "/images/";

// gif87a.gif: 16 x 8, index (x + 2y) mod 16, entry i = (17i, 255 - 17i, 37i mod 256).
uint32_t gifPixel(int x, int y)
{
    const int i = (x + 2 * y) % 16;
    return uint32_t(17 * i) << 16 | uint32_t(255 - 17 * i) << 8 | uint32_t(37 * i % 256);
}

std::string gifBytes()
{
    std::ifstream in(kImages + "gif87a.gif", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const uint32_t kRed = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0x000000;

// The value of an attribute in written markup, "(none)" when it is absent.
std::string attribute(const std::string& markup, const char* name)
{
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = markup.find(key);
    if (at == std::string::npos)
        return "(none)";
    const size_t from = at + key.size();
    return markup.substr(from, markup.find('"', from) - from);
}

class ImgTest : public WithImageLoading<TextTest> {
protected:
    // A window whose pictures are found beside the image fixtures.
    Display* pictures(const std::string& body, int width = 400, const char* extra = "")
    {
        Display* d = display(nullptr);
        d->setDefaultBaseUrl((kImages + "page.html").c_str());
        d->addStyleText("", kBitmapStyle);
        d->addStyleText("", extra);
        lastResult = d->setContent(0, "", ("<BODY>" + body + "</BODY>").c_str());
        if (d->root() && d->root()->window)
            d->root()->window->show();
        render(d, width);
        return d;
    }
    static Img* img(Display* d, const char* id) { return static_cast<Img*>(box(d, id)); }
    static std::string local(int port, const char* path)
    {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
};

TEST_F(ImgTest, SizesFromThePictureAndTheElement)
{
    struct Case {
        const char* attributes;
        int w, h;             // the fragment
        const char* width;    // WIDTH and HEIGHT written back
        const char* height;
    } cases[] = {
        {"SRC=gif87a.gif", 16, 8, "16", "8"},
        {"SRC=gif87a.gif WIDTH=32", 32, 16, "32", "16"},
        {"SRC=gif87a.gif HEIGHT=16", 32, 16, "32", "16"},
        {"SRC=gif87a.gif WIDTH=20 HEIGHT=30", 20, 30, "20", "30"},
        {"SRC=gif87a.gif HSPACE=3 VSPACE=2 BORDER=1", 24, 14, "16", "8"},
        // Kept within the 16 bits of the displayed size, aspect in 64 bits;
        // the number given is written back as given.
        {"SRC=gif87a.gif WIDTH=70000", 32767, 16383, "70000", "16383"},
        {"SRC=gif87a.gif HEIGHT=40000", 32767, 32767, "32767", "40000"},
        // The broken picture (32 x 32) in its inset frame; only what the
        // element gave is written back.
        {"SRC=missing.gif", 36, 36, "(none)", "(none)"},
        {"SRC=missing.gif WIDTH=50 HEIGHT=40", 50, 40, "50", "40"},
        {"SRC=missing.gif WIDTH=50", 50, 36, "50", "(none)"},
    };
    // The element is given to a box of a small window and laid out alone:
    // the largest pictures are never drawn.
    Display* d = pictures("<IMG ID=i SRC=gif87a.gif>");
    Img* i = img(d, "i");
    for (const Case& c : cases) {
        i->insertNodes(kInsertReplaceBox, d->root()->parseMarkup((std::string("<IMG ID=i ") + c.attributes + ">").c_str()),
                       nullptr, nullptr);
        const LineSegment line{0, 20, 400, 16, 13};
        i->layout(&line, 1);
        EXPECT_EQ(i->fragment(0).w, c.w) << c.attributes;
        EXPECT_EQ(i->fragment(0).h, c.h) << c.attributes;
        const std::string out = whole(d, "i");
        EXPECT_EQ(attribute(out, "width"), c.width) << c.attributes << ": " << out;
        EXPECT_EQ(attribute(out, "height"), c.height) << c.attributes << ": " << out;
    }
}

// On the line: the picture's bottom at the font's descent below the
// baseline (bottom, the default), its top at the text's top (top), its
// middle between; floats go to the sides with the text beside them.
TEST_F(ImgTest, PlacedOnTheLineOrFloating)
{
    struct Case {
        const char* align;
        int ascent;   // of the 16 x 8 picture
    } cases[] = {{"", 8 - 3}, {"bottom", 8 - 3}, {"top", 13}, {"middle", (13 + 8 - 3) / 2}, {"texttop", 8 - 3}};
    for (const Case& c : cases) {
        Display* d = pictures(std::string("x<IMG ID=i SRC=gif87a.gif ALIGN=") + c.align + ">y");
        EXPECT_EQ(img(d, "i")->displayType, kDisplayInline);
        EXPECT_EQ(img(d, "i")->fragment(0).ascent, c.ascent) << c.align;
        displays.clear();
    }
    Display* d = display(nullptr);
    d->setDefaultBaseUrl((kImages + "page.html").c_str());
    d->addStyleText("", kBitmapStyle);
    d->setContent(0, "", "<BODY><P>first</P><IMG ID=l SRC=gif87a.gif ALIGN=left><IMG ID=r SRC=gif87a.gif ALIGN=right>"
                         "<P ID=p>text</P></BODY>");
    useFloats(d);
    render(d, 300);
    const Fragment& l = img(d, "l")->fragment(0);
    const Fragment& r = img(d, "r")->fragment(0);
    EXPECT_EQ(img(d, "l")->displayType, kDisplayLeftFloat);
    EXPECT_EQ(img(d, "r")->displayType, kDisplayRightFloat);
    EXPECT_EQ(l.ascent, 0);
    EXPECT_EQ(r.x + r.w, d->root()->fragment(0).x + d->root()->fragment(0).w - d->root()->rightMargin);
    EXPECT_LT(l.x + l.w, r.x);
    const Fragment& text = run(d, "p")->fragment(0);
    EXPECT_GE(text.x, l.x + l.w);   // beside the left picture
}

TEST_F(ImgTest, ThePictureItsBorderAndItsSelection)
{
    Display* d = pictures("<IMG ID=i SRC=gif87a.gif HSPACE=4 VSPACE=3 BORDER=2>");
    Img* i = img(d, "i");
    const Fragment f = i->fragment(0);
    const int px = f.x + 4 + 2, py = f.y - f.ascent + 3 + 2;
    os2::Surface s = picture(d);
    for (wPoint p : {wPoint{0, 0}, wPoint{1, 0}, wPoint{5, 3}, wPoint{15, 7}})
        EXPECT_EQ(pixel(s, px + p.x, py + p.y), gifPixel(p.x, p.y)) << p.x << "," << p.y;
    // The border in the text colour; the spacing in the page's.
    EXPECT_EQ(pixel(s, f.x + 4, f.y - f.ascent + 3), kBlack);
    EXPECT_EQ(pixel(s, f.x + 5, py + 4), kBlack);
    EXPECT_EQ(pixel(s, f.x + 1, py + 4), kWhite);
    // Selected: inverted, inside a 3-pixel line frame.
    i->setSelected(1);
    i->draw(nullptr);
    s = picture(d);
    EXPECT_EQ(pixel(s, px + 5, py + 3) & 0xFFFFFF, ~gifPixel(5, 3) & 0xFFFFFF);
    EXPECT_NE(pixel(s, px, py), gifPixel(0, 0));
    // A clip that misses the picture draws nothing; one that meets it
    // draws the part inside it.
    i->setSelected(0);
    i->flags &= ~Img::RedrawNeeded;
    const wRect away{f.x + f.w + 10, 0, 5, 5};
    EXPECT_EQ(i->draw(&away), 0);
    EXPECT_NE(pixel(d, px + 5, py + 3), gifPixel(5, 3));   // still the selected picture
    const wRect part{px + 4, py + 2, 3, 3};
    i->draw(&part);
    EXPECT_EQ(pixel(d, px + 5, py + 3), gifPixel(5, 3));
}

TEST_F(ImgTest, AMissingOrCorruptPictureShowsTheBrokenPictureWithItsText)
{
    std::ofstream(loading->dir().file("corrupt.gif")) << "GIF89a not really";
    const std::string corrupt = loading->dir().file("corrupt.gif");
    Display* d = pictures("<IMG ID=a SRC=missing.gif ALT=\"A picture\"> <IMG ID=b SRC=" + corrupt +
                          " WIDTH=200 HEIGHT=40> <IMG ID=c SRC=missing.gif WIDTH=2 HEIGHT=2>");
    for (const char* id : {"a", "b"}) {
        Img* i = img(d, id);
        EXPECT_EQ(i->loadState, Img::BrokenShown) << id;
        EXPECT_EQ(i->image, d->brokenImageIcon()) << id;
        const Fragment& f = i->fragment(0);
        const wRect area{f.x + 2, f.y - f.ascent + 2, f.w - 4, f.h - 4};
        // The solid red cross along the diagonals, on white.
        EXPECT_EQ(pixel(d, area.x + area.width / 2, area.y + area.height / 2), kRed) << id;
        const int along = area.width * 7 / 8;
        EXPECT_TRUE(anyPixel(d, wRect{area.x + along, area.y + (area.height - 1) * along / (area.width - 1) - 1, 1, 3}, kRed)) << id;
        EXPECT_EQ(pixel(d, area.x + area.width - 1, area.y + area.height / 2), kWhite) << id;
        // Beside the picture: the ALT text, or the URL without one.
        EXPECT_GT(i->altFit, 0) << id;
        EXPECT_TRUE(anyPixel(d, wRect{area.x + 36, area.y, area.width - 36, area.height}, kBlack)) << id;
    }
    EXPECT_EQ(img(d, "a")->altFit, 9);   // the whole text fits the box made for it
    // Too small for the frame: a filled box.
    const Fragment& c = img(d, "c")->fragment(0);
    EXPECT_EQ(pixel(d, c.x, c.y - c.ascent), kBlack);
}

// With delayed loading (no "delayloading" style), a remote picture not in
// the table is requested; the delayed picture with its dashed cross stands
// in until it arrives, and the window is laid out again for its size.
TEST_F(ImgTest, ARemotePictureArrivesInTheBackground)
{
    const std::string gif = gifBytes();
    qlmtest::ScriptedServer server([&](qlmtest::ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\n" + gif);
    });
    Display* d = pictures("<IMG ID=i SRC=\"" + local(server.port(), "/a.gif") + "\">after");
    Img* i = img(d, "i");
    EXPECT_EQ(i->loadState, Img::DelayedShown);
    EXPECT_EQ(i->image, d->delayedImageIcon());
    EXPECT_TRUE(i->flags & Img::RequestPending);
    const Fragment before = i->fragment(0);
    EXPECT_EQ(before.w, 36);
    // The dashed cross: red and white alternate along the diagonal.
    int reds = 0;
    for (int k = 4; k < 30; ++k)
        reds += pixel(d, before.x + 2 + k, before.y - before.ascent + 2 + k) == kRed;
    EXPECT_GT(reds, 4);
    EXPECT_LT(reds, 24);
    ASSERT_TRUE(stepUntil([&] { return i->loadState == Img::PictureLoaded; }));
    EXPECT_FALSE(i->flags & Img::RequestPending);
    EXPECT_EQ(i->fragment(0).w, 16);
    EXPECT_EQ(i->fragment(0).h, 8);
    const Fragment& f = i->fragment(0);
    EXPECT_EQ(pixel(d, f.x + 3, f.y - f.ascent + 2), gifPixel(3, 2));
    EXPECT_EQ(attribute(whole(d, "i"), "width"), "16");
    EXPECT_EQ(attribute(whole(d, "i"), "height"), "8");
    EXPECT_EQ(server.connections(), 1);
}

// A picture larger than the placeholder that arrives inside a table cell
// gives the cell, its row and the table its size, nested tables too, in a
// window and in the editing canvas alike.
TEST_F(ImgTest, ARemotePictureInATableCellIsMeasuredAgain)
{
    qlmtest::TempDir dir;
    const std::string file = dir.file("big.gif");
    ASSERT_TRUE(writeGif(file, 100, 80, {0xE8E0C8, 0xC8D8B0}, [](int x, int) { return x < 50 ? 0 : 1; }));
    std::ifstream in(file, std::ios::binary);
    const std::string gif{std::istreambuf_iterator<char>(in), {}};
    qlmtest::ScriptedServer server([&](qlmtest::ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\n" + gif);
    });
    const std::string picture = "<IMG ID=i SRC=\"" + local(server.port(), "/big.gif") + "\">";
    const std::string pages[] = {
        "<TABLE BORDER><TR><TD ID=c>" + picture + "<TD>b</TABLE>after",
        "<TABLE BORDER><TR><TD><TABLE BORDER><TR><TD ID=c>" + picture + "</TABLE></TABLE>after",
    };
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        for (const char* type : {"window", "editor"}) {
            SCOPED_TRACE(type);
            Display* d = nullptr;
            if (std::string(type) == "window") {
                d = pictures(page);
            } else {
                d = pictures("<CANVAS TYPE=editor ID=CANVAS></CANVAS>");
                d->setContent(1, "CANVAS", page.c_str());
            }
            Img* i = img(d, "i");
            ASSERT_NE(i, nullptr);
            ASSERT_TRUE(stepUntil([&] { return i->loadState == Img::PictureLoaded; }));
            pump();
            EXPECT_EQ(i->fragment(0).w, 100);
            EXPECT_EQ(i->fragment(0).h, 80);
            for (Element* e = box(d, "c"); e && e->kind != TezELM_IML && e->kind != TezELM_BODY; e = e->parent) {
                if (e->kind != TezELM_TD && e->kind != TezELM_TABLE)
                    continue;
                EXPECT_GE(e->fragment(0).w, 100) << e->tagName();
                EXPECT_GE(e->fragment(0).h, 80) << e->tagName();
            }
        }
    }
}

TEST_F(ImgTest, StylesDecideWhatIsFetched)
{
    const std::string gif = gifBytes();
    qlmtest::ScriptedServer server([&](qlmtest::ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\n" + gif);
    });
    const std::string remote = local(server.port(), "/b.gif");
    // Never fetched with "dontget", but a local file still shows.
    Display* d = pictures("<IMG ID=r SRC=\"" + remote + "\"><IMG ID=l SRC=gif87a.gif>", 400, "img.dontget: on\n");
    EXPECT_EQ(img(d, "r")->loadState, Img::BrokenShown);
    EXPECT_EQ(img(d, "l")->loadState, Img::PictureLoaded);
    for (int k = 0; k < 5; ++k)
        step();
    EXPECT_EQ(server.connections(), 0);
    displays.clear();
    // Fetched at once with "delayloading" off.
    d = pictures("<IMG ID=r SRC=\"" + remote + "\">", 400, "img.delayloading: off\n");
    EXPECT_EQ(img(d, "r")->loadState, Img::PictureLoaded);
    EXPECT_EQ(img(d, "r")->fragment(0).w, 16);
    EXPECT_EQ(server.connections(), 1);
    displays.clear();
    // "dontget_atloading" holds back only the first load; the picture is in
    // the table by now, so a reload shows it without a transfer.
    d = pictures("<IMG ID=r SRC=\"" + remote + "\">", 400, "img.dontget_atloading: on\n");
    EXPECT_EQ(img(d, "r")->loadState, Img::BrokenShown);
    img(d, "r")->reload();
    EXPECT_EQ(img(d, "r")->loadState, Img::PictureLoaded);
    EXPECT_EQ(server.connections(), 1);
}

// In a window a link is a button: its picture gets a 1-pixel border unless
// BORDER says otherwise, is let go after each drawing, and an ISMAP
// picture registers with the link.
TEST_F(ImgTest, InsideALinkOfAWindow)
{
    Display* d = pictures("<A ID=a HREF=x><IMG ID=i SRC=gif87a.gif ISMAP><IMG ID=j SRC=gif87a.gif BORDER=0></A>");
    Img* i = img(d, "i");
    Anchor* a = static_cast<Anchor*>(box(d, "a"));
    EXPECT_EQ(i->border, 1);
    EXPECT_EQ(img(d, "j")->border, 0);
    EXPECT_EQ(i->fragment(0).w, 18);
    EXPECT_EQ(i->loadState, Img::PictureReleased);
    EXPECT_EQ(i->image, nullptr);
    i->flags |= Img::RedrawNeeded;
    i->draw(nullptr);   // loaded again to be drawn, and let go again
    EXPECT_EQ(i->loadState, Img::PictureReleased);
    ASSERT_EQ(a->ismapImages.size(), 1u);
    EXPECT_EQ(a->ismapImages[0], i);
    Str value;
    i->getAttribute(value, "ismap");
    EXPECT_STREQ(value, "@compact@");
    i->setAttribute("ismap", "");
    EXPECT_TRUE(a->ismapImages.empty());
    img(d, "j")->setAttribute("ismap", "ismap");
    EXPECT_EQ(a->ismapImages.size(), 1u);
    EXPECT_EQ(a->addIsmapImage(nullptr), -1);
    EXPECT_EQ(a->addIsmapImage(a), -1);
    EXPECT_EQ(a->removeIsmapImage(i), -1);
    // A picture that goes leaves the list.
    d->setContent(kInsertReplaceChildren, "a", "text");
    EXPECT_TRUE(static_cast<Anchor*>(box(d, "a"))->ismapImages.empty());
}

TEST_F(ImgTest, WrittenBackAsTheBoxHoldsIt)
{
    Display* d = pictures("<IMG ID=i SRC=\"  gif87a.gif \" ALT=x LOWSRC=low.gif USEMAP=#m ALIGN=left FOO=bar>");
    Img* i = img(d, "i");
    EXPECT_STREQ(i->src, "gif87a.gif");
    EXPECT_EQ(i->loadState, Img::PictureLoaded);
    i->setAttribute("usemap", "#other");
    i->setAttribute("mapfile", "plan.map");
    Str value;
    i->getAttribute(value, "usemap");
    EXPECT_STREQ(value, "#other");
    i->getAttribute(value, "src");
    EXPECT_STREQ(value, "gif87a.gif");
    const std::string out = whole(d, "i");
    const char* const written[][2] = {{"src", "gif87a.gif"}, {"alt", "x"},      {"usemap", "#other"},
                                      {"mapfile", "plan.map"}, {"lowsrc", "low.gif"}, {"align", "left"},
                                      {"hspace", "(none)"},    {"border", "(none)"}};
    for (const auto& w : written)
        EXPECT_EQ(attribute(out, w[0]), w[1]) << out;
    EXPECT_NE(out.find(" FOO=bar"), std::string::npos) << out;   // as it was read
    // A rebuild from a new element keeps what the new one says.
    d->setContent(kInsertReplaceBox, "i", "<IMG ID=i SRC=gif87a.gif MAPFILE=new.map HSPACE=2>");
    const std::string again = whole(d, "i");
    EXPECT_EQ(attribute(again, "mapfile"), "new.map") << again;
    EXPECT_EQ(attribute(again, "hspace"), "2") << again;
    EXPECT_EQ(attribute(again, "align"), "(none)") << again;
    EXPECT_EQ(img(d, "i")->displayType, kDisplayInline);
    // Only op 0 rebuilds an image.
    EXPECT_EQ(img(d, "i")->insertNodes(kInsertFirst, nullptr, nullptr, nullptr), -1);
}

// Sizes past what a picture can be drawn at are capped for drawing and
// written back as the page gave them, until the user gives others.
TEST_F(ImgTest, NumbersPastTheCapAreWrittenBackAsGiven)
{
    const struct {
        const char* element;
        const char* width;
        const char* height;
        const char* border;
    } cases[] = {
        {"<IMG ID=i SRC=nothere.gif WIDTH=70000 HEIGHT=70000>", "70000", "70000", "(none)"},
        {"<IMG ID=i SRC=nothere.gif WIDTH=2147483647 HEIGHT=99999% BORDER=70000>", "2147483647", "99999%", "70000"},
        {"<IMG ID=i SRC=nothere.gif WIDTH=300 HEIGHT=20>", "300", "20", "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        Display* d = pictures(std::string("<CANVAS ID=c TYPE=viewer>") + c.element + "</CANVAS>");
        EXPECT_LE(img(d, "i")->drawWidth, Img::kMaxSize);
        const std::string out = whole(d, "i");
        EXPECT_EQ(attribute(out, "width"), c.width) << out;
        EXPECT_EQ(attribute(out, "height"), c.height) << out;
        EXPECT_EQ(attribute(out, "border"), c.border) << out;
    }
    // Another size from the user is what is written, capped or not.
    Display* d = pictures("<CANVAS ID=c TYPE=viewer><IMG ID=i SRC=nothere.gif WIDTH=70000 HEIGHT=70000></CANVAS>");
    d->setContent(kInsertReplaceBox, "i", "<IMG ID=i SRC=nothere.gif WIDTH=80000 HEIGHT=12>");
    const std::string out = whole(d, "i");
    EXPECT_EQ(attribute(out, "width"), "80000") << out;
    EXPECT_EQ(attribute(out, "height"), "12") << out;
}

// Percentages of the canvas's content; written back as given.
TEST_F(ImgTest, PercentOfTheCanvas)
{
    Display* d = pictures("<CANVAS ID=c TYPE=viewer><IMG ID=i SRC=gif87a.gif WIDTH=\"50%\"></CANVAS>", 600);
    Img* i = img(d, "i");
    Box* canvas = static_cast<Box*>(box(d, "c"));
    ASSERT_EQ(i->canvasBox, canvas);
    canvas->refresh();
    const int content = canvas->contentSize().width;
    ASSERT_GT(content, 100);
    EXPECT_EQ(i->drawWidth, content / 2);
    EXPECT_EQ(i->drawHeight, content / 4);   // the aspect of 16 x 8
    EXPECT_EQ(attribute(whole(d, "i"), "width"), "50%");
    EXPECT_EQ(attribute(whole(d, "i"), "height"), "(none)");
}

// A box freed while its picture is on its way withdraws its request; one
// freed by the relayout another's arrival caused is not called either.
TEST_F(ImgTest, BoxesFreedWhileTheirPicturesAreOnTheWay)
{
    const std::string gif = gifBytes();
    qlmtest::ScriptedServer server([&](qlmtest::ScriptedServer& s, int fd, const std::string& r) {
        if (r.find("/slow") != std::string::npos)
            s.idle(1000);
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\n" + gif);
    });
    Display* d = pictures("<IMG ID=a SRC=\"" + local(server.port(), "/a.gif") + "\"><IMG ID=b SRC=\"" +
                          local(server.port(), "/slow.gif") + "\">");
    ASSERT_NE(engine->requests->head, nullptr);
    img(d, "b")->markDeleted();   // destroyed at the next realize: the refresh a's arrival makes
    ASSERT_TRUE(stepUntil([&] { return img(d, "a")->loadState == Img::PictureLoaded; }));
    EXPECT_EQ(box(d, "b"), nullptr);
    EXPECT_EQ(engine->requests->head, nullptr);
    // A whole new document while a picture is requested.
    d->setContent(0, "", ("<BODY><IMG ID=c SRC=\"" + local(server.port(), "/c.gif") + "\"></BODY>").c_str());
    ASSERT_NE(engine->requests->head, nullptr);
    d->setContent(0, "", "<BODY>nothing</BODY>");
    EXPECT_EQ(engine->requests->head, nullptr);
    for (int k = 0; k < 3; ++k)
        step();
}

TEST_F(ImgTest, ReloadAfterTheBaseMoves)
{
    std::filesystem::create_directories(loading->dir().file("other"));
    std::filesystem::copy_file(kImages + "gif89a_interlaced.gif", loading->dir().file("other/gif87a.gif"));
    Display* d = pictures("<IMG ID=i SRC=gif87a.gif>");
    Img* i = img(d, "i");
    EXPECT_EQ(i->fragment(0).w, 16);
    d->setDefaultBaseUrl(loading->dir().file("other/page.html").c_str());
    i->reload();
    // Another picture of 16 x 9 under that name.
    EXPECT_EQ(i->loadState, Img::PictureLoaded);
    EXPECT_EQ(i->height, 9);
    EXPECT_EQ(i->drawHeight, 9);
}

} // namespace
} // namespace disptest

namespace disptest {
namespace {

// The canvas's background picture: from a file at once, over HTTP at once
// or in the background, never loaded twice for the same place, withdrawn
// when it goes; and the reload of every picture after the base moved.
class CanvasPictures : public ImgTest {
protected:
    Box* canvasOf(Display* d) { return static_cast<Box*>(box(d, "c")); }
};

TEST_F(CanvasPictures, TheBackgroundFromAFileAtOnce)
{
    Display* d = pictures("<CANVAS ID=c TYPE=viewer>text</CANVAS>");
    Box* c = canvasOf(d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->setBackground("gif87a.gif"), 0);
    ASSERT_NE(c->backgroundImage, nullptr);
    EXPECT_EQ(c->backgroundImage->naturalSize().width, 16);
    EXPECT_STREQ(c->backgroundLocation, (kImages + "gif87a.gif").c_str());
    wImage* first = c->backgroundImage;
    c->setBackground("gif87a.gif");   // the same place: not loaded again
    EXPECT_EQ(c->backgroundImage, first);
    c->setBackground("missing.gif");
    EXPECT_EQ(c->backgroundImage, nullptr);
    EXPECT_FALSE(c->flags & Box::BackgroundPending);   // a local file is never requested
    c->setBackground("");
    EXPECT_STREQ(c->backgroundLocation, "");
}

TEST_F(CanvasPictures, TheBackgroundOverHttpDelayedOrAtOnce)
{
    const std::string gif = gifBytes();
    qlmtest::ScriptedServer server([&](qlmtest::ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\n" + gif);
    });
    Display* d = pictures("<CANVAS ID=c TYPE=viewer>text</CANVAS>");
    Box* c = canvasOf(d);
    c->setBackground(local(server.port(), "/tile.gif").c_str());
    EXPECT_EQ(c->backgroundImage, nullptr);
    EXPECT_TRUE(c->flags & Box::BackgroundPending);
    os2::Surface before, after;
    ASSERT_TRUE(hl::windowPixels(c->view()->hwnd(), &before));
    ASSERT_TRUE(stepUntil([&] { return c->backgroundImage != nullptr; }));
    // Its arrival paints the view again, tiled.
    ASSERT_TRUE(hl::windowPixels(c->view()->hwnd(), &after));
    ASSERT_EQ(after.height, before.height);
    int changed = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            changed += (after.row(y)[x] & 0xFFFFFF) != (before.row(y)[x] & 0xFFFFFF);
    EXPECT_GT(changed, after.width * after.height / 4);
    EXPECT_FALSE(c->flags & Box::BackgroundPending);
    EXPECT_EQ(server.connections(), 1);
    // Withdrawn when it is replaced before it came, and when the canvas goes.
    c->setBackground(local(server.port(), "/other.gif").c_str());
    ASSERT_TRUE(c->flags & Box::BackgroundPending);
    c->setBackground("");
    EXPECT_EQ(engine->requests->head, nullptr);
    c->setBackground(local(server.port(), "/third.gif").c_str());
    ASSERT_NE(engine->requests->head, nullptr);
    d->setContent(0, "", "<BODY>none</BODY>");
    EXPECT_EQ(engine->requests->head, nullptr);
    displays.clear();
    // With "delayloading" off it is fetched at once.
    d = pictures("<CANVAS ID=c TYPE=viewer>text</CANVAS>", 400, "canvas.delayloading: off\n");
    canvasOf(d)->setBackground(local(server.port(), "/fourth.gif").c_str());
    EXPECT_NE(canvasOf(d)->backgroundImage, nullptr);
    EXPECT_FALSE(canvasOf(d)->flags & Box::BackgroundPending);
}

// Opening a page whose pictures come slowly asks for each picture once,
// in the viewer and in the editor alike, also when the editor reloads the
// pictures right after the page opened (as it does for the first
// document and for a clone) while they are still on their way.
TEST_F(CanvasPictures, APageOfSlowPicturesAsksForEachOnce)
{
    const std::string gif = gifBytes();
    qlmtest::ConcurrentServer server([&](qlmtest::ConcurrentServer& s, int fd, const std::string&) {
        s.idle(1500);
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\n" + gif);
    });
    int made = 0;
    for (const char* type : {"viewer", "editor"}) {
        SCOPED_TRACE(type);
        const std::string a = local(server.port(), ("/" + std::string(type) + "-a.gif").c_str());
        const std::string b = local(server.port(), ("/" + std::string(type) + "-b.gif").c_str());
        Display* d = pictures("<CANVAS ID=c TYPE=" + std::string(type) + "></CANVAS>");
        const std::string tile = local(server.port(), ("/" + std::string(type) + "-tile.gif").c_str());
        d->setContent(kInsertReplaceChildren, "c",
                      ("<BODY BACKGROUND=\"" + tile + "\"><P>one <IMG ID=a SRC=\"" + a + "\"> two <IMG ID=b SRC=\"" +
                       b + "\"></P></BODY>")
                          .c_str());
        step();
        EXPECT_EQ(d->command(14, "c"), 0);
        step();
        const auto loaded = [&] {
            Element* first = canvasOf(d)->findByKind(kSearchDescendants, TezELM_IMG);
            Element* second = first ? first->findByKind(kSearchNext, TezELM_IMG) : nullptr;
            return second && static_cast<Img*>(first)->loadState == Img::PictureLoaded &&
                   static_cast<Img*>(second)->loadState == Img::PictureLoaded && canvasOf(d)->backgroundImage;
        };
        EXPECT_TRUE(stepUntil(loaded));
        made += 3;
        std::map<std::string, int> asked;
        for (const std::string& r : server.requests())
            ++asked[r.substr(0, r.find(" HTTP"))];
        for (const std::string& path : {a, b, tile})
            EXPECT_EQ(asked["GET " + path.substr(path.find('/', 7))], 1) << path;
        EXPECT_EQ(int(server.requests().size()), made);
    }
}

TEST_F(CanvasPictures, ReloadAfterTheBaseUrlChanged)
{
    const std::string other = loading->dir().file("other");
    std::filesystem::create_directories(other);
    std::filesystem::copy_file(kImages + "gif89a_interlaced.gif", other + "/gif87a.gif");
    std::filesystem::copy_file(kImages + "gif89a_frames.gif", other + "/tile.gif");
    std::filesystem::copy_file(kImages + "gif87a.gif", loading->dir().file("tile.gif"));
    Display* d = pictures("<CANVAS ID=c TYPE=viewer><IMG ID=i SRC=gif87a.gif></CANVAS>");
    Box* c = canvasOf(d);
    EXPECT_EQ(img(d, "i")->height, 8);
    c->setBackground("tile.gif");
    EXPECT_EQ(c->backgroundImage, nullptr);   // none beside the fixtures
    c->setBaseUrl((other + "/page.html").c_str());
    c->reloadImages();
    EXPECT_EQ(img(d, "i")->loadState, Img::PictureLoaded);
    EXPECT_EQ(img(d, "i")->height, 9);   // the other directory's picture
    ASSERT_NE(c->backgroundImage, nullptr);
    EXPECT_EQ(c->backgroundImage->naturalSize().width, 20);
    c->setBaseUrl(loading->dir().file("page.html").c_str());
    c->reloadImages();
    EXPECT_EQ(img(d, "i")->loadState, Img::BrokenShown);
    ASSERT_NE(c->backgroundImage, nullptr);
    EXPECT_EQ(c->backgroundImage->naturalSize().width, 16);
}

} // namespace
} // namespace disptest

namespace disptest {
namespace {

// The editor's operations on a picture. An editor canvas makes its boxes
// editable; here the picture box is made so itself and loads its picture
// again, as it would have inside one.
class ImageEditing : public ImgTest {
protected:
    Img* editable(Display* d, const char* id)
    {
        Img* i = img(d, id);
        i->editable = 1;
        i->reload();
        return i;
    }
    static std::pair<int, int> sizeOfFile(const std::string& path)
    {
        int w = -1, h = -1;
        imageSize(path.c_str(), &w, &h);
        return {w, h};
    }
};

TEST_F(ImageEditing, EveryOperationAnswersNoOutsideTheEditor)
{
    Display* d = pictures("<IMG ID=g SRC=gif89a_interlaced.gif><IMG ID=j SRC=progressive.jpg>");
    for (const char* id : {"g", "j"}) {
        Img* i = img(d, id);
        EXPECT_EQ(i->gifInterlaced(), -1);
        EXPECT_EQ(i->gifMultiImage(), -1);
        EXPECT_EQ(i->gifTransparentIndex(), -1);
        EXPECT_EQ(i->jpegProgressive(), -1);
        EXPECT_EQ(i->setGifTransparent(1), -1);
        EXPECT_EQ(i->restoreGifTransparent(), -1);
        EXPECT_EQ(i->setGifInterlaced(1), -1);
        EXPECT_EQ(i->setJpegQuality(50), -1);
        EXPECT_EQ(i->setJpegProgressive(1), -1);
        EXPECT_EQ(i->pickGifTransparent(wPoint{i->fragment(0).x, i->fragment(0).y}), -1);
        EXPECT_EQ(i->resizeTo(50, 50), -1);
        EXPECT_EQ(i->saveAs("x.gif", loading->dir().file("x.gif").c_str(), 0), -1);
    }
    EXPECT_FALSE(std::filesystem::exists(loading->dir().file("x.gif")));
}

TEST_F(ImageEditing, GifTransparencyAndInterlacing)
{
    Display* d = pictures("<IMG ID=a SRC=gif87a.gif><IMG ID=b SRC=gif89a_interlaced.gif>"
                          "<IMG ID=c SRC=gif89a_frames.gif><IMG ID=j SRC=baseline.jpg>");
    Img* a = editable(d, "a");
    Img* b = editable(d, "b");
    struct Case {
        Img* box;
        int interlaced, multi, transparent;
    } cases[] = {{a, 0, 0, -1}, {b, 1, 0, 3}, {editable(d, "c"), 0, 1, -2}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.box->gifInterlaced(), c.interlaced) << c.box->src.Text();
        EXPECT_EQ(c.box->gifMultiImage(), c.multi) << c.box->src.Text();
        if (c.transparent > -2) {
            EXPECT_EQ(c.box->gifTransparentIndex(), c.transparent) << c.box->src.Text();
        }
        EXPECT_EQ(c.box->jpegProgressive(), -1);
    }
    EXPECT_EQ(editable(d, "j")->gifTransparentIndex(), -1);   // no GIF
    EXPECT_GE(b->setGifTransparent(5), 0);
    EXPECT_EQ(b->gifTransparentIndex(), 5);
    EXPECT_GE(b->restoreGifTransparent(), 0);
    EXPECT_EQ(b->gifTransparentIndex(), 3);
    EXPECT_GE(b->setGifTransparent(-1), 0);
    EXPECT_EQ(b->gifTransparentIndex(), -1);
    // The colour under a point of the canvas: pixel (5, 3) of the 16 x 8
    // picture has index (5 + 6) mod 16.
    const Fragment& f = a->fragment(0);
    EXPECT_GE(a->pickGifTransparent(wPoint{f.x + 5, f.y - f.ascent + 3}), 0);
    EXPECT_EQ(a->gifTransparentIndex(), 11);
    EXPECT_LT(a->pickGifTransparent(wPoint{f.x + 40, f.y - f.ascent + 3}), 0);   // beside the picture
    EXPECT_EQ(a->gifTransparentIndex(), 11);
}

TEST_F(ImageEditing, ResizingByTheOuterSize)
{
    Display* d = pictures("<IMG ID=i SRC=gif87a.gif WIDTH=\"50%\" HSPACE=3 VSPACE=2 BORDER=1>");
    Img* i = editable(d, "i");
    struct Case {
        int w, h, width, height;
    } cases[] = {{40, 30, 32, 24}, {8, 6, 1, 1}, {-5, 0, 1, 1}, {100000, 100000, 32767, 32767}};
    for (const Case& c : cases) {
        EXPECT_EQ(i->resizeTo(c.w, c.h), 0);
        EXPECT_EQ(i->width, c.width);
        EXPECT_EQ(i->height, c.height);
        EXPECT_EQ(i->drawWidth, c.width);
        EXPECT_FALSE(i->flags & (Img::WidthPercent | Img::HeightPercent));
    }
    i->resizeTo(40, 30);
    const std::string out = whole(d, "i");
    EXPECT_EQ(attribute(out, "width"), "32");
    EXPECT_EQ(attribute(out, "height"), "24");
}

TEST_F(ImageEditing, SavingInItsOwnFormatOrAnother)
{
    const std::string dir = loading->dir().path();
    Display* d = pictures("<IMG ID=g SRC=gif89a_interlaced.gif WIDTH=32 HEIGHT=18><IMG ID=j SRC=baseline.jpg>"
                          "<IMG ID=b SRC=bmp8.bmp>");
    Img* g = editable(d, "g");
    Img* j = editable(d, "j");
    // A GIF under a ".jpg" name: converted from its file at the size shown,
    // and the new file becomes the picture.
    EXPECT_EQ(g->saveAs((" " + dir + "/new.jpg ").c_str(), (dir + "/new.jpg").c_str(), 0), 0);
    EXPECT_EQ(sizeOfFile(dir + "/new.jpg"), std::make_pair(32, 18));
    EXPECT_EQ(std::string(g->src), dir + "/new.jpg");
    // As a GIF, at its own size, interlaced as set.
    Img* again = editable(d, "g");   // its picture is new.jpg now
    EXPECT_EQ(again->image->format(), IMAGE_JPEG);
    displays.clear();
    d = pictures("<IMG ID=g SRC=gif87a.gif WIDTH=32 HEIGHT=16>");
    g = editable(d, "g");
    EXPECT_EQ(g->setGifInterlaced(1), 0);
    EXPECT_EQ(g->saveAs((dir + "/kept.gif").c_str(), (dir + "/kept.gif").c_str(), 1), 0);
    EXPECT_EQ(sizeOfFile(dir + "/kept.gif"), std::make_pair(16, 8));
    GifFile written((dir + "/kept.gif").c_str());
    EXPECT_EQ(written.isInterlaced(), 1);
    EXPECT_EQ(g->saveAs((dir + "/shown.gif").c_str(), (dir + "/shown.gif").c_str(), 0), 0);
    EXPECT_EQ(sizeOfFile(dir + "/shown.gif"), std::make_pair(32, 16));
    // A JPEG encoded again at its own size, in the quality last set.
    ASSERT_TRUE(writeJpeg(dir + "/photo.jpg", 96, 64, [](int x, int y) {
        return uint32_t((x * 37 + y * 11) % 256) << 16 | uint32_t((x * y) % 256) << 8 | uint32_t(y * 4);
    }));
    std::pair<uintmax_t, uintmax_t> bytes;
    for (int quality : {10, 95}) {
        displays.clear();
        d = pictures("<IMG ID=j SRC=\"" + dir + "/photo.jpg\" WIDTH=48 HEIGHT=32>");
        j = editable(d, "j");
        EXPECT_EQ(j->jpegProgressive(), 0);
        EXPECT_EQ(j->setJpegQuality(quality), 0);
        EXPECT_EQ(j->setJpegProgressive(quality > 50), 0);
        const std::string name = dir + "/q" + std::to_string(quality) + ".jpg";
        EXPECT_EQ(j->saveAs(name.c_str(), name.c_str(), 1), 0);
        EXPECT_EQ(sizeOfFile(name), std::make_pair(96, 64));
        (quality == 10 ? bytes.first : bytes.second) = std::filesystem::file_size(name);
    }
    EXPECT_LT(bytes.first, bytes.second);
    displays.clear();
    d = pictures("<IMG ID=j SRC=\"" + dir + "/q95.jpg\">");
    EXPECT_EQ(editable(d, "j")->jpegProgressive(), 1);
    // Failures leave the target and SRC as they were.
    std::ofstream(dir + "/target.xyz") << "keep";
    std::ofstream(dir + "/target.bmp") << "keep";
    j = img(d, "j");
    const Str before = j->src;
    EXPECT_LT(j->saveAs("target.xyz", (dir + "/target.xyz").c_str(), 0), 0);   // no such format
    EXPECT_STREQ(j->src, before);
    displays.clear();
    d = pictures("<IMG ID=b SRC=bmp8.bmp>");
    EXPECT_EQ(editable(d, "b")->saveAs("target.bmp", (dir + "/target.bmp").c_str(), 0), -5);
    for (const char* kept : {"/target.xyz", "/target.bmp"}) {
        std::ifstream in(dir + kept);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep") << kept;
    }
    EXPECT_EQ(editable(d, "b")->saveAs("x.jpg", "/nonexistent-dir/x.jpg", 0) < 0, true);
}

} // namespace
} // namespace disptest
