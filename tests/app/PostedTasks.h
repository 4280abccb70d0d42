#pragma once
// What a standalone host posts to its user-interface thread (StandaloneHost::SetPostFunc),
// from any thread, kept until the test runs it as the program's loop would.
#include <functional>
#include <mutex>
#include <vector>

namespace orveltest {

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

}  // namespace orveltest
