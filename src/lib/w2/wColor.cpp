#include "w2/wColor.h"

#include "w2/wColorEntry.h"
#include "w2/wResources.h"

wColor::wColor(const wColor& other)
    : resources_(other.resources_), entry_(other.entry_)
{
    if (entry_)
        ++entry_->refCount;
}

wColor& wColor::operator=(const wColor& other)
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

wColor::~wColor()
{
    release();
}

void wColor::release()
{
    if (entry_ && resources_)
        resources_->releaseColor(entry_);
    entry_ = nullptr;
}

void wColor::fromRgb(wResources* resources, int red, int green, int blue)
{
    release();
    resources_ = resources;
    entry_ = resources ? resources->colorByRgb(red, green, blue) : nullptr;
}

ULONG wColor::rgb() const
{
    return entry_ ? entry_->rgb() : 0;
}

LONG wColor::index() const
{
    return entry_ ? entry_->index() : -5;
}

bool wColor::equal(const wColor& other) const
{
    return isValid() && other.isValid() && rgb() == other.rgb();
}
