// Device contexts: memory contexts, closing, and the display's capabilities.
#include "os2/gpi/dc.h"

#include "os2dev.h"
#include "os2gpi.h"
#include "os2/core/core.h"
#include "os2/gpi/ps.h"
#include "os2/gpi/uithread.h"

#include <cstring>

namespace os2 {

namespace {

// Set by qlmSetColorBitCount; 0 when not set.
LONG colorBitsSet = 0;

// The depth set for tests, else the host's, else 24 (what every surface
// holds) before the window system runs.
LONG colorBitCount()
{
    if (colorBitsSet)
        return colorBitsSet;
    Core* c = core();
    int bits = c && c->host ? c->host->colorBitCount() : 24;
    return bits >= 1 && bits <= 32 ? bits : 24;
}

LONG capability(LONG index)
{
    switch (index) {
    case CAPS_COLOR_PLANES: return 1;
    case CAPS_COLOR_BITCOUNT: return colorBitCount();
    case CAPS_COLORS: return colorBitCount() >= 31 ? 0x7FFFFFFF : LONG(1) << colorBitCount();
    case CAPS_HORIZONTAL_FONT_RES:
    case CAPS_VERTICAL_FONT_RES: return kFontResolution;
    case CAPS_BACKGROUND_MIX_SUPPORT:
        return CAPS_BM_OVERPAINT | CAPS_BM_LEAVEALONE | CAPS_BM_SRCTRANSPARENT;
    default: return 0;
    }
}

} // namespace

HandleTable<DeviceContext>& deviceContextTable()
{
    static auto* table = new HandleTable<DeviceContext>;
    return *table;
}

DeviceContext* deviceContext(HDC hdc)
{
    if (!onUiThread())
        return nullptr;
    return deviceContextTable().find(hdc);
}

bool closeDeviceContext(HDC hdc)
{
    if (!deviceContext(hdc))
        return false;
    for (HPS hps : presentationSpacesOnDC(hdc)) {
        PresentationSpace* ps = presentationSpace(hps);
        if (!ps)
            continue;
        if (ps->bitmap)
            GpiSetBitmap(hps, 0);
        detachFromDC(*ps);
        ps->refresh = nullptr;
        ps->target = DrawTarget();
    }
    deviceContextTable().take(hdc);
    return true;
}

} // namespace os2

using namespace os2;

HDC DevOpenDC(HAB, LONG lType, PCSZ, LONG lCount, PDEVOPENDATA pdopData, HDC)
{
    if (!onUiThread() || lType != OD_MEMORY)
        return 0;
    // The second item is the driver name; only the display exists.
    if (pdopData && lCount >= 2 && pdopData[1] && std::strcmp(pdopData[1], "DISPLAY") != 0)
        return 0;
    return deviceContextTable().add(std::make_unique<DeviceContext>());
}

LONG DevCloseDC(HDC hdc)
{
    DeviceContext* dc = deviceContext(hdc);
    // A window's device context ends with its window.
    if (!dc || dc->kind != DcKind::Memory)
        return DEV_ERROR;
    return closeDeviceContext(hdc) ? DEV_OK : DEV_ERROR;
}

BOOL DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray)
{
    if (!deviceContext(hdc) || lStart < 0 || lCount < 0 || (lCount > 0 && !alArray))
        return FALSE;
    for (LONG i = 0; i < lCount; ++i)
        alArray[i] = capability(lStart + i);
    return TRUE;
}

void qlmSetColorBitCount(LONG bits)
{
    colorBitsSet = bits >= 1 && bits <= 32 ? bits : 0;
}
