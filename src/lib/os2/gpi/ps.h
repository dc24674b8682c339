// Internal to the platform layer: the record behind a presentation space.
//
// A presentation space owns its drawing state: the colour mode and colours,
// the mixes, the line type and width, the current position, the figures of
// an open area, and (through `text`) whatever the text layer keeps per
// presentation space. It does not own what it draws on: a memory
// presentation space points at the bitmap selected into it, a window's
// presentation space at the window core's surface (windowTarget), the
// screen's at a copy made when it is read.
//
// User-interface thread only, like every handle table of the layer.
#ifndef QLM_OS2_GPI_PS_H
#define QLM_OS2_GPI_PS_H

#include "os2gpi.h"
#include "os2/gpi/handles.h"
#include "os2/gpi/surface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace os2 {

// Where drawing lands: presentation space point (x, y) is surface point
// (originX + x, originY + y), bottom-up. Only pixels inside a clip rectangle
// (surface coordinates) are painted; no rectangle means nothing is.
struct DrawTarget {
    Surface* surface = nullptr;
    int originX = 0;
    int originY = 0;
    std::vector<SurfaceRect> clip;
    bool mono = false;   // a 1-bit bitmap: as a blit source, pixels other than 0 are 1 bits
};

// Per presentation space text state (logical fonts 1 to 255, the current
// character set, the character box, the text alignment). The text layer
// derives its record from this and creates it on first use; the
// presentation space only destroys it.
struct PsTextState {
    virtual ~PsTextState() = default;
};

enum class PsKind {
    Memory,   // draws into the selected bitmap
    Window,   // draws into a window (WinGetPS, a window's device context, a paint)
    Screen,   // reads the screen; draws nothing
};

struct PresentationSpace;
// Brings a presentation space's target up to date before drawing or
// reading; within (presentation space coordinates, right and top exclusive)
// is where the drawing paints, null for anywhere: the clip may then hold
// only the rectangles that meet it.
using RefreshTarget = void (*)(PresentationSpace& ps, const SurfaceRect* within);

struct PresentationSpace {
    PsKind kind = PsKind::Memory;
    HPS handle = 0;
    HDC hdc = 0;           // the device context it is associated with, 0 for none
    HWND hwnd = 0;         // Window and Screen kinds
    HBITMAP bitmap = 0;    // Memory kind: the selected bitmap, 0 for none
    bool cached = false;   // made by WinGetPS or WinGetScreenPS: ended by WinReleasePS

    // Window kind: further clipping in window coordinates (a paint's update
    // region); empty means none.
    std::vector<SurfaceRect> paintClip;
    // Null when the target only changes through calls on this presentation
    // space.
    RefreshTarget refresh = nullptr;
    DrawTarget target;
    uint64_t targetGeneration = 0;
    bool targetValid = false;
    bool targetWhole = false;     // the clip is the whole window's, not only targetWithin's
    SurfaceRect targetWithin;
    Surface screenCopy;    // Screen kind: the screen as last read

    // Attributes.
    bool rgbMode = false;
    LONG color = CLR_DEFAULT;
    LONG backColor = CLR_DEFAULT;
    LONG mix = FM_DEFAULT;
    LONG backMix = BM_DEFAULT;
    LONG lineType = LINETYPE_DEFAULT;
    LONG lineWidth = 1;    // whole pixels
    POINTL position = {0, 0};

    // An open area (GpiBeginArea): its figures, each a closed polygon.
    bool inArea = false;
    ULONG areaOptions = 0;
    std::vector<std::vector<POINTL>> figures;

    std::unique_ptr<PsTextState> text;
};

// The presentation space of a handle; null for an invalid handle or when
// called off the user-interface thread.
PresentationSpace* presentationSpace(HPS hps);
// Registers a new presentation space and returns its handle.
HPS addPresentationSpace(std::unique_ptr<PresentationSpace> ps);
// Ends a presentation space: its bitmap is deselected, its text state freed.
bool destroyPresentationSpace(HPS hps);
// Every presentation space.
HandleTable<PresentationSpace>& presentationSpaceTable();
// The presentation spaces associated with a device context, and those
// that draw into a window, for the calls that end a context or a window.
std::vector<HPS> presentationSpacesOnDC(HDC hdc);
std::vector<HPS> presentationSpacesOfWindow(HWND hwnd);
// Ends a presentation space's association with its device context.
void detachFromDC(PresentationSpace& ps);

// What the presentation space draws on now; null when it draws nowhere.
// Given where a drawing paints (presentation space coordinates, right and
// top exclusive), the clip may leave out rectangles that do not meet it.
const DrawTarget* drawTarget(PresentationSpace& ps, const SurfaceRect* within = nullptr);

// Colours as 0x00RRGGBB: a value of the presentation space's colour mode;
// the current colour; the current back colour.
uint32_t colorRGB(const PresentationSpace& ps, LONG value);
uint32_t foregroundRGB(const PresentationSpace& ps);
uint32_t backgroundRGB(const PresentationSpace& ps);

// Paints an 8-bit coverage mask (0 leaves a pixel, 255 covers it) in the
// current colour, mix and clip: overpaint blends by the coverage, XOR
// inverts where the coverage is at least half. Mask rows run top-down, its
// top-left pixel at presentation space point (x, yTop), row r at yTop - r.
// The text layer draws its glyphs through this.
void paintCoverage(PresentationSpace& ps, LONG x, LONG yTop, int width, int height,
                   const uint8_t* mask, ptrdiff_t stride);
// Overpaints a rectangle (presentation space coordinates, right and top
// exclusive) in an RGB colour, within the clip; for opaque text cells.
void paintRect(PresentationSpace& ps, const RECTL& rect, uint32_t rgb);

} // namespace os2

#endif
