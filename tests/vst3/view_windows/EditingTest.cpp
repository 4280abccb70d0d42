// The built plug-in's editor in a window of the test host's, used through window messages as
// the window system posts them to the editor's window: the frame timer shows it, a press and
// a drag on a knob reach the host as one edit of its parameter (finer with Shift or Ctrl,
// on outside the window while the mouse is captured), Ctrl+click and the wheel edit, a
// double-click opens the value prompt, which takes typed keys, keys the editor does not use
// go to the host's window, a right press opens the host's menu, a host change shows, and the
// PRESET menu's file dialog holds nothing up.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TempHome.h"
#include "WindowFixture.h"

namespace vst3test {
namespace {

constexpr unsigned long kEditorBackground = 0x141414;  // the window's background colour
constexpr int kBackgroundX = 5, kBackgroundY = 200;     // a point where only the background is drawn
// The TARGET LUFS knob, in editor units (pixels at scale 1).
constexpr int kKnobL = 101, kKnobT = 384, kKnobSize = 72;
constexpr int kKnobX = kKnobL + kKnobSize / 2, kKnobY = kKnobT + kKnobSize / 2;
// The PRESET button, and the "Save preset..." entry of the menu it opens (below four groups
// and a separator).
constexpr int kPresetX = 260, kPresetY = 22;
constexpr int kSaveEntryX = 244, kSaveEntryY = 144;

// A visible dialog box of this process (the file dialog); null when there is none.
HWND FileDialog() {
  for (HWND window = nullptr; (window = ::FindWindowExW(nullptr, window, L"#32770", nullptr));) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window)) return window;
  }
  return nullptr;
}

class Editing : public WindowFixture {
 protected:
  Editing() { effect = CreateEffect(&plainHost); }
  ~Editing() override {
    if (view) view->removed();
  }

  // The editor's window in the host's, once its first frame is shown.
  bool Open() {
    view = AttachView(*effect);
    if (!view || Children(parent).size() != 1) return false;
    editor = Children(parent)[0];
    return RunUntil([&] { return Pixel(editor, kBackgroundX, kBackgroundY) == kEditorBackground; });
  }
  std::vector<unsigned long> Knob() const { return Pixels(editor, kKnobL, kKnobT, kKnobSize, kKnobSize); }
  // Presses the left button on the knob, moves the pointer up by `up` pixels in steps of 4
  // with the keys held, and releases it there; then lets the editor handle it all.
  void DragKnobUp(int up, WPARAM keys = 0) {
    Mouse(editor, WM_LBUTTONDOWN, kKnobX, kKnobY, MK_LBUTTON | keys);
    for (int y = 4; y <= up; y += 4) Mouse(editor, WM_MOUSEMOVE, kKnobX, kKnobY - y, MK_LBUTTON | keys);
    Mouse(editor, WM_LBUTTONUP, kKnobX, kKnobY - up, keys);
    Turn(2);
  }
  bool OneEditOf(Steinberg::Vst::ParamID id) const {
    const std::vector<HandlerEvent>& events = handler.events;
    if (events.size() < 3 || events.front() != HandlerEvent{HandlerEvent::kBegin, id} ||
        events.back() != HandlerEvent{HandlerEvent::kEnd, id})
      return false;
    for (std::size_t i = 1; i + 1 < events.size(); ++i)
      if (events[i].kind != HandlerEvent::kPerform || events[i].value != id) return false;
    return true;
  }
  double Target() const { return effect->Plain(kTargetLufs); }

  std::unique_ptr<Effect> effect;
  Steinberg::IPtr<Steinberg::IPlugView> view;
  HWND editor = nullptr;
};

TEST_F(Editing, APressAndADragOnAKnobReachTheHostAsOneEditOfItsParameter) {
  ASSERT_TRUE(Open());
  handler.events.clear();
  const double before = effect->controller->getParamNormalized(kTargetLufs);
  Mouse(editor, WM_LBUTTONDOWN, kKnobX, kKnobY, MK_LBUTTON);
  Turn(1);
  EXPECT_EQ(::GetCapture(), editor);  // the drag goes on wherever the pointer goes
  EXPECT_EQ(::GetFocus(), editor);    // and the keyboard follows the press
  for (int up = 4; up <= 24; up += 4) Mouse(editor, WM_MOUSEMOVE, kKnobX, kKnobY - up, MK_LBUTTON);
  Mouse(editor, WM_LBUTTONUP, kKnobX, kKnobY - 24);
  Turn(2);
  EXPECT_EQ(::GetCapture(), nullptr);

  ASSERT_TRUE(OneEditOf(kTargetLufs));
  double last = before;
  for (std::size_t i = 1; i + 1 < handler.events.size(); ++i) {
    EXPECT_GT(handler.events[i].normalized, last);  // upwards: higher
    last = handler.events[i].normalized;
  }
  EXPECT_DOUBLE_EQ(effect->controller->getParamNormalized(kTargetLufs), last);
}

