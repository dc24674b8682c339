// How the image map editor stores a map: client-side MAP elements in the
// page, NCSA and CERN map files, the save and save-as actions, the save
// question, and the map lists of the open and save dialogs.
#include "cmd/qm/Actions.h"

#include "cmd/qm/FileUtil.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/ProgramCatalog.h"
#include "cmd/qm/tools/MapSupport.h"

#include "tez/base/Elem.h"
#include "tez/base/ElemCOMMENT.h"
#include "tez/base/Imagemap.h"
#include "tez/base/Spool.h"
#include "tez/disp/Action.h"

#include <os2files.h>

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

using namespace mapeditor;

namespace {

// What marks a map file this editor wrote; a file without it is asked
// about before it is replaced.
const char kGeneratorLine[] = "#%# Vantrel Quillmere for OS/2  version ";
const char kGeneratorComment[] = "<!-- Vantrel Quillmere for OS/2  version ";
// Follows both generator markers but is not part of the bytes writtenByUs compares, so a file
// carrying another version number still counts as written by this editor.
const char kVersion[] = "2.0";

const char kImagePrefix[] = "<!-- #%# Image: ";

// mapName returns a reference, so its answer for "no name" has to be an object that outlives the
// call.
const Str kNoName;

// Whether the file's first line is our generator line (a file that cannot
// be read is not ours).
bool writtenByUs(const char* path)
{
    FILE* file = qlmFopen(path, "rb");
    if (!file)
        return false;
    char head[sizeof kGeneratorLine] = {};
    const size_t got = std::fread(head, 1, sizeof kGeneratorLine - 1, file);
    std::fclose(file);
    // A file shorter than the marker gives a smaller count and is turned down before memcmp looks
    // at the bytes.
    return got == sizeof kGeneratorLine - 1 && std::memcmp(head, kGeneratorLine, got) == 0;
}

// Output line ends: the window's setting, or the document's own when the
// setting leaves them as they are.
int mapLineEnds(const Frame* frame)
{
    // A negative setting means "leave as they are" and falls through to the document's own style;
    // 0 stays 0 and each positive value becomes 1.
    if (frame->userOptions.endOfLineCode >= 0)
        return frame->userOptions.endOfLineCode ? 1 : 0;
    return frame->lineEndStyle == 0 ? 0 : 1;
}

// The image name a MAP element's header comment gives.
Str imageOf(const ElemBase* map)
{
    for (const ElemBase* child = map->firstChild; child; child = child->next) {
        if (child->kind != TezELM_COMMENT)
            continue;
        // The search goes on past comments of another form, so the image comment need not be the
        // first child; the first one that fits decides, even when its name is empty.
        const Str& text = static_cast<const ElemCOMMENT*>(child)->text;
        const char* close = std::strrchr(text.Text(), '>');
        const size_t prefix = sizeof kImagePrefix - 1;
        if (!close || std::strncmp(text.Text(), kImagePrefix, prefix) != 0)
            continue;
        // Steps back from the final '>' over the two dashes to the blank before them. For "<!--
        // #%# Image: a.gif -->" the '>' is at 24, so end is 21; the prefix is 16 long, which
        // leaves the 5 characters of "a.gif".
        const long end = long(close - text.Text()) - 3;
        return end > long(prefix) ? Str(text.Text() + prefix, int(end - long(prefix))) : Str();
    }
    return Str();
}

// Whether a MAP of the page carries the ID, compared without regard to case.
bool idInUse(const ElemBase* maps, const char* id)
{
    for (const ElemBase* m = maps; m; m = m->next) {
        if (strcasecmp(m->id.Text(), id) == 0)
            return true;
    }
    return false;
}

// Sets all three buttons on each call, so one checked earlier is cleared; a style that is none of
// the three leaves them all unchecked.
void setChecked(MyDisp* dialog, int style)
{
    dialog->setAttribute("CSIM", "checked", style == kMapClientSide ? "true" : "");
    dialog->setAttribute("NCSA", "checked", style == kMapNcsa ? "true" : "");
    dialog->setAttribute("CERN", "checked", style == kMapCern ? "true" : "");
}


} // namespace

