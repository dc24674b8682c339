// Image maps: the model, map files and client-side maps.
#include <gtest/gtest.h>

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Imagemap.h"
#include "tez/base/MapAreaCircle.h"
#include "tez/base/MapAreaDefault.h"
#include "tez/base/MapAreaPoint.h"
#include "tez/base/MapAreaPoly.h"
#include "tez/base/MapAreaRect.h"
#include "tez/base/Parser.h"

#include <initializer_list>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

// Turns the char array a Write call hands over into a std::string and deletes the array. The
// pointer must come from new[] and must not be null, since a std::string cannot be built from a
// null pointer.
std::string text(char* owned)
{
    // The guard is destroyed only after the return value has been built, so the characters are
    // still there when they are copied.
    std::unique_ptr<char[]> guard(owned);
    return owned;
}

// Replaces the date of a written map with a star, so that texts written at different moments can
// be compared.
std::string maskDate(const std::string& s)
{
    // The match is lazy and stops before " -->" or a line end without taking it. Thus "#%# Date:
    // Monday\n" becomes "#%# Date: *\n", and the end of a client-side header comment stays in
    // place. A date followed by neither is left alone.
    return std::regex_replace(s, std::regex("Date: [^\n]*?(?= -->|\n)"), "Date: *");
}

// One line per area: its type, URL, coordinates, target and comment.
std::string describe(const MapArea* a)
{
    // An area without a URL leaves two blanks after its type, as in "4  3,7 n1"; the expected
    // strings of the tests count on that.
    std::string d = std::to_string(a->Type()) + " " + a->url.Text();
    // The number from Type() decides the cast, so it must match the class of the object. A default
    // area has type 0, matches no case and gets no coordinates.
    switch (a->Type()) {
    case 1: {
        auto c = static_cast<const MapAreaCircle*>(a);
        // Radius and edge point are both printed because one is derived from the other: which one
        // is exact depends on the form the circle was read from.
        d += " c" + std::to_string(c->cx) + "," + std::to_string(c->cy) + " r" + std::to_string(c->radius) + " e" +
             std::to_string(c->ex) + "," + std::to_string(c->ey);
        break;
    }
    case 2:
        for (const MapPoint& v : static_cast<const MapAreaPoly*>(a)->vertices)
            d += " " + std::to_string(v.x) + "," + std::to_string(v.y);
        break;
    case 3: {
        auto r = static_cast<const MapAreaRect*>(a);
        d += " " + std::to_string(r->x1) + "," + std::to_string(r->y1) + " " + std::to_string(r->x2) + "," +
             std::to_string(r->y2);
        break;
    }
    case 4: {
        auto p = static_cast<const MapAreaPoint*>(a);
        d += " " + std::to_string(p->x) + "," + std::to_string(p->y);
        break;
    }
    }
    // The count is printed apart from the coordinates, so a half-read area shows up: a rectangle
    // with one corner gives "1,2 -1,-1 n0", while a whole one ends in n2.
    d += " n" + std::to_string(a->points);
    // Target and comment appear only when they hold text, so an expected line without "t=" or
    // brackets also checks that they are empty.
    if (a->target.Length())
        d += " t=" + std::string(a->target.Text());
    if (a->comment.Length())
        d += " [" + std::string(a->comment.Text()) + "]";
    return d;
}

// Gives the whole map as text: a line of style and headers, the numbered areas in order, then the
// default area. File and image names are left out, so a difference in them does not show here.
std::string describe(const Imagemap& map)
{
    std::string d = "style " + std::to_string(map.style) + " title=" + map.title.Text() +
                    " author=" + map.author.Text() + " description=" + map.description.Text() + "\n";
    // Numbering starts at 1 and the loop ends at the first null. Area(0) is the default area,
    // which is printed after the loop.
    for (int i = 1; map.Area(i); ++i)
        d += describe(map.Area(i)) + "\n";
    if (map.defaultArea)
        d += describe(map.defaultArea) + "\n";
    return d;
}

std::string planPath() { return std::string(QLM_TEST_DATA_DIR) + "/maps/plan.map"; }

// Builds the map from the first MAP element of a parsed page.
void fromPage(Imagemap* map, const std::string& page)
{
    // The map comes back through a pointer because ASSERT_TRUE can only stand in a function that
    // returns void. A failed assertion ends this function alone; the calling test goes on with the
    // map as it was.
    Parser parser;
    ElemBase* doc = parser.ParseDocument(page.c_str());
    // The first child of the document is the head and the next one the body. Only direct children
    // of the body are searched, so a MAP nested deeper would not be found.
    ElemBase* body = doc->firstChild->next;
    const ElemBase* element = nullptr;
    for (const ElemBase* n = body->firstChild; n; n = n->next)
        if (n->kind == TezELM_MAP && !element)
            element = n;
    ASSERT_TRUE(element);
    EXPECT_EQ(map->FromElement(element), 1);
    // Callers look at the map after this point, so nothing in it may refer to nodes of the page.
    Gardener::DeleteTree(doc);
}

