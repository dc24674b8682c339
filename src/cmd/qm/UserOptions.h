// UserOptions: the settings that the options dialogs change and write back
// into the user configuration file. Options holds the values of the system
// configuration file alone and the effective ones; each editor window keeps
// a copy of its own. Booleans and numbers are ints.
#ifndef QLM_CMD_QM_USEROPTIONS_H
#define QLM_CMD_QM_USEROPTIONS_H

#include "tez/base/Str.h"

struct UserOptions {
    int makeBackupFile = 0;        // keep the previous file as a backup when saving
    int balloonMessage = 0;        // fly-over help of tool buttons
    int iconHelpMessage = 0;       // a tool button's help text in the message line
    int popupAttributeDialog = 0;  // the attribute dialog after an object is made
    int saveCoolList = 0;          // save the URL list at the end
    int endOfLineCode = 0;         // saved line ends: 0 LF, 1 CR LF, -1 as they are
    int outputCodeset = 0;         // saved code set: 1 JIS, 2 Shift-JIS, 3 EUC-JP, 4 as it is
    int htmlSyntaxError = 0;       // markup errors: 1 ignore, 2 notify, 3 verbose
    int imageMapStyle = 0;         // 1 NCSA, 2 CERN, 3 client-side
    Str wwwBrowser;                // command templates
    Str appletViewer;
    Str imageEditor;
    int showNewline = 0;           // line breaks shown in the editing canvas
    int showComment = 0;           // comments, scripts and the like shown
    int frameType = 0;             // object frames: 1 all, 2 forms only, 3 none
    int statusField = 0;           // 1 title, 2 path name, 3 element hierarchy, 4 base URL
    int iconSize = 0;              // tool-bar icons: 1 large, 2 small
    Str serverRoot;                // document root of the web server
    Str imageDirectory;
    int imagePathStyle = 0;        // references: 1 from the document root, 2 from the document
    Str httpProxy;
};

#endif
