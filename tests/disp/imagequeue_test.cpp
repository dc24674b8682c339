// The image table, the request queue and the loaders behind
// Appl::loadImage, against servers the tests start on 127.0.0.1.
#include "engine_fixture.h"
#include "hostile_servers.h"
#include "image_fixture.h"

#include "support/loopback.h"
#include "support/tempdir.h"
#include "tez/disp/CacheFiles.h"
#include "tez/disp/ImageFetch.h"
#include "tez/disp/ImgCache.h"
#include "tez/disp/UrlResolve.h"
#include "tez/vv/vSock.h"
#include "tez/w3/uri.h"
#include "w2/wImage.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace disptest {
namespace {

using qlmtest::ConcurrentServer;
using Clock = std::chrono::steady_clock;

// Starts with a GIF signature but holds no real picture, as these tests compare bytes and never
// draw. It has 28 characters, so sizeof gives 29 and the tests subtract the closing zero.
const char kGif[] = "GIF89a-pretend-picture-bytes";

std::string local(int port, const char* path) { return "http://127.0.0.1:" + std::to_string(port) + path; }

// Makes the parsed uri that the engine's calls take. The proxy, null for none, is set before
// parse() runs.
uri record(const std::string& text, const char* proxy = nullptr)
{
    uri r(text.c_str());
    r.setHttpBase(proxy);
    r.parse();
    return r;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The regular files below a directory.
int filesBelow(const std::string& dir)
{
    int n = 0;
    // With the error code, a directory that does not exist gives an empty walk and a count of 0
    // instead of an exception.
    std::error_code ignored;
    // Directories are not counted, so the run's own empty directory may remain when a test expects
    // 0.
    for (auto& e : std::filesystem::recursive_directory_iterator(dir, ignored))
        n += e.is_regular_file() ? 1 : 0;
    return n;
}

// A full answer with its Content-Length, here 28. The type can be changed, the body is the same
// each time.
std::string picture(const char* type = "image/gif")
{
    return std::string("HTTP/1.0 200 OK\r\nContent-Type: ") + type + "\r\nContent-Length: " +
           std::to_string(sizeof kGif - 1) + "\r\n\r\n" + kGif;
}

// What the callbacks saw, in order.
struct Call {
    // Tells which probe was called. A null entry means that the picture could not be had, and the
    // entry pointer is kept only for comparison or while the engine lives.
    int who;
    const ImageEntry* entry;
    int isLast;
};
// Declared ahead because Reaction takes a Probe and Probe holds a Reaction.
struct Probe;
using Reaction = std::function<void(Probe&)>;
// Its address is the data pointer of a request. Cancelling finds a pair by callback and this
// pointer, so a probe must stay where it is until it was called or its pair was cancelled.
struct Probe {
    std::vector<Call>* log;
    int who;
    Reaction react;   // run inside the callback
};
// The call is logged before the reaction runs, so calls that follow from the reaction come later
// in the log. Nothing of the probe is touched after the reaction returns.
void arrived(const ImageEntry* entry, int isLast, void* data)
{
    Probe* p = static_cast<Probe*>(data);
    p->log->push_back(Call{p->who, entry, isLast});
    if (p->react)
        p->react(*p);
}

// Adds to the engine fixture a log of callbacks and a look into the request list. Transfers run on
// their own threads, but callbacks are made within step(), so the log needs no lock.
class ImageQueueTest : public WithImageLoading<EngineTest> {
protected:
    std::string cacheDir() const { return loading->cacheDir(); }
    // The list belongs to the engine, so the reference must not be kept past engine.reset().
    ImageRequestList& list() { return *engine->requests; }
    // Starts the requests, then waits until every transfer has ended, so
    // that the next step delivers them all in one walk of the list.
    void endTransfersBeforeDelivery()
    {
        step();
        // Running out of time is not reported here; the checks after the call have to notice it.
        const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < end) {
            bool all = true;
            // One comparison covers both ends, which relies on stateFailed being ordered after
            // stateDone and the running states before it. A request still without a transfer
            // counts as unfinished.
            for (ImageRequest* r = list().head; r; r = r->next)
                all = all && r->transfer && r->transfer->state() >= ImageFetch::stateDone;
            if (all)
                return;
            // Sleeps without calling step(), because a step would deliver the transfers that have
            // already ended.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::vector<Call> calls;
};

TEST_F(ImageQueueTest, TwoBoxesShareOneTransferAndTheTableThenAnswers)
{
    qlmtest::ScriptedServer server([](ScriptedServer&, int fd, const std::string&) { qlmtest::sendAll(fd, picture()); });
    const uri url = record(local(server.port(), "/pics/a.gif"));
    Probe first{&calls, 1, {}};
    Probe second{&calls, 2, {}};
    ASSERT_EQ(engine->requestImage(url, "", arrived, &first), 0);
    ASSERT_EQ(engine->requestImage(url, "", arrived, &second), 0);
    // requestImage() has only queued the work and set up the idle procedure; the callbacks come
    // from later steps.
    EXPECT_NE(list().idleId, 0);
    ASSERT_TRUE(stepUntil([&] { return calls.size() == 2; }));
    // Two requests for one URL made a single connection.
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(calls[0].who, 1);
    // isLast is 0 while another pair of the same request is still to be called, and 1 for the
    // final one.
    EXPECT_EQ(calls[0].isLast, 0);
    EXPECT_EQ(calls[1].who, 2);
    EXPECT_EQ(calls[1].isLast, 1);
    const ImageEntry* entry = calls[1].entry;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry, calls[0].entry);
    EXPECT_EQ(entry->type, ImageEntry::Downloaded);
    EXPECT_EQ(entry->format, IMAGE_GIF);
    EXPECT_EQ(entry->size, int(sizeof kGif - 1));
    EXPECT_EQ(slurp(entry->name.Text()), kGif);
    // rfind() with position 0 can match only at the start, so a result of 0 means that the name
    // lies below the cache directory.
    EXPECT_EQ(std::string(entry->name).rfind(cacheDir(), 0), 0u);
    // Known now: no transfer, for the loader and the file look-up alike.
    EXPECT_EQ(engine->loadImage(url, "", 0), entry);
    EXPECT_EQ(std::string(findCachedFile(url)), std::string(entry->name));
    EXPECT_EQ(server.connections(), 1);
    // The list ran empty: the next step takes the procedure away.
    step();
    EXPECT_EQ(list().idleId, 0);
    // The run's files go with the engine.
    const std::string name(entry->name);
    // The name was copied beforehand, so nothing of entry is read once the engine is gone.
    engine.reset();
    EXPECT_FALSE(std::filesystem::exists(name));
}

// A request of a URL behind a proxy goes to the proxy, a redirect too, and
// its entry is kept under the URL asked for.
TEST_F(ImageQueueTest, ThroughAProxyARedirectIsFollowed)
{
    // Matches the complete request line from its first character, so a request sent with a bare
    // path would get the 404.
    qlmtest::ScriptedServer proxy([](ScriptedServer&, int fd, const std::string& r) {
        if (r.find("GET http://pictures.example/a.gif HTTP/1.0\r\n") == 0)
            qlmtest::sendAll(fd, "HTTP/1.0 302 Found\r\nLocation: /b.gif\r\n\r\n");
        else if (r.find("GET http://pictures.example/b.gif HTTP/1.0\r\n") == 0)
            qlmtest::sendAll(fd, picture());
        else
            qlmtest::sendAll(fd, "HTTP/1.0 404 No\r\n\r\n");
    });
    const std::string at = "127.0.0.1:" + std::to_string(proxy.port());
    const uri url = record("http://pictures.example/a.gif", at.c_str());
    Probe one{&calls, 1, {}};
    engine->requestImage(url, "", arrived, &one);
    ASSERT_TRUE(stepUntil([&] { return !calls.empty(); }));
    ASSERT_NE(calls[0].entry, nullptr);
    EXPECT_EQ(slurp(calls[0].entry->name.Text()), kGif);
    // One connection for a.gif and one for the redirect to b.gif.
    EXPECT_EQ(proxy.connections(), 2);
    // The look-up uses a record without a proxy and still finds the entry, so the proxy is not
    // part of the key.
    EXPECT_EQ(engine->findCachedImage(record("http://pictures.example/a.gif")), calls[0].entry);
}

TEST_F(ImageQueueTest, AFailedTransferCallsEveryBoxWithNothingAndIsTriedAgainLater)
{
    qlmtest::ScriptedServer server(HostileServers::notFound);
    const uri url = record(local(server.port(), "/gone.gif"));
    Probe first{&calls, 1, {}};
    Probe second{&calls, 2, {}};
    engine->requestImage(url, "", arrived, &first);
    engine->requestImage(url, "", arrived, &second);
    ASSERT_TRUE(stepUntil([&] { return calls.size() == 2; }));
    for (const Call& c : calls) {
        EXPECT_EQ(c.entry, nullptr);
        // Unlike a delivered picture, where the final pair gets 1, a failure gives 0 to both
        // pairs.
        EXPECT_EQ(c.isLast, 0);
    }
    EXPECT_EQ(list().head, nullptr);
    EXPECT_EQ(engine->findCachedImage(url), nullptr);
    // The file reserved for the transfer is gone again.
    EXPECT_EQ(filesBelow(cacheDir()), 0);
    engine->requestImage(url, "", arrived, &first);
    ASSERT_TRUE(stepUntil([&] { return calls.size() == 3; }));
    // Three calls but two connections: the first two calls shared a transfer, and the failure was
    // not remembered, so asking again connected again.
    EXPECT_EQ(server.connections(), 2);
}

TEST_F(ImageQueueTest, CancellingPairs)
{
    ConcurrentServer server([](ConcurrentServer& s, int fd, const std::string&) {
        // The pause keeps the transfer running while the test cancels. The server takes several
        // connections at once, so the dropped /a.gif does not hold up /b.gif.
        s.idle(300);
        qlmtest::sendAll(fd, picture());
    });
    const uri a = record(local(server.port(), "/a.gif"));
    const uri b = record(local(server.port(), "/b.gif"));
    Probe one{&calls, 1, {}};
    Probe two{&calls, 2, {}};
    Probe never{&calls, 3, {}};
    // The only pair of a started request: its transfer is released and
    // nobody is called.
    engine->requestImage(a, "", arrived, &one);
    // This step starts the transfer; before it, the request would be merely queued.
    step();
    ASSERT_NE(list().head, nullptr);
    ASSERT_NE(list().head->transfer, nullptr);
    engine->cancelImageRequest(a, arrived, &one);
    EXPECT_EQ(list().head, nullptr);
    // A pair never given changes nothing; one of two leaves the other.
    engine->requestImage(b, "", arrived, &one);
    engine->requestImage(b, "", arrived, &two);
    // Same callback but another data pointer, so no pair matches. The next line has a matching
    // pair but a URL that nobody requested.
    engine->cancelImageRequest(b, arrived, &never);
    engine->cancelImageRequest(record(local(server.port(), "/none.gif")), arrived, &one);
    ASSERT_NE(list().head, nullptr);
    EXPECT_EQ(list().head->callbacks.size(), 2u);
    engine->cancelImageRequest(b, arrived, &one);
    ASSERT_TRUE(stepUntil([&] { return !calls.empty() && list().head == nullptr; }));
    // Only the second probe is heard: neither the cancelled request for a nor the cancelled pair
    // of b adds a call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].who, 2);
    // The pair that remains is the last one, although it was added second of two.
    EXPECT_EQ(calls[0].isLast, 1);
    EXPECT_NE(calls[0].entry, nullptr);
}

// Callbacks may cancel any request, their own's later pairs included, and
// ask for pictures again; the walk survives and a withdrawn pair is never
// called (the sanitizer build checks that nothing freed is touched).
TEST_F(ImageQueueTest, CallbacksMayCancelAndRequestDuringTheDelivery)
{
    qlmtest::ScriptedServer server([](ScriptedServer&, int fd, const std::string& r) {
        qlmtest::sendAll(fd, r.find("/missing") != std::string::npos ? "HTTP/1.0 404 No\r\n\r\n" : picture());
    });
    const uri a = record(local(server.port(), "/a.gif"));
    const uri b = record(local(server.port(), "/b.gif"));
    const uri missing = record(local(server.port(), "/missing.gif"));
    // Allocated on the heap so that the callback can delete them. A later touch through the list's
    // data pointer is then a use after free, which a memory checker reports.
    auto* second = new Probe{&calls, 2, {}};
    auto* ofB = new Probe{&calls, 3, {}};
    Probe first{&calls, 1, [&](Probe&) {
                    // The pair is cancelled before its probe is deleted, because the list holds
                    // the raw pointer until then.
                    engine->cancelImageRequest(a, arrived, second);
                    delete second;
                    engine->cancelImageRequest(b, arrived, ofB);
                    delete ofB;
                }};
    Probe again{&calls, 4, {}};
    // Asks for the URL whose failure is being delivered at that moment, which has to make a new
    // request rather than join the one that is ending.
    Probe failed{&calls, 5, [&](Probe&) { engine->requestImage(missing, "", arrived, &again); }};
    engine->requestImage(a, "", arrived, &first);
    engine->requestImage(a, "", arrived, second);
    engine->requestImage(b, "", arrived, ofB);
    engine->requestImage(missing, "", arrived, &failed);
    // All three delivered in one walk, a's first: its callback withdraws b's
    // pair while the walk holds b.
    endTransfersBeforeDelivery();
    // Three calls are due: probe 1 for a, probe 5 for the failure and probe 4 for the repeated
    // request. The empty list shows that nothing more is pending.
    ASSERT_TRUE(stepUntil([&] { return calls.size() >= 3 && list().head == nullptr; }));
    std::vector<int> who;
    for (const Call& c : calls)
        who.push_back(c.who);
    // a's first pair; the failure and its request made anew inside its
    // callback, which fails too; never b's or a's second pair.
    EXPECT_EQ(who.front(), 1);
    // The probes are counted, not compared in order, since only the position of the first call is
    // settled.
    EXPECT_EQ(std::count(who.begin(), who.end(), 5), 1);
    EXPECT_EQ(std::count(who.begin(), who.end(), 4), 1);
    EXPECT_EQ(std::count(who.begin(), who.end(), 2) + std::count(who.begin(), who.end(), 3), 0);
}

TEST_F(ImageQueueTest, AStartedRequestWithoutTransferFails)
{
    qlmtest::ScriptedServer server([](ScriptedServer&, int fd, const std::string&) { qlmtest::sendAll(fd, picture()); });
    const uri url = record(local(server.port(), "/a.gif"));
    Probe one{&calls, 1, {}};
    engine->requestImage(url, "", arrived, &one);
    step();
    ImageRequest* r = list().head;
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->started);
    // As when a thread could not be started.
    r->transfer->release();
    // Leaves a request that is marked as started but has no transfer, which the next step has to
    // turn into a failure. Clearing the pointer also keeps the list away from the released
    // transfer.
    r->transfer = nullptr;
    step();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].entry, nullptr);
    EXPECT_EQ(list().head, nullptr);
}

