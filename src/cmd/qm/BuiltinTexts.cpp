/*
 * Looks texts up by exact name in the compiled-in table and lets a file's text win over the
 * built-in one unless it is null, empty or all white space.
 */
#include "cmd/qm/BuiltinTexts.h"

#include <cstring>

const char* builtinText(const char* name)
{
    if (!name)
        return nullptr;
    for (int i = 0; i < kBuiltinTextCount; ++i) {
        if (std::strcmp(kBuiltinTexts[i].name, name) == 0)
            return kBuiltinTexts[i].text;
    }
    return nullptr;
}

const char* fileTextOrBuiltin(const char* fileText, const char* name)
{
    for (const char* p = fileText; p && *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
            return fileText;
    }
    return name ? builtinText(name) : nullptr;
}
