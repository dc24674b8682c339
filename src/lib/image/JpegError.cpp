/*
 * Turns fatal errors of the JPEG library into jumps back to the calling driver. jpegErrorManager
 * installs the exit before the driver calls setjmp; a later error, the library's own or one from
 * jpegRaise, stores its code and jumps, and jpegResultCode converts that code into the driver's
 * result.
 */
#include "image/JpegError.h"

namespace {

// Indexed by code minus 1000, so 1012 finds entry 12, "Memory allocation error". Unused codes need
// a placeholder to keep the positions.
const char* const kCodeTable[] = {
    "",
    "Unsupported BMP colormap format",
    "Only 8- and 24-bit BMP files are supported",
    "Invalid BMP file: bad header length",
    "Invalid BMP file: biPlanes not equal to 1",
    "BMP output must be grayscale or RGB",
    "Sorry, compressed BMPs not yet supported",
    "Not a BMP file - does not start with BM",
    "%ux%u 24-bit BMP image",
    "%ux%u 8-bit colormapped BMP image",
    "%ux%u 24-bit OS2 BMP image",
    "%ux%u 8-bit colormapped OS2 BMP image",
    "Memory allocation error",
    "Unable to open file",
    "Color map file is invalid or of unsupported format",
    "Output file format cannot handle %d colormap entries",
    "Unsupported ColorSpace in jpeg file",
    "Unsupported output file format",
    "",
};
static_assert(sizeof kCodeTable / sizeof kCodeTable[0] ==
                  kJpegLastOwnCode - kJpegFirstOwnCode + 1,
              "one text per code");

// Jumps before any message is formatted: the texts are never shown.
void jumpBack(j_common_ptr info)
{
    // Valid because pub is the first member of the manager.
    JpegErrorManager* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    longjmp(manager->recovery, 1);
}

// Warnings about corrupt data would otherwise go to the standard error
// stream; the result code is what callers look at.
void staySilent(j_common_ptr) {}

} // namespace

jpeg_error_mgr* jpegErrorManager(JpegErrorManager* manager, int withCodes)
{
    // Fills in every default, so the replacements have to follow it.
    jpeg_error_mgr* err = jpeg_std_error(&manager->pub);
    err->error_exit = jumpBack;
    err->output_message = staySilent;
    if (withCodes) {
        err->addon_message_table = kCodeTable;
        err->first_addon_message = kJpegFirstOwnCode;
        err->last_addon_message = kJpegLastOwnCode;
    }
    return err;
}

void jpegRaise(j_common_ptr info, int code, int parameter)
{
    info->err->msg_code = code;
    // The first slot is the one a single %d in a text reads.
    info->err->msg_parm.i[0] = parameter;
    (*info->err->error_exit)(info);
}

int jpegResultCode(int carried)
{
    // 1013 becomes -1013, while a library code below 1000 stays positive.
    if (carried >= kJpegFirstOwnCode && carried <= kJpegLastOwnCode)
        return -carried;
    return carried;
}
