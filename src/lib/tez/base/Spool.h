// Spool: the growable output text into which element nodes and the HTML
// writer write markup.
//
// The buffer starts at 256 bytes and doubles whenever an append would not
// fit (one byte always stays for the NUL), so writing a whole document costs
// a logarithmic number of copies. The text is always NUL-terminated and never
// holds a NUL of its own: NUL bytes given to Append are dropped.
#ifndef QLM_TEZ_BASE_SPOOL_H
#define QLM_TEZ_BASE_SPOOL_H

class Spool {
public:
    Spool();
    ~Spool();
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    void Append(char c)
    {
        if (!c)
            return;
        if (end - buffer + 1 >= capacity)
            reserve(1);
        *end++ = c;
        *end = 0;
    }
    void Append(const char* s);
    // The n bytes at s (which hold no NUL).
    void Append(const char* s, int n);

    // The text so far; "" after Detach.
    const char* Text() const { return buffer ? buffer : ""; }
    int Length() const { return static_cast<int>(end - buffer); }
    int Capacity() const { return capacity; }

    // Hands the buffer to the caller, who frees it with delete[]. A detached
    // Spool that is appended to again starts a new buffer.
    char* Detach();

private:
    void reserve(int n);

    char* buffer;
    char* end;       // the NUL that ends the text
    int capacity;
};

#endif
