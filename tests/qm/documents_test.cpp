// Opening and saving documents in the editor window: files, new files,
// directories and odd files, the auto-save recovery, the generator check,
// HTTP transfers from a loopback server, and saves with their header, line
// ends, code set, backup and refusals, the auto-save file and the question
// before a document is left.
#include "shell_fixture.h"

#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Kanji.h"
#include "cmd/qm/ShellClock.h"
#include "support/code_page.h"
#include "support/loopback.h"
#include "tez/base/Elem.h"
#include "tez/vv/vSock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <fcntl.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace shelltest {
namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF).
bool validUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
        if (n == 0 || i + n > text.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        const unsigned char d = n > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
        if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F) || (c == 0xF0 && d < 0x90) || (c == 0xF4 && d > 0x8F))
            return false;
        i += n;
    }
    return true;
}

const char kHeaderLf[] = "<!DOCTYPE HTML PUBLIC \"HTML 3.2\">\n"
                         "<!-- Vantrel Quillmere for OS/2  version 2.0 (Level 961216) -->\n"
                         "<!-- Fri Dec 25 10:30:00 2026 -->\n\n";

std::time_t christmasMorning()
{
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 25;
    t.tm_hour = 10;
    t.tm_min = 30;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class Documents : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        options->inputCodeConversion = 0;
        options->autoSave = 0;
        main = frame("HTML Editor", builtinText("layout.htm"));
        act().current = main;
        main->userOptions.serverRoot = "";
        main->userOptions.httpProxy = "";
        main->userOptions.makeBackupFile = 1;
        main->userOptions.endOfLineCode = -1;
        main->userOptions.outputCodeset = 4;
        setShellTime(christmasMorning());
    }
    void TearDown() override
    {
        setShellTime(0);
        ShellTest::TearDown();
    }
    std::string file(const char* name) const { return dir.file(name); }
    std::string content()
    {
        char* text = main->getContent(1, "CANVAS");
        std::string out = text ? text : "";
        delete[] text;
        return out;
    }
    std::string value(const char* id)
    {
        Str out;
        main->getAttribute(out, id, "VALUE");
        return out.Text();
    }
    // The answer a dialog or the error box will take from the queue.
    void answer(const char* id) { post(main, id); }
    std::vector<std::string> leftovers()
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(dir.path().c_str())) {
            while (dirent* e = readdir(d)) {
                if (e->d_name[0] == '.' && std::strlen(e->d_name) > 2)
                    names.push_back(e->d_name);
            }
            closedir(d);
        }
        return names;
    }
    qlmtest::TempDir dir{"qm-docs"};
    Frame* main = nullptr;
};

TEST_F(Documents, OpeningFilesNewFilesAndWhatCannotBeOpened)
{
    dir.write("a.htm", "<HTML><HEAD><TITLE>A</TITLE></HEAD><BODY><P><A NAME=\"x\">there</A></P></BODY></HTML>");
    const std::string page = file("a.htm");
    EXPECT_EQ(act().openDocument(("file:" + page + "#x").c_str(), 0), 1);
    EXPECT_STREQ(main->fullPath, page.c_str());
    EXPECT_NE(content().find("there"), std::string::npos);
    EXPECT_EQ(main->foreignDocument, 1);
    EXPECT_EQ(main->readOnly, 0);

    // A directory, a pipe and a missing file without newOk fail with the
    // red message and the box (answered here); the window keeps its page.
    mkfifo(file("pipe.htm").c_str(), 0644);
    for (const std::string& bad : {dir.path(), file("pipe.htm"), file("missing.htm")}) {
        answer("OK");
        EXPECT_EQ(act().openDocument(bad.c_str(), 0), 0) << bad;
        EXPECT_EQ(engine->count, 0) << "the error box took its answer";
        EXPECT_STREQ(main->fullPath, page.c_str());
    }

    // A missing file with newOk is a new, empty document of that name.
    const std::string fresh = file("new.htm");
    EXPECT_EQ(act().openDocument(fresh.c_str(), 1), 1);
    EXPECT_STREQ(main->fullPath, fresh.c_str());
    EXPECT_EQ(value("MINIBUFFER"), "(New file)");
    EXPECT_EQ(content().find("there"), std::string::npos);
    EXPECT_FALSE(exists(fresh)) << "nothing is written before a save";

    // NUL bytes and a final Ctrl-Z: the page loads, the Ctrl-Z is gone.
    dir.write("odd.htm", std::string("<P>one\0two</P>\n<P>three</P>\x1a", 26));
    EXPECT_EQ(act().openDocument(file("odd.htm").c_str(), 0), 1);
    EXPECT_EQ(content().find('\x1a'), std::string::npos);
}