// The limit is read once per run; only that many transfers run at once,
// and the next starts when one is removed.
TEST_F(ImageQueueTest, TheConnectionLimit)
{
    // "0", "10" and "x" give the same limit of 4 as an unset variable, while "9" is taken as it
    // is.
    struct Case {
        const char* value;   // null: not set
        int limit;
    } cases[] = {{nullptr, 4}, {"0", 4}, {"10", 4}, {"x", 4}, {"9", 9}};
    // Holds the answers back, so running transfers stay running while the test counts them.
    std::atomic<bool> go{false};
    ConcurrentServer server([&](ConcurrentServer& s, int fd, const std::string&) {
        while (!go.load() && !s.stopping())
            s.idle(5);
        qlmtest::sendAll(fd, picture());
    });
    // The server counts connections across all cases. The first case makes 4 + 1 = 5 requests, so
    // the second waits for 5 + 4 = 9 connections.
    int served = 0;
    for (const Case& c : cases) {
        if (c.value)
            setenv("QLM_IMG_CONNECTION_NUM", c.value, 1);
        else
            unsetenv("QLM_IMG_CONNECTION_NUM");
        // The limit is kept after its first reading, so each new value needs this call.
        Appl::readEnvironmentAgain();
        go.store(false);
        calls.clear();
        std::vector<Probe> probes;
        // The list keeps the address of each probe. Without the reserve, push_back could move the
        // vector's contents and leave those addresses dangling.
        probes.reserve(size_t(c.limit + 1));
        for (int i = 0; i <= c.limit; ++i) {
            probes.push_back(Probe{&calls, i, {}});
            // Value and index make each path new; a repeated URL would be answered from the table
            // without a transfer.
            const std::string path = "/" + std::string(c.value ? c.value : "unset") + "-" + std::to_string(i) + ".gif";
            engine->requestImage(record(local(server.port(), path.c_str())), "", arrived, &probes.back());
        }
        ASSERT_TRUE(stepUntil([&] { return server.connections() == served + c.limit; })) << c.limit;
        // One request more than the limit is waiting. These extra steps give it every chance to
        // start, so the counts below show that it is held back.
        for (int i = 0; i < 20; ++i)
            step();
        EXPECT_EQ(list().running, c.limit) << (c.value ? c.value : "unset");
        EXPECT_EQ(server.connections(), served + c.limit) << (c.value ? c.value : "unset");
        go.store(true);
        // With the answers let go, a place becomes free and the waiting request is served too,
        // which makes limit + 1 calls.
        ASSERT_TRUE(stepUntil([&] { return int(calls.size()) == c.limit + 1; }));
        served += c.limit + 1;
    }
}

