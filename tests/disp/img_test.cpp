// The IMG box: its picture from files and over HTTP, its sizes, places and
// drawing, the built-in pictures while one is missing, and the element it
// writes back; in windows of the pinned bitmap font (ascent 13, descent 3).
#include "hostile_servers.h"
#include "image_fixture.h"
#include "text_fixture.h"

#include "support/loopback.h"
#include "tez/disp/Box.h"
#include "tez/disp/boxes/Anchor.h"
#include "tez/disp/boxes/Img.h"
#include "w2/wImage.h"

#include <filesystem>
#include <fstream>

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
        // Kept within the 16 bits of the displayed size, aspect in 64 bits.
        {"SRC=gif87a.gif WIDTH=70000", 32767, 16383, "32767", "16383"},
        {"SRC=gif87a.gif HEIGHT=40000", 32767, 32767, "32767", "32767"},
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
    EXPECT_STREQ(c->backgroundLocation.source, (kImages + "gif87a.gif").c_str());
    wImage* first = c->backgroundImage;
    c->setBackground("gif87a.gif");   // the same place: not loaded again
    EXPECT_EQ(c->backgroundImage, first);
    c->setBackground("missing.gif");
    EXPECT_EQ(c->backgroundImage, nullptr);
    EXPECT_FALSE(c->imageFlags & Box::BackgroundPending);   // a local file is never requested
    c->setBackground("");
    EXPECT_STREQ(c->backgroundLocation.source, "");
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
    EXPECT_TRUE(c->imageFlags & Box::BackgroundPending);
    ASSERT_TRUE(stepUntil([&] { return c->backgroundImage != nullptr; }));
    EXPECT_FALSE(c->imageFlags & Box::BackgroundPending);
    EXPECT_EQ(server.connections(), 1);
    // Withdrawn when it is replaced before it came, and when the canvas goes.
    c->setBackground(local(server.port(), "/other.gif").c_str());
    ASSERT_TRUE(c->imageFlags & Box::BackgroundPending);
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
    EXPECT_FALSE(canvasOf(d)->imageFlags & Box::BackgroundPending);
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
