// A page of pictures as htmlshot draws it, for a person to look at:
// build/test-output/images-page.png (local pictures and one over HTTP,
// floats with text beside them, pictures on the line, a link's picture and
// the broken picture with its text, on a tiled background); and
// htmlshot's -p.
#include "engine_fixture.h"
#include "picture_files.h"

#include "support/loopback.h"
#include "support/tempdir.h"
#include "support/test_output.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace disptest {
namespace {

std::string tool() { return std::string(QLM_BINARY_DIR) + "/tools/htmlshot/htmlshot"; }

// Runs the tool through the shell and gives its exit status, or -1 if it did not exit normally.
// The arguments are pasted in unquoted, so paths must hold no spaces or shell characters. Standard
// error goes to a file in a directory of this call's own, and is read back only if a log is asked
// for.
int shot(const std::string& arguments, std::string* log = nullptr)
{
    qlmtest::TempDir logs;
    const std::string logFile = logs.file("log.txt");
    const int status = std::system((tool() + " " + arguments + " 2>" + logFile).c_str());
    if (log) {
        std::ifstream in(logFile);
        log->assign(std::istreambuf_iterator<char>(in), {});
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty string, not an error.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A sky over hills, and a ring on a checked ground.
uint32_t landscape(int x, int y)
{
    // The edge of the hills stays between rows 43 and 97, as the two waves add at most 18 and 9 to
    // 70. In a picture 110 high, both sky and ground therefore show in every column.
    const int hill = 70 + int(18 * std::sin(x / 23.0)) + int(9 * std::sin(x / 7.0 + 1));
    if (y > hill)
        return uint32_t(40 + y / 3) << 16 | uint32_t(120 + (y - hill)) << 8 | 40;
    // Sky pixels keep red below 200, green at 150 or more and blue at 235, which is what the page
    // test looks for; the ground's blue is 40.
    return uint32_t(90 + y) << 16 | uint32_t(150 + y / 2) << 8 | 235;
}
// The drawing functions return indices into this palette. Entry 3, the blue of the ring's centre,
// is the colour both tests count.
const std::vector<uint32_t> kRingPalette = {0xF2E8C8, 0xD9CFA8, 0xB0261C, 0x2A3F7A};
int ring(int x, int y)
{
    // The centre is fixed at (40, 40), the middle of the 80 by 80 picture that SetUp writes.
    const int dx = x - 40, dy = y - 40;
    const int r2 = dx * dx + dy * dy;
    // Squared distances avoid a root. A disc of radius 16 covers about 800 pixels, so the tests
    // can ask for more than 500 blue ones.
    if (r2 < 16 * 16)
        return 3;
    if (r2 < 30 * 30)
        return 2;
    // Squares of ten pixels, alternating between entries 0 and 1.
    return ((x / 10) + (y / 10)) % 2;
}
// A red disc of radius about 5.5 around (6, 6), the middle of a 13 by 13 picture.
int dot(int x, int y) { return (x - 6) * (x - 6) + (y - 6) * (y - 6) < 30 ? 2 : 0; }
// A pale paper of small squares for the page's background.
const std::vector<uint32_t> kPaperPalette = {0xF4F0E6, 0xE6E0D0};
// Squares of four pixels repeat every eight, so an 8 by 8 picture is one whole period and its
// tiles join without a seam. Half of each tile is entry 1.
int paper(int x, int y) { return (x / 4 + y / 4) % 2; }

class ImagePictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a failed assertion here also keeps the test's body from running, so the tests
        // can rely on the tool and the four pictures being there.
        if (!std::ifstream(tool()).good())
            GTEST_SKIP() << "htmlshot is not built";
        ASSERT_TRUE(dir.ok());
        ASSERT_TRUE(writeJpeg(dir.file("hills.jpg"), 160, 110, landscape));
        ASSERT_TRUE(writeGif(dir.file("ring.gif"), 80, 80, kRingPalette, ring));
        ASSERT_TRUE(writeGif(dir.file("dot.gif"), 13, 13, kRingPalette, dot));
        ASSERT_TRUE(writeGif(dir.file("paper.gif"), 8, 8, kPaperPalette, paper));
    }
    qlmtest::TempDir dir{"qlm-images-page"};
};

TEST_F(ImagePictures, APageOfPictures)
{
    const std::string ringGif = fileBytes(dir.file("ring.gif"));
    // The handler holds ringGif by reference, so the string is declared before the server and
    // outlives it. The answer has no Content-Length: the end of the connection ends the picture.
    qlmtest::ScriptedServer server([&](qlmtest::ScriptedServer&, int fd, const std::string&) {
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\n" + ringGif);
    });
    const std::string remote = "http://127.0.0.1:" + std::to_string(server.port()) + "/ring.gif";
    // The stream is a temporary, closed at the end of this statement, so the page is complete on
    // disk before the tool reads it. Its relative addresses name the files written by SetUp,
    // except missing.gif and gone.gif, which are never written.
    std::ofstream(dir.file("page.html"))
        << "<HTML><BODY BACKGROUND=paper.gif><H1>Pictures <IMG SRC=dot.gif ALIGN=middle> on the page</H1>\n"
           "<P><IMG SRC=hills.jpg ALIGN=left HSPACE=8 ALT=Hills>A local JPEG floats left with eight pixels on\n"
           "its sides, and this text flows beside it, line after line, until it has passed the picture.\n"
           "<IMG SRC=\"" << remote << "\" ALIGN=right BORDER=2 HSPACE=6 VSPACE=4>The ring on the right came\n"
           "over HTTP from a server of the test, framed by a border of two pixels. Small pictures sit on\n"
           "the line: top <IMG SRC=dot.gif ALIGN=top>, middle <IMG SRC=dot.gif ALIGN=middle> and bottom\n"
           "<IMG SRC=dot.gif>, and one is stretched <IMG SRC=dot.gif WIDTH=40 HEIGHT=13>.</P>\n"
           "<P>A link around a picture gives it a border: <A HREF=next.html><IMG SRC=dot.gif></A></P>\n"
           "<P>A picture that cannot be had shows the broken picture and its text:\n"
           "<IMG SRC=missing.gif ALT=\"A missing picture\"> and without ALT its address:\n"
           "<IMG SRC=gone.gif WIDTH=260 HEIGHT=40></P>\n"
           "</BODY></HTML>\n";
    const std::string out = qlmtest::testOutputPath("images-page.png");
    std::string log;
    ASSERT_EQ(shot("-w 640 " + dir.file("page.html") + " " + out, &log), 0) << log;
    // Pictures that cannot be had are no failure of the tool: it exits with 0 and prints no
    // message of its own.
    EXPECT_EQ(log.find("htmlshot:"), std::string::npos) << log;
    os2::Surface s;
    ASSERT_TRUE(os2::headless::readPng(out, &s));
    EXPECT_EQ(s.width, 640);
    EXPECT_EQ(server.connections(), 1);
    // The ring's blue centre and the sky of the hills are on the page, on
    // the tiled paper.
    int blue = 0, sky = 0, tiles = 0;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const uint32_t p = s.row(y)[x] & 0xFFFFFF;
            // GIF keeps palette colours exactly, so blue and paper are compared for equality.
            blue += p == kRingPalette[3];
            tiles += p == kPaperPalette[1];
            // JPEG alters colours slightly, so the sky is matched by ranges. The paper stays out
            // of the count because its red is above 200.
            sky += (p & 0xFF) > 200 && (p >> 16 & 0xFF) < 200 && (p >> 8 & 0xFF) > 140;
        }
    }
    EXPECT_GT(blue, 500);
    EXPECT_GT(sky, 3000);
    // Entry 1 fills half of the bare paper; an eighth of the whole picture leaves room for text
    // and pictures lying over it.
    EXPECT_GT(tiles, s.width * s.height / 8);
}

