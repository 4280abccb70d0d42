// The Windows program as a user meets it (ProgramWinFixture.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "FileContents.h"
#include "IniDocument.h"
#include "ProgramScreenshot.h"
#include "ProgramWinFixture.h"
#include "ResourceIds.h"
#include "TextFileEncoding.h"
#include "Utf16Bytes.h"

namespace {

namespace fs = std::filesystem;

using orveltest::kExitGuardMs;
using orveltest::WaitFor;

// The screen's DPI as Wine tells it to programs that start while the object lives: the
// prefix's LogPixels, put back afterwards.
class ScopedLogPixels {
 public:
  explicit ScopedLogPixels(DWORD dpi) {
    DWORD size = sizeof mSaved;
    mHadValue = ::RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_DWORD, nullptr, &mSaved, &size) ==
                ERROR_SUCCESS;
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, REG_DWORD, &dpi, sizeof dpi);
  }
  ~ScopedLogPixels() {
    if (mHadValue)
      ::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, REG_DWORD, &mSaved, sizeof mSaved);
    else
      ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, kValue);
  }
  ScopedLogPixels(const ScopedLogPixels&) = delete;
  ScopedLogPixels& operator=(const ScopedLogPixels&) = delete;

 private:
  static constexpr const wchar_t* kKey = L"Control Panel\\Desktop";
  static constexpr const wchar_t* kValue = L"LogPixels";
  DWORD mSaved = 0;
  bool mHadValue = false;
};

// A DLL that Wine does not load for the program while the object lives, as a Windows without
// it would not: the prefix's DLL override for the program's file name alone, taken back
// afterwards.
class ScopedMissingDll {
 public:
  explicit ScopedMissingDll(const wchar_t* dll) : mDll(dll) {
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, mDll, REG_SZ, L"", sizeof(wchar_t));
  }
  ~ScopedMissingDll() { ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, mDll); }
  ScopedMissingDll(const ScopedMissingDll&) = delete;
  ScopedMissingDll& operator=(const ScopedMissingDll&) = delete;

 private:
  static constexpr const wchar_t* kKey = L"Software\\Wine\\AppDefaults\\OrvelNormalizer.exe\\DllOverrides";
  const wchar_t* mDll;
};

