// The JPEG library's error handling for the drivers: the standard error
// manager whose error exit jumps back to the driver's recovery point, so no
// library error ends the program; the program's own message codes.
#ifndef QLM_IMAGE_JPEGERROR_H
#define QLM_IMAGE_JPEGERROR_H

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

// The program's own codes, raised through the library's error exit; the
// drivers return them negated.
constexpr int kJpegFirstOwnCode = 1000;
constexpr int kJpegBadBitCount = 1002;     // "Only 8- and 24-bit BMP files are supported"
constexpr int kJpegBadHeader = 1003;       // "Invalid BMP file: bad header length"
constexpr int kJpegBadPlanes = 1004;       // "Invalid BMP file: biPlanes not equal to 1"
constexpr int kJpegBadOutputSpace = 1005;  // "BMP output must be grayscale or RGB"
constexpr int kJpegBadCompression = 1006;  // "Sorry, compressed BMPs not yet supported"
constexpr int kJpegNoMemory = 1012;        // "Memory allocation error"
constexpr int kJpegCannotOpen = 1013;      // "Unable to open file"
constexpr int kJpegTooManyColors = 1015;   // "Output file format cannot handle %d colormap entries"
constexpr int kJpegLastOwnCode = 1018;

// The manager the library calls and the driver's recovery point, together.
// The driver calls setjmp(recovery) before it creates the library object;
// after a jump, pub.msg_code holds the code that ended the work.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf recovery;
};

// Sets up the standard manager with the jumping exit and silent messages;
// withCodes attaches the program's code table. Returns &manager->pub.
jpeg_error_mgr* jpegErrorManager(JpegErrorManager* manager, int withCodes);

// Ends the library's work with one of the program's codes (a parameter for
// the texts that take one).
void jpegRaise(j_common_ptr info, int code, int parameter = 0);

// The code a driver returns for the code carried by a jump: the program's
// own codes negated, the library's as they are.
int jpegResultCode(int carried);

#endif
