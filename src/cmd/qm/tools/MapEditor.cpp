// The image map editor's spine: opening it on the picture at the caret,
// the fields of the current area, canvas presses, the editor's message
// line, the drawing modes, deletion, the area list, the map information
// dialog and closing.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/ProgramCatalog.h"
#include "cmd/qm/tools/MapSupport.h"

#include "tez/base/ElemBase.h"
#include "tez/base/Imagemap.h"
#include "tez/base/MapAreaCircle.h"
#include "tez/base/MapAreaDefault.h"
#include "tez/base/MapAreaPoint.h"
#include "tez/base/MapAreaPoly.h"
#include "tez/base/MapAreaRect.h"
#include "tez/base/Spool.h"
#include "tez/disp/Action.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace mapeditor;

namespace {

// Set when the editor's message line was last cleared, so that repeated
// clears write nothing.
int lineKnownEmpty = 0;

// Indexed by mode minus kPolygonMode in both setMode and modeAction, so the buttons must stay in
// the order of the mode constants.
const char* const kModeButtons[] = {"MAPPOLYMODE", "MAPCIRCLEMODE", "MAPRECTMODE", "MAPTESTMODE"};

// A tool bar button's ID with the catalogue number and text that Maped hands to catalogText for
// its balloon help.
struct ToolHelp {
    const char* id;
    int number;
    const char* text;
};
const ToolHelp kToolHelp[] = {
    {"MAPNEW", 154, "New Map"},         {"MAPOPEN", 155, "Open Map"},    {"MAPSAVE", 156, "Save Map"},
    {"MAPPOLYMODE", 157, "Polygon"},    {"MAPCIRCLEMODE", 158, "Circle"}, {"MAPRECTMODE", 159, "Rectangle"},
    {"MAPTESTMODE", 160, "Test"},       {"MAPDELETE", 161, "Delete"},    {"MAPCLOSE", 162, "Close"},
};

// The markup carries the same ID it is written to, as does the markup MapShowShape builds, so that
// later updates still find "SHAPE".
const char kWhiteShape[] = "<IMG ID=\"SHAPE\" SRC=\"mwhite.gif\">";

void setValue(MyDisp* window, const char* id, const char* value) { window->setAttribute(id, "value", value); }

Str point(int x, int y)
{
    Str out("(");
    out += Str(x);
    out += ",";
    out += Str(y);
    out += ")";
    return out;
}

// The distance between two coordinates in decimal: a rectangle from a map
// file may span more than an int holds.
Str spanText(int a, int b)
{
    // Widened before the subtraction, which could overflow an int: 2000000000 and -2000000000 lie
    // 4000000000 apart. The sign is dropped, so the corners may come in either order.
    const long long span = static_cast<long long>(a) - b;
    return Str(std::to_string(span < 0 ? -span : span).c_str());
}

bool isHover(const Action* event) { return event->kind == kActionEnter || event->kind == kActionLeave; }

} // namespace

