/*
 * Turns the path into a file URI and asks GIO to launch the default program for it, reporting any
 * failure on standard error.
 */
#include "DesktopOpen.h"

#include <gio/gio.h>

#include <iostream>

bool OpenWithDefaultProgram(const std::filesystem::path& file) {
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(file.c_str(), nullptr, &error);
  // A failed conversion skips the launch, and error then holds the conversion's reason.
  const bool opened = uri && g_app_info_launch_default_for_uri(uri, nullptr, &error);
  g_free(uri);
  if (!opened) {
    std::cerr << "OrvelNormalizer: " << file.string()
              << " could not be opened: " << (error ? error->message : "no program for it") << '\n';
  }
  if (error) g_error_free(error);
  return opened;
}
