#include "ProgramWinFixture.h"

#include <chrono>
#include <thread>

namespace orveltest {

namespace {

// The build tree's path of the program as Windows writes it.
std::wstring ProgramPath() {
  std::wstring path;
  for (const char c : std::string(ORVEL_PROGRAM)) path.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(c));
  return path;
}

std::wstring Quoted(const std::wstring& argument) { return L"\"" + argument + L"\""; }

}  // namespace

bool WaitFor(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExitGuardMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

ProgramProcess::ProgramProcess(const std::vector<std::wstring>& arguments) {
  const std::wstring program = ProgramPath();
  std::wstring commandLine = Quoted(program);
  for (const std::wstring& argument : arguments) commandLine += L" " + Quoted(argument);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &mProcess))
    ADD_FAILURE() << "the program did not start: error " << ::GetLastError();
}

ProgramProcess::~ProgramProcess() {
  if (!mProcess.hProcess) return;
  if (Running()) {
    ::TerminateProcess(mProcess.hProcess, 255);
    ::WaitForSingleObject(mProcess.hProcess, kExitGuardMs);
  }
  ::CloseHandle(mProcess.hThread);
  ::CloseHandle(mProcess.hProcess);
}

std::optional<DWORD> ProgramProcess::Wait(DWORD timeoutMs) {
  if (!mProcess.hProcess || ::WaitForSingleObject(mProcess.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  ::GetExitCodeProcess(mProcess.hProcess, &code);
  return code;
}

std::vector<HWND> ProgramWinFixture::WindowsTitled(const wchar_t* title) {
  struct Search {
    const wchar_t* title;
    std::vector<HWND> found;
  } search{title, {}};
  ::EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        wchar_t text[64] = {};
        ::GetWindowTextW(window, text, 64);
        if (::IsWindowVisible(window) && std::wstring(text) == s->title) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND ProgramWinFixture::MainWindow() {
  HWND window = nullptr;
  WaitFor([&] {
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