// -p: the pictures over HTTP go through the proxy, which is asked for the
// whole URL.
TEST_F(ImagePictures, ThroughAProxy)
{
    const std::string ringGif = fileBytes(dir.file("ring.gif"));
    qlmtest::ScriptedServer proxy([&](qlmtest::ScriptedServer&, int fd, const std::string& request) {
        // The ring is given only for a request line with the whole URL. A request for the path
        // alone gets the 404, and the count of blue pixels below then fails.
        if (request.find("GET http://pictures.example/ring.gif HTTP/1.0\r\n") == 0)
            qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\n" + ringGif);
        else
            qlmtest::sendAll(fd, "HTTP/1.0 404 Not Found\r\n\r\n");
    });
    // Names under .example are reserved and belong to no real host, so the picture can come only
    // through the proxy.
    std::ofstream(dir.file("proxied.html")) << "<BODY><IMG SRC=\"http://pictures.example/ring.gif\"></BODY>\n";
    const std::string out = dir.file("proxied.png");
    std::string log;
    ASSERT_EQ(shot("-p 127.0.0.1:" + std::to_string(proxy.port()) + " " + dir.file("proxied.html") + " " + out, &log),
              0)
        << log;
    EXPECT_EQ(proxy.connections(), 1);
    // The Host line names the picture's server, not the proxy that the connection goes to.
    EXPECT_NE(proxy.lastRequest().find("Host: pictures.example\r\n"), std::string::npos);
    os2::Surface s;
    ASSERT_TRUE(os2::headless::readPng(out, &s));
    int blue = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            blue += (s.row(y)[x] & 0xFFFFFF) == kRingPalette[3];
    EXPECT_GT(blue, 500);
    // A proxy given without a port is refused with status 2, not taken as a picture that failed to
    // load, which would still exit with 0.
    EXPECT_EQ(shot("-p nowhere " + dir.file("proxied.html") + " " + out), 2);
}

} // namespace
} // namespace disptest
