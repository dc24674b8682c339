// Str: the string class of every subsystem.
//
// A value: a buffer of exactly length + 1 bytes, always NUL-terminated, never
// null ("" when empty), copied on construction and assignment, never shared
// with another Str. Every change allocates a buffer of the new exact size.
// Bytes are in the process code page; case changes step over double-byte
// characters (qlmCharLength), and only ASCII letters change case.
//
// Empty strings all point at one static NUL byte instead of owning a 1-byte
// heap block each: element nodes carry many absent attributes, and a heap
// block per empty field would multiply the memory of a document tree.
// Nobody may write anything but NUL through the text of an empty Str.
//
// Out of memory ends the program with a message: no caller could go on.
#ifndef QLM_TEZ_BASE_STR_H
#define QLM_TEZ_BASE_STR_H

class Str {
public:
    Str();
    Str(const char* s);                 // null gives ""
    Str(const char* s, int n);          // at most n bytes, stopping at a NUL
    Str(const Str& other);
    explicit Str(int value);            // decimal, "-" for negative values
    ~Str();

    Str& operator=(const Str& other);
    Str& operator=(const char* s);      // null gives ""

    operator const char*() const { return text; }
    char* Text() const { return text; }
    int Length() const { return length; }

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

private:
    void assign(const char* s, int n);
    void append(const char* s, int n);
    void release();

    char* text;
    int length;
};

Str operator+(const Str& a, const Str& b);

#endif