TEST(Imagemap, AreaNumbering)
{
    Imagemap map;
    EXPECT_EQ(map.Area(0), nullptr);
    EXPECT_EQ(map.Area(-1), nullptr);
    // A null area is refused with 0, against 1 for an area that was taken.
    EXPECT_EQ(map.AddArea(nullptr), 0);

    MapAreaDefault* first = new MapAreaDefault();
    EXPECT_EQ(map.AddArea(first), 1);
    EXPECT_EQ(map.AddArea(first), 1);   // the same default area again changes nothing
    EXPECT_EQ(map.Area(0), first);
    MapAreaDefault* second = new MapAreaDefault();
    map.AddArea(second);                // the first is deleted (the sanitizer build checks)
    EXPECT_EQ(map.Area(0), second);
    // The default area has number 0 and is kept outside the count, so setting it twice leaves
    // areaCount at 0.
    EXPECT_EQ(map.areaCount, 0);

    MapAreaRect* a = new MapAreaRect();
    MapAreaCircle* b = new MapAreaCircle();
    map.AddArea(a);
    map.AddArea(b);
    EXPECT_EQ(map.Area(3), nullptr);
    MapAreaPoint* c = new MapAreaPoint();
    // A position past the end appends: the map holds two areas, so the area asked for at 5 becomes
    // number 3.
    EXPECT_EQ(map.InsertArea(5, c), 1);
    EXPECT_EQ(map.Area(3), c);
    MapAreaPoly* d = new MapAreaPoly();
    // Inserting at 1 moves the others up by one, and the order is now d, a, b, c.
    EXPECT_EQ(map.InsertArea(1, d), 1);
    EXPECT_EQ(map.Area(1), d);
    EXPECT_EQ(map.Area(2), a);
    EXPECT_EQ(map.areaCount, 4);

    MapAreaRect* e = new MapAreaRect();
    // Only existing numbers can be replaced. With four areas, 5 is refused and the map does not
    // take ownership, which is why the same object can be passed again on the next line.
    EXPECT_EQ(map.ReplaceArea(5, e), 0);   // the caller keeps it
    EXPECT_EQ(map.ReplaceArea(1, e), 1);
    EXPECT_EQ(map.Area(1), e);
    EXPECT_EQ(map.areaCount, 4);

    // The selection is an area number counted from 1, so 2 is the rectangle a that the insertion
    // moved up.
    map.selected = 2;
    EXPECT_EQ(map.CurrentArea(), a);
    // Area(0) finds the default area, but DeleteArea(0) refuses it, just as it refuses a number
    // past the end.
    EXPECT_EQ(map.DeleteArea(0), 0);
    EXPECT_EQ(map.DeleteArea(9), 0);
    EXPECT_EQ(map.DeleteCurrentArea(), 1);   // a goes; b becomes number 2
    EXPECT_EQ(map.areaCount, 3);
    EXPECT_EQ(map.Area(2), b);
    // Deleting the current area clears the selection. With 0 selected, CurrentArea() falls back to
    // the default area instead of a neighbour of the deleted one.
    EXPECT_EQ(map.selected, 0);
    EXPECT_EQ(map.CurrentArea(), second);
}

TEST(Imagemap, Setters)
{
    MapAreaCircle circle;
    // A circle set by its radius gets an edge point straight to the right of the centre: 10 + 5
    // gives 15, at the same height 20.
    circle.Set(10, 20, 5);
    EXPECT_EQ(describe(&circle), "1  c10,20 r5 e15,20 n2");
    // The edge point sets the radius to its distance from the centre: for (3,4) seen from (0,0)
    // that is the root of 9 + 16, or 5.
    circle.SetEdge(0, 0, 3, 4);
    EXPECT_EQ(circle.radius, 5);
    // The distance here is about 1.41; the radius is an int and holds 1.
    circle.SetEdge(MapPoint{0, 0}, MapPoint{1, 1});
    EXPECT_EQ(circle.radius, 1);
    // The centre's x was 0 after SetEdge, so finding 0 shows that the -1 was not stored, while the
    // 7 was.
    circle.Set(MapPoint{-1, 7}, -1);
    EXPECT_EQ(circle.cx, 0);
    EXPECT_EQ(circle.cy, 7);

    MapAreaPoint point;
    point.Set(3, 4);
    // A coordinate of -1 means "leave it as it is": x keeps its 3 and y becomes 7.
    point.Set(-1, 7);
    EXPECT_EQ(describe(&point), "4  3,7 n1");

    MapAreaPoly poly;
    MapPoint v[] = {{1, 2}, {3, 4}, {5, 6}};
    poly.Set(3, v);
    EXPECT_EQ(describe(&poly), "2  1,2 3,4 5,6 n3");
    // Giving an area a URL does not tie it to a map style; its syntax stays kMapNone.
    poly.SetUrl("x");
    EXPECT_EQ(poly.syntax, kMapNone);
}

// What plan.map holds, in the form describe() gives. The round hall is stored by an edge point:
// from (200,100) to (230,140) is 30 across and 40 down, hence radius 50. Its comment has two
// lines, so the description of that area has two as well.
const char* const kPlan = "style 1 title=Floor plan author=A. Builder description=Rooms of the ground floor\n"
                          "3 kitchen.html 10,20 110,80 n2 [The kitchen]\n"
                          "1 hall.html c200,100 r50 e230,140 n2 [The round hall\nwith its stairs]\n"
                          "2 garden.html 0,0 50,0 50,50 0,50 n4\n"
                          "4 door.html 5,5 n1\n"
                          "0 index.html n0\n";