// Arrivals of one step that change layouts refresh each root once.
TEST_F(ImageQueueTest, OneRefreshPerRootAndStep)
{
    // A root that counts its layouts instead of making any; the comma expression counts and then
    // returns 0.
    struct CountingRoot : Element {
        CountingRoot() : Element(nullptr, nullptr) {}
        int layout(const LineSegment*, int) override { return ++layouts, 0; }
        int layouts = 0;
    } root;
    qlmtest::ScriptedServer server([](ScriptedServer&, int fd, const std::string&) { qlmtest::sendAll(fd, picture()); });
    Probe one{&calls, 1, [&](Probe&) { engine->refreshSoon(&root); }};
    Probe two{&calls, 2, [&](Probe&) { engine->refreshSoon(&root); }};
    engine->requestImage(record(local(server.port(), "/1.gif")), "", arrived, &one);
    engine->requestImage(record(local(server.port(), "/2.gif")), "", arrived, &two);
    // Both transfers have to end first, or their callbacks could fall into different steps and
    // rightly cause two layouts.
    endTransfersBeforeDelivery();
    step();
    EXPECT_EQ(calls.size(), 2u);
    // Both callbacks asked for the same root, and it was laid out once.
    EXPECT_EQ(root.layouts, 1);
    // Outside a step a refresh is made at once.
    engine->refreshSoon(&root);
    EXPECT_EQ(root.layouts, 2);
}

