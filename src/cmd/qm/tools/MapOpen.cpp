// Starting a new map and opening one from the page or from a map file,
// without closing the image map editor.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/ProgramCatalog.h"
#include "cmd/qm/tools/MapSupport.h"

#include "tez/base/ElemBase.h"
#include "tez/base/Imagemap.h"
#include "tez/base/MapAreaDefault.h"
#include "tez/disp/Action.h"

#include <strings.h>

#include <cstring>

using namespace mapeditor;

namespace {

// The overlay leaves the old map and takes a new one, which gets the
// picture's settings; the default area, when given, goes in first.
void replaceMap(Frame* frame, bool withDefaultArea)
{
    // Command 23 needs the old selection, so it goes first. The overlay is then detached before
    // the delete, or it would keep a pointer to a freed map, and the new map is attached only when
    // its default area is in. Pointers to the old currentMap are invalid after this call.
    if (frame->currentMap && frame->currentMap->selected > 0)
        frame->command(23, "CANVAS");
    frame->command(21, "CANVAS");
    frame->setImageMapMode("CANVAS", nullptr);
    delete frame->currentMap;
    frame->currentMap = new Imagemap();
    if (withDefaultArea)
        frame->currentMap->AddArea(new MapAreaDefault());
    frame->setImageMapMode("CANVAS", frame->currentMap);
}


} // namespace

// Replaces the map by an empty one that has just a default area. When the save question ends with
// 0, nothing has been touched and the old map stays.
int Actions::Mapnew(Action* action)
{
    Frame* frame = documentWindow(*this);
    if (!frame || !frame->currentMap || mapHover(*this, action, 58, "Create a new image map"))
        return 0;
    if (frame->currentMap->modified) {
        if (MapAskSave() == 0)
            return 0;
        frame->currentMap->modified = 0;
    }
    replaceMap(frame, true);
    frame->shownArea = 0;
    frame->command(20, "CANVAS");
    resetEditor(*this, frame);
    return 1;
}

