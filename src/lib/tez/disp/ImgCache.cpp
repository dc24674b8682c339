/*
 * Keeps pictures in a chained hash table by URL text and loads them through a linked list of
 * shared requests. requestImage appends to the list and registers ImageQueue, which first delivers
 * ended transfers and then starts waiting ones, so a freed slot is filled in the same step. The
 * cursor splits the list: started requests lie before it, waiting ones from it on, and running
 * counts the started ones. unlink takes a request out and keeps cursor, running and byUrl in step,
 * so it must come before the request is deleted.
 */
#include "tez/disp/ImgCache.h"

#include "tez/disp/Appl.h"
#include "tez/disp/CacheFiles.h"
#include "tez/disp/HttpImage.h"
#include "tez/disp/ImageFetch.h"
#include "tez/vv/vFile.h"
#include "w2/wAppl.h"

#include <cstdlib>
#include <new>

namespace {

// The table grows when it holds this many entries per bucket, to about
// four times as many buckets, each count a prime: the hash's low bits are
// those of the last bytes, which URLs share (".gif"), so a power of two
// would put them all into a few chains.
const int kEntriesPerBucket = 2;
const int kBucketCounts[] = {257, 1031, 4099, 16411, 65537, 262147, 1048583, 4194319, 16777259};

struct Environment {
    bool read = false;
    int connectionLimit = 4;
    bool noNetwork = false;
};

// Both variables are read together on the first call, and again after readImageEnvironmentAgain
// clears the flag. strtol takes leading digits, so "3x" gives 3, while "12", "0" and plain text
// fall outside 1 to 9 and give 4.
Environment& environment()
{
    static Environment env;
    if (!env.read) {
        env.read = true;
        const char* limit = std::getenv("QLM_IMG_CONNECTION_NUM");
        const long n = limit ? std::strtol(limit, nullptr, 10) : 0;
        env.connectionLimit = n >= 1 && n <= 9 ? static_cast<int>(n) : 4;
        env.noNetwork = std::getenv("QLM_NO_NW_IMAGE") != nullptr;
    }
    return env;
}

// Moves the nodes themselves, so entries keep their addresses and pointers given out earlier stay
// good. With 64 buckets the 129th entry brings the first growth, to 257; the 515th brings the
// next, to 1031. Past the last count in the list the old array stays in use.
void grow(ImageTable& table)
{
    int grown = 0;
    for (int count : kBucketCounts) {
        if (count > table.bucketCount) {
            grown = count;
            break;
        }
    }
    if (!grown)
        return;
    ImageTable::Node** buckets = new (std::nothrow) ImageTable::Node*[static_cast<size_t>(grown)]();
    if (!buckets)
        return;   // chains just grow longer
    for (int i = 0; i < table.bucketCount; ++i) {
        for (ImageTable::Node* n = table.buckets[i]; n;) {
            ImageTable::Node* next = n->next;
            const unsigned long b = ImgCache::elfHash(n->key) % static_cast<unsigned long>(grown);
            n->next = buckets[b];
            buckets[b] = n;
            n = next;
        }
    }
    delete[] table.buckets;
    table.buckets = buckets;
    table.bucketCount = grown;
}

ImageTable::Node* find(const ImageTable& table, const char* key, unsigned long* bucket)
{
    const unsigned long b = ImgCache::elfHash(key) % static_cast<unsigned long>(table.bucketCount);
    if (bucket)
        *bucket = b;
    for (ImageTable::Node* n = table.buckets[b]; n; n = n->next)
        if (n->key.Compare(key) == 0)
            return n;
    return nullptr;
}

// Needs started and the links as they were in the list, so running and cursor are adjusted before
// the links are cleared. Once the byUrl entry is gone, asking for the same URL makes a new
// ImageRequest.
void unlink(ImageRequestList& list, ImageRequest* request)
{
    if (request->started)
        --list.running;
    if (list.cursor == request)
        list.cursor = request->next;
    (request->prev ? request->prev->next : list.head) = request->next;
    (request->next ? request->next->prev : list.tail) = request->prev;
    request->next = request->prev = nullptr;
    list.byUrl.erase(std::string(request->url.url));
}

void withdrawPairs(ImageRequest* request, ImageCallback callback, void* data)
{
    auto& pairs = request->callbacks;
    for (auto i = pairs.begin(); i != pairs.end();) {
        if (i->first == callback && i->second == data)
            i = pairs.erase(i);
        else
            ++i;
    }
}

bool ended(const ImageRequest* request)
{
    if (!request->transfer)
        return true;   // a transfer that could not start has failed
    const unsigned char state = request->transfer->state();
    return state == ImageFetch::stateDone || state == ImageFetch::stateFailed;
}

// The first started request whose transfer ended. Looked for from the head
// each time: callbacks may remove any request, so no place in the list is
// kept across them.
ImageRequest* firstEnded(ImageRequestList& list)
{
    // Stopping at the first request not started is enough, because requests start in order from
    // the cursor and new ones join at the tail.
    for (ImageRequest* r = list.head; r && r->started; r = r->next)
        if (ended(r))
            return r;
    return nullptr;
}

// The table's entry for a transfer that succeeded with a picture; null
// when it failed or brought something else (its file is removed then).
ImageEntry* arrivedEntry(ImageRequestList& list, ImageRequest* request)
{
    ImageFetch* fetch = request->transfer;
    if (!fetch || fetch->state() != ImageFetch::stateDone)
        return nullptr;
    const int format = imageFormatOfResponse(fetch->contentType(), request->url.suffix);
    ImageEntry* entry = format < 0 ? nullptr : new (std::nothrow) ImageEntry;
    if (!entry) {
        vFile(fetch->cacheFile()).remove();
        return nullptr;
    }
    entry->type = ImageEntry::Downloaded;
    entry->format = static_cast<unsigned char>(format);
    entry->name = fetch->cacheFile();
    entry->size = fetch->received();
    return ImgCache::insert(*list.table, request->url.source, entry) == 0 ? entry : nullptr;
}

// Calls the request's boxes back, one pair at a time, each taken off the
// request before its call: a pair cancelled meanwhile is never called.
void deliver(ImageRequestList& list, ImageRequest* request)
{
    unlink(list, request);
    // Reads the transfer's content type, file name and byte count, so it has to come before
    // release, after which the object belongs to its own thread.
    ImageEntry* entry = arrivedEntry(list, request);
    if (request->transfer) {
        request->transfer->release();
        request->transfer = nullptr;
    }
    // The request has left byUrl by now; through this pointer cancelRequest still reaches the
    // pairs that wait for their call.
    list.delivering = request;
    while (!request->callbacks.empty()) {
        const auto pair = request->callbacks.front();
        request->callbacks.erase(request->callbacks.begin());
        // Worked out after the pair is erased: three pairs of a successful request get 0, 0 and 1
        // if none is cancelled, those of a failed one get 0.
        const int isLast = entry && request->callbacks.empty() ? 1 : 0;
        pair.first(entry, isLast, pair.second);
    }
    list.delivering = nullptr;
    delete request;
}

void startQueued(ImageRequestList& list)
{
    Appl* appl = Appl::instance();
    const int limit = imageConnectionLimit();
    while (list.cursor && list.running < limit) {
        ImageRequest* r = list.cursor;
        const uri& url = r->url;
        const Str proxy = proxyPrefixOf(url);
        const Str name = appl && appl->cacheFiles ? appl->cacheFiles->cacheFileName(url.source) : Str();
        r->transfer = ImageFetch::fetchToFile(name, url.source, proxy.Length() ? proxy.Text() : nullptr, 1,
                                              Appl::imageTimeouts().transferSeconds, 0);
        // Set even when fetchToFile returned null: such a request counts in running until the next
        // step, where ended takes the null transfer as a failure and the boxes get a null entry.
        r->started = true;
        ++list.running;
        list.cursor = r->next;
    }
}

} // namespace

