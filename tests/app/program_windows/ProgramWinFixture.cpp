/*
 * Implements the fixture's helpers, which start the program, wait for it, find its windows and
 * drive them. ProgramProcess launches the build's program with quoted arguments, and its Wait
 * pumps the test thread's messages while the process runs. WaitFor polls every 20 ms for at most
 * kExitGuardMs, and WindowOf and MainWindow build on it over WindowsTitled, an exact-title scan of
 * visible top-level windows. ScopedHeapChecks writes the image's GlobalFlag under
 * HKEY_LOCAL_MACHINE before the program starts and removes the key afterwards.
 */
#include "ProgramWinFixture.h"

#include <chrono>
#include <thread>

namespace orveltest {

namespace {

// The build tree's path of the program as Windows writes it.
std::wstring ProgramPath() {
  std::wstring path;
  // Forward slashes become backslashes, and each other byte is widened as it stands.
  for (const char c : std::string(ORVEL_PROGRAM)) path.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(c));
  return path;
}

// Quoting keeps an argument with a blank, such as "shot 1.png", one argument.
std::wstring Quoted(const std::wstring& argument) { return L"\"" + argument + L"\""; }

constexpr const wchar_t* kProgramOptions =
    L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options\\OrvelNormalizer.exe";
// FLG_HEAP_ENABLE_TAIL_CHECK, FLG_HEAP_ENABLE_FREE_CHECK, FLG_HEAP_VALIDATE_PARAMETERS.
constexpr DWORD kHeapChecks = 0x10 | 0x20 | 0x40;

}  // namespace

ScopedHeapChecks::ScopedHeapChecks() {
  EXPECT_EQ(::RegSetKeyValueW(HKEY_LOCAL_MACHINE, kProgramOptions, L"GlobalFlag", REG_DWORD, &kHeapChecks,
                              sizeof kHeapChecks),
            ERROR_SUCCESS);
}

// Removes the whole key, including any other value the program's options hold there.
ScopedHeapChecks::~ScopedHeapChecks() { ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kProgramOptions); }

bool WaitFor(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExitGuardMs);
  while (!done()) {
    // done() is checked before the deadline, so a condition that holds at the last moment still
    // counts.
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

ProgramProcess::ProgramProcess(const std::vector<std::wstring>& arguments, const std::filesystem::path& folder) {
  const std::wstring program = ProgramPath();
  std::wstring commandLine = Quoted(program);
  for (const std::wstring& argument : arguments) commandLine += L" " + Quoted(argument);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // CreateProcessW may write into the command line, hence data() rather than c_str(); an empty
  // folder passes null, so the program runs in the test's folder. On failure mProcess stays
  // zeroed, and Wait and the destructor see a null handle.
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &mProcess))
    ADD_FAILURE() << "the program did not start: error " << ::GetLastError();
}

ProgramProcess::~ProgramProcess() {
  if (!mProcess.hProcess) return;
  // Running() is Wait(0), so only a program still running is killed, with exit code 255.
  if (Running()) {
    ::TerminateProcess(mProcess.hProcess, 255);
    ::WaitForSingleObject(mProcess.hProcess, kExitGuardMs);
  }
  ::CloseHandle(mProcess.hThread);
  ::CloseHandle(mProcess.hProcess);
}

std::optional<DWORD> ProgramProcess::Wait(DWORD timeoutMs) {
  if (!mProcess.hProcess) return std::nullopt;
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  for (;;) {
    const ULONGLONG now = ::GetTickCount64();
    // The remaining time is worked out again on each wake-up, so dispatching messages never
    // stretches the wait past timeoutMs.
    const DWORD left = now < end ? static_cast<DWORD>(end - now) : 0;
    const DWORD woken = ::MsgWaitForMultipleObjects(1, &mProcess.hProcess, FALSE, left, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) break;
    // WAIT_OBJECT_0 + 1 means messages are queued; anything else, a timeout included, gives an
    // empty result.
    if (woken != WAIT_OBJECT_0 + 1) return std::nullopt;
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
  }
  DWORD code = 0;
  ::GetExitCodeProcess(mProcess.hProcess, &code);
  return code;
}

std::vector<HWND> ProgramWinFixture::WindowsTitled(const wchar_t* title, DWORD processId) {
  struct Search {
    const wchar_t* title;
    DWORD processId;
    std::vector<HWND> found;
  } search{title, processId, {}};
  ::EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        wchar_t text[64] = {};
        ::GetWindowTextW(window, text, 64);
        // A processId of 0 matches any process; a title is read as 63 characters at most, so a
        // longer one never matches.
        if (::IsWindowVisible(window) && std::wstring(text) == s->title && (!s->processId || process == s->processId))
          s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND ProgramWinFixture::WindowOf(const ProgramProcess& program, const wchar_t* title) {
  HWND window = nullptr;
  WaitFor([&] {
    const std::vector<HWND> windows = WindowsTitled(title, program.Id());
    window = windows.empty() ? nullptr : windows.front();
    return window != nullptr;
  });
  return window;
}

std::wstring ProgramWinFixture::DialogText(HWND dialog) {
  std::wstring text;
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[32] = {};
    ::GetClassNameW(child, className, 32);
    if (::lstrcmpiW(className, L"Static") != 0) continue;
    wchar_t line[512] = {};  // WM_GETTEXT itself: GetWindowTextW does not ask another process's window
    ::SendMessageW(child, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(line));
    // Empty static texts add no line.
    if (line[0]) text += std::wstring(line) + L"\n";
  }
  return text;
}

HWND ProgramWinFixture::MainWindow() {
  HWND window = nullptr;
  WaitFor([&] {
    // Any process's window counts here, so the mutex tests see windows the test made.
    const std::vector<HWND> windows = WindowsTitled(L"OrvelNormalizer");
    window = windows.empty() ? nullptr : windows.front();
    return window != nullptr;
  });
  return window;
}

void ProgramWinFixture::Command(HWND window, WORD id) { ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

void ProgramWinFixture::Press(std::initializer_list<WORD> virtualKeys) {
  std::vector<INPUT> inputs;
  for (const WORD key : virtualKeys) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    inputs.push_back(input);
  }
  // Releases go in reverse, so {VK_CONTROL, VK_OEM_COMMA} is Ctrl down, comma down, comma up, Ctrl
  // up.
  for (auto key = std::rbegin(virtualKeys); key != std::rend(virtualKeys); ++key) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = *key;
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace orveltest
