// The built plug-in's editor inside windows of the test host's, on the thread's message loop:
// where the window goes and how big it is, the content scale, the host's GL context, opening
// and closing many times and several at once, and hosts that hand over a bad window or
// destroy theirs under the view.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WindowFixture.h"

namespace vst3test {
namespace {

using Steinberg::kResultFalse;
using Steinberg::kResultOk;
using Steinberg::ViewRect;

constexpr unsigned long kEditorBackground = 0x141414;
constexpr int kBackgroundX = 5, kBackgroundY = 200;

ViewRect ReportedSize(Steinberg::IPlugView& view) {
  ViewRect size;
  EXPECT_EQ(view.getSize(&size), kResultOk);
  return size;
}

void ExpectSize(const ViewRect& size, int w, int h) {
  EXPECT_EQ(size.getWidth(), w);
  EXPECT_EQ(size.getHeight(), h);
}

// No message of a timer arrives for a while: none is left running on the thread.
bool NoTimerFires() {
  for (int i = 0; i < 10; ++i) {
    MSG message;
    if (::PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) return false;
    ::Sleep(10);
  }
  return true;
}

using Embedding = WindowFixture;

TEST_F(Embedding, TheEditorIsTheOnlyChildOfTheHostsWindowAtTheReportedSize) {
  std::unique_ptr<Effect> effect = CreateEffect(&plainHost);
  Steinberg::IPtr<Steinberg::IPlugView> view = Steinberg::owned(effect->controller->createView("editor"));
  ASSERT_TRUE(view);
  ExpectSize(ReportedSize(*view), 624, 496);  // 96 dpi: scale 1
  EXPECT_EQ(view->isPlatformTypeSupported(Steinberg::kPlatformTypeX11EmbedWindowID), kResultFalse);
  EXPECT_EQ(view->attached(parent, Steinberg::kPlatformTypeX11EmbedWindowID), kResultFalse);
  EXPECT_TRUE(Children(parent).empty());
  view = nullptr;

  view = AttachView(*effect);
  ASSERT_TRUE(view);
  const std::vector<HWND> children = Children(parent);
  ASSERT_EQ(children.size(), 1u);
  ExpectSize(SizeOf(children[0]), 624, 496);
  ExpectSize(ReportedSize(*view), 624, 496);
  EXPECT_TRUE(::IsWindowVisible(children[0]));
  EXPECT_NE(::GetWindowLongPtrW(children[0], GWL_STYLE) & WS_CHILD, 0);
  RECT where{};
  ::GetWindowRect(children[0], &where);
  POINT origin{where.left, where.top};
  ::ScreenToClient(parent, &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  EXPECT_TRUE(RunUntil([&] { return Pixel(children[0], kBackgroundX, kBackgroundY) == kEditorBackground; }));

  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_TRUE(Children(parent).empty());
  EXPECT_TRUE(PluginWindows().empty());
  EXPECT_TRUE(NoTimerFires());
  EXPECT_TRUE(frame.resizes.empty());
}

TEST_F(Embedding, ScaleTwoMakesTwiceThePixelsAndAChangeReopensTheEditorAtTheNewSize) {
  std::unique_ptr<Effect> effect = CreateEffect(&plainHost);
  Steinberg::IPtr<Steinberg::IPlugView> view = AttachView(*effect, 2.0f);
  ASSERT_TRUE(view);
  ExpectSize(ReportedSize(*view), 1248, 992);
  std::vector<HWND> children = Children(parent);
  ASSERT_EQ(children.size(), 1u);
  ExpectSize(SizeOf(children[0]), 1248, 992);
  EXPECT_TRUE(frame.resizes.empty());  // set before attaching: no resize needed
  // At twice the scale the background point lies twice as far in.
  EXPECT_TRUE(RunUntil([&] { return Pixel(children[0], 2 * kBackgroundX, 2 * kBackgroundY) == kEditorBackground; }));

  Steinberg::FUnknownPtr<Steinberg::IPlugViewContentScaleSupport> scaling(view);
  ASSERT_EQ(scaling->setContentScaleFactor(1.0f), Steinberg::kResultTrue);
  ASSERT_EQ(frame.resizes.size(), 1u);
  ExpectSize(frame.resizes[0], 624, 496);
  children = Children(parent);
  ASSERT_EQ(children.size(), 1u);
  ExpectSize(SizeOf(children[0]), 624, 496);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_TRUE(PluginWindows().empty());
}

TEST_F(Embedding, TheHostsGLContextIsCurrentAgainAfterEveryFrame) {
  // The host draws with WGL into a window of its own.
  const HWND hostWindow = MakeWindow(64, 64);
  const HDC hostDevice = ::GetDC(hostWindow);
  PIXELFORMATDESCRIPTOR format{};
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 24;
  ASSERT_TRUE(::SetPixelFormat(hostDevice, ::ChoosePixelFormat(hostDevice, &format), &format));
  const HGLRC hostContext = ::wglCreateContext(hostDevice);
  ASSERT_NE(hostContext, nullptr);
  ASSERT_TRUE(::wglMakeCurrent(hostDevice, hostContext));
  const auto hostsIsCurrent = [&] {
    return ::wglGetCurrentContext() == hostContext && ::wglGetCurrentDC() == hostDevice;
  };

  std::unique_ptr<Effect> effect = CreateEffect(&plainHost);
  Steinberg::IPtr<Steinberg::IPlugView> view = AttachView(*effect);
  ASSERT_TRUE(view);
  EXPECT_TRUE(hostsIsCurrent());
  for (int i = 0; i < 5; ++i) {
    Turn(1);  // a frame or more
    EXPECT_TRUE(hostsIsCurrent());
  }
  Steinberg::FUnknownPtr<Steinberg::IPlugViewContentScaleSupport>(view)->setContentScaleFactor(1.5f);
  EXPECT_TRUE(hostsIsCurrent());
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_TRUE(hostsIsCurrent());

  ::wglMakeCurrent(nullptr, nullptr);
  ::wglDeleteContext(hostContext);
  ::ReleaseDC(hostWindow, hostDevice);
  ::DestroyWindow(hostWindow);
}

TEST_F(Embedding, FiftyAttachAndRemoveCyclesLeaveNoWindowTimerOrGdiObject) {
  std::unique_ptr<Effect> effect = CreateEffect(&plainHost);
  Steinberg::IPtr<Steinberg::IPlugView> view = Steinberg::owned(effect->controller->createView("editor"));
  ASSERT_TRUE(view);
  view->setFrame(&frame);
  // One cycle first: what the module keeps for good (fonts, code) is there before counting.
  ASSERT_EQ(view->attached(parent, Steinberg::kPlatformTypeHWND), kResultOk);
  Turn(2);
  ASSERT_EQ(view->removed(), kResultOk);
  // The process's GDI and USER objects, as Windows counts them (Wine answers 0: not counted).
  const DWORD gdiObjects = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
  const DWORD userObjects = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(view->attached(parent, Steinberg::kPlatformTypeHWND), kResultOk);
    ASSERT_EQ(Children(parent).size(), 1u);
    if (i % 10 == 0) Turn(2);  // some cycles draw frames
    ASSERT_EQ(view->removed(), kResultOk);
  }
  EXPECT_TRUE(Children(parent).empty());
  EXPECT_TRUE(PluginWindows().empty());
  EXPECT_TRUE(NoTimerFires());
  if (gdiObjects > 0 || userObjects > 0) {
    EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS), gdiObjects);
    EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS), userObjects);
  } else {
    RecordProperty("gui_objects", "not counted by this system");
  }
  view->setFrame(nullptr);
  view = nullptr;
  EXPECT_EQ(frame.References(), 0);
}

