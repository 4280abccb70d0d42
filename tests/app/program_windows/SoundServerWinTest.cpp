// The Windows program when the sound server that Wine's DirectSound plays into dies while it
// plays, as a USB headset pulled out does on Windows (ProgramWinFixture.h): one box says so,
// the program answers, Quit ends it within seconds with 0, and the next start shows its
// window. The server is with-pulseaudio.sh's; the test kills it as a Unix process (Wine starts
// ELF programs as they are).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "FileContents.h"
#include "ProgramWinFixture.h"
#include "ResourceIds.h"

namespace {

namespace fs = std::filesystem;

using namespace std::chrono_literals;
using orveltest::kExitGuardMs;
using orveltest::WaitFor;

constexpr DWORD kQuickExitMs = 8'000;  // "within a few seconds"

class WinSoundServer : public orveltest::ProgramWinFixture {
 protected:
  void SetUp() override {
    const char* pid = std::getenv("ORVEL_PULSE_PID");
    if (!pid) GTEST_SKIP() << "needs a PulseAudio server: run it through with-pulseaudio.sh";
    mServer = pid;
    fs::create_directories(Settings().parent_path());
    // The sink and its monitor by name: Wine marks no recording device as the default one.
    ASSERT_TRUE(orveltest::WriteAll(Settings(), "[audio]\r\ndriver=0\r\nindev=Monitor of Null Output\r\n"
                                                "outdev=Null Output\r\n"));
  }

  // Runs a shell command line as a Unix process and returns its standard output once it has
  // ended (empty when it never did).
  std::string Shell(const std::string& command) {
    const fs::path out = home.Root() / ("shell" + std::to_string(mShells++) + ".out");
    const std::string unixOut = UnixPath(out);
    const std::string script = command + " >'" + unixOut + ".part' 2>&1; mv '" + unixOut + ".part' '" + unixOut + "'";
    std::wstring commandLine = L"sh -c \"";
    for (const char c : script) commandLine.push_back(static_cast<wchar_t>(c));
    commandLine += L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(L"Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
      ADD_FAILURE() << "the shell did not start: error " << ::GetLastError();
      return {};
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    if (!WaitFor([&] { return fs::exists(out); })) return {};
    return orveltest::ReadAll(out);
  }

  // The program's streams on the server.
  int PulseStreams() {
    const std::string out = Shell("pactl list short sink-inputs | wc -l");
    return out.empty() ? -1 : std::atoi(out.c_str());
  }

  // Answers every box titled "Error" until none shows for a second; returns how many there were.
  static int AnswerErrorBoxes() {
    int answered = 0;
    for (auto quiet = std::chrono::steady_clock::now() + 1s; std::chrono::steady_clock::now() < quiet;) {
      for (const HWND box : WindowsTitled(L"Error")) {
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        WaitFor([&] { return !::IsWindow(box) || !::IsWindowVisible(box); });
        ++answered;
        quiet = std::chrono::steady_clock::now() + 1s;
      }
      std::this_thread::sleep_for(50ms);
    }
    return answered;
  }

  // Starts the program and waits until it plays (its stream on the server, its callbacks
  // flowing); then runs beforeKill on its window and kills the server. Its window; null when
  // none showed.
  HWND PlayUntilTheServerDies(const std::function<void(HWND)>& beforeKill = {}) {
    program = Start({});
    const HWND window = MainWindow();
    if (!window) return nullptr;
    EXPECT_TRUE(WindowsTitled(L"Error").empty());
    EXPECT_TRUE(WaitFor([&] { return PulseStreams() == 1; }));
    std::this_thread::sleep_for(3s);  // Wine's DirectSound takes a second or two before the callbacks flow
    if (beforeKill) beforeKill(window);
    Shell("kill -9 " + mServer);
    return window;
  }

  // The program ends within seconds with 0, and the next start, free of the single-instance
  // mutex, shows its window.
  void ExpectTheEnd() {
    EXPECT_EQ(program->Wait(kQuickExitMs), 0u) << "the program does not end";
    auto next = Start({L"--no-io"});
    const HWND window = MainWindow();
    ASSERT_NE(window, nullptr) << "the next start shows no window";
    Command(window, IDM_QUIT);
    EXPECT_EQ(next->Wait(kExitGuardMs), 0u);
  }

  std::unique_ptr<orveltest::ProgramProcess> program;

 private:
  static std::string UnixPath(const fs::path& path) {
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    const auto convert = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unix = convert ? convert(path.c_str()) : nullptr;
    const std::string result = unix ? unix : "";
    if (unix) ::HeapFree(::GetProcessHeap(), 0, unix);
    return result;
  }

  std::string mServer;
  int mShells = 0;
};

TEST_F(WinSoundServer, AServerThatDiesWhileDirectSoundPlaysShowsOneBoxAndQuitStillEndsTheProgram) {
  const HWND window = PlayUntilTheServerDies();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitFor([] { return !WindowsTitled(L"Error").empty(); })) << "no box after the server's end";
  EXPECT_EQ(AnswerErrorBoxes(), 1);
  EXPECT_TRUE(program->Running());
  Command(window, IDM_QUIT);
  ExpectTheEnd();
}

TEST_F(WinSoundServer, AWindowClosedRightAfterTheServersEndStillEndsTheProgram) {
  const HWND window = PlayUntilTheServerDies();
  ASSERT_NE(window, nullptr);
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  ExpectTheEnd();
}

// The preferences open while the stream plays; Apply comes right after the server's end,
// before or after the program has noticed it.
TEST_F(WinSoundServer, ApplyAfterTheServersEndNeverHangsTheProgram) {
  HWND preferences = nullptr;
  const HWND window = PlayUntilTheServerDies([&](HWND main) {
    ::PostMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_PREFERENCES, 0), 0);
    WaitFor([&] {
      const std::vector<HWND> found = WindowsTitled(L"Preferences");
      preferences = found.empty() ? nullptr : found.front();
      return preferences != nullptr;
    });
  });
  ASSERT_NE(window, nullptr);
  ASSERT_NE(preferences, nullptr);
  ::PostMessageW(preferences, WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED), 0);
  ASSERT_TRUE(WaitFor([] { return !WindowsTitled(L"Error").empty(); })) << "no box after the server's end";
  EXPECT_GE(AnswerErrorBoxes(), 1);

  ::PostMessageW(preferences, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(WaitFor([] {
    AnswerErrorBoxes();
    return WindowsTitled(L"Preferences").empty();
  }));
  Command(window, IDM_QUIT);
  ExpectTheEnd();
}

}  // namespace
