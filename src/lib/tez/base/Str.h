// Str: the string class of every subsystem.
//
// A value: a text of its length and a NUL, never null ("" when empty),
// copied on construction and assignment, never shared with another Str.
// Every change allocates a buffer of the new exact size.
// Bytes are in the process code page; case changes step over double-byte
// characters (qlmCharLength), and only ASCII letters change case.
//
// A Str is one pointer: the length is kept in the block, just before the
// text; blocks come from the node pool (NodePool.h). Empty strings all point at one static empty text instead of
// owning a heap block each. Element nodes carry many Str fields, most of
// them absent attributes, and both keep a document tree small. Nobody may
// write anything but NUL through the text of an empty Str. For the same
// reason a Str moved from is left "", and Truncate may leave room after the
// NUL.
//
// Out of memory ends the program with a message: no caller could go on.
#ifndef QLM_TEZ_BASE_STR_H
#define QLM_TEZ_BASE_STR_H

class Str {
public:
    // Inline, as is the destructor: a node makes and destroys a Str per
    // attribute it knows, most of them empty.
    Str() : text(emptyBlock.text) {}
    Str(const char* s);                 // null gives ""
    Str(const char* s, int n);          // at most n bytes, stopping at a NUL
    // The n bytes at s, which the caller knows to hold no NUL (the readers
    // of pages, which have looked at every byte already).
    static Str FromBytes(const char* s, int n);
    Str(const Str& other);
    // Takes the other's text; the other is left "" (no allocation either way).
    Str(Str&& other) noexcept : text(other.text) { other.text = emptyBlock.text; }
    explicit Str(int value);            // decimal, "-" for negative values
    ~Str()
    {
        if (text != emptyBlock.text)
            release();
    }

    Str& operator=(const Str& other);
    Str& operator=(Str&& other) noexcept
    {
        if (this != &other) {
            if (text != emptyBlock.text)
                release();
            text = other.text;
            other.text = emptyBlock.text;
        }
        return *this;
    }
    Str& operator=(const char* s);      // null gives ""

    operator const char*() const { return text; }
    char* Text() const { return text; }
    int Length() const { return reinterpret_cast<const int*>(text)[-1]; }

    // The byte at i, unchecked: callers keep 0 <= i <= Length().
    char& At(int i) { return text[i]; }
    char At(int i) const { return text[i]; }
    char& operator[](int i) { return text[i]; }
    char operator[](int i) const { return text[i]; }

    Str& operator+=(char c);            // a NUL byte is ignored
    Str& operator+=(const char* s);     // null is ignored
    Str& operator+=(const Str& other);

    // count bytes from pos; "" when pos < 0, count < 0 or the range runs
    // past the end.
    Str SubStr(int pos, int count) const;

    // Byte-wise: 0 when equal, else the first differing bytes' difference
    // (this minus other, as unsigned bytes) truncated to signed 8 bits.
    // A null text compares as "": 1 for a non-empty string, else 0.
    int Compare(const char* s) const;
    int Compare(const Str& other) const;

    // ASCII letters folded; the common part decides, then the lengths, so
    // texts of different lengths never compare equal. Null counts as "".
    int CompareNoCase(const char* s) const;
    int CompareNoCase(const Str& other) const;
    static int CompareNoCase(const char* a, const char* b);

    // In place, ASCII letters only; double-byte characters are stepped over,
    // and the walk stops at the first byte that begins no valid character.
    void ToLower();
    void ToUpper();

    // Cuts the text to its first n bytes in place (0 <= n <= Length()), for
    // code that rewrites a text into fewer bytes through Text(); the buffer
    // keeps its size.
    void Truncate(int n);

private:
    // The block every empty Str points at: a length of 0 and the NUL (the
    // size of a block is known only to the code that frees it).
    struct EmptyBlock {
        int size;
        int length;
        char text[4];
    };
    static EmptyBlock emptyBlock;

    void assign(const char* s, int n);
    void append(const char* s, int n);
    void release();
    void setLength(int n) { reinterpret_cast<int*>(text)[-1] = n; }

    char* text;   // the text of a block {int size; int length; char text[length + 1]}
};

Str operator+(const Str& a, const Str& b);

#endif
