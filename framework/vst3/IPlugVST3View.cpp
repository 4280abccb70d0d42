#include "IPlugVST3View.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "EditorWindowHost.h"
#include "HostShield.h"
#include "IPlugVST3.h"
#include "RunLoopEvents.h"
#include "RunLoopTimers.h"
#include "ScreenScale.h"
#include "Vst3Keys.h"

namespace iplug {

using Steinberg::kInternalError;
using Steinberg::kInvalidArgument;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;
using Steinberg::kResultTrue;

IPlugVST3View::IPlugVST3View(IPlugVST3& effect) : mEffect(effect) { mEffect.addRef(); }

IPlugVST3View::~IPlugVST3View() {
  Close();
  mFrame = nullptr;
  mEffect.release();
}

Steinberg::tresult PLUGIN_API IPlugVST3View::queryInterface(const Steinberg::TUID interfaceId, void** obj) noexcept {
  if (!obj) return kInvalidArgument;
  using Steinberg::FUnknownPrivate::iidEqual;
  *obj = nullptr;
  if (iidEqual(interfaceId, Steinberg::FUnknown::iid) || iidEqual(interfaceId, Steinberg::IPlugView::iid))
    *obj = static_cast<Steinberg::IPlugView*>(this);
  else if (iidEqual(interfaceId, Steinberg::IPlugViewContentScaleSupport::iid))
    *obj = static_cast<Steinberg::IPlugViewContentScaleSupport*>(this);
  if (!*obj) return Steinberg::kNoInterface;
  addRef();
  return kResultOk;
}

Steinberg::uint32 PLUGIN_API IPlugVST3View::addRef() noexcept { return ++mRefCount; }

Steinberg::uint32 PLUGIN_API IPlugVST3View::release() noexcept {
  const Steinberg::uint32 left = --mRefCount;
  if (left == 0) delete this;
  return left;
}

Steinberg::tresult PLUGIN_API IPlugVST3View::isPlatformTypeSupported(Steinberg::FIDString type) noexcept {
  return type && std::strcmp(type, Steinberg::kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

Steinberg::tresult PLUGIN_API IPlugVST3View::attached(void* parent, Steinberg::FIDString type) noexcept {
  return Shield<tresult>(kInternalError, [&]() -> tresult {
    if (isPlatformTypeSupported(type) != kResultTrue || mParent != 0) return kResultFalse;
    const auto window = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(parent));
    if (window == 0) return kInvalidArgument;
    const Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop = RunLoop();
    if (!runLoop) return kResultFalse;
    mTimers = std::make_unique<RunLoopTimers>(runLoop);
    mEvents = std::make_unique<RunLoopEvents>(runLoop);
    mParent = window;
    if (Open()) return kResultOk;
    Close();
    return kResultFalse;
  });
}

Steinberg::tresult PLUGIN_API IPlugVST3View::removed() noexcept {
  if (mParent == 0) return kResultFalse;
  Close();
  return kResultOk;
}

void IPlugVST3View::Close() noexcept {
  mEffect.CloseEditor(*this);
  mTimers.reset();
  mEvents.reset();
  mParent = 0;
}

bool IPlugVST3View::Open() {
  EditorWindowHost host;
  host.parent = mParent;
  host.timers = mTimers.get();
  host.events = mEvents.get();
  host.screenScale = Scale();
  return mEffect.OpenEditor(*this, host);
}

Steinberg::IPtr<Steinberg::Linux::IRunLoop> IPlugVST3View::RunLoop() const {
  if (mFrame) {
    Steinberg::FUnknownPtr<Steinberg::Linux::IRunLoop> fromFrame(mFrame);
    if (fromFrame) return fromFrame;
  }
  return mEffect.HostRunLoop();
}

float IPlugVST3View::Scale() {
  if (mContentScale > 0.0f) return mContentScale;
  if (mScreenScale <= 0.0f) mScreenScale = DefaultScreenScale();
  return mScreenScale;
}

Steinberg::ViewRect IPlugVST3View::Size() {
  const float scale = Scale();
  return Steinberg::ViewRect(0, 0, ScaledPixels(mEffect.EditorWidth(), scale), ScaledPixels(mEffect.EditorHeight(), scale));
}

Steinberg::tresult PLUGIN_API IPlugVST3View::onWheel(float) noexcept { return kResultFalse; }

Steinberg::tresult PLUGIN_API IPlugVST3View::onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                                                       Steinberg::int16 modifiers) noexcept {
  return Shield<tresult>(kResultFalse, [&] {
    igraphics::IGraphics* editor = mParent != 0 ? mEffect.Editor() : nullptr;
    if (!editor) return kResultFalse;
    return editor->OnKeyDown(0.0f, 0.0f, KeyPressFromVst3(key, keyCode, modifiers)) ? kResultTrue : kResultFalse;
  });
}

Steinberg::tresult PLUGIN_API IPlugVST3View::onKeyUp(Steinberg::char16, Steinberg::int16, Steinberg::int16) noexcept {
  return kResultFalse;
}

Steinberg::tresult PLUGIN_API IPlugVST3View::getSize(Steinberg::ViewRect* size) noexcept {
  if (!size) return kInvalidArgument;
  return Shield<tresult>(kInternalError, [&] {
    *size = Size();
    return kResultOk;
  });
}

Steinberg::tresult PLUGIN_API IPlugVST3View::onSize(Steinberg::ViewRect* newSize) noexcept {
  if (!newSize) return kInvalidArgument;
  return Shield<tresult>(kInternalError, [&] {
    const Steinberg::ViewRect size = Size();
    return newSize->getWidth() == size.getWidth() && newSize->getHeight() == size.getHeight() ? kResultTrue
                                                                                              : kResultFalse;
  });
}

Steinberg::tresult PLUGIN_API IPlugVST3View::onFocus(Steinberg::TBool) noexcept { return kResultOk; }

Steinberg::tresult PLUGIN_API IPlugVST3View::setFrame(Steinberg::IPlugFrame* frame) noexcept {
  mFrame = frame;
  return kResultOk;
}

Steinberg::tresult PLUGIN_API IPlugVST3View::canResize() noexcept { return kResultFalse; }

Steinberg::tresult PLUGIN_API IPlugVST3View::checkSizeConstraint(Steinberg::ViewRect* rect) noexcept {
  if (!rect) return kInvalidArgument;
  return Shield<tresult>(kInternalError, [&] {
    const Steinberg::ViewRect size = Size();
    rect->right = rect->left + size.getWidth();
    rect->bottom = rect->top + size.getHeight();
    return kResultTrue;
  });
}

Steinberg::tresult PLUGIN_API IPlugVST3View::setContentScaleFactor(ScaleFactor factor) noexcept {
  if (!(factor >= kMinContentScale && factor <= kMaxContentScale)) return kResultFalse;
  return Shield<tresult>(kInternalError, [&]() -> tresult {
    const float before = Scale();
    mContentScale = factor;
    if (mParent == 0 || factor == before) return kResultTrue;
    mEffect.CloseEditor(*this);
    if (!Open()) {
      // The editor comes back at the scale it had; failing that, the view is closed.
      mContentScale = before;
      if (!Open()) Close();
      return kResultFalse;
    }
    if (mFrame) {
      Steinberg::ViewRect size = Size();
      mFrame->resizeView(this, &size);
    }
    return kResultTrue;
  });
}

}  // namespace iplug
