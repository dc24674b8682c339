// WinAlarm: the desktop's warning sounds, as short beeps. A setting of
// SV_ALARM to 0 silences them.
#include "os2/core/core.h"

#include "os2dos.h"

using namespace os2;

BOOL WinAlarm(HWND, ULONG rgfType)
{
    if (!core())
        return FALSE;
    if (!WinQuerySysValue(HWND_DESKTOP, SV_ALARM))
        return TRUE;
    struct Tone { ULONG frequency; ULONG duration; };
    static const Tone kTones[] = {{1000, 60}, {800, 40}, {440, 120}};   // warning, note, error
    const Tone& t = kTones[rgfType <= WA_ERROR ? rgfType : WA_WARNING];
    return DosBeep(t.frequency, t.duration) == NO_ERROR ? TRUE : FALSE;
}
