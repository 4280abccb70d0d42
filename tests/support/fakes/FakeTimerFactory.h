#pragma once
// A timer loop driven by hand: it keeps the one running timer's callback, and Fire runs it
// as the loop would.
#include <functional>
#include <memory>

#include "ITimer.h"

namespace orveltest {

class FakeTimerFactory : public iplug::ITimerFactory {
 public:
  std::unique_ptr<iplug::ITimer> StartTimer(int periodMs, std::function<void()> onTick) override {
    mPeriodMs = periodMs;
    mTick = std::move(onTick);
    ++mStarted;
    return std::make_unique<Timer>(*this);
  }
  bool Running() const { return static_cast<bool>(mTick); }
  int PeriodMs() const { return mPeriodMs; }
  int Started() const { return mStarted; }
  void Fire() const {
    if (mTick) mTick();
  }

 private:
  class Timer : public iplug::ITimer {
   public:
    explicit Timer(FakeTimerFactory& owner) : mOwner(owner) {}
    ~Timer() override { mOwner.mTick = nullptr; }

   private:
    FakeTimerFactory& mOwner;
  };

  std::function<void()> mTick;
  int mPeriodMs = 0;
  int mStarted = 0;
};

}  // namespace orveltest
