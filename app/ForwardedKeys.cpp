#include "ForwardedKeys.h"

// Xlib's macros reach nothing of ours: no header of ours here.
#include <X11/XKBlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

// The key press as GTK's own event would describe it, for the window's accelerators.
GdkFilterReturn OnXEvent(GdkXEvent* xEvent, GdkEvent*, gpointer data) {
  const XEvent& event = *static_cast<XEvent*>(xEvent);
  if (event.type != KeyPress) return GDK_FILTER_CONTINUE;
  GtkWindow* window = GTK_WINDOW(data);
  GdkWindow* target = gtk_widget_get_window(GTK_WIDGET(window));
  if (!target) return GDK_FILTER_REMOVE;
  const XKeyEvent& key = event.xkey;
  GdkEventKey press{};
  press.type = GDK_KEY_PRESS;
  press.window = target;
  press.send_event = TRUE;
  press.time = static_cast<guint32>(key.time);
  press.state = key.state;
  press.hardware_keycode = static_cast<guint16>(key.keycode);
  press.group = static_cast<guint8>(XkbGroupForCoreState(key.state));
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(target));
  guint keyval = GDK_KEY_VoidSymbol;
  gdk_keymap_translate_keyboard_state(keymap, key.keycode, static_cast<GdkModifierType>(key.state), press.group,
                                      &keyval, nullptr, nullptr, nullptr);
  press.keyval = keyval;
  gtk_window_activate_key(window, &press);
  return GDK_FILTER_REMOVE;
}

}  // namespace

void AcceptForwardedKeys(GtkWidget* area, GtkWindow* window) {
  GdkWindow* native = gtk_widget_get_window(area);
  Display* display = gdk_x11_display_get_xdisplay(gdk_window_get_display(native));
  const ::Window xWindow = gdk_x11_window_get_xid(native);
  // GDK hears keys through XInput 2; a key event sent by another client arrives only to a
  // listener of the plain protocol's key presses.
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, xWindow, &attributes) != 0)
    XSelectInput(display, xWindow, attributes.your_event_mask | KeyPressMask);
  gdk_window_add_filter(native, &OnXEvent, window);
}