TEST(Imagemap, ReadsAnNcsaFile)
{
    Imagemap map;
    EXPECT_EQ(map.ReadFile(planPath().c_str()), 1);
    EXPECT_EQ(describe(map), kPlan);
    // A file that cannot be read gives 0 and leaves the map untouched; the description checked
    // afterwards is still that of the plan.
    EXPECT_EQ(map.ReadFile("/no/such/file.map"), 0);
    EXPECT_EQ(map.ReadFile(""), 0);
    EXPECT_EQ(describe(map), kPlan);
    // Read() takes its path from fileName, where ReadFile() is given one.
    map.fileName = planPath().c_str();
    EXPECT_EQ(map.Read(), 1);   // the areas are replaced, not added to
    EXPECT_EQ(describe(map), kPlan);
}

TEST(Imagemap, NcsaWrittenAsEveryFormReadsBack)
{
    Imagemap map;
    map.ReadFile(planPath().c_str());
    map.fileName = "plan.map";
    map.imageName = "plan.gif";

    // Write() without a style uses the one the map has, here NCSA from the file just read. It
    // returns the text, and the file and image names set above only fill header lines.
    std::string ncsa = text(map.Write());
    // NCSA writes a circle as centre and edge point, and puts the URL before the coordinates. Each
    // line of an area's comment gets its own "#".
    EXPECT_EQ(maskDate(ncsa), "#%# Title: Floor plan\n#%# Date: *\n#%# File: plan.map\n#%# Image: plan.gif\n"
                              "#%# Style: NCSA\n#%# Author: A. Builder\n"
                              "#%# Description: Rooms of the ground floor\n\n"
                              "#The kitchen\nrect kitchen.html 10,20 110,80\n\n"
                              "#The round hall\n#with its stairs\ncircle hall.html 200,100 230,140\n\n"
                              "poly garden.html 0,0 50,0 50,50 0,50 \n\n"
                              "point door.html 5,5\n\n"
                              "default index.html\n\n");
    Imagemap again;
    again.ReadText(ncsa.c_str());
    EXPECT_EQ(describe(again), kPlan);

    // CERN writes a circle as centre and radius, with the URL last. The point area for door.html
    // is left out of this form.
    std::string cern = text(map.Write(kMapCern));
    EXPECT_EQ(maskDate(cern), "#%# Title: Floor plan\n#%# Date: *\n#%# File: plan.map\n#%# Image: plan.gif\n"
                              "#%# Style: CERN\n#%# Author: A. Builder\n"
                              "#%# Description: Rooms of the ground floor\n\n"
                              "#The kitchen\nrectangle (10,20) (110,80) kitchen.html\n\n"
                              "#The round hall\n#with its stairs\ncircle (200,100) 50 hall.html\n\n"
                              "polygon (0,0) (50,0) (50,50) (0,50) garden.html\n\n"
                              "default index.html\n\n");
    // Going through CERN loses the exact edge point: (230,140) comes back as (250,100), which is
    // 200 + 50 at the centre's height. The radius stays 50, and the door is gone.
    Imagemap fromCern;
    fromCern.ReadText(cern.c_str());
    EXPECT_EQ(describe(fromCern), "style 2 title=Floor plan author=A. Builder description=Rooms of the ground floor\n"
                                  "3 kitchen.html 10,20 110,80 n2 [The kitchen]\n"
                                  "1 hall.html c200,100 r50 e250,100 n2 [The round hall\nwith its stairs]\n"
                                  "2 garden.html 0,0 50,0 50,50 0,50 n4\n"
                                  "0 index.html n0\n");

    std::string csim = text(map.Write(kMapClientSide));
    EXPECT_EQ(maskDate(csim), "<MAP NAME=\"Floor plan\">\n"
                              "<!-- #%# Title: Floor plan -->\n<!-- #%# Date: * -->\n<!-- #%# File: plan.map -->\n"
                              "<!-- #%# Image: plan.gif -->\n<!-- #%# Style: CSIM -->\n"
                              "<!-- #%# Author: A. Builder -->\n<!-- #%# Description: Rooms of the ground floor -->\n\n"
                              "<AREA SHAPE=\"rect\" COORDS=\"10,20,110,80\" HREF=\"kitchen.html\" ALT=\"The kitchen\">\n"
                              "<AREA SHAPE=\"circle\" COORDS=\"200,100,50\" HREF=\"hall.html\" "
                              "ALT=\"The round hall\nwith its stairs\">\n"
                              "<AREA SHAPE=\"poly\" COORDS=\"0,0,50,0,50,50,0,50\" HREF=\"garden.html\">\n"
                              "<AREA SHAPE=\"default\" HREF=\"index.html\">\n"
                              "</MAP>\n");
    std::string masked = maskDate(csim);
    // WriteBody() must give what Write() gives without the MAP start and end tags, so both are cut
    // off the full text by their lengths. The dates are masked first, as the two texts are written
    // by separate calls.
    size_t startTag = std::string("<MAP NAME=\"Floor plan\">\n").size();
    size_t endTag = std::string("</MAP>\n").size();
    EXPECT_EQ(maskDate(text(map.WriteBody(kMapClientSide))), masked.substr(startTag, masked.size() - startTag - endTag));

    Imagemap fromClient;
    fromPage(&fromClient, "<BODY>" + csim);
    EXPECT_EQ(describe(fromClient), "style 3 title=Floor plan author=A. Builder description=Rooms of the ground floor\n"
                                    "3 kitchen.html 10,20 110,80 n2 [The kitchen]\n"
                                    "1 hall.html c200,100 r50 e250,100 n2 [The round hall\nwith its stairs]\n"
                                    "2 garden.html 0,0 50,0 50,50 0,50 n4\n"
                                    "0 index.html n0\n");
}

