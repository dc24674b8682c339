// Gardener: turns an element tree back into HTML text, and destroys trees.
//
// The nodes write their own tags and text; the Gardener decides the order,
// the line breaks, the indentation and which optional end tags are left
// out. Its output reads back into the same tree: inside PRE, SCRIPT, STYLE,
// TEXTAREA and PLAINTEXT nothing is added to the content, and an optional
// end tag is written when the next sibling could otherwise move into the
// element. Trees are walked without recursion, so any depth is written, and
// the indentation stops growing past a fixed depth, so the text written is
// linear in the size of the tree.
//
// User-interface thread only: the output column is process-wide.
#ifndef QLM_TEZ_BASE_GARDENER_H
#define QLM_TEZ_BASE_GARDENER_H

class ElemBase;
class Spool;

class Gardener {
public:
    Gardener();
    ~Gardener();
    Gardener(const Gardener&) = delete;
    Gardener& operator=(const Gardener&) = delete;

    // The HTML of the node, its descendants and its following siblings, in
    // a new array the caller frees with delete[]; "" for null. The tree is
    // not changed.
    char* Write(ElemBase* first);
    // Destroys every node of the sibling list with all its descendants;
    // null does nothing.
    static void DeleteTree(ElemBase* first);
    // As Parser::CanContain: with TezELM_END as the child, non-zero when the
    // parent is an empty element.
    static int CanContain(int parent, int child);

private:
    bool enter(ElemBase* node, int level, unsigned layout);
    static bool isStyleBody(const ElemBase* text);
    void writeStyleBody(ElemBase* text);
    void leave(ElemBase* node, int level, unsigned layout, bool endTag);
    bool writesEndTag(const ElemBase* node, unsigned layout) const;
    bool insidePreformatted() const { return preformattedOpen > 0; }
    void startLine();
    void blankLine();
    void indent(int level);

    Spool* output;       // during a write
    int lineState;       // 0 mid-line, 1 at a line start, 2 after a blank line
    int preformattedOpen;   // open PRE, SCRIPT, STYLE, TEXTAREA and PLAINTEXT elements
    int textContentOpen;    // open TITLE and TEXTAREA elements
};

#endif
