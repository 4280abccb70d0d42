#pragma once
// The preferences dialog for the audio and MIDI devices: the modal dialog IDD_PREFERENCES
// with the lists of PreferencesModel at their places in dialog units, the buttons "Apply",
// "OK" and "Cancel" (also Escape and the close box) and the inert "Config...".
// User-interface thread.
#include "Win32Api.h"

class StandaloneHost;

// Runs the dialog on the host's settings until it ends. True when it ended with OK: the
// caller then saves the settings. What the host throws while OK or Cancel act passes on to
// the caller, after the dialog is gone; a failure inside the dialog is reported on the
// standard error stream and the dialog carries on.
bool RunPreferencesDialog(HWND owner, StandaloneHost& host);