TEST(Imagemap, MapOfAParsedPage)
{
    Imagemap map;
    // An AREA without SHAPE is read as a rectangle, and shape names may be in capitals. The area
    // whose SHAPE is "polygon" is not taken, so p.html is missing from the expected areas. A
    // comment without the "#%#" mark is passed over.
    fromPage(&map, "<P><IMG SRC=a.gif USEMAP=#m><MAP NAME=m>\n"
                   "<!-- #%# Author: Jo Bloggs -->\n<!-- plain comment -->\n"
                   "<AREA SHAPE=CIRCLE COORDS=\"10,20,5\" HREF=\"c.html\" TARGET=main>\n"
                   "<AREA SHAPE=polygon COORDS=\"1,1,2,2,3,3\" HREF=p.html>\n"
                   "<AREA COORDS=\"1, 2, 3, 4\" HREF=\"with blank.html\" ALT=\"R &amp; D\">\n"
                   "<AREA SHAPE=point COORDS=\"7,8\" HREF=pt.html>\n"
                   "<AREA SHAPE=default HREF=\"home.html\">\n"
                   "</MAP>");
    // The MAP's NAME is the title, as the image's USEMAP names the map.
    EXPECT_EQ(describe(map), "style 3 title=m author=Jo Bloggs description=\n"
                             "1 c.html c10,20 r5 e15,20 n2 t=main\n"
                             "3 with blank.html 1,2 3,4 n2 [R & D]\n"
                             "4 pt.html 7,8 n1\n"
                             "0 home.html n0\n");
    // The point area was read from the page but is not written, as in the full client-side map.
    // The "&" that was decoded on reading is encoded again in ALT, and the blank in the URL stays
    // a blank.
    std::string body = maskDate(text(map.WriteBody()));
    EXPECT_EQ(body, "<!-- #%# Title: m -->\n<!-- #%# Date: * -->\n<!-- #%# File:  -->\n<!-- #%# Image:  -->\n"
                    "<!-- #%# Style: CSIM -->\n<!-- #%# Author: Jo Bloggs -->\n<!-- #%# Description:  -->\n\n"
                    "<AREA SHAPE=\"circle\" COORDS=\"10,20,5\" HREF=\"c.html\" TARGET=\"main\">\n"
                    "<AREA SHAPE=\"rect\" COORDS=\"1,2,3,4\" HREF=\"with blank.html\" ALT=\"R &amp; D\">\n"
                    "<AREA SHAPE=\"default\" HREF=\"home.html\">\n");
}

TEST(Imagemap, ReadTextRules)
{
    // An empty line ends the header, which is why most texts begin with one. Shape words are
    // matched in lower case at the start of a line, and a line that does not match drops the
    // comment waiting above it; a bare "default" keeps it for the next area. "def" and "circ" are
    // enough, and a later default replaces an earlier one. The style follows the syntax of the
    // areas, so default lines alone leave it 0.
    struct Case { const char* text; const char* described; } cases[] = {
        // Comment lines before any other line are header lines.
        {"#first\n#second\n\n#for the rect\n\n\nrect a.html 1,2 3,4\n",
         "style 1 title= author= description=\n3 a.html 1,2 3,4 n2 [for the rect]\n"},
        {"\n#x\nRect a.html 1,2 3,4\nrect b.html 1,2 3,4\n", "style 1 title= author= description=\n3 b.html 1,2 3,4 n2\n"},
        {"\n#x\n  rect a.html 1,2 3,4\nrect b.html 1,2 3,4\n", "style 1 title= author= description=\n3 b.html 1,2 3,4 n2\n"},
        {"\n#kept\ndefault\nrect b.html 1,2 3,4\n", "style 1 title= author= description=\n3 b.html 1,2 3,4 n2 [kept]\n"},
        {"\ndefault first.html\ndef second page.html\n", "style 0 title= author= description=\n0 second page.html n0\n"},
        {"#%# Title: T\n#%# Author:\n#%# Description: D\r\n\ncirc (5,5) 2 c.html\r\n",
         "style 2 title=T author= description=D\n1 c.html c5,5 r2 e7,5 n2\n"},
        // Broken lines keep what was read; the points-set count stays 0.
        {"\nrect a.html 1,2\npoly p.html 1,2 3,4 5\npoint 9,8\n",
         "style 1 title= author= description=\n3 a.html 1,2 -1,-1 n0\n2 p.html 1,2 3,4 n2\n4  9,8 n1\n"},
        {"\npolygon (1,2) (3,4)\n", "style 2 title= author= description=\n2  1,2 3,4 n2\n"},
        {nullptr, "style 0 title= author= description=\n"},
    };
    for (const Case& c : cases) {
        Imagemap map;
        // Reading succeeds for broken lines and for a null text too; a null text gives an empty
        // map.
        EXPECT_EQ(map.ReadText(c.text), 1);
        EXPECT_EQ(describe(map), c.described) << (c.text ? c.text : "null");
    }
}

