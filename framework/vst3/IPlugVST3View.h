#pragma once
// The editor's view inside a VST3 host's window (IPlugView for the platform's windows: X11
// window ids on Linux, HWNDs on Windows): the plug-in's editor opens as a child of the
// host's window at attached and closes at removed. Its timers (and on Linux the watch on its
// X connection) run on the platform's view loop (ViewPlatform.h): the host's Linux run loop,
// taken from the frame given in setFrame, else from the host context; on Windows Win32
// timers of the view's own. Made at attached, all gone at removed. The editor has a fixed
// size: width x height editor units (the plug-in's configuration) at the view's scale, which
// is the host's content scale once it set one, else the screen's (the display's own on
// Linux, the host window's DPI on Windows); getSize reports that size in pixels before and
// after attached, and attached asks the frame to resize when the host's window is on a
// screen of another scale than getSize assumed. A new content scale on an open view reopens
// the editor at that scale and asks the frame to resize.
//
// The view holds a reference to its effect. One view of an effect has the editor open at a
// time. User-interface thread; every entry point catches everything.
#include <atomic>
#include <cstdint>
#include <memory>

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

namespace iplug {

class IPlugVST3;
class ViewLoop;

// Content scales a view takes; others are refused.
constexpr float kMinContentScale = 0.5f;
constexpr float kMaxContentScale = 4.0f;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"  // deleted by release() only
class IPlugVST3View final : public Steinberg::IPlugView, public Steinberg::IPlugViewContentScaleSupport {
 public:
  using tresult = Steinberg::tresult;

  // Holds a reference to the effect until the view is deleted. The new view carries one
  // reference, which goes to the caller.
  explicit IPlugVST3View(IPlugVST3& effect);

  // --- FUnknown ---
  tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** obj) noexcept override;
  Steinberg::uint32 PLUGIN_API addRef() noexcept override;
  Steinberg::uint32 PLUGIN_API release() noexcept override;

  // --- IPlugView ---
  // Only the platform's: kPlatformTypeX11EmbedWindowID on Linux, kPlatformTypeHWND on Windows.
  tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) noexcept override;
  // parent: the host's window (an X window id, an HWND). Fails, with nothing left open, for
  // another platform type, a null or invalid window, without a loop (a Linux host without a
  // run loop), while open, or when the effect's editor is open in another view.
  tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) noexcept override;
  tresult PLUGIN_API removed() noexcept override;
  // The mouse wheel reaches the editor's window from the window system: the host's is not used.
  tresult PLUGIN_API onWheel(float distance) noexcept override;
  // A key the host passes on: to the open editor (the value prompt); true only when used.
  tresult PLUGIN_API onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers) noexcept override;
  tresult PLUGIN_API onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers) noexcept override;
  tresult PLUGIN_API getSize(Steinberg::ViewRect* size) noexcept override;
  // The fixed size is taken, any other refused; the window keeps its size either way.
  tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) noexcept override;
  tresult PLUGIN_API onFocus(Steinberg::TBool state) noexcept override;
  tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) noexcept override;
  tresult PLUGIN_API canResize() noexcept override;
  // Any rectangle becomes the fixed size at its top-left corner.
  tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) noexcept override;

  // --- IPlugViewContentScaleSupport ---
  // factor: pixels per editor unit, kMinContentScale..kMaxContentScale; others are refused.
  tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) noexcept override;

  // Pixels per editor unit.
  float Scale();
  // Closes the editor and ends its loop; the view stays, no longer attached (the effect
  // terminating under an open view).
  void Close() noexcept;

 private:
  ~IPlugVST3View();
  Steinberg::ViewRect Size();
  // Opens the effect's editor in mParent at the current scale.
  bool Open();

  std::atomic<Steinberg::uint32> mRefCount{1};
  IPlugVST3& mEffect;  // held reference
  Steinberg::IPtr<Steinberg::IPlugFrame> mFrame;
  std::unique_ptr<ViewLoop> mLoop;  // while attached
  std::uintptr_t mParent = 0;       // the host's window while attached, 0 otherwise
  float mContentScale = 0.0f;       // the host's; 0 until it sets one
  float mScreenScale = 0.0f;        // the screen's: looked up when first needed, and at attached
};
#pragma GCC diagnostic pop

}  // namespace iplug
