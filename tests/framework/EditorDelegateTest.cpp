#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "IEditorDelegate.h"
#include "RecordingGraphics.h"
#include "RecordingHost.h"
#include "TestPlugin.h"

namespace {

using orveltest::HostEvent;
using orveltest::kTestChoice;
using orveltest::kTestGain;
using orveltest::Notification;
using orveltest::TestPlugin;
using orveltest::UIEvent;
using orveltest::UILog;

class EditorDelegate : public testing::Test {
 protected:
  EditorDelegate() {
    plug.SetHostConnection(&host);
    plug.mMakeGraphicsFunc = orveltest::MakeRecordingGraphicsFunc(ui, plug);
    plug.mLayoutFunc = [this](iplug::igraphics::IGraphics* g) {
      static_cast<orveltest::RecordingGraphics*>(g)->RecordLayout();
      if (layoutThrows) throw std::runtime_error("layout failed");
    };
  }
  UILog ui;
  orveltest::RecordingHost host;
  TestPlugin plug;
  bool layoutThrows = false;
};

TEST_F(EditorDelegate, AnEditorEditIsBracketedAndTellsTheHostTheStoredValue) {
  plug.BeginInformHostOfParamChangeFromUI(kTestChoice);
  plug.SendParameterValueFromUI(kTestChoice, 0.4);  // 1.2 is stored as 1
  plug.EndInformHostOfParamChangeFromUI(kTestChoice);

  const std::vector<HostEvent> expected = {
      {HostEvent::kBegin, kTestChoice}, {HostEvent::kPerform, kTestChoice, 1.0 / 3.0}, {HostEvent::kEnd, kTestChoice}};
  EXPECT_EQ(host.events, expected);
  const std::vector<Notification> notified = {{Notification::kChange, kTestChoice, iplug::kUI},
                                              {Notification::kChangeUI, kTestChoice, iplug::kUI}};
  EXPECT_EQ(plug.notifications, notified);
  EXPECT_EQ(plug.GetParam(kTestChoice)->Value(), 1.0);
}

TEST_F(EditorDelegate, EditsOfUnknownParametersReachNeitherHostNorPlugin) {
  for (int paramIdx : {-1, static_cast<int>(orveltest::kNumTestParams)}) {
    plug.BeginInformHostOfParamChangeFromUI(paramIdx);
    plug.SendParameterValueFromUI(paramIdx, 0.5);
    plug.EndInformHostOfParamChangeFromUI(paramIdx);
  }
  EXPECT_TRUE(host.events.empty());
  EXPECT_TRUE(plug.notifications.empty());
}

TEST_F(EditorDelegate, WithoutAHostAnEditIsStillStoredAndNotified) {
  plug.SetHostConnection(nullptr);
  plug.BeginInformHostOfParamChangeFromUI(kTestGain);
  plug.SendParameterValueFromUI(kTestGain, 0.75);
  plug.EndInformHostOfParamChangeFromUI(kTestGain);
  EXPECT_EQ(plug.GetParam(kTestGain)->Value(), 12.0);
  EXPECT_EQ(plug.notifications.size(), 2u);
}

TEST_F(EditorDelegate, OpeningTheEditorLaysItOutAndShowsEveryValue) {
  EXPECT_EQ(plug.GetUI(), nullptr);
  plug.GetParam(kTestGain)->Set(12.0);
  iplug::igraphics::IGraphics* opened = plug.OpenWindow({});
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(plug.GetUI(), opened);
  const std::vector<UIEvent::EKind> kinds = {UIEvent::kLayout, UIEvent::kValue, UIEvent::kValue, UIEvent::kValue};
  EXPECT_EQ(ui.Kinds(), kinds);
  EXPECT_EQ(ui.events[1].paramIdx, kTestGain);
  EXPECT_EQ(ui.events[1].normalized, 0.75);
  for (int i = 0; i < orveltest::kNumTestParams; ++i)
    EXPECT_EQ(plug.notifications[static_cast<std::size_t>(i)],
              (Notification{Notification::kChangeUI, i, iplug::kDelegate}));
  EXPECT_TRUE(host.events.empty());

  EXPECT_EQ(plug.OpenWindow({}), opened);  // already open: no second layout
  EXPECT_EQ(ui.Count(UIEvent::kLayout), 1);

  plug.CloseWindow();
  EXPECT_EQ(plug.GetUI(), nullptr);
  EXPECT_EQ(ui.Count(UIEvent::kDestroyed), 1);
}

TEST_F(EditorDelegate, TheHostsWindowLoopAndScaleReachTheGraphicsFunction) {
  iplug::EditorWindowHost seen;
  plug.mMakeGraphicsFunc = [this, &seen](const iplug::EditorWindowHost& window) {
    seen = window;
    return std::make_unique<orveltest::RecordingGraphics>(ui, plug);
  };
  ASSERT_NE(plug.OpenWindow({.parent = 0x1234, .screenScale = 2.0f}), nullptr);
  EXPECT_EQ(seen.parent, 0x1234u);
  EXPECT_EQ(seen.screenScale, 2.0f);
}

TEST_F(EditorDelegate, NoEditorOpensWithoutAGraphicsFunctionOrWhenTheLayoutFails) {
  plug.mMakeGraphicsFunc = [](const iplug::EditorWindowHost&) { return nullptr; };  // no display
  EXPECT_EQ(plug.OpenWindow({}), nullptr);

  plug.mMakeGraphicsFunc = nullptr;
  EXPECT_EQ(plug.OpenWindow({}), nullptr);

  plug.mMakeGraphicsFunc = orveltest::MakeRecordingGraphicsFunc(ui, plug);
  layoutThrows = true;
  EXPECT_THROW(plug.OpenWindow({}), std::runtime_error);
  EXPECT_EQ(plug.GetUI(), nullptr);
  EXPECT_EQ(ui.Count(UIEvent::kDestroyed), 1);
}

TEST_F(EditorDelegate, ValuesSentWithoutAnEditorOnlyNotifyThePlugin) {
  plug.SendCurrentParamValuesFromDelegate();
  EXPECT_TRUE(ui.events.empty());
  EXPECT_EQ(plug.notifications.size(), static_cast<std::size_t>(orveltest::kNumTestParams));
}

TEST_F(EditorDelegate, HostChangesAreStoredAtOnceAndReachTheEditorSideAtTheNextTick) {
  ASSERT_NE(plug.OpenWindow({}), nullptr);
  ui.events.clear();
  plug.notifications.clear();

  plug.SetParameterValueFromHost(kTestGain, 0.25);
  plug.SetParameterValueFromHost(kTestGain, 0.75);  // coalesced with the first
  EXPECT_EQ(plug.GetParam(kTestGain)->Value(), 12.0);
  EXPECT_TRUE(plug.notifications.empty());

  plug.OnTimer();
  ASSERT_EQ(ui.events.size(), 1u);
  EXPECT_EQ(ui.events[0].kind, UIEvent::kValue);
  EXPECT_EQ(ui.events[0].normalized, 0.75);
  const std::vector<Notification> notified = {{Notification::kChange, kTestGain, iplug::kHost},
                                              {Notification::kChangeUI, kTestGain, iplug::kHost},
                                              {Notification::kIdle}};
  EXPECT_EQ(plug.notifications, notified);
  EXPECT_TRUE(host.events.empty());  // never echoed back to the host

  plug.OnTimer();
  EXPECT_EQ(plug.notifications.size(), 4u);
  EXPECT_EQ(plug.notifications.back(), Notification{Notification::kIdle});
}

}  // namespace
