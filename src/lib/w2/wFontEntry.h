// wFontEntry: a font shared by the handles (wFont) that refer to it, kept in
// the font list of a resource manager (wResources). An entry is made by the
// manager's font requests, which choose an installed font; it lives until a
// sweep of the list finds it without references. User-interface thread only.
#ifndef QLM_W2_WFONTENTRY_H
#define QLM_W2_WFONTENTRY_H

#include <string>

class wFontEntry {
public:
    // The text the entry was made from ("10.Helv"), its face and family
    // names; null when it has none.
    const char* specification() const { return hasSpecification_ ? specification_.c_str() : nullptr; }
    const char* faceName() const { return hasFaceName_ ? faceName_.c_str() : nullptr; }
    const char* familyName() const { return hasFamilyName_ ? familyName_.c_str() : nullptr; }
    int pixelHeight() const { return pixelHeight_; }
    int pointSize() const { return pointSize_; }

    int refCount = 0;

protected:
    std::string specification_;
    bool hasSpecification_ = false;
    std::string faceName_;
    bool hasFaceName_ = false;
    std::string familyName_;
    bool hasFamilyName_ = false;
    int pixelHeight_ = 0;
    int pointSize_ = 0;
};

#endif
