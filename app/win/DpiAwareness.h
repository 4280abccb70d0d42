#pragma once
// Per-monitor DPI awareness (version 2) for the process where the system offers it
// (SetProcessDpiAwarenessContext, looked up at run time: older systems lack it); without it
// the program runs as before. User-interface thread, before the first window opens.
void BecomePerMonitorDpiAware();