TEST_F(Documents, TheGeneratorCheck)
{
    struct Case {
        const char* text;
        int foreign;
    } cases[] = {
        {"<!DOCTYPE HTML PUBLIC \"HTML 3.2\">\n<!-- Vantrel Quillmere for OS/2  version 2.0 -->\n", 0},
        {"<HTML>\n", 1},
        {"<HTML>\n\n<!-- Vantrel Quillmere -->\n", 1},
        {"", 1},
    };
    for (const Case& c : cases) {
        dir.write("g.htm", c.text);
        main->foreignDocument = 1 - c.foreign;
        act().checkGenerator(file("g.htm").c_str());
        EXPECT_EQ(main->foreignDocument, c.foreign) << c.text;
    }
    main->foreignDocument = 1;
    act().checkGenerator("http://host/page.htm");
    EXPECT_EQ(main->foreignDocument, 0);
    main->foreignDocument = 1;
    act().checkGenerator(file("none.htm").c_str());
    EXPECT_EQ(main->foreignDocument, 1) << "a file that cannot be read leaves the flag";
}

TEST_F(Documents, ANewerAutoSaveFileIsOfferedAndTakesTheDocumentsPlace)
{
    const std::string page = file("r.htm");
    dir.write("r.htm", "<P>saved</P>");
    dir.write("r.htm#", "<P>recovered</P>");
    answer("NO");
    EXPECT_EQ(act().openDocument(page.c_str(), 0), 1);
    EXPECT_NE(content().find("saved"), std::string::npos);
    EXPECT_TRUE(exists(page + "#"));

    answer("YES");
    EXPECT_EQ(act().openDocument(page.c_str(), 0), 1);
    EXPECT_NE(content().find("recovered"), std::string::npos);
    EXPECT_EQ(readFile(page), "<P>recovered</P>");
    EXPECT_FALSE(exists(page + "#"));

    // An older auto-save file is not offered.
    dir.write("r.htm#", "<P>old</P>");
    struct timespec times[2] = {{1000, 0}, {1000, 0}};
    utimensat(AT_FDCWD, (page + "#").c_str(), times, 0);
    dispatchAll();
    answer("YES");   // stays queued: nothing asks
    EXPECT_EQ(act().openDocument(page.c_str(), 0), 1);
    ASSERT_GT(engine->count, 0);
    EXPECT_STREQ(engine->queue[0]->id, "YES");
    EXPECT_NE(content().find("recovered"), std::string::npos);
}

// One canned answer per connection.
class Server {
public:
    explicit Server(std::string reply, bool silent = false)
        : server_([reply, silent](qlmtest::ScriptedServer& s, int fd, const std::string&) {
              if (silent) {
                  s.idle(5000);
                  return;
              }
              qlmtest::sendAll(fd, reply);
          })
    {
    }
    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(server_.port()) + path; }

private:
    qlmtest::ScriptedServer server_;
};

TEST_F(Documents, RemotePagesComeWithoutCarriageReturnsAndFailuresLoadNothing)
{
    vSock::init();
    Server crlf("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 23\r\n\r\n<P>one</P>\r\n<P>two</P>\x1a");
    int lineEnd = -7;
    char* text = act().fetchRemote(crlf.url("/a.htm").c_str(), &lineEnd);
    ASSERT_NE(text, nullptr) << value("MINIBUFFER");
    EXPECT_STREQ(text, "<P>one</P>\n<P>two</P>\n");
    EXPECT_EQ(lineEnd, 1);
    delete[] text;

    EXPECT_EQ(act().openDocument(crlf.url("/a.htm").c_str(), 0), 1);
    EXPECT_EQ(main->foreignDocument, 0);
    EXPECT_NE(content().find("two"), std::string::npos);

    // A body shorter than its length, a server that answers nothing, and
    // no server at all: a red message and nothing.
    Server shortBody("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n<P>part");
    text = act().fetchRemote(shortBody.url("/s.htm").c_str(), nullptr);
    EXPECT_EQ(text, nullptr);
    delete[] text;
    std::string refused;
    {
        qlmtest::LoopbackListener gone;
        refused = "http://127.0.0.1:" + std::to_string(gone.port()) + "/x.htm";
    }
    text = act().fetchRemote(refused.c_str(), nullptr);
    EXPECT_EQ(text, nullptr);
    EXPECT_NE(value("MINIBUFFER").find("http error"), std::string::npos) << value("MINIBUFFER");
    const std::string before = content();
    EXPECT_EQ(act().openDocument(refused.c_str(), 0), 0);
    EXPECT_EQ(content(), before);

    // A page that moved (the redirect is not followed) or an empty answer:
    // said, and nothing loaded.
    Server moved("HTTP/1.0 302 Found\r\nLocation: /a.htm\r\nContent-Length: 0\r\n\r\n");
    Server empty("HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n");
    for (const std::string& url : {moved.url("/old.htm"), empty.url("/e.htm")}) {
        SCOPED_TRACE(url);
        act().message("");
        EXPECT_EQ(act().openDocument(url.c_str(), 0), 0);
        EXPECT_EQ(value("MINIBUFFER"), "Can't open file " + url);
        EXPECT_EQ(content(), before);
    }

    // A silent host: the click on the busy picture ends the wait.
    Server silent("", true);
    post(main, "MORVEN");
    text = act().fetchRemote(silent.url("/slow.htm").c_str(), nullptr);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(value("MINIBUFFER"), "http error: stopped by user");
    vSock::term();
}

