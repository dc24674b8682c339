// The built-in UI texts: the window layout, the style texts and the
// dialog documents that the program carries in itself, each under the file
// name that a file in the markup directory would have to replace it.
//
// The texts are the files of src/cmd/qm/markup, compiled in by the build.
#ifndef QLM_CMD_QM_BUILTINTEXTS_H
#define QLM_CMD_QM_BUILTINTEXTS_H

struct BuiltinText {
    const char* name;
    const char* text;
    int length;
};

// The table, in ascending order of names.
extern const BuiltinText kBuiltinTexts[];
extern const int kBuiltinTextCount;

// The built-in text of that file name (compared exactly), or null.
const char* builtinText(const char* name);
// The text read from a file that replaces a built-in one, when it holds
// anything but white space; else the built-in text of that name (null for
// no name). A missing or empty file leaves the built-in text in force.
const char* fileTextOrBuiltin(const char* fileText, const char* name);

#endif
