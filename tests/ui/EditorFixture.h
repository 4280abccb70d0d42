#pragma once
// The plug-in's editor laid out as the deliverables install it, on the recording back end
// (624 x 496 units, no display), with a recording host, a clock driven by hand and a fresh
// temporary home. The language starts Czech and is set back to Czech afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Editor.h"
#include "EditorConstants.h"
#include "FakeClock.h"
#include "IGraphics.h"
#include "OrvelNormalizer.h"
#include "RecordingBackend.h"
#include "RecordingHost.h"
#include "TempHome.h"

namespace orveltest {

// The first attached control of the class whose rectangle is r; the test fails (an
// exception) when there is none.
template <typename Control>
Control& At(iplug::igraphics::IGraphics& ui, const iplug::igraphics::IRECT& r) {
  for (int i = 0; i < ui.NControls(); ++i)
    if (auto* c = dynamic_cast<Control*>(ui.GetControl(i)); c && c->GetRECT() == r) return *c;
  throw std::runtime_error("no control there");
}

class EditorFixture : public testing::Test {
 protected:
  using IControl = iplug::igraphics::IControl;
  using IMouseMod = iplug::igraphics::IMouseMod;
  using DrawCall = iplug::igraphics::DrawCall;
  using EDrawOp = iplug::igraphics::EDrawOp;

  EditorFixture() {
    orvelui::gLang.store(orvelui::kLangCzech);
    plug = CreatePluginInstance(iplug::InstanceInfo{});
    plug->SetHostConnection(&host);
    plug->SetClock(clock);
    orvelui::InstallEditor(*plug);
    plug->mMakeGraphicsFunc = [this](const iplug::EditorWindowHost&) {
      backend = new iplug::igraphics::RecordingBackend;
      auto ui = std::make_unique<iplug::igraphics::IGraphics>(
          *plug, orvelui::kEditorWidth, orvelui::kEditorHeight, orvelui::kEditorFps, 1.0f,
          std::unique_ptr<iplug::igraphics::IDrawBackend>(backend));
      ui->SetClock(clock);
      return ui;
    };
  }
  ~EditorFixture() override {
    plug->CloseWindow();
    orvelui::gLang.store(orvelui::kLangCzech);
  }

  // Opens the editor (again) and returns its context.
  iplug::igraphics::IGraphics& Open() {
    plug->CloseWindow();
    iplug::igraphics::IGraphics* opened = plug->OpenWindow({});
    EXPECT_NE(opened, nullptr);
    return *opened;
  }
  iplug::igraphics::IGraphics& UI() const { return *plug->GetUI(); }
  IControl* Tagged(int tag) const { return UI().GetControlWithTag(tag); }
  // The control under the tag as its class; the test fails (an exception) when there is none.
  template <typename Control>
  Control& TaggedAs(int tag) const {
    auto* control = dynamic_cast<Control*>(Tagged(tag));
    if (!control) throw std::runtime_error("no such control under tag " + std::to_string(tag));
    return *control;
  }

  // Mouse input as the window delivers it; the clock moves on a second after each click,
  // so that no two clicks make a double-click unless a test asks for one.
  void Press(float x, float y, IMouseMod mod = IMouseMod(true)) { UI().OnMouseDown(x, y, mod); }
  void Release(float x, float y, IMouseMod mod = IMouseMod(true)) { UI().OnMouseUp(x, y, mod); }
  void Move(float x, float y, IMouseMod mod = IMouseMod(true)) { UI().OnMouseMove(x, y, mod); }
  void Click(float x, float y, IMouseMod mod = IMouseMod(true)) {
    Press(x, y, mod);
    Release(x, y, mod);
    clock.AdvanceMs(1000);
  }
  void DoubleClick(float x, float y, IMouseMod mod = IMouseMod(true)) {
    Press(x, y, mod);
    Release(x, y, mod);
    clock.AdvanceMs(100);
    Click(x, y, mod);
  }
  void Wheel(float x, float y, float d, IMouseMod mod = IMouseMod()) { UI().OnMouseWheel(x, y, mod, d); }
  void ClickCentre(const IControl& control, IMouseMod mod = IMouseMod(true)) {
    Click(control.GetRECT().MW(), control.GetRECT().MH(), mod);
  }

  // Draws one frame of every control and returns what it drew.
  std::vector<DrawCall> Frame() {
    UI().SetAllControlsDirty();
    backend->Clear();
    UI().Draw();
    return backend->Calls();
  }
  // What one control draws.
  std::vector<DrawCall> DrawOf(IControl& control) {
    backend->Clear();
    control.Draw(UI());
    return backend->Calls();
  }
  static std::vector<DrawCall> Only(const std::vector<DrawCall>& calls, EDrawOp op) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
      if (c.op == op) out.push_back(c);
    return out;
  }
  static std::vector<std::string> Texts(const std::vector<DrawCall>& calls) {
    std::vector<std::string> out;
    for (const DrawCall& c : calls)
      if (c.op == EDrawOp::Text) out.push_back(c.text);
    return out;
  }

  double Value(int paramIdx) const { return plug->GetParam(paramIdx)->Value(); }
  // A value set without any notification, shown by the controls as the framework shows it.
  void SetPlain(int paramIdx, double plain) {
    plug->GetParam(paramIdx)->Set(plain);
    if (plug->GetUI()) plug->SendCurrentParamValuesFromDelegate();
  }

  TempHome temp;  // first: the instance reads its settings file from here
  RecordingHost host;
  FakeClock clock;
  std::unique_ptr<OrvelNormalizer> plug;
  iplug::igraphics::RecordingBackend* backend = nullptr;  // owned by the open context
};

}  // namespace orveltest
