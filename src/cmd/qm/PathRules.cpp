/*
 * Turns references into absolute paths and absolute paths back into references, and answers a few
 * questions about files and word lists. makeReference joins the pieces: it makes the target
 * absolute, checks that document and target both lie under the server root, and then writes the
 * reference relative to the document or from the root. Path comparisons share one routine that
 * steps by whole characters, so a two-byte character is never split.
 */
#include "cmd/qm/PathRules.h"

#include "cmd/qm/Paths.h"
#include "tez/base/Ascii.h"
#include "tez/base/CharWalk.h"

#include <os2files.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The number of leading bytes in which a and b agree, stepping by whole
// characters, ASCII letters folded when fold is set.
int commonLength(const char* a, const char* b, bool fold)
{
    const char* end = a + std::strlen(a);
    CharWalk walk;
    int i = 0;
    while (a[i] && b[i]) {
        if (walk.Length(a + i, end) == 2) {
            // Compared without folding: a trail byte can have the value of an ASCII letter, and
            // folding it would make different characters equal.
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                break;
            i += 2;
            continue;
        }
        char x = a[i], y = b[i];
        if (fold) {
            x = asciiLower(x);
            y = asciiLower(y);
        }
        if (x != y)
            break;
        ++i;
    }
    return i;
}

// The root with "/" separators and without a final "/".
Str rootForComparison(const char* root)
{
    Str r(root);
    toForwardSlashes(r);
    // "/www/" becomes "/www", and "/" becomes "".
    if (r.Length() > 0 && r[r.Length() - 1] == '/')
        r.Truncate(r.Length() - 1);
    return r;
}

bool statOf(const char* path, struct stat* info) { return path && *path && qlmStat(path, info) == 0; }

} // namespace

void makeAbsolute(Str& out, const char* directory, const char* reference)
{
    if (!reference || !*reference) {
        out = "";
        return;
    }
    if (isAbsolutePath(reference)) {
        out = reference;
        return;
    }
    // Asked before hasScheme, so that such a reference gives a plain path: "file:/a/b.htm" becomes
    // "/a/b.htm".
    if (startsWithNoCase(reference, "file:")) {
        out = reference + 5;
        return;
    }
    if (hasScheme(reference)) {
        out = reference;
        return;
    }
    Str base(directory && *directory ? directory : currentDirectory().Text());
    // The parts are only joined: a "../" in the reference stays in the result.
    out = base + Str("/") + Str(reference);
}

void fullPath(Str& out, const WindowPathSettings& window, const char* reference)
{
    makeAbsolute(out, window.workingDirectory, reference);
}

void relativePath(Str& out, const char* base, const char* target)
{
    if (!isAbsolutePath(base) || !isAbsolutePath(target)) {
        out = target;
        return;
    }
    Str to(target);
    bool onDrive = hasDriveLetter(base);
    if (onDrive != hasDriveLetter(target)) {
        // A drive-letter target of a base without one lies elsewhere; a
        // target without one lies on the base's drive.
        if (!onDrive) {
            out = target;
            return;
        }
        to = Str(base, 2) + to;
    } else if (onDrive && asciiLower(base[0]) != asciiLower(target[0])) {
        out = target;
        return;
    }

    int equal = commonLength(base, to, onDrive);
    // "/" is never the trail byte of a character: bytes can be searched.
    int lastSlash = -1;
    // The common part is cut back to its last "/", since different names may begin alike. Base
    // "/a/b/c.htm" and target "/a/d/e.gif" agree in 3 bytes; the rest of the base, "b/c.htm",
    // holds one "/", which gives "../d/e.gif".
    for (int i = 0; i < equal; ++i) {
        if (base[i] == '/')
            lastSlash = i;
    }
    Str result;
    for (const char* p = base + lastSlash + 1; *p; ++p) {
        if (*p == '/')
            result += "../";
    }
    result += to.Text() + lastSlash + 1;
    out = result;
}

void makeReference(Str& out, const WindowPathSettings& window, const char* target, const char* document)
{
    if (!target || !*target) {
        out = "";
        return;
    }
    Str absolute;
    fullPath(absolute, window, target);
    if (hasScheme(absolute)) {
        out = absolute;
        return;
    }
    if (!document)
        document = window.fullPath;
    if (!isUnderRoot(document, window.serverRoot) || !isUnderRoot(absolute, window.serverRoot)) {
        out = absolute;
        return;
    }
    // Style 1 writes the path from the root: with the root "/www/", "/www/img/a.gif" becomes
    // "/img/a.gif".
    if (window.imagePathStyle != 1) {
        relativePath(out, document, absolute);
        return;
    }
    // The root itself is the site's "/".
    Str fromRoot(absolute.Text() + rootForComparison(window.serverRoot).Length());
    out = fromRoot.Length() > 0 ? fromRoot : Str("/");
}

bool isUnderRoot(const char* path, const char* root)
{
    if (!path || !root)
        return false;
    if (!*root)
        return true;
    Str p(path);
    toForwardSlashes(p);
    Str r = rootForComparison(root);
    int n = r.Length();
    if (commonLength(p, r, hasDriveLetter(r)) < n)
        return false;
    // The match must end at a separator: "/www2/a" is not under "/www", because p[4] is "2".
    return p[n] == '\0' || p[n] == '/';
}

bool isDirectory(const char* path)
{
    if (hasDriveLetter(path) && path[2] == '\0')
        return true;
    return directoryExists(path);
}

bool isRegularFile(const char* path)
{
    struct stat info;
    return statOf(path, &info) && S_ISREG(info.st_mode);
}

bool isReadOnly(const char* path)
{
    if (!path || !*path)
        return false;
    if (startsWithNoCase(path, "http:"))
        return true;
    if (qlmAccess(path, F_OK) != 0)
        return false;
    // errno is read only after the call has failed. Missing read access counts as well as missing
    // write access, while a failure with another error does not.
    return qlmAccess(path, R_OK | W_OK) != 0 && errno == EACCES;
}

bool isWordInList(const char* word, const char* list)
{
    if (!word || !list || !*word)
        return false;
    for (const char* p = list;;) {
        const char* blank = std::strchr(p, ' ');
        int n = blank ? static_cast<int>(blank - p) : static_cast<int>(std::strlen(p));
        // Blanks in a row give empty words, which are skipped. Whole words are compared, so "gi"
        // does not match "gif", but "GIF" does.
        if (n > 0 && Str(p, n).CompareNoCase(word) == 0)
            return true;
        if (!blank)
            return false;
        p = blank + 1;
    }
}
