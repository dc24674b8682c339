// What the boxes that paint a picture of their own (rules, line-break and
// comment marks) share: their colours on the canvas, and erasing.
#ifndef QLM_TEZ_DISP_BOXPAINT_H
#define QLM_TEZ_DISP_BOXPAINT_H

#include "w2/wGeometry.h"

class Element;
class wCanvas;

// The box's window as a canvas, in the box's colours (exchanged while the
// box is selected); null when the window is no canvas.
wCanvas* canvasInColors(Element* box);

// Clears the rectangle in the parent's colours: what a box erases shows the
// parent beneath.
void clearInParentColors(Element* box, const wRect& rect);

#endif
