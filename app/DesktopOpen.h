#pragma once
// Opens a file in the desktop's default program for its type, through GIO (the program is
// started with an argument vector, never through a shell). User-interface thread.
#include <filesystem>

// False, with GIO's reason on the standard error stream, when no program could be started.
bool OpenWithDefaultProgram(const std::filesystem::path& file);
