// The pictures the window layout, the dialogs and the status indicator name:
// each is in the large set (icon/) and the small set (icon18/), decodes, and
// has its size; the committed files are what the drawing tool writes. A
// contact sheet of all of them, enlarged, goes to
// <build>/test-output/qm-icons.png.
#include <gtest/gtest.h>

#include "image/GifDecoder.h"
#include "os2/host/headless.h"
#include "support/tempdir.h"
#include "support/test_output.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// These tests compare the picture files in the source tree with a table of names and sizes, and
// with fresh output of the drawing tool. The table from namedPictures drives the size,
// transparency and contact sheet tests, so a new picture needs a row there and a file in both
// folders. Files are decoded into plain colour arrays in which one reserved value marks a
// transparent pixel, and the later checks and the sheet work on those arrays. The paths come from
// build definitions, so the tests do not depend on the current directory.
const std::string kIcons = std::string(QLM_TEST_DATA_DIR) + "/../../src/cmd/qm";
// This lies in the build tree and may be absent; the test that needs it skips itself then.
const std::string kTool = std::string(QLM_BINARY_DIR) + "/tools/qmicons/qmicons";

// One row of the table. The same size is demanded of the GIF's logical screen and of the image
// inside it.
struct Expected {
    std::string name;
    int width, height;           // in icon/
    int smallWidth, smallHeight; // in icon18/
};

// Every picture a built-in document or the status indicator names, with the
// size the layout expects of it.
std::vector<Expected> namedPictures()
{
    std::vector<Expected> all;
    // Adds one row per name, with the extension put on here, so the names in the lists below are
    // written without it. The sizes are in the order large width and height, then small width and
    // height.
    auto add = [&](std::initializer_list<const char*> names, int w, int h, int sw, int sh) {
        for (const char* n : names)
            all.push_back({std::string(n) + ".gif", w, h, sw, sh});
    };
    // Tool bars, the format row and the object palette of the main window.
    add({"new", "open", "save", "back", "forward", "cut", "copy", "paste", "delete", "undo",
         "redo", "enlarge", "shrink", "attribut", "left", "center", "right", "top", "middle",
         "bottom", "b", "i", "f", "u", "s", "fontinc", "fontdec", "linknet", "linklocl",
         "linkme", "bookmark", "isindex", "image", "bullet", "enum", "deflist", "item", "table",
         "cell", "row", "hrule", "checkbox", "radio", "submit", "reset", "optmenu", "listbox",
         "text", "textarea"},
        24, 24, 18, 18);
    // Dialog buttons and the tool windows' tool bars.
    add({"up", "down", "dropper", "mnew", "mopen", "msave", "mpoly", "mcircle", "mrect",
         "mpoint", "mtest", "mdelete", "exit", "mwhite", "rescan", "origsize", "samesize"},
        24, 24, 18, 18);
    add({"flnone", "flleft", "flright"}, 32, 24, 24, 18);
    add({"warning", "Applet"}, 32, 32, 24, 24);
    // This one has the same size in both sets and is not scaled down for the small one.
    add({"qlmico48"}, 48, 48, 48, 48);
    // The status picture: night, evening, the hours 4 to 19, the busy
    // frames, and the blank one.
    add({"deer_s", "deer_0"}, 30, 22, 26, 18);
    // Sixteen pictures, one for each hour from 4 to 19 inclusive; the hours outside that range
    // have no picture of their own.
    for (int hour = 4; hour <= 19; ++hour)
        add({("deer_" + std::to_string(hour)).c_str()}, 30, 22, 26, 18);
    add({"deer_p0", "deer_p1", "deer_p2", "white"}, 30, 22, 26, 18);
    return all;
}

// Pixels are stored row by row without padding, so pixel (x, y) is at y * imageWidth + x. While ok
// is false the sizes are zero and the pixel list is empty.
struct Decoded {
    bool ok = false;
    int screenWidth = 0, screenHeight = 0, imageWidth = 0, imageHeight = 0;
    int transparent = -1;
    std::vector<uint32_t> rgb; // 0xFF000000 for transparent pixels
};