// The text of a message box of the program's.
std::wstring MessageText(HWND box) {
  constexpr int kMessageTextId = 0xFFFF;  // the static text of MessageBox's dialog
  wchar_t text[256] = {};
  ::SendMessageW(::GetDlgItem(box, kMessageTextId), WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
  return text;
}

class WinProgram : public orveltest::ProgramWinFixture {};
// The tests that play through the PulseAudio server of with-pulseaudio.sh.
class WinProgramWithSound : public orveltest::ProgramWinFixture {};

TEST_F(WinProgram, AScreenshotStartSavesTheEditorAtTheScreensScaleAndEnds) {
  for (const int scale : {1, 2}) {
    const fs::path shot = home.Root() / ("shot " + std::to_string(scale) + ".png");  // a blank in the path
    {
      const ScopedLogPixels dpi(static_cast<DWORD>(96 * scale));
      auto program = Start({L"--no-io", L"--screenshot", shot.wstring()});
      EXPECT_EQ(program->Wait(kExitGuardMs), 0u) << "scale " << scale;
    }
    orveltest::ExpectTheEditorAt(shot, scale);
  }
}

TEST_F(WinProgram, AScreenshotThatCannotBeSavedEndsWithTwo) {
  const fs::path shot = home.Root() / "missing" / "shot.png";
  auto program = Start({L"--screenshot", shot.wstring()});
  EXPECT_EQ(program->Wait(kExitGuardMs), 2u);
  EXPECT_FALSE(fs::exists(shot));
}

TEST_F(WinProgram, ASecondStartLeavesOneWindowAndQuitFromTheMenuEndsWithZero) {
  auto first = Start({L"--no-io"});
  const HWND window = MainWindow();
  ASSERT_NE(window, nullptr);

  auto second = Start({});
  EXPECT_EQ(second->Wait(kExitGuardMs), 0u);
  const fs::path shot = home.Root() / "shot.png";
  auto screenshot = Start({L"--screenshot", shot.wstring()});
  EXPECT_EQ(screenshot->Wait(kExitGuardMs), 2u);  // no screenshot of another program's window
  EXPECT_FALSE(fs::exists(shot));
  EXPECT_TRUE(first->Running());
  EXPECT_EQ(WindowsTitled(L"OrvelNormalizer").size(), 1u);

  Command(window, IDM_QUIT);
  EXPECT_EQ(first->Wait(kExitGuardMs), 0u);
  EXPECT_TRUE(WindowsTitled(L"OrvelNormalizer").empty());
}

// A RECT that a message to another process's window points at: the same bytes at the same
// address in both processes, whether or not the system copies the message's rectangle over.
class SharedRect {
 public:
  SharedRect(HANDLE process, const RECT& rect) : mProcess(process) {
    mRemote = ::VirtualAllocEx(process, nullptr, sizeof rect, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!mRemote || !::WriteProcessMemory(process, mRemote, &rect, sizeof rect, nullptr)) return;
    mLocal = ::VirtualAlloc(mRemote, sizeof rect, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (mLocal) *static_cast<RECT*>(mLocal) = rect;
  }
  ~SharedRect() {
    if (mRemote) ::VirtualFreeEx(mProcess, mRemote, 0, MEM_RELEASE);
    if (mLocal) ::VirtualFree(mLocal, 0, MEM_RELEASE);
  }
  SharedRect(const SharedRect&) = delete;
  SharedRect& operator=(const SharedRect&) = delete;

  bool Made() const { return mRemote != nullptr && mRemote == mLocal; }
  LPARAM Address() const { return reinterpret_cast<LPARAM>(mRemote); }

 private:
  HANDLE mProcess;
  void* mLocal = nullptr;
  void* mRemote = nullptr;
};

SIZE ClientSize(HWND window) {
  RECT r{};
  ::GetClientRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

// Wine moves no window between monitors of different DPI: the test sends the message that
// Windows sends then, with the new DPI and the suggested rectangle.
TEST_F(WinProgram, AMoveToAMonitorOfTwiceTheDpiShowsTheEditorAtTwiceTheSizeInAWindowThatFitsIt) {
  auto program = Start({L"--no-io"});
  const HWND window = MainWindow();
  ASSERT_NE(window, nullptr);
  const auto editorSize = [&] {
    const HWND editor = ::FindWindowExW(window, nullptr, nullptr, nullptr);
    return editor ? ClientSize(editor) : SIZE{};
  };
  ASSERT_TRUE(WaitFor([&] { return editorSize().cx == 624; }));
  EXPECT_EQ(ClientSize(window).cx, 624);
  EXPECT_EQ(ClientSize(window).cy, 496);

  DWORD processId = 0;
  ::GetWindowThreadProcessId(window, &processId);
  const HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
  ASSERT_NE(process, nullptr);
  {
    const SharedRect suggested(process, RECT{40, 30, 1340, 1100});
    ASSERT_TRUE(suggested.Made());
    DWORD_PTR result = 0;
    ASSERT_NE(::SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), suggested.Address(),
                                    SMTO_ABORTIFHUNG, kExitGuardMs, &result),
              0);
  }
  ::CloseHandle(process);
  EXPECT_EQ(editorSize().cx, 1248);
  EXPECT_EQ(editorSize().cy, 992);
  EXPECT_EQ(ClientSize(window).cx, 1248);
  EXPECT_EQ(ClientSize(window).cy, 992);
  RECT placed{};
  ::GetWindowRect(window, &placed);
  EXPECT_EQ(placed.left, 40);
  EXPECT_EQ(placed.top, 30);

  Command(window, IDM_QUIT);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0u);
}

TEST_F(WinProgram, TheFirstStartWritesTheDefaultsAndRefusesBadValues) {
  const std::string badValues =
      "[audio]\r\nindev=Default Device\r\noutdev=Default Device\r\nbuffer=0\r\nsr=-44100\r\nin1=0x10\r\nin2=nan\r\n"
      "out1=99999\r\nout2=2\r\n[midi]\r\nindev=off\r\noutdev=off\r\ninchan=17\r\noutchan=-1\r\n";
  struct Case {
    const char* what;
    std::optional<std::string> file;  // settings.ini before the start; none: no settings folder
    ETextEncoding written;            // the file's encoding after the start
  };
  const std::u16string badValuesUtf16(badValues.begin(), badValues.end());  // ASCII
  const Case cases[] = {
      {"the first start", std::nullopt, ETextEncoding::kUtf8},
      {"bad values", badValues, ETextEncoding::kUtf8},
      {"bad values saved by Notepad as Unicode", orveltest::Utf16Bytes(badValuesUtf16), ETextEncoding::kUtf16LE},
  };
  for (const Case& c : cases) {
    fs::remove_all(Settings().parent_path());
    if (c.file) {
      fs::create_directories(Settings().parent_path());
      ASSERT_TRUE(orveltest::WriteAll(Settings(), *c.file)) << c.what;
    }
    auto program = Start({L"--no-io"});
    const HWND window = MainWindow();
    ASSERT_NE(window, nullptr) << c.what;
    Command(window, IDM_QUIT);
    EXPECT_EQ(program->Wait(kExitGuardMs), 0u) << c.what;

    const std::optional<DecodedText> text = DecodeFileText(orveltest::ReadAll(Settings()));
    ASSERT_TRUE(text) << c.what;
    EXPECT_EQ(text->encoding, c.written) << c.what;
    const IniDocument written(text->text);
    const std::pair<const char*, const char*> audio[] = {
        {"driver", "0"}, {"indev", "Default Device"}, {"outdev", "Default Device"}, {"in1", "1"},  {"in2", "2"},
        {"out1", "1"},   {"out2", "2"},               {"buffer", "512"},          {"sr", "44100"}};
    for (const auto& [key, value] : audio) EXPECT_EQ(written.Get("audio", key), value) << c.what << ": " << key;
    const std::pair<const char*, const char*> midi[] = {
        {"indev", "off"}, {"outdev", "off"}, {"inchan", "0"}, {"outchan", "0"}};
    for (const auto& [key, value] : midi) EXPECT_EQ(written.Get("midi", key), value) << c.what << ": " << key;
  }
}

