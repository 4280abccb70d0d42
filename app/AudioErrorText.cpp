/*
 * Writes one library message to standard error, framed by blank lines.
 */
#include "AudioErrorText.h"

#include <iostream>

void PrintAudioError(std::string_view text) noexcept { std::cerr << "\nerrorCallback: " << text << "\n\n"; }
