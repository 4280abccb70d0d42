#pragma once
// The per-user interface settings file "orvel_ui.ini" in the settings folder of the
// platform: one line "lang=en" or "lang=cs" ending in CR LF. User-interface thread (the
// reader also runs inside plug-in construction, under the creation lock). Failures are
// silent.

// Sets orvelui::gLang from the file: every piece of at most 127 bytes of a line that holds
// "lang=" sets English when it also holds "en", else Czech; the last such piece decides.
// A missing or unreadable file leaves the language as it is.
void ReadUISettings();

// Writes the current language, creating the folder when needed; the old file is replaced
// in one step or left untouched. The new file keeps the old one's permission bits with read
// and write for its owner added, so that the next reader sees the choice.
void WriteUISettings();