namespace mapeditor {

// Climbs from the current window through at most four parents to a document frame and makes that
// frame current. The change of actions.current matters as much as the result: MapCommitShape,
// MapShowShape and MapFillList look up currentFrame() for themselves. Without a frame it returns
// null and leaves current alone.
Frame* documentWindow(Actions& actions)
{
    MyDisp* window = actions.current;
    for (int depth = 0; window && !window->asFrame() && depth < 4; ++depth)
        window = MyDisp::find(window->parentDisplay());
    if (!window || !window->asFrame())
        return nullptr;
    actions.current = window;
    return window->asFrame();
}

MyDisp* editorWindow(const Frame* frame) { return frame ? frame->dialog(kEditorDialog) : nullptr; }

bool isShown(const Frame* frame, int dialog)
{
    const MyDisp* window = frame ? frame->dialog(dialog) : nullptr;
    return window && window->visible;
}

// Returns 1 when the event was only the pointer entering or leaving a button, and the caller must
// then stop without acting. The message itself depends on the user's option, but the result does
// not. On leaving, the empty format clears the line and MapMessage returns before it would read
// the extra argument.
int mapHover(Actions& actions, Action* event, int number, const char* text)
{
    if (!isHover(event))
        return 0;
    const Frame* frame = actions.currentFrame();
    if (frame && frame->userOptions.iconHelpMessage)
        actions.MapMessage(event->kind == kActionEnter ? "%s" : "", catalogText(number, text));
    return 1;
}

// Makes one drawing mode the current one: its button goes on, the other three go off, and the
// canvas is told. It works without an editor window, but the frame must not be null.
void setMode(Frame* frame, int mode)
{
    MyDisp* editor = editorWindow(frame);
    frame->mapMode = mode;
    for (int i = 0; i < 4; ++i) {
        if (editor)
            editor->setProperty(kModeButtons[i], "toggle", kPolygonMode + i == mode ? "on" : "off");
    }
    // The canvas has its own command for each mode, numbered in the opposite order to the buttons.
    // Whatever is not test, rectangle or circle mode falls to 27, the polygon command.
    frame->command(mode == kTestMode ? 24 : mode == kRectangleMode ? 25 : mode == kCircleMode ? 26 : 27, "CANVAS");
}

// Puts the editor in its opening state: test mode, no shape details, and the URL, target and
// comment of the default area. It changes only the display and the mode, not map->selected or
// shownArea, so those must already be 0 for the fields to belong to the right area.
void resetEditor(Actions& actions, Frame* frame)
{
    MyDisp* editor = editorWindow(frame);
    if (!editor || !frame->currentMap)
        return;
    Str number("0");
    number += catalogText(226, " (default)");
    setValue(editor, "NUMBER", number);
    for (const char* id : {"TITLE1", "TITLE2", "FIELD1", "FIELD2"})
        setValue(editor, id, "");
    setMode(frame, kTestMode);
    const MapArea* area = frame->currentMap->defaultArea;
    setValue(editor, "MAPURL", area ? area->url.Text() : "");
    setValue(editor, "MAPTARGET", area ? area->target.Text() : "");
    setValue(editor, "MAPCOMMENT", area ? area->comment.Text() : "");
    editor->setContent(0, "SHAPE", kWhiteShape);
    actions.MapFillList();
}

// Marks the style's entry in the editor. A style other than the three named ones leaves the
// entries as they are.
void selectStyle(Frame* frame)
{
    MyDisp* editor = editorWindow(frame);
    if (!editor || !frame->currentMap)
        return;
    const int style = frame->currentMap->style;
    const char* entry = style == kMapClientSide ? "CSIM" : style == kMapNcsa ? "NCSA" : style == kMapCern ? "CERN" : nullptr;
    if (entry)
        editor->setAttribute(entry, "selected", "selected");
}

// Area 0 is what the editor shows first and falls back to after deletions, so a map that was read
// without a default area gets an empty one. An existing default area is kept.
void ensureDefaultArea(Imagemap* map)
{
    if (map && !map->defaultArea)
        map->AddArea(new MapAreaDefault());
}

} // namespace mapeditor

// Writes a printf-style text to the editor's message line; a null or empty format clears it. Text
// that may itself contain a "%" has to be passed as an argument to "%s", as mapHover does.
void Actions::MapMessage(const char* format, ...)
{
    Frame* frame = currentFrame();
    MyDisp* editor = editorWindow(frame);
    // With no visible editor, or while keepFlag is set, the message is dropped and lineKnownEmpty
    // keeps its value.
    if (!editor || !editor->visible || frame->keepFlag)
        return;
    if (!format || !*format) {
        if (lineKnownEmpty)
            return;
        lineKnownEmpty = 1;
        editor->setProperty("MAPMINIBUFFER", "fgcolor", "");
        editor->setAttribute("MAPMINIBUFFER", "VALUE", "");
        return;
    }
    char text[4096];
    va_list list;
    va_start(list, format);
    const int length = std::vsnprintf(text, sizeof text, format, list);
    va_end(list);
    if (length < 0)
        return;
    // A cut text ends at a character boundary, never inside a sequence.
    if (length >= int(sizeof text)) {
        size_t end = sizeof text - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text[end] = '\0';
    }
    lineKnownEmpty = 0;
    editor->setProperty("MAPMINIBUFFER", "fgcolor", "");
    editor->setAttribute("MAPMINIBUFFER", "VALUE", text);
}

