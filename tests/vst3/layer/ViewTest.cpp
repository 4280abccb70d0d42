// The editor's view as a host drives it, with an editor that records what it was opened
// with and registers a frame timer and a connection watch the way the X11 window does:
// platform type, size and scale, the run loop from the frame or the host context, the idle
// timer, the host's context menu, keys from the host, and what terminate leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "IControl.h"
#include "IEventSource.h"
#include "IPlugVST3View.h"
#include "LayerFixture.h"
#include "RecordingGraphics.h"

namespace vst3test {
namespace {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IRECT;
using Steinberg::IPtr;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;
using Steinberg::kResultTrue;
using Steinberg::ViewRect;

const char* const kX11 = Steinberg::kPlatformTypeX11EmbedWindowID;
void* const kParent = reinterpret_cast<void*>(std::uintptr_t{0x2a00007});

// A control bound to a parameter, drawing nothing.
class Bound : public iplug::igraphics::IControl {
 public:
  Bound(const IRECT& bounds, int paramIdx) : IControl(bounds, paramIdx) {}
  void Draw(IGraphics&) override {}
};

// The editor as the window makes it: at the host's scale, with a frame timer and a watch
// on its connection.
class WindowLikeGraphics : public orveltest::RecordingGraphics {
 public:
  WindowLikeGraphics(orveltest::UILog& log, iplug::IEditorDelegate& delegate, const iplug::EditorWindowHost& host)
      : RecordingGraphics(log, delegate, host.screenScale),
        mFrameTimer(host.timers->StartTimer(16, [] {})),
        mWatch(host.events->WatchReadable(5, [] {})) {}

 private:
  std::unique_ptr<iplug::ITimer> mFrameTimer;
  std::unique_ptr<iplug::IEventWatch> mWatch;
};

class View : public LayerFixture {
 protected:
  View() {
    plug->mMakeGraphicsFunc = [this](const iplug::EditorWindowHost& host) -> std::unique_ptr<IGraphics> {
      if (refuseEditor || host.screenScale == refusedScale) return nullptr;
      opened.push_back(host);
      return std::make_unique<WindowLikeGraphics>(log, *plug, host);
    };
    plug->mLayoutFunc = [](IGraphics* ui) { ui->AttachControl(new Bound(IRECT(10, 10, 50, 50), kLayerGain)); };
  }
  ~View() override { effect->terminate(); }

  IPtr<Steinberg::IPlugView> CreateView() {
    IPtr<Steinberg::IPlugView> view = Steinberg::owned(effect->createView(Steinberg::Vst::ViewType::kEditor));
    EXPECT_TRUE(view);
    return view;
  }
  static ViewRect SizeOf(Steinberg::IPlugView& view) {
    ViewRect size;
    EXPECT_EQ(view.getSize(&size), kResultOk);
    return size;
  }
  static Steinberg::tresult SetScale(Steinberg::IPlugView& view, float scale) {
    Steinberg::FUnknownPtr<Steinberg::IPlugViewContentScaleSupport> scaling(&view);
    EXPECT_TRUE(scaling);
    return scaling->setContentScaleFactor(scale);
  }

