// The page the benchmarks read, lay out and write: at least `bytes` bytes
// of paragraphs with links, emphasis and images (WIDTH and HEIGHT given),
// lists, tables and forms, in the style of the pages the editor opens. The
// same seed gives the same page on every run.
#ifndef QLM_BENCH_GENERATED_PAGE_H
#define QLM_BENCH_GENERATED_PAGE_H

#include <cstddef>
#include <map>
#include <string>

// Builds an HTML page in memory by appending whole sections until the requested size is reached,
// and keeps finished pages for reuse. A small generator with a fixed start seed picks the words,
// link targets and pictures, and decides where the pictures go. Its state lives only during one
// call, so pages of different sizes start from the same seed. Callers that want a size in
// megabytes go through the cache, which builds a page on its first request.
inline std::string generatePage(size_t bytes)
{
    std::string page = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n<HTML><HEAD><TITLE>Generated</TITLE>"
                       "<META NAME=\"keywords\" CONTENT=\"benchmark, page\"></HEAD>\n"
                       "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" LINK=\"#0000EE\">\n";
    const char* words[] = {"lorem", "ipsum", "dolor", "sit", "amet", "editor", "page", "table", "image",
                           "link", "paragraph", "quillmere", "markup", "window", "canvas", "font"};
    unsigned seed = 12345;
    // The unsigned seed wraps on overflow, and the result is its bits 16 to 30, so 0 to 32767.
    // Each call moves the seed on: one call added or removed changes what is picked after it.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    auto sentence = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            if (i)
                s += ' ';
            // The 16 must match the number of entries in words: a larger value would read past the
            // array.
            s += words[next() % 16];
        }
        return s;
    };
    int section = 0;
    // The size is tested only between sections, so the last one runs past the limit. With 0 bytes
    // the page is just the header and the closing line.
    while (page.size() < bytes) {
        ++section;
        page += "<H2>Section " + std::to_string(section) + "</H2>\n";
        for (int p = 0; p < 3; ++p) {
            page += "<P ALIGN=left>" + sentence(12) + " <A HREF=\"page" + std::to_string(next() % 100) +
                    ".html#s" + std::to_string(section) + "\">" + sentence(2) + "</A> " + sentence(8) +
                    " <B>" + sentence(2) + "</B> &amp; <I>" + sentence(3) + "</I> " + sentence(10) + ".\n";
            if (next() % 3 == 0)
                page += "<IMG SRC=\"images/pic" + std::to_string(next() % 50) +
                        ".gif\" WIDTH=120 HEIGHT=90 ALT=\"" + sentence(2) + "\" BORDER=0 ALIGN=right>\n";
            if (next() % 4 == 0)
                page += "<IMG SRC=\"images/icon" + std::to_string(next() % 20) + ".gif\" WIDTH=16 HEIGHT=16 ALT=\"" +
                        sentence(1) + "\"> " + sentence(5) + "\n";
        }
        page += "<UL>\n";
        for (int i = 0; i < 5; ++i)
            page += "<LI><A HREF=\"item" + std::to_string(i) + ".html\">" + sentence(3) + "</A> " + sentence(4) + "\n";
        page += "</UL>\n<TABLE BORDER=1 CELLPADDING=2 WIDTH=\"100%\">\n";
        for (int r = 0; r < 4; ++r) {
            page += "<TR>";
            for (int c = 0; c < 4; ++c)
                page += "<TD ALIGN=center>" + sentence(2) + "</TD>";
            page += "</TR>\n";
        }
        page += "</TABLE>\n";
        // Sections 4, 8, 12 and so on get a form; the section number in the field names, such as
        // name4 and check4, keeps them distinct within the page.
        if (section % 4 == 0) {
            const std::string n = std::to_string(section);
            page += "<FORM ACTION=\"/cgi-bin/form" + n + "\" METHOD=POST>\n" + sentence(3) +
                    " <INPUT TYPE=text NAME=name" + n + " SIZE=20 VALUE=\"" + sentence(2) + "\">\n" +
                    "<INPUT TYPE=checkbox NAME=check" + n + " CHECKED> " + sentence(2) + "\n" +
                    "<SELECT NAME=choice" + n + "><OPTION VALUE=1>" + sentence(2) + "<OPTION SELECTED>" +
                    sentence(1) + "<OPTION>" + sentence(2) + "</SELECT>\n" + "<TEXTAREA NAME=text" + n +
                    " ROWS=3 COLS=40>" + sentence(9) + "</TEXTAREA>\n" +
                    "<INPUT TYPE=submit VALUE=Send> <INPUT TYPE=reset>\n</FORM>\n";
        }
    }
    page += "</BODY></HTML>\n";
    return page;
}

// The page of that many megabytes, made once per program.
inline const std::string& generatedPage(int megabytes)
{
    // Adding another size does not move the strings already in a std::map, so references returned
    // earlier stay valid.
    static std::map<int, std::string> pages;
    std::string& page = pages[megabytes];
    // A new key starts with an empty string, and a built page is never empty, so empty means not
    // built yet.
    if (page.empty())
        page = generatePage(size_t(megabytes) << 20);
    return page;
}

#endif