TEST_F(Documents, ASaveWritesTheHeaderTheLineEndsAndTheBackup)
{
    dir.write("s.htm", "<P>old</P>\n");
    const std::string page = file("s.htm");
    ASSERT_EQ(act().openDocument(page.c_str(), 0), 1);
    ASSERT_EQ(main->lineEndStyle, 0);
    main->foreignDocument = 0;
    ASSERT_EQ(act().saveDocument(nullptr, 0), 1);
    std::string saved = readFile(page);
    EXPECT_EQ(saved.substr(0, sizeof kHeaderLf - 1), kHeaderLf);
    EXPECT_EQ(saved.find('\r'), std::string::npos);
    EXPECT_EQ(readFile(page + ".bak"), "<P>old</P>\n");
    EXPECT_EQ(value("MINIBUFFER"), "Wrote " + page);
    EXPECT_TRUE(leftovers().empty());

    main->userOptions.endOfLineCode = 1;
    ASSERT_EQ(act().saveDocument(nullptr, 0), 1);
    saved = readFile(page);
    EXPECT_EQ(saved.substr(0, 36), "<!DOCTYPE HTML PUBLIC \"HTML 3.2\">\r\n<");
    EXPECT_EQ(saved.find("\n\n"), std::string::npos);
    EXPECT_EQ(readFile(page + ".bak").substr(0, sizeof kHeaderLf - 1), kHeaderLf);

    // The permission bits stay; a link is saved through to its file.
    chmod(page.c_str(), 0600);
    symlink(page.c_str(), file("link.htm").c_str());
    answer("YES");   // the link names an existing file: 309
    ASSERT_EQ(act().saveDocument(file("link.htm").c_str(), 0), 1);
    struct stat info {};
    ASSERT_EQ(lstat(file("link.htm").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(page.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(Documents, TheQuestionsBeforeASave)
{
    dir.write("q.htm", "<P>foreign</P>\n");
    dir.write("other.htm", "keep me");
    const std::string page = file("q.htm");
    ASSERT_EQ(act().openDocument(page.c_str(), 0), 1);
    ASSERT_EQ(main->foreignDocument, 1);
    answer("CANCEL");
    EXPECT_EQ(act().saveDocument(nullptr, 0), 0);
    EXPECT_EQ(readFile(page), "<P>foreign</P>\n");
    answer("OK");
    EXPECT_EQ(act().saveDocument(nullptr, 0), 1);
    EXPECT_EQ(main->foreignDocument, 0);
    EXPECT_EQ(act().saveDocument(nullptr, 0), 1) << "asked once only";
    EXPECT_EQ(engine->count, 0);

    // Saving under an existing name asks 309; NO keeps that file.
    answer("NO");
    EXPECT_EQ(act().saveDocument(file("other.htm").c_str(), 0), 0);
    EXPECT_EQ(readFile(file("other.htm")), "keep me");
    EXPECT_STREQ(main->fullPath, page.c_str());
}

TEST_F(Documents, AFailedSaveChangesNothingAndSaysSo)
{
    dir.write("f.htm", "<P>first</P>\n");
    dir.write("f.htm.bak", "older");
    dir.write("plain", "a file");
    mkdir(file("folder.htm").c_str(), 0755);
    const std::string page = file("f.htm");
    ASSERT_EQ(act().openDocument(page.c_str(), 0), 1);
    main->foreignDocument = 0;
    main->modified = 1;
    for (const std::string& target : {file("folder.htm"), file("plain/x.htm"), file("gone/x.htm")}) {
        answer("OK");   // the error box
        EXPECT_EQ(act().saveDocument(target.c_str(), 0), 0) << target;
        EXPECT_EQ(engine->count, 0) << target;
        EXPECT_STREQ(main->fullPath, page.c_str());
        EXPECT_EQ(main->modified, 1);
    }
    EXPECT_EQ(readFile(page), "<P>first</P>\n");
    EXPECT_EQ(readFile(page + ".bak"), "older");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(Documents, EachSaveRecordsTheCodeSetItWrote)
{
    options->inputCodeConversion = 1;
    const char sjis[] = "<P>\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67</P>\n";
    char* euc = convertSjisToEuc(sjis);
    dir.write("j.htm", euc);
    delete[] euc;
    const std::string page = file("j.htm");
    ASSERT_EQ(act().openDocument(page.c_str(), 0), 1);
    EXPECT_EQ(main->codeSet, 3);
    main->foreignDocument = 0;
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(act().saveDocument(nullptr, 0), 1);
        EXPECT_EQ(kanjiDetect(nullptr, readFile(page).c_str()), 3) << "round " << round;
        EXPECT_EQ(main->codeSet, 3);
    }
}

TEST_F(Documents, TheAutoSaveFileAndTheQuestionBeforeLeaving)
{
    options->autoSave = 1;
    options->autoSaveInterval = 10;
    dir.write("w.htm", "<P>text</P>\n");
    const std::string page = file("w.htm");
    ASSERT_EQ(act().openDocument(page.c_str(), 0), 1);
    main->modified = 1;
    for (int i = 1; i <= 10; ++i)
        act().autoSave();
    EXPECT_FALSE(exists(page + "#")) << "not before the eleventh snapshot";
    act().autoSave();
    const std::string autoSaved = readFile(page + "#");
    EXPECT_NE(autoSaved.find(" (auto saved file)  -->\r\n\r\n"), std::string::npos) << autoSaved;
    EXPECT_EQ(act().autoSaveCounter, 0);

    // NO removes the auto-save file and says go on; CANCEL stops.
    answer("CANCEL");
    EXPECT_EQ(act().confirmSave(), 0);
    EXPECT_TRUE(exists(page + "#"));
    answer("NO");
    EXPECT_EQ(act().confirmSave(), 1);
    EXPECT_FALSE(exists(page + "#"));
    EXPECT_EQ(readFile(page), "<P>text</P>\n");
    answer("YES");
    answer("OK");   // the foreign page's question
    EXPECT_EQ(act().confirmSave(), 1);
    EXPECT_EQ(readFile(page).substr(0, sizeof kHeaderLf - 1), kHeaderLf);
}

// The auto-save file has a name of the editor's own beside the page: a link
// planted under it is replaced, and what it names stays as it was.
TEST_F(Documents, TheAutoSaveFileReplacesALinkInsteadOfWritingThroughIt)
{
    options->autoSave = 1;
    options->autoSaveInterval = 0;
    dir.write("w.htm", "<P>text</P>\n");
    dir.write("precious.txt", "precious\n");
    const std::string page = file("w.htm");
    ASSERT_EQ(act().openDocument(page.c_str(), 0), 1);
    ASSERT_EQ(symlink(file("precious.txt").c_str(), (page + "#").c_str()), 0);
    main->modified = 1;
    act().autoSave();
    EXPECT_EQ(readFile(file("precious.txt")), "precious\n");
    struct stat info {};
    ASSERT_EQ(lstat((page + "#").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_NE(readFile(page + "#").find("text"), std::string::npos) << readFile(page + "#");
}

TEST_F(Documents, ASaveWithImagesCopiesEachPictureOnce)
{
    mkdir(file("pics").c_str(), 0755);
    mkdir(file("site").c_str(), 0755);
    dir.write("pics/a.gif", "GIF89a one");
    dir.write("pics/b.gif", "GIF89a two");
    dir.write("site/b.gif", "GIF89a another");
    dir.write("i.htm", "<P><IMG SRC=\"pics/a.gif\"><IMG SRC=\"pics/a.gif\"><IMG SRC=\"pics/..\">"
                       "<IMG SRC=\"pics/b.gif\"></P>\n");
    ASSERT_EQ(act().openDocument(file("i.htm").c_str(), 0), 1);
    main->userOptions.imageDirectory = "";
    main->userOptions.imagePathStyle = 2;
    const std::string target = file("site/i.htm");
    answer("NO");   // overwrite site/b.gif?
    ASSERT_EQ(act().saveDocument(target.c_str(), 1), 1);
    const std::string saved = readFile(target);
    EXPECT_EQ(readFile(file("site/a.gif")), "GIF89a one");
    EXPECT_EQ(readFile(file("site/b.gif")), "GIF89a another");
    for (int i = 0; i < engine->count; ++i)
        EXPECT_STRNE(engine->queue[i]->id, "NO") << "the overwrite question took its answer";
    size_t first = saved.find("src=\"a.gif\"");
    ASSERT_NE(first, std::string::npos) << saved;
    EXPECT_NE(saved.find("src=\"a.gif\"", first + 1), std::string::npos) << saved;
    EXPECT_NE(saved.find("pics/..\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("pics/b.gif\""), std::string::npos) << saved;
}


// Names that differ only in case are two files unless they are one (the
// same device and inode, as through a link): each is copied under its own
// name, and a second name of one file is not copied twice.
TEST_F(Documents, ASaveWithImagesTellsFilesApartByTheirFileNotTheirNamesCase)
{
    mkdir(file("pics").c_str(), 0755);
    mkdir(file("site").c_str(), 0755);
    dir.write("pics/A.gif", "GIF89a upper");
    dir.write("pics/a.gif", "GIF89a lower");
    ASSERT_EQ(symlink("A.gif", file("pics/link.gif").c_str()), 0);
    dir.write("i.htm", "<P><IMG SRC=\"pics/A.gif\"><IMG SRC=\"pics/a.gif\"><IMG SRC=\"pics/link.gif\"></P>\n");
    ASSERT_EQ(act().openDocument(file("i.htm").c_str(), 0), 1);
    main->userOptions.imageDirectory = "";
    main->userOptions.imagePathStyle = 2;
    const std::string target = file("site/i.htm");
    ASSERT_EQ(act().saveDocument(target.c_str(), 1), 1);
    const std::string saved = readFile(target);
    EXPECT_EQ(readFile(file("site/A.gif")), "GIF89a upper");
    EXPECT_EQ(readFile(file("site/a.gif")), "GIF89a lower");
    EXPECT_NE(saved.find("src=\"A.gif\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("src=\"a.gif\""), std::string::npos) << saved;
    // The link names the file copied as A.gif already: one copy, and the
    // page refers to it.
    EXPECT_FALSE(exists(file("site/link.gif")));
    EXPECT_EQ(occurrences(saved, "src=\"A.gif\""), 2u) << saved;
}


// A page that declares UTF-8 stays UTF-8 when it is saved: what came from a
// reference goes back as one, the UTF-8 text of the page as it is, in
// either code page of the process. A page in the code page of the process
// is written as before, with the referenced characters as its bytes.
TEST_F(Documents, APageDeclaringUtf8IsSavedAsUtf8InEitherCodePage)
{
    const std::string utf8Text = "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac";   // "cafe" with an acute e, "Japan"
    const std::string page =
        "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">"
        "<TITLE>T &copy; " + utf8Text + "</TITLE></HEAD>\n<BODY><P>a&nbsp;b &copy; 2026 &reg; " + utf8Text +
        " x &amp; y <IMG SRC=\"p.gif\" ALT=\"&copy; " + utf8Text + "\"></P></BODY></HTML>\n";
    for (ULONG codePage : {1252UL, 932UL}) {
        SCOPED_TRACE(codePage);
        qlmtest::CodePageGuard guard(codePage);
        dir.write("u.htm", page.c_str());
        ASSERT_EQ(act().openDocument(file("u.htm").c_str(), 0), 1);
        main->foreignDocument = 0;
        ASSERT_EQ(act().saveDocument(nullptr, 0), 1);
        const std::string saved = readFile(file("u.htm"));
        EXPECT_TRUE(validUtf8(saved)) << saved;
        for (const std::string& shown : {"a&nbsp;b &copy; 2026 &reg; " + utf8Text + " x &amp; y",
                                         "T &copy; " + utf8Text, "alt=\"&copy; " + utf8Text + "\""})
            EXPECT_NE(saved.find(shown), std::string::npos) << shown << "\n" << saved;
    }
    // The process's own code page: the bytes, as before.
    qlmtest::CodePageGuard guard(1252);
    dir.write("w.htm", "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">"
                       "</HEAD><BODY><P>a&nbsp;b &copy;</P></BODY></HTML>\n");
    ASSERT_EQ(act().openDocument(file("w.htm").c_str(), 0), 1);
    main->foreignDocument = 0;
    ASSERT_EQ(act().saveDocument(nullptr, 0), 1);
    EXPECT_NE(readFile(file("w.htm")).find("a\xa0" "b \xa9"), std::string::npos) << readFile(file("w.htm"));
}

} // namespace
} // namespace shelltest
