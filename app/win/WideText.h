#pragma once
// UTF-8 text and Windows' UTF-16 text, each way; text that is not valid in its encoding
// comes through with U+FFFD in place of what is broken. Any thread.
#include <string>
#include <string_view>

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