namespace mapeditor {

ElemBase* documentMaps(Frame* frame) { return frame->getContentNodes(7, "CANVAS"); }

// Null and elements that are not MAPs give the empty name, so callers can pass whatever the
// element list holds. The reference for a real MAP points into the element and must not be used
// once the canvas has exported its maps again.
const Str& mapName(const ElemBase* map)
{
    return map && map->kind == TezELM_MAP ? static_cast<const ElemMAP*>(map)->name : kNoName;
}

// A null name is searched for as the empty one, which matches the first element without a name.
// Callers that need a real map therefore check for an empty name beforehand.
const ElemBase* findMap(const ElemBase* maps, const char* name)
{
    for (const ElemBase* m = maps; m; m = m->next) {
        if (mapName(m).CompareNoCase(name ? name : "") == 0)
            return m;
    }
    return nullptr;
}

// Waits here until the file dialog is answered. On cancel the FILE field of the dialog below keeps
// the text it had, but anything the caller changed before the call stays changed.
void browseMapFile(Actions& actions, Frame* frame, MyDisp* over, const char* dialogType)
{
    actions.openDialog(kFileDialog, over);
    if (MyDisp* files = frame->dialog(kFileDialog))
        files->setProperty("FILESEL", "dialogtype", dialogType);
    const Str answer = actions.waitDialogValue();
    actions.closeDialog(kFileDialog);
    if (answer.Compare("%%CANCELED%%") != 0)
        over->setAttribute("FILE", "value", answer);
}

// A '<' before '/' gets a blank after it, so "</ASIS>" comes out as "< /ASIS>" and stays text. The
// limit counts bytes of the input, not of the longer output, and a negative one means no limit. A
// CR LF pair becomes two blanks.
void appendVerbatim(Spool* spool, const char* text, int maxBytes)
{
    std::string out;
    for (int i = 0; text[i] && (maxBytes < 0 || i < maxBytes); ++i) {
        if (text[i] == '\n' || text[i] == '\r')
            out += ' ';
        else if (text[i] == '<' && text[i + 1] == '/')
            out += "< ";
        else
            out += text[i];
    }
    spool->Append(out.c_str());
}

// Each entry carries the name twice: whole and escaped in VALUE, which the dialogs use to find the
// map, and cut to a column in the visible text. Shortening the column thus never changes which map
// is picked.
Str mapListEntries(const ElemBase* maps, bool namedOnly)
{
    Spool entries;
    for (const ElemBase* m = maps; m; m = m->next) {
        const Str& name = mapName(m);
        if (namedOnly && name.Length() == 0)
            continue;
        entries.Append("<OPTION VALUE=\"");
        ElemBase::AppendEscaped(&entries, name);
        entries.Append("\"><ASIS>");
        // The precisions cap both columns: 20 + 1 + 21 characters and the terminator make 43
        // bytes, so long names are cut and the buffer holds. Widening a column means enlarging the
        // buffer as well.
        char columns[44];
        const Str image = imageOf(m);
        std::snprintf(columns, sizeof columns, "%-20.20s %-21.21s", name.Text(), image.Text());
        appendVerbatim(&entries, columns, -1);
        entries.Append("</ASIS>\n");
    }
    return Str(entries.Text());
}

} // namespace mapeditor

// Returns 1 when the caller may drop the current map, that is after NO or a successful write, and
// 0 when it has to stay. A dialog that cannot be opened, an ended wait, CANCEL and a failed write
// all count as 0, so changes are not lost without an answer.
int Actions::MapAskSave()
{
    if (!openDialog(kSaveQuestion, editorWindow(currentFrame())))
        return 0;
    for (;;) {
        Action* answer = waitDialogEvent();
        if (!answer) {
            closeDialog(kSaveQuestion);
            return 0;
        }
        if (answer->id.CompareNoCase("CANCEL") == 0) {
            closeDialog(kSaveQuestion);
            return 0;
        }
        if (answer->id.CompareNoCase("YES") == 0) {
            // The question is closed before MapWrite runs, since that can put up an error or its
            // own overwrite question and move the editor to an area.
            closeDialog(kSaveQuestion);
            return MapWrite(nullptr);
        }
        if (answer->id.CompareNoCase("NO") == 0) {
            closeDialog(kSaveQuestion);
            return 1;
        }
        if (forwardEvent(answer) == 0) {
            closeDialog(kSaveQuestion);
            return 0;
        }
    }
}

