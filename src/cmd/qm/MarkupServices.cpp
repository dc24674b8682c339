// The insertion of files at the caret of the editing canvas.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Codeset.h"
#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "cmd/qm/TagTable.h"
#include "tez/base/CharWalk.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"
#include "tez/base/Spool.h"
#include "tez/disp/Element.h"

#include <os2files.h>

#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

// The position after the character at p (at least one byte on), in the
// code page of the process.
const char* nextChar(const CharWalk& walk, const char* p, const char* end)
{
    const int step = walk.Length(p, end);
    return p + (step < 1 ? 1 : step);
}

} // namespace

ElemBase* Actions::linkAround(ElemBase* top)
{
    if (!top)
        return nullptr;
    ElemBase* node = top;
    while (node->firstChild)
        node = node->firstChild;
    for (; node; node = node->parent) {
        if (node->kind == TezELM_A)
            return node;
    }
    return nullptr;
}

// The reports of a file that cannot be inserted; always 0.
int Actions::cannotInsert(const char* path)
{
    errorMessage(catalogText(187, "Can't open file %s"), path);
    Str box(path);
    box += "<BR>\n";
    box += catalogText(210, "Can't access this file");
    showError(box, currentFrame());
    message("");
    return 0;
}

// The text of a local file for insertion, in the internal code set; null
// after the reports when it cannot be read.
char* Actions::readFileToInsert(const char* path)
{
    if (!path || qlmAccess(path, R_OK) != 0 || isDirectory(path)) {
        cannotInsert(path ? path : "");
        return nullptr;
    }
    char* text = readTextFile(path, nullptr);
    if (!text) {
        // Readable a moment ago: what is inserted is empty.
        text = new char[1];
        text[0] = 0;
    }
    return convertToInternal(text);
}

char* Actions::convertToInternal(char* text) const
{
    if (!text || !options || options->inputCodeConversion != 1)
        return text;
    char* converted = convertCodeset(text, internalCodeset(), nullptr);
    if (converted != text)
        delete[] text;
    return converted;
}

int Actions::insertAtCaret(const char* markup)
{
    Frame* frame = currentFrame();
    if (frame)
        frame->setContent(kInsertAtCaret, "CANVAS", markup);
    return 1;
}

int Actions::insertMarkupFile(const char* path)
{
    if (!currentFrame())
        return 0;
    const bool remote = path && startsWithNoCase(path, "http:");
    char* text = nullptr;
    if (remote) {
        text = fetchRemote(path, nullptr);
        if (!text)
            return 0;
        text = convertToInternal(text);
    } else {
        text = readFileToInsert(path);
        if (!text)
            return 0;
    }
    ElemBase* root = nullptr;
    {
        Parser parser;
        root = parser.ParseDocument(text);
    }
    delete[] text;
    ElemBase* html = skipComments(root);
    ElemBase* head = html && html->kind == TezELM_HTML ? skipComments(html->firstChild) : nullptr;
    ElemBase* body = head && head->kind == TezELM_HEAD ? skipComments(head->next) : nullptr;
    if (body && body->kind == TezELM_BODY) {
        Gardener writer;
        std::unique_ptr<char[]> markup(writer.Write(body->firstChild));
        Gardener::DeleteTree(root);
        return insertAtCaret(markup.get());
    }
    Gardener::DeleteTree(root);
    return 1;
}

// The escaped text of a local file for one of the text insertions, or
// false after the reports.
bool Actions::readTextToInsert(const char* path, Str& escaped)
{
    if (!currentFrame())
        return false;
    std::unique_ptr<char[]> text(readFileToInsert(path));
    if (!text)
        return false;
    escapeHtml(escaped, text.get());
    return true;
}

Str Actions::asParagraphs(const char* text)
{
    Str out;
    const char* end = text + std::strlen(text);
    const CharWalk walk;
    const char* from = text;
    for (const char* p = text; p < end;) {
        if (p[0] == '\n' && p + 1 < end && p[1] == '\n') {
            out += Str(from, static_cast<int>(p - from));
            out += "\n<P>";
            from = p + 1;
            p = p + 1;
            continue;
        }
        p = nextChar(walk, p, end);
    }
    out += from;
    return out;
}

Str Actions::withBreaks(const char* text)
{
    Str out;
    const char* end = text + std::strlen(text);
    const CharWalk walk;
    const char* from = text;
    for (const char* p = text; p < end;) {
        if (*p == '\n') {
            out += Str(from, static_cast<int>(p - from));
            out += "<BR>\n";
            from = ++p;
            continue;
        }
        p = nextChar(walk, p, end);
    }
    // A last line without its line feed still ends with a break.
    if (from < end) {
        out += from;
        out += "<BR>\n";
    }
    return out;
}

int Actions::insertTextAsParagraphs(const char* path)
{
    Str escaped;
    if (!readTextToInsert(path, escaped))
        return 0;
    return insertAtCaret(asParagraphs(escaped));
}

int Actions::insertTextWithBreaks(const char* path)
{
    Str escaped;
    if (!readTextToInsert(path, escaped))
        return 0;
    return insertAtCaret(withBreaks(escaped));
}

int Actions::insertTextAsPre(const char* path)
{
    Str escaped;
    if (!readTextToInsert(path, escaped))
        return 0;
    Str markup("<PRE>\n");
    markup += escaped;
    markup += "</PRE>\n";
    return insertAtCaret(markup);
}