// Like Mapsaveas, the first call opens the dialog and later calls handle its events. The current
// map is kept until a source has been found and the save question is settled; only then does
// replaceMap drop it.
int Actions::Mapopen(Action* action)
{
    Frame* frame = documentWindow(*this);
    if (!frame || !frame->currentMap)
        return 0;
    if (!isShown(frame, kOpenDialog)) {
        if (mapHover(*this, action, 59, "Open an existing image map"))
            return 0;
        if (frame->currentMap->modified) {
            if (MapAskSave() == 0)
                return 0;
            // The old map stays in use while the dialog is open. With the flag cleared, the second
            // check at OPEN asks only about changes made since this answer.
            frame->currentMap->modified = 0;
        }
        openDialog(kOpenDialog, editorWindow(frame));
        MyDisp* dialog = frame->dialog(kOpenDialog);
        if (!dialog)
            return 0;
        ElemBase* maps = documentMaps(frame);
        dialog->setContent(1, "LIST", mapListEntries(maps, true));
        dialog->setAttribute("FILE", "value", frame->currentMap->fileName);
        // There is no list selection yet, so there is nothing to delete; picking a LIST entry
        // enables the button.
        dialog->setProperty("DELETE", "disabled", "true");
        dialog->pendingAction = "MAPOPEN";
        return 1;
    }
    MyDisp* dialog = frame->dialog(kOpenDialog);
    const Str& id = action->id;
    const bool open = id.CompareNoCase("OPEN") == 0;
    // A secondary action on a list entry opens it at once. The name then comes from the event
    // itself and no file name is looked at.
    const bool activated = id.CompareNoCase("LIST") == 0 && action->kind == kActionSecondary;
    if (open || activated) {
        const Str name = open ? Str(formItem(action, "LIST")) : Str(action->arg(0));
        const Str file = open ? Str(formItem(action, "FILE")) : Str();
        ElemBase* maps = documentMaps(frame);
        const ElemBase* element = name.Length() ? findMap(maps, name) : nullptr;
        Str path;
        fullPath(path, file);
        // A name wins over a file: with "nav" selected and "x.map" in FILE, only the page is
        // searched. This is settled before replaceMap, so a wrong name costs nothing.
        const bool found = name.Length() ? element != nullptr : file.Length() && isRegularFile(path);
        if (!found) {
            showError(Actions::errorBox(name.Length() ? name : file, catalogText(206, "Can't find this image map")),
                      nullptr);
            dialog->pendingAction = "MAPOPEN";
            return 1;
        }
        // Areas drawn while the dialog was open are not dropped unasked.
        if (frame->currentMap->modified) {
            if (MapAskSave() == 0) {
                dialog->pendingAction = "MAPOPEN";
                return 1;
            }
        }
        replaceMap(frame, false);
        // The page's maps are exported again: the save may have changed them.
        maps = documentMaps(frame);
        element = name.Length() ? findMap(maps, name) : nullptr;
        // Fetched only now, as replaceMap has deleted the previous map.
        Imagemap* map = frame->currentMap;
        bool loaded;
        if (name.Length()) {
            // Stored with the '#' that MapWrite skips when it saves back: "nav" becomes "#nav".
            // The other name is emptied, so the map has one origin.
            map->mapRef = "#";
            map->mapRef += name;
            map->fileName = "";
            loaded = map->FromElement(element) == 1;
        } else {
            // Keeps the name as entered; MapWrite resolves it again on saving, while the reading
            // below uses the full path.
            map->fileName = file;
            map->mapRef = "";
            loaded = map->ReadFile(path) == 1;
        }
        // replaceMap added no default area this time, leaving room for the one the source may
        // bring. If none came, it is supplied here, before the editor's fields are reset.
        if (!loaded || !map->defaultArea)
            ensureDefaultArea(map);
        frame->shownArea = 0;
        frame->command(20, "CANVAS");
        resetEditor(*this, frame);
        selectStyle(frame);
        closeDialog(kOpenDialog);
        return 1;
    }
    if (id.CompareNoCase("LIST") == 0) {
        dialog->setProperty("DELETE", "disabled", "");
        dialog->setAttribute("FILE", "value", "");
    } else if (id.CompareNoCase("DELETE") == 0) {
        const Str name = Str(formItem(action, "LIST"));
        ElemBase* maps = documentMaps(frame);
        if (const ElemBase* element = name.Length() ? findMap(maps, name) : nullptr) {
            // The ID is taken out first: the calls below change the page, after which the element
            // may no longer be used.
            const Str elementId(element->id);
            frame->setContent(1, elementId, nullptr);
            frame->setContent(0, elementId, nullptr);
        }
        dialog->setContent(7, "LIST", nullptr);
        dialog->setProperty("DELETE", "disabled", "true");
    } else if (id.CompareNoCase("FILE") == 0) {
        if (action->kind == kActionEnter) {
            // The selection has to go, because at OPEN a selected name would win over the file.
            // Without a selection DELETE has no target either.
            dialog->setAttribute("LIST", "SELECTED", "");
            dialog->setProperty("DELETE", "disabled", "true");
        }
    } else if (id.CompareNoCase("BROWSE") == 0) {
        dialog->setAttribute("LIST", "SELECTED", "");
        dialog->setProperty("DELETE", "disabled", "true");
        browseMapFile(*this, frame, dialog, "open");
    } else if (id.CompareNoCase("CLOSE") == 0) {
        closeDialog(kOpenDialog);
        return 1;
    } else if (id.CompareNoCase("HELP") == 0) {
        showHelp("dialog/mapopen.htm", 1, 0);
    } else if (id.CompareNoCase("MAPOPEN") == 0) {
        // The tool button's own event while the dialog is already open: only its hint is handled,
        // and no second dialog is opened.
        mapHover(*this, action, 59, "Open an existing image map");
    } else if (forwardEvent(action) == 0) {
        closeDialog(kOpenDialog);
        return 1;
    }
    // Reached by the events that leave the dialog open; the paths that close it return earlier.
    dialog->pendingAction = "MAPOPEN";
    return 1;
}
