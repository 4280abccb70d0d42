#pragma once
// The preferences dialog for the audio and MIDI devices, modal over the main window; it
// edits gStandaloneHost's settings. User-interface thread.
typedef struct _GtkWindow GtkWindow;

// True when the dialog ended with OK (the caller then saves the settings).
bool RunPreferencesDialog(GtkWindow* owner);
