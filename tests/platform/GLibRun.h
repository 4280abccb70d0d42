#pragma once
// Turning a GLib main context in a test until something has happened.
#include <glib.h>

#include <functional>

namespace orveltest {

// Iterates the context until done holds; false when it still does not after 10 s of
// waiting (a guard against a test that would hang, not a measurement).
inline bool RunUntil(GMainContext* context, const std::function<bool()>& done) {
  bool expired = false;
  GSource* guard = g_timeout_source_new(10'000);
  g_source_set_callback(
      guard,
      [](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &expired, nullptr);
  g_source_attach(guard, context);
  bool met = done();
  while (!met && !expired) {
    g_main_context_iteration(context, TRUE);
    met = done();
  }
  g_source_destroy(guard);
  g_source_unref(guard);
  return met;
}

}  // namespace orveltest