TEST_F(Editing, ADragGoesOnOutsideTheWindowWhileTheMouseIsCaptured) {
  ASSERT_TRUE(Open());
  handler.events.clear();
  Mouse(editor, WM_LBUTTONDOWN, kKnobX, kKnobY, MK_LBUTTON);
  Mouse(editor, WM_MOUSEMOVE, kKnobX, -40, MK_LBUTTON);  // above the editor's window
  Mouse(editor, WM_LBUTTONUP, kKnobX, -40);
  Turn(2);
  ASSERT_TRUE(OneEditOf(kTargetLufs));
  EXPECT_GT(Target(), -14.0);
}

TEST_F(Editing, ShiftMakesADragTenTimesFiner) {
  ASSERT_TRUE(Open());
  const double start = effect->controller->getParamNormalized(kTargetLufs);
  DragKnobUp(40);
  const double plain = effect->controller->getParamNormalized(kTargetLufs) - start;
  ASSERT_GT(plain, 0.0);
  effect->controller->setParamNormalized(kTargetLufs, start);
  Turn(25);  // beyond a double-click's time
  handler.events.clear();
  DragKnobUp(40, MK_SHIFT);
  EXPECT_TRUE(OneEditOf(kTargetLufs));
  EXPECT_NEAR(effect->controller->getParamNormalized(kTargetLufs) - start, plain / 10.0, plain / 100.0);
}

TEST_F(Editing, ACtrlClickSetsTheDefaultAndTheWheelStepsTheValue) {
  effect->SetPlain(kTargetLufs, -30.0);
  ASSERT_TRUE(Open());
  handler.events.clear();
  Mouse(editor, WM_LBUTTONDOWN, kKnobX, kKnobY, MK_LBUTTON | MK_CONTROL);
  Mouse(editor, WM_LBUTTONUP, kKnobX, kKnobY, MK_CONTROL);
  Turn(2);
  EXPECT_TRUE(OneEditOf(kTargetLufs));
  EXPECT_NEAR(Target(), -14.0, 1e-9);

  handler.events.clear();
  const double before = effect->controller->getParamNormalized(kTargetLufs);
  Wheel(editor, kKnobX, kKnobY, 2);
  Turn(2);
  EXPECT_NEAR(effect->controller->getParamNormalized(kTargetLufs), before + 0.02, 1e-9);
  EXPECT_EQ(handler.events.front(), (HandlerEvent{HandlerEvent::kBegin, kTargetLufs}));
  EXPECT_EQ(handler.events.back(), (HandlerEvent{HandlerEvent::kEnd, kTargetLufs}));
}

TEST_F(Editing, ADoubleClickOpensTheValuePromptWhichTakesTypedKeys) {
  ASSERT_TRUE(Open());
  Mouse(editor, WM_LBUTTONDOWN, kKnobX, kKnobY, MK_LBUTTON);
  Mouse(editor, WM_LBUTTONUP, kKnobX, kKnobY);
  Mouse(editor, WM_LBUTTONDBLCLK, kKnobX, kKnobY, MK_LBUTTON);
  Mouse(editor, WM_LBUTTONUP, kKnobX, kKnobY);
  Turn(2);
  handler.events.clear();
  // The prompt holds the value's text: it is cleared, "-20" typed and Return pressed.
  for (int i = 0; i < 12; ++i) PressKey(editor, VK_BACK);
  for (const UINT key : {UINT{VK_OEM_MINUS}, UINT{'2'}, UINT{'0'}, UINT{VK_RETURN}}) PressKey(editor, key);
  Turn(2);
  EXPECT_TRUE(OneEditOf(kTargetLufs));
  EXPECT_NEAR(Target(), -20.0, 1e-9);
  EXPECT_TRUE(hostKeys.empty());  // every key was the prompt's
}

