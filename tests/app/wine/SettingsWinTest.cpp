// The settings file in its Windows place and form: %LOCALAPPDATA%\OrvelNormalizer\settings.ini,
// read and written by the program's own INI code so that Windows' private-profile functions
// and the program agree on every key, and a link there kept as a link.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FileContents.h"
#include "HostFixture.h"
#include "IniDocument.h"
#include "SpecialFiles.h"
#include "Utf16Bytes.h"

namespace {

namespace fs = std::filesystem;

using orveltest::ReadAll;
using orveltest::WriteAll;

// What GetPrivateProfileStringW reads for the key of the file (a file with a UTF-16 mark as
// UTF-16); "(none)" for a key it does not find.
std::wstring WideProfileValue(const fs::path& file, const wchar_t* section, const wchar_t* key) {
  wchar_t value[256];
  ::GetPrivateProfileStringW(section, key, L"(none)", value, 256, file.wstring().c_str());
  return value;
}

class SettingsWin : public ::testing::Test, public orveltest::HostFixture {
 protected:
  // What GetPrivateProfileStringA reads for the key of the file; "(none)" for a key it does
  // not find.
  static std::string ProfileValue(const fs::path& file, const char* section, const char* key) {
    char value[256];
    ::GetPrivateProfileStringA(section, key, "(none)", value, sizeof value, file.string().c_str());
    return value;
  }
  static std::string OurValue(const fs::path& file, const char* section, const char* key) {
    return IniDocument(ReadAll(file)).Get(section, key).value_or("(none)");
  }
};

// The 13 keys and one the program does not own, with values of every kind.
struct Key {
  const char* section;
  const char* key;
  const char* value;
};
constexpr Key kKeys[] = {
    {"audio", "driver", "1"},          {"audio", "indev", "Line In (2- USB Audio)"},
    {"audio", "outdev", "Speakers: Front"}, {"audio", "in1", "3"},
    {"audio", "in2", "4"},             {"audio", "out1", "5"},
    {"audio", "out2", "6"},            {"audio", "buffer", "256"},
    {"audio", "sr", "48000"},          {"midi", "indev", "Keys = 1"},
    {"midi", "outdev", "Synth [2]"},   {"midi", "inchan", "3"},
    {"midi", "outchan", "16"},         {"midi", "colour", "blue"},
};

TEST_F(SettingsWin, TheFileIsSettingsIniInTheLocalApplicationDataFolder) {
  host->LoadSettings();
  wchar_t local[MAX_PATH];
  ASSERT_GT(::GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH), 0u);
  EXPECT_EQ(host->SettingsPath().wstring(), std::wstring(local) + L"\\OrvelNormalizer\\settings.ini");
  EXPECT_TRUE(fs::is_regular_file(host->SettingsPath()));
}

TEST_F(SettingsWin, AFileThatTheProfileFunctionsWroteIsReadAsTheyWroteIt) {
  fs::create_directories(SettingsFile().parent_path());
  const std::string file = SettingsFile().string();
  for (const Key& k : kKeys) ASSERT_TRUE(::WritePrivateProfileStringA(k.section, k.key, k.value, file.c_str()));
  ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());  // to disk now

  host->LoadSettings();
  DeviceSettings expected;
  expected.mDriverType = 1;
  expected.mAudioInputDevice = "Line In (2- USB Audio)";
  expected.mAudioOutputDevice = "Speakers: Front";
  expected.mInputLeftChannel = 3;
  expected.mInputRightChannel = 4;
  expected.mOutputLeftChannel = 5;
  expected.mOutputRightChannel = 6;
  expected.mBufferSize = 256;
  expected.mSampleRate = 48000;
  expected.mMidiInputDevice = "Keys = 1";
  expected.mMidiOutputDevice = "Synth [2]";
  expected.mMidiInputChannel = 3;
  expected.mMidiOutputChannel = 16;
  EXPECT_EQ(host->Settings(), expected);
  // Written back whole, the line the program does not own kept: the profile functions agree.
  for (const Key& k : kKeys) EXPECT_EQ(ProfileValue(SettingsFile(), k.section, k.key), k.value) << k.key;
}

