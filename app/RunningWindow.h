#pragma once
// Finds the running instance's main window on the X display by its title and brings it to
// the front: asks the window manager to activate it, and where none runs, raises it and
// gives it the keyboard. Through a connection of its own, with its X errors trapped.
// User-interface thread.
#include <string_view>

// False when there is no display or no top-level window with exactly this title (the
// running instance may still be starting).
bool RaiseWindowTitled(std::string_view title);