// Opens the editor in this order: the canvas accepts a new map, the map is read from its file or
// from the page, the canvas is told, and only then is the window opened and filled. Returns 1 once
// the editor is up and 0 otherwise.
int Actions::Maped(Action*)
{
    Frame* frame = currentFrame();
    if (!frame)
        return 0;
    Imagemap* map = new Imagemap();
    map->AddArea(new MapAreaDefault());
    // Zero means the canvas accepted the map. The style, image name, file name and reference used
    // below are read from the map as this call leaves it.
    const int entered = frame->setImageMapMode("CANVAS", map);
    if (entered != 0) {
        // A map that was not accepted still belongs to this method and is freed here; the frame's
        // currentMap has not been touched yet.
        delete map;
        if (entered == -2) {
            errorMessage("%s", catalogText(199, "Focus is not on the image"));
            keepMessage(3);
        } else if (entered == -1) {
            errorMessage("%s", "Imagemap mode already");
            keepMessage(3);
        } else {
            frame->command(10, "CANVAS");
        }
        return 0;
    }
    // The earlier map goes only now that the new one is accepted. shownArea is a number within a
    // map, so it starts again at 0 with the new one.
    delete frame->currentMap;
    frame->currentMap = map;
    frame->shownArea = 0;

    bool readFailed = false;
    // Told in the message line whatever style the setting then gives.
    bool fileReadFailed = false;
    if (map->style != kMapClientSide) {
        if (map->fileName.Length() == 0) {
            // Without a file name, one is made from the image's name in the page's directory. For
            // the image "pics/nav.gif" on the page "/docs/a/index.html", the base becomes
            // "nav.gif", then "nav", then "nav.map", and the result is "/docs/a/nav.map".
            const char* image = map->imageName.Text();
            const char* slash = std::strrchr(image, '/');
            std::string base = slash ? slash + 1 : image;
            const size_t dot = base.rfind('.');
            if (dot != std::string::npos)
                base.erase(dot);
            base += ".map";
            const char* path = frame->fullPath.Text();
            const char* last = std::strrchr(path, '/');
            if (last)
                base.insert(0, path, size_t(last - path + 1));
            map->fileName = base.c_str();
        }
        // Only a regular file is read: a device or a pipe would read
        // without end or block the window.
        Str file;
        fullPath(file, map->fileName);
        readFailed = !isRegularFile(file) || !map->ReadFile(file);
        fileReadFailed = readFailed;
        if (map->style == kMapNone)
            map->style = static_cast<unsigned char>(frame->userOptions.imageMapStyle);
    }
    // A test of its own rather than an else, because the block above may just have set the
    // client-side style from the user's setting. Only a reference within the page is looked up,
    // without its "#": "#nav" searches for "nav".
    if (map->style == kMapClientSide && map->mapRef[0] == '#') {
        ElemBase* maps = documentMaps(frame);
        const ElemBase* found = findMap(maps, map->mapRef.Text() + 1);
        readFailed = !found || !map->FromElement(found);
    }
    ensureDefaultArea(map);
    // Sent once the areas have been read and a default area is certain to exist.
    frame->command(20, "CANVAS");

    // Copied before the base is switched, because the switch lasts only while the dialog opens. It
    // is put back before the test for a missing window, so the frame has its own base again on
    // either path.
    const Str previousBase(frame->baseUrl());
    // The small pictures lie beside the icon directory, as for the main
    // window's small tool bar.
    Str iconBase(options->iconPath);
    // Appended without a slash between, which names a sibling directory: "/opt/icons" becomes
    // "/opt/icons18/".
    iconBase += "18/";
    frame->setDefaultBaseUrl(iconBase);
    openDialog(kEditorDialog, frame);
    frame->setDefaultBaseUrl(previousBase);
    MyDisp* editor = editorWindow(frame);
    if (!editor)
        return 0;
    editor->pendingAction = nullptr;
    resetEditor(*this, frame);
    selectStyle(frame);
    // mapToolHelp remembers the setting last applied to this frame, so the nine help strings are
    // rewritten only when the setting has changed. Empty strings take the balloon help away.
    if (frame->userOptions.balloonMessage != frame->mapToolHelp) {
        for (const ToolHelp& help : kToolHelp)
            editor->setProperty(help.id, "helpstring",
                                frame->userOptions.balloonMessage ? catalogText(help.number, help.text) : "");
        frame->mapToolHelp = frame->userOptions.balloonMessage;
    }
    ElemBase* maps = documentMaps(frame);
    int count = 0;
    for (const ElemBase* m = maps; m; m = m->next)
        ++count;
    frame->csimCounter = count;
    // The flag may still describe an earlier editor window. Unless it is reset, the MapMessage("")
    // below could return without clearing the new one.
    lineKnownEmpty = 0;
    if (fileReadFailed)
        MapMessage(catalogText(205, "Can't open map %s"), map->fileName.Text());
    else
        MapMessage("");
    return 1;
}

