// The program's one image table and its request queue.
//
// The table answers, by a URL's source text, where the picture of that URL
// lies: a local file, or a file downloaded into the cache during this run.
// Every successful answer is kept for the whole run, so a picture is
// fetched at most once; a failed one is never kept, so a later load tries
// again. The table grows its buckets as it fills, so a page of many
// pictures costs the same per picture as a page of few.
//
// Requests are the background loads of the boxes that show pictures: one
// request per working URL, shared by every box that asks for it, started
// by the idle procedure ImageQueue as background transfers (ImageFetch),
// at most the connection limit at a time, in the order asked. When a
// transfer ends, the boxes are called back in the order they asked, each
// with the table's entry (which they must not free) or null when the
// transfer failed; the entry is in the table before the first callback.
// A callback may cancel any request, its own box's included, or free a box
// (and so cancel that box's requests): a box whose pair is cancelled is not
// called any more.
//
// User-interface thread only; the transfers are read only after their
// state byte says they ended.
#ifndef QLM_TEZ_DISP_IMGCACHE_H
#define QLM_TEZ_DISP_IMGCACHE_H

#include "tez/base/Str.h"
#include "tez/w3/uri.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class ImageFetch;

// Where a picture lies.
struct ImageEntry {
    enum : unsigned char {
        InMemory = 0,     // name holds the data, size its length (no loader makes these)
        Downloaded = 1,   // a cache file of this run
        LocalFile = 2,
    };
    unsigned char type = LocalFile;
    unsigned char format = 0;   // ImageFormat
    Str name;
    int size = 0;               // the file's bytes (for a download, those received)
};

// callback(entry or null, isLast, data): isLast is 1 for the last callback
// of a request that succeeded, else 0.
typedef void (*ImageCallback)(const ImageEntry* entry, int isLast, void* data);

struct ImageTable {
    struct Node {
        Str key;
        ImageEntry* entry;   // owned
        Node* next;
    };
    static constexpr int kInitialBuckets = 64;

    ImageTable();
    // Frees the entries, the replaced ones too, and the nodes; never
    // removes a file (the run's cache files are the CacheFiles').
    ~ImageTable();
    ImageTable(const ImageTable&) = delete;
    ImageTable& operator=(const ImageTable&) = delete;

    int bucketCount = kInitialBuckets;
    Node** buckets = nullptr;
    int count = 0;
    // Entries a newer one replaced: their users may still hold them.
    std::vector<ImageEntry*> replaced;
};

struct ImageRequest {
    explicit ImageRequest(const uri& record) : url(record) {}

    uri url;
    ImageFetch* transfer = nullptr;   // owned until released
    Str authorization;                // kept for the requester; not used
    std::vector<std::pair<ImageCallback, void*>> callbacks;
    ImageRequest* next = nullptr;
    ImageRequest* prev = nullptr;
    bool started = false;
};

struct ImageRequestList {
    // Removes every request (each transfer released).
    ~ImageRequestList();

    ImageTable* table = nullptr;        // not owned
    ImageRequest* head = nullptr;
    ImageRequest* cursor = nullptr;     // the first request not started
    ImageRequest* tail = nullptr;
    int running = 0;                    // started requests in the list
    int idleId = 0;                     // ImageQueue's, while it is an idle procedure
    // The request whose callbacks are being called; it has left the list.
    ImageRequest* delivering = nullptr;
    std::unordered_map<std::string, ImageRequest*> byUrl;   // by working URL
};

class ImgCache {
public:
    // The entry stored under the key, or null.
    static ImageEntry* lookup(const ImageTable& table, const char* key);
    // Stores the entry (the table owns it from now on) under the key; one
    // already there is replaced but kept alive for its users. 0, or -1
    // (the entry freed) when memory is short.
    static int insert(ImageTable& table, const char* key, ImageEntry* entry);
    // Queues the URL for the pair, sharing a request of the same working
    // URL. 0, or -1 when memory is short.
    static int requestImage(ImageRequestList& list, const uri& url, const Str& authorization, ImageCallback callback,
                            void* data);
    // Withdraws every equal pair from the request of the URL; a request
    // left without pairs is removed (its transfer released).
    static int cancelRequest(ImageRequestList& list, const uri& url, ImageCallback callback, void* data);
    static void removeRequest(ImageRequestList& list, ImageRequest* request);
    // The System V object-file hash of the key's bytes.
    static unsigned long elfHash(const char* key);
};

// The queue's idle procedure (data: the request list of Appl): delivers the
// transfers that ended, starts queued requests up to the connection limit,
// and removes itself when no request is left.
void ImageQueue(int id, void* list);

// The name of the file that holds the picture of the URL when the table
// has it (a local file or a cache file), else empty.
Str findCachedFile(const uri& url);

// How many transfers may run at once: QLM_IMG_CONNECTION_NUM, 1 to 9, else
// 4. Read once per run.
int imageConnectionLimit();
// Whether QLM_NO_NW_IMAGE is set (to anything). Read once per run.
bool networkImagesOff();
// For tests: the two variables are read again at their next use.
void readImageEnvironmentAgain();

#endif
