// The display engine on the editor's pages: a page loaded into a display
// window and laid out again at another width.
//
//   bench_engine    Load/<page>/<MB>: setContent of a page into a display
//                   window (parse, boxes, layout, realize, draw), then the
//                   window shown 800 x 768, which lays the page out at its
//                   width and paints what shows; the previous document's
//                   destruction is not timed. Relayout/<page>: the 1 MB page
//                   laid out again at 600 pixels, realized and painted. The
//                   pages (1 MB and 10 MB each):
//                   0 the generated page (paragraphs with links and
//                   emphasis, images, lists, tables, forms), 1 Japanese
//                   paragraphs in code page 932, 2 one paragraph of plain
//                   words, 3 a PRE of 20,000 lines per megabyte, 4 the same
//                   paragraph inside one B (an inline container of
//                   thousands of lines), 5 the generated page with a
//                   table of 1,000 rows of ten short cells per megabyte.
//                   The generated pages, which have thousands of links, are
//                   loaded as the editing canvas holds a page: the body in
//                   an editable container, where links are inline text; in
//                   a window each link would be a tool button, a native
//                   window with its own picture.
//                   Links/<n>: a window of n such links, loaded and shown.
//                   Lists/<n>: an ordered list of n items in a window, an
//                   item put in front of the first, laid out, realized and
//                   drawn again (every item renumbers from the one before).
//                   Form/<KB>: a page that is one form of 32 or 128 KB
//                   (a control in about every 45 bytes: text fields, radio
//                   groups, check boxes, lists, buttons) loaded into a
//                   window, its controls live windows. FormSubmit: the
//                   1 MB form posting its values. FormDrawn/<KB>: the 1 MB
//                   and 4 MB form loaded into the editing canvas, whose
//                   controls are drawn pictures.
//
//                   CanvasLoad/<page>/<MB>: setContent of the page into the
//                   editing canvas of a window 800 pixels wide (parse, the
//                   canvas's normalising, boxes, layout, realize, drawing
//                   the first screen); its "undo_snapshot_per_page_byte" is
//                   what one undo snapshot of the page holds.
//                   CanvasRepeated/<shape>/<n>: a body of n times the same
//                   small element loaded into the editing canvas and
//                   cleaned up: 0 empty B elements in one paragraph, 1
//                   DIV elements nested n deep, 2 stray LI elements (one
//                   list is made around them); loading must grow with n,
//                   not with its square.
//                   CanvasScroll/<missing>: the 1 MB page in the canvas
//                   scrolled down by one screen and the screen painted,
//                   with its pictures (0) or with them missing (1), their
//                   icons drawn in their place.
//                   CanvasTyping/<MB>, CanvasTypingStep/<MB>, CanvasUndo/<MB>:
//                   a keystroke of a typing run, the first one of an undo
//                   step, and an undo, in the middle of the generated page
//                   (below). CanvasTypingAt/<MB>/<where>: the keystroke with
//                   the caret at the start (0), the middle (1) or the end (2).
//
// The generated page's pictures (50 of 120 x 90 and 20 icons of 16 x 16,
// each with its WIDTH and HEIGHT) lie beside it as GIF files, so every
// picture is read and decoded as the page loads.
//
// Headless, with the pinned fonts of the tests and the render style.
// "boxes_and_tree_per_page_byte" is the memory a loaded page holds per byte
// of page: its boxes and element nodes with their texts, the text runs'
// copies and fragments (block overheads included), measured with its
// pictures missing; "decoded_pictures_per_page_byte" is what its pictures
// add once decoded (each picture box holds its own bitmap). The canvas's
// undo snapshots are counted apart.
#include "disp/picture_files.h"
#include "display_bench.h"
#include "generated_page.h"
#include "heap_count.h"
#include "support/tempdir.h"
#include "tez/base/NodePool.h"
#include "tez/disp/Box.h"
#include "tez/disp/boxes/Form.h"
#include "w2/wScroll.h"

#include <os2nls.h>
#include <sys/stat.h>

