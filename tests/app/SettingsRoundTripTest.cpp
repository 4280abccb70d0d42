// Whatever bytes "settings.ini" held, the settings the program writes into it are the
// settings it reads back at the next start.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <utility>

#include "DisplayText.h"
#include "FileContents.h"
#include "HostFixture.h"
#include "SettingsFile.h"
#include "TextFileEncoding.h"
#include "Utf16Bytes.h"
#include "StoredNameText.h"

namespace {

using namespace std::string_literals;
using orveltest::ReadAll;
using orveltest::Utf16Bytes;
using orveltest::WriteAll;

constexpr std::string_view kMark = "\xEF\xBB\xBF";  // UTF-8 byte-order mark

class SettingsRoundTrip : public ::testing::Test, public orveltest::HostFixture {
 protected:
  // A new start on the file as it stands: what the host holds after it.
  DeviceSettings Restart() {
    MakeHost();
    host->LoadSettings();
    return host->Settings();
  }

  // Puts the bytes in the file and starts on them.
  DeviceSettings StartOn(const std::string& bytes) {
    std::filesystem::create_directories(SettingsFile().parent_path());
    EXPECT_TRUE(WriteAll(SettingsFile(), bytes));
    return Restart();
  }
};

// The names as the file holds them: control bytes become blanks.
DeviceSettings NamesAsWritten(DeviceSettings s) {
  for (std::string* name : {&s.mAudioInputDevice, &s.mAudioOutputDevice, &s.mMidiInputDevice, &s.mMidiOutputDevice})
    for (char& c : *name)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return s;
}

// What a record reads back as: the names as written, then read as the platform reads stored
// names (StoredNameText.h: on Windows, bytes that are not UTF-8 as text in the ANSI code page),
// and a number outside its field's limits comes back as the field's default.
DeviceSettings AsReadBack(DeviceSettings s) {
  s = NamesAsWritten(std::move(s));
  for (std::string* name : {&s.mAudioInputDevice, &s.mAudioOutputDevice, &s.mMidiInputDevice, &s.mMidiOutputDevice})
    *name = StoredNameText(std::move(*name));
  const DeviceSettings defaults;
  const auto limit = [&](std::uint32_t DeviceSettings::*field, std::uint32_t lowest, std::uint32_t highest) {
    if (s.*field < lowest || s.*field > highest) s.*field = defaults.*field;
  };
  limit(&DeviceSettings::mSampleRate, kMinSampleRate, kMaxSampleRate);
  limit(&DeviceSettings::mBufferSize, kMinBufferFrames, kMaxBufferFrames);
  limit(&DeviceSettings::mMidiInputChannel, 0, kMaxMidiChannel);
  limit(&DeviceSettings::mMidiOutputChannel, 0, kMaxMidiChannel);
  for (auto field : {&DeviceSettings::mInputLeftChannel, &DeviceSettings::mInputRightChannel,
                     &DeviceSettings::mOutputLeftChannel, &DeviceSettings::mOutputRightChannel})
    limit(field, 1, kMaxDeviceChannel);
  return s;
}

TEST_F(SettingsRoundTrip, HostileFilesReadAsProfileFilesAndGiveBackWhatIsWrittenIntoThem) {
  const std::string m(kMark);
  std::string nearTheBound = "[audio]\r\nsr=96000\r\n; ";
  nearTheBound.resize(256 * 1024 - 2, 'x');
  nearTheBound += "\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::uint32_t rateRead;  // the "sr" the first start takes from the file
  };
  const Case cases[] = {
      {"one mark", m + "[audio]\r\nsr=96000\r\n", 96000},
      {"two marks", m + m + "[audio]\r\nsr=96000\r\n", 96000},
      {"three marks, LF line ends", m + m + m + "[audio]\nsr=96000\n", 96000},
      {"only marks", m + m, 44100},
      {"a mark at the start of a later line", "\r\n" + m + "[audio]\r\nsr=96000\r\n", 44100},
      {"a half mark", "\xEF\xBB[audio]\r\nsr=96000\r\n", 44100},
      // UTF-8 after a UTF-16 mark reads as UTF-16: one line of other characters.
      {"UTF-8 text after a UTF-16 mark", "\xFF\xFE[audio]\r\nsr=48000\r\n[audio]\r\nsr=96000", 44100},
      {"UTF-16", Utf16Bytes(u"[audio]\r\nsr=96000\r\n; \u00E9t\u00E9"), 96000},
      {"big-endian UTF-16 with a second mark", Utf16Bytes(u"\uFEFF[audio]\nsr=96000", true), 96000},
      {"CR CR LF line ends", "[audio]\r\r\nsr=96000\r\r\n", 44100},  // the CR left is part of the value
      {"lone CRs", "[audio]\rsr=96000\r", 44100},                  // one line: a header with text after it
      {"NUL bytes", "[audio]\r\n\0\0=\0\r\nsr=96000\r\n\0"s, 96000},
      {"a NUL in the value", "[audio]\r\nsr=96000\0\r\n"s, 44100},
      {"a very long line", "[audio]\r\n; " + std::string(100000, 'x') + "\r\nsr=96000\r\n", 96000},
      {"a section with blanks and capitals", "  [ AUDIO ]  \t\r\n SR = 96000 \r\n", 96000},
      {"an unclosed section", "[audio\r\nsr=96000\r\n", 44100},
      {"keys before any section", "sr=96000\r\n[midi]\r\n", 44100},
      {"the section twice", "[audio]\r\nsr=96000\r\n[midi]\r\n[audio]\r\nsr=22050\r\n", 96000},
      {"quotes, '=' and ';'", "[audio]\r\nsr=\"96000\"\r\nindev=a=b;c\r\n;sr=1\r\n", 96000},
      {"invalid UTF-8 and control bytes", "[\xC3\x28]\r\n\x01\x7F=\x1B\r\n[audio]\r\nsr=96000\xFF\r\n", 44100},
      {"just under the size bound", nearTheBound, 96000},  // the next save would pass the bound
      {"an empty file", "", 44100},
  };
  DeviceSettings written;
  written.mAudioInputDevice = " blank first, \"quoted\" inside";
  written.mAudioOutputDevice = "\"enclosed\"";
  written.mMidiInputDevice = "[midi] x=y; z";
  written.mMidiOutputDevice = m + m + "marks \xC3\x28 \xFF";
  written.mDriverType = kDriverLowLatency;
  written.mBufferSize = 128;
  written.mMidiInputChannel = 16;
  written.mOutputRightChannel = 8;

