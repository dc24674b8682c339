/*
 * Keeps the version strings as constants and turns the compiler's date into four digits, month
 * first, so the date moves with each compilation of this code while the strings stay as written.
 */
#include "cmd/qm/Version.h"

#include <cstring>

const char kProgramVersion[] = "2.0";
const char kProgramLevel[] = "961216";

// __DATE__ reads "Mmm dd yyyy".
void compilationDate(char out[5])
{
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* date = __DATE__;
    int month = 1;
    for (int i = 0; i < 12; ++i) {
        if (std::strncmp(months + 3 * i, date, 3) == 0) {
            month = i + 1;
            break;
        }
    }
    // A day below 10 has a blank in front: "Dec  5" gives 0 * 10 + 5, and the output is "1205".
    int day = (date[4] == ' ' ? 0 : date[4] - '0') * 10 + (date[5] - '0');
    out[0] = static_cast<char>('0' + month / 10);
    out[1] = static_cast<char>('0' + month % 10);
    out[2] = static_cast<char>('0' + day / 10);
    out[3] = static_cast<char>('0' + day % 10);
    out[4] = '\0';
}
