#pragma once
// Windows only: the module this code is linked into (the plug-in's DLL, or a program), the
// window classes the framework registers in it, and the scale of the screen a window is on.
// A DLL's window classes outlive the DLL (Windows does not unregister them when it is
// unloaded, and a class's window procedure would then point nowhere), so each class goes
// again with its last window. User-interface thread.
#include "Win32Api.h"

namespace iplug {

// The instance handle of the module this code is linked into.
HINSTANCE ThisModule();

// Registers the class in this module with the arrow cursor and no background brush, unless
// it is registered already; false when it cannot be.
bool RegisterWindowClass(const wchar_t* name, WNDPROC procedure, UINT style);

// The system's arrow cursor.
HCURSOR ArrowCursor();

// Destroys the window, then unregisters its class once no window of the class is left.
void DestroyClassWindow(HWND window, const wchar_t* className);

// Pixels per editor unit on the screen that shows the window: its DPI / 96 (GetDpiForWindow,
// looked up at run time: older systems lack it), else the system's; the system's for a null
// window. 1 when neither is known.
float DpiScaleOf(HWND window);

}  // namespace iplug