// Fills the editor's fields from the selected area. It overwrites whatever the user has typed, so
// callers that want to keep that text call MapCommitShape first.
void Actions::MapShowShape()
{
    Frame* frame = currentFrame();
    MyDisp* editor = editorWindow(frame);
    const Imagemap* map = frame ? frame->currentMap : nullptr;
    const MapArea* area = map ? map->CurrentArea() : nullptr;
    if (!editor || !area)
        return;
    Str title1, field1, title2, field2, suffix;
    const char* picture = "mwhite.gif";
    // The numbers are 1 circle, 2 polygon, 3 rectangle and 4 point, and each cast below relies on
    // them. The kinds table in areaListEntries is indexed by the same numbers.
    switch (area->Type()) {
    case 1: {
        const MapAreaCircle* c = static_cast<const MapAreaCircle*>(area);
        title1 = catalogText(67, "Center:");
        field1 = point(c->cx, c->cy);
        field1 += " ";
        title2 = catalogText(68, "Radius:");
        field2 = Str(c->radius);
        picture = "mcircle.gif";
        suffix = catalogText(228, " (circle)");
        break;
    }
    case 2: {
        const MapAreaPoly* p = static_cast<const MapAreaPoly*>(area);
        title1 = catalogText(69, "Position:");
        // Only the first two vertices are shown, and the dots follow however many there are. A
        // triangle (0,0), (10,0), (10,5) reads "(0,0) (10,0) ..." with 3 as its number of points.
        for (size_t i = 0; i < p->vertices.size() && i < 2; ++i) {
            field1 += point(p->vertices[i].x, p->vertices[i].y);
            field1 += " ";
        }
        field1 += "...";
        title2 = catalogText(70, "Points:");
        field2 = Str(int(p->vertices.size()));
        picture = "mpoly.gif";
        suffix = catalogText(227, " (polygon)");
        break;
    }
    case 3: {
        const MapAreaRect* r = static_cast<const MapAreaRect*>(area);
        title1 = catalogText(69, "Position:");
        field1 = point(r->x1, r->y1);
        field1 += " ";
        field1 += point(r->x2, r->y2);
        field1 += " ";
        title2 = catalogText(71, "Size:");
        // Corners (10,20) and (110,70) give "width=100, height=50" with the words passed here;
        // swapping the corners gives the same sizes.
        field2 = catalogText(72, "width");
        field2 += "=";
        field2 += spanText(r->x1, r->x2);
        field2 += ", ";
        field2 += catalogText(73, "height");
        field2 += "=";
        field2 += spanText(r->y1, r->y2);
        picture = "mrect.gif";
        suffix = catalogText(229, " (rectangle)");
        break;
    }
    case 4: {
        const MapAreaPoint* p = static_cast<const MapAreaPoint*>(area);
        title1 = catalogText(69, "Position:");
        field1 = point(p->x, p->y);
        picture = "mpoint.gif";
        suffix = catalogText(230, " (point)");
        break;
    }
    // Titles and fields stay empty here, which wipes the details an earlier shape left in the
    // editor.
    default:
        suffix = catalogText(226, " (default)");
        break;
    }
    setValue(editor, "TITLE1", title1);
    setValue(editor, "FIELD1", field1);
    setValue(editor, "TITLE2", title2);
    setValue(editor, "FIELD2", field2);
    Str shape("<IMG ID=\"SHAPE\" SRC=\"");
    shape += picture;
    shape += "\">";
    editor->setContent(0, "SHAPE", shape);
    Str number(map->selected);
    number += suffix;
    setValue(editor, "NUMBER", number);
    setValue(editor, "MAPURL", area->url);
    setValue(editor, "MAPTARGET", area->target);
    setValue(editor, "MAPCOMMENT", area->comment);
}