  for (const Case& c : cases) {
    const DeviceSettings first = StartOn(c.bytes);
    EXPECT_EQ(first.mSampleRate, c.rateRead) << c.what;
    EXPECT_EQ(Restart(), first) << c.what;  // the start's own save changed nothing
    EXPECT_LE(ReadAll(SettingsFile()).size(), 256u * 1024) << c.what;

    host->Settings() = written;
    ASSERT_TRUE(host->SaveSettings()) << c.what;
    EXPECT_EQ(Restart(), AsReadBack(written)) << c.what;
  }
}

int Uniform(std::mt19937& random, int lowest, int highest) {
  return std::uniform_int_distribution<int>(lowest, highest)(random);
}

// Bytes that upset text parsers, one piece at a time.
std::string RandomPiece(std::mt19937& random) {
  static const char* const kPieces[] = {"\xEF\xBB\xBF", "[", "]", "=", ";", " ", "\t", "\"", "'", "\r", "\n",
                                        "\r\n", "\xC3\x28", "\xFF", "a", "Z", "0", "[audio]", "sr=1"};
  const int k = Uniform(random, 0, static_cast<int>(std::size(kPieces)) + 3);
  if (k < static_cast<int>(std::size(kPieces))) return kPieces[k];
  if (k == static_cast<int>(std::size(kPieces))) return std::string(1, '\0');
  return std::string(1, static_cast<char>(Uniform(random, 0, 255)));
}

std::string RandomText(std::mt19937& random, int maxPieces) {
  std::string text;
  for (int i = Uniform(random, 0, maxPieces); i > 0; --i) text += RandomPiece(random);
  return text;
}

