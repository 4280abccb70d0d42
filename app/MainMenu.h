#pragma once
// The main window's menu bar, File ("Preferences...", "Quit") and Help ("About", "Read
// Manual"), and its accelerators: Ctrl+, Preferences, Ctrl+Shift+S Save Screenshot, and
// Ctrl+B, Ctrl+D, Ctrl+E and Ctrl+F for the debug commands, which have no menu items.
// User-interface thread.
#include <functional>

#include "MainCommands.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

using CommandSink = std::function<void(EMainCommand)>;

// The menu bar for window, with the accelerators added to window; both send their commands
// to sink, which must outlive the window.
GtkWidget* BuildMainMenu(GtkWindow* window, const CommandSink& sink);
