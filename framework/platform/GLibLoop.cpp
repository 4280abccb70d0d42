#include "GLibLoop.h"

#include <glib-unix.h>
#include <glib.h>

#include <utility>

#include "CallbackGuard.h"

namespace iplug {
namespace {

// The callback, owned by its source: GLib frees it when the source is gone and no dispatch
// of it is running, so a source removed from inside its callback stays safe.
struct Callback {
  std::function<void()> function;
  CallbackGuard guard;

  // Runs the function; nothing it throws reaches GLib.
  gboolean Dispatch() noexcept {
    guard.Run(function);
    return G_SOURCE_CONTINUE;
  }
};

gboolean OnTimeout(gpointer data) { return static_cast<Callback*>(data)->Dispatch(); }

gboolean OnFd(gint, GIOCondition, gpointer data) { return static_cast<Callback*>(data)->Dispatch(); }

void FreeCallback(gpointer data) { delete static_cast<Callback*>(data); }

// A source attached to a context until destroyed: a timer or a watch.
class Source final : public ITimer, public IEventWatch {
 public:
  Source(GSource* source, GMainContext* context) : mSource(source) { g_source_attach(mSource, context); }
  ~Source() override {
    g_source_destroy(mSource);
    g_source_unref(mSource);
  }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

 private:
  GSource* mSource;
};

}  // namespace

std::unique_ptr<ITimer> GLibLoop::StartTimer(int periodMs, std::function<void()> onTick) {
  if (periodMs <= 0 || !onTick) return nullptr;
  GSource* source = g_timeout_source_new(static_cast<guint>(periodMs));
  g_source_set_callback(source, OnTimeout, new Callback{std::move(onTick), CallbackGuard("GLib timer callback")},
                        FreeCallback);
  return std::make_unique<Source>(source, mContext);
}

std::unique_ptr<IEventWatch> GLibLoop::WatchReadable(int fd, std::function<void()> onReadable) {
  if (fd < 0 || !onReadable) return nullptr;
  GSource* source = g_unix_fd_source_new(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR));
  g_source_set_callback(source, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(OnFd)),
                        new Callback{std::move(onReadable), CallbackGuard("GLib watch callback")}, FreeCallback);
  return std::make_unique<Source>(source, mContext);
}

}  // namespace iplug
