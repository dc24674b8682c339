// Bitmap headers and palette entries: the device-independent bitmap form
// shared by the image readers, the bitmap calls of the drawing layer and the
// BMP files. The layouts are fixed by the file formats, so they are packed.
#ifndef QLM_OS2BITMAP_H
#define QLM_OS2BITMAP_H

#include "os2def.h"

#pragma pack(push, 1)

// The 12-byte core header (16-bit fields), followed by 3-byte palette entries.
typedef struct _BITMAPINFOHEADER {
    ULONG cbFix;        // 12
    USHORT cx;
    USHORT cy;
    USHORT cPlanes;
    USHORT cBitCount;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER;

typedef struct _RGB {
    BYTE bBlue;
    BYTE bGreen;
    BYTE bRed;
} RGB, *PRGB;

// The 40-byte form (the Windows layout) and the 64-byte form share their first
// 40 bytes; cbFix says how many of the fields are present. Palette entries
// that follow are 4 bytes.
typedef struct _BITMAPINFOHEADER2 {
    ULONG cbFix;            // 16 to 64: the bytes of this header that are valid
    ULONG cx;
    ULONG cy;               // rows are stored bottom-up
    USHORT cPlanes;
    USHORT cBitCount;
    ULONG ulCompression;    // BCA_UNCOMP, BCA_RLE8, BCA_RLE4
    ULONG cbImage;
    ULONG cxResolution;
    ULONG cyResolution;
    ULONG cclrUsed;         // 0: 2 to the bit count
    ULONG cclrImportant;
    // The 64-byte form only.
    USHORT usUnits;
    USHORT usReserved;
    USHORT usRecording;
    USHORT usRendering;
    ULONG cSize1;
    ULONG cSize2;
    ULONG ulColorEncoding;
    ULONG ulIdentifier;
} BITMAPINFOHEADER2, *PBITMAPINFOHEADER2;

typedef struct _RGB2 {
    BYTE bBlue;
    BYTE bGreen;
    BYTE bRed;
    BYTE fcOptions;
} RGB2, *PRGB2;

typedef struct _BITMAPINFO {
    ULONG cbFix;
    USHORT cx;
    USHORT cy;
    USHORT cPlanes;
    USHORT cBitCount;
    RGB argbColor[1];
} BITMAPINFO, *PBITMAPINFO;

typedef struct _BITMAPINFO2 {
    ULONG cbFix;
    ULONG cx;
    ULONG cy;
    USHORT cPlanes;
    USHORT cBitCount;
    ULONG ulCompression;
    ULONG cbImage;
    ULONG cxResolution;
    ULONG cyResolution;
    ULONG cclrUsed;
    ULONG cclrImportant;
    USHORT usUnits;
    USHORT usReserved;
    USHORT usRecording;
    USHORT usRendering;
    ULONG cSize1;
    ULONG cSize2;
    ULONG ulColorEncoding;
    ULONG ulIdentifier;
    RGB2 argbColor[1];
} BITMAPINFO2, *PBITMAPINFO2;

// The 14 bytes that begin a BMP file ("BM").
typedef struct _BITMAPFILEHEADER {
    USHORT usType;
    ULONG cbSize;
    SHORT xHotspot;
    SHORT yHotspot;
    ULONG offBits;          // from the start of the file to the pixel rows
} BITMAPFILEHEADER, *PBITMAPFILEHEADER;

#pragma pack(pop)

static_assert(sizeof(BITMAPINFOHEADER) == 12, "core header");
static_assert(sizeof(BITMAPINFOHEADER2) == 64, "full header");
static_assert(sizeof(RGB2) == 4, "palette entry");
static_assert(sizeof(BITMAPFILEHEADER) == 14, "file header");

#define BCA_UNCOMP 0
#define BCA_RLE8 1
#define BCA_RLE4 2

#define BFT_BMAP 0x4d42     // "BM"

#endif