// Stores the typed URL, target and comment in the area the fields were filled from. That is
// shownArea, not map->selected, which may already have moved: with shownArea 1 and selected 3, the
// text goes to area 1 and shownArea then becomes 3. Returns 1 when something changed, but also
// when there is no editor, map or area to store to; 0 means nothing differed.
int Actions::MapCommitShape()
{
    Frame* frame = currentFrame();
    MyDisp* editor = editorWindow(frame);
    Imagemap* map = frame ? frame->currentMap : nullptr;
    if (!editor || !map)
        return 1;
    Str url, target, comment;
    editor->getAttribute(url, "MAPURL", "value");
    editor->getAttribute(target, "MAPTARGET", "value");
    editor->getAttribute(comment, "MAPCOMMENT", "value");
    // Converted before the comparison below, so that the converted form is both what is compared
    // and what is stored.
    toForwardSlashes(url);
    MapArea* area = map->Area(frame->shownArea);
    if (!area)
        return 1;
    // Each text is compared before it is assigned, so that visiting an area without editing it
    // does not mark the map as modified.
    int changed = 0;
    for (auto [field, text] : {std::pair<Str*, const Str*>{&area->url, &url}, {&area->target, &target},
                              {&area->comment, &comment}}) {
        if (field->Compare(*text) != 0) {
            *field = *text;
            changed = 1;
        }
    }
    frame->shownArea = map->selected;
    MapMessage("");
    if (changed)
        map->modified = 1;
    return changed;
}

// The order matters: the commit saves the fields of the area shown so far, and MapShowShape then
// overwrites them with the selected one. The list is rebuilt when the commit returns 1 or an
// argument is given; otherwise moving its mark is enough.
int Actions::MapCanvasClick(const char* argument)
{
    const int changed = MapCommitShape();
    MapShowShape();
    if (changed == 1 || (argument && *argument))
        MapFillList();
    else
        MapShowTarget();
    return 1;
}

int Actions::Maphelp(Action*)
{
    documentWindow(*this);
    showHelp("imagemap/index.htm", 1, 0);
    return 1;
}

// Returns 1 only after the map has been released and the editor closed. A hover event, a missing
// map or a refused close gives 0.
int Actions::Mapclose(Action* action)
{
    Frame* frame = documentWindow(*this);
    if (!frame || mapHover(*this, action, 66, "Close the imagemap editor"))
        return 0;
    if (!frame->currentMap) {
        closeDialog(kEditorDialog);
        return 0;
    }
    // Comes before the test of modified, since text still waiting in the fields can be what sets
    // it.
    MapCommitShape();
    if (frame->currentMap->modified) {
        // A result of 0 keeps the editor open with the map still marked as modified. Any other
        // result lets the close go on.
        if (MapAskSave() == 0)
            return 0;
        frame->currentMap->modified = 0;
    }
    if (frame->currentMap->selected > 0)
        frame->command(23, "CANVAS");
    frame->command(21, "CANVAS");
    // The canvas was given this map by setImageMapMode, so it is detached before the map is
    // deleted. The canvas commands above go out while the map still exists.
    frame->setImageMapMode("CANVAS", nullptr);
    delete frame->currentMap;
    frame->currentMap = nullptr;
    if (isShown(frame, kListDialog))
        closeDialog(kListDialog);
    closeDialog(kEditorDialog);
    return 1;
}

// ---- drawing modes and the area's fields

