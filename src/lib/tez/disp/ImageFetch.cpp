#include "tez/disp/ImageFetch.h"

#include "tez/disp/HttpImage.h"
#include "tez/disp/UrlResolve.h"
#include "tez/vv/vFile.h"
#include "tez/w3/http.h"
#include "tez/w3/uri.h"

#include "os2dos.h"

#include <cstring>
#include <new>

namespace {

std::atomic<int> g_instances{0};

// First body buffer when the head gave no length.
const int kUnknownLengthBuffer = 16 * 1024;
// Bytes read at a time; the thread yields after each piece so that many
// transfers share the processor with the user interface.
const int kPieceBytes = 1024;

FetchSettings& processSettings()
{
    static FetchSettings settings;
    return settings;
}

// The body reader's failures as result codes.
unsigned char bodyResult(int code)
{
    switch (code) {
    case -1: return ImageFetch::resultFileOpen;
    case -2: return ImageFetch::resultFileWrite;
    case -3: return ImageFetch::resultNoMemory;
    case -4: return ImageFetch::resultStopped;
    case -5: return ImageFetch::resultReserved;
    case -6: return ImageFetch::resultBadResponse;
    case -7: return ImageFetch::resultTimeout;
    default: return ImageFetch::resultOther;
    }
}

} // namespace

FetchSettings& ImageFetch::settings() { return processSettings(); }

int ImageFetch::instances() { return g_instances.load(); }

ImageFetch::ImageFetch(const char* url, const char* proxyText, int follow, int seconds, int microseconds,
                       const char* extraHeader)
    : proxy(proxyText), timeoutSeconds(seconds), timeoutMicroseconds(microseconds), followRedirects(follow)
{
    ++g_instances;
    const FetchSettings& common = processSettings();
    if (common.userAgent.Length())
        headerText = http::headerField("User-Agent", common.userAgent);
    headerText += common.requestHeader;
    headerText += extraHeader;
    target = new (std::nothrow) uri(url ? url : "");
    if (target) {
        target->setHttpBase(proxy);
        target->parse();
    }
}

ImageFetch::~ImageFetch()
{
    if (ownsBuffer)
        delete[] buffer;
    delete file;
    delete target;
    delete redirect;
    delete connection;
    --g_instances;
}

ImageFetch* ImageFetch::make(const char* url, const char* proxyText, int follow, int seconds, int microseconds,
                             const char* extraHeader, const char* cacheFile)
{
    ImageFetch* fetch = new (std::nothrow) ImageFetch(url, proxyText, follow, seconds, microseconds, extraHeader);
    if (!fetch)
        return nullptr;
    if (cacheFile) {
        fetch->cacheFileName = cacheFile;
        fetch->intoFile = true;
    }
    if (!fetch->start()) {
        delete fetch;
        return nullptr;
    }
    return fetch;
}

ImageFetch* ImageFetch::fetchToMemory(const char* url, const char* proxyText, int follow, int seconds,
                                      int microseconds)
{
    return make(url, proxyText, follow, seconds, microseconds, nullptr, nullptr);
}

ImageFetch* ImageFetch::fetchToMemory(const char* url, const char* proxyText, int follow, int seconds,
                                      const char* extraHeader)
{
    return make(url, proxyText, follow, seconds, 0, extraHeader, nullptr);
}

ImageFetch* ImageFetch::fetchToFile(const char* cacheFile, const char* url, const char* proxyText, int follow,
                                    int seconds, int microseconds)
{
    if (!cacheFile)
        return nullptr;
    return make(url, proxyText, follow, seconds, microseconds, nullptr, cacheFile);
}

bool ImageFetch::start() { return _beginthread(threadMain, nullptr, stackBytes, this) != -1; }

void ImageFetch::threadMain(void* data)
{
    ImageFetch* self = static_cast<ImageFetch*>(data);
    self->run();
    {
        std::unique_lock<std::mutex> lock(self->wakeLock);
        self->wake.wait(lock, [self] { return self->releaseFlag.load() != 0; });
    }
    delete self;
    _endthread();
}