// Reads the first image of the file and turns palette indices into colours. The result is marked
// ok only at the very end, so an early return leaves a recognisable failure.
Decoded decode(const std::string& path)
{
    Decoded d;
    GifDecoder gif(path.c_str());
    // An image that does not start at the corner of its screen counts as a failure, so later code
    // can ignore offsets.
    if (gif.readImage(1) != 0 || !gif.pixels() || gif.imageLeft() || gif.imageTop())
        return d;
    d.screenWidth = gif.screenWidth();
    d.screenHeight = gif.screenHeight();
    d.imageWidth = gif.imageWidth();
    d.imageHeight = gif.imageHeight();
    d.transparent = gif.transparentIndex();
    const BYTE* pal = gif.palette();
    for (int i = 0; i < d.imageWidth * d.imageHeight; ++i) {
        const int k = gif.pixels()[i];
        // Palette entries are three bytes, red first: CC 99 33 becomes 0xCC9933. A real colour
        // leaves the top byte zero, so the transparent marker cannot be mistaken for one, not even
        // for black.
        d.rgb.push_back(k == d.transparent
                            ? 0xFF000000u
                            : uint32_t(pal[k * 3]) << 16 | uint32_t(pal[k * 3 + 1]) << 8 | pal[k * 3 + 2]);
    }
    d.ok = true;
    return d;
}

// Returns names in a set because readdir gives no fixed order. Skipping names with a leading dot
// also drops the "." and ".." entries. A folder that cannot be opened gives an empty set.
std::set<std::string> filesIn(const std::string& dir)
{
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

// Binary mode keeps the bytes as they are on every platform; a file that cannot be opened gives an
// empty string.
std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Icons, EveryNamedPictureIsInBothSetsWithItsSize)
{
    std::set<std::string> names;
    for (const Expected& e : namedPictures()) {
        names.insert(e.name);
        const struct {
            const char* dir;
            int w, h;
        } sets[] = {{"/icon/", e.width, e.height}, {"/icon18/", e.smallWidth, e.smallHeight}};
        for (const auto& set : sets) {
            SCOPED_TRACE(set.dir + e.name);
            const Decoded d = decode(kIcons + set.dir + e.name);
            // Stop here on a failed decode, since the sizes below would all be zero and only add
            // noise.
            ASSERT_TRUE(d.ok);
            EXPECT_EQ(d.screenWidth, set.w);
            EXPECT_EQ(d.screenHeight, set.h);
            EXPECT_EQ(d.imageWidth, set.w);
            EXPECT_EQ(d.imageHeight, set.h);
        }
    }
    // Nothing lies there that no document names.
    EXPECT_EQ(filesIn(kIcons + "/icon"), names);
    EXPECT_EQ(filesIn(kIcons + "/icon18"), names);
}

TEST(Icons, ButtonsShowTheirFaceAndColourCellsTheirColourThrough)
{
    for (const Expected& e : namedPictures()) {
        for (const char* dir : {"/icon/", "/icon18/"}) {
            SCOPED_TRACE(dir + e.name);
            const Decoded d = decode(kIcons + dir + e.name);
            ASSERT_TRUE(d.ok);
            // The hour skies and the text-flow pages are scenes, not buttons.
            const bool scene = (e.name.rfind("deer_", 0) == 0 && e.name.rfind("deer_p", 0) != 0) ||
                               e.name.rfind("fl", 0) == 0;
            const bool blank = e.name == "white.gif" || e.name == "mwhite.gif";
            const size_t clear = size_t(std::count(d.rgb.begin(), d.rgb.end(), 0xFF000000u));
            if (blank) {
                // Every pixel must be transparent here. The loop then moves on, because the check
                // on the painted share below could not hold for such a picture.
                EXPECT_EQ(clear, d.rgb.size()); // the Background/Color cells are this picture
                continue;
            }
            if (scene)
                EXPECT_EQ(clear, 0u);
            else
                EXPECT_GT(clear, 0u);
            // A drawing whose shapes fell outside leaves a picture almost empty.
            EXPECT_GE((d.rgb.size() - clear) * 20, d.rgb.size());
        }
    }
}

TEST(Icons, HourAndBusyPicturesDifferFromEachOther)
{
    const char* names[] = {"deer_s", "deer_0", "deer_4", "deer_5", "deer_6", "deer_7",
                           "deer_8", "deer_9", "deer_10", "deer_11", "deer_12", "deer_13",
                           "deer_14", "deer_15", "deer_16", "deer_17", "deer_18", "deer_19",
                           "deer_p0", "deer_p1", "deer_p2"};
    for (const char* dir : {"/icon/", "/icon18/"}) {
        std::vector<Decoded> all;
        for (const char* n : names)
            all.push_back(decode(kIcons + dir + n + ".gif"));
        // Compares each pair once, 210 pairs for the 21 names in each folder. Two files that both
        // fail to decode have equal, empty pixel lists and are therefore reported here too.
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j)
                EXPECT_NE(all[i].rgb, all[j].rgb) << dir << names[i] << " and " << names[j];
    }
}