  orveltest::UILog log;
  std::vector<iplug::EditorWindowHost> opened;
  bool refuseEditor = false;
  float refusedScale = -1.0f;  // an editor at this scale is not made
  RunLoopFrame frame;
  HostApplication plainHost;  // no run loop
};

TEST_F(View, OnlyTheEditorViewExistsAndOnlyInAnX11Window) {
  EXPECT_EQ(effect->createView("other"), nullptr);
  EXPECT_EQ(effect->createView(nullptr), nullptr);
  IPtr<Steinberg::IPlugView> view = CreateView();
  EXPECT_EQ(view->isPlatformTypeSupported(kX11), kResultTrue);
  for (const char* type : {Steinberg::kPlatformTypeHWND, Steinberg::kPlatformTypeNSView, "", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(view->isPlatformTypeSupported(type), kResultFalse);
    EXPECT_NE(view->attached(kParent, type), kResultOk);
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(view->canResize(), kResultFalse);

  plug->mMakeGraphicsFunc = nullptr;  // a plug-in without an editor has no view
  EXPECT_EQ(effect->createView(Steinberg::Vst::ViewType::kEditor), nullptr);
}

TEST_F(View, TheSizeBeforeAttachingIsTheWindowsSizeAtEveryScale) {
  ASSERT_EQ(effect->initialize(static_cast<Steinberg::Vst::IHostApplication*>(&plainHost)), kResultOk);
  for (const float scale : {0.0f, 1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    IPtr<Steinberg::IPlugView> view = CreateView();
    if (scale > 0.0f) {
      ASSERT_EQ(SetScale(*view, scale), kResultTrue);
    }
    const ViewRect before = SizeOf(*view);
    ASSERT_EQ(view->setFrame(&frame), kResultOk);
    ASSERT_EQ(view->attached(kParent, kX11), kResultOk);
    // The editor opens in the host's window at the view's scale, which makes the size.
    const iplug::EditorWindowHost& host = opened.back();
    EXPECT_EQ(host.parent, 0x2a00007u);
    ASSERT_GT(host.screenScale, 0.0f);
    if (scale > 0.0f) {
      EXPECT_EQ(host.screenScale, scale);
    }
    EXPECT_EQ(before.left, 0);
    EXPECT_EQ(before.top, 0);
    EXPECT_EQ(before.getWidth(), iplug::ScaledPixels(400, host.screenScale));
    EXPECT_EQ(before.getHeight(), iplug::ScaledPixels(300, host.screenScale));
    const ViewRect after = SizeOf(*view);
    EXPECT_EQ(after.getWidth(), before.getWidth());
    EXPECT_EQ(after.getHeight(), before.getHeight());

    // Fixed: any other size is refused, and constraints give the size back.
    ViewRect same = before;
    EXPECT_EQ(view->onSize(&same), kResultTrue);
    ViewRect other(0, 0, before.getWidth() + 10, before.getHeight());
    EXPECT_EQ(view->onSize(&other), kResultFalse);
    ViewRect asked(20, 30, 5000, 40);
    EXPECT_EQ(view->checkSizeConstraint(&asked), kResultTrue);
    EXPECT_EQ(asked.left, 20);
    EXPECT_EQ(asked.top, 30);
    EXPECT_EQ(asked.getWidth(), before.getWidth());
    EXPECT_EQ(asked.getHeight(), before.getHeight());
    EXPECT_EQ(view->removed(), kResultOk);
    view->setFrame(nullptr);
  }
  EXPECT_TRUE(frame.resizes.empty());
}

TEST_F(View, ANewScaleOnAnOpenViewReopensTheEditorAndResizesTheFrame) {
  IPtr<Steinberg::IPlugView> view = CreateView();
  ASSERT_EQ(SetScale(*view, 1.0f), kResultTrue);
  view->setFrame(&frame);
  ASSERT_EQ(view->attached(kParent, kX11), kResultOk);
  ASSERT_EQ(opened.size(), 1u);

  EXPECT_EQ(SetScale(*view, 1.0f), kResultTrue);  // unchanged: nothing happens
  EXPECT_EQ(opened.size(), 1u);

  ASSERT_EQ(SetScale(*view, 2.0f), kResultTrue);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1].screenScale, 2.0f);
  EXPECT_EQ(opened[1].parent, 0x2a00007u);
  EXPECT_EQ(log.Count(orveltest::UIEvent::kDestroyed), 1);  // the first editor
  ASSERT_EQ(frame.resizes.size(), 1u);
  EXPECT_EQ(frame.resizes[0].getWidth(), 800);
  EXPECT_EQ(frame.resizes[0].getHeight(), 600);
  EXPECT_EQ(SizeOf(*view).getWidth(), 800);
  // One frame timer, one watch and the idle timer: the first editor's are gone.
  EXPECT_EQ(frame.timers.size(), 2u);
  EXPECT_EQ(frame.eventHandlers.size(), 1u);

  // Factors no screen has are refused and change nothing.
  for (const float factor : {0.0f, -1.0f, 0.25f, 9.0f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_EQ(SetScale(*view, factor), kResultFalse);
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(SizeOf(*view).getWidth(), 800);

  // When the editor cannot come back at the new scale, it comes back at the old one...
  refusedScale = 1.5f;
  EXPECT_EQ(SetScale(*view, 1.5f), kResultFalse);
  ASSERT_NE(plug->GetUI(), nullptr);
  EXPECT_EQ(opened.back().screenScale, 2.0f);
  EXPECT_EQ(SizeOf(*view).getWidth(), 800);
  EXPECT_EQ(frame.resizes.size(), 1u);
  // ...and when not at all, the view is closed with nothing left running.
  refuseEditor = true;
  EXPECT_EQ(SetScale(*view, 1.25f), kResultFalse);
  EXPECT_EQ(plug->GetUI(), nullptr);
  EXPECT_TRUE(frame.timers.empty());
  EXPECT_TRUE(frame.eventHandlers.empty());
  EXPECT_EQ(view->removed(), kResultFalse);
}

TEST_F(View, TheFramesRunLoopDrivesTheEditorAndTheIdleTimerWhenTheHostContextHasNone) {
  ASSERT_EQ(effect->initialize(static_cast<Steinberg::Vst::IHostApplication*>(&plainHost)), kResultOk);
  IPtr<Steinberg::IPlugView> view = CreateView();
  view->setFrame(&frame);
  ASSERT_EQ(view->attached(kParent, kX11), kResultOk);
  ASSERT_EQ(frame.timers.size(), 2u);  // the frame timer and the idle timer
  ASSERT_EQ(frame.eventHandlers.size(), 1u);
  EXPECT_EQ(frame.eventHandlers[0].fd, 5);

  // A host change reaches the open editor at the next idle tick, and the idle handler runs.
  plug->notifications.clear();
  log.events.clear();
  ASSERT_EQ(effect->setParamNormalized(kLayerGain, 0.75), kResultOk);
  EXPECT_EQ(log.Count(orveltest::UIEvent::kValue), 0);
  frame.FireTimers();
  ASSERT_EQ(log.Count(orveltest::UIEvent::kValue), 1);
  EXPECT_EQ(log.events[0].paramIdx, kLayerGain);
  EXPECT_DOUBLE_EQ(log.events[0].normalized, 0.75);
  EXPECT_EQ(plug->notifications.back(), LayerNotification{LayerNotification::kIdle});

  // Removed: everything is off the run loop and the editor is gone.
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_EQ(plug->GetUI(), nullptr);
  EXPECT_TRUE(frame.timers.empty());
  EXPECT_TRUE(frame.eventHandlers.empty());
  view->setFrame(nullptr);
  view = nullptr;
  EXPECT_EQ(frame.References(), 0);
}

TEST_F(View, TheHostContextsRunLoopServesAFrameWithoutOneAndKeepsTheIdleTimer) {
  RunLoopHost host;
  PlugFrame plainFrame;
  ASSERT_EQ(effect->initialize(static_cast<Steinberg::Vst::IHostApplication*>(&host)), kResultOk);
  ASSERT_EQ(host.timers.size(), 1u);  // the idle timer since initialize
  IPtr<Steinberg::IPlugView> view = CreateView();
  view->setFrame(&plainFrame);
  ASSERT_EQ(view->attached(kParent, kX11), kResultOk);
  EXPECT_EQ(host.timers.size(), 2u);
  EXPECT_EQ(host.eventHandlers.size(), 1u);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_EQ(host.timers.size(), 1u);  // the idle timer stays until terminate
  EXPECT_TRUE(host.eventHandlers.empty());
  effect->terminate();
  EXPECT_TRUE(host.timers.empty());
}

TEST_F(View, AttachingFailsCleanlyWithoutARunLoopAWindowOrAnEditor) {
  ASSERT_EQ(effect->initialize(static_cast<Steinberg::Vst::IHostApplication*>(&plainHost)), kResultOk);
  IPtr<Steinberg::IPlugView> view = CreateView();
  PlugFrame plainFrame;
  view->setFrame(&plainFrame);
  EXPECT_EQ(view->attached(kParent, kX11), kResultFalse);  // no run loop anywhere
  view->setFrame(&frame);
  EXPECT_NE(view->attached(nullptr, kX11), kResultOk);
  refuseEditor = true;  // a parent that is no window: the editor's window is not made
  EXPECT_EQ(view->attached(kParent, kX11), kResultFalse);
  EXPECT_TRUE(frame.timers.empty());
  EXPECT_TRUE(frame.eventHandlers.empty());
  EXPECT_EQ(view->removed(), kResultFalse);
  refuseEditor = false;
  EXPECT_EQ(view->attached(kParent, kX11), kResultOk);  // and it can still be attached
  EXPECT_EQ(view->attached(kParent, kX11), kResultFalse);  // but only once
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(view->removed(), kResultOk);
}

TEST_F(View, OneViewAtATimeHasTheEditorAndTerminateClosesIt) {
  IPtr<Steinberg::IPlugView> first = CreateView();
  IPtr<Steinberg::IPlugView> second = CreateView();
  first->setFrame(&frame);
  second->setFrame(&frame);
  ASSERT_EQ(first->attached(kParent, kX11), kResultOk);
  EXPECT_EQ(second->attached(kParent, kX11), kResultFalse);
  EXPECT_EQ(opened.size(), 1u);

  // A host that terminates with the view still attached: the editor closes, nothing stays
  // on the run loop, and the view can still be released after.
  effect->terminate();
  EXPECT_EQ(plug->GetUI(), nullptr);
  EXPECT_TRUE(frame.timers.empty());
  EXPECT_TRUE(frame.eventHandlers.empty());
  EXPECT_EQ(first->removed(), kResultFalse);
  first = nullptr;
  second = nullptr;
}

TEST_F(View, ARightPressOnAParameterControlOpensTheHostsMenuThereInPixels) {
  MenuComponentHandler menuHandler;
  effect->setComponentHandler(&menuHandler);
  IPtr<Steinberg::IPlugView> view = CreateView();
  ASSERT_EQ(SetScale(*view, 2.0f), kResultTrue);
  view->setFrame(&frame);
  ASSERT_EQ(view->attached(kParent, kX11), kResultOk);

  plug->GetUI()->OnMouseDown(20.0f, 30.5f, IMouseMod(false, true));
  plug->GetUI()->OnMouseUp(20.0f, 30.5f, IMouseMod(false, true));
  ASSERT_EQ(menuHandler.menuRequests.size(), 1u);
  EXPECT_EQ(menuHandler.menuRequests[0],
            (MenuComponentHandler::MenuRequest{static_cast<Steinberg::IPlugView*>(view.get()), kLayerGain}));
  EXPECT_EQ(menuHandler.menu.popups, (std::vector<HostContextMenu::Point>{{40, 61}}));
  EXPECT_EQ(menuHandler.menu.References(), 0);  // released after popping up
  EXPECT_TRUE(menuHandler.events.empty());        // no edit

  // A press beside the control, or a host without menus: nothing.
  plug->GetUI()->OnMouseDown(100.0f, 100.0f, IMouseMod(false, true));
  effect->setComponentHandler(&handler);
  plug->GetUI()->OnMouseDown(20.0f, 30.0f, IMouseMod(false, true));
  EXPECT_EQ(menuHandler.menuRequests.size(), 1u);
  EXPECT_TRUE(handler.events.empty());
  view->removed();
}

TEST_F(View, KeysFromTheHostReachTheValuePromptAndNothingElse) {
  IPtr<Steinberg::IPlugView> view = CreateView();
  view->setFrame(&frame);
  EXPECT_EQ(view->onKeyDown(u'1', 0, 0), kResultFalse);  // not attached
  ASSERT_EQ(view->attached(kParent, kX11), kResultOk);
  EXPECT_EQ(view->onKeyDown(u'1', 0, 0), kResultFalse);  // no prompt open: the host's key
  IGraphics& ui = *plug->GetUI();
  ui.CreateTextEntry(*ui.GetControl(0), iplug::igraphics::IText(), IRECT(10, 10, 50, 30), "");
  ASSERT_TRUE(ui.IsTextEntryOpen());
  EXPECT_EQ(view->onKeyDown(u'1', 0, 0), kResultTrue);
  EXPECT_EQ(view->onKeyDown(0, 6, 0), kResultTrue);  // Escape closes the prompt
  EXPECT_FALSE(ui.IsTextEntryOpen());
  EXPECT_EQ(view->onKeyUp(u'1', 0, 0), kResultFalse);
  EXPECT_EQ(view->onWheel(1.0f), kResultFalse);
  view->removed();
}

}  // namespace
}  // namespace vst3test
