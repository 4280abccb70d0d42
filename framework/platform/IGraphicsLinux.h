#pragma once
// The editor window on Linux: an X11 child window of a given parent (a VST3 host's window or
// the standalone's) drawn with OpenGL through GLX (double-buffered, 8-bit stencil) by the
// NanoVG back end. It is the user-interface context itself: X mouse and key events go into
// IGraphics' dispatch (keys it does not use go on to the parent), and at the frame rate it
// shows the tooltip when due and redraws when anything is dirty. It draws into a canvas of
// its own (a framebuffer object that keeps the last frame's pixels, so a frame draws only
// what changed) and shows the canvas in the window for each frame drawn and whenever the
// window is exposed: all of it, swapped in, or only the small part a frame drew where the
// GLX implementation can show a part of a window (GLX_MESA_copy_sub_buffer). Where OpenGL
// cannot make the canvas, every frame is drawn whole into the window.
//
// No thread of its own: a frame timer from the embedding side's timer factory and a watch on
// the X connection from its event source drive it (a GLib main loop in the standalone
// program, the host's run loop in the VST3 plug-in); the context's file prompt follows its
// dialog program through the same loop. Queued X events are also handled at every frame,
// since Xlib may have read them off the connection already. Opening, each frame and closing
// leave the GLX context that was current before (the host's) current again.
//
// Nothing ends the host: an exception from handling an event or drawing a frame is reported
// on standard error and the window carries on; X errors on the window's own connection are
// trapped (X11ErrorTrap): while the window is being made they make Create fail, later they
// are reported; a lost connection stops the window's timer and watch, leaving it blank; a
// window destroyed with its parent draws nothing more until it is deleted.
//
// User-interface thread only. Editor units; the window is width x height units at the
// drawing scale, which is the scale asked for times the screen's scale factor: the
// embedding side's screenScale when it gives one (a host's content scale), else the
// display's own (pixels = units x scale, ScaledPixels).
#include <filesystem>
#include <memory>

#include "CallbackGuard.h"
#include "EditorWindowHost.h"
#include "FramebufferObject.h"
#include "IEventSource.h"
#include "IGraphics.h"
#include "ITimer.h"
#include "RgbaImage.h"

namespace iplug::igraphics {

namespace detail {
struct X11Window;
// Holds the X connection, the window and its GLX context, made before and destroyed after
// the context's back end (a base class ahead of IGraphics).
class X11WindowOwner {
 protected:
  X11WindowOwner(unsigned long parent, int width, int height, float scale, float screenScale);
  ~X11WindowOwner();
  std::unique_ptr<X11Window> mWindow;
};
}  // namespace detail

class IGraphicsLinux final : private detail::X11WindowOwner, public IGraphics {
 public:
  // Opens the window on the display named by $DISPLAY and maps it, an XEmbed client; the
  // context follows its file prompts through the host's factory and source. Null, with the
  // reason on standard error, when there is no display, the parent is no window, the X
  // server refuses the window, there is no GLX configuration with a stencil buffer, no
  // NanoVG, or when the host's factory or source refuses the frame timer or the
  // connection's watch.
  static std::unique_ptr<IGraphicsLinux> Create(IEditorDelegate& delegate, int width, int height, int fps, float scale,
                                                const EditorWindowHost& host);
  ~IGraphicsLinux() override;

  // The X window id of the editor window.
  unsigned long GetWindow() const;
  // Draws a frame now, reads it back and shows it: the window's pixels, upright.
  RgbaImage Capture();
  // Capture saved as a PNG file; false when drawing or saving failed.
  bool CaptureToPng(const std::filesystem::path& path);

 protected:
  void SetPlatformCursorHidden(bool hide) override;

 private:
  IGraphicsLinux(IEditorDelegate& delegate, int width, int height, int fps, float scale, const EditorWindowHost& host);
  bool Start(const EditorWindowHost& host, int fps);
  // Handles every event queued on the connection, then CheckConnection.
  void ProcessEvents();
  // Reports trapped X errors; stops the timer and the watch once the connection is lost.
  void CheckConnection();
  void HandleEvent(void* xEvent);
  // The frame timer's tick: events, tooltip, and a new frame when one is needed.
  void OnFrame();
  // Draws what changed (when asked) and shows the frame; reads it back into capture when
  // given one.
  void DrawFrame(bool draw, RgbaImage* capture = nullptr);
  // Shows the canvas in the window: only the part the last frame drew, when that is small,
  // else all of it.
  void ShowCanvas();
  // A rectangle of the window in pixels, from its lower left as OpenGL counts.
  struct PixelRect {
    int x, y, width, height;
  };
  PixelRect ToPixels(const IRECT& area) const;

  std::unique_ptr<ITimer> mFrameTimer;
  std::unique_ptr<IEventWatch> mConnectionWatch;
  CallbackGuard mEventGuard{"Editor window: an X event"};
  CallbackGuard mFrameGuard{"Editor window: a frame"};
  FramebufferObject mCanvas;                 // made with the window; not made: no canvas
  bool mExposed = true;                      // the window needs a frame although nothing is dirty
  float mPointerX = 0.0f, mPointerY = 0.0f;  // last pointer position, units
};

}  // namespace iplug::igraphics
