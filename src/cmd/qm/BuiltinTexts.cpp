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