TEST_F(Embedding, SeveralInstancesHaveTheirEditorsOpenAtOnce) {
  std::vector<std::unique_ptr<Effect>> effects;
  std::vector<Steinberg::IPtr<Steinberg::IPlugView>> views;
  std::vector<HWND> parents;
  for (int i = 0; i < 3; ++i) {
    effects.push_back(CreateEffect(&plainHost));
    parents.push_back(MakeWindow(700, 600));
    views.push_back(AttachView(*effects.back(), 0.0f, parents.back()));
    ASSERT_TRUE(views.back());
  }
  for (const HWND p : parents) {
    ASSERT_EQ(Children(p).size(), 1u);
    const HWND editor = Children(p)[0];
    EXPECT_TRUE(RunUntil([&] { return Pixel(editor, kBackgroundX, kBackgroundY) == kEditorBackground; }));
  }
  for (auto& view : views) EXPECT_EQ(view->removed(), kResultOk);
  for (const HWND p : parents) EXPECT_TRUE(Children(p).empty());
  EXPECT_TRUE(PluginWindows().empty());
  views.clear();
  effects.clear();
  for (const HWND p : parents) ::DestroyWindow(p);
}

TEST_F(Embedding, ABadWindowFailsCleanly) {
  std::unique_ptr<Effect> effect = CreateEffect(&plainHost);
  Steinberg::IPtr<Steinberg::IPlugView> view = Steinberg::owned(effect->controller->createView("editor"));
  ASSERT_TRUE(view);
  view->setFrame(&frame);
  const HWND destroyed = MakeWindow(10, 10);
  ::DestroyWindow(destroyed);
  EXPECT_EQ(view->attached(nullptr, Steinberg::kPlatformTypeHWND), Steinberg::kInvalidArgument);
  for (const HWND bad : {destroyed, reinterpret_cast<HWND>(0x7ffff0)}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(view->attached(bad, Steinberg::kPlatformTypeHWND), kResultFalse);
    EXPECT_TRUE(PluginWindows().empty());
  }
  // The view is not left attached: a good window still takes the editor.
  ASSERT_EQ(view->attached(parent, Steinberg::kPlatformTypeHWND), kResultOk);
  EXPECT_EQ(Children(parent).size(), 1u);
  EXPECT_EQ(view->removed(), kResultOk);
}

TEST_F(Embedding, AHostWindowDestroyedUnderTheViewEndsNothingButTheEditor) {
  std::unique_ptr<Effect> effect = CreateEffect(&plainHost);
  const HWND doomed = MakeWindow(700, 600);
  Steinberg::IPtr<Steinberg::IPlugView> view = AttachView(*effect, 0.0f, doomed);
  ASSERT_TRUE(view);
  Turn(3);
  ::DestroyWindow(doomed);  // with the editor's window in it
  Turn(10);  // frames and idle ticks go on without a window

  // The instance goes on: a host change, then removed, then a new view in a good window.
  effect->SetPlain(kTargetLufs, -20.0);
  Turn(2);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_TRUE(PluginWindows().empty());
  EXPECT_TRUE(NoTimerFires());
  view = AttachView(*effect);
  ASSERT_TRUE(view);
  ASSERT_EQ(Children(parent).size(), 1u);
  const HWND editor = Children(parent)[0];
  EXPECT_TRUE(RunUntil([&] { return Pixel(editor, kBackgroundX, kBackgroundY) == kEditorBackground; }));
  EXPECT_EQ(view->removed(), kResultOk);
}

}  // namespace
}  // namespace vst3test