// Every hostile answer ends in a null callback within the bound, with
// nothing in the table and no file left in the cache.
TEST_F(ImageQueueTest, HostileServersLeaveNothing)
{
    using H = HostileServers;
    const ScriptedServer::Handler handlers[] = {H::silent,  H::stalled, H::shortBody, H::reset,  H::notFound,
                                                H::longHead, H::huge,   H::loop,      H::toFile, H::notAnImage};
    for (const auto& handler : handlers) {
        // Each handler gets a server of its own, so no connection left over from one case can
        // delay the next.
        ScriptedServer server(handler);
        const uri url = record(local(server.port(), "/a.gif"));
        calls.clear();
        Probe one{&calls, 1, {}};
        engine->requestImage(url, "", arrived, &one);
        // Timed from after the call, since requestImage() only queues and the steps below do the
        // work.
        const Clock::time_point start = Clock::now();
        ASSERT_TRUE(stepUntil([&] { return !calls.empty(); }));
        // The bound covers starting, failing and delivering, not just the transfer itself.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(calls[0].entry, nullptr) << server.lastRequest();
        EXPECT_EQ(engine->findCachedImage(url), nullptr);
        EXPECT_EQ(filesBelow(cacheDir()), 0) << server.lastRequest();
    }
}

// ---- the loaders on the user-interface thread