TEST(Imagemap, CommentLinesSurviveEmptyLines)
{
    Imagemap map;
    MapAreaRect* r = new MapAreaRect();
    r->Set(1, 2, 3, 4);
    r->SetUrl("r.html");
    r->comment = "a\n\nb";
    map.AddArea(r);
    // This map was built by hand and has no style from a file, so it is set here for the Write()
    // without an argument.
    map.style = kMapNcsa;
    std::string written = text(map.Write());
    // The empty comment line is written as a lone "#". The line end before "#a" matters as well:
    // without an empty line first, the comment would be read as part of the header.
    EXPECT_NE(written.find("\n#a\n#\n#b\nrect r.html 1,2 3,4\n\n"), std::string::npos) << written;
    Imagemap again;
    again.ReadText(written.c_str());
    ASSERT_TRUE(again.Area(1));
    EXPECT_STREQ(again.Area(1)->comment, "a\n\nb");
}

// Mark bytes are no part of a comment line: a comment of them alone, or
// a first or last line of them, is written as the empty comment or line
// would be, and the map written again is written the same.
TEST(Imagemap, CommentsOfMarkBytesWriteTheSameTwice)
{
    for (const char* comment : {"\x1f", "a\n\x1f", "a\n\x1f\n", "\x1f\n$", "\n$"}) {
        Imagemap map;
        MapAreaRect* r = new MapAreaRect();
        r->Set(1, 2, 3, 4);
        r->SetUrl("r.html");
        r->comment = comment;
        map.AddArea(r);
        for (int style : {kMapNcsa, kMapCern}) {
            // What is asked for is a stable text, not the same comment: mark bytes are dropped by
            // the first write, so comparing the comments themselves would fail.
            std::string first = maskDate(text(map.Write(style)));
            Imagemap again;
            again.ReadText(first.c_str());
            EXPECT_EQ(maskDate(text(again.Write(style))), first) << style;
        }
    }
}

// Nor one whose URL holds only what a map file leaves out (line ends, the
// byte the reader takes for a mark): a "default" alone reads as no area.
TEST(Imagemap, DefaultWithoutUrlIsNotWritten)
{
    for (const char* url : {"", "\x1f", "\r\n\x1f"}) {
        Imagemap map;
        MapAreaDefault* area = new MapAreaDefault();
        area->url = url;
        map.AddArea(area);
        for (int style : {kMapNcsa, kMapCern, kMapNone}) {
            std::string written = text(map.Write(style));
            EXPECT_EQ(written.substr(written.size() - 2), "\n\n");
            EXPECT_EQ(written.find("default"), std::string::npos) << written;
            // Seven header lines, from Title to Description, and the empty line that closes them
            // make eight line ends. One more would mean that something was written for the area.
            EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 8);
        }
        // In the client-side form only the truly empty URL is checked; the test says nothing about
        // the other two there.
        if (!*url) {
            EXPECT_EQ(maskDate(text(map.WriteBody(kMapClientSide))).find("<AREA"), std::string::npos);
        }
    }
}

TEST(Imagemap, NoFixedLimits)
{
    // Vertex i is (i, 2i), so the last of the 2000 has y = 1999 * 2 = 3998, and a list cut short
    // or shifted would show.
    std::string poly = "\npoly big.html";
    for (int i = 0; i < 2000; ++i)
        poly += " " + std::to_string(i) + "," + std::to_string(i * 2);
    std::string url(10000, 'u');
    poly += "\nrect " + url + " 1,2 3,4\n";
    Imagemap map;
    map.ReadText(poly.c_str());
    ASSERT_TRUE(map.Area(1));
    auto* p = static_cast<MapAreaPoly*>(map.Area(1));
    ASSERT_EQ(p->vertices.size(), 2000u);
    EXPECT_EQ(p->points, 2000);
    EXPECT_EQ(p->vertices[1999].y, 3998);
    ASSERT_TRUE(map.Area(2));
    EXPECT_EQ(map.Area(2)->url.Length(), 10000);
    // The last coordinate of the line stands after a URL of 10000 characters, so a right value
    // shows that the reader found the end of the URL.
    EXPECT_EQ(static_cast<MapAreaRect*>(map.Area(2))->y2, 4);
}

// Titles, URLs, targets and alternative texts cannot break the page.
TEST(Imagemap, ClientSideTextsAreEscaped)
{
    Imagemap map;
    map.title = "a \"b\" <c>";
    // Headers of a client-side map stand in comments, where "-->" would end the comment early. The
    // dashes are parted, and the author reads back as "x - -> y".
    map.author = "x --> y";
    // A dash at the end would join the closing dashes, so a blank is put after it. That blank
    // stays in the value read back.
    map.description = "ends with -";
    MapAreaRect* r = new MapAreaRect();
    r->Set(1, 2, 3, 4);
    r->url = "q.cgi?a=1&b=\"2\"";
    r->target = "t\">";
    r->comment = "<!-- alt -->";
    map.AddArea(r);
    // The paragraph after the map shows whether the parser left the map at the right place; text
    // that broke out of a tag would end up between them or in the message log.
    std::string page = "<BODY>" + text(map.Write(kMapClientSide)) + "<P>after";

    Parser parser;
    ElemBase* doc = parser.ParseDocument(page.c_str());
    EXPECT_STREQ(parser.MessageLog(), "");
    ElemBase* body = doc->firstChild->next;
    ASSERT_TRUE(body->firstChild);
    EXPECT_EQ(body->firstChild->kind, TezELM_P);   // nothing of the map spilled into the page
    ASSERT_TRUE(body->firstChild->next);
    ElemMAP* element = static_cast<ElemMAP*>(body->firstChild->next);
    EXPECT_STREQ(element->name, "a \"b\" <c>");
    Imagemap again;
    // The element belongs to the parsed tree, so it must be read before DeleteTree at the end of
    // the test.
    again.FromElement(element);
    EXPECT_STREQ(again.author, "x - -> y");
    EXPECT_STREQ(again.description, "ends with - ");
    ASSERT_TRUE(again.Area(1));
    EXPECT_STREQ(again.Area(1)->url, "q.cgi?a=1&b=\"2\"");
    EXPECT_STREQ(again.Area(1)->target, "t\">");
    EXPECT_STREQ(again.Area(1)->comment, "<!-- alt -->");
    Gardener::DeleteTree(doc);
}

