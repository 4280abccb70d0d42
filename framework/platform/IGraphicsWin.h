#pragma once
// The editor window on Windows: a child window of a given parent (a VST3 host's window, the
// standalone program's) drawn with OpenGL through WGL by the NanoVG back end. It is the
// user-interface context itself: the window's mouse and key messages go into IGraphics'
// dispatch, and at the frame rate it shows the tooltip when due and draws when anything is
// dirty or the window was uncovered.
//
// Every frame is drawn into a framebuffer object of the window's size, which keeps its
// pixels from frame to frame, and then copied to the window's back buffer, which is shown.
// Opening, each frame and closing leave the WGL context that was current before (the
// host's) current again.
//
// Input: a press takes the keyboard focus (for the value prompt) and captures the mouse
// until its last button is released, so a drag goes on outside the window; a lost capture
// ends the press. Double-clicks are IGraphics' own (the window's double-click messages are
// presses). The wheel goes to the control under the pointer. Editing keys and typed
// characters go to the value prompt or a popup menu; keys the editor does not use go on to
// the parent window with their releases and the characters they type, as do Alt's keys
// (sent: the host's message loop does not translate them a second time). The cursor is the
// arrow, or none while IGraphics hides it. A window that Windows destroys with its parent
// before the editor closes draws nothing more.
//
// No thread of its own: a frame timer from the embedding side's timer factory drives it (a
// message-only window's timers on the thread's message loop, Win32Loop); the context's file
// prompt follows its dialog through the same loop. Nothing reaches the window's caller: an
// exception from handling a message or drawing a frame is reported on standard error and
// the window carries on.
//
// User-interface thread only: the thread whose message loop serves the parent. Editor units;
// the window is width x height units at the drawing scale, which is the scale asked for
// times the screen's scale factor: the embedding side's screenScale when it gives one (a
// host's content scale), else the parent window's DPI / 96 (pixels = units x scale,
// ScaledPixels).
#include <cstdint>
#include <memory>

#include "CallbackGuard.h"
#include "EditorWindowHost.h"
#include "IGraphics.h"
#include "ITimer.h"
#include "RgbaImage.h"
#include "Win32Keys.h"

namespace iplug::igraphics {

namespace detail {
struct WglWindow;
// Holds the window, its device context, its WGL context and framebuffer object, made before
// and destroyed after the context's back end (a base class ahead of IGraphics).
class WglWindowOwner {
 protected:
  WglWindowOwner(std::uintptr_t parent, int width, int height, float scale, float screenScale);
  ~WglWindowOwner();
  std::unique_ptr<WglWindow> mWindow;
};
}  // namespace detail

class IGraphicsWin final : private detail::WglWindowOwner, public IGraphics {
 public:
  // Opens the window in the parent window (an HWND) and shows it. Null, with the reason on
  // standard error, when the parent is no window, Windows refuses the window, there is no
  // OpenGL pixel format, context or framebuffer object, no NanoVG, or the host's factory
  // refuses the frame timer.
  static std::unique_ptr<IGraphicsWin> Create(IEditorDelegate& delegate, int width, int height, int fps, float scale,
                                              const EditorWindowHost& host);
  ~IGraphicsWin() override;

  // The window procedure's way in (one message): true when the window handled it, with its
  // result.
  bool HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t& result);
  // Draws a frame now, shows it and reads it back: the editor's pixels, upright; empty once
  // the window is gone.
  RgbaImage Capture();

 protected:
  void SetPlatformCursorHidden(bool hide) override;

 private:
  IGraphicsWin(IEditorDelegate& delegate, int width, int height, int fps, float scale, const EditorWindowHost& host);
  bool Start(const EditorWindowHost& host, int fps);
  // The frame timer's tick: tooltip, and a frame when one is needed.
  void OnFrame();
  // Draws into the framebuffer object when draw is set, reads it into capture when given,
  // then shows it in the window.
  void PresentFrame(bool draw, RgbaImage* capture = nullptr);
  void OnButton(bool press, bool left, std::uintptr_t wParam, std::intptr_t lParam);
  void OnPointer(std::uintptr_t wParam, std::intptr_t lParam);
  void OnWheel(std::uintptr_t wParam, std::intptr_t lParam);
  // Ends the press without a release (the capture went elsewhere).
  void OnCaptureLost();
  // A key's message: true when the editor used it (or waits for the character it types).
  bool OnKey(unsigned message, std::uintptr_t wParam);
  // The message to the parent window, for a key the editor does not use.
  void PassToParent(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

  std::unique_ptr<ITimer> mFrameTimer;
  CallbackGuard mMessageGuard{"Editor window: a window message"};
  CallbackGuard mFrameGuard{"Editor window: a frame"};
  CharacterReader mCharacters;
  bool mKeyDownUsed = false;                 // the editor took the last key press
  bool mExposed = true;                      // the window needs showing although nothing is dirty
  bool mDrawn = false;                       // the framebuffer object holds a frame
  bool mTrackingLeave = false;               // the window asked to hear when the pointer leaves it
  bool mLeftDown = false, mRightDown = false;  // the buttons pressed in the window and not yet released
  float mPointerX = 0.0f, mPointerY = 0.0f;  // last pointer position, units
};

}  // namespace iplug::igraphics