// ---- the table

ImageTable::ImageTable() : buckets(new Node*[kInitialBuckets]()) {}

ImageTable::~ImageTable()
{
    for (int i = 0; i < bucketCount; ++i) {
        for (Node* n = buckets[i]; n;) {
            Node* next = n->next;
            delete n->entry;
            delete n;
            n = next;
        }
    }
    delete[] buckets;
    for (ImageEntry* e : replaced)
        delete e;
}

unsigned long ImgCache::elfHash(const char* key)
{
    unsigned long h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key ? key : ""); *p; ++p) {
        // Each step shifts in one byte and folds the top four of 32 bits back into bits 4 to 7.
        // For "ab" the value goes from 0x61 to 0x610 + 0x62 = 0x672, which is bucket 50 of 64.
        h = (h << 4) + *p;
        const unsigned long g = h & 0xF0000000UL;
        if (g)
            h ^= g >> 24;
        h &= ~g;
        // Where long has 64 bits the addition can carry into bit 32; dropping it gives the same
        // hash as a 32-bit long.
        h &= 0xFFFFFFFFUL;
    }
    return h;
}

ImageEntry* ImgCache::lookup(const ImageTable& table, const char* key)
{
    ImageTable::Node* n = find(table, key, nullptr);
    return n ? n->entry : nullptr;
}

