/*
 * Gets the icon PNG out of the resource bundle compiled into the program and decodes it into a
 * pixbuf.
 */
#include "AppIcon.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>

extern "C" GResource* orvel_app_resources_get_resource(void);

GdkPixbuf* LoadAppIcon() {
  GBytes* bytes = g_resource_lookup_data(orvel_app_resources_get_resource(), "/org/orvel/normalizer/OrvelIcon.png",
                                         G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  if (!bytes) return nullptr;
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  GdkPixbuf* icon = gdk_pixbuf_new_from_stream(stream, nullptr, nullptr);
  // The stream and the resource bytes are released here, so the returned pixbuf is the only
  // reference the caller gets.
  g_object_unref(stream);
  g_bytes_unref(bytes);
  return icon;
}
