// htmlround: reads an HTML page, parses it as the editor does and writes
// the tree back, so that what the editor makes of a page can be checked.
//
//   htmlround [-f] [-k] [file]
//
// Without a file (or with "-") the page is read from standard input. -f
// parses it as a fragment instead of a document; -k keeps unknown tags.
// The page goes to standard output, the parser's messages to standard
// error. Exits 0, or 1 when the input cannot be read (2 for bad usage).
#include "tez/base/FileText.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The tree, reachable until the process ends (see main).
ElemBase* volatile keptUntilExit = nullptr;

int usage()
{
    std::fprintf(stderr, "usage: htmlround [-f] [-k] [file]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool fragment = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-f") == 0)
            fragment = true;
        else if (std::strcmp(argv[i], "-k") == 0)
            Parser::keepUnknownTags = 1;
        else if (argv[i][0] == '-' && argv[i][1])
            return usage();
        else if (path)
            return usage();
        else
            path = argv[i];
    }

    std::string text;
    bool fromInput = !path || std::strcmp(path, "-") == 0;
    bool ok = fromInput ? readStreamText(stdin, &text) : readFileText(path, &text);
    if (!ok) {
        std::fprintf(stderr, "htmlround: %s: %s\n", fromInput ? "standard input" : path, std::strerror(errno));
        return 1;
    }
    // A NUL byte would end the page early; the editor never holds one.
    if (std::memchr(text.data(), 0, text.size()))
        text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());

    Parser parser;
    ElemBase* tree = fragment ? parser.ParseFragment(text.c_str()) : parser.ParseDocument(text.c_str());
    Gardener gardener;
    std::unique_ptr<char[]> html(gardener.Write(tree));
    std::fwrite(html.get(), 1, std::strlen(html.get()), stdout);
    std::fputs(parser.MessageLog(), stderr);
    // The end of the process frees the tree at once; node by node it would
    // take longer than writing it. It stays reachable until then, so leak
    // checkers see no leak.
    keptUntilExit = tree;
    return 0;
}
