#include "PreferencesDialog.h"

bool RunPreferencesDialog(GtkWindow* /*owner*/) { return false; }  // inert until the dialog itself is built
