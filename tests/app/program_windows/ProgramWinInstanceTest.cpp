// One Windows program per session (the named mutex "OrvelNormalizer"): what a second start
// does with the running program's window, or without one (ProgramWinFixture.h).
#include <gtest/gtest.h>

#include <winternl.h>

#include "ProgramWinFixture.h"
#include "ResourceIds.h"

namespace {

using orveltest::kExitGuardMs;
using orveltest::WaitFor;

// The mutex as a running program holds it, made by the test.
class HeldMutex {
 public:
  HeldMutex() : mMutex(::CreateMutexW(nullptr, FALSE, L"OrvelNormalizer")) {}
  ~HeldMutex() { Release(); }
  HeldMutex(const HeldMutex&) = delete;
  HeldMutex& operator=(const HeldMutex&) = delete;

  bool Made() const { return mMutex != nullptr; }
  // Until another process opened it too (a start that found it).
  bool WaitUntilOpenedElsewhere() const {
    return WaitFor([this] {
      PUBLIC_OBJECT_BASIC_INFORMATION info{};
      return NT_SUCCESS(::NtQueryObject(mMutex, ObjectBasicInformation, &info, sizeof info, nullptr)) &&
             info.HandleCount >= 2;
    });
  }
  void Release() {
    if (mMutex) ::CloseHandle(mMutex);
    mMutex = nullptr;
  }

 private:
  HANDLE mMutex;
};

class WinProgramInstance : public orveltest::ProgramWinFixture {};

TEST_F(WinProgramInstance, ASecondStartRestoresTheMinimisedFirstWindow) {
  auto first = Start({L"--no-io"});
  const HWND window = MainWindow();
  ASSERT_NE(window, nullptr);
  ::ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(WaitFor([&] { return ::IsIconic(window) != FALSE; }));

  auto second = Start({});
  EXPECT_EQ(second->Wait(kExitGuardMs), 0u);
  EXPECT_TRUE(WaitFor([&] { return !::IsIconic(window); }));
  EXPECT_EQ(WindowsTitled(L"OrvelNormalizer").size(), 1u);
  Command(window, IDM_QUIT);
  EXPECT_EQ(first->Wait(kExitGuardMs), 0u);
}

// The first program holds the mutex before its window opens: a start meanwhile waits for
// the window and brings it forward, restored, rather than opening a second program.
TEST_F(WinProgramInstance, AStartWhileTheFirstIsStillStartingBringsItsWindowForwardOnceItOpens) {
  HeldMutex first;
  ASSERT_TRUE(first.Made());
  auto second = Start({L"--no-io"});
  ASSERT_TRUE(first.WaitUntilOpenedElsewhere());
  const HWND window = ::CreateWindowExW(0, L"STATIC", L"OrvelNormalizer", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MINIMIZE,
                                       100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(::IsIconic(window));

  EXPECT_EQ(second->Wait(kExitGuardMs), 0u);  // answering the messages it sends the window
  EXPECT_FALSE(::IsIconic(window));
  EXPECT_EQ(WindowsTitled(L"OrvelNormalizer").size(), 1u);
  ::DestroyWindow(window);
}

// A program that holds the mutex and shows no window, as one that hangs while it ends: a
// start waits a moment for it, then says so rather than ending without a word.
TEST_F(WinProgramInstance, AStartWhileAProgramWithoutAWindowHoldsTheMutexSaysSo) {
  HeldMutex hung;
  ASSERT_TRUE(hung.Made());
  auto program = Start({L"--no-io"});
  const HWND box = WindowOf(*program, L"Orvel Normalizer");
  ASSERT_NE(box, nullptr);
  EXPECT_NE(DialogText(box).find(L"already running"), std::wstring::npos) << DialogText(box);
  EXPECT_TRUE(WindowsTitled(L"OrvelNormalizer").empty());

  ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0u);
  EXPECT_TRUE(WindowsTitled(L"OrvelNormalizer").empty());
}

// The program holding the mutex ends while a start waits for it: the start becomes the one
// program.
TEST_F(WinProgramInstance, AStartTakesOverWhenTheProgramHoldingTheMutexEnds) {
  HeldMutex ending;
  ASSERT_TRUE(ending.Made());
  auto program = Start({L"--no-io"});
  ASSERT_TRUE(ending.WaitUntilOpenedElsewhere());
  ending.Release();

  const HWND window = WindowOf(*program, L"OrvelNormalizer");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(WindowsTitled(L"Orvel Normalizer", program->Id()).empty());  // nothing to say
  auto third = Start({});
  EXPECT_EQ(third->Wait(kExitGuardMs), 0u);  // it holds the mutex now
  EXPECT_EQ(WindowsTitled(L"OrvelNormalizer").size(), 1u);
  Command(window, IDM_QUIT);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0u);
}

}  // namespace
