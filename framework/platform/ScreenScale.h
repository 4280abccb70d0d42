#pragma once
// The screen's scale factor on X11: pixels per editor unit that the desktop asks for,
// Xft.dpi / 96 from the X server's resources (1 when unset, unreadable or out of 48..960
// dpi). User-interface thread.
struct _XDisplay;

namespace iplug {

// Of an open connection.
float ScreenScaleOf(_XDisplay* display);
// Of the display named by $DISPLAY, through a connection of its own; 1 without a display.
float DefaultScreenScale();

}  // namespace iplug
