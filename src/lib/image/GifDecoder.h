// Walks a GIF87a or GIF89a stream, collects the logical screen, the first
// image's frame, colour table, transparency and interlacing, and decodes the
// first image into 8-bit palette indexes.
#ifndef QLM_IMAGE_GIFDECODER_H
#define QLM_IMAGE_GIFDECODER_H

#include <cstddef>
#include <istream>
#include <memory>

#include "os2def.h"

class GifDecoder {
public:
    // Reads from the block, which must outlive the decoder.
    GifDecoder(const void* data, size_t size);
    // Reads from the file; a file that does not open makes readImage fail.
    explicit GifDecoder(const char* fileName);
    ~GifDecoder();
    GifDecoder(const GifDecoder&) = delete;
    GifDecoder& operator=(const GifDecoder&) = delete;

    // Walks the stream. decode set: decodes the first image; -1 when there
    // are no pixels. decode clear: collects the header fields only; 0 once
    // the screen descriptor was read.
    int readImage(int decode);

    // Hands the pixels (image width x height indexes, rows top-down) and the
    // palette (colorCount() RGB triples, stored as 256 triples so that every
    // index has an entry) to the caller, who frees both with free(). -1, and
    // nothing moves, when either is missing.
    int takeResult(BYTE** pixels, BYTE** palette);

    USHORT screenWidth() const { return screenWidth_; }
    USHORT screenHeight() const { return screenHeight_; }
    USHORT imageLeft() const { return imageLeft_; }
    USHORT imageTop() const { return imageTop_; }
    USHORT imageWidth() const { return imageWidth_; }
    USHORT imageHeight() const { return imageHeight_; }
    const BYTE* pixels() const { return pixels_; }
    const BYTE* palette() const { return palette_; }
    int colorCount() const { return colorCount_; }
    int interlaced() const { return interlaced_; }
    int transparentIndex() const { return transparentIndex_; }
    int moreThanOneImage() const { return moreThanOneImage_; }
    int colorTableBits() const { return colorTableBits_; }
    // An image descriptor was read (its size and position are known).
    int imageFound() const { return imageFound_; }

private:
    int readColorTable(int bits, BYTE** table);
    void readExtension();
    int readImageDescriptor(BYTE* globalTable, int globalBits, int decode);
    void decodeImageData();
    // The next data sub-block into block (255 bytes); its length, or 0 at
    // the terminator or the end of the stream.
    int readSubBlock(BYTE* block);
    void skipSubBlocks();
    void freeResult();

    BYTE* pixels_ = nullptr;
    USHORT screenWidth_ = 0;
    USHORT screenHeight_ = 0;
    USHORT imageLeft_ = 0;
    USHORT imageTop_ = 0;
    USHORT imageWidth_ = 0;
    USHORT imageHeight_ = 0;
    BYTE* palette_ = nullptr;
    int colorCount_ = 0;
    int interlaced_ = 0;
    int transparentIndex_ = -1;
    int moreThanOneImage_ = 0;
    int colorTableBits_ = 0;
    int imageFound_ = 0;
    std::unique_ptr<std::istream> input_;
};

#endif
