#include "EmbeddingFixture.h"

#include <chrono>
#include <filesystem>
#include <iterator>

#include "MesaDriverStaysLoaded.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace vst3test {

namespace {
testing::Environment* const gMesaDriver = testing::AddGlobalTestEnvironment(new orveltest::MesaDriverStaysLoaded);
}  // namespace

EmbeddingFixture::EmbeddingFixture() {
  x = XOpenDisplay(nullptr);
  if (!x) {
    ADD_FAILURE() << "no X display: run under xvfb-run";
    return;
  }
  parent = MakeWindow(1400, 1100);
}

EmbeddingFixture::~EmbeddingFixture() {
  if (x) XCloseDisplay(x);
}

Window EmbeddingFixture::MakeWindow(int w, int h) const {
  const Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, static_cast<unsigned>(w),
                                            static_cast<unsigned>(h), 0, 0, WhitePixel(x, DefaultScreen(x)));
  XMapWindow(x, window);
  XSync(x, False);
  return window;
}

Steinberg::IPtr<Steinberg::IPlugView> EmbeddingFixture::AttachView(Effect& effect, float scale, Window window) {
  return AttachEditorView(effect, frame, scale, reinterpret_cast<void*>(window ? window : parent),
                          Steinberg::kPlatformTypeX11EmbedWindowID);
}

bool EmbeddingFixture::RunUntil(const std::function<bool()>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    frame.Turn(5);
  }
  return true;
}

void EmbeddingFixture::Turn(int turns) {
  for (int i = 0; i < turns; ++i) frame.Turn(5);
}

std::vector<Window> EmbeddingFixture::Children(Window window) const {
  Window root = 0, parentOf = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> result;
  if (XQueryTree(x, window, &root, &parentOf, &children, &count) == 0) return result;
  result.assign(children, children + count);
  if (children) XFree(children);
  return result;
}

Steinberg::ViewRect EmbeddingFixture::SizeOf(Window window) const {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x, window, &attributes) == 0) return {};
  return Steinberg::ViewRect(0, 0, attributes.width, attributes.height);
}

std::vector<unsigned long> EmbeddingFixture::Pixels(Window window, int px, int py, int w, int h) const {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(x, window, px, py, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) pixels.push_back(XGetPixel(image, i, j) & 0xFFFFFFul);
  XDestroyImage(image);
  return pixels;
}

void EmbeddingFixture::PointerTo(Window window, int px, int py) const {
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(x, window, DefaultRootWindow(x), px, py, &rootX, &rootY, &child);
  XTestFakeMotionEvent(x, DefaultScreen(x), rootX, rootY, CurrentTime);
  XFlush(x);
}

void EmbeddingFixture::Button(unsigned int button, bool press) const {
  XTestFakeButtonEvent(x, button, press ? True : False, CurrentTime);
  XFlush(x);
}

int EmbeddingFixture::OpenDescriptors() {
  const std::filesystem::directory_iterator fds("/proc/self/fd");
  return static_cast<int>(std::distance(begin(fds), end(fds)));
}

}  // namespace vst3test