TEST_F(WinProgram, CtrlCommaOpensThePreferencesListingTheDirectSoundDevicesAndOkSavesAChoice) {
  auto program = Start({});
  // Wine marks no recording device as the default one: the start finds no input device for
  // "Default Device" and says so before the window opens.
  HWND warning = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<HWND> boxes = WindowsTitled(L"Error");
    warning = boxes.empty() ? nullptr : boxes.front();
    return warning || !WindowsTitled(L"OrvelNormalizer").empty();
  }));
  if (warning) ::PostMessageW(warning, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  const HWND window = MainWindow();
  ASSERT_NE(window, nullptr);
  HWND preferences = nullptr;
  // Keys sent to a window shown a moment ago can be lost: again until the dialog shows.
  ASSERT_TRUE(WaitFor([&] {
    ::SetForegroundWindow(window);
    Press({VK_CONTROL, VK_OEM_COMMA});
    ::Sleep(200);
    const std::vector<HWND> found = WindowsTitled(L"Preferences");
    preferences = found.empty() ? nullptr : found.front();
    return preferences != nullptr;
  }));

  const auto selectedText = [&](int control) {
    wchar_t text[256] = {};  // WM_GETTEXT itself: GetWindowTextW does not ask another process's window
    ::SendMessageW(::GetDlgItem(preferences, control), WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return std::wstring(text);
  };
  const auto count = [&](int control) {
    return ::SendMessageW(::GetDlgItem(preferences, control), CB_GETCOUNT, 0, 0);
  };
  EXPECT_EQ(count(IDC_DRIVER_TYPE), 2);
  EXPECT_EQ(selectedText(IDC_DRIVER_TYPE), L"DirectSound");
  EXPECT_GE(count(IDC_AUDIO_OUTPUT), 1);  // the null sink
  EXPECT_FALSE(selectedText(IDC_AUDIO_OUTPUT).empty());
  EXPECT_GE(count(IDC_AUDIO_INPUT), 1);  // its monitor
  EXPECT_EQ(selectedText(IDC_BUFFER_SIZE), L"512");

  // A choice made as the user makes it and confirmed with OK is saved. The stream starts
  // again on OK, and again Wine's missing default input may be reported: the box is answered.
  const HWND buffers = ::GetDlgItem(preferences, IDC_BUFFER_SIZE);
  const LRESULT index = ::SendMessageW(buffers, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(L"256"));
  ASSERT_NE(index, CB_ERR);
  ::SendMessageW(buffers, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  ::SendMessageW(preferences, WM_COMMAND, MAKEWPARAM(IDC_BUFFER_SIZE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(buffers));
  ::PostMessageW(preferences, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  const auto saved = [&] {
    for (const HWND box : WindowsTitled(L"Error")) ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return WindowsTitled(L"Preferences").empty() &&
           IniDocument(orveltest::ReadAll(Settings())).Get("audio", "buffer") == "256";
  };
  EXPECT_TRUE(WaitFor(saved)) << orveltest::ReadAll(Settings());
  Command(window, IDM_QUIT);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0u);
}

// Windows N and KN editions lack Media Foundation (mfplat.dll) without the Media Feature Pack.
// Only WASAPI's resampler needs it: the program starts, and a WASAPI start ends in the message
// instead of ending the program.
TEST_F(WinProgramWithSound, WithoutMediaFoundationTheProgramStartsAndAWasapiStartEndsInTheMessage) {
  const ScopedMissingDll noMediaFoundation(L"mfplat");
  fs::create_directories(Settings().parent_path());
  ASSERT_TRUE(orveltest::WriteAll(Settings(), "[audio]\r\ndriver=1\r\n"));
  auto program = Start({});
  HWND warning = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<HWND> boxes = WindowsTitled(L"Error");
    warning = boxes.empty() ? nullptr : boxes.front();
    return warning || !program->Running();
  }));
  ASSERT_NE(warning, nullptr) << "the program ended with " << program->Wait(0).value_or(0);
  EXPECT_EQ(MessageText(warning), L"Please check the audio settings");
  ::PostMessageW(warning, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  const HWND window = MainWindow();
  ASSERT_NE(window, nullptr);
  ::Sleep(500);  // an exception on the stream's thread would end the program now
  EXPECT_TRUE(program->Running());
  EXPECT_TRUE(WindowsTitled(L"Error").empty());  // told once
  Command(window, IDM_QUIT);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0u);
}

}  // namespace
