#pragma once
// A user-interface context on the recording back end, for an editor delegate with three
// parameters, a recording host and a clock driven by hand; and a probe control that logs
// every event it gets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeClock.h"
#include "IControl.h"
#include "IEditorDelegate.h"
#include "IGraphics.h"
#include "IKnobControlBase.h"
#include "RecordingBackend.h"
#include "RecordingHost.h"

namespace orveltest {

enum EProbeParams { kProbeGain = 0, kProbeSwitch, kProbeChoice, kNumProbeParams };

class ProbeDelegate : public iplug::IEditorDelegate {
 public:
  ProbeDelegate() : iplug::IEditorDelegate(kNumProbeParams) {
    GetParam(kProbeGain)->InitDouble("Gain", 0.0, -24.0, 24.0, 0.1, "dB");
    GetParam(kProbeSwitch)->InitBool("Switch", false);
    GetParam(kProbeChoice)->InitEnum("Choice", 1, {"A", "B", "C", "D"});
  }
};

// Every event, as "name:event"; shared by the probes of a test and outliving them.
using EventLog = std::vector<std::string>;

class Probe : public iplug::igraphics::IControl {
 public:
  Probe(const iplug::igraphics::IRECT& bounds, std::string name, EventLog& log,
        int paramIdx = iplug::igraphics::kNoParameter)
      : IControl(bounds, paramIdx), mName(std::move(name)), mLog(log) {}

  void OnMouseDown(float, float, const iplug::igraphics::IMouseMod& mod) override {
    Log(mod.R ? "down-right" : "down");
    if (onDown) onDown();
  }
  void OnMouseUp(float, float, const iplug::igraphics::IMouseMod&) override { Log("up"); }
  void OnMouseDrag(float, float, float, float, const iplug::igraphics::IMouseMod&) override { Log("drag"); }
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override {
    Log("dbl");
    IControl::OnMouseDblClick(x, y, mod);
  }
  void OnMouseWheel(float, float, const iplug::igraphics::IMouseMod&, float) override { Log("wheel"); }
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override {
    Log("over");
    IControl::OnMouseOver(x, y, mod);
  }
  void OnMouseOut() override {
    Log("out");
    IControl::OnMouseOut();
  }
  void OnPopupMenuSelection(iplug::igraphics::IPopupMenu* menu, int) override {
    Log(menu ? "menu-chosen" : "menu-dismissed");
  }
  void Draw(iplug::igraphics::IGraphics& g) override { g.FillRect(iplug::igraphics::IColor(), mRECT); }

  std::function<void()> onDown;  // runs inside OnMouseDown, after the log entry

 private:
  void Log(const char* event) { mLog.push_back(mName + ":" + event); }
  std::string mName;
  EventLog& mLog;
};

class UIFixture : public testing::Test {
 protected:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;

  UIFixture() {
    delegate.SetHostConnection(&host);
    graphics.SetClock(clock);
  }

  // Attaches a probe and returns it.
  Probe* AddProbe(const iplug::igraphics::IRECT& bounds, const char* name,
                  int paramIdx = iplug::igraphics::kNoParameter) {
    return static_cast<Probe*>(graphics.AttachControl(new Probe(bounds, name, log, paramIdx)));
  }
  void Press(float x, float y, iplug::igraphics::IMouseMod mod = iplug::igraphics::IMouseMod(true)) {
    graphics.OnMouseDown(x, y, mod);
  }
  void Release(float x, float y, iplug::igraphics::IMouseMod mod = iplug::igraphics::IMouseMod(true)) {
    graphics.OnMouseUp(x, y, mod);
  }
  void Click(float x, float y, iplug::igraphics::IMouseMod mod = iplug::igraphics::IMouseMod(true)) {
    Press(x, y, mod);
    Release(x, y, mod);
  }
  void Key(int vk, const char* utf8 = nullptr) {
    graphics.OnKeyDown(0.0f, 0.0f, iplug::igraphics::IKeyPress(utf8, vk));
  }
  void Type(const std::string& text) {
    for (char c : text) {
      const char s[2] = {c, '\0'};
      Key(iplug::igraphics::kVKNone, s);
    }
  }
  // The kinds of the host events, as "B3", "P3", "E3" (begin, perform, end of parameter 3).
  std::vector<std::string> Gestures() const {
    std::vector<std::string> out;
    for (const HostEvent& e : host.events) {
      const char* kind = e.kind == HostEvent::kBegin     ? "B"
                         : e.kind == HostEvent::kPerform ? "P"
                         : e.kind == HostEvent::kEnd     ? "E"
                                                         : "?";
      out.push_back(kind + std::to_string(e.value));
    }
    return out;
  }
  double Plain(int paramIdx) const { return delegate.GetParam(paramIdx)->Value(); }
  // Draws a whole frame and returns what it drew.
  std::vector<iplug::igraphics::DrawCall> Frame() {
    graphics.SetAllControlsDirty();
    backend->Clear();
    graphics.Draw();
    return backend->Calls();
  }
  std::vector<iplug::igraphics::DrawCall> FrameCallsOf(iplug::igraphics::EDrawOp op) {
    Frame();
    return backend->CallsOf(op);
  }

  ProbeDelegate delegate;
  RecordingHost host;
  FakeClock clock;
  EventLog log;
  iplug::igraphics::RecordingBackend* backend = new iplug::igraphics::RecordingBackend;
  iplug::igraphics::IGraphics graphics{delegate, kWidth, kHeight,
                                       60,       1.0f,   std::unique_ptr<iplug::igraphics::IDrawBackend>(backend)};
};

}  // namespace orveltest
