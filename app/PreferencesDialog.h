#pragma once
// The preferences dialog for the audio and MIDI devices: a modal GTK dialog over the main
// window with the lists of PreferencesModel in two frames, "Audio Device Settings" and
// "MIDI Device Settings", and the buttons "Apply", "OK" and "Cancel". Return acts as OK
// (unless another button has the focus), Escape and the close button as Cancel.
// User-interface thread.
typedef struct _GtkWindow GtkWindow;
class StandaloneHost;

// Runs the dialog on the host's settings until it ends; owner may be null. True when it
// ended with OK: the caller then saves the settings. What the host throws passes on to the
// caller, after the dialog is gone.
bool RunPreferencesDialog(GtkWindow* owner, StandaloneHost& host);