namespace {

// The shared body of the four mode buttons. Hover events end here with 0 and only show the hint;
// the mode must be one of the four in kModeButtons.
int modeAction(Actions& actions, Action* action, int mode, int hint, const char* text)
{
    Frame* frame = documentWindow(actions);
    if (!frame || !frame->currentMap || mapHover(actions, action, hint, text))
        return 0;
    MyDisp* editor = editorWindow(frame);
    // Done even for the mode already in force, so that pressing its button again leaves it on.
    // setMode, with its canvas command, runs only on a real change.
    if (editor)
        editor->setProperty(kModeButtons[mode - kPolygonMode], "toggle", "on");
    if (frame->mapMode == mode)
        return 1;
    setMode(frame, mode);
    return 1;
}

} // namespace

int Actions::Mappolymode(Action* a) { return modeAction(*this, a, kPolygonMode, 61, "Create a polygon"); }
int Actions::Mapcirclemode(Action* a) { return modeAction(*this, a, kCircleMode, 62, "Create a circle"); }
int Actions::Maprectmode(Action* a) { return modeAction(*this, a, kRectangleMode, 63, "Create a rectangle"); }
int Actions::Maptestmode(Action* a) { return modeAction(*this, a, kTestMode, 64, "Test your image map"); }

int Actions::Mapurl(Action*)
{
    Frame* frame = documentWindow(*this);
    if (!frame || !frame->currentMap)
        return 0;
    if (MapCommitShape() == 1)
        MapFillList();
    return 1;
}

// One commit reads all three text fields, so the comment needs no handling of its own.
int Actions::Mapcomment(Action* action) { return Mapurl(action); }

// A secondary event commits the fields as Mapurl does. Any other event puts the chosen name into
// the field only, and the area receives it at the next MapCommitShape.
int Actions::Maptarget(Action* action)
{
    Frame* frame = documentWindow(*this);
    if (!frame || !frame->currentMap)
        return 0;
    if (action->kind == kActionSecondary)
        return Mapurl(action);
    if (MyDisp* editor = editorWindow(frame))
        setValue(editor, "MAPTARGET", action->arg(0));
    return 1;
}

int Actions::Maptype(Action* action)
{
    Frame* frame = documentWindow(*this);
    MyDisp* editor = editorWindow(frame);
    // editorWindow returns null for a null frame, so this one test covers a missing frame as well.
    if (!editor || !frame->currentMap)
        return 0;
    setValue(editor, "MAPTARGET", "");
    const Str& choice = action->arg(0);
    const bool clientSide = choice.CompareNoCase("CSIM") == 0;
    // The target field can be edited only for client-side maps. It was emptied above for every
    // style, and the next MapCommitShape stores that empty text in the shown area unless a new
    // target is entered first.
    editor->setProperty("MAPTARGET", "disabled", clientSide ? "" : "true");
    editor->setProperty("MAPTARGET", "traversal", clientSide ? "on" : "off");
    editor->setProperty("MAPTARGET", "bgcolor", clientSide ? "#d3b5b5" : "");
    // Any choice other than CSIM or NCSA counts as CERN.
    frame->currentMap->style = clientSide                          ? kMapClientSide
                               : choice.CompareNoCase("NCSA") == 0 ? kMapNcsa
                                                                   : kMapCern;
    return 1;
}

// Deletes the selected shape and selects the one before it: deleting 3 selects 2, and deleting 1
// selects the default area 0. The default area itself is not removed; its URL and comment are
// emptied, and without a URL nothing is done.
int Actions::Mapdelete(Action* action)
{
    Frame* frame = documentWindow(*this);
    if (!frame || !frame->currentMap || mapHover(*this, action, 65, "Delete the selected shape"))
        return 0;
    Imagemap* map = frame->currentMap;
    const int n = map->selected;
    if (n > 0) {
        frame->command(21, "CANVAS");
        map->DeleteArea(n);
        map->selected = n - 1;
        // Moved together with the selection. Otherwise the next MapCommitShape would write the
        // fields to the deleted area's old number, which another shape may now have.
        frame->shownArea = n - 1;
        frame->command(22, "CANVAS");
    } else {
        MapArea* area = map->defaultArea;
        if (!area || area->url.Length() == 0)
            return 1;
        area->url = "";
        area->comment = "";
    }
    MapShowShape();
    MapFillList();
    map->modified = 1;
    return 1;
}

// ---- the area list

