// The handle part of wColor and wFont: {resource manager, shared entry}.
// Copying shares the entry (one reference more), assigning releases the old
// entry first, destroying releases it through the manager.
#ifndef QLM_W2_WSHAREDHANDLE_H
#define QLM_W2_WSHAREDHANDLE_H

class wResources;
class wColorEntry;
class wFontEntry;

// One reference more / less; defined by the resource manager, whose caches
// hold the entries.
void retainSharedEntry(wColorEntry* entry);
void retainSharedEntry(wFontEntry* entry);
void releaseSharedEntry(wResources* resources, wColorEntry* entry);
void releaseSharedEntry(wResources* resources, wFontEntry* entry);

template <class Entry>
class wSharedHandle {
public:
    wSharedHandle() = default;
    wSharedHandle(const wSharedHandle& other) : resources_(other.resources_), entry_(other.entry_)
    {
        if (entry_)
            retainSharedEntry(entry_);
    }
    wSharedHandle& operator=(const wSharedHandle& other)
    {
        if (this == &other)
            return *this;
        if (other.entry_)
            retainSharedEntry(other.entry_);
        release();
        resources_ = other.resources_;
        entry_ = other.entry_;
        return *this;
    }
    ~wSharedHandle() { release(); }

    bool isValid() const { return entry_ != nullptr; }
    wResources* resources() const { return resources_; }
    Entry* entry() const { return entry_; }

protected:
    // Takes an entry the manager handed out with its reference.
    void take(wResources* resources, Entry* entry)
    {
        release();
        resources_ = resources;
        entry_ = entry;
    }
    void release()
    {
        if (entry_)
            releaseSharedEntry(resources_, entry_);
        entry_ = nullptr;
    }

private:
    wResources* resources_ = nullptr;
    Entry* entry_ = nullptr;
};

#endif
