// wImage: the bitmap image the window layer draws. A window-system bitmap
// made from a decoded picture, with the picture's natural size, a displayed
// size it is stretched to, the place of the decoded picture (its frame)
// inside its logical screen, a foreground and a background colour for
// pictures of one bit per pixel, and the load flags it was made with.
//
// This is the base of the image classes of every file format, which live in
// the image library: each constructor decodes its data and, when it
// understood them, sets loaded and makes the bitmap with createBitmap. The
// resource manager's factory (wResources::createImage, loadImage) keeps an
// image only when it has a bitmap; the image library tells the factory how
// to make each format with wResources::setImageCreators.
//
// User-interface thread only.
#ifndef QLM_W2_WIMAGE_H
#define QLM_W2_WIMAGE_H

#include <os2bitmap.h>
#include <os2def.h>

#include "w2/wColor.h"
#include "w2/wGeometry.h"

#include <cstddef>

class wCanvas;
class wResources;

// The image type codes, one byte wherever they are stored.
enum ImageFormat {
    IMAGE_AUTO = 0,   // the factory tries the formats in turn
    IMAGE_XBM = 1,
    IMAGE_XPM = 2,    // no loader
    IMAGE_GIF = 3,
    IMAGE_BMP = 4,
    IMAGE_JPEG = 5,
    IMAGE_TIFF = 6,
};
constexpr int kImageFormatCount = 7;

// Load flags: bits of the word every image constructor gets. Flag 1 is
// passed by the image box for some pictures; no image class reads it.
constexpr int kImageKeepDib = 2;      // keep the header and bits after the bitmap is made
constexpr int kImageKeepRows = 4;     // GIF: keep the 8-bit rows and palette, make no bitmap
constexpr int kImageHeaderOnly = 8;   // GIF: read the header only, make no bitmap

class wImage {
public:
    // Neither reads the data; the subclass's constructor does. Both start
    // with no frame, sizes or colour count, not loaded, no bitmap, no
    // displayed size, transparent drawing off, black on white.
    wImage(wResources* resources, const void* data, size_t size, int loadFlags);
    wImage(wResources* resources, const char* fileName, int loadFlags);
    // Deletes the bitmap.
    virtual ~wImage();
    wImage(const wImage&) = delete;
    wImage& operator=(const wImage&) = delete;

    // Each colour given that differs from the current one replaces it; an
    // invalid one gives the manager's default. The bitmap is not changed.
    virtual void setColors(const wColor* foreground, const wColor* background);
    // Blits the bitmap into the canvas, the source rectangle's top-left (or
    // the picture's) at the destination point; inverted when asked. 0 when
    // the canvas has no presentation space, 1 when the source rectangle
    // misses the frame (nothing drawn), else the blit's result.
    virtual int draw(wCanvas* canvas, wPoint destination, const wRect* source, int invert);

    // A new bitmap from a bitmap header (with its palette behind it) and
    // its bits, replacing the old one; 0 when the window system refuses.
    // With either missing nothing changes and the result is 0.
    HBITMAP createBitmap(const BITMAPINFOHEADER2* header, const BYTE* bits);

    // A value of 0 or less takes the natural size of that axis.
    void setDisplaySize(short width, short height);
    // The displayed size when either value is set, else the natural size.
    wSize size() const;
    wSize naturalSize() const { return wSize{naturalWidth_, naturalHeight_}; }
    int colorCount() const { return colorCount_; }
    wImage* setTransparentDraw(int on);
    bool transparentDraw() const { return transparentDraw_ != 0; }

    // The decoded picture inside the logical screen (all 0 for formats
    // without frames).
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    int frameX() const { return frameX_; }
    int frameY() const { return frameY_; }

    HBITMAP bitmap() const { return bitmap_; }
    bool isLoaded() const { return loaded_ != 0; }
    int format() const { return format_; }
    int loadFlags() const { return loadFlags_; }
    wResources* resources() const { return resources_; }
    const wColor& foreground() const { return foreground_; }
    const wColor& background() const { return background_; }

protected:
    // For formats decoded into a bitmap header and bits in one go: loaded,
    // the colour count from the header's colours used, the natural size from
    // its width and height, and the bitmap made. The blocks stay the
    // caller's.
    void takeDecodedBitmap(const BITMAPINFOHEADER2* header, const BYTE* bits);

    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int frameX_ = 0;
    int frameY_ = 0;
    wResources* resources_ = nullptr;   // not owned
    int loaded_ = 0;
    unsigned char format_ = IMAGE_AUTO;
    HBITMAP bitmap_ = 0;                // owned
    unsigned short rowStride_ = 0;      // per class
    short displayWidth_ = 0;
    short displayHeight_ = 0;
    int naturalWidth_ = 0;
    int naturalHeight_ = 0;
    int colorCount_ = 0;
    wColor foreground_;
    wColor background_;
    int loadFlags_ = 0;
    unsigned char transparentDraw_ = 0;

private:
    void start(wResources* resources, int loadFlags);
};

// How the image library makes an image of one format; the result is a new
// image (loaded or not) or null when memory is short.
typedef wImage* (*wImageFromMemory)(wResources* resources, const void* data, size_t size, int loadFlags);
typedef wImage* (*wImageFromFile)(wResources* resources, const char* fileName, int loadFlags);

#endif
