#pragma once
// The bytes gdk-pixbuf writes for a picture in `format` ("png", "jpeg", ...). Takes the picture
// over and lets it go.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <stdexcept>
#include <string>

namespace orvane::testing {

inline std::string pixbufBytes(GdkPixbuf* pixbuf, const char* format) {
  gchar* buffer = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  const bool saved = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, format, &error, nullptr);
  g_object_unref(pixbuf);
  if (!saved) {
    g_clear_error(&error);
    throw std::runtime_error(std::string("cannot encode ") + format);
  }
  std::string bytes(buffer, size);
  g_free(buffer);
  return bytes;
}

}  // namespace orvane::testing
