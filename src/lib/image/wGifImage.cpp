/*
 * Holds a decoded GIF in one of two forms and draws, queries, edits and saves it. With
 * kImageKeepRows the top-down rows and RGB triples stay as decoded; otherwise they become a
 * bottom-up 8-bit bitmap with its own palette, from which the screen bitmap is made. Transparency
 * in the second form works by painting the transparent palette entry in the background colour
 * while savedColor_ keeps the real one. Code that changes the transparent index or that entry must
 * therefore keep both in step, and a new background needs a rebuilt bitmap.
 */
#include "image/wGifImage.h"

#include <os2files.h>

#include <os2gpi.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "image/GifDecoder.h"
#include "image/GifEncoder.h"
#include "w2/wCanvas.h"

namespace {

// Pixel queries, changes of transparency and saving need one of these flags, as the pixels may
// otherwise be gone after loading.
bool keepsData(int loadFlags) { return (loadFlags & (kImageKeepDib | kImageKeepRows)) != 0; }

void putRgb(RGB2& entry, int red, int green, int blue)
{
    entry.bRed = BYTE(red);
    entry.bGreen = BYTE(green);
    entry.bBlue = BYTE(blue);
}

} // namespace

wGifImage::wGifImage(wResources* resources, const void* data, size_t size, int loadFlags)
    : wImage(resources, data, size, loadFlags)
{
    GifDecoder decoder(data, size);
    read(decoder);
}

wGifImage::wGifImage(wResources* resources, const char* fileName, int loadFlags)
    : wImage(resources, fileName, loadFlags)
{
    GifDecoder decoder(fileName);
    read(decoder);
}

wGifImage::~wGifImage() = default;

void wGifImage::read(GifDecoder& decoder)
{
    format_ = IMAGE_GIF;
    // On failure loaded_ is not set and the decoder's fields are not taken over.
    if (decoder.readImage((loadFlags_ & kImageHeaderOnly) ? 0 : 1) < 0)
        return;
    loaded_ = 1;
    takeDecoded(decoder);
}

// A file may name an index beyond its palette, such as 200 with 16 colours. Such an index is kept,
// but there is no entry to cover, and the image is treated as opaque.
bool wGifImage::hasTransparentEntry() const
{
    return transparentIndex_ >= 0 && transparentIndex_ < colorCount_;
}

// The frame can be 65535 pixels wide, whose padded row no longer fits the
// 16-bit row stride of the base: the bits are always addressed with this.
size_t wGifImage::bitsStride() const
{
    return dibRowStride(frameWidth_, 8);
}

void wGifImage::takeDecoded(GifDecoder& decoder)
{
    transparentIndex_ = fileTransparentIndex_ = decoder.transparentIndex();
    interlaced_ = decoder.interlaced();
    moreThanOneImage_ = decoder.moreThanOneImage();
    colorTableBits_ = static_cast<unsigned short>(decoder.colorTableBits());
    colorCount_ = decoder.colorCount();
    // The natural size is that of the GIF's screen; the frame is the part of it that has pixels,
    // at its own offset.
    naturalWidth_ = decoder.screenWidth();
    naturalHeight_ = decoder.screenHeight();
    frameWidth_ = decoder.imageWidth();
    frameHeight_ = decoder.imageHeight();
    frameX_ = decoder.imageLeft();
    frameY_ = decoder.imageTop();
    if (loadFlags_ & kImageHeaderOnly)
        return;
    BYTE* pixels = nullptr;
    BYTE* palette = nullptr;
    if (decoder.takeResult(&pixels, &palette) < 0)
        return;
    pixelRows_.reset(pixels);
    rgbPalette_.reset(palette);
    // This form has no bitmap header, which is why later methods test for one before touching its
    // palette.
    if (loadFlags_ & kImageKeepRows)
        return;

    const size_t stride = bitsStride();
    const size_t bytes = imageByteCount(stride, frameHeight_);
    HeapPtr<BITMAPINFOHEADER2> header(dibAllocHeader(frameWidth_, frameHeight_, 8, colorCount_));
    HeapPtr<BYTE> bits(bytes ? static_cast<BYTE*>(std::calloc(bytes, 1)) : nullptr);
    if (header && bits) {
        header->cxResolution = 100;
        header->cyResolution = 100;
        header->cclrImportant = ULONG(colorCount_);
        RGB2* entries = dibPalette(header.get());
        for (int i = 0; i < colorCount_; ++i) {
            const BYTE* rgb = rgbPalette_.get() + 3 * i;
            putRgb(entries[i], rgb[0], rgb[1], rgb[2]);
        }
        // The decoder's first row goes to the end of the block, and its rows have no padding: a
        // width of 5 is copied into a stride of 8.
        for (int r = 0; r < frameHeight_; ++r)
            std::memcpy(bits.get() + size_t(frameHeight_ - 1 - r) * stride,
                        pixelRows_.get() + size_t(r) * size_t(frameWidth_), size_t(frameWidth_));
        // For a width of 65535 the stride is 65536, which is stored here as 0.
        rowStride_ = static_cast<unsigned short>(stride);
        bitmapHeader_ = std::move(header);
        bitmapBits_ = std::move(bits);
        // Done before the bitmap is made, so that the first one already shows the background.
        if (hasTransparentEntry())
            coverEntry(transparentIndex_);
    }
    // The bitmap form replaces these. They are released even when it could not be allocated, and
    // the image is then left without pixels.
    rgbPalette_.reset();
    pixelRows_.reset();
    if (!bitmapHeader_)
        return;
    createBitmap(bitmapHeader_.get(), bitmapBits_.get());
    // A transparent image keeps its bits without being asked to, because a change of background
    // makes the bitmap anew from them.
    if (!(loadFlags_ & kImageKeepDib) && !hasTransparentEntry())
        bitmapBits_.reset();
}

