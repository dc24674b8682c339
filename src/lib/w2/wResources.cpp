#include "w2/wResources.h"

#include "w2/wColorEntry.h"
#include "w2/wFontEntry.h"

#include <os2files.h>

#include <os2dos.h>
#include <os2font.h>
#include <os2win.h>

#include <cstring>
#include <iterator>

namespace {

const size_t kColorBuckets = 32;

wResources* g_firstManager = nullptr;   // user-interface thread only

// The beep's defaults, the process's.
int g_beepFrequency = 400;
int g_beepDuration = 100;

// The image classes by format code, registered by the image library.
struct ImageCreators {
    wImageFromMemory fromMemory;
    wImageFromFile fromFile;
};
ImageCreators g_imageCreators[kImageFormatCount] = {};

// An image counts as made when it holds a bitmap; one that does not is
// destroyed before the next try.
wImage* keepIfMade(wImage* image)
{
    if (image && image->bitmap())
        return image;
    delete image;
    return nullptr;
}

wImage* imageFromMemory(int format, wResources* resources, const void* data, size_t length, int loadFlags)
{
    wImageFromMemory make = g_imageCreators[format].fromMemory;
    return make ? keepIfMade(make(resources, data, length, loadFlags)) : nullptr;
}

wImage* imageFromFile(int format, wResources* resources, const char* path, int loadFlags)
{
    wImageFromFile make = g_imageCreators[format].fromFile;
    return make ? keepIfMade(make(resources, path, loadFlags)) : nullptr;
}

// The format a file's first bytes announce; XBM, a text format, for any
// other file, and IMAGE_AUTO when the file cannot be read. Each decoder
// checks these bytes first, so this picks the one decoder that can succeed.
int formatOfFile(const char* path)
{
    unsigned char start[4] = {0, 0, 0, 0};
    FILE* file = path ? qlmFopen(path, "rb") : nullptr;
    if (!file)
        return IMAGE_AUTO;
    size_t n = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    if (n >= 4 && std::memcmp(start, "GIF8", 4) == 0)
        return IMAGE_GIF;
    if (n >= 2 && start[0] == 0xFF && start[1] == 0xD8)
        return IMAGE_JPEG;
    if (n >= 2 && start[0] == 'B' && (start[1] == 'M' || start[1] == 'A'))
        return IMAGE_BMP;
    if (n >= 4 && (std::memcmp(start, "II*\0", 4) == 0 || std::memcmp(start, "MM\0*", 4) == 0))
        return IMAGE_TIFF;
    return IMAGE_XBM;
}

bool isImageClass(int type)
{
    return type == IMAGE_XBM || type == IMAGE_GIF || type == IMAGE_BMP || type == IMAGE_JPEG ||
           type == IMAGE_TIFF;
}

// The ELF hash of a key.
unsigned long hashOf(const std::string& key)
{
    unsigned long h = 0;
    for (unsigned char c : key) {
        h = (h << 4) + c;
        unsigned long high = h & 0xF0000000ul;
        if (high) {
            h ^= high >> 24;
            h &= ~high;
        }
    }
    return h;
}

} // namespace

wResources::wResources(const char* name)
    : next_(g_firstManager)
{
    g_firstManager = this;
    if (name) {
        name_ = name;
        hasName_ = true;
    }
}

wResources::~wResources()
{
    for (wResources** link = &g_firstManager; *link; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            break;
        }
    }
    // The defaults hold references into the caches: they go first.
    defaultForeground_ = wColor();
    defaultBackground_ = wColor();
    defaultFont_ = wFont();
    for (ColorBucket& bucket : colorCache_) {
        for (auto& keyed : bucket)
            delete keyed.second;
    }
    colorCache_.clear();
    for (wFontEntry* f : fonts_)
        delete f;
    fonts_.clear();
}

wResources* wResources::first()
{
    return g_firstManager;
}

int wResources::init()
{
    colorCache_.assign(kColorBuckets, ColorBucket());
    fontLimit_ = kFontLimit;
    auto fromSystem = [this](wColor& c, LONG sysColor) {
        ULONG rgb = static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, sysColor, 0));
        c.fromRgb(this, static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
    };
    fromSystem(defaultForeground_, SYSCLR_WINDOWTEXT);
    fromSystem(defaultBackground_, SYSCLR_DIALOGBACKGROUND);

    FONTMETRICS fm = {};
    HPS ps = WinGetPS(HWND_DESKTOP);
    GpiQueryFontMetrics(ps, sizeof fm, &fm);
    WinReleasePS(ps);
    int wanted = ((fm.fsSelection & FM_SEL_BOLD) ? kFontBold : 0) | ((fm.fsSelection & FM_SEL_ITALIC) ? kFontItalic : 0);
    defaultFont_.fromAttributes(this, wanted, static_cast<int>(fm.lMaxBaselineExt),
                                fm.szFamilyname[0] ? fm.szFamilyname : nullptr);
    return 1;
}

wResources::ColorBucket* wResources::bucketOf(const std::string& key)
{
    if (colorCache_.empty())
        return nullptr;
    return &colorCache_[hashOf(key) % colorCache_.size()];
}

wResources::ColorBucket* wResources::bucketOf(const wColorEntry* entry)
{
    if (entry->name())
        return bucketOf(std::string(entry->name()));
    if (colorCache_.empty())
        return nullptr;
    // Spread by all three channels; the value itself is the key.
    const unsigned long rgb = entry->rgb();
    return &colorCache_[(rgb ^ (rgb >> 8) ^ (rgb >> 16)) % colorCache_.size()];
}

