#pragma once
// The audio libraries' messages on the standard error stream, each as
// "\nerrorCallback: <text>\n\n". Any thread.
#include <string_view>

void PrintAudioError(std::string_view text) noexcept;