// Must run once for each covered entry: a second call would save the background as if it were the
// file's colour. Without a valid background the entry keeps its own colour, but the copy is still
// taken for uncoverEntry.
void wGifImage::coverEntry(int index)
{
    RGB2& entry = dibPalette(bitmapHeader_.get())[index];
    savedColor_[0] = entry.bRed;
    savedColor_[1] = entry.bGreen;
    savedColor_[2] = entry.bBlue;
    if (background_.isValid())
        putRgb(entry, background_.red(), background_.green(), background_.blue());
}

void wGifImage::uncoverEntry(int index)
{
    putRgb(dibPalette(bitmapHeader_.get())[index], savedColor_[0], savedColor_[1], savedColor_[2]);
}

// Changing a palette entry alters only the header in memory; this makes a bitmap from it and the
// kept bits.
void wGifImage::rebuildBitmap()
{
    createBitmap(bitmapHeader_.get(), bitmapBits_.get());
}

void wGifImage::setColors(const wColor* foreground, const wColor* background)
{
    // With transparent drawing the background comes from the canvas in draw, so colours set from
    // outside are ignored.
    if (transparentDraw_)
        return;
    // Copied first, because the base call may replace background_ and the comparison needs the old
    // value.
    const wColor before = background_;
    wImage::setColors(foreground, background);
    if (background_.equal(before) || !background_.isValid() || !hasTransparentEntry() || !bitmapHeader_)
        return;
    // Written directly and not with coverEntry, since the entry is already covered and savedColor_
    // must go on holding the file's colour.
    putRgb(dibPalette(bitmapHeader_.get())[transparentIndex_], background_.red(), background_.green(),
           background_.blue());
    rebuildBitmap();
}

