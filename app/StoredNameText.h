#pragma once
// How a device or port name read from "settings.ini" becomes the name the program holds. One
// file per platform: on Linux the bytes as they are (the libraries' names there need not be
// UTF-8 and are matched byte for byte); on Windows, where the names are UTF-8, valid UTF-8 as it
// is and any other bytes as text in the system's ANSI code page, in which earlier builds
// stored DirectSound's names (under code page 1252 the byte E4 of a stored "Primärer
// Soundtreiber" becomes "ä" again). Any thread.
#include <string>

std::string StoredNameText(std::string bytes);
