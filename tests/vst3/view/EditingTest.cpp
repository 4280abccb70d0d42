// The built plug-in's editor in the test host's X window, used through the X server: the
// frame's timers draw it, a press and a drag on a knob reach the host as one edit of its
// parameter, a right press opens the host's menu for it, and a host change shows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EmbeddingFixture.h"

// Last: Xlib's macros reach nothing above.
#include <X11/Xlib.h>

namespace vst3test {
namespace {

constexpr unsigned long kEditorBackground = 0x141414;  // the window's background colour
constexpr int kBackgroundX = 5, kBackgroundY = 200;     // a point where only the background is drawn
// The TARGET LUFS knob, in editor units (pixels at scale 1).
constexpr int kKnobL = 101, kKnobT = 384, kKnobSize = 72;
constexpr int kKnobX = kKnobL + kKnobSize / 2, kKnobY = kKnobT + kKnobSize / 2;

class Editing : public EmbeddingFixture {
 protected:
  Editing() {
    PointerTo(DefaultRootWindow(x), 1500, 1150);  // outside the host's window: no hover, no tooltip
    effect = CreateEffect(&plainHost);
  }

  // The editor's window in the host's, once its first frame is drawn.
  bool Open() {
    view = AttachView(*effect);
    if (!view || Children(parent).size() != 1) return false;
    editor = Children(parent)[0];
    return RunUntil([&] { return Pixel(editor, kBackgroundX, kBackgroundY) == kEditorBackground; });
  }
  std::vector<unsigned long> Knob() const { return Pixels(editor, kKnobL, kKnobT, kKnobSize, kKnobSize); }

  std::unique_ptr<Effect> effect;
  Steinberg::IPtr<Steinberg::IPlugView> view;
  Window editor = 0;
};

TEST_F(Editing, TheFramesTimersDrawTheEditorAndDrawItAgainWhenExposed) {
  view = AttachView(*effect);
  ASSERT_TRUE(view);
  editor = Children(parent).at(0);
  EXPECT_EQ(Pixel(editor, kBackgroundX, kBackgroundY), 0x000000u);  // no frame before the loop turns
  ASSERT_TRUE(RunUntil([&] { return Pixel(editor, kBackgroundX, kBackgroundY) == kEditorBackground; }));

  // The server clears the window and tells it so; the event alone draws nothing, the next
  // frame timer does.
  XClearArea(x, editor, 0, 0, 0, 0, True);
  XSync(x, False);
  for (const auto& watched : std::vector(frame.eventHandlers)) frame.FireEvents(watched.fd);
  EXPECT_EQ(Pixel(editor, kBackgroundX, kBackgroundY), 0x000000u);
  frame.FireTimers();
  EXPECT_EQ(Pixel(editor, kBackgroundX, kBackgroundY), kEditorBackground);
  view->removed();
}

TEST_F(Editing, APressAndADragOnAKnobReachTheHostAsOneEditOfItsParameter) {
  ASSERT_TRUE(Open());
  handler.events.clear();
  const double before = effect->controller->getParamNormalized(kTargetLufs);
  PointerTo(editor, kKnobX, kKnobY);
  Button(1, true);
  for (int up = 4; up <= 24; up += 4) PointerTo(editor, kKnobX, kKnobY - up);
  Button(1, false);
  ASSERT_TRUE(RunUntil([&] { return !handler.events.empty() && handler.events.back().kind == HandlerEvent::kEnd; }));

  const std::vector<HandlerEvent>& events = handler.events;
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), (HandlerEvent{HandlerEvent::kBegin, kTargetLufs}));
  EXPECT_EQ(events.back(), (HandlerEvent{HandlerEvent::kEnd, kTargetLufs}));
  double last = before;
  for (std::size_t i = 1; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, HandlerEvent::kPerform);
    EXPECT_EQ(events[i].value, kTargetLufs);
    EXPECT_GT(events[i].normalized, last);  // upwards: higher
    last = events[i].normalized;
  }
  EXPECT_DOUBLE_EQ(effect->controller->getParamNormalized(kTargetLufs), last);
  view->removed();
}

TEST_F(Editing, ARightPressOnAKnobOpensTheHostsMenuForItsParameterThere) {
  MenuComponentHandler menuHandler;
  effect->controller->setComponentHandler(&menuHandler);
  ASSERT_TRUE(Open());
  PointerTo(editor, kKnobX, kKnobY);
  Button(3, true);
  Button(3, false);
  ASSERT_TRUE(RunUntil([&] { return !menuHandler.menuRequests.empty(); }));
  Turn(2);
  ASSERT_EQ(menuHandler.menuRequests.size(), 1u);
  EXPECT_EQ(menuHandler.menuRequests[0].view, view.get());
  EXPECT_EQ(menuHandler.menuRequests[0].paramId, kTargetLufs);
  EXPECT_EQ(menuHandler.menu.popups, (std::vector<HostContextMenu::Point>{{kKnobX, kKnobY}}));
  EXPECT_TRUE(menuHandler.events.empty());  // no edit
  view->removed();
  effect->controller->setComponentHandler(nullptr);
  EXPECT_EQ(menuHandler.References(), 0);
  EXPECT_EQ(menuHandler.menu.References(), 0);
}

TEST_F(Editing, AHostChangeShowsInTheOpenEditorAsAFreshEditorShowsIt) {
  ASSERT_TRUE(Open());
  Turn(3);
  const std::vector<unsigned long> before = Knob();
  effect->SetPlain(kTargetLufs, -30.0);
  ASSERT_TRUE(RunUntil([&] { return Knob() != before; }));
  Turn(3);
  const std::vector<unsigned long> shown = Knob();
  view->removed();

  ASSERT_TRUE(Open());
  Turn(3);
  EXPECT_EQ(Knob(), shown);
  view->removed();
}

}  // namespace
}  // namespace vst3test