TEST_F(ImageQueueTest, LocalFiles)
{
    // The format goes by the extension in either case of letters, and the test creates none of
    // these files. In the drive form the slash before "C:" is dropped from the name.
    struct Case {
        const char* url;
        int type;   // -1: null
        const char* name;
        int format;
    } cases[] = {
        {"file:/C:/pics/a.gif", ImageEntry::LocalFile, "C:/pics/a.gif", IMAGE_GIF},
        {"/pics/photo.JPG", ImageEntry::LocalFile, "/pics/photo.JPG", IMAGE_JPEG},
        {"file:/pics/readme.txt", -1, "", 0},
        {"file:/pics/picture.png", -1, "", 0},
        {"mailto:someone@example.com", -1, "", 0},
        {"ftp://127.0.0.1/a.gif", -1, "", 0},
    };
    for (const Case& c : cases) {
        const ImageEntry* e = engine->loadImage(record(c.url), "", 0);
        if (c.type < 0) {
            // A refused URL has no entry, so the remaining checks are skipped.
            EXPECT_EQ(e, nullptr) << c.url;
            continue;
        }
        ASSERT_NE(e, nullptr) << c.url;
        EXPECT_EQ(e->type, c.type) << c.url;
        EXPECT_STREQ(e->name, c.name) << c.url;
        EXPECT_EQ(e->format, c.format) << c.url;
    }
    const std::string gif = std::string(QLM_TEST_DATA_DIR) + "/images/gif87a.gif";
    const ImageEntry* real = engine->loadImage(record(gif), "", 0);
    ASSERT_NE(real, nullptr);
    // For a file that does exist, the entry carries its true size.
    EXPECT_EQ(real->size, int(std::filesystem::file_size(gif)));
    // Adjacent string literals are joined by the compiler, so QLM_TEST_DATA_DIR has to be a
    // literal. The result must equal the path put together at run time above.
    EXPECT_EQ(std::string(resolveToCachedFile("images/gif87a.gif", QLM_TEST_DATA_DIR "/", "")), gif);
    EXPECT_EQ(std::string(resolveToCachedFile("images/other.gif", QLM_TEST_DATA_DIR "/", "")), "");
}

