// The editor's dialogs by number: the markup file that may replace each
// (its built-in document has the same name), the title of that document,
// and for the file dialogs where they start and what they list.
#ifndef QLM_CMD_QM_DIALOGTABLE_H
#define QLM_CMD_QM_DIALOGTABLE_H

// Where a file dialog starts when its window is made.
enum FileselDirectory : unsigned char {
    kNoDirectory = 0,
    kRootElseWorking = 1,         // the document root, else the working directory
    kWorkingDirectory = 2,
    kFilesystemRoot = 3,          // "/"
    kImageDirectory = 4,          // as kRootElseWorking, then its imageDirectory when that is one
};

// Which configured pattern a file dialog lists.
enum FileselPattern : unsigned char {
    kNoPattern = 0,
    kHtmlPattern = 1,             // fileselHtmlPattern
    kImagePattern = 2,            // fileselImagePattern
    kMapPattern = 3,              // fileselMapPattern
    kAllPattern = 4,              // fileselAllPattern
};

struct DialogEntry {
    int number;
    const char* file;
    const char* title;
    FileselDirectory directory;
    FileselPattern pattern;
};

constexpr int kFirstDialogNumber = 256;
constexpr int kLastDialogNumber = 334;

// The entry of the number, or null outside 256 .. 334.
const DialogEntry* dialogEntry(int number);

#endif
