/*
 * Looks up image types in two fixed tables, from file suffix to MIME type and from MIME type to
 * ImageFormat code, by linear searches that ignore case.
 */
#include "tez/disp/MimeTypes.h"

#include "tez/base/Str.h"
#include "w2/wImage.h"

namespace {

struct SuffixType {
    const char* suffix;
    const char* mimeType;
};

// The MIME strings must also stand in kMimeFormats, because the two lookups are joined only by
// this text: "pm" gives "image/x-xpixmap", which gives IMAGE_XPM.
const SuffixType kSuffixTypes[] = {
    {"jpg", "image/jpeg"},       {"jpe", "image/jpeg"},       {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},        {"bmp", "image/win-bitmap"}, {"tif", "image/tiff"},
    {"tiff", "image/tiff"},      {"xbm", "image/x-xbitmap"},  {"xpm", "image/x-xpixmap"},
    {"pm", "image/x-xpixmap"},
};

struct MimeFormat {
    const char* mimeType;
    int format;
};

const MimeFormat kMimeFormats[] = {
    {"image/jpeg", IMAGE_JPEG},      {"image/gif", IMAGE_GIF},       {"image/win-bitmap", IMAGE_BMP},
    {"image/tiff", IMAGE_TIFF},      {"image/x-xpixmap", IMAGE_XPM}, {"image/x-xbitmap", IMAGE_XBM},
};

} // namespace

const char* mimeTypeForSuffix(const char* suffix)
{
    if (suffix)
        for (const SuffixType& entry : kSuffixTypes)
            if (Str::CompareNoCase(suffix, entry.suffix) == 0)
                return entry.mimeType;
    // No row of kMimeFormats holds "others", so an unknown suffix passed on to imageFormatForMime
    // ends as IMAGE_AUTO.
    return "others";
}

int imageFormatForMime(const char* mimeType)
{
    if (mimeType)
        for (const MimeFormat& entry : kMimeFormats)
            if (Str::CompareNoCase(mimeType, entry.mimeType) == 0)
                return entry.format;
    return IMAGE_AUTO;
}