TEST_F(ImageQueueTest, OverHttpNowWithTheRequestTheEngineSends)
{
    qlmtest::ScriptedServer server([](ScriptedServer&, int fd, const std::string&) {
        // The type comes in capitals and must still be recognised as GIF. Without a length, the
        // body ends when the connection closes.
        qlmtest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: IMAGE/GIF\r\n\r\n" + std::string(kGif));
    });
    const uri url = record(local(server.port(), "/dir/a b.gif?x=1"));
    // loadImage() returns the finished entry itself, so no step and no callback are needed here.
    const ImageEntry* e = engine->loadImage(url, "", 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, ImageEntry::Downloaded);
    EXPECT_EQ(e->format, IMAGE_GIF);
    EXPECT_EQ(slurp(e->name.Text()), kGif);
    const std::string request = server.lastRequest();
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "GET /dir/a%20b.gif?x=1 HTTP/1.0");
    EXPECT_NE(request.find("Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"), std::string::npos);
    EXPECT_NE(request.find("User-Agent: Vantrel Quillmere/2.0 (OS/2)\r\n"), std::string::npos);
    EXPECT_NE(request.find("Accept: */*\r\n"), std::string::npos);
    // No credentials were given, so no such field may appear.
    EXPECT_EQ(request.find("Authorization"), std::string::npos);
    // The table answers the next time.
    EXPECT_EQ(engine->loadImage(url, "", 0), e);
    // The second load was answered from the table, so the count stays at one.
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(ImageQueueTest, NotOverHttpWhenDelayedOrSwitchedOff)
{
    qlmtest::ScriptedServer server([](ScriptedServer&, int fd, const std::string&) { qlmtest::sendAll(fd, picture()); });
    // The last argument asks for a delayed load, which keeps loadImage() from fetching over HTTP.
    EXPECT_EQ(engine->loadImage(record(local(server.port(), "/a.gif")), "", 1), nullptr);
    setenv("QLM_NO_NW_IMAGE", "", 1);
    // The environment is read once and remembered, so the new variable takes effect only after
    // this call.
    Appl::readEnvironmentAgain();
    // With 0 as last argument this would connect, as the test before shows; only the variable
    // prevents it.
    EXPECT_EQ(engine->loadImage(record(local(server.port(), "/a.gif")), "", 0), nullptr);
    EXPECT_EQ(server.connections(), 0);
}

