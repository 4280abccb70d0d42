#pragma once
// The standalone host with the product's plug-in on the real device libraries, for the
// tests that run against sound servers.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "OrvelNormalizer.h"
#include "StandaloneHost.h"

namespace orveltest {

inline std::unique_ptr<StandaloneHost> MakeDeviceHost(std::unique_ptr<iplug::IPluginBase> plugin = nullptr) {
  if (!plugin) plugin = CreatePluginInstance(iplug::InstanceInfo{});
  return std::make_unique<StandaloneHost>(std::move(plugin), MakeRtDeviceBackends({kMidiJack}));
}

// The product's engine behind the host.
inline const LoudnessEngine& EngineOf(StandaloneHost& host) {
  return dynamic_cast<OrvelNormalizer&>(host.Plug().GetPlugin()).GetEngine();
}

// What a host posts to its user-interface thread, from any thread, kept until the test runs it.
class PostedTasks {
 public:
  void Push(std::function<void()> task) {
    const std::lock_guard lock(mMutex);
    mTasks.push_back(std::move(task));
  }
  std::size_t Size() {
    const std::lock_guard lock(mMutex);
    return mTasks.size();
  }
  // Runs the tasks posted so far, in order; returns how many there were.
  std::size_t Run() {
    std::vector<std::function<void()>> tasks;
    {
      const std::lock_guard lock(mMutex);
      tasks.swap(mTasks);
    }
    for (const auto& task : tasks) task();
    return tasks.size();
  }

 private:
  std::mutex mMutex;
  std::vector<std::function<void()>> mTasks;
};

// Waits (ten seconds at most) until done() holds; false when it never did.
template <class Done>
bool WaitFor(Done&& done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// Waits until the engine has processed a few more blocks: the stream is alive.
inline bool AudioFlows(StandaloneHost& host) {
  const auto& counter = EngineOf(host).Snapshot().blockCounter;
  const std::int32_t start = counter.load();
  return WaitFor([&] { return counter.load() - start >= 8; });
}

}  // namespace orveltest