// No line end ever leaves a header or comment line: a title that holds one
// cannot give the map file read back an area the page never had.
TEST(Imagemap, LineEndsStayInTheirLines)
{
    // Starts with a line end and then looks like a whole rectangle line. If the line end were
    // written as it stands, the reader would take the rest for a second area.
    const char* evil = "\nrect http://evil.example/ 0,0 9999,9999\r\n";
    Imagemap map;
    map.title = std::string("Plan").append(evil).c_str();
    map.author = std::string("me").append(evil).c_str();
    map.description = "two\rlines";
    MapAreaRect* r = new MapAreaRect();
    r->Set(1, 2, 3, 4);
    r->url = std::string("a.html").append(evil).c_str();
    r->comment = std::string("first\nsecond\r").append(evil).c_str();
    map.AddArea(r);
    for (int style : {kMapNcsa, kMapCern, kMapClientSide}) {
        std::string written = text(map.Write(style));
        Imagemap again;
        // A client-side map is markup, so it goes through the parser; ReadText() reads only the
        // two map file forms.
        if (style == kMapClientSide) {
            fromPage(&again, "<BODY>" + written);
        } else {
            EXPECT_EQ(written.find('\r'), std::string::npos) << style;
            again.ReadText(written.c_str());
            // The line end has become a blank, so the would-be rectangle line is now just the rest
            // of the title.
            EXPECT_EQ(std::string(again.title).substr(0, 10), "Plan rect ") << style;
            EXPECT_EQ(std::string(again.author).substr(0, 8), "me rect ") << style;
        }
        ASSERT_TRUE(again.Area(1)) << style;
        // One area went in, so a second one could only come from text that escaped its line.
        EXPECT_FALSE(again.Area(2)) << written;
        EXPECT_EQ(std::string(again.Area(1)->url.Text()).substr(0, 6), "a.html") << style;
        // Lines of the comment stay lines of it.
        if (style != kMapClientSide) {
            EXPECT_EQ(std::string(again.Area(1)->comment.Text()).substr(0, 13), "first\nsecond ") << style;
        }
    }
}

// An area without a URL reads back without one, its corners whole.
TEST(Imagemap, AreasWithoutUrlSurvive)
{
    Imagemap map;
    MapAreaRect* rect = new MapAreaRect();
    rect->Set(10, 20, 30, 40);
    MapAreaCircle* circle = new MapAreaCircle();
    circle->Set(5, 6, 7);
    MapAreaPoly* poly = new MapAreaPoly();
    MapPoint vertices[] = {{1, 2}, {3, 4}, {5, 6}};
    poly->Set(3, vertices);
    MapAreaPoint* point = new MapAreaPoint();
    point->Set(8, 9);
    for (MapArea* a : std::initializer_list<MapArea*>{rect, circle, poly, point})
        map.AddArea(a);
    // The three areas read back alike in each style: the circle's edge is 5 + 7 = 12 whether it is
    // written or worked out from the radius. The point is added below for NCSA alone, the one form
    // that writes it.
    const std::string areas = "3  10,20 30,40 n2\n1  c5,6 r7 e12,6 n2\n2  1,2 3,4 5,6 n3\n";
    for (int style : {kMapNcsa, kMapCern, kMapClientSide}) {
        std::string written = text(map.Write(style));
        Imagemap again;
        if (style == kMapClientSide)
            fromPage(&again, "<BODY>" + written);
        else
            again.ReadText(written.c_str());
        std::string d = describe(again);
        // The first line is cut off because it names the style, which differs from one pass to the
        // next.
        EXPECT_EQ(d.substr(d.find('\n') + 1), areas + (style == kMapNcsa ? "4  8,9 n1\n" : "")) << written;
    }
    // A URL stays a URL, however it looks.
    Imagemap named;
    // In the first line "10,20" stands where a URL would but reads as a corner, so the area has no
    // URL, takes its corners from the first two pairs and ignores "50,60". In the second line
    // "a.html" is not a point and is the URL.
    named.ReadText("\nrect 10,20 30,40 50,60\nrect a.html 1,2 3,4\n");
    EXPECT_EQ(describe(named), "style 1 title= author= description=\n3  10,20 30,40 n2\n3 a.html 1,2 3,4 n2\n");
}

