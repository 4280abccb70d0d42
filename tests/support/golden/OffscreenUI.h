#pragma once
// A user-interface context on the NanoVG back end, drawn off screen (EGL surfaceless) at a
// given scale with the two embedded fonts loaded; a frame is drawn and read back as RGBA.
// Its editor delegate has no parameters unless the test gives one that outlives it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "IEditorDelegate.h"
#include "IGraphics.h"
#include "NanoVGBackend.h"
#include "OffscreenSurface.h"

namespace orveltest {

class OffscreenUI {
 public:
  OffscreenUI(int width, int height, float scale, bool withStencil = true,
              iplug::IEditorDelegate* otherDelegate = nullptr)
      : surface(iplug::OffscreenSurface::Create(static_cast<int>(std::lround(static_cast<float>(width) * scale)),
                                                static_cast<int>(std::lround(static_cast<float>(height) * scale)),
                                                withStencil)) {
    if (!surface) return;
    std::unique_ptr<iplug::igraphics::NanoVGBackend> nanovg = iplug::igraphics::NanoVGBackend::Create();
    if (!nanovg) return;
    backend = nanovg.get();
    graphics = std::make_unique<iplug::igraphics::IGraphics>(otherDelegate ? *otherDelegate : delegate, width, height,
                                                             60, scale, std::move(nanovg));
    graphics->LoadFont("Roboto", "Roboto-Regular.ttf");
    graphics->LoadFont("Roboto-Bold", "Roboto-Bold.ttf");
  }
  ~OffscreenUI() {
    if (surface) surface->MakeCurrent();
    graphics.reset();  // the back end goes while its context is current
  }
  bool Ready() const { return graphics != nullptr; }

  // Draws every control and reads the frame back.
  iplug::RgbaImage Render() {
    surface->MakeCurrent();
    graphics->SetAllControlsDirty();
    graphics->Draw();
    return surface->Read();
  }
  // Draws what changed over the last frame and reads the frame back.
  iplug::RgbaImage Update() {
    surface->MakeCurrent();
    graphics->Draw();
    return surface->Read();
  }

  iplug::IEditorDelegate delegate{0};
  std::unique_ptr<iplug::OffscreenSurface> surface;
  iplug::igraphics::NanoVGBackend* backend = nullptr;
  std::unique_ptr<iplug::igraphics::IGraphics> graphics;
};

}  // namespace orveltest