// The cached entry of the new entry's key, or the new entry filed under it.
// A named entry is keyed by its text and answers only a text; an unnamed one
// is keyed by its RGB value (no text made for it) and answers only a value,
// so "fff" and 0x000fff stay apart.
wColorEntry* wResources::shareColor(wColorEntry* made)
{
    if (!made)
        return nullptr;
    ColorBucket* bucket = bucketOf(made);
    if (bucket) {
        for (auto& keyed : *bucket) {
            const wColorEntry* have = keyed.second;
            const bool same = made->name() ? have->name() && keyed.first == made->name()
                                           : !have->name() && have->rgb() == made->rgb();
            if (same) {
                delete made;
                ++keyed.second->refCount;
                return keyed.second;
            }
        }
        bucket->emplace_front(made->name() ? std::string(made->name()) : std::string(), made);
    }
    // Without a cache (init not called) the entry belongs to its handles
    // alone and goes with the last of them.
    made->refCount = 1;
    return made;
}

wColorEntry* wResources::colorByRgb(int red, int green, int blue)
{
    return shareColor(wColorEntry::fromRgb(red, green, blue));
}

wColorEntry* wResources::colorByName(const char* text)
{
    // Looked up before parsing: a name is parsed once per cache entry.
    if (ColorBucket* bucket = text ? bucketOf(text) : nullptr) {
        for (auto& keyed : *bucket) {
            if (keyed.second->name() && keyed.first == text) {
                ++keyed.second->refCount;
                return keyed.second;
            }
        }
    }
    return shareColor(wColorEntry::parse(text));
}

void wResources::releaseColor(wColorEntry* entry)
{
    if (!entry || --entry->refCount > 0)
        return;
    if (ColorBucket* bucket = bucketOf(entry)) {
        for (auto it = bucket->begin(); it != bucket->end(); ++it) {
            if (it->second == entry) {
                bucket->erase(it);
                break;
            }
        }
    }
    delete entry;
}

wFontEntry* wResources::fontByName(const char* name)
{
    for (wFontEntry* f : fonts_) {
        if (f->isNamed(name)) {
            ++f->refCount;
            return f;
        }
    }
    return addFont(wFontEntry::fromSpec(name));
}

wFontEntry* wResources::fontByAttributes(int wanted, int pixelSize, const char* family)
{
    return fontByAttributes(wanted, pixelSize, family, kFontFromFace, -1, nullptr);
}

wFontEntry* wResources::fontByAttributes(int wanted, int pixelSize, const char* family, int dbWanted,
                                         int dbPixelSize, const char* dbFamily)
{
    for (wFontEntry* f : fonts_) {
        if (f->isRequest(wanted, pixelSize, family, dbWanted, dbPixelSize, dbFamily)) {
            ++f->refCount;
            return f;
        }
    }
    return addFont(wFontEntry::fromAttributes(wanted, pixelSize, family, dbWanted, dbPixelSize, dbFamily));
}

wFontEntry* wResources::addFont(wFontEntry* made)
{
    if (!made)
        return nullptr;
    const bool full = static_cast<int>(fonts_.size()) >= fontLimit_;
    made->refCount = 1;
    fonts_.push_front(made);
    if (!full)
        return made;
    for (auto it = std::next(fonts_.begin()); it != fonts_.end();) {
        if ((*it)->refCount > 0) {
            ++it;
            continue;
        }
        delete *it;
        it = fonts_.erase(it);
    }
    return made;
}

void wResources::releaseFont(wFontEntry* entry)
{
    if (entry && entry->refCount > 0)
        --entry->refCount;
}

void wResources::setImageCreators(int format, wImageFromMemory fromMemory, wImageFromFile fromFile)
{
    if (format < 0 || format >= kImageFormatCount)
        return;
    g_imageCreators[format] = ImageCreators{fromMemory, fromFile};
}

wImage* wResources::createImage(int type, const void* data, size_t length, int loadFlags)
{
    if (type == IMAGE_AUTO) {
        for (int format : {IMAGE_GIF, IMAGE_JPEG, IMAGE_BMP, IMAGE_TIFF})
            if (wImage* image = imageFromMemory(format, this, data, length, loadFlags))
                return image;
        return imageFromMemory(IMAGE_XBM, this, data, length, 0);
    }
    if (!isImageClass(type))
        return nullptr;
    return imageFromMemory(type, this, data, length, type == IMAGE_XBM ? 0 : loadFlags);
}

wImage* wResources::loadImage(int type, const char* path, int loadFlags)
{
    if (type == IMAGE_AUTO) {
        int format = formatOfFile(path);
        if (format == IMAGE_AUTO)
            return nullptr;
        return imageFromFile(format, this, path, format == IMAGE_GIF ? loadFlags : 0);
    }
    if (!isImageClass(type))
        return nullptr;
    return imageFromFile(type, this, path, loadFlags);
}

void wResources::deleteImage(wImage* image)
{
    delete image;
}

void wResources::beep(int frequency, int duration)
{
    if (frequency > 0)
        g_beepFrequency = frequency;
    if (duration > 0)
        g_beepDuration = duration;
    DosBeep(static_cast<ULONG>(g_beepFrequency), static_cast<ULONG>(g_beepDuration));
}

void retainSharedEntry(wColorEntry* entry)
{
    ++entry->refCount;
}

void retainSharedEntry(wFontEntry* entry)
{
    ++entry->refCount;
}

void releaseSharedEntry(wResources* resources, wColorEntry* entry)
{
    if (resources)
        resources->releaseColor(entry);
}

void releaseSharedEntry(wResources* resources, wFontEntry* entry)
{
    if (resources)
        resources->releaseFont(entry);
}