// "--" cannot stand in the title's comment, but the MAP's NAME keeps it, so
// the image's USEMAP still finds the map.
TEST(Imagemap, ClientSideMapKeepsItsName)
{
    Imagemap map;
    map.title = "nav--main";
    map.style = kMapClientSide;
    map.AddArea(new MapAreaDefault());
    // The map owns the area by now, so it is reached through defaultArea. It needs its URL before
    // the map is written, since a default area without one is left out.
    map.defaultArea->SetUrl("home.html");
    std::string page = "<BODY><IMG SRC=a.gif USEMAP=\"#nav--main\">" + text(map.Write());
    Imagemap again;
    fromPage(&again, page);
    // The page holds the title twice, in the Title comment with its dashes parted and in NAME as
    // it was. NAME has to win, or the title would no longer match the USEMAP.
    EXPECT_STREQ(again.title, "nav--main");
    EXPECT_NE(text(again.Write()).find("<MAP NAME=\"nav--main\">"), std::string::npos);
}

// Coordinates near the ends of an int: sums and distances in 64 bits,
// kept within the range (the sanitizer build checks the arithmetic).
TEST(Imagemap, HugeCirclesStayInRange)
{
    const int big = 2147483647;
    // In the first row the edge would lie at 1 + 2147483647, one past the largest int, and is held
    // at that value. In the second the two ends are 4294967295 apart, so the radius is held at it
    // instead. The lowest int is written as a subtraction so that the expression stays an int.
    struct Case { const char* text; int ex, radius; } cases[] = {
        {"\ncircle (1,0) 2147483647 a.html\n", big, big},
        {"\ncircle a.html -2147483648,0 2147483647,0\n", big, big},
        {"\ncircle a.html 2147483647,2147483647 -2147483648,-2147483648\n", -2147483647 - 1, big},
    };
    for (const Case& c : cases) {
        Imagemap map;
        map.ReadText(c.text);
        auto* circle = static_cast<MapAreaCircle*>(map.Area(1));
        ASSERT_TRUE(circle) << c.text;
        EXPECT_EQ(circle->ex, c.ex) << c.text;
        EXPECT_EQ(circle->radius, c.radius) << c.text;
    }
    Imagemap element;
    // The same sum is checked for a circle from an AREA tag, and below for one set directly, where
    // twice the largest int is held at the limit.
    fromPage(&element, "<BODY><MAP NAME=m><AREA SHAPE=circle COORDS=\"1,0,2147483647\" HREF=a.html></MAP>");
    auto* circle = static_cast<MapAreaCircle*>(element.Area(1));
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->ex, big);
    MapAreaCircle set;
    set.Set(big, 0, big);
    EXPECT_EQ(set.ex, big);
}

TEST(Imagemap, ShortCommentsInAMapAreIgnored)
{
    // The tree is linked by hand, so FromElement() gets comments of exactly these texts, whatever
    // the parser would make of them. The first three are too short to hold both a full opening and
    // a full closing mark; the last is a Title header without a value.
    ElemMAP map;
    const char* comments[] = {"<!-->", "<!--->", "<!-- >", "<!-- #%# Title: -->"};
    ElemBase* last = nullptr;
    for (const char* c : comments) {
        ElemCOMMENT* comment = new ElemCOMMENT(c);
        if (last)
            last->next = comment;
        else
            map.firstChild = comment;
        comment->parent = &map;
        last = comment;
    }
    Imagemap image;
    EXPECT_EQ(image.FromElement(&map), 1);
    EXPECT_STREQ(image.title, "");
    EXPECT_EQ(image.style, kMapClientSide);
    EXPECT_EQ(image.FromElement(nullptr), 0);
    // The comments were made with new, but the MAP is a local variable and is not part of what is
    // deleted. Its child pointer is cleared so that it does not refer to deleted nodes when it
    // goes out of scope.
    Gardener::DeleteTree(map.firstChild);
    map.firstChild = nullptr;
}

