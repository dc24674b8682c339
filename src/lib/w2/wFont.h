// wFont: a handle {resource manager, shared font entry}, with the copy,
// assign and release rules of wColor. A handle without an entry is not
// valid and measures 0.
#ifndef QLM_W2_WFONT_H
#define QLM_W2_WFONT_H

class wFontEntry;
class wResources;

class wFont {
public:
    wFont() = default;
    wFont(const wFont& other);
    wFont& operator=(const wFont& other);
    ~wFont();

    void copy(const wFont& other) { *this = other; }
    void assign(const wFont& other) { *this = other; }

    bool isValid() const { return entry_ != nullptr; }
    // The same entry.
    bool equal(const wFont& other) const { return entry_ == other.entry_; }
    int height() const;
    const char* specification() const;
    const char* faceName() const;
    int pointSize() const;

    wResources* resources() const { return resources_; }
    wFontEntry* entry() const { return entry_; }

private:
    void release();

    wResources* resources_ = nullptr;
    wFontEntry* entry_ = nullptr;   // shared; released through resources_
};

#endif
