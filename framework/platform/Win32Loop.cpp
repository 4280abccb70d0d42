#include "Win32Loop.h"

#include <map>
#include <utility>

#include "CallbackGuard.h"
#include "Win32Window.h"

namespace iplug {

namespace {

constexpr wchar_t kWindowClass[] = L"OrvelTimerWindow";

// One timer's callback, shared with a tick in progress: the timer may be stopped by it.
struct Tick {
  explicit Tick(std::function<void()> callback) : onTick(std::move(callback)) {}
  std::function<void()> onTick;
  CallbackGuard guard{"Win32 timer callback"};
};

}  // namespace

// The message-only window and its timers by id. The timers hold it weakly.
struct Win32Loop::Window {
  HWND handle = nullptr;
  UINT_PTR lastId = 0;
  std::map<UINT_PTR, std::shared_ptr<Tick>> ticks;

  ~Window() { DestroyClassWindow(handle, kWindowClass); }

  void Fire(UINT_PTR id) {
    const auto found = ticks.find(id);
    if (found == ticks.end()) return;
    const std::shared_ptr<Tick> tick = found->second;  // lives on if the timer stops itself
    tick->guard.Run(tick->onTick);
  }
  void Stop(UINT_PTR id) {
    ::KillTimer(handle, id);
    ticks.erase(id);
  }
};

namespace {

LRESULT CALLBACK TimerWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_TIMER) return ::DefWindowProcW(handle, message, wParam, lParam);
  if (auto* window = reinterpret_cast<Win32Loop::Window*>(::GetWindowLongPtrW(handle, GWLP_USERDATA)))
    window->Fire(static_cast<UINT_PTR>(wParam));
  return 0;
}

class Win32Timer final : public ITimer {
 public:
  Win32Timer(std::weak_ptr<Win32Loop::Window> window, UINT_PTR id) : mWindow(std::move(window)), mId(id) {}
  ~Win32Timer() override {
    if (const std::shared_ptr<Win32Loop::Window> window = mWindow.lock()) window->Stop(mId);
  }
  Win32Timer(const Win32Timer&) = delete;
  Win32Timer& operator=(const Win32Timer&) = delete;

 private:
  std::weak_ptr<Win32Loop::Window> mWindow;
  UINT_PTR mId;
};

}  // namespace

std::unique_ptr<Win32Loop> Win32Loop::Create() {
  if (!RegisterWindowClass(kWindowClass, TimerWindowProc, 0)) return nullptr;
  auto window = std::make_shared<Window>();
  window->handle =
      ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), nullptr);
  if (!window->handle) return nullptr;
  ::SetWindowLongPtrW(window->handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window.get()));
  return std::unique_ptr<Win32Loop>(new Win32Loop(std::move(window)));
}

Win32Loop::~Win32Loop() = default;

std::unique_ptr<ITimer> Win32Loop::StartTimer(int periodMs, std::function<void()> onTick) {
  if (periodMs <= 0 || !onTick) return nullptr;
  const UINT_PTR id = ++mWindow->lastId;
  if (::SetTimer(mWindow->handle, id, static_cast<UINT>(periodMs), nullptr) == 0) return nullptr;
  mWindow->ticks.emplace(id, std::make_shared<Tick>(std::move(onTick)));
  return std::make_unique<Win32Timer>(mWindow, id);
}

std::unique_ptr<IEventWatch> Win32Loop::WatchReadable(int, std::function<void()>) { return nullptr; }

}  // namespace iplug
