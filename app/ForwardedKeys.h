#pragma once
// Keys that the embedded editor does not use come back to the window it lives in as X key
// events sent to that window (the way a VST3 host receives them). GTK does not listen for
// such events there, so this takes them off the X connection and lets the main window act
// on them as on its own keys: accelerators and menu mnemonics. User-interface thread.
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

// From now on, key presses sent to the realized, native window of area activate window's
// accelerators and mnemonics. For as long as both widgets live.
void AcceptForwardedKeys(GtkWidget* area, GtkWindow* window);