TEST_F(Editing, KeysTheEditorDoesNotUseGoOnToTheHostsWindow) {
  ASSERT_TRUE(Open());
  PressKey(editor, 'A');
  PressKey(editor, VK_RETURN);
  Turn(2);
  EXPECT_EQ(hostKeys, (std::vector<KeyMessage>{{WM_KEYDOWN, 'A'}, {WM_CHAR, L'a'}, {WM_KEYUP, 'A'},
                                               {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, L'\r'}, {WM_KEYUP, VK_RETURN}}));
  EXPECT_TRUE(handler.events.empty());
}

TEST_F(Editing, ARightPressOnAKnobOpensTheHostsMenuForItsParameterThere) {
  MenuComponentHandler menuHandler;
  effect->controller->setComponentHandler(&menuHandler);
  ASSERT_TRUE(Open());
  Mouse(editor, WM_RBUTTONDOWN, kKnobX, kKnobY, MK_RBUTTON);
  Mouse(editor, WM_RBUTTONUP, kKnobX, kKnobY);
  ASSERT_TRUE(RunUntil([&] { return !menuHandler.menuRequests.empty(); }));
  Turn(2);
  ASSERT_EQ(menuHandler.menuRequests.size(), 1u);
  EXPECT_EQ(menuHandler.menuRequests[0].view, view.get());
  EXPECT_EQ(menuHandler.menuRequests[0].paramId, kTargetLufs);
  EXPECT_EQ(menuHandler.menu.popups, (std::vector<HostContextMenu::Point>{{kKnobX, kKnobY}}));
  EXPECT_TRUE(menuHandler.events.empty());  // no edit
  view->removed();
  view = nullptr;
  effect->controller->setComponentHandler(nullptr);
  EXPECT_EQ(menuHandler.References(), 0);
  EXPECT_EQ(menuHandler.menu.References(), 0);
}

TEST_F(Editing, AHostChangeShowsInTheOpenEditorAsAFreshEditorShowsIt) {
  ASSERT_TRUE(Open());
  Turn(3);
  const std::vector<unsigned long> before = Knob();
  ASSERT_EQ(before.size(), static_cast<std::size_t>(kKnobSize * kKnobSize));
  effect->SetPlain(kTargetLufs, -30.0);
  ASSERT_TRUE(RunUntil([&] { return Knob() != before; }));
  Turn(3);
  const std::vector<unsigned long> shown = Knob();
  view->removed();

  ASSERT_TRUE(Open());
  Turn(3);
  EXPECT_EQ(Knob(), shown);
}

// The PRESET menu's save entry shows the file dialog on a thread of its own: the host's
// thread goes on, and the editor with it, and closing the editor closes the dialog.
TEST_F(Editing, ThePresetDialogLeavesTheHostRunningAndGoesWithTheEditor) {
  const orveltest::TempHome temp;
  ASSERT_TRUE(Open());
  Mouse(editor, WM_LBUTTONDOWN, kPresetX, kPresetY, MK_LBUTTON);
  Mouse(editor, WM_LBUTTONUP, kPresetX, kPresetY);
  Turn(2);
  Mouse(editor, WM_LBUTTONDOWN, kSaveEntryX, kSaveEntryY, MK_LBUTTON);
  Mouse(editor, WM_LBUTTONUP, kSaveEntryX, kSaveEntryY);
  ASSERT_TRUE(RunUntil([] { return FileDialog() != nullptr; }, 40));  // Wine may be slow with its first one

  const std::vector<unsigned long> before = Knob();
  effect->SetPlain(kTargetLufs, -30.0);
  EXPECT_TRUE(RunUntil([&] { return Knob() != before; }));  // drawn while the dialog is shown
  EXPECT_NE(FileDialog(), nullptr);

  EXPECT_EQ(view->removed(), Steinberg::kResultOk);
  view = nullptr;
  EXPECT_EQ(FileDialog(), nullptr);
  EXPECT_TRUE(PluginWindows().empty());
}

TEST_F(Editing, TheCursorOverTheEditorIsTheArrow) {
  ASSERT_TRUE(Open());
  ::SetCursor(nullptr);
  EXPECT_EQ(::SendMessageW(editor, WM_SETCURSOR, reinterpret_cast<WPARAM>(editor), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            TRUE);
  EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
}

}  // namespace
}  // namespace vst3test
