// What the boxes of form controls, applets and embeds read from their
// elements' texts and write back into them.
#ifndef QLM_TEZ_DISP_BOXES_ATTRIBUTETEXT_H
#define QLM_TEZ_DISP_BOXES_ATTRIBUTETEXT_H

#include "tez/base/Str.h"

// A text with its runs of blanks, tabs and line feeds made one blank and
// its ends trimmed: a label or an option as the user reads it.
Str collapsedText(const char* text);
// What an attribute holding a number is written back as: the text it was
// read from while reading it again gives the number (so "007" or a number
// past an int's range stays as it was), else the number in decimal, or
// nothing for a number below 1 when below1Empty is set.
Str keptNumber(const Str& written, int number, int readBack, bool below1Empty = true);
// A number that a box caps for drawing, written back: the text it was read
// from while that text says more than the box holds and the box still
// holds what the text is capped to (capped), so that WIDTH=70000 stays
// 70000 until the user gives another; else the number in decimal followed
// by the unit.
Str cappedNumber(const Str& written, int number, int capped, const char* unit = "");
// A flag attribute written back: its own text while it is on, the bare
// attribute when it had none, nothing when off.
Str keptFlag(const Str& written, bool on);

#endif
