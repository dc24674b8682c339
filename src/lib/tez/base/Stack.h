// Stack: the stack of element kinds with which the parser and the writer
// track the open elements.
//
// It starts with the capacity it is made with and doubles when a push finds
// it full, so a document nested deeper than the first capacity keeps every
// kind: a dropped kind would make later pops close the wrong elements.
// Only when memory for a larger array cannot be had is a value dropped, with
// the overflow line on the standard error stream.
#ifndef QLM_TEZ_BASE_STACK_H
#define QLM_TEZ_BASE_STACK_H

class Stack {
public:
    explicit Stack(int n);   // capacity n, or 0 when the array cannot be had
    ~Stack();
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    // Inline: the parser pushes and pops a kind for every element.
    void Push(int value)
    {
        if (top == base + capacity && !grow()) {
            overflow();
            return;
        }
        *top++ = value;
    }
    // The top value, removed; 0 and the underflow line when empty.
    int Pop()
    {
        if (top == base) {
            underflow();
            return 0;
        }
        return *--top;
    }
    // 1 when any entry equals the value (searched from the top), else 0.
    int Contains(int value) const;

    int Size() const { return static_cast<int>(top - base); }
    // The top value, left in place; 0 when empty.
    int Top() const { return top != base ? top[-1] : 0; }
    int Capacity() const { return capacity; }

private:
    int grow();
    void overflow() const;
    void underflow() const;

    int capacity;
    int* base;
    int* top;    // one past the last pushed entry
};

#endif
