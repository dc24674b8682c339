#include "w2/wResources.h"

#include "w2/wColorEntry.h"
#include "w2/wFontEntry.h"

#include <os2win.h>

#include <cstdio>

namespace {

const size_t kColorBuckets = 32;

wResources* g_firstManager = nullptr;   // user-interface thread only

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
    fontLimit_ = 10;
    auto fromSystem = [this](wColor& c, LONG sysColor) {
        ULONG rgb = static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, sysColor, 0));
        c.fromRgb(this, static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
    };
    fromSystem(defaultForeground_, SYSCLR_WINDOWTEXT);
    fromSystem(defaultBackground_, SYSCLR_DIALOGBACKGROUND);
    return 1;
}

std::string wResources::keyOf(const wColorEntry* entry)
{
    if (entry->name())
        return entry->name();
    char hex[16];
    std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(entry->rgb()));
    return hex;
}

wResources::ColorBucket* wResources::bucketOf(const std::string& key)
{
    if (colorCache_.empty())
        return nullptr;
    return &colorCache_[hashOf(key) % colorCache_.size()];
}

wColorEntry* wResources::colorByRgb(int red, int green, int blue)
{
    wColorEntry* made = wColorEntry::fromRgb(red, green, blue);
    std::string key = keyOf(made);
    ColorBucket* bucket = bucketOf(key);
    if (bucket) {
        for (auto& keyed : *bucket) {
            if (keyed.first == key) {
                delete made;
                ++keyed.second->refCount;
                return keyed.second;
            }
        }
        bucket->emplace_front(key, made);
    }
    // Without a cache (init not called) the entry belongs to its handles
    // alone and goes with the last of them.
    made->refCount = 1;
    return made;
}

void wResources::releaseColor(wColorEntry* entry)
{
    if (!entry || --entry->refCount > 0)
        return;
    std::string key = keyOf(entry);
    if (ColorBucket* bucket = bucketOf(key)) {
        for (auto it = bucket->begin(); it != bucket->end(); ++it) {
            if (it->second == entry) {
                bucket->erase(it);
                break;
            }
        }
    }
    delete entry;
}

void wResources::releaseFont(wFontEntry* entry)
{
    if (entry && entry->refCount > 0)
        --entry->refCount;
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