namespace mapeditor {

// Builds one OPTION for each area, from the default area 0 up to and including areaCount. The
// number serves twice: as the ID by which MapShowTarget marks an entry, and as the VALUE that
// Maplist reads back.
Str areaListEntries(const Imagemap* map)
{
    // Indexed by the area's type and padded to ten characters, so that the comments line up. Area
    // 2, a circle with the comment "Home", reads "2  circle    Home".
    static const char* const kinds[] = {"default   ", "circle    ", "poly      ", "rect      ", "point     "};
    Spool entries;
    for (int n = 0; n <= map->areaCount; ++n) {
        const MapArea* area = map->Area(n);
        if (!area)
            continue;
        const Str number(n);
        entries.Append("<OPTION ID=\"");
        entries.Append(number);
        entries.Append("\" VALUE=\"");
        entries.Append(number);
        entries.Append("\"");
        if (n == map->selected)
            entries.Append(" SELECTED");
        entries.Append("><ASIS>");
        char column[16];
        // Numbers up to 999 fill the three-character column; a longer one is written whole and
        // shifts its row. The buffer is large enough for any int.
        std::snprintf(column, sizeof column, "%-3d", n);
        entries.Append(column);
        const int type = area->Type();
        entries.Append(kinds[type >= 0 && type <= 4 ? type : 0]);
        appendVerbatim(&entries, area->comment, -1);
        entries.Append("</ASIS>\n");
    }
    return Str(entries.Text());
}

} // namespace mapeditor

// Rebuilds all entries and the target line. It does nothing while the list dialog is not shown, so
// callers need not check for it.
void Actions::MapFillList()
{
    Frame* frame = currentFrame();
    const Imagemap* map = frame ? frame->currentMap : nullptr;
    if (!map || !isShown(frame, kListDialog))
        return;
    MyDisp* list = frame->dialog(kListDialog);
    list->setContent(1, "LIST", areaListEntries(map));
    const MapArea* selected = map->CurrentArea();
    list->setAttribute("TARGET", "value", selected ? selected->url.Text() : "");
}

// The lighter counterpart of MapFillList: it marks the entry whose ID is the selected number and
// updates the target. The entries must already match the map, since their texts are not renewed.
void Actions::MapShowTarget()
{
    Frame* frame = currentFrame();
    const Imagemap* map = frame ? frame->currentMap : nullptr;
    if (!map || !isShown(frame, kListDialog))
        return;
    MyDisp* list = frame->dialog(kListDialog);
    list->setAttribute(Str(map->selected), "selected", "selected");
    const MapArea* area = map->CurrentArea();
    list->setAttribute("TARGET", "value", area ? area->url.Text() : "");
}

int Actions::Maplist(Action* action)
{
    if (current && current->name.Compare("maped.htm") == 0)
        documentWindow(*this);
    Frame* frame = currentFrame();
    if (!frame || !frame->currentMap)
        return 0;
    // Runs for every event, closing included, so that text typed in the editor is stored before
    // the selection can move.
    const int changed = MapCommitShape();
    if (!isShown(frame, kListDialog)) {
        openDialog(kListDialog, frame);
        MapFillList();
        if (MyDisp* list = frame->dialog(kListDialog))
            list->pendingAction = "MAPLIST";
        return 1;
    }
    MyDisp* list = frame->dialog(kListDialog);
    const Str& id = action->id;
    if (id.CompareNoCase("CLOSE") == 0) {
        closeDialog(kListDialog);
        return 1;
    }
    if (id.CompareNoCase("HELP") == 0) {
        showHelp("dialog/maplist.htm", 1, 0);
    } else if (id.CompareNoCase("LIST") == 0) {
        char* end = nullptr;
        // The whole text must be a number: "3" passes, while "3x" and an empty text do not. The
        // range is tested on the long, before it is narrowed to an int.
        const long value = std::strtol(action->arg(0).Text(), &end, 10);
        Imagemap* map = frame->currentMap;
        // Only an existing area is marked: the overlay's handles need one.
        if (end != action->arg(0).Text() && *end == '\0' && value >= 0 && value <= map->areaCount &&
            map->Area(int(value))) {
            const int n = int(value);
            list->setAttribute("TARGET", "value", map->Area(n)->url);
            // One command goes out with the old selection still in place, the other after the new
            // one is set. shownArea can simply follow, because the old area's fields were
            // committed at the top of the method.
            frame->command(23, "CANVAS");
            frame->shownArea = n;
            map->selected = n;
            frame->command(22, "CANVAS");
            MapShowShape();
            if (changed == 1)
                MapFillList();
        } else {
            // Without a valid area number only the target line is emptied; the selection stays
            // where it was.
            list->setAttribute("TARGET", "value", "");
        }
    } else if (forwardEvent(action) == 0) {
        closeDialog(kListDialog);
        return 1;
    }
    // Set again after each event that leaves the dialog open; the paths that close it return
    // earlier.
    list->pendingAction = "MAPLIST";
    return 1;
}

