#pragma once
// The program's icon, 64 x 64 pixels (resources/OrvelIcon.png, built into the program).
// User-interface thread.
typedef struct _GdkPixbuf GdkPixbuf;

// A new reference to the icon; null when it cannot be decoded.
GdkPixbuf* LoadAppIcon();
