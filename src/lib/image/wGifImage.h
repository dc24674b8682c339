// wGifImage: the image of a GIF file, and the one the editor can change: its
// transparent colour (by index or by a pixel), its interlacing, its palette,
// and saving it again as GIF89a, possibly at its displayed size.
//
// The load flags choose what it keeps after construction:
//   kImageHeaderOnly  sizes, frame, transparency and colour count only;
//   kImageKeepRows    the 8-bit rows and the RGB palette, no bitmap (queries
//                     and saving only; never drawn);
//   kImageKeepDib     the bitmap with its header and bits (everything works);
//   none              the bitmap with its header; the bits stay only when the
//                     file declares transparency, so the background colour can
//                     be put into the transparent entry again.
// In the bitmap header the transparent entry holds the background colour;
// its own colour is kept aside as the saved colour.
//
// User-interface thread only.
#ifndef QLM_IMAGE_WGIFIMAGE_H
#define QLM_IMAGE_WGIFIMAGE_H

#include "image/Dib.h"
#include "w2/wImage.h"

class GifDecoder;

class wGifImage : public wImage {
public:
    wGifImage(wResources* resources, const void* data, size_t size, int loadFlags);
    wGifImage(wResources* resources, const char* fileName, int loadFlags);
    ~wGifImage() override;

    // Nothing while transparent drawing is on. Otherwise as the base; a new
    // background colour also goes into the transparent entry and the bitmap
    // is made again (when the bits are kept).
    void setColors(const wColor* foreground, const wColor* background) override;
    // While transparent drawing is on and the picture has a transparent
    // entry, that entry takes the presentation space's back colour and the
    // blit leaves those pixels out; otherwise as the base (making the bitmap
    // again first when a change dropped it).
    int draw(wCanvas* canvas, wPoint destination, const wRect* source, int invert) override;

    // The palette index under a point of the displayed picture, or -1 (off
    // the frame, or neither rows nor bits kept).
    int pixelAt(wPoint point) const;
    // 0, or -1 when the index is outside the palette or none is kept. From
    // the bitmap header the transparent entry reads as the background.
    int paletteEntry(int index, int* red, int* green, int* blue) const;
    // Writes the kept palettes (for the transparent entry of the bitmap
    // header, the saved colour); the bitmap is not made again.
    int setPaletteEntry(int index, int red, int green, int blue);
    int colorAt(wPoint point, int* red, int* green, int* blue) const;

    // An index outside 0 to 255 means none. -1 when neither rows nor bits
    // are kept. The bitmap is made again at the next draw.
    int setTransparent(int index);
    int restoreTransparent() { return setTransparent(fileTransparentIndex_); }
    int setTransparentAt(wPoint point);
    int setInterlaced(int interlaced);

    // Writes the picture as GIF89a; with keepSize 0 at its displayed size.
    // 0, or -1 when nothing to write is kept or the file cannot be written.
    int saveAs(const char* fileName, int keepSize) const;

    int transparentIndex() const { return transparentIndex_; }
    int fileTransparentIndex() const { return fileTransparentIndex_; }
    int interlaced() const { return interlaced_; }
    int moreThanOneImage() const { return moreThanOneImage_; }
    int colorTableBits() const { return colorTableBits_; }

private:
    void read(GifDecoder& decoder);
    void takeDecoded(GifDecoder& decoder);
    // The transparent index names an entry of the palette.
    bool hasTransparentEntry() const;
    size_t bitsStride() const;
    // Keeps the entry's colour as the saved colour and puts the background
    // colour (when valid) in its place; uncoverEntry puts the saved colour back.
    void coverEntry(int index);
    void uncoverEntry(int index);
    void rebuildBitmap();
    // Top-down frame rows and RGB triples for the encoder: the kept ones, or
    // copies made into the owners from the bitmap bits and header.
    const BYTE* rowsForSaving(HeapPtr<BYTE>* copy) const;
    const BYTE* paletteForSaving(HeapPtr<BYTE>* copy) const;

    HeapPtr<BYTE> pixelRows_;    // frame width x height indexes, top-down
    HeapPtr<BYTE> rgbPalette_;   // RGB triples, 256 of them
    unsigned short colorTableBits_ = 0;
    int transparentIndex_ = -1;
    int fileTransparentIndex_ = -1;
    BYTE savedColor_[3] = {0, 0, 0};   // red, green, blue
    int interlaced_ = 0;
    int moreThanOneImage_ = 0;
    HeapPtr<BYTE> bitmapBits_;   // bottom-up, rows padded to 4 bytes
    HeapPtr<BITMAPINFOHEADER2> bitmapHeader_;   // 40 bytes and colorCount_ entries
};

#endif
