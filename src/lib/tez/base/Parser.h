// Parser: turns HTML text into a tree of element nodes, repaired against
// the content model.
//
// It accepts every input. The tokenizer cuts the text into tokens, each
// already an element node; the tree builder places them, closing elements
// whose end tags are missing, moving what an element may not hold up to an
// ancestor that may, and dropping stray end tags and nested links; a
// document then gets its HTML, HEAD and BODY skeleton and has its client-side
// image maps moved to the end of BODY. Every repair is noted as a
// "line N: ..." message in the message log of the parse.
//
// A Parser is made once and used for any number of parses, on the
// user-interface thread only. The result of a parse belongs to the caller,
// who frees it with Gardener::DeleteTree.
#ifndef QLM_TEZ_BASE_PARSER_H
#define QLM_TEZ_BASE_PARSER_H

#include "tez/base/ElemKind.h"
#include "tez/base/Spool.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ElemBase;
class ElemCDATA;
class Stack;
struct TagAttribute;

class Parser {
public:
    // Program-wide: tags the parser does not know become UNKNOWN nodes
    // ("> preserved") instead of being dropped ("> ignored"). Set once at
    // start-up from the options; nothing clears it.
    static int keepUnknownTags;

    // The start of the comment the editor writes at the top of every page
    // it saves; the document parser drops it with the comment after it.
    static const char* const kGeneratorPrefix;   // "<!-- Vantrel Quillmere"

    Parser();
    ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // A whole document: the leading comments, if any, followed by an HTML
    // element with HEAD and BODY; null only for a null or empty text.
    ElemBase* ParseDocument(const char* text);
    // A fragment: the list of its top-level nodes (parents null), leading
    // comments first; null for a null or empty text or when nothing is left.
    ElemBase* ParseFragment(const char* text);
    // The messages of the last parse, each line ending with a line feed.
    const char* MessageLog() const { return messageLog.Text(); }
    // Adds a "line N: ..." message to that log, for the repairs that the
    // users of the tree make on their own (the display's box tree).
    void Note(int atLine, const char* message) { note(atLine, {message}); }

    // The next token at *position (moved past it), or null at the end.
    ElemBase* NextToken(const char** position);

    // A new empty node of the kind (state 0, not linked); null for 84 and up.
    static ElemBase* NewElement(int kind);
    static int CanContain(int parent, int child);
    static int IsInline(int kind);
    // Makes child the last child of parent; nothing when either is null.
    static void AppendChild(ElemBase* parent, ElemBase* child);

private:
    void reset();
    // Adds "line N: " and the parts, one after another, and a line feed.
    void note(int atLine, std::initializer_list<std::string_view> parts);
    void passOver(const char* from, const char* to);

    ElemBase* textToken(const char* begin, const char* end);
    // decodes: the text holds what decoding changes (see DecodeText);
    // leadOpen: the text completes a character the text before it began.
    ElemBase* textToken(const char* begin, const char* end, bool decodes, bool leadOpen = false);
    void dropOpenLeadByte();
    ElemBase* plainTextToken(const char** position);
    ElemBase* rawTextToken(const char** position);
    ElemBase* scriptBodyToken(const char** position);
    ElemBase* verbatimToken(const char** position);
    ElemBase* commentToken(const char** position);
    ElemBase* tagToken(const char** position, bool* dropped);
    ElemBase* unterminated(const char** position, const char* what);

    // End tags are made and dropped by the ten thousand: a dropped one is
    // kept for the next end tag of its kind (at most kSpareEndTags a kind).
    static const int kSpareEndTags = 8;
    ElemBase* endTagOf(int kind);
    void dropEndTag(ElemBase* endTag);

    ElemBase* produceToken();
    bool extendList();
    ElemBase* following(ElemBase* token);
    void mergeBody(ElemBase* body);
    ElemBase* Assemble(const char* text, bool isDocument);
    ElemBase* BuildSkeleton(ElemBase* root, bool* joined);
    void PlaceMaps(ElemBase* body);
    // Joins adjacent texts of a list and normalises their edges by their
    // neighbours; returns the list's first node. mapsMove: the list is a
    // document's, whose maps go to the end of the body, so that a blank
    // beside a MAP stays for the texts that will meet there.
    static ElemBase* SettleText(ElemBase* first, bool mapsMove = false);
    // The same for the run of adjacent texts that begins at text, in the
    // list that begins at *first (moved on should the text go); returns the
    // node after the run.
    static ElemBase* SettleTextRun(ElemBase* text, ElemBase** first);
    static ElemBase* settleDocumentTextRun(ElemBase* text, ElemBase** first);
    // The text beside a token of this kind keeps a blank at that edge.
    bool keepsBlankNextTo(int kind) const;