#include <functional>
#include <map>

namespace {

using namespace displaybench;

enum PageKind {
    GeneratedPage = 0,
    JapanesePage = 1,
    OneParagraph = 2,
    Preformatted = 3,
    OneBold = 4,
    WithTables = 5,
};

// Shift-JIS words and marks for the Japanese page.
const char* const kJapaneseWords[] = {
    "\x93\xfa\x96\x7b\x8c\xea",             // 日本語
    "\x82\xcc",                             // の
    "\x95\xb6\x8f\xcd",                     // 文章
    "\x82\xf0",                             // を
    "\x95\\\x8e\xa6",                     // 表示
    "\x82\xb7\x82\xe9",                     // する
    "\x95\xd2\x8f\x57\x8a\xed",             // 編集器
    "\x82\xc5",                             // で
    "\x83\x79\x81\x5b\x83\x57",             // ページ
    "\x82\xaa",                             // が
    "\x8d\x73",                             // 行
    "\x81\x75\x8c\xa9\x8f\x6f\x82\xb5\x81\x76", // 「見出し」
    "\x81\x41",                             // 、
    "HTML",
};

std::string japanesePage(size_t bytes)
{
    std::string page = "<HTML><HEAD><TITLE>\x93\xfa\x96\x7b\x8c\xea</TITLE></HEAD><BODY>\n";
    unsigned seed = 4711;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    int section = 0;
    while (page.size() < bytes) {
        page += "<H2>\x91\xe6" + std::to_string(++section) + "\x8f\xcd</H2>\n";   // 第n章
        for (int p = 0; p < 4; ++p) {
            page += "<P>";
            for (int sentence = 0; sentence < 6; ++sentence) {
                for (int w = 0; w < 12; ++w)
                    page += kJapaneseWords[next() % 14];
                page += "\x81\x42";   // 。
                if (next() % 3 == 0)
                    page += "<B>\x8b\xad\x92\xb2</B>";   // 強調
            }
            page += "\n";
        }
    }
    page += "</BODY></HTML>\n";
    return page;
}

std::string oneParagraph(size_t bytes, bool bold)
{
    const char* words[] = {"lorem", "ipsum", "dolor", "sit", "amet", "editor", "page", "quillmere"};
    std::string page = bold ? "<HTML><BODY><P><B>" : "<HTML><BODY><P>";
    unsigned seed = 99;
    while (page.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        page += words[(seed >> 16) % 8];
        page += ' ';
    }
    page += bold ? "</B></P></BODY></HTML>\n" : "</P></BODY></HTML>\n";
    return page;
}

std::string preformatted(int lines)
{
    std::string page = "<HTML><BODY><PRE>\n";
    for (int i = 0; i < lines; ++i)
        page += "line " + std::to_string(i) + "\tof the preformatted text, with a tab and some words\n";
    page += "</PRE></BODY></HTML>\n";
    return page;
}

// A table of short texts: rows of ten cells.
std::string largeTable(int rows)
{
    std::string table = "<TABLE BORDER=1 CELLPADDING=2>\n";
    for (int r = 0; r < rows; ++r) {
        table += "<TR>";
        for (int c = 0; c < 10; ++c)
            table += "<TD>" + std::to_string(r) + "." + std::to_string(c) + "</TD>";
        table += "</TR>\n";
    }
    return table + "</TABLE>\n";
}

// The generated page with a table of 1,000 rows for each megabyte, the
// tables taking about a sixth of the page.
std::string withTables(int megabytes)
{
    std::string page = generatePage((size_t(megabytes) << 20) * 5 / 6);
    const size_t body = page.rfind("</BODY>");
    std::string tables;
    for (int i = 0; i < megabytes; ++i)
        tables += largeTable(1000);
    page.insert(body == std::string::npos ? page.size() : body, tables);
    return page;
}

const std::string& pageOf(int kind, int megabytes)
{
    static std::map<std::pair<int, int>, std::string> pages;
    std::string& page = pages[{kind, megabytes}];
    if (page.empty()) {
        const size_t bytes = size_t(megabytes) << 20;
        switch (kind) {
        case GeneratedPage: page = generatedPage(megabytes); break;
        case JapanesePage: page = japanesePage(bytes); break;
        case OneParagraph: page = oneParagraph(bytes, false); break;
        case OneBold: page = oneParagraph(bytes, true); break;
        case Preformatted: page = preformatted(20000 * megabytes); break;
        case WithTables: page = withTables(megabytes); break;
        }
    }
    return page;
}

// The page's code page for the run, the previous one back after it.
class PageCodePage {
public:
    explicit PageCodePage(int kind) : saved_(qlmCodePage()) { qlmSetCodePage(kind == JapanesePage ? 932 : 1252); }
    ~PageCodePage() { qlmSetCodePage(saved_); }

private:
    ULONG saved_;
};

// The body of a page: what stands between its BODY tags.
std::string bodyOf(const std::string& page)
{
    size_t from = page.find("<BODY");
    from = from == std::string::npos ? 0 : page.find('>', from) + 1;
    const size_t to = page.rfind("</BODY>");
    return page.substr(from, to == std::string::npos || to < from ? std::string::npos : to - from);
}

// A page with links is loaded as the editing canvas holds it, its body in
// an editable container, where links are inline text; in a window each of
// them would be a tool button (the Links benchmark measures those).
// The pictures the generated page names, in a directory of the run's own
// made at the first use: the page's base, or empty when they cannot be
// written.
const std::string& picturesBase()
{
    static qlmtest::TempDir dir("qlm-bench-pictures");
    static std::string base;
    if (!base.empty() || !dir.ok())
        return base;
    const std::string images = dir.file("images");
    if (mkdir(images.c_str(), 0700) != 0)
        return base;
    const std::vector<uint32_t> palette = {0x2040A0, 0x60A040, 0xE0C060, 0xA03020, 0xF0F0F0, 0x202020};
    for (int i = 0; i < 50; ++i) {
        const std::string name = images + "/pic" + std::to_string(i) + ".gif";
        if (!disptest::writeGif(name, 120, 90, palette, [i](int x, int y) { return (x / 8 + y / 6 + i) % 6; }))
            return base;
    }
    for (int i = 0; i < 20; ++i) {
        const std::string name = images + "/icon" + std::to_string(i) + ".gif";
        if (!disptest::writeGif(name, 16, 16, palette, [i](int x, int y) { return (x + y + i) % 6; }))
            return base;
    }
    base = dir.file("page.html");
    return base;
}

// Off while the memory of the page without its pictures is measured.
bool g_withPictures = true;

void loadPage(Display& d, const std::string& text, bool editable)
{
    d.setDefaultBaseUrl(g_withPictures ? picturesBase().c_str() : "/nonexistent/");
    if (!editable) {
        load(d, text);
        return;
    }
    d.addStyleText("", engine().renderStyle.c_str());
    d.setContent(0, "", "<BODY><DIV ID=page></DIV></BODY>");
    if (Element* page = d.root() ? d.root()->findById(kSearchDescendants, "page") : nullptr) {
        page->editable = 1;
        d.setContent(1, "page", bodyOf(text).c_str());
    }
}

bool withLinks(int kind) { return kind == GeneratedPage || kind == WithTables; }

// The heap and pool bytes a page holds once loaded and laid out.
long long heldByPage(Display& d, const std::string& text, bool editable)
{
    d.setContent(0, "", nullptr);
    g_heapInUse = 0;
    const long long poolBefore = NodePool::BytesInUse();
    g_counting = true;
    loadPage(d, text, editable);
    layOut(d, 800);
    g_counting = false;
    return g_heapInUse.load() + NodePool::BytesInUse() - poolBefore;
}

void Load(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    PageCodePage codePage(kind);
    const std::string& text = pageOf(kind, static_cast<int>(state.range(1)));
    Display d;
    for (auto _ : state) {
        loadPage(d, text, withLinks(kind));
        if (!d.root() || !d.root()->window) {
            state.SkipWithError("the page was not shown");
            return;
        }
        showAt800(d);
        state.PauseTiming();
        d.setContent(0, "", nullptr);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    // The memory of one loaded page, measured outside the timed runs (the
    // window's picture is not the page's): once with its pictures missing,
    // which is the boxes and the tree, and once with them decoded.
    const double pageBytes = static_cast<double>(text.size());
    g_withPictures = false;
    const long long bare = heldByPage(d, text, withLinks(kind));
    g_withPictures = true;
    const long long withPictures = heldByPage(d, text, withLinks(kind));
    state.counters["boxes"] = static_cast<double>(Element::liveCount());
    state.counters["boxes_and_tree_per_page_byte"] = static_cast<double>(bare) / pageBytes;
    state.counters["decoded_pictures_per_page_byte"] = static_cast<double>(withPictures - bare) / pageBytes;
    state.counters["width"] = d.root()->fragment(0).w;
    state.counters["time_per_MB"] = benchmark::Counter(static_cast<double>(text.size()) / (1 << 20),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(Load)
    ->ArgsProduct({{GeneratedPage, JapanesePage, OneParagraph, Preformatted, OneBold, WithTables}, {1, 10}})
    ->Unit(benchmark::kMillisecond);

void Relayout(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    PageCodePage codePage(kind);
    const std::string& text = pageOf(kind, 1);
    Display d;
    loadPage(d, text, withLinks(kind));
    showAt800(d);
    int width = 600;
    for (auto _ : state) {
        layOut(d, width);
        // Alternate, so that each run has a change to lay out.
        width = width == 600 ? 601 : 600;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(Relayout)->DenseRange(GeneratedPage, WithTables)->Unit(benchmark::kMillisecond);

// Links/<n>: a window whose document holds n links in paragraphs, each a
// tool button of the window (a native window with its picture), loaded and
// shown 800 x 768.
void Links(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::string text = "<HTML><BODY>";
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0)
            text += "<P>";
        text += "<A HREF=\"page" + std::to_string(i) + ".html\">link " + std::to_string(i) + "</A> ";
    }
    text += "</BODY></HTML>";
    Display d;
    for (auto _ : state) {
        load(d, text);
        showAt800(d);
        state.PauseTiming();
        d.setContent(0, "", nullptr);
        state.ResumeTiming();
    }
    state.counters["per_link"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The memory a link holds: its boxes, its button and the button's
    // picture (the native windows' own records are the platform's).
    g_heapInUse = 0;
    const long long poolBefore = NodePool::BytesInUse();
    g_counting = true;
    load(d, text);
    showAt800(d);
    g_counting = false;
    const long long held = g_heapInUse.load() + NodePool::BytesInUse() - poolBefore;
    state.counters["bytes_per_link"] = static_cast<double>(held) / n;
}
BENCHMARK(Links)->Arg(100)->Arg(400)->Arg(1600)->Arg(6400)->Unit(benchmark::kMillisecond);

// Lists/<n>: an ordered list of n items in a window; each run puts an item
// in front of the first and lays the window out, realizes and draws it: the
// items take their numbers from the one before, so the work grows with the
// list, never with its square.
void Lists(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::string text = "<HTML><BODY><OL ID=list>";
    for (int i = 0; i < n; ++i)
        text += "<LI>item";
    text += "</OL></BODY></HTML>";
    Display d;
    load(d, text);
    showAt800(d);
    for (auto _ : state) {
        Element* list = d.root()->findById(kSearchDescendants, "list");
        list->insertNodes(kInsertFirst, list->parseMarkup("<LI>new item"), nullptr, nullptr);
        layOut(d, 800);
    }
    state.counters["items"] = static_cast<double>(n);
}
BENCHMARK(Lists)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// One form the size of the page: every hundred bytes or so a control, the
// radio buttons in groups of five, as a long survey or settings page.
std::string formPage(size_t bytes)
{
    std::string page = "<HTML><HEAD><TITLE>Form</TITLE></HEAD><BODY><FORM ID=F ACTION=\"/cgi-bin/all\" METHOD=POST>\n";
    for (int i = 0; page.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        page += "<P>Question " + n + " <INPUT NAME=t" + n + " SIZE=16 VALUE=\"answer " + n + "\">\n";
        for (int r = 0; r < 5; ++r)
            page += "<INPUT TYPE=radio NAME=g" + n + " VALUE=" + std::to_string(r) + (r == 0 ? " CHECKED" : "") + "> " +
                    std::to_string(r) + "\n";
        page += "<INPUT TYPE=checkbox NAME=c" + n + "> sure <SELECT NAME=s" + n +
                "><OPTION>yes<OPTION SELECTED>no<OPTION>maybe</SELECT>\n";
        if (i % 50 == 0)
            page += "<TEXTAREA NAME=x" + n + " ROWS=2 COLS=30>notes</TEXTAREA> <INPUT TYPE=submit VALUE=Send>\n";
    }
    return page + "</FORM></BODY></HTML>\n";
}

// The form pages by their size in kilobytes, made once each.
const std::string& formPageOf(int kilobytes)
{
    static std::map<int, std::string> pages;
    std::string& page = pages[kilobytes];
    if (page.empty())
        page = formPage(size_t(kilobytes) << 10);
    return page;
}

// The memory one loaded page holds, measured outside the timed runs.
void reportMemory(benchmark::State& state, const std::string& text, const std::function<void()>& loadIt)
{
    g_heapInUse = 0;
    const long long poolBefore = NodePool::BytesInUse();
    g_counting = true;
    loadIt();
    g_counting = false;
    const long long held = g_heapInUse.load() + NodePool::BytesInUse() - poolBefore;
    state.counters["boxes"] = static_cast<double>(Element::liveCount());
    state.counters["boxes_and_tree_per_page_byte"] = static_cast<double>(held) / static_cast<double>(text.size());
}

void Form(benchmark::State& state)
{
    const std::string& text = formPageOf(static_cast<int>(state.range(0)));
    Display d;
    for (auto _ : state) {
        load(d, text);
        if (!d.root() || !d.root()->window) {
            state.SkipWithError("the page was not shown");
            return;
        }
        showAt800(d);
        state.PauseTiming();
        d.setContent(0, "", nullptr);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    reportMemory(state, text, [&] {
        load(d, text);
        layOut(d, 800);
    });
    if (::Form* f = dynamic_cast<::Form*>(d.root()->findById(kSearchDescendants, "F")))
        state.counters["controls"] = f->controlCount();
}
BENCHMARK(Form)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

void FormSubmit(benchmark::State& state)
{
    const std::string& text = formPageOf(1024);
    Display d;
    load(d, text);
    layOut(d, 800);
    ::Form* f = dynamic_cast<::Form*>(d.root()->findById(kSearchDescendants, "F"));
    if (!f) {
        state.SkipWithError("no form");
        return;
    }
    for (auto _ : state) {
        f->submit("SEND");
        state.PauseTiming();
        benchmark::DoNotOptimize(engine().appl->nextAction());
        state.ResumeTiming();
    }
}
BENCHMARK(FormSubmit)->Unit(benchmark::kMillisecond);

// A window holding one editing canvas 800 pixels wide and a screen high.
Box* editingWindow(Display& d)
{
    d.setContent(0, "", "<BODY><CANVAS TYPE=editor ID=CANVAS></CANVAS></BODY>");
    d.addStyleText("CANVAS", engine().canvasStyle.c_str());
    Element* found = d.root() ? d.root()->findById(kSearchDescendants, "CANVAS") : nullptr;
    Box* canvas = found && found->kind == TezELM_IML ? static_cast<Box*>(found) : nullptr;
    if (!canvas || !canvas->view())
        return nullptr;
    const int frame = 2 * canvas->viewBorder + canvas->scrollBarSize;
    const LineSegment area = {0, 0, 800 + frame, 768, 0};
    d.root()->window->resize(wSize{area.w, area.h});
    d.root()->layout(&area, 1);
    d.root()->realize();
    d.root()->draw(nullptr);
    d.show();
    pump();
    return canvas;
}

// The canvas emptied again, and what it posted taken.
void emptyCanvas(Display& d)
{
    d.setContent(1, "CANVAS", "");
    pump();
    while (engine().appl->count > 0)
        engine().appl->nextAction();
}

// The timed runs: the page loaded into the canvas, which is emptied again
// between them.
void timeCanvasLoads(benchmark::State& state, Display& d, const std::string& text)
{
    for (auto _ : state) {
        d.setContent(1, "CANVAS", text.c_str());
        pump();
        state.PauseTiming();
        emptyCanvas(d);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// The form loaded into the editing canvas, whose controls are drawn
// pictures.
void FormDrawn(benchmark::State& state)
{
    const std::string& text = formPageOf(static_cast<int>(state.range(0)));
    Display d;
    if (!editingWindow(d)) {
        state.SkipWithError("the canvas was not made");
        return;
    }
    timeCanvasLoads(state, d, text);
    reportMemory(state, text, [&] { d.setContent(1, "CANVAS", text.c_str()); });
}
BENCHMARK(FormDrawn)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

void CanvasLoad(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    PageCodePage codePage(kind);
    const std::string& text = pageOf(kind, static_cast<int>(state.range(1)));
    Display d;
    Box* canvas = editingWindow(d);
    if (!canvas) {
        state.SkipWithError("the canvas was not made");
        return;
    }
    timeCanvasLoads(state, d, text);
    const long long poolBefore = NodePool::BytesInUse();
    g_heapInUse = 0;
    g_counting = true;
    d.setContent(1, "CANVAS", text.c_str());
    g_counting = false;
    const long long held = g_heapInUse.load() + NodePool::BytesInUse() - poolBefore;
    g_heapInUse = 0;
    const long long poolBeforeSnapshot = NodePool::BytesInUse();
    g_counting = true;
    canvas->takeUndoSnapshot();
    g_counting = false;
    const long long snapshot = g_heapInUse.load() + NodePool::BytesInUse() - poolBeforeSnapshot;
    state.counters["boxes"] = static_cast<double>(Element::liveCount());
    state.counters["boxes_and_tree_per_page_byte"] = static_cast<double>(held) / static_cast<double>(text.size());
    state.counters["undo_snapshot_per_page_byte"] = static_cast<double>(snapshot) / static_cast<double>(text.size());
    state.counters["document_height"] = canvas->documentHeight;
    state.counters["time_per_MB"] = benchmark::Counter(static_cast<double>(text.size()) / (1 << 20),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(CanvasLoad)
    ->ArgsProduct({{GeneratedPage, JapanesePage, OneParagraph, Preformatted, OneBold}, {1, 10}})
    ->Args({GeneratedPage, 50})
    ->Unit(benchmark::kMillisecond);

// The body of CanvasRepeated: n times one small element.
std::string repeatedBody(int shape, int n)
{
    std::string text;
    if (shape == 0) {
        text = "<P>";
        for (int i = 0; i < n; ++i)
            text += "<B></B>";
    } else if (shape == 1) {
        for (int i = 0; i < n; ++i)
            text += "<DIV>";
        text += "x";
    } else {
        for (int i = 0; i < n; ++i)
            text += "<LI>";
    }
    return text;
}

void CanvasRepeated(benchmark::State& state)
{
    const std::string text = repeatedBody(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Display d;
    if (!editingWindow(d)) {
        state.SkipWithError("the canvas was not made");
        return;
    }
    timeCanvasLoads(state, d, text);
}
BENCHMARK(CanvasRepeated)
    ->ArgsProduct({{0, 1, 2}, {10000, 20000, 40000}})
    ->Unit(benchmark::kMillisecond);

void CanvasScroll(benchmark::State& state)
{
    const std::string& text = pageOf(GeneratedPage, 1);
    Display d;
    d.setDefaultBaseUrl(state.range(0) == 0 ? picturesBase().c_str() : "/nonexistent/");
    Box* canvas = editingWindow(d);
    if (!canvas) {
        state.SkipWithError("the canvas was not made");
        return;
    }
    d.setContent(1, "CANVAS", text.c_str());
    pump();
    const int screen = canvas->view()->visibleSize().height;
    int y = 0;
    for (auto _ : state) {
        y = y + screen + screen > canvas->documentHeight ? 0 : y + screen;
        canvas->view()->scrollTo(wPoint{0, -y});
        pump();
    }
    state.counters["screen"] = screen;
}
BENCHMARK(CanvasScroll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The generated page of the benchmark's size in the canvas with the caret
// in its text at `where` (0 the start, 1 the middle, 2 the end), ready for
// typing; null (the benchmark told) when the canvas was not made.
Box* typingCanvas(Display& d, benchmark::State& state, int where = 1)
{
    Box* canvas = editingWindow(d);
    if (!canvas) {
        state.SkipWithError("the canvas was not made");
        return nullptr;
    }
    d.setContent(1, "CANVAS", pageOf(GeneratedPage, static_cast<int>(state.range(0))).c_str());
    pump();
    canvas->moveCaret(6, 0);
    canvas->setCaretDocumentOffset(1 << 30);
    const int end = canvas->caretDocumentOffset();
    canvas->moveCaret(6, 0);
    canvas->setCaretDocumentOffset(where == 0 ? 0 : where == 1 ? end / 2 : end);
    while (engine().appl->count > 0)
        engine().appl->nextAction();
    return canvas;
}

void typeKey(Box* canvas)
{
    KeyEvent e;
    e.code = KeyEvent::Text;
    e.text = "x";
    e.textLength = 1;
    Box::handleKey(&e, canvas);
    while (engine().appl->count > 0)
        engine().appl->nextAction();
}

// CanvasTyping/<MB>: one keystroke of a typing run in the middle of the
// generated page through the canvas's key handler: the insertion, the
// layout of the edited child, the repaint of what changed and the actions
// drained. CanvasTypingStep/<MB>: the first keystroke of an undo step,
// with its snapshot of the document. CanvasUndo/<MB>: one undo of such a
// keystroke.
void CanvasTyping(benchmark::State& state)
{
    Display d;
    Box* canvas = typingCanvas(d, state);
    if (!canvas)
        return;
    typeKey(canvas);   // the run begins: its snapshot is taken here
    for (auto _ : state)
        typeKey(canvas);
}
BENCHMARK(CanvasTyping)->Arg(1)->Arg(10)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// CanvasTypingAt/<MB>/<where>: the same with the caret at the start (0),
// in the middle (1) or at the end (2) of the page.
void CanvasTypingAt(benchmark::State& state)
{
    Display d;
    Box* canvas = typingCanvas(d, state, static_cast<int>(state.range(1)));
    if (!canvas)
        return;
    typeKey(canvas);
    for (auto _ : state)
        typeKey(canvas);
}
BENCHMARK(CanvasTypingAt)
    ->ArgsProduct({{1, 10}, {0, 1, 2}})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void CanvasTypingStep(benchmark::State& state)
{
    Display d;
    Box* canvas = typingCanvas(d, state);
    if (!canvas)
        return;
    for (auto _ : state) {
        canvas->newUndoStep = 1;
        typeKey(canvas);
    }
}
BENCHMARK(CanvasTypingStep)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void CanvasUndo(benchmark::State& state)
{
    Display d;
    Box* canvas = typingCanvas(d, state);
    if (!canvas)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        canvas->newUndoStep = 1;
        typeKey(canvas);
        state.ResumeTiming();
        d.command(0, "CANVAS");
        while (engine().appl->count > 0)
            engine().appl->nextAction();
    }
}
BENCHMARK(CanvasUndo)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarks("bench_engine", argc, argv); }
