// wResources: the shared source of colours and fonts for the widgets and
// boxes of the application. It caches colour and font entries so that equal
// requests share one entry, and holds the default foreground and background
// colours and the default font, which every widget takes from it.
//
// Managers form a process-wide list, newest first. User-interface thread
// only.
#ifndef QLM_W2_WRESOURCES_H
#define QLM_W2_WRESOURCES_H

#include "w2/wColor.h"
#include "w2/wFont.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

class wColorEntry;
class wFontEntry;

class wResources {
public:
    explicit wResources(const char* name);
    ~wResources();
    wResources(const wResources&) = delete;
    wResources& operator=(const wResources&) = delete;

    // Makes the caches and the default colours (the system window-text and
    // dialog-background colours); returns 1.
    int init();

    // The shared entry for that colour, one reference more.
    wColorEntry* colorByRgb(int red, int green, int blue);
    // One reference less; an entry without references leaves the cache.
    void releaseColor(wColorEntry* entry);
    // One reference less; the entry stays in the list until a sweep.
    void releaseFont(wFontEntry* entry);

    const wColor& defaultForeground() const { return defaultForeground_; }
    const wColor& defaultBackground() const { return defaultBackground_; }
    const wFont& defaultFont() const { return defaultFont_; }

    const char* name() const { return hasName_ ? name_.c_str() : nullptr; }
    wResources* next() const { return next_; }
    static wResources* first();

private:
    using ColorBucket = std::list<std::pair<std::string, wColorEntry*>>;

    static std::string keyOf(const wColorEntry* entry);
    ColorBucket* bucketOf(const std::string& key);

    std::vector<ColorBucket> colorCache_;   // 32 buckets once made, newest first in each
    std::list<wFontEntry*> fonts_;          // newest first
    int fontLimit_ = 10;
    wColor defaultForeground_;
    wColor defaultBackground_;
    wFont defaultFont_;
    wResources* next_ = nullptr;
    std::string name_;
    bool hasName_ = false;
};

#endif
