#pragma once
// The plug-in's editor opened off screen: the editor installed as the deliverables install
// it, but drawn by the NanoVG back end into an EGL surface (Mesa's llvmpipe, no display)
// at a given scale; a frame is drawn and read back as RGBA.
#include <cmath>
#include <memory>

#include "Editor.h"
#include "EditorConstants.h"
#include "IGraphics.h"
#include "NanoVGBackend.h"
#include "OffscreenSurface.h"
#include "OrvelNormalizer.h"

namespace orveltest {

class OffscreenEditor {
 public:
  OffscreenEditor(OrvelNormalizer& plug, float scale = 1.0f)
      : mPlug(plug),
        mSurface(iplug::OffscreenSurface::Create(Pixels(orvelui::kEditorWidth, scale),
                                                 Pixels(orvelui::kEditorHeight, scale))) {
    if (!mSurface) return;
    orvelui::InstallEditor(plug);
    plug.mMakeGraphicsFunc = [&plug, scale](const iplug::EditorWindowHost&)
        -> std::unique_ptr<iplug::igraphics::IGraphics> {
      std::unique_ptr<iplug::igraphics::NanoVGBackend> backend = iplug::igraphics::NanoVGBackend::Create();
      if (!backend) return nullptr;
      return std::make_unique<iplug::igraphics::IGraphics>(plug, orvelui::kEditorWidth, orvelui::kEditorHeight,
                                                           orvelui::kEditorFps, scale, std::move(backend));
    };
    mUI = plug.OpenWindow({});
  }
  ~OffscreenEditor() {
    if (mSurface) mSurface->MakeCurrent();
    mPlug.CloseWindow();  // the back end goes while its context is current
  }
  OffscreenEditor(const OffscreenEditor&) = delete;
  OffscreenEditor& operator=(const OffscreenEditor&) = delete;

  bool Ready() const { return mUI != nullptr; }
  iplug::igraphics::IGraphics& UI() const { return *mUI; }

  // Draws every control and reads the frame back.
  iplug::RgbaImage Render() {
    mSurface->MakeCurrent();
    mUI->SetAllControlsDirty();
    mUI->Draw();
    return mSurface->Read();
  }
  // Draws what changed since the last frame over it, as the editor window does, and reads
  // the frame back.
  iplug::RgbaImage Update() {
    mSurface->MakeCurrent();
    mUI->Draw();
    return mSurface->Read();
  }

 private:
  static int Pixels(int units, float scale) {
    return static_cast<int>(std::lround(static_cast<float>(units) * scale));
  }

  OrvelNormalizer& mPlug;
  std::unique_ptr<iplug::OffscreenSurface> mSurface;
  iplug::igraphics::IGraphics* mUI = nullptr;
};

}  // namespace orveltest