// A null name writes the map back under its own name, from mapRef or fileName depending on the
// style; a given name is a save-as target. Returns 1 only after the data was written. It leaves
// the modified flag, mapRef and fileName alone: the callers update them on 1.
int Actions::MapWrite(const char* name)
{
    Frame* frame = currentFrame();
    Imagemap* map = frame ? frame->currentMap : nullptr;
    if (!map)
        return 0;
    // Has to come before the checks and WriteBody, so that what it commits is checked and written
    // along with the rest.
    MapCommitShape();
    // Shows the n-th area with the message about it; the save stops.
    auto refuse = [&](int n, const char* message) {
        char text[160];
        // The message serves as the format, so each catalog text passed here must hold exactly one
        // %d, for the area number.
        std::snprintf(text, sizeof text, message, n);
        showError(text, nullptr);
        if (map->selected > 0)
            frame->command(23, "CANVAS");
        // Command 23 goes out while selected still holds the old area, command 22 once it holds
        // the new one; the two Show calls then work from the updated numbers.
        map->selected = n;
        frame->shownArea = n;
        frame->command(22, "CANVAS");
        MapShowShape();
        MapShowTarget();
        return 0;
    };
    for (int n = 1; n <= map->areaCount; ++n) {
        const MapArea* area = map->Area(n);
        if (area && area->url.Length() == 0)
            return refuse(n, catalogText(204, "URL for shape No.%d is not defined"));
    }
    // A map file cannot hold every area: written, such an area would read
    // back as another or as none.
    if (int n = map->UnwritableArea(map->style))
        return refuse(n, catalogText(239, "Shape No.%d cannot be written in this map file form"));
    Str written;
    if (map->style == kMapClientSide) {
        // mapRef is kept with its leading '#', so "#nav" gives the target "nav". An empty
        // reference is tested first because stepping past its end would read outside the text.
        const Str target(name ? Str(name) : Str(map->mapRef.Length() ? map->mapRef.Text() + 1 : ""));
        if (target.Length() == 0) {
            showError(catalogText(221, "Map Name is not specified"), nullptr);
            return 0;
        }
        ElemBase* maps = documentMaps(frame);
        const ElemBase* existing = findMap(maps, target);
        // The ID is taken before the question below, because MAP elements may not be relied on
        // across a dialog. After that, existing is only tested for null and no longer followed.
        const Str existingId(existing ? existing->id : Str());
        // Only YES overwrites: CANCEL, or a question that could not be
        // asked, keeps what is there.
        if (name && existing && askYesNo(kOverwriteQuestion) != 1)
            return 0;
        // WriteBody hands over a new[] array; the holder frees it on the failing returns as well.
        std::unique_ptr<char[]> body(map->WriteBody());
        Str content(kGeneratorComment);
        content += kVersion;
        content += " -->\n";
        content += body.get();
        int result;
        // An existing map is addressed by its ID and receives just the content, so its element
        // with NAME and ID stays. A new one needs the whole MAP tag around the same content.
        if (existing) {
            result = frame->setContent(1, existingId, content);
        } else {
            // The editor addresses MAP elements by ID, so a number whose ID a
            // map of the page carries already is skipped.
            Str id;
            // The counter moves on for each try: with csimCounter at 3 and "__csim3" on the page,
            // the new map gets "__csim4" and the counter ends at 5.
            do {
                id = "__csim";
                id += Str(frame->csimCounter++);
            } while (idInUse(maps, id));
            Spool markup;
            markup.Append("<MAP name=\"");
            // The name can be typed by the user and is escaped for the attribute; the ID is built
            // above from fixed letters and a number and goes in as it is.
            ElemBase::AppendEscaped(&markup, target);
            markup.Append("\" id=");
            markup.Append(id);
            markup.Append(">\n");
            markup.Append(content);
            markup.Append("</MAP>\n");
            result = frame->setContent(5, "CANVAS", markup.Text());
        }
        if (result < 0) {
            showError(Actions::errorBox(target, catalogText(209, "Unable to write data to this file")), nullptr);
            return 0;
        }
        written = target;
    } else {
        const Str& path = name ? Str(name) : map->fileName;
        Str file;
        // file is the resolved path for all disk access, while path keeps the name as it was
        // given, for the messages.
        fullPath(file, path);
        const char* unable = catalogText(209, "Unable to write data to this file");
        if (path.Length() == 0) {
            showError(Actions::errorBox(path, unable), nullptr);
            return 0;
        }
        // A file this editor did not write is asked about before it goes,
        // even under the map's own name: MAPFILE comes from the page.
        if (isRegularFile(file) && (name || !writtenByUs(file)) && askYesNo(kOverwriteQuestion) != 1)
            return 0;
        std::unique_ptr<char[]> body(map->WriteBody());
        // The marker must be the first thing in the file: writtenByUs looks for it there, and with
        // it the next save under the map's own name goes through without a question.
        Str header(kGeneratorLine);
        header += kVersion;
        header += "\n";
        // Read-only files and directories are ruled out first, so replaceTextFile is not even
        // tried on them.
        if (isReadOnly(file) || isDirectory(file) ||
            replaceTextFile(file, header, body.get(), 0, mapLineEnds(frame)) != 1) {
            showError(Actions::errorBox(path, unable), nullptr);
            return 0;
        }
        written = path;
    }
    MapMessage(catalogText(176, "Wrote %s"), written.Text());
    keepMessage(3);
    // With a given name, Mapsaveas sends command 19 itself, after it has stored the new name in
    // the map.
    if (!name)
        frame->command(19, "CANVAS");
    return 1;
}

