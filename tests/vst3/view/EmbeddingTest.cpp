// The built plug-in's editor inside the test host's X window, on the frame's run loop: where
// the window goes and how big it is, the content scale, the host's GL context, opening and
// closing many times and several at once, and hosts that hand over a bad window or destroy
// theirs under the view.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EmbeddingFixture.h"
#include "MemoryStream.h"

// Last: Xlib's macros reach nothing above.
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vst3test {
namespace {

using Steinberg::kResultFalse;
using Steinberg::kResultOk;
using Steinberg::ViewRect;

ViewRect ReportedSize(Steinberg::IPlugView& view) {
  ViewRect size;
  EXPECT_EQ(view.getSize(&size), kResultOk);
  return size;
}

void ExpectSize(const ViewRect& size, int w, int h) {
  EXPECT_EQ(size.getWidth(), w);
  EXPECT_EQ(size.getHeight(), h);
}

using Embedding = EmbeddingFixture;

TEST_F(Embedding, TheEditorIsTheOnlyChildOfTheHostsWindowAtTheReportedSize) {
  std::unique_ptr<Effect> effect = CreateEffect(&plainHost);
  Steinberg::IPtr<Steinberg::IPlugView> view = Steinberg::owned(effect->controller->createView("editor"));
  ASSERT_TRUE(view);
  const ViewRect before = ReportedSize(*view);
  ExpectSize(before, 624, 496);  // the X server has no Xft.dpi: scale 1
  view = nullptr;

  view = AttachView(*effect);
  ASSERT_TRUE(view);
  const std::vector<Window> children = Children(parent);
  ASSERT_EQ(children.size(), 1u);
  ExpectSize(SizeOf(children[0]), 624, 496);
  ExpectSize(ReportedSize(*view), 624, 496);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(x, children[0], &attributes));
  EXPECT_EQ(attributes.map_state, IsViewable);
  // An XEmbed client: version 0, mapped.
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom xembedInfo = XInternAtom(x, "_XEMBED_INFO", False);
  ASSERT_EQ(XGetWindowProperty(x, children[0], xembedInfo, 0, 2, False, xembedInfo, &type, &format, &count, &after,
                               &data),
            Success);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(reinterpret_cast<long*>(data)[0], 0);
  EXPECT_EQ(reinterpret_cast<long*>(data)[1], 1);
  XFree(data);

  // Its timers and the watch on its connection are on the frame's run loop, with the idle
  // timer (the host context offers none); removed takes them all away with the window.
  EXPECT_EQ(frame.timers.size(), 2u);
  EXPECT_EQ(frame.eventHandlers.size(), 1u);
  Turn(3);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_TRUE(Children(parent).empty());
  EXPECT_TRUE(frame.timers.empty());
  EXPECT_TRUE(frame.eventHandlers.empty());
}

TEST_F(Embedding, ScaleTwoMakesTwiceThePixelsAndAChangeReopensTheEditorAtTheNewSize) {
  std::unique_ptr<Effect> effect = CreateEffect(&plainHost);
  Steinberg::IPtr<Steinberg::IPlugView> view = AttachView(*effect, 2.0f);
  ASSERT_TRUE(view);
  ExpectSize(ReportedSize(*view), 1248, 992);
  std::vector<Window> children = Children(parent);
  ASSERT_EQ(children.size(), 1u);
  ExpectSize(SizeOf(children[0]), 1248, 992);
  EXPECT_TRUE(frame.resizes.empty());  // set before attaching: no resize needed

  Steinberg::FUnknownPtr<Steinberg::IPlugViewContentScaleSupport> scaling(view);
  ASSERT_EQ(scaling->setContentScaleFactor(1.0f), Steinberg::kResultTrue);
  ASSERT_EQ(frame.resizes.size(), 1u);
  ExpectSize(frame.resizes[0], 624, 496);
  children = Children(parent);
  ASSERT_EQ(children.size(), 1u);
  ExpectSize(SizeOf(children[0]), 624, 496);
  EXPECT_EQ(frame.timers.size(), 2u);
  EXPECT_EQ(frame.eventHandlers.size(), 1u);
  EXPECT_EQ(view->removed(), kResultOk);
}

TEST_F(Embedding, TheHostsGLContextIsCurrentAgainAfterEveryFrame) {
  // The host draws with GLX on a window of its own connection.
  const Window hostWindow = MakeWindow(64, 64);
  int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
  XVisualInfo* visual = glXChooseVisual(x, DefaultScreen(x), attributes);
  ASSERT_NE(visual, nullptr);
  const GLXContext hostContext = glXCreateContext(x, visual, nullptr, True);
  XFree(visual);
  ASSERT_NE(hostContext, nullptr);
  ASSERT_TRUE(glXMakeCurrent(x, hostWindow, hostContext));
  const auto hostsIsCurrent = [&] {
    return glXGetCurrentContext() == hostContext && glXGetCurrentDrawable() == hostWindow &&
           glXGetCurrentDisplay() == x;
  };

  std::unique_ptr<Effect> effect = CreateEffect(&plainHost);
  Steinberg::IPtr<Steinberg::IPlugView> view = AttachView(*effect);
  ASSERT_TRUE(view);
  EXPECT_TRUE(hostsIsCurrent());
  for (int i = 0; i < 5; ++i) {
    Turn(1);  // the first turn draws the first frame
    EXPECT_TRUE(hostsIsCurrent());
  }
  Steinberg::FUnknownPtr<Steinberg::IPlugViewContentScaleSupport>(view)->setContentScaleFactor(1.5f);
  EXPECT_TRUE(hostsIsCurrent());
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_TRUE(hostsIsCurrent());

  glXMakeCurrent(x, None, nullptr);
  glXDestroyContext(x, hostContext);
}

TEST_F(Embedding, AHundredAttachAndRemoveCyclesLeaveNoWindowTimerOrConnection) {
  std::unique_ptr<Effect> effect = CreateEffect(&plainHost);
  Steinberg::IPtr<Steinberg::IPlugView> view = Steinberg::owned(effect->controller->createView("editor"));
  ASSERT_TRUE(view);
  view->setFrame(&frame);
  const int descriptors = OpenDescriptors();
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(parent), Steinberg::kPlatformTypeX11EmbedWindowID), kResultOk);
    ASSERT_EQ(Children(parent).size(), 1u);
    ASSERT_EQ(view->removed(), kResultOk);
  }
  EXPECT_TRUE(Children(parent).empty());
  EXPECT_TRUE(frame.timers.empty());
  EXPECT_TRUE(frame.eventHandlers.empty());
  EXPECT_EQ(OpenDescriptors(), descriptors);
  view->setFrame(nullptr);
  view = nullptr;
  EXPECT_EQ(frame.References(), 0);
}

