// Appl's image loading: the table, the loaders behind loadImage, the
// request queue's entry points and the refreshes that arrivals cause.
#include "tez/disp/Appl.h"

#include "tez/disp/Box.h"
#include "tez/disp/CacheFiles.h"
#include "tez/disp/HttpImage.h"
#include "tez/disp/ImageFetch.h"
#include "tez/disp/MimeTypes.h"
#include "tez/disp/UrlResolve.h"
#include "tez/vv/vFile.h"
#include "tez/w3/http.h"
#include "tez/w3/uri.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include <strings.h>

namespace {

// Bytes read from the body at a time.
const int kPieceBytes = 1280;

bool named(const Str& scheme, const char* name) { return Str::CompareNoCase(scheme, name) == 0; }

// Connects, sends the request and waits for the head within the loader's
// bounds: the status code, or -1.
int exchange(http& connection, const uri& record, const Str& header)
{
    const ImageTimeouts& bounds = Appl::imageTimeouts();
    connection.setBodyTimeout(bounds.readSeconds);
    const int ms = bounds.connectMilliseconds;
    if (connection.connect(record.host, record.scheme, record.port, ms / 1000, ms % 1000 * 1000, 0) != 0)
        return -1;
    if (connection.sendRequest("GET", requestUriOf(record), header) != 0)
        return -1;
    connection.sendBody(nullptr, 0, nullptr);
    connection.setTimeout(0, bounds.headTryMicroseconds);
    for (int tries = 0; tries < bounds.headTries; ++tries) {
        if (connection.readHeader() == 0)
            return connection.status();
        if (connection.outcome() != httpHeader::outcomeTimeout)
            return -1;
    }
    return -1;
}

bool writeAll(vFile& file, const char* piece, int length)
{
    while (length > 0) {
        const long n = file.write(piece, static_cast<unsigned long>(length));
        if (n <= 0)
            return false;
        piece += n;
        length -= static_cast<int>(n);
    }
    return true;
}

// The body into the file: its byte count, or -1 when it broke off, stalled,
// came short of its length or grew past the limit.
long long copyBody(http& connection, vFile& file, long long length)
{
    char piece[kPieceBytes];
    long long got = 0;
    for (;;) {
        int want = kPieceBytes;
        if (length >= 0) {
            if (got >= length)
                return got;
            want = static_cast<int>(std::min<long long>(want, length - got));
        }
        const int n = connection.read(piece, want);
        if (n == 0)
            return length >= 0 ? -1 : got;
        if (n < 0 || got + n > ImageFetch::maxBodyBytes || !writeAll(file, piece, n))
            return -1;
        got += n;
    }
}

// The picture of a response whose head was read, into a new cache file.
ImageEntry* takeBody(http& connection, const uri& record, CacheFiles* cache)
{
    const long long length = bodyLength(connection.field("Content-Length"));
    if (length > ImageFetch::maxBodyBytes)
        return nullptr;
    Str type = connection.field("Content-Type");
    type.ToLower();
    const int format = imageFormatOfResponse(type, record.suffix);
    if (format < 0 || !cache)
        return nullptr;
    const Str name = cache->cacheFileName(record.source);
    if (!name.Length())
        return nullptr;
    // The cache made the file empty; it is opened without being made again
    // and without following a link.
    vFile file(name);
    long long got = -1;
    if (file.type() == vFile::typeRegular && file.open(O_WRONLY | O_TRUNC | O_NOFOLLOW | O_BINARY, 0600) >= 0) {
        got = copyBody(connection, file, length);
        if (file.close() != 0)
            got = -1;
    }
    ImageEntry* entry = got >= 0 ? new (std::nothrow) ImageEntry : nullptr;
    if (!entry) {
        file.remove();
        return nullptr;
    }
    entry->type = ImageEntry::Downloaded;
    entry->format = static_cast<unsigned char>(format);
    entry->name = name;
    entry->size = static_cast<int>(got);
    return entry;
}

void refreshRoot(Element* root)
{
    if (root->kind == TezELM_IML) {
        static_cast<Box*>(root)->refresh();
        return;
    }
    root->layout(nullptr, 0);
    root->realize();
    root->draw(nullptr);
}

} // namespace

ImageTimeouts& Appl::imageTimeouts()
{
    static ImageTimeouts bounds;
    return bounds;
}

void Appl::readEnvironmentAgain() { readImageEnvironmentAgain(); }

const ImageEntry* Appl::findCachedImage(const uri& url) { return ImgCache::lookup(*imageTable, url.source); }

