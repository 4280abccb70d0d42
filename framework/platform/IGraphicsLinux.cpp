#include "IGraphicsLinux.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "EditorWindowStart.h"
#include "Framebuffer.h"
#include "NanoVGBackend.h"
#include "PngFile.h"
#include "ScreenScale.h"
#include "X11ErrorTrap.h"
#include "X11Keys.h"

// Last: Xlib's macros (None, Bool, Status ...) reach nothing of ours.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace iplug::igraphics {

namespace detail {

// The GLX context current on this thread when it was made (the host's, or none), made
// current again when it goes: the editor leaves the embedding side's drawing as it was.
class CurrentContextKeeper {
 public:
  CurrentContextKeeper()
      : mDisplay(glXGetCurrentDisplay()),
        mDraw(glXGetCurrentDrawable()),
        mRead(glXGetCurrentReadDrawable()),
        mContext(glXGetCurrentContext()) {}
  ~CurrentContextKeeper() {
    if (glXGetCurrentContext() == mContext && glXGetCurrentDrawable() == mDraw &&
        glXGetCurrentReadDrawable() == mRead)
      return;
    if (mContext) {
      glXMakeContextCurrent(mDisplay, mDraw, mRead, mContext);
    } else if (Display* display = glXGetCurrentDisplay()) {
      glXMakeCurrent(display, None, nullptr);
    }
  }
  CurrentContextKeeper(const CurrentContextKeeper&) = delete;
  CurrentContextKeeper& operator=(const CurrentContextKeeper&) = delete;

 private:
  Display* mDisplay;
  GLXDrawable mDraw, mRead;
  GLXContext mContext;
};

// Everything it holds is released by its destructor, also when the window's making failed
// halfway.
struct X11Window {
  Display* display = nullptr;
  std::unique_ptr<X11ErrorTrap> errors;  // from the opening of the connection to its closing
  ::Window window = 0;
  ::Window parent = 0;
  Colormap colormap = 0;
  GLXContext context = nullptr;
  Cursor invisibleCursor = 0;
  // glXCopySubBufferMESA where the GLX implementation has it: shows a part of the back buffer.
  void (*copySubBuffer)(Display*, GLXDrawable, int, int, int, int) = nullptr;
  bool destroyed = false;  // by the server, with its parent: nothing is drawn into it any more
  float scale = 1.0f;  // pixels per unit
  int widthPx = 0, heightPx = 0;
  std::optional<CurrentContextKeeper> afterClose;  // what was current when the editor started closing

  X11Window() = default;
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;
  ~X11Window();

  // False, touching no context, once the window or the connection is gone.
  bool MakeCurrent() const {
    if (destroyed || errors->ConnectionLost()) return false;
    return glXGetCurrentContext() == context || glXMakeCurrent(display, window, context) == True;
  }
  // Waits for the server to answer every request so far; throws when it refused one or the
  // connection is gone.
  void ThrowOnErrors(const char* what) const {
    XSync(display, False);
    if (const std::string error = errors->TakeErrors(); !error.empty())
      throw std::runtime_error(std::string(what) + ": " + error);
    if (errors->ConnectionLost()) throw std::runtime_error("the X connection was lost");
  }
};

X11Window::~X11Window() {
  if (!display) return;
  if (context) {
    if (glXGetCurrentContext() == context) glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, context);
  }
  afterClose.reset();
  if (invisibleCursor) XFreeCursor(display, invisibleCursor);
  if (window && !destroyed) XDestroyWindow(display, window);
  if (colormap) XFreeColormap(display, colormap);
  XSync(display, False);  // errors of the requests above still land in the trap
  errors.reset();
  XCloseDisplay(display);
}

}  // namespace detail

