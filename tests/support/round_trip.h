// A page read and written, and the words a reader of it sees, counted
// without the parser: what a page read and written must keep. Shared by the
// round-trip tests and the round-trip fuzz target.
#ifndef QLM_TESTS_SUPPORT_ROUND_TRIP_H
#define QLM_TESTS_SUPPORT_ROUND_TRIP_H

#include "os2nls.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qlmtest {

inline std::string writeParsed(const std::string& text, bool fragment, std::string* log = nullptr)
{
    Parser parser;
    ElemBase* tree = fragment ? parser.ParseFragment(text.c_str()) : parser.ParseDocument(text.c_str());
    Gardener gardener;
    std::unique_ptr<char[]> html(gardener.Write(tree));
    Gardener::DeleteTree(tree);
    if (log)
        *log = parser.MessageLog();
    return html.get();
}

struct KeepUnknownTags {
    int saved = Parser::keepUnknownTags;
    explicit KeepUnknownTags(int on) { Parser::keepUnknownTags = on; }
    ~KeepUnknownTags() { Parser::keepUnknownTags = saved; }
};

inline bool startsWithNoCase(const std::string& s, size_t at, const char* word)
{
    for (size_t i = 0; word[i]; ++i)
        if (at + i >= s.size() || std::toupper(static_cast<unsigned char>(s[at + i])) != word[i])
            return false;
    return true;
}

inline size_t findNoCase(const std::string& s, size_t from, const char* word)
{
    for (size_t at = s.find('<', from); at != std::string::npos; at = s.find('<', at + 1))
        if (startsWithNoCase(s, at, word))
            return at;
    return std::string::npos;
}

// The ">" that ends a tag begun at "<", quotes read where a token begins;
// with a quote never closed, the first ">". npos without any.
inline size_t tagEnd(const std::string& s, size_t at)
{
    for (size_t p = at + 1; p < s.size(); ++p) {
        if (s[p] == '>')
            return p;
        bool tokenStart = std::isspace(static_cast<unsigned char>(s[p - 1])) || s[p - 1] == '=';
        if ((s[p] == '"' || s[p] == '\'') && tokenStart && p > at + 1) {
            size_t close = s.find(s[p], p + 1);
            if (close == std::string::npos)
                return s.find('>', at);
            p = close;
        }
    }
    return std::string::npos;
}

