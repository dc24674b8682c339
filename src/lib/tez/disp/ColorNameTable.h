// The colour names that style texts and attributes may use, with their
// values, in the order they are searched. Names hold blanks, an apostrophe
// and a hyphen as written; two pairs share a value (Coral and Orange, Dark
// Brown and Very Dark Brown), and "Grey" is lighter than "Light Grey".
#ifndef QLM_TEZ_DISP_COLORNAMETABLE_H
#define QLM_TEZ_DISP_COLORNAMETABLE_H

struct ColorName {
    const char* name;
    const char* value;   // "#" and six upper-case hexadecimal digits
};

extern const ColorName kColorNames[];
extern const int kColorNameCount;

#endif
