// wResources: the shared source of colours, fonts and images for the
// widgets and boxes of the application. It caches colour and font entries
// so that equal requests share one entry, holds the default foreground and
// background colours and the default font, which every widget takes from
// it, and sounds the beep.
//
// Managers form a process-wide list, newest first. User-interface thread
// only.
#ifndef QLM_W2_WRESOURCES_H
#define QLM_W2_WRESOURCES_H

#include "w2/wColor.h"
#include "w2/wFont.h"
#include "w2/wImage.h"

#include <cstddef>

#include <list>
#include <string>
#include <utility>
#include <vector>

class wColorEntry;
class wFontEntry;

class wResources {
public:
    explicit wResources(const char* name = nullptr);
    ~wResources();
    wResources(const wResources&) = delete;
    wResources& operator=(const wResources&) = delete;

    // Makes the caches, the default colours (the system window-text and
    // dialog-background colours) and the default font (the desktop's font:
    // its family, its baseline extent as pixel size, its bold and italic);
    // returns 1.
    int init();

    // The shared entry for a colour text or an RGB value, one reference
    // more; null only when memory is short.
    wColorEntry* colorByName(const char* text);
    wColorEntry* colorByRgb(int red, int green, int blue);
    // One reference less; an entry without references leaves the cache.
    void releaseColor(wColorEntry* entry);

    // The shared entry for a font request (wFontEntry), one reference more;
    // null only when memory is short. A new entry goes to the head of the
    // list; when the list had reached its limit, every other entry without
    // references is destroyed then (so the list may hold more than the limit
    // while its entries are in use).
    wFontEntry* fontByName(const char* name);
    wFontEntry* fontByAttributes(int wanted, int pixelSize, const char* family);
    wFontEntry* fontByAttributes(int wanted, int pixelSize, const char* family, int dbWanted, int dbPixelSize,
                                 const char* dbFamily);
    // One reference less; the entry stays in the list until a sweep.
    void releaseFont(wFontEntry* entry);
    int fontCount() const { return static_cast<int>(fonts_.size()); }

    // The image factory: a new image of the type (ImageFormat) that holds a
    // bitmap, or null. Type IMAGE_AUTO tries GIF, JPEG, BMP, TIFF and XBM in
    // turn from memory (XBM without the load flags); from a file it reads
    // the first bytes and decodes the file once, with the format they name
    // (GIF "GIF8", JPEG FF D8, BMP "BM" or "BA", TIFF "II*" or "MM", XBM
    // anything else; only GIF gets the load flags). TIFF pictures are read
    // from files only; XPM and unknown types give null. The caller owns the image and gives it back with
    // deleteImage (null is ignored).
    wImage* createImage(int type, const void* data, size_t length, int loadFlags);
    wImage* loadImage(int type, const char* path, int loadFlags);
    void deleteImage(wImage* image);
    // How the factory makes each format: the image library registers its
    // classes once at start-up, before the first picture; a format without
    // creators is skipped. Process-wide.
    static void setImageCreators(int format, wImageFromMemory fromMemory, wImageFromFile fromFile);

    // A positive frequency (Hz) or duration (ms) becomes the default of
    // every later beep of the process; then the beep sounds with the
    // defaults (at first 400 Hz for 100 ms).
    void beep(int frequency, int duration);

    const wColor& defaultForeground() const { return defaultForeground_; }
    const wColor& defaultBackground() const { return defaultBackground_; }
    const wFont& defaultFont() const { return defaultFont_; }

    const char* name() const { return hasName_ ? name_.c_str() : nullptr; }
    wResources* next() const { return next_; }
    static wResources* first();

    static constexpr int kFontLimit = 10;

private:
    // Each entry with its text; an entry by RGB value has none.
    using ColorBucket = std::list<std::pair<std::string, wColorEntry*>>;

    // The bucket of a colour text, and the one an entry is filed in.
    ColorBucket* bucketOf(const std::string& key);
    ColorBucket* bucketOf(const wColorEntry* entry);
    wColorEntry* shareColor(wColorEntry* made);
    wFontEntry* addFont(wFontEntry* made);

    std::vector<ColorBucket> colorCache_;   // 32 buckets once made, newest first in each
    std::list<wFontEntry*> fonts_;          // newest first
    int fontLimit_ = kFontLimit;
    wColor defaultForeground_;
    wColor defaultBackground_;
    wFont defaultFont_;
    wResources* next_ = nullptr;
    std::string name_;
    bool hasName_ = false;
};

#endif