// A file of lines the parser may or may not take for headers and keys of the settings:
// byte-order marks, headers and keys in any case and with blanks, values of any bytes,
// comments, junk and very long lines, ended in every way.
std::string RandomFile(std::mt19937& random) {
  static const char* const kHeaders[] = {"[audio]", "[AUDIO]", " [ midi ] ", "[Midi]", "[audio", "[other]", "[]"};
  static const char* const kKeys[] = {"driver", "indev", "outdev", "in1", "in2", "out1",   "out2", "buffer",
                                      "SR",     "inchan", "outchan", "INDEV", "sr", "colour", ""};
  static const char* const kEnds[] = {"\r\n", "\r\n", "\n", "\r", "\r\r\n", ""};
  std::string file;
  for (int line = Uniform(random, 0, 30); line > 0; --line) {
    const bool marked = Uniform(random, 0, file.empty() ? 1 : 5) == 0;  // most often on the first line
    for (int marks = marked ? Uniform(random, 1, 3) : 0; marks > 0; --marks) file += kMark;
    switch (Uniform(random, 0, 5)) {
      case 0:
      case 1:
        file += kHeaders[Uniform(random, 0, static_cast<int>(std::size(kHeaders)) - 1)];
        break;
      case 2:
      case 3:
        file += std::string(static_cast<std::size_t>(Uniform(random, 0, 2)), ' ') +
                kKeys[Uniform(random, 0, static_cast<int>(std::size(kKeys)) - 1)] + " = " +
                (Uniform(random, 0, 1) == 0 ? std::to_string(Uniform(random, 0, 100000)) : RandomText(random, 6));
        break;
      case 4:
        file += RandomText(random, 12);
        break;
      default:
        file += Uniform(random, 0, 3) == 0 ? "; " + std::string(static_cast<std::size_t>(Uniform(random, 1, 5000)), 'x')
                                           : "";
    }
    file += kEnds[Uniform(random, 0, static_cast<int>(std::size(kEnds)) - 1)];
  }
  return file;
}

std::uint32_t RandomNumber(std::mt19937& random, std::uint32_t typical) {
  switch (Uniform(random, 0, 5)) {
    case 0:
      return 0;
    case 1:
      return UINT32_MAX;
    case 2:
      return std::uniform_int_distribution<std::uint32_t>()(random);
    default:
      return std::uniform_int_distribution<std::uint32_t>(1, typical)(random);
  }
}

// The file in UTF-16 (either order) or left as it is, one in three each; bytes that are not
// UTF-8 become U+FFFD first.
std::string InRandomEncoding(const std::string& bytes, std::mt19937& random) {
  const int choice = Uniform(random, 0, 2);
  if (choice == 0) return bytes;
  return *EncodeFileText(DisplayText(bytes), choice == 1 ? ETextEncoding::kUtf16LE : ETextEncoding::kUtf16BE);
}

bool IsUtf8(const std::string& text) { return DisplayText(text) == text; }

TEST_F(SettingsRoundTrip, RandomSettingsWrittenIntoRandomFilesReadBackAsWritten) {
  std::mt19937 random(20240521);
  std::mt19937 encodings(7);  // apart, so that the files stay those of the seed above
  for (int round = 0; round < 300; ++round) {
    const std::string bytes = InRandomEncoding(RandomFile(random), encodings);
    StartOn(bytes);
    DeviceSettings s;
    for (std::string* name : {&s.mAudioInputDevice, &s.mAudioOutputDevice, &s.mMidiInputDevice, &s.mMidiOutputDevice})
      *name = RandomText(random, 8);
    const std::pair<std::uint32_t DeviceSettings::*, std::uint32_t> numbers[] = {
        {&DeviceSettings::mDriverType, 3},          {&DeviceSettings::mSampleRate, 400000},
        {&DeviceSettings::mBufferSize, 9000},       {&DeviceSettings::mMidiInputChannel, 17},
        {&DeviceSettings::mMidiOutputChannel, 17},  {&DeviceSettings::mInputLeftChannel, 1100},
        {&DeviceSettings::mInputRightChannel, 1100}, {&DeviceSettings::mOutputLeftChannel, 1100},
        {&DeviceSettings::mOutputRightChannel, 1100},
    };
    for (const auto& [field, typical] : numbers) s.*field = RandomNumber(random, typical);
    host->Settings() = s;
    ASSERT_TRUE(host->SaveSettings()) << "round " << round;
    const DeviceSettings expected = AsReadBack(s);
    ASSERT_EQ(Restart(), expected) << "round " << round << ", file before:\n" << ::testing::PrintToString(bytes);
    // UTF-16 stays UTF-16 unless a name written is no UTF-8 text.
    const DeviceSettings written = NamesAsWritten(s);
    const bool namesUtf8 = IsUtf8(written.mAudioInputDevice) && IsUtf8(written.mAudioOutputDevice) &&
                           IsUtf8(written.mMidiInputDevice) && IsUtf8(written.mMidiOutputDevice);
    const ETextEncoding before = DecodeFileText(bytes)->encoding;
    EXPECT_EQ(DecodeFileText(ReadAll(SettingsFile()))->encoding, namesUtf8 ? before : ETextEncoding::kUtf8)
        << "round " << round;
  }
}

}  // namespace