// The words a reader of the page sees, found without the parser: the text
// outside tags, comments and declarations, without SCRIPT and STYLE bodies
// and the TITLE, with TEXTAREA and PLAINTEXT text as text. Words are split
// at white space and at tags that break a line; inline and unknown tags
// join what is on either side, as a browser shows it. In the double-byte page a line end
// between two double-byte characters joins them, as the editor reads it.
// A byte that begins no character of the code page, and the byte the
// reader takes for the mark of an escaped "&", are no part of a word.
// References decode as the reader decodes them; one the reader keeps as
// written stands for itself as "&name;" marked, so that it differs from the
// same letters written as text ("&amp;name;"). A document's HTML, HEAD and
// BODY tags join what is on either side, a fragment's part it.
inline std::vector<std::string> visibleWords(const std::string& page, bool fragment = false)
{
    static const std::set<std::string> joining = {
        "A", "B", "BIG", "BLINK", "CITE", "CODE", "DFN", "EM", "FONT", "I", "IMG", "KBD", "S", "SAMP", "SMALL",
        "STRIKE", "STRONG", "SUB", "SUP", "TT", "U", "VAR", "MAP", "AREA", "NOBR", "WBR", "SPACER", "BASEFONT"};
    std::string text;   // the words, separated by blanks
    // An "&" the writer writes as it stands: it begins "&#" digits ";",
    // "&#x" hex digits ";" or a letter, letters and digits, and ";".
    const auto completeReference = [](const std::string& t, size_t i) {
        size_t p = i + 1;
        const auto digit = [&](bool hex) {
            return p < t.size() && (hex ? std::isxdigit(static_cast<unsigned char>(t[p]))
                                        : std::isdigit(static_cast<unsigned char>(t[p])));
        };
        if (p < t.size() && t[p] == '#') {
            ++p;
            const bool hex = p < t.size() && (t[p] == 'x' || t[p] == 'X');
            p += hex ? 1 : 0;
            const size_t digits = p;
            while (digit(hex))
                ++p;
            return p > digits && p < t.size() && t[p] == ';';
        }
        if (p >= t.size() || !std::isalpha(static_cast<unsigned char>(t[p])))
            return false;
        while (p < t.size() && std::isalnum(static_cast<unsigned char>(t[p])))
            ++p;
        return p < t.size() && t[p] == ';';
    };
    // References decoded in one text token.
    const auto decode = [&](const std::string& t) {
        for (size_t i = 0; i < t.size();) {
            if (t[i] != '&') {
                text += t[i++];
                continue;
            }
            int byte = 0;
            int n = ElemBase::DecodeReference(t.c_str() + i, &byte);
            if (n > 0) {
                if (byte > 0)
                    text += static_cast<char>(byte);
                i += static_cast<size_t>(n);
                continue;
            }
            text += completeReference(t, i) ? "\x01" : "";
            text += '&';
            ++i;
        }
    };
    // One text as the reader reads it: the text tokens between two of the
    // tokens it keeps (the tags it drops join the texts on either side).
    // Each token's references are decoded by themselves, with the mark
    // bytes the page holds where they stand (one between an "&" and a name
    // ends the reference), and the marks then go; a byte that begins no
    // character of the joined text (marks left out) goes before that.
    std::vector<std::string> pending;   // the text tokens since the last token kept
    bool pendingPreformatted = false;   // they stand in preformatted text
    // Where preformatted text lies in the text, in order: the reader keeps
    // its line ends as they stand.
    std::vector<std::pair<size_t, size_t>> preformattedAt;
    const auto endText = [&] {
        const size_t textFrom = text.size();
        const char mark = ElemBase::kAmpersandMark;
        std::string joined;
        for (const std::string& piece : pending)
            std::copy_if(piece.begin(), piece.end(), std::back_inserter(joined), [&](char c) { return c != mark; });
        std::vector<bool> drop(joined.size(), false);
        for (size_t i = 0; i < joined.size();) {
            const int n = qlmCharLength(joined.c_str() + i, joined.size() - i);
            drop[i] = n < 1;
            i += n >= 1 ? static_cast<size_t>(n) : 1;
        }
        size_t at = 0;
        for (const std::string& piece : pending) {
            std::string kept;
            for (char c : piece)
                if (c == mark || !drop[at++])
                    kept += c;
            const size_t from = text.size();
            decode(kept);
            text.erase(std::remove(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), mark), text.end());
        }
        if (pendingPreformatted && text.size() > textFrom)
            preformattedAt.emplace_back(textFrom, text.size());
        pending.clear();
    };
    bool* closesMap = nullptr;   // text ends an open MAP (set below)
    // The kinds of the elements the reader holds open, as their tags and
    // the content model tell: text closes those that cannot hold it, a start
    // tag those that cannot hold its element, an end tag those up to its own.
    // An element closed by what it cannot hold ends where its end tag would:
    // unless it joins what follows (an inline element, a map), it parts the
    // words there as its end tag does (an OPTION or a PRE closed by an
    // inline element, a SELECT by text).
    std::vector<int> open;
    const auto closeFor = [&](int kind) {
        bool parts = false;
        while (!open.empty() && !Parser::CanContain(open.back(), kind)) {
            parts = parts || !joining.count(ElemBase::TagName(open.back()));
            open.pop_back();
        }
        if (parts)
            text += ' ';
    };
    // A character other than white space (a byte that begins none is no
    // text of the reader's, nor is the mark of an escaped "&").
    const auto holdsText = [](const std::string& piece) {
        for (size_t i = 0; i < piece.size();) {
            const int n = qlmCharLength(piece.c_str() + i, piece.size() - i);
            if (n >= 1 && !std::isspace(static_cast<unsigned char>(piece[i])) && piece[i] != ElemBase::kAmpersandMark)
                return true;
            i += n >= 1 ? static_cast<size_t>(n) : 1;
        }
        return false;
    };
    // The texts since the last token kept are one text: a lead byte at the
    // end of one and a trail byte at the start of the next are a character.
    const auto addText = [&](const std::string& piece) {
        pending.push_back(piece);
        std::string joined;
        for (const std::string& each : pending)
            std::copy_if(each.begin(), each.end(), std::back_inserter(joined),
                         [](char c) { return c != ElemBase::kAmpersandMark; });
        // In preformatted text white space is text too, and closes what
        // cannot hold text (a map among them).
        const bool preformatted = std::any_of(open.begin(), open.end(), [](int kind) {
            return kind == TezELM_PRE || kind == TezELM_TEXTAREA || kind == TezELM_PLAINTEXT;
        });
        const auto holdsCharacter = [](const std::string& piece) {
            for (size_t i = 0; i < piece.size();) {
                const int n = qlmCharLength(piece.c_str() + i, piece.size() - i);
                if (n >= 1)
                    return true;
                i += 1;
            }
            return false;
        };
        pendingPreformatted = preformatted;
        if (holdsText(joined) || (preformatted && holdsCharacter(joined))) {
            closeFor(TezELM_CDATA);
            if (closesMap)
                *closesMap = false;
        }
    };
    // Where in the text an element the reader keeps joins two texts: a line
    // end there is no line end inside one text.
    std::vector<size_t> joinedAt;
    std::vector<size_t> emptyVerbatimAt;   // where an empty verbatim block stood
    // The ">" that closes a comment begun at "<!--": the first ">" after
    // a "--", directly or after white space; npos without one.
    const auto commentEnd = [&](size_t lt) {
        size_t from = lt + 2;
        for (;;) {
            size_t dashes = page.find("--", from);
            if (dashes == std::string::npos)
                return dashes;
            size_t r = dashes + 2;
            if (r < page.size() && page[r] == '-') {
                from = dashes + 1;
                continue;
            }
            while (r < page.size() && std::isspace(static_cast<unsigned char>(page[r])))
                ++r;
            if (r < page.size() && page[r] == '>')
                return r;
            from = r;
        }
    };
    // The next "<" that begins markup (a "<" that ends the page begins none).
    const auto nextTag = [&](size_t from) {
        const auto begins = [&](size_t lt) {
            const char c = lt + 1 < page.size() ? page[lt + 1] : '\0';
            return std::isalpha(static_cast<unsigned char>(c)) || c == '/' || c == '!' || c == '?';
        };
        size_t lt = page.find('<', from);
        while (lt != std::string::npos && !begins(lt))
            lt = page.find('<', lt + 1);
        return lt;
    };
    // The upper-case name of the tag begun at lt that ends at gt.
    const auto tagName = [&](size_t lt, size_t gt) {
        size_t nameAt = lt + (page[lt + 1] == '/' ? 2 : 1);
        size_t nameEnd = nameAt;
        while (nameEnd < gt && std::isalnum(static_cast<unsigned char>(page[nameEnd])))
            ++nameEnd;
        std::string name = page.substr(nameAt, nameEnd - nameAt);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    // The reader's own kinds (IML, CDATA, COMMENT, UNKNOWN) are unknown
    // tags in a page.
    const auto isKnown = [](const std::string& name) {
        const int kind = elemKindOfName(name.c_str(), static_cast<int>(name.size()));
        return kind >= 0 && kind <= TezELM_WBR;
    };
    bool mapOpen = false;   // a MAP start tag, and since then only AREAs and blanks
    closesMap = &mapOpen;
    size_t p = 0;
    while (p < page.size()) {
        size_t lt = nextTag(p);
        addText(page.substr(p, lt == std::string::npos ? std::string::npos : lt - p));
        if (lt == std::string::npos)
            break;
        // A comment never closed ends with the page; a declaration or a tag
        // without ">" is text to the end.
        if (page.compare(lt, 4, "<!--") == 0) {
            size_t end = commentEnd(lt);
            endText();
            text += ' ';
            p = end == std::string::npos ? page.size() : end + 1;
            continue;
        }
        // Verbatim text, to its end tag or the end of the page.
        if (page.compare(lt, 6, "<ASIS>") == 0) {
            size_t end = page.find("</ASIS>", lt + 6);
            endText();
            const std::string verbatim = page.substr(lt + 6, end == std::string::npos ? std::string::npos : end - lt - 6);
            if (!verbatim.empty()) {   // text: it closes an open map too
                closeFor(TezELM_CDATA);
                mapOpen = false;
            }
            // An empty block leaves the texts on either side one text, in
            // which a line end joins double-byte characters, but no
            // character of the reader's spans it.
            (verbatim.empty() ? emptyVerbatimAt : joinedAt).push_back(text.size());
            text += verbatim;
            if (!verbatim.empty())
                joinedAt.push_back(text.size());
            p = end == std::string::npos ? page.size() : end + 7;
            continue;
        }
        size_t gt = page[lt + 1] == '!' ? page.find('>', lt) : tagEnd(page, lt);   // a declaration: its first ">"
        if (gt == std::string::npos) {
            addText(page.substr(lt));
            break;
        }
        const std::string name = tagName(lt, gt);
        const bool isEnd = page[lt + 1] == '/' && name != "BR";   // "</BR>" is read as a line break
        p = gt + 1;
        bool known = isKnown(name);
        // A document's reader drops its HTML, HEAD and BODY tags, and every
        // reader its declarations: the texts on either side meet.
        bool dropped = (!fragment && (name == "HTML" || name == "HEAD" || name == "BODY")) ||
                       (!known && !Parser::keepUnknownTags) || page[lt + 1] == '!';
        if (dropped)
            continue;
        endText();
        // A MAP and an AREA part what is on either side where they stay (in
        // a fragment, and an AREA outside a MAP), and so does a MAP end tag
        // that closes nothing (the reader puts a blank in its place); a
        // document's maps go to the end of its body and the texts around
        // them meet.
        const bool parts = name == "MAP" ? fragment || (isEnd && !mapOpen) : name == "AREA" && (fragment || !mapOpen);
        // An end tag whose element is not open closes nothing, and the
        // reader drops it, as it drops a link in a link. One that closes an
        // element that parts words closes it where it stands, as the end tag
        // the writer writes for that element does.
        const int kind = known ? elemKindOfName(name.c_str(), static_cast<int>(name.size())) : TezELM_UNKNOWN;
        bool closesNothing = false, nestedLink = false, closesParting = false;
        if (known && isEnd) {
            const auto at = std::find(open.rbegin(), open.rend(), kind);
            closesNothing = at == open.rend();
            for (auto in = open.rbegin(); !closesNothing && in != at; ++in) {
                const bool mapMoves = *in == TezELM_MAP && !fragment;
                closesParting = closesParting || (!joining.count(ElemBase::TagName(*in)) && !mapMoves);
            }
            if (!closesNothing)
                open.erase(std::prev(at.base()), open.end());
        } else if (known) {
            nestedLink = kind == TezELM_A && std::find(open.begin(), open.end(), TezELM_A) != open.end();
            if (!nestedLink) {
                closeFor(kind);
                if (!Parser::CanContain(kind, TezELM_END))
                    open.push_back(kind);
            }
        }
        // A kept unknown tag stays in the map, as an AREA does, and so do an
        // end tag that closes nothing and a nested link.
        if (known && !(name == "AREA" && !isEnd) && !(closesNothing && name != "MAP") && !nestedLink)
            mapOpen = name == "MAP" && !isEnd;
        if (!known || (joining.count(name) && !parts && !closesParting)) {
            joinedAt.push_back(text.size());
            continue;
        }
        text += ' ';
        if (isEnd || page[lt + 1] == '!' || page[lt + 1] == '?')
            continue;
        // Text to its end tag or the end of the page, markup and all.
        if (name == "PLAINTEXT") {
            size_t end = findNoCase(page, p, "</PLAINTEXT>");
            addText(page.substr(p, end == std::string::npos ? std::string::npos : end - p));
            p = end == std::string::npos ? page.size() : end;
            continue;
        }
        const char* ends[] = {"SCRIPT", "</SCRIPT>", "STYLE", "</STYLE>", "TITLE", "</TITLE>", "TEXTAREA", "</TEXTAREA>"};
        for (int i = 0; i < 8; i += 2) {
            if (name != ends[i])
                continue;
            size_t end = findNoCase(page, p, ends[i + 1]);
            if (end == std::string::npos && i >= 2) {
                if (i >= 4)   // a TITLE or TEXTAREA never closed ends where it begins
                    open.pop_back();
                // Never closed: read as markup. The text a STYLE holds up
                // to the first known start tag is no part of the page's
                // words: the unknown tags, comments, declarations, end tags
                // (which close nothing in it, but for its own; "</BR>" is
                // read as a start tag), a document's HTML, HEAD and
                // BODY tags and verbatim blocks before it stay in it, and so
                // does a tag never closed, text to the end.
                if (i == 2) {
                    size_t next = nextTag(p);
                    for (; next != std::string::npos; next = nextTag(next + 1)) {
                        const bool comment = page.compare(next, 4, "<!--") == 0;
                        const bool verbatim = page.compare(next, 6, "<ASIS>") == 0;
                        const size_t close = comment    ? commentEnd(next)
                                             : verbatim ? page.find("</ASIS>", next)
                                             : page[next + 1] == '!' ? page.find('>', next)
                                                                     : tagEnd(page, next);
                        if (close == std::string::npos) {
                            next = std::string::npos;
                            break;
                        }
                        const std::string tag = tagName(next, close);
                        const bool endTag = page[next + 1] == '/' && tag != "STYLE" && tag != "BR";
                        const bool stays = page[next + 1] == '!' || endTag || verbatim || !isKnown(tag) ||
                                           (!fragment && (tag == "HTML" || tag == "HEAD" || tag == "BODY"));
                        if (!stays)
                            break;
                        next = verbatim ? close + 6 : close;
                    }
                    p = next == std::string::npos ? page.size() : next;
                }
                break;
            }
            if (name == "TEXTAREA")
                addText(page.substr(p, end - p));
            p = end == std::string::npos ? page.size() : end;
        }
    }
    endText();
    std::vector<std::string> words;
    std::string word;
    int lastLength = 0;   // of the last character of the word
    for (size_t i = 0; i <= text.size(); ++i) {
        bool white = i < text.size() && std::isspace(static_cast<unsigned char>(text[i]));
        if (i < text.size() && !white) {
            int n = qlmCharLength(text.c_str() + i, text.size() - i);
            // No character of the reader's spans two texts (verbatim text
            // keeps its bytes as they stand).
            if (n == 2 && (std::binary_search(joinedAt.begin(), joinedAt.end(), i + 1) ||
                           std::binary_search(emptyVerbatimAt.begin(), emptyVerbatimAt.end(), i + 1)))
                n = -1;
            // A byte that begins no character, and the mark of an escaped
            // "&" (no character of the text either): the reader drops them.
            if (n < 1 || text[i] == ElemBase::kAmpersandMark)
                continue;
            word.append(text, i, static_cast<size_t>(n));
            i += static_cast<size_t>(n) - 1;
            lastLength = n;
            continue;
        }
        // A line end between two double-byte characters of one text joins
        // them, but for one of preformatted text.
        const auto preformatted = [&] {
            auto after = std::upper_bound(preformattedAt.begin(), preformattedAt.end(), std::make_pair(i, ~size_t(0)));
            return after != preformattedAt.begin() && std::prev(after)->second > i;
        };
        size_t lineEnd = i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        const auto oneText = [&] {   // joinedAt is in order
            auto at = std::lower_bound(joinedAt.begin(), joinedAt.end(), i);
            return at == joinedAt.end() || *at > i + lineEnd;
        };
        if (white && (text[i] == '\n' || lineEnd == 2) && lastLength == 2 && i + lineEnd < text.size() && oneText() &&
            qlmCharLength(text.c_str() + i + lineEnd, text.size() - i - lineEnd) == 2 && !preformatted()) {
            i += lineEnd - 1;
            continue;
        }
        if (!word.empty())
            words.push_back(word);
        word.clear();
        lastLength = 0;
    }
    return words;
}

} // namespace qlmtest

#endif
