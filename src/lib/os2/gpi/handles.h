// Internal to the drawing layer: the tables behind presentation space,
// device context and bitmap handles.
//
// Handles come from one counter and are never reused during a run, so a
// stale handle, or a handle of another kind, finds nothing. The tables are
// touched on the user-interface thread only (callers check onUiThread).
#ifndef QLM_OS2_GPI_HANDLES_H
#define QLM_OS2_GPI_HANDLES_H

#include "os2def.h"

#include <memory>
#include <unordered_map>

namespace os2 {

// A number never handed out before.
LHANDLE newHandle();

template <class T>
class HandleTable {
public:
    // Keeps obj and returns its new handle (0 for a null object).
    LHANDLE add(std::unique_ptr<T> obj)
    {
        if (!obj)
            return 0;
        LHANDLE h = newHandle();
        items_.emplace(h, std::move(obj));
        return h;
    }
    T* find(LHANDLE h) const
    {
        // Drawing asks for the same handle call after call.
        if (h != 0 && h == lastHandle_)
            return last_;
        auto it = items_.find(h);
        if (it == items_.end())
            return nullptr;
        lastHandle_ = h;
        last_ = it->second.get();
        return last_;
    }
    // Removes the entry and hands the object to the caller.
    std::unique_ptr<T> take(LHANDLE h)
    {
        auto it = items_.find(h);
        if (it == items_.end())
            return nullptr;
        std::unique_ptr<T> obj = std::move(it->second);
        items_.erase(it);
        if (h == lastHandle_) {
            lastHandle_ = 0;
            last_ = nullptr;
        }
        return obj;
    }
    // Calls f(handle, object&) for every entry; f must not add or remove.
    template <class F>
    void forEach(F f)
    {
        for (auto& entry : items_)
            f(entry.first, *entry.second);
    }

private:
    std::unordered_map<LHANDLE, std::unique_ptr<T>> items_;
    // The entry found last (handles are never reused, and take forgets it).
    mutable LHANDLE lastHandle_ = 0;
    mutable T* last_ = nullptr;
};

} // namespace os2

#endif