void ImageFetch::abort() { abortFlag.store(1); }

char* ImageFetch::takeBuffer()
{
    unsigned char now = state();
    if (now != stateDone && now != stateFailed)
        return nullptr;
    char* taken = ownsBuffer ? buffer : nullptr;
    ownsBuffer = 0;
    return taken;
}

// The lock is held while waking, so the thread cannot free the object
// before this call has let go of it.
void ImageFetch::release()
{
    std::lock_guard<std::mutex> lock(wakeLock);
    abortFlag.store(1);
    releaseFlag.store(1);
    wake.notify_one();
}

// A failed transfer leaves no file behind: what it wrote is removed before
// the state says so.
void ImageFetch::fail(unsigned char code)
{
    resultCode = code;
    if (file) {
        file->remove();
        delete file;
        file = nullptr;
    }
    stateByte.store(stateFailed, std::memory_order_release);
}

void ImageFetch::run()
{
    // The file first, so that every later failure removes it.
    if (intoFile && openCacheFile() != 0)
        return fail(resultFileOpen);
    if (!target || !isHttpRecord(*target))
        return fail(resultBadUrl);
    for (;;) {
        stateByte.store(stateConnecting, std::memory_order_release);
        delete connection;
        connection = new (std::nothrow) http;
        if (!connection || sendRequest(redirect ? *redirect : *target) != 0)
            return fail(resultNoConnection);
        if (stopped())
            return fail(resultStopped);
        stateByte.store(stateRequestSent, std::memory_order_release);
        int head = waitHead();
        if (head != 0)
            return fail(head == -2 ? resultTimeout : resultBadResponse);
        if (stopped())
            return fail(resultStopped);
        stateByte.store(stateReadingHead, std::memory_order_release);
        int read = readHead();
        if (read == -2)
            continue;
        if (read == -3)
            return fail(resultBadUrl);
        if (read == -4)
            return fail(intoFile ? resultFileWrite : resultNoMemory);
        if (read != 0)
            return fail(resultBadResponse);
        break;
    }
    if (stopped())
        return fail(resultStopped);
    stateByte.store(stateReadingBody, std::memory_order_release);
    int body = readBody();
    if (body != 0)
        return fail(bodyResult(body));
    if (file && file->close() != 0)
        return fail(resultFileWrite);
    stateByte.store(stateDone, std::memory_order_release);
}

// The file was made empty by the cache; opening it without creating it
// means a transfer still running after the run's files were deleted cannot
// make it again, and no link is followed.
int ImageFetch::openCacheFile()
{
    file = new (std::nothrow) vFile(cacheFileName);
    if (!file)
        return -1;
    if (file->type() == vFile::typeRegular &&
        file->open(O_WRONLY | O_TRUNC | O_NOFOLLOW | O_BINARY, 0600) >= 0)
        return 0;
    delete file;
    file = nullptr;
    return -1;
}

int ImageFetch::sendRequest(uri& record)
{
    // Each body read may wait as long as the head; a read that gets
    // nothing for that long ends the transfer.
    int bodySeconds = timeoutSeconds < 0 ? 0 : timeoutSeconds > 0 ? timeoutSeconds : 1;
    connection->setBodyTimeout(bodySeconds);
    if (connection->connect(record.host, record.scheme, record.port, timeoutSeconds, timeoutMicroseconds, 0) != 0)
        return -1;
    if (connection->sendRequest("GET", requestUriOf(record), headerText) != 0)
        return -1;
    connection->sendBody(nullptr, 0, nullptr);
    return 0;
}

int ImageFetch::waitHead()
{
    connection->setTimeout(timeoutSeconds, timeoutMicroseconds);
    if (connection->readHeader() == 0)
        return 0;
    return connection->outcome() == httpHeader::outcomeTimeout ? -2 : -1;
}

