// ImageFetch: one HTTP GET that runs on a thread of its own and puts the
// response body into memory (documents the editor opens over HTTP) or into
// a cache file (pictures of the request queue). The user-interface thread
// starts it, polls its state byte and byte counts, may stop it, takes the
// result once the state says done or failed, and hands the object back with
// release; the object's own thread then frees it.
//
// Threads: the state byte is the one point of hand-over, and there is no
// lock around the transfer. The transfer thread writes the body, counts,
// content type and result first and the state last (release ordering); the
// user-interface thread reads the state first (acquire ordering) and the
// rest only in the states done or failed. received and expected may be read
// at any time as progress. The stop and release requests are atomic flags
// the thread polls between steps and between body pieces. Everything the
// thread reads (URLs, proxy, header text, time-outs) is copied into the
// object when it is made, so nothing of the caller's may go away under it.
#ifndef QLM_TEZ_DISP_IMAGEFETCH_H
#define QLM_TEZ_DISP_IMAGEFETCH_H

#include "tez/base/Str.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

class http;
class uri;
class vFile;

// What every transfer sends besides its request line: the application
// object fills it at start-up with its user agent and extra request header.
struct FetchSettings {
    Str userAgent;       // the "User-Agent" value; none sent when empty
    Str requestHeader;   // further fields, each "Name: value\r\n"
};

class ImageFetch {
public:
    enum : unsigned char {
        stateCreated = 0,
        stateConnecting = 1,
        stateRequestSent = 2,
        stateReadingHead = 3,
        stateReadingBody = 4,
        stateDone = 5,
        stateFailed = 6,
    };
    // Why a transfer failed (state 6).
    enum : unsigned char {
        resultNone = 0,
        resultStopped = 1,        // the abort flag was seen
        resultBadUrl = 2,         // no URL, or one (or a redirect) that is not http
        resultNoConnection = 3,   // no connection, or the request not sent
        resultTimeout = 4,        // no head in time, or the body stalled
        resultBadResponse = 5,    // no readable head, status 400 or more, a body
                                  // shorter than its length, a read error, or
                                  // more than maxRedirects redirects
        resultFileOpen = 6,       // the cache file could not be opened
        resultFileWrite = 7,      // the cache file could not be written, or the
                                  // body is over maxBodyBytes
        resultNoMemory = 8,       // no memory for the body, or over maxBodyBytes
        resultReserved = 9,
        resultOther = 10,
    };

    static constexpr int maxRedirects = 10;
    static constexpr int maxBodyBytes = 256 * 1024 * 1024;
    // The first buffer of a body in memory, whatever its length claims.
    static constexpr int maxFirstBuffer = 1024 * 1024;
    static constexpr unsigned stackBytes = 256 * 1024;

    // A started transfer into memory, or null when it could not be made or
    // started. The head must arrive within the time-out (negative seconds:
    // no limit); the connect and each body read get the same time, in whole
    // seconds, at least one.
    static ImageFetch* fetchToMemory(const char* url, const char* proxy, int followRedirects, int seconds,
                                     int microseconds);
    // The same with extraHeader ("Name: value\r\n" fields) sent after the
    // settings' fields; a header that is not such fields is refused as a
    // request is (result 3).
    static ImageFetch* fetchToMemory(const char* url, const char* proxy, int followRedirects, int seconds,
                                     const char* extraHeader);
    // A started transfer into cacheFile, a file made by
    // CacheFiles::cacheFileName, or null (also for a null name). The file is
    // the transfer's: written on success, removed on failure; it is never
    // created here, so a transfer that outlives the run's cache leaves
    // nothing behind. An empty name fails with result 6.
    static ImageFetch* fetchToFile(const char* cacheFile, const char* url, const char* proxy, int followRedirects,
                                   int seconds, int microseconds);

    // What every later transfer copies at its making. User-interface thread.
    static FetchSettings& settings();
    // Transfer objects alive in the process, for tests and diagnostics.
    static int instances();

    void abort();
    // In the states 5 and 6 the body received into memory (the whole body,
    // or what arrived before a failure), with at least 8 spare bytes behind
    // it; the caller owns it from now on and frees it with delete[]. Null
    // in other states, for a transfer into a file, or before any byte.
    char* takeBuffer();
    // Stops the transfer and hands the object to its thread, which frees it
    // as soon as its run has ended. The caller must not touch it afterwards.
    void release();

    unsigned char state() const { return stateByte.load(std::memory_order_acquire); }
    int received() const { return receivedBytes.load(std::memory_order_relaxed); }
    int expected() const { return expectedBytes.load(std::memory_order_relaxed); }
    // Valid once the state is 5 or 6.
    unsigned char result() const { return resultCode; }
    const char* contentType() const { return hasContentType ? contentTypeText.Text() : nullptr; }
    const Str& cacheFile() const { return cacheFileName; }

private:
    ImageFetch(const char* url, const char* proxy, int followRedirects, int seconds, int microseconds,
               const char* extraHeader);
    ~ImageFetch();
    ImageFetch(const ImageFetch&) = delete;
    ImageFetch& operator=(const ImageFetch&) = delete;

    static ImageFetch* make(const char* url, const char* proxy, int followRedirects, int seconds,
                            int microseconds, const char* extraHeader, const char* cacheFile);
    bool start();
    static void threadMain(void* self);
    void run();
    int sendRequest(uri& record);
    int waitHead();
    int readHead();
    int followRedirect(const Str& location);
    int openCacheFile();
    int readBody();
    int writeToFile(const char* piece, int length);
    int appendToBuffer(const char* piece, int length);
    void fail(unsigned char code);
    bool stopped() const { return abortFlag.load() != 0; }

    Str proxy;
    std::atomic<int> expectedBytes{0};
    bool hasLength = false;
    Str contentTypeText;
    bool hasContentType = false;
    Str cacheFileName;
    bool intoFile = false;
    vFile* file = nullptr;       // the open cache file; owned, transfer thread only
    int ownsBuffer = 1;
    char* buffer = nullptr;      // owned while ownsBuffer is set
    int capacity = 0;            // buffer bytes before the 8 spare ones
    std::atomic<int> receivedBytes{0};
    std::atomic<unsigned char> stateByte{stateCreated};
    std::atomic<int> abortFlag{0};
    std::atomic<int> releaseFlag{0};
    int timeoutSeconds = 0;
    int timeoutMicroseconds = 0;
    uri* target = nullptr;       // owned
    uri* redirect = nullptr;     // owned
    http* connection = nullptr;  // owned
    int followRedirects = 0;
    int redirects = 0;
    Str headerText;
    unsigned char resultCode = resultNone;

    // release wakes the thread waiting for it through these.
    std::mutex wakeLock;
    std::condition_variable wake;
};

#endif
