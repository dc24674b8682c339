/*
 * Detects a text's code set and converts it only between two different sets from 1 to 3.
 */
#include "cmd/qm/Codeset.h"

#include "cmd/qm/Kanji.h"

int internalCodeset() { return kCodesetSjis; }

char* convertCodeset(char* text, int target, int* detected)
{
    if (!text) {
        if (detected)
            *detected = kCodesetUnknown;
        return nullptr;
    }
    int found = kanjiDetect(nullptr, text);
    if (found < 0)
        found = kCodesetUnknown;
    if (detected)
        *detected = found;
    bool isSet = found >= kCodesetJis && found <= kCodesetEuc;
    if (target < kCodesetJis || target > kCodesetEuc || !isSet || found == target)
        return text;
    char* converted = kanjiConvert(nullptr, text, target, found);
    // A null from the converter also yields the caller's own text: only a pointer that differs
    // from the input is a new one.
    return converted ? converted : text;
}