// Redirects: relative and absolute Locations stay on http (through the
// proxy when there is one), at most ten are followed.
TEST_F(ImageQueueTest, RedirectsOnTheUserInterfaceThread)
{
    // Looks for the path anywhere in the request, so the same handler can serve as the origin and,
    // further down, as the proxy.
    qlmtest::ScriptedServer origin([](ScriptedServer&, int fd, const std::string& r) {
        if (r.find("/start.gif") != std::string::npos)
            qlmtest::sendAll(fd, "HTTP/1.0 302 Found\r\nLocation: /pics/b.gif\r\n\r\n");
        else
            qlmtest::sendAll(fd, picture());
    });
    const ImageEntry* e = engine->loadImage(record(local(origin.port(), "/start.gif")), "", 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(slurp(e->name.Text()), kGif);
    // The last request is the redirected one, and the find() result of 0 ties the match to its
    // very start.
    EXPECT_EQ(origin.lastRequest().find("GET /pics/b.gif HTTP/1.0"), 0u);

    // Through a proxy: the redirected request goes to the proxy again, for
    // the origin's new path.
    const std::string proxy = "127.0.0.1:" + std::to_string(origin.port());
    const uri viaProxy = record("http://pictures.example/start.gif", proxy.c_str());
    ASSERT_NE(engine->loadImage(viaProxy, "", 0), nullptr);
    // The relative Location was joined to the original site, not to the proxy's address.
    EXPECT_EQ(origin.lastRequest().find("GET http://pictures.example/pics/b.gif HTTP/1.0"), 0u);
    EXPECT_NE(origin.lastRequest().find("Host: pictures.example\r\n"), std::string::npos);

    using H = HostileServers;
    struct Case {
        const char* what;
        ScriptedServer::Handler handler;
        // An exact count, since each server sees a single load: the first request plus ten
        // redirects make 11, and a target that is not http ends after 1.
        int connections;
    } cases[] = {{"redirect loop", H::loop, 11}, {"to file:", H::toFile, 1}, {"to a drive", H::toDrive, 1}};
    for (const Case& c : cases) {
        ScriptedServer server(c.handler);
        EXPECT_EQ(engine->loadImage(record(local(server.port(), "/a.gif")), "", 0), nullptr) << c.what;
        EXPECT_EQ(server.connections(), c.connections) << c.what;
    }
}

TEST_F(ImageQueueTest, HostileServersOnTheUserInterfaceThread)
{
    using H = HostileServers;
    const ScriptedServer::Handler handlers[] = {H::silent, H::stalled,  H::shortBody, H::reset,
                                                H::notFound, H::longHead, H::huge,     H::notAnImage};
    for (const auto& handler : handlers) {
        ScriptedServer server(handler);
        const uri url = record(local(server.port(), "/a.gif"));
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(engine->loadImage(url, "", 0), nullptr) << server.lastRequest();
        // The calling thread waits inside loadImage() for all of this time, so the bound is also
        // how long a window could stand still.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
        EXPECT_EQ(engine->findCachedImage(url), nullptr);
        // A load that failed after reserving or partly writing its file has removed it again.
        EXPECT_EQ(filesBelow(cacheDir()), 0);
    }
}

// A host that never answers the connect (its backlog full) holds the
// window only for the connect bound.
TEST_F(ImageQueueTest, ASilentHostIsBounded)
{
    // 300 ms keeps the test short; the 3 seconds checked below leave room for a slow machine.
    Appl::imageTimeouts().connectMilliseconds = 300;
    qlmtest::LoopbackListener full(0);
    ASSERT_TRUE(full.ok());
    std::vector<int> fillers;
    for (int i = 0; i < 8; ++i) {
        // Non-blocking, so that filling the queue cannot itself get stuck. The result of connect()
        // is ignored, as some of these attempts are meant to stay unanswered.
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(full.port()));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
        // The sockets stay open until after the load; closing them earlier could free a place in
        // the backlog.
        fillers.push_back(fd);
    }
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(engine->loadImage(record(local(full.port(), "/a.gif")), "", 0), nullptr);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    for (int fd : fillers)
        close(fd);
}