int wGifImage::draw(wCanvas* canvas, wPoint destination, const wRect* source, int invert)
{
    // The ordinary route. setTransparent deletes the bitmap without making another, so the first
    // draw after it does that here.
    if (!transparentDraw_ || !hasTransparentEntry() || !bitmapHeader_) {
        if (!bitmap_)
            rebuildBitmap();
        return wImage::draw(canvas, destination, source, invert);
    }
    HPS ps = canvas ? canvas->getPS() : 0;
    if (!ps)
        return 0;
    // The colour comes back as one number, 0xRRGGBB: 0xFF8000 is split into 255, 128 and 0.
    const LONG rgb = GpiQueryRGBColor(ps, 0, GpiQueryBackColor(ps));
    wColor back;
    back.fromRgb(resources_, int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
    // The bitmap is made again only when the canvas has another background than last time, so
    // repeated drawing on one canvas reuses it.
    if (!bitmap_ || !back.equal(background_)) {
        background_ = back;
        putRgb(dibPalette(bitmapHeader_.get())[transparentIndex_], back.red(), back.green(), back.blue());
        rebuildBitmap();
    }
    // In this mode source pixels equal to the presentation space's background colour are left out,
    // which is why the transparent entry had to be given exactly that colour. The mix is put back
    // afterwards so that later drawing is not affected.
    GpiSetBackMix(ps, BM_SRCTRANSPARENT);
    const int result = wImage::draw(canvas, destination, source, invert);
    GpiSetBackMix(ps, BM_DEFAULT);
    return result;
}

// Takes a point on the picture as shown and returns its palette index, or -1. The point is scaled
// to the natural size, then moved by the frame's offset; a point on the screen but outside the
// frame has no pixel.
int wGifImage::pixelAt(wPoint point) const
{
    if (!keepsData(loadFlags_) || point.x < 0 || point.y < 0)
        return -1;
    // Each axis of a picture shown at another size maps back on its own.
    long long x = point.x;
    long long y = point.y;
    // Shown 200 wide with a natural width of 100, x = 50 maps to 25. The 64-bit product cannot
    // overflow.
    if (displayWidth_ > 0 && displayWidth_ != naturalWidth_)
        x = x * naturalWidth_ / displayWidth_;
    if (displayHeight_ > 0 && displayHeight_ != naturalHeight_)
        y = y * naturalHeight_ / displayHeight_;
    x -= frameX_;
    y -= frameY_;
    if (x < 0 || y < 0 || x >= frameWidth_ || y >= frameHeight_)
        return -1;
    // Bitmap rows are bottom-up, so y = 0 is the last row of the block.
    if (bitmapBits_)
        return bitmapBits_.get()[size_t(frameHeight_ - 1 - y) * bitsStride() + size_t(x)];
    if (pixelRows_)
        return pixelRows_.get()[size_t(y) * size_t(frameWidth_) + size_t(x)];
    return -1;
}

int wGifImage::paletteEntry(int index, int* red, int* green, int* blue) const
{
    if (index < 0 || index >= colorCount_)
        return -1;
    int r, g, b;
    if (rgbPalette_) {
        const BYTE* rgb = rgbPalette_.get() + 3 * index;
        r = rgb[0], g = rgb[1], b = rgb[2];
    } else if (bitmapHeader_) {
        const RGB2& entry = dibPalette(bitmapHeader_.get())[index];
        r = entry.bRed, g = entry.bGreen, b = entry.bBlue;
    } else {
        return -1;
    }
    // Each output is optional; a null pointer is passed over.
    if (red)
        *red = r;
    if (green)
        *green = g;
    if (blue)
        *blue = b;
    return 0;
}

// Changes whichever palette is held, without making a new bitmap: a changed entry reaches the
// screen at the next rebuild.
int wGifImage::setPaletteEntry(int index, int red, int green, int blue)
{
    if (index < 0 || index >= colorCount_ || (!rgbPalette_ && !bitmapHeader_))
        return -1;
    if (rgbPalette_) {
        BYTE* rgb = rgbPalette_.get() + 3 * index;
        rgb[0] = BYTE(red), rgb[1] = BYTE(green), rgb[2] = BYTE(blue);
    }
    if (bitmapHeader_) {
        // The header's entry is covered by the background at this point, so the new colour goes to
        // the saved copy, which is what uncovering and saving to a file use.
        if (index == transparentIndex_) {
            savedColor_[0] = BYTE(red), savedColor_[1] = BYTE(green), savedColor_[2] = BYTE(blue);
        } else {
            putRgb(dibPalette(bitmapHeader_.get())[index], red, green, blue);
        }
    }
    return 0;
}

int wGifImage::colorAt(wPoint point, int* red, int* green, int* blue) const
{
    const int index = pixelAt(point);
    if (index < 0)
        return -1;
    return paletteEntry(index, red, green, blue);
}

int wGifImage::setTransparent(int index)
{
    // Any index outside a byte means no transparency and is stored as -1.
    if (index < 0 || index > 255)
        index = -1;
    if (!keepsData(loadFlags_))
        return -1;
    // Rows are kept without a covered palette, so changing the number is enough; saveAs picks it
    // up.
    if (loadFlags_ & kImageKeepRows) {
        transparentIndex_ = index;
        return 0;
    }
    if (index == transparentIndex_)
        return 0;
    // The old bitmap has the old entry covered; with it gone, draw has to make a new one.
    if (bitmap_) {
        GpiDeleteBitmap(bitmap_);
        bitmap_ = 0;
    }
    if (!bitmapHeader_)
        return -1;
    // The order matters, as savedColor_ has room for one colour: the old entry gets its colour
    // back before the new one is saved over it.
    if (hasTransparentEntry())
        uncoverEntry(transparentIndex_);
    transparentIndex_ = index;
    if (hasTransparentEntry())
        coverEntry(transparentIndex_);
    return 0;
}

int wGifImage::setTransparentAt(wPoint point)
{
    const int index = pixelAt(point);
    if (index < 0)
        return -1;
    return setTransparent(index);
}

int wGifImage::setInterlaced(int interlaced)
{
    interlaced_ = interlaced;
    return 0;
}

// Gives top-down rows without padding, as the encoder takes them. The result points into the image
// itself or into *copy, so the caller must keep both alive while using it; null means no pixels or
// no memory.
const BYTE* wGifImage::rowsForSaving(HeapPtr<BYTE>* copy) const
{
    if (pixelRows_)
        return pixelRows_.get();
    if (!bitmapBits_)
        return nullptr;
    const size_t width = size_t(frameWidth_);
    copy->reset(static_cast<BYTE*>(std::malloc(width * size_t(frameHeight_))));
    if (!*copy)
        return nullptr;
    const size_t stride = bitsStride();
    for (int r = 0; r < frameHeight_; ++r)
        std::memcpy(copy->get() + size_t(r) * width, bitmapBits_.get() + size_t(frameHeight_ - 1 - r) * stride,
                    width);
    return copy->get();
}

const BYTE* wGifImage::paletteForSaving(HeapPtr<BYTE>* copy) const
{
    if (rgbPalette_)
        return rgbPalette_.get();
    if (!bitmapHeader_)
        return nullptr;
    copy->reset(static_cast<BYTE*>(std::malloc(size_t(colorCount_) * 3)));
    if (!*copy)
        return nullptr;
    const RGB2* entries = dibPalette(bitmapHeader_.get());
    for (int i = 0; i < colorCount_; ++i) {
        BYTE* rgb = copy->get() + 3 * i;
        // The header holds the background here, and the file should get the picture's own colour.
        // For an index outside the palette this never matches.
        if (i == transparentIndex_) {
            std::memcpy(rgb, savedColor_, 3);
            continue;
        }
        rgb[0] = entries[i].bRed, rgb[1] = entries[i].bGreen, rgb[2] = entries[i].bBlue;
    }
    return copy->get();
}

int wGifImage::saveAs(const char* fileName, int keepSize) const
{
    if (!keepsData(loadFlags_) || !fileName)
        return -1;
    HeapPtr<BYTE> rowsCopy;
    HeapPtr<BYTE> paletteCopy;
    // Rows and palette are obtained before the file is opened, because opening truncates it: an
    // image with nothing to save leaves an existing file untouched. The two copies must outlive
    // the encoder's write.
    const BYTE* rows = rowsForSaving(&rowsCopy);
    const BYTE* palette = paletteForSaving(&paletteCopy);
    if (!rows || !palette)
        return -1;
    GifEncoder encoder;
    encoder.sourceWidth = naturalWidth_;
    encoder.sourceHeight = naturalHeight_;
    encoder.imageLeft = frameX_;
    encoder.imageTop = frameY_;
    encoder.imageWidth = frameWidth_;
    encoder.imageHeight = frameHeight_;
    encoder.pixels = rows;
    encoder.palette = palette;
    encoder.colorCount = colorCount_;
    encoder.transparentIndex = hasTransparentEntry() ? transparentIndex_ : -1;
    encoder.interlaced = interlaced_;
    // Without keepSize the size at which the picture is shown becomes the screen size of the new
    // file, while the source and frame sizes stay as they were read.
    if (!keepSize) {
        const wSize shown = size();
        encoder.screenWidth = shown.width;
        encoder.screenHeight = shown.height;
    }
    std::ofstream out(qlmDiskPath(fileName), std::ios::binary | std::ios::trunc);
    if (!out)
        return -1;
    return encoder.write(out);
}
