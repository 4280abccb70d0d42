#pragma once
// Keeps an object for the rest of the process, never released and never touched again (and
// still reachable: a deliberate keep, not a leak): one that a library's threads may still
// use, or whose release would call into a library that can no longer be trusted to return.
// Any thread.

void KeepUnreleased(const void* object);