TEST_F(SettingsWin, TheProfileFunctionsReadWhatTheProgramWrote) {
  host->LoadSettings();
  DeviceSettings& s = host->Settings();
  s.mDriverType = 7;
  s.mAudioInputDevice = " padded ";  // kept whole by a pair of quotes, which both take off
  s.mAudioOutputDevice = "Speakers; Rear = 2";
  s.mMidiInputDevice = "";
  s.mMidiOutputDevice = "Synth\r\n[audio]\r\nsr=1";  // cannot add lines
  s.mBufferSize = 8192;
  s.mSampleRate = 384000;
  s.mMidiOutputChannel = 16;
  ASSERT_TRUE(host->SaveSettings());

  const fs::path file = SettingsFile();
  EXPECT_EQ(ProfileValue(file, "audio", "indev"), " padded ");
  EXPECT_EQ(ProfileValue(file, "audio", "outdev"), "Speakers; Rear = 2");
  EXPECT_EQ(ProfileValue(file, "midi", "indev"), "");
  EXPECT_EQ(ProfileValue(file, "midi", "outdev"), "Synth  [audio]  sr=1");
  const std::string name = file.string();
  EXPECT_EQ(::GetPrivateProfileIntA("audio", "driver", -1, name.c_str()), 7u);
  EXPECT_EQ(::GetPrivateProfileIntA("audio", "buffer", -1, name.c_str()), 8192u);
  EXPECT_EQ(::GetPrivateProfileIntA("audio", "sr", -1, name.c_str()), 384000u);
  EXPECT_EQ(::GetPrivateProfileIntA("audio", "in2", -1, name.c_str()), 2u);
  EXPECT_EQ(::GetPrivateProfileIntA("midi", "outchan", -1, name.c_str()), 16u);
  // Every key the program reads, the profile functions read alike.
  for (const char* section : {"audio", "midi"})
    for (const char* key : {"driver", "indev", "outdev", "in1", "in2", "out1", "out2", "buffer", "sr", "inchan", "outchan"})
      EXPECT_EQ(ProfileValue(file, section, key), OurValue(file, section, key)) << section << ' ' << key;
}

TEST_F(SettingsWin, HandWrittenFilesReadAsTheProfileFunctionsReadThem) {
  const char* const files[] = {
      "[audio]\r\nbuffer=256",  // no line end at the end
      "[audio]\nbuffer = 256 \nindev= \"quoted\" \n",
      "top=1\r\n[ AUDIO ]\r\nBuffer=128\r\nbuffer=64\r\nindev='single'\r\noutdev=\"x'\r\n",
      "[audio]\r\n\r\n; note\r\nempty=\r\n[midi]\r\nindev=Keys\r\n[audio]\r\nsr=48000\r\n",
  };
  const Key asked[] = {{"audio", "buffer", ""}, {"audio", "indev", ""}, {"audio", "outdev", ""}, {"audio", "top", ""},
                       {"audio", "empty", ""},  {"audio", "sr", ""},    {"midi", "indev", ""},   {"midi", "sr", ""}};
  fs::create_directories(SettingsFile().parent_path());
  for (const char* text : files) {
    ASSERT_TRUE(WriteAll(SettingsFile(), text));
    for (const Key& k : asked)
      EXPECT_EQ(OurValue(SettingsFile(), k.section, k.key), ProfileValue(SettingsFile(), k.section, k.key))
          << testing::PrintToString(std::string(text)) << ' ' << k.section << ' ' << k.key;
  }
}

// Earlier builds stored DirectSound's names in the ANSI code page; names are UTF-8 now. A
// stored name that is not UTF-8 is read in the code page, so the old choice still names its
// device, and the file holds UTF-8 from the start on.
TEST_F(SettingsWin, ANameThatIsNotUtf8IsReadInTheAnsiCodePageAndWrittenBackAsUtf8) {
  if (::GetACP() != 1252) GTEST_SKIP() << "the cases are code page 1252's; this system's is " << ::GetACP();
  struct Case {
    const char* stored;
    const char* read;
  };
  const Case cases[] = {
      {"Prim\xE4rer Soundtreiber", "Prim\xC3\xA4rer Soundtreiber"},
      {"Ausgang-Gr\xF6\xDF" "e", "Ausgang-Gr\xC3\xB6\xC3\x9F" "e"},
      {"Haut-parleurs \x80 \x9C", "Haut-parleurs \xE2\x82\xAC \xC5\x93"},  // the euro sign, oe
      {"Ausgang-Gr\xC3\xB6\xC3\x9F" "e", "Ausgang-Gr\xC3\xB6\xC3\x9F" "e"},  // UTF-8 stays as it is
      {"\xF0\x9F\x8E\xB9 Keys", "\xF0\x9F\x8E\xB9 Keys"},
      {"Speakers (2- USB Audio)", "Speakers (2- USB Audio)"},
  };
  fs::create_directories(SettingsFile().parent_path());
  for (const Case& c : cases) {
    const std::string stored(c.stored);
    ASSERT_TRUE(WriteAll(SettingsFile(), "[audio]\r\nindev=" + stored + "\r\noutdev=" + stored +
                                             "\r\n[midi]\r\nindev=" + stored + "\r\noutdev=" + stored + "\r\n"));
    host->Settings() = DeviceSettings{};
    host->LoadSettings();
    const DeviceSettings& s = host->Settings();
    for (const std::string* name :
         {&s.mAudioInputDevice, &s.mAudioOutputDevice, &s.mMidiInputDevice, &s.mMidiOutputDevice})
      EXPECT_EQ(*name, c.read) << testing::PrintToString(stored);
    for (const char* section : {"audio", "midi"})
      for (const char* key : {"indev", "outdev"})
        EXPECT_EQ(OurValue(SettingsFile(), section, key), c.read) << testing::PrintToString(stored) << ' ' << section;
  }
}