// What a map holds is written so that it reads back, and written again the
// same: URLs with white space, empty, or looking like a point or a vertex;
// a polygon without vertices, which a map file cannot hold, is refused; a
// NAME with line ends stays on the MAP's line.
TEST(Imagemap, WrittenMapsReadBackAndWriteTheSame)
{
    struct Row {
        int shape;            // 1 a circle, 2 a polygon without vertices, 3 a rectangle
        const char* url;
        int style;
        const char* readBack;   // the URL read back, or null: the area is refused
    };
    // Map files split their lines at white space, so blanks, tabs and the like in a URL are
    // percent-encoded; an attribute can keep them. A URL that would read as a coordinate or starts
    // with "=" has just the telling character encoded: "1,2" becomes "1%2C2" and "==x" becomes
    // "%3D=x". Line ends are dropped, so "a\nb" reads back as "ab".
    const Row rows[] = {
        {3, "a b.html", kMapNcsa, "a%20b.html"},
        {3, "a b.html", kMapCern, "a%20b.html"},
        {3, "a b.html", kMapClientSide, "a b.html"},
        {3, " ", kMapNcsa, "%20"},
        {3, " ", kMapCern, "%20"},
        {3, "\ta\x0b", kMapNcsa, "%09a%0B"},
        {3, "", kMapNcsa, ""},
        {3, "", kMapCern, ""},
        {3, "1,2", kMapNcsa, "1%2C2"},
        {3, "(x", kMapCern, "%28x"},
        {1, "==x", kMapNcsa, "%3D=x"},
        {1, "=x y", kMapCern, "%3Dx%20y"},
        {3, "a\nb", kMapNcsa, "ab"},
        {2, "http://a/", kMapNcsa, nullptr},
        {2, "http://a/", kMapCern, nullptr},
        {2, "http://a/", kMapClientSide, "http://a/"},
    };
    for (const Row& row : rows) {
        // Each row is tried with a plain title, with one that would start a header line of its
        // own, and with one holding a carriage return and line feed.
        for (const char* title : {"Plan", "\n#%# Date:", "a\r\nb"}) {
            Imagemap map;
            map.title = title;
            MapArea* area = nullptr;
            if (row.shape == 3) {
                MapAreaRect* rect = new MapAreaRect();
                rect->Set(1, 2, 3, 4);
                area = rect;
            } else if (row.shape == 1) {
                MapAreaCircle* circle = new MapAreaCircle();
                circle->Set(10, 20, 5);
                area = circle;
            } else {
                area = new MapAreaPoly();
            }
            area->url = row.url;
            map.AddArea(area);
            std::string where = std::string("style ") + std::to_string(row.style) + ", URL \"" + row.url + "\"";
            // The answer is 0 when the style can hold the map, and 1 here, where its only area is
            // refused. It depends on the style: a polygon without vertices is refused in both map
            // file forms but accepted client-side.
            EXPECT_EQ(map.UnwritableArea(row.style), row.readBack ? 0 : 1) << where;
            std::string first = text(map.Write(row.style));
            // Names and titles hold no line ends: every line is one the reader reads as it was written.
            EXPECT_EQ(first.find("\n#%# Date:\n"), std::string::npos) << first;
            EXPECT_EQ(first.find('\r'), std::string::npos) << first;
            Imagemap again;
            if (row.style == kMapClientSide)
                fromPage(&again, "<BODY>" + first);
            else
                again.ReadText(first.c_str());
            // This holds for refused areas too: the first text leaves the area out, so the map
            // read back is empty and writes the same text.
            EXPECT_EQ(maskDate(text(again.Write(row.style))), maskDate(first)) << where;
            if (!row.readBack) {
                EXPECT_FALSE(again.Area(1)) << where << "\n" << first;
                continue;
            }
            ASSERT_TRUE(again.Area(1)) << where << "\n" << first;
            EXPECT_STREQ(again.Area(1)->url, row.readBack) << where << "\n" << first;
            if (row.shape == 3) {
                auto rect = static_cast<const MapAreaRect*>(again.Area(1));
                // A wrong split of the line would show in the corners: with the URL "1,2" left
                // unencoded, the reader would take it as the first corner and the corners would be
                // 1,2 and 1,2.
                EXPECT_EQ(std::vector<int>({rect->x1, rect->y1, rect->x2, rect->y2}), std::vector<int>({1, 2, 3, 4}))
                    << where;
            }
        }
    }
}

// Client-side maps of pages, read and written, read and written again: the
// second text is the first. Header comments and names hold line ends,
// dashes and bytes the reader takes for marks.
TEST(Imagemap, ClientSideMapsOfPagesWriteTheSameTwice)
{
    // The first reading may change a value, for instance by parting dashes. What must hold is that
    // the written form is settled after one pass, so that another pass changes nothing.
    const char* pages[] = {
        "<MAP NAME=\"\n#%# Date:\"><AREA COORDS=\"1,2,3,4\" HREF=\"a b.html\"></MAP>",
        "<MAP><!-- #%# Title: m -- --><AREA HREF=x></MAP>",
        "<MAP><!-- #%# Title: m - - --><AREA HREF=x></MAP>",
        "<MAP><!-- #%# Title: a\x1f&D;ate --><AREA HREF=x></MAP>",
        "<MAP><!-- #%# Author: \x1f&amp; --><AREA HREF=x></MAP>",
    };
    // Comment lines of a map file that end in empty ones.
    for (const char* file : {"\n#a\n#\n#\nrect x 1,2 3,4\n", "\n#a\n#\nrect x 1,2 3,4\n", "\n#\n#\nrect x 1,2 3,4\n"}) {
        Imagemap map;
        // The trailing "#" lines are empty lines of the comment. If reading or writing dropped or
        // added one, the second text would differ from the first in its number of lines.
        map.ReadText(file);
        std::string first = text(map.Write(kMapNcsa));
        Imagemap again;
        again.ReadText(first.c_str());
        EXPECT_EQ(maskDate(text(again.Write(kMapNcsa))), maskDate(first)) << file;
        ASSERT_TRUE(again.Area(1)) << first;
    }
    for (const char* page : pages) {
        Imagemap map;
        fromPage(&map, std::string("<BODY>") + page);
        std::string first = text(map.Write(kMapClientSide));
        // The name that begins with a line end must not carry it into the tag, which has to stay
        // on one line.
        EXPECT_EQ(first.find("NAME=\"\n"), std::string::npos) << first;
        Imagemap again;
        fromPage(&again, "<BODY>" + first);
        EXPECT_EQ(maskDate(text(again.Write(kMapClientSide))), maskDate(first)) << page;
        // A missing area counts as an empty URL, so a lost area fails the comparison instead of
        // ending the test with a null pointer.
        EXPECT_STREQ(again.Area(1) ? again.Area(1)->url.Text() : "", map.Area(1)->url.Text()) << page;
    }
}

} // namespace