const ImageEntry* Appl::loadImage(const uri& url, const Str& authorization, int delayed)
{
    if (const ImageEntry* known = findCachedImage(url))
        return known;
    ImageEntry* made = nullptr;
    if (named(url.scheme, "http")) {
        if (!delayed && !networkImagesOff())
            made = fetchHttpImage(url, authorization, userAgent, requestHeader);
    } else if (named(url.scheme, "file")) {
        made = loadLocalImage(url);
    }
    if (!made || ImgCache::insert(*imageTable, url.source, made) != 0)
        return nullptr;
    return made;
}

ImageEntry* Appl::loadLocalImage(const uri& url)
{
    const char* type = mimeTypeForSuffix(url.suffix);
    if (strncasecmp(type, "image", 5) != 0)
        return nullptr;
    Str path = url.path;
    // "/C:/pics/a.gif" names the file C:/pics/a.gif.
    if (path.Length() > 3 && path[0] == '/' && path[2] == ':')
        path = path.SubStr(1, path.Length() - 1);
    ImageEntry* entry = new (std::nothrow) ImageEntry;
    if (!entry)
        return nullptr;
    entry->type = ImageEntry::LocalFile;
    entry->format = static_cast<unsigned char>(imageFormatForMime(type));
    entry->name = path;
    entry->size = static_cast<int>(vFile(path).size());
    return entry;
}

// Redirects are followed in a loop, at most ImageFetch::maxRedirects of
// them, each Location joined to where the request went and kept to http;
// an Authorization field never follows one to another site.
ImageEntry* Appl::fetchHttpImage(const uri& url, const Str& authorization, const Str& agent, const Str& extraHeader)
{
    Str header = agent.Length() ? http::headerField("User-Agent", agent) : Str();
    header += extraHeader;
    if (authorization.Length()) {
        const Str field = http::headerField("Authorization", Str("Basic ") + authorization);
        if (!field.Length())
            return nullptr;   // a text that would add fields of its own
        header += field;
    }
    const Str proxy = proxyPrefixOf(url);
    uri current(url);
    for (int redirects = 0;; ++redirects) {
        if (!isHttpRecord(current))
            return nullptr;
        http connection;
        const int status = exchange(connection, current, header);
        if (status < 0 || status >= 400)
            return nullptr;
        const Str location = status == 301 || status == 302 ? redirectLocation(connection) : Str();
        if (!location.Length())
            return takeBody(connection, current, cacheFiles);
        if (redirects >= ImageFetch::maxRedirects)
            return nullptr;
        const Str to = redirectTarget(current.url, location, proxy);
        if (!to.Length())
            return nullptr;
        header = http::redirectHeader(header, current.url, to);
        current = uri(to);
        current.parse();
    }
}

int Appl::requestImage(const uri& url, const Str& authorization, ImageCallback callback, void* data)
{
    return ImgCache::requestImage(*requests, url, authorization, callback, data);
}

int Appl::cancelImageRequest(const uri& url, ImageCallback callback, void* data)
{
    return ImgCache::cancelRequest(*requests, url, callback, data);
}

void Appl::refreshSoon(Element* root)
{
    if (!root)
        return;
    if (refreshHold_ == 0) {
        refreshRoot(root);
        return;
    }
    if (std::find(pendingRefreshes_.begin(), pendingRefreshes_.end(), root) == pendingRefreshes_.end())
        pendingRefreshes_.push_back(root);
}

void Appl::forgetRefresh(Element* root)
{
    pendingRefreshes_.erase(std::remove(pendingRefreshes_.begin(), pendingRefreshes_.end(), root),
                            pendingRefreshes_.end());
}

void Appl::holdRefreshes() { ++refreshHold_; }

// A refresh may destroy boxes, canvases among them, which forget
// themselves: the list is taken from its front each time.
void Appl::releaseRefreshes()
{
    if (refreshHold_ > 0 && --refreshHold_ > 0)
        return;
    while (!pendingRefreshes_.empty()) {
        Element* root = pendingRefreshes_.front();
        pendingRefreshes_.erase(pendingRefreshes_.begin());
        refreshRoot(root);
    }
}

Str findCachedFile(const uri& url)
{
    Appl* appl = Appl::instance();
    const ImageEntry* entry = appl ? appl->findCachedImage(url) : nullptr;
    if (!entry || (entry->type != ImageEntry::Downloaded && entry->type != ImageEntry::LocalFile))
        return Str();
    return entry->name;
}