    void Advance();
    void normalizeText(ElemCDATA* text, ElemBase* after);
    bool settleBeforeEndTag(ElemBase* endTag, bool stray);
    void dropStrayEndTag(ElemBase* endTag);
    ElemBase* mergeTextRun(ElemBase* first);
    ElemBase* BuildTree();
    void pushKind(int kind);
    int popKind();
    bool isOpen(int kind) const { return openCount[kind] > 0; }
    bool inPreformatted() const;
    static bool isPreformattedKind(int kind);

    ElemBase* root;              // the root IML while the front of the token list is prepared
    ElemBase* tail;              // the last token of the list read so far
    ElemBase* current;           // the token the builder looks at
    ElemBase* nextToken;         // the token after it: the head of the list still to be read
    ElemBase* firstBody;         // the first BODY tag of a document
    ElemBase* takenMaps;         // MAP elements taken out of BODY
    std::vector<ElemBase*> builtMaps;   // the MAP elements placed in the tree, in document order
    std::vector<ElemBase*> partingMaps; // those of a document that held a comment or white space
    ElemBase* leadingComments;   // comments taken from the front of the list
    std::unique_ptr<Stack> openKinds;
    int openCount[kElemKindCount + 1];   // how often each kind is on openKinds
    int lastKind;                // the kind of the token handed out last
    int kindBeforeLast;          // the kind handed out before it
    // The trailing blank of a text before an end tag waits until the end tag
    // is placed: kept when the end tag is dropped as stray, so that the words
    // on either side stay apart, else removed as it would have been.
    ElemCDATA* blankWaits;       // the text whose blank waits, and the end tag it waits for
    ElemBase* blankWaitsFor;
    ElemBase* blankDroppedBefore;   // an end tag before which white space alone was dropped
    bool afterStrayEndTag;       // the next text follows a dropped end tag that followed text
    // In the double-byte page: the texts last read end in a lead byte, with
    // nothing but dropped tags since, so the next text may complete its
    // character (the list joins texts that only dropped tags parted).
    bool leadByteOpen;
    // The tokenizer dropped that lead byte itself while it read on (before
    // an empty verbatim block, or a text that decodes to nothing), so the
    // token it returns next finds it gone.
    bool leadByteDropped;
    // The code page is double-byte: asked once a parse, not for every text.
    bool doubleByte = false;
    int line;
    int plainTextMode;
    // The kind whose content the next token is, read as text up to its own
    // end tag: SCRIPT and STYLE (kept as they are), TEXTAREA and TITLE
    // (references decoded); TezELM_END when none.
    int rawTextKind;
    int inHead;
    const char* source;          // where the tokenizer goes on in the text
    bool document;               // a document parse (HEAD, BODY, HTML tags handled)
    bool finished;               // the text is used up and the final IML end tag listed
    // A spool: a page may hold as many repairs as tags, and the log of a
    // large one grows past a megabyte.
    Spool messageLog;
    std::string tagText;         // the text of the tag being read
    std::string cleanTagText;    // the same, cleaned of what cannot be written back
    // Where the last search for each quote character began and what it
    // found, so that tags with unclosed quotes do not rescan the page.
    const char* quoteSearchFrom[2];
    const char* quoteFound[2];
    const char* findQuote(const char* from, char quote);
    // The same for the end tags of raw text, in the order of rawTextIndex.
    const char* endTagSearchFrom[3];
    const char* endTagFound[3];
    const char* findRawTextEnd(const char* from, int kind);
    const char* findTagEnd(const char* text, bool* needsCleaning, bool* scannedAll);
    // The attributes of the tag findTagEnd looked at last.
    std::vector<TagAttribute> scanned;
    // The spare end tags of each kind (endTagOf), linked by next.
    ElemBase* spareEndTags[kElemKindCount];
    int spareEndTagCount[kElemKindCount];
};

#endif
