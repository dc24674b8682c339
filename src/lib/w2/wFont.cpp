#include "w2/wFont.h"

#include "w2/wFontEntry.h"
#include "w2/wResources.h"

wFont::wFont(const wFont& other)
    : resources_(other.resources_), entry_(other.entry_)
{
    if (entry_)
        ++entry_->refCount;
}

wFont& wFont::operator=(const wFont& other)
{
    if (this == &other)
        return *this;
    if (other.entry_)
        ++other.entry_->refCount;
    release();
    resources_ = other.resources_;
    entry_ = other.entry_;
    return *this;
}

wFont::~wFont()
{
    release();
}

void wFont::release()
{
    if (entry_ && resources_)
        resources_->releaseFont(entry_);
    entry_ = nullptr;
}

int wFont::height() const
{
    return entry_ ? entry_->pixelHeight() : 0;
}

const char* wFont::specification() const
{
    return entry_ ? entry_->specification() : nullptr;
}

const char* wFont::faceName() const
{
    return entry_ ? entry_->faceName() : nullptr;
}

int wFont::pointSize() const
{
    return entry_ ? entry_->pointSize() : 0;
}
