// The About box and the choice of the message language: two windows that
// live while their action runs and end at the first activation.
#include "cmd/qm/Actions.h"

#include "cmd/qm/BuiltinTexts.h"
#include "cmd/qm/FileUtil.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/Version.h"
#include "tez/base/CharWalk.h"
#include "tez/disp/Action.h"

#include <os2files.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The languages the dialog offers: a value becomes a directory name at the
// next start, so no other is ever written.
bool isOfferedLanguage(const char* language)
{
    return std::strcmp(language, "C") == 0 || std::strcmp(language, "Ja_JP") == 0;
}

} // namespace

// Overwrites the first placeholder found (stepping by characters) and as
// many characters after it as the replacement is long, never past the end.
void Actions::fillPlaceholder(Str& text, const char* placeholder, const char* replacement)
{
    const int length = text.Length();
    const char* start = text.Text();
    const char* end = start + length;
    const CharWalk walk;
    for (const char* p = start; p < end;) {
        if (p[0] == placeholder[0] && p + 1 < end && p[1] == placeholder[1]) {
            const int at = static_cast<int>(p - start);
            const int n = static_cast<int>(std::strlen(replacement));
            const int room = length - at < n ? length - at : n;
            std::memcpy(text.Text() + at, replacement, static_cast<size_t>(room));
            return;
        }
        const int step = walk.Length(p, end);
        p += step < 1 ? 1 : step;
    }
}

Str Actions::aboutText()
{
    std::unique_ptr<char[]> fileText(readTextFile(markupPath("about.htm"), nullptr));
    Str text(fileText ? fileText.get() : builtinText("about.htm"));
    char date[5];
    compilationDate(date);
    char version[32];
    std::snprintf(version, sizeof version, "%s (%s)", kProgramVersion, date);
    fillPlaceholder(text, "%p", "OS/2");
    fillPlaceholder(text, "%v", version);
    return text;
}

int Actions::About(Action*)
{
    std::unique_ptr<MyDisp> box = makeModalWindow("about.htm", current, aboutText());
    if (!box)
        return 0;
    box->show();
    waitForActivation();
    box->hide();
    return 0;
}

// The file the catalogue reader reads at the next start, found as it finds
// it: from QLM_TOP as it is now.
Str Actions::languageFile()
{
    Str path(qlmPathFromDisk(std::getenv("QLM_TOP")).c_str());
    toForwardSlashes(path);
    path += "/msg/msg.cfg";
    return path;
}

int Actions::Language(Action*)
{
    std::unique_ptr<MyDisp> dialog = makeModalWindow("Lang", current, builtinText("language.htm"));
    if (!dialog)
        return 0;
    const Str path = languageFile();
    if (FILE* file = qlmFopen(path, "r")) {
        char line[128] = "";
        if (!std::fgets(line, sizeof line, file))
            line[0] = 0;
        std::fclose(file);
        if (std::strncmp(line, "LANG=C", 6) == 0) {
            dialog->setAttribute("ENGLISH", "checked", "checked");
            dialog->setAttribute("JAPANESE", "checked", "");
        } else if (std::strncmp(line, "LANG=Ja_JP", 10) == 0) {
            dialog->setAttribute("ENGLISH", "checked", "");
            dialog->setAttribute("JAPANESE", "checked", "checked");
        }
    }
    dialog->show();
    const Action* event = waitForActivation();
    Str choice;
    if (event && startsWithNoCase(event->arg(0), "LANG="))
        choice = event->arg(0).Text() + 5;
    const bool ok = event && event->id.CompareNoCase("OK") == 0;
    dialog->hide();
    dialog.reset();
    if (ok && isOfferedLanguage(choice))
        writeTextFile(path, Str("LANG=") + choice + "\n", 0, 0, 0);
    return 0;
}
