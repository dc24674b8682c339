// The built-in images of a display, stored as GIF87a files in the program,
// in the order of Display::Icon: broken image and delayed image (32 x 32,
// 4 and 8 colours), applet (32 x 32, 128 colours), embed (32 x 32, 8),
// line break (8 x 10, 2), comment, script and unknown tag (10 x 12, 2).
#ifndef QLM_TEZ_DISP_BUILTINICONS_H
#define QLM_TEZ_DISP_BUILTINICONS_H

#include <cstddef>

struct BuiltinIcon {
    const unsigned char* bytes;
    size_t length;
    int width;
    int height;
    int colors;
};

// The icon of that Display::Icon number (the first for any other number).
const BuiltinIcon& builtinIcon(int which);

#endif
