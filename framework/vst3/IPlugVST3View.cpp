#include "IPlugVST3View.h"

#include <cmath>
#include <cstdint>

#include "EditorWindowHost.h"
#include "HostShield.h"
#include "IPlugVST3.h"
#include "ViewPlatform.h"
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
  return IsViewPlatformType(type) ? kResultTrue : kResultFalse;
}

Steinberg::tresult PLUGIN_API IPlugVST3View::attached(void* parent, Steinberg::FIDString type) noexcept {
  return Shield<tresult>(kInternalError, [&]() -> tresult {
    if (isPlatformTypeSupported(type) != kResultTrue || mParent != 0) return kResultFalse;
    const auto window = reinterpret_cast<std::uintptr_t>(parent);
    if (window == 0) return kInvalidArgument;
    mLoop = MakeViewLoop(mFrame, mEffect.HostContext());
    if (!mLoop) return kResultFalse;
    mParent = window;
    const Steinberg::ViewRect assumed = Size();
    mScreenScale = ScreenScaleForView(window);
    if (!Open()) {
      Close();
      return kResultFalse;
    }
    if (Steinberg::ViewRect size = Size(); mFrame && (size.getWidth() != assumed.getWidth() ||
                                                       size.getHeight() != assumed.getHeight()))
      mFrame->resizeView(this, &size);
    return kResultOk;
  });
}

Steinberg::tresult PLUGIN_API IPlugVST3View::removed() noexcept {
  if (mParent == 0) return kResultFalse;
  Close();
  return kResultOk;
}

void IPlugVST3View::Close() noexcept {
  mEffect.CloseEditor(*this);
  mLoop.reset();
  mParent = 0;
}

bool IPlugVST3View::Open() {
  EditorWindowHost host;
  host.parent = mParent;
  host.timers = &mLoop->Timers();
  host.events = &mLoop->Events();
  host.screenScale = Scale();
  return mEffect.OpenEditor(*this, host);
}

float IPlugVST3View::Scale() {
  if (mContentScale > 0.0f) return mContentScale;
  if (mScreenScale <= 0.0f) mScreenScale = ScreenScaleForView(mParent);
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
