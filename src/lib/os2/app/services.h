// Internal to the platform layer: the application services that live as
// long as the window system (the clipboard, direct manipulation).
#ifndef QLM_OS2_APP_SERVICES_H
#define QLM_OS2_APP_SERVICES_H

namespace os2 {

// Called by WinInitialize and WinTerminate.
void startDirectManipulation();
void endDirectManipulation();
void endClipboard();

} // namespace os2

#endif