// Saves under the name the map already has, or turns to Mapsaveas when it has none. A failed write
// still returns 1, since the event was handled, but leaves modified set.
int Actions::Mapsave(Action* action)
{
    MyDisp* caller = current;
    Frame* frame = documentWindow(*this);
    if (!frame || !frame->currentMap || mapHover(*this, action, 60, "Save the current image map"))
        return 0;
    const Imagemap* map = frame->currentMap;
    // Only the name that belongs to the style counts: a map switched to a file style with just a
    // mapRef is still unnamed.
    const bool unnamed = map->style == kMapClientSide ? map->mapRef.Length() == 0 : map->fileName.Length() == 0;
    if (unnamed) {
        // documentWindow has made the document window current. Mapsaveas calls it again and
        // expects to start from the window the event came from.
        current = caller;
        return Mapsaveas(action);
    }
    if (MapWrite(nullptr) == 1)
        frame->currentMap->modified = 0;
    return 1;
}

// Runs in two phases. While the save dialog is not shown, the call opens and fills it; later calls
// handle one event of that dialog each. Each path that leaves it open sets pendingAction, so that
// the next event arrives here again.
int Actions::Mapsaveas(Action* action)
{
    Frame* frame = documentWindow(*this);
    if (!frame || !frame->currentMap)
        return 0;
    Imagemap* map = frame->currentMap;
    if (!isShown(frame, kSaveDialog)) {
        openDialog(kSaveDialog, editorWindow(frame));
        MyDisp* dialog = frame->dialog(kSaveDialog);
        if (!dialog)
            return 0;
        ElemBase* maps = documentMaps(frame);
        dialog->setContent(1, "LIST", mapListEntries(maps, false));
        dialog->setAttribute("MAPNAME", "value", "");
        // A map without a style yet is offered as client-side, like any other value that is not a
        // map file form.
        const int style = map->style == kMapNcsa || map->style == kMapCern ? int(map->style) : int(kMapClientSide);
        setChecked(dialog, style);
        dialog->setAttribute("FILE", "value", style == kMapClientSide ? "" : map->fileName.Text());
        dialog->pendingAction = "MAPSAVEAS";
        return 1;
    }
    MyDisp* dialog = frame->dialog(kSaveDialog);
    const Str& id = action->id;
    // Naming a file rules out a page map: the map name and list selection go, and the file form
    // last picked on this frame is checked, CERN if that was not NCSA.
    const auto fileChosen = [&] {
        setChecked(dialog, frame->mapFileStyle == kMapNcsa ? kMapNcsa : kMapCern);
        dialog->setAttribute("MAPNAME", "value", "");
        dialog->setAttribute("LIST", "SELECTED", "");
    };
    if (id.CompareNoCase("LIST") == 0) {
        dialog->setAttribute("MAPNAME", "value", action->arg(0));
        // The dialog names one target at a time, so picking a page map clears the file name, just
        // as the file buttons below clear the map name.
        setChecked(dialog, kMapClientSide);
        dialog->setAttribute("FILE", "value", "");
    } else if (id.CompareNoCase("NCSA") == 0 || id.CompareNoCase("CERN") == 0) {
        dialog->setAttribute("LIST", "SELECTED", "");
        dialog->setAttribute("MAPNAME", "value", "");
        frame->mapFileStyle = id.CompareNoCase("NCSA") == 0 ? kMapNcsa : kMapCern;
    } else if (id.CompareNoCase("CSIM") == 0) {
        dialog->setAttribute("FILE", "value", "");
    } else if (id.CompareNoCase("MAPNAME") == 0) {
        if (action->kind == kActionEnter) {
            setChecked(dialog, kMapClientSide);
            dialog->setAttribute("FILE", "value", "");
        }
    } else if (id.CompareNoCase("FILE") == 0) {
        if (action->kind == kActionEnter)
            fileChosen();
    } else if (id.CompareNoCase("BROWSE") == 0) {
        fileChosen();
        browseMapFile(*this, frame, dialog, "save");
    } else if (id.CompareNoCase("SAVE") == 0) {
        const Str name = Str(formItem(action, "MAPNAME"));
        const Str style = Str(formItem(action, "MAPSTYLE"));
        const Str file = Str(formItem(action, "FILE"));
        // MAPSTYLE arrives as a digit: 3 asks for a map name, the others for a file name. A
        // missing one brings a message and leaves the dialog open.
        const bool clientSide = style[0] == '3';
        if (!clientSide && file.Length() == 0) {
            showError(catalogText(222, "File Name is not specified"), dialog);
        } else if (clientSide && name.Length() == 0) {
            showError(catalogText(221, "Map Name is not specified"), dialog);
        } else {
            if (style.Compare("1") == 0 || style.Compare("2") == 0) {
                // Set before the call because MapWrite chooses between page and file by
                // map->style; the digit "2" becomes the number 2.
                map->style = static_cast<unsigned char>(style[0] - '0');
                if (MapWrite(file) == 1) {
                    // Only a finished write changes the names. Just one of fileName and mapRef
                    // stays filled, and both are in place before command 19 goes out.
                    map->fileName = file;
                    map->mapRef = "";
                    frame->command(19, "CANVAS");
                    map->modified = 0;
                }
            } else {
                map->style = kMapClientSide;
                if (MapWrite(name) == 1) {
                    map->fileName = "";
                    map->mapRef = "#";
                    map->mapRef += name;
                    frame->command(19, "CANVAS");
                    map->modified = 0;
                }
            }
            selectStyle(frame);
            closeDialog(kSaveDialog);
            return 1;
        }
    } else if (id.CompareNoCase("CANCEL") == 0) {
        closeDialog(kSaveDialog);
        return 1;
    } else if (id.CompareNoCase("HELP") == 0) {
        showHelp("dialog/mapsave.htm", 1, 0);
    } else if (forwardEvent(action) == 0) {
        closeDialog(kSaveDialog);
        return 1;
    }
    dialog->pendingAction = "MAPSAVEAS";
    return 1;
}
