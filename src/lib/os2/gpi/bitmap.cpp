// Bitmaps: creation from the device-independent form, parameters, deletion.
#include "os2/gpi/bitmap.h"

#include "os2gpi.h"
#include "os2/gpi/dib.h"
#include "os2/gpi/handles.h"
#include "os2/gpi/ps.h"
#include "os2/gpi/uithread.h"

#include <new>

namespace os2 {

namespace {

// Each use of the table follows an onUiThread check: bitmapOf and addBitmap make it themselves,
// and GpiDeleteBitmap gets it through bitmapOf. New code that calls this directly must check
// first.
HandleTable<Bitmap>& bitmapTable()
{
    // Never destroyed: bitmaps may outlive static destructors.
    static auto* table = new HandleTable<Bitmap>;
    return *table;
}

} // namespace

std::unique_ptr<Bitmap> makeBitmap(long cx, long cy, USHORT planes, USHORT bitCount)
{
    // The sides are tested before the product, which is widened so it cannot overflow a 32-bit
    // long. Both limits matter: 65535 x 1024 passes, while 65535 x 1025 is over the pixel limit.
    if (cx < 1 || cy < 1 || cx > kMaxBitmapSide || cy > kMaxBitmapSide ||
        (long long)cx * cy > kMaxBitmapPixels)
        return nullptr;
    // A bitmap too large for the memory left is refused like any other.
    try {
        auto bitmap = std::make_unique<Bitmap>();
        bitmap->pixels.resize(static_cast<int>(cx), static_cast<int>(cy), 0);
        bitmap->planes = planes;
        bitmap->bitCount = bitCount;
        return bitmap;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Bitmap* bitmapOf(HBITMAP hbm)
{
    if (!onUiThread())
        return nullptr;
    return bitmapTable().find(hbm);
}

HBITMAP addBitmap(std::unique_ptr<Bitmap> bitmap)
{
    if (!onUiThread())
        return 0;
    return bitmapTable().add(std::move(bitmap));
}

} // namespace os2

using namespace os2;

HBITMAP GpiCreateBitmap(HPS, const BITMAPINFOHEADER2* pbmpNew, ULONG flOptions,
                        const BYTE* pbInitData, const BITMAPINFO2* pbmiInfoTable)
{
    DibHeader format;
    // The order counts: supportedFormat looks at what readDibHeader has just filled in.
    if (!onUiThread() || !readDibHeader(pbmpNew, &format) || !supportedFormat(format))
        return 0;
    std::unique_ptr<Bitmap> bitmap =
        makeBitmap(format.width, format.height, USHORT(format.planes), USHORT(format.bitCount));
    if (!bitmap)
        return 0;
    // Without CBM_INIT the pixels stay 0. If decoding fails, the unique_ptr frees the partly
    // filled bitmap, and no handle to it has been given out.
    if ((flOptions & CBM_INIT) && !decodeDib(pbmiInfoTable, pbInitData, *bitmap))
        return 0;
    return addBitmap(std::move(bitmap));
}

BOOL GpiDeleteBitmap(HBITMAP hbm)
{
    Bitmap* bitmap = bitmapOf(hbm);
    if (!bitmap || bitmap->system)
        return FALSE;
    // Deleting a selected bitmap leaves its presentation space without one,
    // instead of drawing into freed pixels.
    if (bitmap->selectedIn)
        GpiSetBitmap(bitmap->selectedIn, 0);
    // This comes after the deselection, so the handle is still in the table while GpiSetBitmap
    // runs.
    bitmapTable().take(hbm);
    return TRUE;
}

BOOL GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER pbmpData)
{
    Bitmap* bitmap = bitmapOf(hbm);
    if (!bitmap || !pbmpData)
        return FALSE;
    pbmpData->cbFix = sizeof(BITMAPINFOHEADER);
    // The narrowing loses nothing for a bitmap from makeBitmap, whose sides are at most 65535.
    pbmpData->cx = static_cast<USHORT>(bitmap->pixels.width);
    pbmpData->cy = static_cast<USHORT>(bitmap->pixels.height);
    pbmpData->cPlanes = bitmap->planes;
    pbmpData->cBitCount = bitmap->bitCount;
    return TRUE;
}

BOOL GpiQueryDeviceBitmapFormats(HPS hps, LONG lCount, PLONG alArray)
{
    // Pairs of plane count and bits per pixel: one plane each, with 24, 8, 4 or 1 bits.
    static const LONG formats[] = {1, 24, 1, 8, 1, 4, 1, 1};
    if (!presentationSpace(hps) || lCount < 2 || !alArray)
        return FALSE;
    // Only whole pairs are written: a count of 5 fills 4 entries, and a count of 20 fills 8 and
    // leaves the rest untouched.
    LONG n = lCount < LONG(sizeof formats / sizeof formats[0]) ? lCount & ~1L
                                                                : LONG(sizeof formats / sizeof formats[0]);
    for (LONG i = 0; i < n; ++i)
        alArray[i] = formats[i];
    return TRUE;
}