// A file or link planted at the next cache name is left alone: the picture
// goes into a name of its own.
TEST_F(ImageQueueTest, APlantedFileAtTheNextNameIsLeftAlone)
{
    qlmtest::ScriptedServer server([](ScriptedServer&, int fd, const std::string&) { qlmtest::sendAll(fd, picture()); });
    // Uses up one name to learn the run's directory and the current number. If it ends in
    // "/00000001.gif", the next two names are "/00000002.gif" and "/00000003.gif", and those are
    // the ones taken below.
    const std::string probe(engine->cacheFiles->cacheFileName("x.gif"));
    ASSERT_FALSE(probe.empty());
    const std::string runDir = probe.substr(0, probe.rfind('/'));
    // stoul() skips nothing but reads the zeros as plain decimal digits and stops at the dot.
    const unsigned long number = std::stoul(probe.substr(probe.rfind('/') + 1));
    char next[64];
    std::snprintf(next, sizeof next, "/%08lu.gif", number + 1);
    const std::string planted = runDir + next;
    // The temporary stream is destroyed at the end of the statement, so the text is in the file
    // before the load begins.
    std::ofstream(planted) << "planted";
    std::snprintf(next, sizeof next, "/%08lu.gif", number + 2);
    const std::string linked = runDir + next;
    // The link points to a file that does not exist. Writing through it would create "elsewhere",
    // which is checked for below.
    ASSERT_EQ(symlink(loading->dir().file("elsewhere").c_str(), linked.c_str()), 0);

    const ImageEntry* e = engine->loadImage(record(local(server.port(), "/a.gif")), "", 0);
    ASSERT_NE(e, nullptr);
    EXPECT_NE(std::string(e->name), planted);
    EXPECT_NE(std::string(e->name), linked);
    EXPECT_EQ(slurp(planted), "planted");
    EXPECT_FALSE(std::filesystem::exists(loading->dir().file("elsewhere")));
    // Destroying the engine deletes the files it made itself, so the two planted names must
    // outlast it.
    engine.reset();
    EXPECT_EQ(slurp(planted), "planted");   // not the run's: not deleted either
    EXPECT_TRUE(std::filesystem::is_symlink(linked));
}

TEST(ImageTable, GrowsAndKeepsWhatItReplaced)
{
    ImageTable table;
    EXPECT_EQ(table.bucketCount, 64);
    for (int i = 0; i < 1000; ++i) {
        // The entry is handed to the table with insert() and is not deleted here.
        auto* e = new ImageEntry;
        e->size = i;
        ASSERT_EQ(ImgCache::insert(table, ("http://h/" + std::to_string(i)).c_str(), e), 0);
    }
    // In 64 buckets, 1000 entries would average almost 16 to a bucket, so the table has to have
    // grown on the way.
    EXPECT_GT(table.bucketCount, 64);
    for (int i = 0; i < 1000; ++i) {
        // Each key is looked up after the growth, so an entry lost or misplaced when the buckets
        // were rearranged would show.
        const ImageEntry* e = ImgCache::lookup(table, ("http://h/" + std::to_string(i)).c_str());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->size, i);
    }
    EXPECT_EQ(ImgCache::lookup(table, "http://h/1000"), nullptr);
    EXPECT_EQ(ImgCache::lookup(table, "HTTP://h/1"), nullptr);   // case matters
    // Fetched before the replacement, to have a pointer such as a box on screen might still hold.
    const ImageEntry* old = ImgCache::lookup(table, "http://h/7");
    auto* newer = new ImageEntry;
    newer->size = -7;
    ImgCache::insert(table, "http://h/7", newer);
    EXPECT_EQ(ImgCache::lookup(table, "http://h/7"), newer);
    EXPECT_EQ(old->size, 7);   // still alive for its users
    // The System V object-file hash ("printf" as the format's documents
    // give it); a key of eight bytes folds its top bits back.
    EXPECT_EQ(ImgCache::elfHash("printf"), 0x077905a6u);
    // After "abcdef" the value is 0x06789ab6. Adding "g" gives 0x6789abc7, whose top 6 is folded
    // in as 0x60 and cleared, leaving 0x0789aba7. Adding "h" gives 0x789abad8, and folding the 7
    // leaves 0x089abaa8.
    EXPECT_EQ(ImgCache::elfHash("abcdefgh"), 0x089abaa8u);
}

} // namespace
} // namespace disptest