namespace {

// The share of the window up to which a frame shows only the part it drew.
constexpr float kSmallPart = 0.25f;

constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            LeaveWindowMask | StructureNotifyMask;

// The window is an XEmbed client (protocol version 0, mapped), as embedders expect.
void SetXEmbedInfo(Display* display, ::Window window) {
  const Atom info = XInternAtom(display, "_XEMBED_INFO", False);
  const long data[2] = {0, 1};
  XChangeProperty(display, window, info, info, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(data), 2);
}

// A double-buffered RGBA configuration with an 8-bit stencil buffer for a window.
GLXFBConfig ChooseConfig(Display* display) {
  const int attributes[] = {GLX_X_RENDERABLE,
                            True,
                            GLX_DRAWABLE_TYPE,
                            GLX_WINDOW_BIT,
                            GLX_RENDER_TYPE,
                            GLX_RGBA_BIT,
                            GLX_DOUBLEBUFFER,
                            True,
                            GLX_RED_SIZE,
                            8,
                            GLX_GREEN_SIZE,
                            8,
                            GLX_BLUE_SIZE,
                            8,
                            GLX_STENCIL_SIZE,
                            8,
                            None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
  if (!configs) return nullptr;
  const GLXFBConfig config = count > 0 ? configs[0] : nullptr;
  XFree(configs);
  return config;
}

bool HasExtension(const char* extensions, const std::string& name) {
  std::istringstream list(extensions ? extensions : "");
  std::string token;
  while (list >> token)
    if (token == name) return true;
  return false;
}

IMouseMod Modifiers(unsigned int state) {
  return IMouseMod((state & Button1Mask) != 0, (state & Button3Mask) != 0, (state & ShiftMask) != 0,
                   (state & ControlMask) != 0, (state & Mod1Mask) != 0);
}

std::unique_ptr<IDrawBackend> MakeBackend() {
  std::unique_ptr<IDrawBackend> backend = NanoVGBackend::Create();
  if (!backend) throw std::runtime_error("NanoVG cannot start in the window's OpenGL context");
  return backend;
}

}  // namespace

namespace detail {

X11WindowOwner::X11WindowOwner(unsigned long parent, int width, int height, float scale, float screenScale)
    : mWindow(std::make_unique<X11Window>()) {
  X11Window& w = *mWindow;
  w.display = XOpenDisplay(nullptr);
  if (!w.display) throw std::runtime_error("no X display");
  w.errors = std::make_unique<X11ErrorTrap>(w.display);
  w.scale = scale * (screenScale > 0.0f ? screenScale : ScreenScaleOf(w.display));
  w.widthPx = ScaledPixels(width, w.scale);
  w.heightPx = ScaledPixels(height, w.scale);
  w.parent = parent ? parent : RootWindow(w.display, DefaultScreen(w.display));
  // A bad parent (gone, a pixmap, an id nobody made) ends here, before anything is made in it.
  XWindowAttributes parentAttributes{};
  const bool parentIsWindow = XGetWindowAttributes(w.display, w.parent, &parentAttributes) != 0;
  w.ThrowOnErrors("the parent is no window");
  if (!parentIsWindow) throw std::runtime_error("the parent is no window");

  const GLXFBConfig config = ChooseConfig(w.display);
  XVisualInfo* visual = config ? glXGetVisualFromFBConfig(w.display, config) : nullptr;
  if (!visual) throw std::runtime_error("no GLX configuration with a stencil buffer");
  w.colormap = XCreateColormap(w.display, w.parent, visual->visual, AllocNone);
  XSetWindowAttributes attributes{};
  attributes.colormap = w.colormap;
  attributes.event_mask = kEventMask;
  attributes.border_pixel = 0;
  attributes.background_pixel = BlackPixel(w.display, DefaultScreen(w.display));
  w.window = XCreateWindow(w.display, w.parent, 0, 0, static_cast<unsigned>(w.widthPx),
                           static_cast<unsigned>(w.heightPx), 0, visual->depth, InputOutput, visual->visual,
                           CWColormap | CWEventMask | CWBorderPixel | CWBackPixel, &attributes);
  XFree(visual);
  SetXEmbedInfo(w.display, w.window);
  w.ThrowOnErrors("the X server refused the window");  // before GLX meets it
  w.context = glXCreateNewContext(w.display, config, GLX_RGBA_TYPE, nullptr, True);
  if (!w.context) throw std::runtime_error("no GLX context");
  XMapWindow(w.display, w.window);
  if (!w.MakeCurrent()) throw std::runtime_error("the GLX context cannot be made current");
  w.ThrowOnErrors("the X server refused the window's GLX context");
  if (HasExtension(glXQueryExtensionsString(w.display, DefaultScreen(w.display)), "GLX_MESA_copy_sub_buffer"))
    w.copySubBuffer = reinterpret_cast<decltype(w.copySubBuffer)>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
}

X11WindowOwner::~X11WindowOwner() = default;

}  // namespace detail

std::unique_ptr<IGraphicsLinux> IGraphicsLinux::Create(IEditorDelegate& delegate, int width, int height, int fps,
                                                       float scale, const EditorWindowHost& host) {
  if (!CanMakeEditorWindow(width, height, fps, scale, host)) return nullptr;
  const detail::CurrentContextKeeper keep;
  return MakeEditorWindowOrReport([&] {
    std::unique_ptr<IGraphicsLinux> window(new IGraphicsLinux(delegate, width, height, fps, scale, host));
    if (!window->Start(host, fps)) throw std::runtime_error("the loop refuses the frame timer or the X connection");
    return window;
  });
}

IGraphicsLinux::IGraphicsLinux(IEditorDelegate& delegate, int width, int height, int fps, float scale,
                               const EditorWindowHost& host)
    : X11WindowOwner(host.parent, width, height, scale, host.screenScale),
      IGraphics(delegate, width, height, fps, mWindow->scale, MakeBackend()) {
  mCanvas.Create(mWindow->widthPx, mWindow->heightPx);  // our context is current
}

IGraphicsLinux::~IGraphicsLinux() {
  mFrameTimer.reset();
  mConnectionWatch.reset();
  // The back end deletes its resources in the current context: ours, or none at all, where
  // the deletions do nothing (our context's objects go with it). Never another editor's, and
  // the context current before (the host's) is current again once the window is gone.
  mWindow->afterClose.emplace();
  if (mWindow->MakeCurrent()) {
    mCanvas.Delete();
  } else if (glXGetCurrentContext()) {
    glXMakeCurrent(glXGetCurrentDisplay(), None, nullptr);
  }
}

bool IGraphicsLinux::Start(const EditorWindowHost& host, int fps) {
  SetEventLoop(*host.timers, *host.events);
  mConnectionWatch = host.events->WatchReadable(ConnectionNumber(mWindow->display), [this] { ProcessEvents(); });
  mFrameTimer = host.timers->StartTimer(std::max(1, 1000 / fps), [this] { OnFrame(); });
  XFlush(mWindow->display);
  return mConnectionWatch && mFrameTimer;
}

unsigned long IGraphicsLinux::GetWindow() const { return mWindow->window; }

void IGraphicsLinux::ProcessEvents() {
  while (!mWindow->errors->ConnectionLost() && XPending(mWindow->display) > 0) {
    XEvent event;
    XNextEvent(mWindow->display, &event);
    mEventGuard.Run([&] { HandleEvent(&event); });  // a failing event spoils no other
  }
  CheckConnection();
}

void IGraphicsLinux::CheckConnection() {
  const std::string errors = mWindow->errors->TakeErrors();
  if (!errors.empty()) std::cerr << "Editor window: X error: " << errors << " (carrying on).\n";
  if (!mWindow->errors->ConnectionLost() || !mFrameTimer) return;
  std::cerr << "Editor window: the X connection was lost; the editor stays blank until it is closed.\n";
  mFrameTimer.reset();  // from inside its own tick, or the watch's callback: both allowed
  mConnectionWatch.reset();
}

void IGraphicsLinux::HandleEvent(void* xEvent) {
  XEvent& event = *static_cast<XEvent*>(xEvent);
  const float s = mWindow->scale;
  switch (event.type) {
    case Expose:
      if (event.xexpose.count == 0) mExposed = true;
      break;
    case ButtonPress: {
      const XButtonEvent& b = event.xbutton;
      mPointerX = static_cast<float>(b.x) / s, mPointerY = static_cast<float>(b.y) / s;
      IMouseMod mod = Modifiers(b.state);
      if (b.button == Button1 || b.button == Button3) {
        // The keyboard follows the mouse into the editor (for the value prompt).
        XSetInputFocus(mWindow->display, mWindow->window, RevertToParent, b.time);
        mod.L = b.button == Button1, mod.R = b.button == Button3;
        OnMouseDown(mPointerX, mPointerY, mod);
      } else if (b.button == Button4 || b.button == Button5) {
        OnMouseWheel(mPointerX, mPointerY, mod, b.button == Button4 ? 1.0f : -1.0f);
      }
      break;
    }
    case ButtonRelease: {
      const XButtonEvent& b = event.xbutton;
      if (b.button != Button1 && b.button != Button3) break;
      mPointerX = static_cast<float>(b.x) / s, mPointerY = static_cast<float>(b.y) / s;
      IMouseMod mod = Modifiers(b.state);
      mod.L = b.button == Button1, mod.R = b.button == Button3;
      OnMouseUp(mPointerX, mPointerY, mod);
      break;
    }
    case MotionNotify: {
      const XMotionEvent& m = event.xmotion;
      mPointerX = static_cast<float>(m.x) / s, mPointerY = static_cast<float>(m.y) / s;
      OnMouseMove(mPointerX, mPointerY, Modifiers(m.state));
      break;
    }
    case DestroyNotify:
      // A host that destroys its window before closing the editor: drawing into the dead
      // window would only stall in the GL driver.
      if (event.xdestroywindow.window == mWindow->window) mWindow->destroyed = true;
      break;
    case LeaveNotify:
      if (event.xcrossing.mode == NotifyNormal) OnMouseOut();
      break;
    case KeyPress: {
      char text[8] = {};
      KeySym keysym = NoSymbol;
      XLookupString(&event.xkey, text, sizeof(text), &keysym, nullptr);
      if (OnKeyDown(mPointerX, mPointerY, KeyPressFromX(keysym, event.xkey.state))) break;
      // Not ours: the parent's (a host's shortcuts, the standalone's accelerators).
      XKeyEvent forwarded = event.xkey;
      forwarded.window = mWindow->parent;
      forwarded.subwindow = mWindow->window;
      XSendEvent(mWindow->display, mWindow->parent, False, KeyPressMask, reinterpret_cast<XEvent*>(&forwarded));
      XFlush(mWindow->display);
      break;
    }
    default:
      break;
  }
}

void IGraphicsLinux::OnFrame() {
  ProcessEvents();
  if (!mFrameTimer) return;  // the connection is gone
  mFrameGuard.Run([this] {
    OnFrameTick();
    const bool draw = IsDirty();
    if (draw || mExposed) DrawFrame(draw);
  });
}

void IGraphicsLinux::DrawFrame(bool draw, RgbaImage* capture) {
  const detail::CurrentContextKeeper keep;
  if (!mWindow->MakeCurrent()) return;
  detail::X11Window& w = *mWindow;
  if (mCanvas.Made()) {
    mCanvas.Bind();
    if (draw) Draw();
    if (capture) *capture = mCanvas.Read();
    ShowCanvas();
  } else {
    SetAllControlsDirty();
    Draw();
    if (capture) {
      glReadBuffer(GL_BACK);
      *capture = ReadFramebuffer(w.widthPx, w.heightPx);
    }
    glXSwapBuffers(w.display, w.window);
  }
  mExposed = false;
}

void IGraphicsLinux::ShowCanvas() {
  detail::X11Window& w = *mWindow;
  const IRECT window(0.0f, 0.0f, static_cast<float>(Width()), static_cast<float>(Height()));
  IRECT changed;
  for (const IRECT& area : DrawnAreas()) changed = changed.Union(area);
  // Showing a part of the window costs the X server more per pixel than a swap does: only a
  // small part is shown on its own (copied into the back buffer, and shown from there).
  const bool small = !changed.Empty() && changed.W() * changed.H() <= kSmallPart * window.W() * window.H();
  if (!mExposed && w.copySubBuffer && small) {
    const PixelRect p = ToPixels(changed);
    mCanvas.CopyToWindow(p.x, p.y, p.width, p.height);
    w.copySubBuffer(w.display, w.window, p.x, p.y, p.width, p.height);
    return;
  }
  mCanvas.CopyToWindow();
  glXSwapBuffers(w.display, w.window);
}

IGraphicsLinux::PixelRect IGraphicsLinux::ToPixels(const IRECT& area) const {
  const auto pixels = [this](float units) { return static_cast<int>(std::lround(units * mWindow->scale)); };
  const int left = pixels(area.L), top = pixels(area.T), right = pixels(area.R), bottom = pixels(area.B);
  return {left, mWindow->heightPx - bottom, right - left, bottom - top};  // OpenGL's rows run bottom to top
}

RgbaImage IGraphicsLinux::Capture() {
  RgbaImage image;
  DrawFrame(true, &image);
  return image;
}

bool IGraphicsLinux::CaptureToPng(const std::filesystem::path& path) { return WritePng(path, Capture()); }

void IGraphicsLinux::SetPlatformCursorHidden(bool hide) {
  detail::X11Window& w = *mWindow;
  if (!hide) {
    XUndefineCursor(w.display, w.window);
    return;
  }
  if (!w.invisibleCursor) {
    const char empty[1] = {0};
    const Pixmap pixmap = XCreateBitmapFromData(w.display, w.window, empty, 1, 1);
    XColor black{};
    w.invisibleCursor = XCreatePixmapCursor(w.display, pixmap, pixmap, &black, &black, 0, 0);
    XFreePixmap(w.display, pixmap);
  }
  XDefineCursor(w.display, w.window, w.invisibleCursor);
}

}  // namespace iplug::igraphics