// ---- the map information dialog

int Actions::Mapinfo(Action* action)
{
    // One method both opens the dialog and handles its events: while the dialog is not shown, any
    // event opens and fills it, and after that the event's ID decides.
    Frame* frame = documentWindow(*this);
    if (!frame || !frame->currentMap)
        return 0;
    Imagemap* map = frame->currentMap;
    if (!isShown(frame, kInfoDialog)) {
        openDialog(kInfoDialog, editorWindow(frame));
        MyDisp* info = frame->dialog(kInfoDialog);
        if (!info)
            return 0;
        // A client-side map goes by its reference without the "#", so "#nav" is shown as "nav";
        // the other styles show the map file's name.
        const char* name = map->style == kMapClientSide
                               ? (map->mapRef[0] == '#' ? map->mapRef.Text() + 1 : map->mapRef.Text())
                               : map->fileName.Text();
        setValue(info, "MAPNAME", name);
        setValue(info, "IMAGE", map->imageName);
        setValue(info, "TITLE", map->title);
        setValue(info, "AUTHOR", map->author);
        setValue(info, "DESC", map->description);
        // The link address can be edited only when the picture lies inside a link; otherwise the
        // field is empty and disabled.
        setValue(info, "URL", map->inLink ? map->linkRef.Text() : "");
        info->setProperty("URL", "disabled", map->inLink ? "" : "true");
        info->setProperty("URL", "traversal", map->inLink ? "on" : "off");
        info->setProperty("URL", "bgcolor", map->inLink ? "#d3b5b5" : "");
        info->pendingAction = "MAPINFO";
        return 1;
    }
    MyDisp* info = frame->dialog(kInfoDialog);
    const Str& id = action->id;
    if (id.CompareNoCase("CANCEL") == 0) {
        closeDialog(kInfoDialog);
        return 1;
    }
    if (id.CompareNoCase("OK") == 0) {
        // Ties each form item to the member it fills. The map name and image are shown in the
        // dialog but have no entry here, so OK does not change them.
        static const struct {
            const char* prefix;
            Str Imagemap::*field;
        } fields[] = {{"TITLE=", &Imagemap::title},
                      {"AUTHOR=", &Imagemap::author},
                      {"DESC=", &Imagemap::description},
                      {"URL=", &Imagemap::linkRef}};
        for (int i = 0; i < action->argc; ++i) {
            const char* item = action->arg(i).Text();
            for (const auto& f : fields) {
                const size_t n = std::strlen(f.prefix);
                // Items arrive as "NAME=value", with the name matched in any case: "title=Menu"
                // skips six characters and stores "Menu" as the title. An item with nothing after
                // the "=" empties its member, and a member without an item keeps its value.
                if (strncasecmp(item, f.prefix, n) == 0) {
                    map->*f.field = item + n;
                    break;
                }
            }
        }
        // Set on every OK, even if no text differs, so Mapclose will then ask about saving.
        map->modified = 1;
        closeDialog(kInfoDialog);
        return 1;
    }
    if (id.CompareNoCase("HELP") == 0) {
        showHelp("dialog/mapinfo.htm", 1, 0);
    } else if (forwardEvent(action) == 0) {
        closeDialog(kInfoDialog);
        return 1;
    }
    info->pendingAction = "MAPINFO";
    return 1;
}
