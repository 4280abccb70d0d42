#pragma once
// One plug-in instance (in a fresh temporary home) as the editor delegate of a user-interface
// context on the recording back end, editor-sized, for tests of single controls: attach a
// control, set the history or the parameters, draw a frame and look at what was drawn. The
// language is English during the test and Czech again afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EditorConstants.h"
#include "FakeClock.h"
#include "IGraphics.h"
#include "OrvelNormalizer.h"
#include "RecordingBackend.h"
#include "TempHome.h"

namespace orveltest {

using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;

class ControlFixture : public testing::Test {
 protected:
  ControlFixture() {
    orvelui::gLang.store(orvelui::kLangEnglish);
    graphics.SetClock(clock);
    graphics.EnableTooltips(true);  // as the layout does: mouse-over too
  }
  ~ControlFixture() override { orvelui::gLang.store(orvelui::kLangCzech); }

  template <class Control>
  Control* Attach(Control* control, int tag = iplug::igraphics::kNoTag) {
    return static_cast<Control*>(graphics.AttachControl(control, tag));
  }
  void SetParam(int paramIdx, double plain) { plug->GetParam(paramIdx)->Set(plain); }

  // Draws a whole frame and returns what it drew.
  std::vector<DrawCall> Frame() {
    graphics.SetAllControlsDirty();
    backend->Clear();
    graphics.Draw();
    return backend->Calls();
  }
  std::vector<DrawCall> FrameCallsOf(EDrawOp op) {
    Frame();
    return backend->CallsOf(op);
  }
  // The texts of the last frame, in drawing order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const DrawCall& c : backend->CallsOf(EDrawOp::Text)) texts.push_back(c.text);
    return texts;
  }
  // The last frame's text call with that text; fails the test when there is none.
  DrawCall TextCall(const std::string& text) const {
    const std::vector<DrawCall> calls = backend->CallsOf(EDrawOp::Text);
    const auto it = std::find_if(calls.begin(), calls.end(), [&](const DrawCall& c) { return c.text == text; });
    EXPECT_NE(it, calls.end()) << "no text \"" << text << "\"";
    return it == calls.end() ? DrawCall{} : *it;
  }
  bool Drew(const std::string& text) const {
    const std::vector<std::string> texts = Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  TempHome home;
  std::unique_ptr<OrvelNormalizer> plug = CreatePluginInstance(iplug::InstanceInfo{});
  MeterHistory& history = plug->GetHistory();
  FakeClock clock;
  iplug::igraphics::RecordingBackend* backend = new iplug::igraphics::RecordingBackend;
  iplug::igraphics::IGraphics graphics{*plug, orvelui::kEditorWidth, orvelui::kEditorHeight, orvelui::kEditorFps,
                                       1.0f, std::unique_ptr<iplug::igraphics::IDrawBackend>(backend)};
};

}  // namespace orveltest