// The 13 keys and a section the program does not own, with names beyond ASCII and beyond
// the BMP, and the record they read as.
struct WideKey {
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* value;
};
constexpr WideKey kWideKeys[] = {
    {L"audio", L"driver", L"1"},
    {L"audio", L"indev", L"Mikrofon (Realtek\u00AE Audio)"},
    {L"audio", L"outdev", L"Lautsprecher (Realtek\u00AE Audio)"},
    {L"audio", L"in1", L"3"},
    {L"audio", L"in2", L"4"},
    {L"audio", L"out1", L"5"},
    {L"audio", L"out2", L"6"},
    {L"audio", L"buffer", L"256"},
    {L"audio", L"sr", L"48000"},
    {L"midi", L"indev", L"\u041A\u043B\u0430\u0432\u0438\u0448\u0438"},
    {L"midi", L"outdev", L"\U0001F3B9 Synth"},
    {L"midi", L"inchan", L"3"},
    {L"midi", L"outchan", L"16"},
    {L"\u30E1\u30E2", L"\u97F3", L"\u00E9t\u00E9"},
};

DeviceSettings WideKeySettings() {
  DeviceSettings s;
  s.mDriverType = 1;
  s.mAudioInputDevice = "Mikrofon (Realtek\u00AE Audio)";
  s.mAudioOutputDevice = "Lautsprecher (Realtek\u00AE Audio)";
  s.mInputLeftChannel = 3;
  s.mInputRightChannel = 4;
  s.mOutputLeftChannel = 5;
  s.mOutputRightChannel = 6;
  s.mBufferSize = 256;
  s.mSampleRate = 48000;
  s.mMidiInputDevice = "\u041A\u043B\u0430\u0432\u0438\u0448\u0438";
  s.mMidiOutputDevice = "\U0001F3B9 Synth";
  s.mMidiInputChannel = 3;
  s.mMidiOutputChannel = 16;
  return s;
}

// After a start on the file: it is still UTF-16 in its byte order, and the profile functions
// read every key as written, a name the program then saves included.
void ExpectUtf16ThatTheProfileFunctionsRead(orveltest::HostFixture& f, bool bigEndian) {
  const fs::path file = f.SettingsFile();
  EXPECT_EQ(ReadAll(file).substr(0, 2), orveltest::Utf16Bytes(u"", bigEndian));
  for (const WideKey& k : kWideKeys)
    EXPECT_EQ(WideProfileValue(file, k.section, k.key), k.value) << bigEndian;
  f.host->Settings().mAudioInputDevice = "\u30DE\u30A4\u30AF \U0001F3A4";
  ASSERT_TRUE(f.host->SaveSettings());
  EXPECT_EQ(ReadAll(file).substr(0, 2), orveltest::Utf16Bytes(u"", bigEndian));
  EXPECT_EQ(WideProfileValue(file, L"audio", L"indev"), L"\u30DE\u30A4\u30AF \U0001F3A4");
  EXPECT_EQ(WideProfileValue(file, L"\u30E1\u30E2", L"\u97F3"), L"\u00E9t\u00E9");
}