TEST(Icons, CommittedPicturesAreWhatTheToolDraws)
{
    if (access(kTool.c_str(), X_OK) != 0)
        GTEST_SKIP() << "the tools are not built";
    qlmtest::TempDir out;
    ASSERT_TRUE(out.ok());
    // The tool takes the target folder as its argument and makes the icon and icon18 folders
    // beneath it, so the committed files are not touched.
    ASSERT_EQ(std::system((kTool + " " + out.path()).c_str()), 0);
    for (const char* dir : {"/icon", "/icon18"}) {
        const std::set<std::string> drawn = filesIn(out.path() + dir);
        EXPECT_EQ(drawn, filesIn(kIcons + dir)) << dir;
        // The comparison is wrapped in EXPECT_TRUE so that a difference prints the message below
        // and not the raw bytes of both files.
        for (const std::string& name : drawn)
            EXPECT_TRUE(bytesOf(out.path() + dir + "/" + name) == bytesOf(kIcons + dir + "/" + name))
                << dir << "/" << name << " differs: run qmicons src/cmd/qm and commit";
    }
}

// Each picture three times its size, large beside small, on the grey of the
// tool bars, then both at their own size beneath.
TEST(Icons, ContactSheet)
{
    constexpr int kZoom = 3, kGap = 6, kSheetWidth = 1180;
    constexpr uint32_t kBackground = 0xCCCCCC, kLine = 0x999999;
    struct Cell {
        Decoded large, small;
        int width, height;
    };
    std::vector<Cell> cells;
    for (const Expected& e : namedPictures()) {
        Cell c{decode(kIcons + "/icon/" + e.name), decode(kIcons + "/icon18/" + e.name), 0, 0};
        ASSERT_TRUE(c.large.ok && c.small.ok) << e.name;
        // Both pictures enlarged side by side with a gap before, between and after: for 24 and 18
        // pixels that is 42 * 3 + 18 = 144 wide. The height adds the unscaled row: 72 + 24 + 18 =
        // 114.
        c.width = (e.width + e.smallWidth) * kZoom + 3 * kGap;
        c.height = e.height * kZoom + e.height + 3 * kGap;
        cells.push_back(c);
    }
    // Flow the cells into rows.
    struct Placed {
        // Points into the cells vector, which must not grow any more once the placing has begun,
        // or the pointers would dangle.
        const Cell* cell;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = 0, y = 0, rowHeight = 0;
    for (const Cell& c : cells) {
        // Starts a new row when the cell would cross the right edge. Eight cells of 144 reach
        // 1152; a ninth would end at 1296, beyond 1180.
        if (x + c.width > kSheetWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        placed.push_back({&c, x, y});
        x += c.width;
        rowHeight = std::max(rowHeight, c.height);
    }
    os2::Surface sheet;
    // y is the top of the last row, whose height has not been added yet, so it is added here.
    sheet.resize(kSheetWidth, y + rowHeight, kBackground);
    auto put = [&](int px, int py, uint32_t c) {
        if (px >= 0 && py >= 0 && px < sheet.width && py < sheet.height)
            sheet.pixels[size_t(py) * size_t(sheet.width) + size_t(px)] = c;
    };
    // Enlarges by repeating pixels: dividing the target position by the zoom gives the source
    // pixel. Transparent pixels are left out, so the grey shows through as it would on a tool bar.
    auto draw = [&](const Decoded& d, int left, int top, int zoom) {
        for (int j = 0; j < d.imageHeight * zoom; ++j)
            for (int i = 0; i < d.imageWidth * zoom; ++i) {
                const uint32_t c = d.rgb[size_t(j / zoom) * size_t(d.imageWidth) + size_t(i / zoom)];
                if (c != 0xFF000000u)
                    put(left + i, top + j, c);
            }
    };
    for (const Placed& p : placed) {
        const Cell& c = *p.cell;
        // Only the bottom and right edges are drawn; the neighbours' lines close the other sides.
        for (int i = 0; i < c.width; ++i)
            put(p.x + i, p.y + c.height - 1, kLine);
        for (int j = 0; j < c.height; ++j)
            put(p.x + c.width - 1, p.y + j, kLine);
        draw(c.large, p.x + kGap, p.y + kGap, kZoom);
        draw(c.small, p.x + 2 * kGap + c.large.imageWidth * kZoom, p.y + kGap, kZoom);
        // Top of the unscaled row: gap, enlarged picture, gap, or 6 + 72 + 6 = 84 for a height of
        // 24. The large picture sets the level for both, so they line up.
        const int below = p.y + 2 * kGap + c.large.imageHeight * kZoom;
        draw(c.large, p.x + kGap, below, 1);
        draw(c.small, p.x + 2 * kGap + c.large.imageWidth, below, 1);
    }
    const std::string path = qlmtest::testOutputPath("qm-icons.png");
    ASSERT_TRUE(os2::headless::writePng(sheet, path)) << path;
    std::printf("contact sheet: %s\n", path.c_str());
}

} // namespace
