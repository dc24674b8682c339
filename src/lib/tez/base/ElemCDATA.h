// ElemCDATA: a run of character data, and the system's HTML text escaper.
//
// The text is held decoded. Its writer escapes the double quote, "&", "<"
// and ">" and, while the wrap flag is set, breaks lines at white space past
// the wrap column (70), and between two double-byte characters past the
// line limit (1000); words are never split. The editor also uses it alone
// to escape a text for display: clear the wrap flag, write into a Spool.
#ifndef QLM_TEZ_BASE_ELEMCDATA_H
#define QLM_TEZ_BASE_ELEMCDATA_H

#include "tez/base/ElemBase.h"

#include <string>

class ElemCDATA : public ElemBase {
public:
    // The two flags first, and small: they fill the space the base part
    // leaves (a page holds tens of thousands of texts).
    short wrap;       // 1: the writer may break lines; set back to 1 after each write
    short verbatim;   // 1: the raw text of an ASIS block: kept and written as it is
    Str text;       // the characters, references decoded

    ElemCDATA();
    // The text with its character references decoded; null gives "".
    explicit ElemCDATA(const char* text);

    // Collapses each run of white space to one blank; drops leading white
    // space (keeping one blank when the previous kind is inline) and a
    // trailing blank (unless the next kind is inline), and a line end (a
    // line feed, or a carriage return and a line feed) between two
    // double-byte characters. Verbatim text is left alone.
    void Normalize(int previousInline, int nextInline);

    // Appends a text to the text it now follows, as the reader joins two
    // texts that a dropped tag or a repair parted: an "&" at the end of
    // *whole that only the join makes read like a kept reference ("&b" and
    // ";") was the page's own "&" and gets kAmpersandMark, so that it is
    // written escaped and reads back the same.
    static void AppendJoined(std::string* whole, const Str& more);

    void WriteStart(Spool* spool) override;
    void WriteEnd(Spool* spool) override;
};

#endif