TEST_F(SettingsWin, AUnicodeFileTheProfileFunctionsWroteIsReadAndStaysOneTheyRead) {
  fs::create_directories(SettingsFile().parent_path());
  // A file that holds only the mark: the profile functions go on writing UTF-16 into it.
  ASSERT_TRUE(WriteAll(SettingsFile(), "\xFF\xFE"));
  const std::wstring file = SettingsFile().wstring();
  for (const WideKey& k : kWideKeys) ASSERT_TRUE(::WritePrivateProfileStringW(k.section, k.key, k.value, file.c_str()));
  ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, file.c_str());  // to disk now
  const std::string written = ReadAll(SettingsFile());
  ASSERT_EQ(written.substr(0, 2), "\xFF\xFE");
  ASSERT_NE(written.find(orveltest::Utf16Units(u"\U0001F3B9 Synth")), std::string::npos);

  host->LoadSettings();
  EXPECT_EQ(host->Settings(), WideKeySettings());
  ExpectUtf16ThatTheProfileFunctionsRead(*this, false);
}

TEST_F(SettingsWin, AFileSavedAsUnicodeByNotepadIsReadAndStaysOneTheProfileFunctionsRead) {
  // Notepad ends lines in CR LF and the last line in nothing.
  constexpr std::u16string_view kText =
      u"; Gespeichert mit Notepad \u2013 Gr\u00FC\u00DFe\r\n"
      u"[audio]\r\ndriver=1\r\nindev=Mikrofon (Realtek\u00AE Audio)\r\noutdev=Lautsprecher (Realtek\u00AE Audio)\r\n"
      u"in1=3\r\nin2=4\r\nout1=5\r\nout2=6\r\nbuffer=256\r\nsr=48000\r\n"
      u"[\u30E1\u30E2]\r\n\u97F3=\u00E9t\u00E9\r\n"
      u"[midi]\r\nindev=\u041A\u043B\u0430\u0432\u0438\u0448\u0438\r\noutdev=\U0001F3B9 Synth\r\ninchan=3\r\n"
      u"outchan=16";
  for (const bool bigEndian : {false, true}) {
    orveltest::HostFixture f;
    fs::create_directories(f.SettingsFile().parent_path());
    const std::string bytes = orveltest::Utf16Bytes(kText, bigEndian);
    ASSERT_TRUE(WriteAll(f.SettingsFile(), bytes));
    for (const WideKey& k : kWideKeys)  // the profile functions agree before the program wrote
      ASSERT_EQ(WideProfileValue(f.SettingsFile(), k.section, k.key), k.value) << bigEndian;

    f.host->LoadSettings();
    EXPECT_EQ(f.host->Settings(), WideKeySettings()) << bigEndian;
    EXPECT_EQ(ReadAll(f.SettingsFile()), bytes) << bigEndian;  // nothing changed
    ExpectUtf16ThatTheProfileFunctionsRead(f, bigEndian);
  }
}

TEST(SettingsWinLink, ALinkToTheFileOrToItsFolderStaysALinkAndItsTargetIsWritten) {
  for (const bool folderLink : {false, true}) {
    orveltest::HostFixture f;
    const fs::path elsewhere = f.home.Root() / "dotfiles";
    fs::create_directories(elsewhere);
    ASSERT_TRUE(WriteAll(elsewhere / "settings.ini", "; mine\r\n[audio]\r\nbuffer=256\r\n"));
    const fs::path folder = f.SettingsFile().parent_path();
    const bool linked = folderLink ? orveltest::MakeFileLink(folder, elsewhere)
                                   : fs::create_directories(folder) && orveltest::MakeFileLink(f.SettingsFile(),
                                                                                               elsewhere / "settings.ini");
    if (!linked) GTEST_SKIP() << "no symbolic link can be made here";

    f.host->LoadSettings();
    EXPECT_EQ(f.host->Settings().mBufferSize, 256u) << folderLink;
    const std::string written = ReadAll(elsewhere / "settings.ini");
    EXPECT_EQ(written.rfind("; mine\r\n[audio]\r\nbuffer=256\r\ndriver=0\r\n", 0), 0u) << folderLink << '\n' << written;
    EXPECT_EQ(orveltest::EntriesIn(elsewhere), 1) << folderLink;  // no temporary file left
    // Still a link: a change of the target shows through it.
    ASSERT_TRUE(WriteAll(elsewhere / "settings.ini", "[audio]\r\nbuffer=128\r\n"));
    EXPECT_EQ(ReadAll(f.SettingsFile()), "[audio]\r\nbuffer=128\r\n") << folderLink;
  }
}

}  // namespace