TEST_F(Embedding, SeveralInstancesHaveTheirEditorsOpenAtOnce) {
  const int descriptors = OpenDescriptors();
  std::vector<std::unique_ptr<Effect>> effects;
  std::vector<Steinberg::IPtr<Steinberg::IPlugView>> views;
  std::vector<Window> parents;
  for (int i = 0; i < 3; ++i) {
    effects.push_back(CreateEffect(&plainHost));
    parents.push_back(MakeWindow(700, 600));
    views.push_back(AttachView(*effects.back(), 0.0f, parents.back()));
    ASSERT_TRUE(views.back());
  }
  EXPECT_EQ(frame.timers.size(), 6u);  // a frame timer and an idle timer each
  EXPECT_EQ(frame.eventHandlers.size(), 3u);
  Turn(3);
  for (const Window p : parents) EXPECT_EQ(Children(p).size(), 1u);
  for (auto& view : views) EXPECT_EQ(view->removed(), kResultOk);
  for (const Window p : parents) EXPECT_TRUE(Children(p).empty());
  EXPECT_TRUE(frame.timers.empty());
  views.clear();
  effects.clear();
  for (const Window p : parents) XDestroyWindow(x, p);
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(Embedding, AnInstanceThatOpenedItsEditorSoundsAndStoresAsOneThatNeverDid) {
  std::unique_ptr<Effect> viewed = CreateEffect(&plainHost);
  std::unique_ptr<Effect> blind = CreateEffect(&plainHost);
  ASSERT_TRUE(viewed->Start(2, 48000.0, 512, true));
  ASSERT_TRUE(blind->Start(2, 48000.0, 512, true));
  const std::vector<std::vector<double>> signal = TestSignal(2, 48000, 48000.0);
  const std::vector<std::vector<double>> first(
      {std::vector(signal[0].begin(), signal[0].begin() + 24000), std::vector(signal[1].begin(), signal[1].begin() + 24000)});
  const std::vector<std::vector<double>> second(
      {std::vector(signal[0].begin() + 24000, signal[0].end()), std::vector(signal[1].begin() + 24000, signal[1].end())});

  handler.events.clear();
  Steinberg::IPtr<Steinberg::IPlugView> view = AttachView(*viewed);
  ASSERT_TRUE(view);
  Turn(5);
  const std::vector<std::vector<double>> viewedFirst = RunThrough(*viewed->processor, first, 512, true);
  Turn(5);
  EXPECT_EQ(view->removed(), kResultOk);
  const std::vector<std::vector<double>> viewedSecond = RunThrough(*viewed->processor, second, 512, true);
  EXPECT_EQ(viewedFirst, RunThrough(*blind->processor, first, 512, true));
  EXPECT_EQ(viewedSecond, RunThrough(*blind->processor, second, 512, true));
  EXPECT_TRUE(handler.events.empty());  // opening the editor edits nothing

  MemoryStream viewedState, blindState;
  ASSERT_EQ(viewed->component->getState(&viewedState), kResultOk);
  ASSERT_EQ(blind->component->getState(&blindState), kResultOk);
  EXPECT_EQ(viewedState.bytes, blindState.bytes);
}

// The host's error handler for its own connection: counts errors instead of ending the test.
int gHostErrors = 0;
int CountHostError(Display*, XErrorEvent*) {
  ++gHostErrors;
  return 0;
}

TEST_F(Embedding, ABadWindowFailsCleanlyAndTheHostKeepsItsErrorHandler) {
  const XErrorHandler before = XSetErrorHandler(CountHostError);
  gHostErrors = 0;
  std::unique_ptr<Effect> effect = CreateEffect(&plainHost);
  Steinberg::IPtr<Steinberg::IPlugView> view = Steinberg::owned(effect->controller->createView("editor"));
  ASSERT_TRUE(view);
  view->setFrame(&frame);
  const int descriptors = OpenDescriptors();

  // A window that was destroyed, a pixmap, an id nobody made.
  const Window destroyed = MakeWindow(10, 10);
  XDestroyWindow(x, destroyed);
  const Pixmap pixmap = XCreatePixmap(x, parent, 8, 8, static_cast<unsigned>(DefaultDepth(x, DefaultScreen(x))));
  XSync(x, False);
  for (const unsigned long bad : {destroyed, pixmap, 0x7ffffffful}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(bad), Steinberg::kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_TRUE(frame.timers.empty());
    EXPECT_TRUE(frame.eventHandlers.empty());
    EXPECT_EQ(OpenDescriptors(), descriptors);
  }
  EXPECT_EQ(gHostErrors, 0);  // none of the editor's errors reached the host

  // With an editor open, an error on the host's own connection still reaches its handler.
  ASSERT_EQ(view->attached(reinterpret_cast<void*>(parent), Steinberg::kPlatformTypeX11EmbedWindowID), kResultOk);
  XWindowAttributes attributes{};
  EXPECT_EQ(XGetWindowAttributes(x, destroyed, &attributes), 0);
  EXPECT_EQ(gHostErrors, 1);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_EQ(XSetErrorHandler(before), CountHostError);  // still the host's
  XFreePixmap(x, pixmap);
}

TEST_F(Embedding, AHostWindowDestroyedUnderTheViewEndsNothingButTheEditor) {
  std::unique_ptr<Effect> effect = CreateEffect(&plainHost);
  const int descriptors = OpenDescriptors();
  const Window doomed = MakeWindow(700, 600);
  Steinberg::IPtr<Steinberg::IPlugView> view = AttachView(*effect, 0.0f, doomed);
  ASSERT_TRUE(view);
  Turn(3);
  XDestroyWindow(x, doomed);  // with the editor's window in it
  XSync(x, False);
  Turn(10);  // frames, events and idle ticks go on without a window

  // The instance goes on: a host change, then removed, then a new view in a good window.
  effect->SetPlain(kTargetLufs, -20.0);
  Turn(2);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_TRUE(frame.timers.empty());
  EXPECT_TRUE(frame.eventHandlers.empty());
  EXPECT_EQ(OpenDescriptors(), descriptors);
  view = AttachView(*effect);
  ASSERT_TRUE(view);
  Turn(2);
  EXPECT_EQ(Children(parent).size(), 1u);
  EXPECT_EQ(view->removed(), kResultOk);
}

}  // namespace
}  // namespace vst3test
