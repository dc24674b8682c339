// ElemBase: the base of the document element nodes.
//
// One node per element, text run, comment or preserved unknown tag; one
// class per kind derives from it (Elem.h). A node owns its Str fields and
// nothing else: the four links are plain pointers, and a list or tree is
// destroyed as a whole by the writer's DeleteTree. Nodes are made with new
// and destroyed through the virtual destructor.
//
// Reading a tag: the attribute reader walks the tag text as written; each
// value it takes is decoded (character references) on its own, and what no
// field took stays in the other-attributes text exactly as written. Writing
// escapes what the reader would decode, so a value survives write and read.
//
// Parsing and writing run on the user-interface thread only: the serial
// counter and the output column below are process-wide and not locked.
#ifndef QLM_TEZ_BASE_ELEMBASE_H
#define QLM_TEZ_BASE_ELEMBASE_H

#include "tez/base/ElemKind.h"
#include "tez/base/NodePool.h"
#include "tez/base/Str.h"

#include <cstddef>

class Spool;

class ElemBase {
public:
    // The value of an attribute given without one ("<DL COMPACT>"); written
    // back as the bare name.
    static const char* const kCompact;   // "@compact@"
    // In a text, this byte before an "&" says that the page wrote the "&"
    // escaped ("&amp;trade;") although what follows reads like a reference
    // the reader keeps as written ("&trade;"): the writers write the pair as
    // "&amp;", so the text shows the same after a save. Only such an "&"
    // carries it (pages that explain references); it is no character of the
    // text: what shows or copies the text leaves it out.
    static const char kAmpersandMark = '\x1f';

    // The serial of the next node made; 1000 when the program starts.
    static int serialCounter;
    // Bytes written on the current output line: the tag writers add what
    // they append, the text writer breaks lines by it, the HTML writer
    // resets it when it starts a line.
    static int outputColumn;

    // The pointers first and the small fields packed at the end, so that a
    // node wastes no padding: trees have tens of thousands of nodes.
    ElemBase* next;           // next sibling
    ElemBase* prev;           // previous sibling
    ElemBase* parent;
    ElemBase* firstChild;
    Str klass;                // CLASS
    Str id;                   // ID
    int serial;               // from serialCounter when made; never reused
    int sourceLine;           // line of the token in the parsed text; 0 otherwise
    int boxLink;              // set by the display box built from the node to its serial
    // Columns the text writer counts up to, small as output lines are: two
    // halves of a word, so that the fields of the node classes fill the
    // rest of the base's last word.
    short wrapColumn;         // 70: the text writer breaks lines at white space past it
    short lineLimit;          // 1000: ... and between double-byte characters past it
    ElemKind kind;
    unsigned char state;      // 0 made by code, 1 start tag or other token, 2 end tag, 4 destroyed
    unsigned char inHead;     // 1 on a SCRIPT start tag that stood inside HEAD

    virtual ~ElemBase();
    // Nodes live in the node pool (NodePool.h); new and delete work as usual.
    static void* operator new(size_t size) { return NodePool::Allocate(size); }
    static void operator delete(void* node, size_t size) { NodePool::Free(node, size); }
    // Appends the start tag (or the text of a text-content node) to the
    // spool and advances outputColumn.
    virtual void WriteStart(Spool* spool) = 0;
    // Appends the end tag; nothing for text-content nodes.
    virtual void WriteEnd(Spool* spool) = 0;

    const char* TagName() const { return TagName(kind); }
    // The upper-case tag name of a kind ("CDATA", "COMMENT", "UNKNOWN",
    // "IML" included); "" for a value that names no kind.
    static const char* TagName(int kind);

    // A new array (freed by the caller with delete[]) holding the text with
    // its character references replaced. Null gives "".
    static char* DecodeEntities(const char* text);
    // The decoded text of length bytes at text, with kAmpersandMark before
    // each "&" that the writers must escape although it reads like a kept
    // reference; a mark byte in the text itself is dropped.
    static Str DecodeText(const char* text, int length);
    // The decoded attribute value of length bytes at text: as text, except
    // that a named reference without ";" before "=" stays as written, so
    // that query strings ("a?x=1&copy=2") survive; nothing is marked (links
    // and labels are read by the display as they stand), but a mark byte in
    // the value itself is dropped too.
    static Str DecodeAttributeValue(const char* text, int length);
    // At "&": the number of bytes of the character reference that starts
    // there, with the byte it stands for in *byte (-1: it stands for nothing
    // and is dropped, as "&#0;"); 0 when the text stays as written. A named
    // reference counts only when its name is complete; a numeric one is
    // one to three digits and ";", up to 255; a reference whose byte is no
    // character of its own in the process code page stays as written.
    static int DecodeReference(const char* at, int* byte);
    // What the writers put for the byte at p: the reference for a double
    // quote, "&", "<" or ">", or null when the byte is written as it is.
    // An "&" that begins a complete reference the reader keeps as written
    // ("&hellip;", "&#8212;") stays, so the page keeps its reference.
    static const char* EscapeOf(const char* p);
    // As EscapeOf, with kAmpersandMark understood: a mark and its "&" give
    // "&amp;" and a mark without one gives "". *consumed is the number of
    // bytes the result stands for.
    static const char* EscapeAt(const char* p, int* consumed);

    // Takes the first attribute NAME (compared without regard to case) out
    // of a modifiable tag text: its decoded value, kCompact for a bare
    // attribute, or null when there is none. What it took is blanked in the
    // text. The result is valid until the next call on the same thread.
    static const char* GetAttribute(char* text, const char* NAME);
    // Turns, in place, a tag text whose known attributes were taken into the
    // other-attributes text: the tag name and surrounding blanks dropped,
    // runs of blanks reduced to one. Returns text.
    static char* OtherAttributes(char* text);
    // Token types of ScanToken.
    enum { kQuoted = 0, kWord = 1, kEquals = 2, kEnd = 3 };
    // Reads the next token of a tag text at *position into *token and moves
    // *position past it: a value in double or single quotes (without them),
    // a bare word, an equals sign, or the end.
    static int ScanToken(const char** position, Str* token);
    // 0 when the names are equal without regard to ASCII case, else the
    // difference of the first differing folded bytes.
    static int CompareNames(const char* a, const char* b);
    // Appends " name", then ="value" with the value escaped, unless the
    // value is kCompact; nothing for a null or empty value.
    static void WriteAttribute(Spool* spool, const char* name, const char* value);
    // Appends the value with what the reader would decode escaped (for a
    // quoted attribute value); returns the number of bytes appended.
    static int AppendEscaped(Spool* spool, const char* value);
    // The same for the length bytes at value (which end at a NUL, should one
    // stand among them); value[length] ends the text or goes on with it, as
    // a reference that begins at "&" is read to its end.
    static int AppendEscaped(Spool* spool, const char* value, int length);

protected:
    // Inline: every node of a page is made through it.
    explicit ElemBase(ElemKind k)
        : next(nullptr), prev(nullptr), parent(nullptr), firstChild(nullptr), serial(serialCounter++),
          sourceLine(0), boxLink(0), wrapColumn(70), lineLimit(1000), kind(k), state(0), inHead(0)
    {
    }
    // A copy (callers write a changed copy of a node, or one without its
    // siblings) is a node of its own: it takes a new serial and has no box
    // link; everything else, the links included, is copied.
    ElemBase(const ElemBase& other);
    // Assignment copies the same fields; the node keeps its serial and box link.
    ElemBase& operator=(const ElemBase& other);
};

#endif
