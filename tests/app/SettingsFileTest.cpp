/*
 * Tests how the settings file is loaded, checked and written, and the IniDocument text layer
 * beneath it. In most tests, LoadFrom loads the given text and the test then reads back the file
 * the load rewrote. The tests cover first start, absent keys, the range check of each number,
 * names that must round-trip or that hold line breaks, hand-written lines that must survive,
 * failed writes, and the three comparisons of DeviceSettings. The IniDocument tests fix how it
 * reads text, how Set places lines, and that every line end comes back unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileContents.h"
#include "IniDocument.h"
#include "SettingsFile.h"
#include "SettingsFixture.h"
#include "SpecialFiles.h"

namespace {

using orveltest::kDefaultFile;
using orveltest::ReadAll;
using orveltest::Settings;
using orveltest::WriteAll;

TEST_F(Settings, TheFirstStartCreatesTheFolderAndWritesTheDefaultsInTheirOrder) {
  // The folder does not exist before the load. One load must create it and write every default.
  ASSERT_FALSE(std::filesystem::exists(SettingsFile().parent_path()));
  EXPECT_TRUE(host->LoadSettings());
  EXPECT_EQ(host->SettingsPath(), SettingsFile());
  EXPECT_EQ(host->Settings(), DeviceSettings{});
  EXPECT_EQ(ReadAll(SettingsFile()), kDefaultFile);
}

TEST_F(Settings, AnEmptyFileGivesTheAbsentKeyDefaultsAndGetsEveryKey) {
  // Absent name keys read as "Built-in Input", "no input" and so on, which differ from the
  // struct's own defaults. Absent numbers take the struct's defaults.
  const DeviceSettings loaded = LoadFrom("");
  EXPECT_EQ(loaded.mAudioInputDevice, "Built-in Input");
  EXPECT_EQ(loaded.mAudioOutputDevice, "Built-in Output");
  EXPECT_EQ(loaded.mMidiInputDevice, "no input");
  EXPECT_EQ(loaded.mMidiOutputDevice, "no output");
  // Putting back the struct's four default names must give DeviceSettings{}, which proves every
  // number took its default.
  DeviceSettings numbers = loaded;
  numbers.mAudioInputDevice = numbers.mAudioOutputDevice = "Default Device";
  numbers.mMidiInputDevice = numbers.mMidiOutputDevice = "off";
  EXPECT_EQ(numbers, DeviceSettings{});
  // Line ends are CRLF. The audio keys come in a fixed order, then the midi section.
  EXPECT_EQ(ReadAll(SettingsFile()),
            "[audio]\r\ndriver=0\r\nindev=Built-in Input\r\noutdev=Built-in Output\r\nin1=1\r\nin2=2\r\nout1=1\r\n"
            "out2=2\r\nbuffer=512\r\nsr=44100\r\n[midi]\r\nindev=no input\r\noutdev=no output\r\ninchan=0\r\n"
            "outchan=0\r\n");
}

TEST_F(Settings, NumbersAreCheckedFieldByFieldAndTheFileIsCorrected) {
  struct Case {
    const char* section;
    const char* line;
    const char* key;
    // A pointer to member lets one loop check any uint32 field; loaded.*c.field reads it.
    std::uint32_t DeviceSettings::*field;
    std::uint32_t expected;
  };
  // Buffer is accepted from 16 to 8192, rate from 8000 to 384000, channels from 1 to 1024 and MIDI
  // channels from 0 to 16. A value outside its range, or text that is not a plain decimal, falls
  // back to the field's default, so buffer=15 gives 512. Blanks and double quotes around a value
  // are stripped.
  const Case cases[] = {
      {"audio", "buffer=16", "buffer", &DeviceSettings::mBufferSize, 16},
      {"audio", "buffer=8192", "buffer", &DeviceSettings::mBufferSize, 8192},
      {"audio", "buffer=100", "buffer", &DeviceSettings::mBufferSize, 100},
      {"audio", "buffer=15", "buffer", &DeviceSettings::mBufferSize, 512},
      {"audio", "buffer=8193", "buffer", &DeviceSettings::mBufferSize, 512},
      {"audio", "buffer=-256", "buffer", &DeviceSettings::mBufferSize, 512},
      {"audio", "buffer=256abc", "buffer", &DeviceSettings::mBufferSize, 512},
      {"audio", "buffer=0x100", "buffer", &DeviceSettings::mBufferSize, 512},
      {"audio", "buffer=", "buffer", &DeviceSettings::mBufferSize, 512},
      {"audio", "buffer=99999999999999999999", "buffer", &DeviceSettings::mBufferSize, 512},
      {"audio", " buffer = \"256\" ", "buffer", &DeviceSettings::mBufferSize, 256},
      {"audio", "sr=8000", "sr", &DeviceSettings::mSampleRate, 8000},
      {"audio", "sr=384000", "sr", &DeviceSettings::mSampleRate, 384000},
      {"audio", "sr=7999", "sr", &DeviceSettings::mSampleRate, 44100},
      {"audio", "sr=384001", "sr", &DeviceSettings::mSampleRate, 44100},
      {"audio", "sr=48000.0", "sr", &DeviceSettings::mSampleRate, 44100},
      {"audio", "in1=0", "in1", &DeviceSettings::mInputLeftChannel, 1},
      {"audio", "in2=1024", "in2", &DeviceSettings::mInputRightChannel, 1024},
      {"audio", "out1=1025", "out1", &DeviceSettings::mOutputLeftChannel, 1},
      {"audio", "out2=7", "out2", &DeviceSettings::mOutputRightChannel, 7},
      {"audio", "driver=1", "driver", &DeviceSettings::mDriverType, 1},
      {"audio", "driver=2", "driver", &DeviceSettings::mDriverType, 2},  // kept: no driver is made for it
      {"audio", "driver=x", "driver", &DeviceSettings::mDriverType, 0},
      {"midi", "inchan=16", "inchan", &DeviceSettings::mMidiInputChannel, 16},
      {"midi", "inchan=17", "inchan", &DeviceSettings::mMidiInputChannel, 0},
      {"midi", "outchan=-1", "outchan", &DeviceSettings::mMidiOutputChannel, 0},
  };
  for (const Case& c : cases) {
    const DeviceSettings loaded = LoadFrom(std::string("[") + c.section + "]\r\n" + c.line + "\r\n");
    EXPECT_EQ(loaded.*c.field, c.expected) << c.line;
    // The file is corrected to the loaded value, so a rejected 15 is written back as 512.
    EXPECT_EQ(IniDocument(ReadAll(SettingsFile())).Get(c.section, c.key), std::to_string(c.expected)) << c.line;
  }
}

TEST_F(Settings, NamesComeBackWholeAfterASave) {
  // The names include leading and trailing blanks, quotes, INI comment and assignment characters,
  // text shaped like a section header, UTF-8 and the empty string.
  const std::string names[] = {
      std::string(300, 'n') + "-long JACK client:port name that goes on",
      " Built-in Audio Analog Stereo",
      "trailing blank ",
      "\"quoted\"",
      "'single'",
      "\"",
      "Zvukov\xC3\xA1 karta \xE2\x99\xAA",
      "a=b;c#d",
      "[midi]",
      "",
  };
  for (const std::string& name : names) {
    host->Settings() = DeviceSettings{};
    host->LoadSettings();
    host->Settings().mAudioInputDevice = name;
    host->Settings().mMidiOutputDevice = name;
    ASSERT_TRUE(host->SaveSettings());
    // A fresh host, so the checked values come from the file and not from memory.
    MakeHost();
    host->LoadSettings();
    EXPECT_EQ(host->Settings().mAudioInputDevice, name);
    EXPECT_EQ(host->Settings().mMidiOutputDevice, name);
  }
}

TEST_F(Settings, ALineBreakInANameCannotAddLinesOrSections) {
  host->LoadSettings();
  // CR, LF and control bytes would start new lines or sections. The save replaces each with a
  // space, as the expected strings below show.
  host->Settings().mAudioInputDevice = "x\r\n[midi]\r\nindev=evil\x01";
  host->Settings().mMidiInputDevice = "y\n[audio]\ndriver=7";
  ASSERT_TRUE(host->SaveSettings());
  const std::string text = ReadAll(SettingsFile());
  // Fifteen line ends is the count of a file without such names: two headers and thirteen keys.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 15) << text;
  MakeHost();
  host->LoadSettings();
  EXPECT_EQ(host->Settings().mAudioInputDevice, "x  [midi]  indev=evil ");
  EXPECT_EQ(host->Settings().mMidiInputDevice, "y [audio] driver=7");
  // driver=7 stayed inside a name, so the driver is still 0 and the MIDI output keeps the "off"
  // that the first load wrote.
  EXPECT_EQ(host->Settings().mDriverType, 0u);
  EXPECT_EQ(host->Settings().mMidiOutputDevice, "off");
}

TEST_F(Settings, LinesTheProgramDoesNotOwnSurviveASave) {
  const std::string before =
      "; written by hand\r\n"
      "[AUDIO]\r\n"
      "Driver = 1 \r\n"
      "colour=blue\r\n"
      "\r\n"
      "[extra]\r\n"
      "key=value\r\n";
  // A section header in capitals still matches audio, and "Driver = 1 " is read as 1.
  const DeviceSettings loaded = LoadFrom(before);
  EXPECT_EQ(loaded.mDriverType, 1u);
  // The comment, the unknown key, the blank line and the unknown section stay in place. Driver is
  // rewritten in place as driver=1, and missing audio keys are added after the section's last
  // non-blank line. The missing midi section goes at the end.
  EXPECT_EQ(ReadAll(SettingsFile()),
            "; written by hand\r\n[AUDIO]\r\ndriver=1\r\ncolour=blue\r\nindev=Built-in Input\r\n"
            "outdev=Built-in Output\r\nin1=1\r\nin2=2\r\nout1=1\r\nout2=2\r\nbuffer=512\r\nsr=44100\r\n\r\n"
            "[extra]\r\nkey=value\r\n[midi]\r\nindev=no input\r\noutdev=no output\r\ninchan=0\r\noutchan=0\r\n");
}

TEST_F(Settings, AFailedWriteKeepsTheOldFileAndIsReported) {
  host->LoadSettings();
  const std::string old = ReadAll(SettingsFile());
  host->Settings().mBufferSize = 64;
  bool written = false;
  std::string report;
  {
    // While this lives, writes to the settings file fail.
    const orveltest::ScopedFailingWrites fullDisk(SettingsFile());
    ASSERT_TRUE(fullDisk.Active());
    ::testing::internal::CaptureStderr();
    written = host->SaveSettings();
    report = ::testing::internal::GetCapturedStderr();
  }

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadAll(SettingsFile()), old);
  // The report on stderr must name the file's path.
  EXPECT_NE(report.find(SettingsFile().string()), std::string::npos) << report;
  // Only the settings file remains in its folder, so the failed write left no other file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(SettingsFile().parent_path()), {}), 1);
}

TEST(SettingsComparisons, TheThreeComparisonsLookAtTheirFields) {
  struct Case {
    const char* change;
    void (*apply)(DeviceSettings&);
    bool audioEqual;
    bool midiEqual;
  };
  // operator== must hold only when both narrower comparisons hold. A change in letter case counts
  // as a difference.
  const Case cases[] = {
      {"nothing", [](DeviceSettings&) {}, true, true},
      {"MIDI input channel", [](DeviceSettings& s) { s.mMidiInputChannel = 3; }, true, false},
      {"MIDI output port", [](DeviceSettings& s) { s.mMidiOutputDevice = "Port"; }, true, false},
      {"output channel", [](DeviceSettings& s) { s.mOutputRightChannel = 4; }, false, true},
      {"letter case of a name", [](DeviceSettings& s) { s.mAudioInputDevice = "default device"; }, false, true},
      {"driver", [](DeviceSettings& s) { s.mDriverType = kDriverLowLatency; }, false, true},
      {"buffer size", [](DeviceSettings& s) { s.mBufferSize = 256; }, false, true},
  };
  for (const Case& c : cases) {
    DeviceSettings changed;
    c.apply(changed);
    const bool same = c.audioEqual && c.midiEqual;
    EXPECT_EQ(changed == DeviceSettings{}, same) << c.change;
    EXPECT_EQ(StandaloneHost::AudioSettingsEqual(changed, DeviceSettings{}), c.audioEqual) << c.change;
    EXPECT_EQ(StandaloneHost::MidiSettingsEqual(changed, DeviceSettings{}), c.midiEqual) << c.change;
  }
}

TEST(IniDocumentText, ReadsAsProfileFilesDo) {
  // Section and key names ignore case and blanks around them. A value loses its blanks and then
  // one matching pair of quotes. Keys before any section belong to none.
  const IniDocument file(
      "\xEF\xBB\xBF"
      "top=before any section\n"
      "[ One ]\r\n"
      "  Key = ' quoted value ' \r\n"
      "same=first\n"
      "same=second\n"
      "empty=\n"
      "unbalanced=\"x'\n"
      "[two\n"
      "open=header without its bracket\n"
      "[one]\n"
      "late=in a second section of the same name\n");
  EXPECT_EQ(file.Get("ONE", "key"), " quoted value ");
  // When keys repeat, the first one wins; when sections repeat, the first section of that name
  // wins, as "late" below shows.
  EXPECT_EQ(file.Get("one", "same"), "first");
  EXPECT_EQ(file.Get("one", "empty"), "");
  EXPECT_EQ(file.Get("one", "unbalanced"), "\"x'");
  EXPECT_EQ(file.Get("one", "late"), std::nullopt);
  EXPECT_EQ(file.Get("one", "top"), std::nullopt);
  EXPECT_EQ(file.Get("one", "open"), "header without its bracket");  // "[two" is no header
  EXPECT_EQ(file.Get("two", "open"), std::nullopt);
  EXPECT_EQ(file.Get("one", "missing"), std::nullopt);
}

TEST(IniDocumentText, SetKeepsEveryOtherLine) {
  // Set matches names without regard to case. It replaces the line in place with the given
  // spelling, adds a new key after the section's last non-blank line, and appends a missing
  // section at the end.
  IniDocument file("; note\r\n[a]\r\nx=1\r\n\r\n\r\n[b]\r\ny=2\r\n");
  file.Set("A", "X", "10");
  file.Set("a", "z", "3");
  file.Set("c", "w", "4");
  EXPECT_EQ(file.Text(), "; note\r\n[a]\r\nX=10\r\nz=3\r\n\r\n\r\n[b]\r\ny=2\r\n[c]\r\nw=4\r\n");
}

TEST(IniDocumentText, LineEndsComeBackAsTheyCameAndAddedLinesEndLikeTheFirstLine) {
  const struct {
    const char* text;
    const char* afterSet;  // after Set("a", "k", "v")
  } cases[] = {
      {"; note\n[a]\nx=1\n\n\n[b]\ny=2\n", "; note\n[a]\nx=1\nk=v\n\n\n[b]\ny=2\n"},
      {"[a]\nx=1\r\n", "[a]\nx=1\r\nk=v\n"},
      {"[a]\r\nx=1", "[a]\r\nx=1\r\nk=v\r\n"},           // the last line gets an end
      {"[a]\r\nx=1\r", "[a]\r\nx=1\r\nk=v\r\n"},         // and so does one with a lone CR
      {"; top\n[b]\r\ny=2", "; top\n[b]\r\ny=2\n[a]\nk=v\n"},
      {"[a]\r\nk=old\n; after", "[a]\r\nk=v\n; after"},    // a replaced line keeps its end
      {"[a]\r\r\nk=old\r\r\n", "[a]\r\r\nk=v\r\n"},      // the CR before CR LF belongs to the line
      {"no end anywhere", "no end anywhere\r\n[a]\r\nk=v\r\n"},
      {"", "[a]\r\nk=v\r\n"},
  };
  for (const auto& c : cases) {
    IniDocument file(c.text);
    EXPECT_EQ(file.Text(), c.text);
    EXPECT_EQ(IniDocument(file.Text()).Text(), c.text);
    file.Set("a", "k", "v");
    EXPECT_EQ(file.Text(), c.afterSet) << testing::PrintToString(std::string(c.text));
  }
}

}  // namespace
