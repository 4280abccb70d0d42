#pragma once
// windows.h for the framework's Windows files: the lean set of headers, no min and max
// macros; we call the wide-character functions by their W names. windows.h defines DrawText
// as a macro for DrawTextA or DrawTextW: it is undefined again, so that it never renames
// IGraphics::DrawText or a back end's.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#undef DrawText