int ImgCache::insert(ImageTable& table, const char* key, ImageEntry* entry)
{
    if (!entry)
        return -1;
    unsigned long b = 0;
    if (ImageTable::Node* n = find(table, key, &b)) {
        // Callbacks were handed the old entry's pointer and may keep it, so it is set aside until
        // the table goes.
        table.replaced.push_back(n->entry);
        n->entry = entry;
        return 0;
    }
    ImageTable::Node* n = new (std::nothrow) ImageTable::Node{Str(key), entry, table.buckets[b]};
    if (!n) {
        delete entry;
        return -1;
    }
    table.buckets[b] = n;
    if (++table.count > table.bucketCount * kEntriesPerBucket)
        grow(table);
    return 0;
}

// ---- requests

ImageRequestList::~ImageRequestList()
{
    while (head)
        ImgCache::removeRequest(*this, head);
}

int ImgCache::requestImage(ImageRequestList& list, const uri& url, const Str& authorization, ImageCallback callback,
                           void* data)
{
    const std::string key(url.url);
    auto found = list.byUrl.find(key);
    if (found != list.byUrl.end()) {
        found->second->callbacks.emplace_back(callback, data);
        return 0;
    }
    ImageRequest* r = new (std::nothrow) ImageRequest(url);
    if (!r)
        return -1;
    r->authorization = authorization;
    r->callbacks.emplace_back(callback, data);
    list.byUrl.emplace(key, r);
    if (!list.head) {
        list.head = list.tail = list.cursor = r;
        // The procedure of a list that ran empty lingers until its next call.
        wAppl* w = wAppl::instance();
        if (w && !list.idleId)
            list.idleId = w->addIdle(ImageQueue, &list);
        return 0;
    }
    r->prev = list.tail;
    list.tail->next = r;
    list.tail = r;
    // A null cursor here means that all requests in the list have started, so the new one is the
    // first to wait.
    if (!list.cursor)
        list.cursor = r;
    return 0;
}

int ImgCache::cancelRequest(ImageRequestList& list, const uri& url, ImageCallback callback, void* data)
{
    // Both places are searched, since a callback may have asked for the URL again while its old
    // request is being delivered. The old one is only emptied, not removed: deliver still uses it
    // and deletes it after its loop.
    if (list.delivering && list.delivering->url.url.Compare(url.url) == 0)
        withdrawPairs(list.delivering, callback, data);
    auto found = list.byUrl.find(std::string(url.url));
    if (found == list.byUrl.end())
        return 0;
    ImageRequest* r = found->second;
    withdrawPairs(r, callback, data);
    if (r->callbacks.empty())
        removeRequest(list, r);
    return 0;
}

// Pairs still on the request are dropped without a call.
void ImgCache::removeRequest(ImageRequestList& list, ImageRequest* request)
{
    unlink(list, request);
    if (request->transfer)
        request->transfer->release();
    delete request;
}

// ---- the queue step

void ImageQueue(int id, void* data)
{
    ImageRequestList& list = *static_cast<ImageRequestList*>(data);
    // An empty list is noticed on the call after the last delivery, so a request made by a
    // callback meanwhile keeps the procedure registered. Clearing idleId lets requestImage
    // register it again.
    if (!list.head) {
        if (wAppl* w = wAppl::instance())
            w->removeIdle(id);
        list.idleId = 0;
        return;
    }
    Appl* appl = Appl::instance();
    if (appl)
        appl->holdRefreshes();
    while (ImageRequest* r = firstEnded(list))
        deliver(list, r);
    startQueued(list);
    if (appl)
        appl->releaseRefreshes();
}

int imageConnectionLimit() { return environment().connectionLimit; }

bool networkImagesOff() { return environment().noNetwork; }

void readImageEnvironmentAgain() { environment().read = false; }
