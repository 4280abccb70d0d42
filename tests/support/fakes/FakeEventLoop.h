#pragma once
// A loop for timers and descriptor watches driven by hand: FireTimers runs every timer as
// if all were due, FireReadable the watches whose descriptors poll finds readable. Timers
// and watches may be destroyed from inside their own callbacks, as the real loops allow.
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "IEventSource.h"
#include "ITimer.h"

namespace orveltest {

class FakeEventLoop : public iplug::ITimerFactory, public iplug::IEventSource {
 public:
  std::unique_ptr<iplug::ITimer> StartTimer(int periodMs, std::function<void()> onTick) override {
    if (refuseTimers || periodMs <= 0) return nullptr;
    return Add(mTimers, -1, std::move(onTick));
  }
  std::unique_ptr<iplug::IEventWatch> WatchReadable(int fd, std::function<void()> onReadable) override {
    if (refuseWatches || fd < 0) return nullptr;
    return Add(mWatches, fd, std::move(onReadable));
  }

  int Timers() const { return static_cast<int>(mTimers.size()); }
  int Watches() const { return static_cast<int>(mWatches.size()); }

  void FireTimers() {
    for (const std::shared_ptr<Entry>& entry : Snapshot(mTimers)) entry->Call();
  }
  // Runs the watch of every descriptor that is readable (or hung up) now.
  void FireReadable() {
    for (const std::shared_ptr<Entry>& entry : Snapshot(mWatches)) {
      pollfd p{entry->fd, POLLIN, 0};
      if (::poll(&p, 1, 0) == 1) entry->Call();
    }
  }
  // Turns the loop, readable watches then timers, about every millisecond until done
  // holds; false when it still does not after 10 s (a guard against a hanging test).
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      FireReadable();
      FireTimers();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  bool refuseTimers = false;
  bool refuseWatches = false;

 private:
  struct Entry {
    int fd;
    std::function<void()> callback;
    bool alive = true;
    void Call() {
      if (!alive) return;
      const std::function<void()> call = callback;  // the entry may be removed inside
      call();
    }
  };
  using Entries = std::vector<std::shared_ptr<Entry>>;

  class Handle : public iplug::ITimer, public iplug::IEventWatch {
   public:
    Handle(Entries& list, std::shared_ptr<Entry> entry) : mList(list), mEntry(std::move(entry)) {}
    ~Handle() override {
      mEntry->alive = false;
      mList.erase(std::find(mList.begin(), mList.end(), mEntry));
    }

   private:
    Entries& mList;
    std::shared_ptr<Entry> mEntry;
  };

  static std::unique_ptr<Handle> Add(Entries& list, int fd, std::function<void()> callback) {
    auto entry = std::make_shared<Entry>(Entry{fd, std::move(callback)});
    list.push_back(entry);
    return std::make_unique<Handle>(list, std::move(entry));
  }
  static Entries Snapshot(const Entries& list) { return list; }

  Entries mTimers;
  Entries mWatches;
};

}  // namespace orveltest