// 0; -1 for a response that is no success, -2 for a redirect to follow, -3
// for one that leaves http, -4 for a body over the limit.
int ImageFetch::readHead()
{
    int status = connection->status();
    if (status >= 400)
        return -1;
    if (followRedirects && (status == 301 || status == 302)) {
        Str location = redirectLocation(*connection);
        if (location.Length())
            return followRedirect(location);
    }
    long long length = bodyLength(connection->field("Content-Length"));
    if (length > maxBodyBytes)
        return -4;
    hasLength = length >= 0;
    expectedBytes.store(hasLength ? static_cast<int>(length) : 0);
    Str type = connection->field("Content-Type");
    hasContentType = type.Length() > 0;
    contentTypeText = type;
    return 0;
}

int ImageFetch::followRedirect(const Str& location)
{
    if (redirects >= maxRedirects)
        return -1;
    Str from = redirect ? redirect->url : target->url;
    Str to = redirectTarget(from, location, proxy);
    if (!to.Length())
        return -3;
    uri* next = new (std::nothrow) uri(to);
    if (!next)
        return -1;
    next->parse();
    if (!isHttpRecord(*next)) {
        delete next;
        return -3;
    }
    headerText = http::redirectHeader(headerText, from, to);
    delete connection;
    connection = nullptr;
    delete redirect;
    redirect = next;
    ++redirects;
    return -2;
}

// 0 at the end of the body; -1 to -7 as bodyResult reads them.
int ImageFetch::readBody()
{
    if (!intoFile) {
        int expected = expectedBytes.load();
        capacity = !hasLength ? kUnknownLengthBuffer : expected < maxFirstBuffer ? expected : maxFirstBuffer;
        buffer = new (std::nothrow) char[static_cast<size_t>(capacity) + 8];
        if (!buffer)
            return -3;
    }
    char piece[kPieceBytes];
    for (;;) {
        int have = receivedBytes.load();
        int want = kPieceBytes;
        if (hasLength) {
            int rest = expectedBytes.load() - have;
            if (rest <= 0)
                return 0;
            if (rest < want)
                want = rest;
        }
        if (stopped())
            return -4;
        int n = connection->read(piece, want);
        if (n == 0)
            return hasLength ? -6 : 0;   // with a length, the peer closed short of it
        if (n < 0)
            return connection->outcome() == httpHeader::outcomeTimeout ? -7 : -6;
        if (n > maxBodyBytes - have)
            return intoFile ? -2 : -3;
        int written = intoFile ? writeToFile(piece, n) : appendToBuffer(piece, n);
        if (written != 0)
            return written;
        receivedBytes.store(have + n);
        DosSleep(0);
    }
}

int ImageFetch::writeToFile(const char* piece, int length)
{
    while (length > 0) {
        long n = file->write(piece, static_cast<unsigned long>(length));
        if (n <= 0)
            return -2;
        piece += n;
        length -= static_cast<int>(n);
    }
    return 0;
}

// Growing by doubling copies a body of any size about once in all; the 8
// bytes behind the capacity stay spare for the taker's line end and NUL.
int ImageFetch::appendToBuffer(const char* piece, int length)
{
    int have = receivedBytes.load();
    if (length > capacity - have) {
        long long wanted = 2LL * capacity;
        if (wanted < static_cast<long long>(have) + length)
            wanted = static_cast<long long>(have) + length;
        if (wanted > maxBodyBytes)
            wanted = maxBodyBytes;
        char* bigger = new (std::nothrow) char[static_cast<size_t>(wanted) + 8];
        if (!bigger)
            return -3;
        std::memcpy(bigger, buffer, static_cast<size_t>(have));
        delete[] buffer;
        buffer = bigger;
        capacity = static_cast<int>(wanted);
    }
    std::memcpy(buffer + have, piece, static_cast<size_t>(length));
    return 0;
}
