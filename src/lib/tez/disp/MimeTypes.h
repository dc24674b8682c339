// The MIME types the engine derives from file suffixes, and the image
// format codes (ImageFormat) it derives from MIME types; the image loader
// and the background transfers share both.
#ifndef QLM_TEZ_DISP_MIMETYPES_H
#define QLM_TEZ_DISP_MIMETYPES_H

// "image/jpeg" for jpg, jpe and jpeg, "image/gif", "image/win-bitmap" for
// bmp, "image/tiff" for tif and tiff, "image/x-xbitmap" for xbm,
// "image/x-xpixmap" for xpm and pm; "others" for anything else (null too).
// The suffix is compared without regard to ASCII case.
const char* mimeTypeForSuffix(const char* suffix);

// The ImageFormat code of one of those MIME types (without regard to case);
// 0 (automatic) for any other.
int imageFormatForMime(const char* mimeType);

#endif
