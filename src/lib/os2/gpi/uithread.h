// Internal to the platform layer: which thread may use windows and drawing.
#ifndef QLM_OS2_GPI_UITHREAD_H
#define QLM_OS2_GPI_UITHREAD_H

namespace os2 {

// TRUE on the user-interface thread, which is the process's main thread.
// Window, drawing and device calls refuse to work on any other thread, so
// the layer's tables need no locks.
bool onUiThread();

} // namespace os2

#endif
