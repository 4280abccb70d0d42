#pragma once
// A plug-in instance in a fresh temporary home, with a recording host, a recording editor
// that tests open on demand, and a clock driven by hand. The language starts Czech and is
// set back to Czech afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "FakeClock.h"
#include "OrvelNormalizer.h"
#include "RecordingGraphics.h"
#include "RecordingHost.h"
#include "TempHome.h"

namespace orveltest {

class PluginFixture : public testing::Test {
 protected:
  PluginFixture() {
    orvelui::gLang.store(orvelui::kLangCzech);
    plug = CreatePluginInstance(iplug::InstanceInfo{});
    plug->SetHostConnection(&host);
    plug->SetClock(clock);
    plug->mMakeGraphicsFunc = MakeRecordingGraphicsFunc(ui, *plug);
  }
  ~PluginFixture() override { orvelui::gLang.store(orvelui::kLangCzech); }

  // Opens the editor and forgets what the opening sent to it.
  void OpenEditor() {
    ASSERT_NE(plug->OpenWindow({}), nullptr);
    ui.events.clear();
  }
  double Value(int paramIdx) const { return plug->GetParam(paramIdx)->Value(); }
  // A value set without any notification, as a test's starting point.
  void Preset(int paramIdx, double plain) { plug->GetParam(paramIdx)->Set(plain); }
  // An edit as a control makes it: one gesture around the new value.
  void EditInEditor(int paramIdx, double plain) {
    plug->BeginInformHostOfParamChangeFromUI(paramIdx);
    plug->SendParameterValueFromUI(paramIdx, plug->GetParam(paramIdx)->ToNormalized(plain));
    plug->EndInformHostOfParamChangeFromUI(paramIdx);
  }

  TempHome temp;  // first: the instance reads its settings file from here
  RecordingHost host;
  UILog ui;
  FakeClock clock;
  std::unique_ptr<OrvelNormalizer> plug;
};

}  // namespace orveltest
