// The pictures the editor's window layout and dialogs name, each drawn once
// in design units and written in two sizes: the large set (the icon
// directory) and the small set (its "18" sibling, for small tool bars and
// the tool windows).
#ifndef QLM_TOOLS_QMICONS_ICONS_H
#define QLM_TOOLS_QMICONS_ICONS_H

#include <vector>

#include "Picture.h"

struct Icon {
    const char* name;          // the file name the documents use
    int width, height;         // the large picture, also the design units
    int smallWidth, smallHeight;
    void (*draw)(Picture&);
};

// Every picture, in the order of the groups below.
const std::vector<Icon>& allIcons();

// The groups, each in its own file.
void addToolBarIcons(std::vector<Icon>& icons);    // main tool bars
void addObjectIcons(std::vector<Icon>& icons);     // the object palette
void addWindowIcons(std::vector<Icon>& icons);     // dialogs and tool windows
void addStatusIcons(std::vector<Icon>& icons);     // the hour and busy pictures

#endif
