// A settings.ini in UTF-16 (Notepad's "Unicode", PowerShell 5's ">", or big-endian) is read
// and written back in its own encoding; one whose mark lies is left alone.
#include <gtest/gtest.h>

#include <string>

#include "FileContents.h"
#include "Occurrences.h"
#include "SettingsFixture.h"
#include "StoredNameText.h"
#include "TextFileEncoding.h"
#include "Utf16Bytes.h"

namespace {

using namespace std::string_literals;
using orveltest::ReadAll;
using orveltest::Settings;
using orveltest::Utf16Bytes;
using orveltest::Utf16Units;

// Every key in the form the program writes it, names beyond Latin-1 and beyond the BMP, and
// lines the program does not own: a comment and a section in other scripts.
constexpr std::u16string_view kEveryKey =
    u"; Gespeichert mit Notepad \u2013 Gr\u00FC\u00DFe\r\n"
    u"[audio]\r\n"
    u"driver=1\r\n"
    u"indev=Mikrofon (Realtek\u00AE Audio)\r\n"
    u"outdev=Lautsprecher (Realtek\u00AE Audio)\r\n"
    u"in1=1\r\nin2=2\r\nout1=3\r\nout2=4\r\n"
    u"buffer=256\r\n"
    u"sr=48000\r\n"
    u"[midi]\r\n"
    u"indev=\u041A\u043B\u0430\u0432\u0438\u0448\u0438\r\n"
    u"outdev=\U0001F3B9 Synth\r\n"
    u"inchan=0\r\n"
    u"outchan=16\r\n"
    u"[\u30E1\u30E2]\r\n"
    u"\u97F3=\u00E9t\u00E9\r\n";

// The record kEveryKey reads as; fields whose value in the text equals the record's default
// (in1=1, in2=2, inchan=0) are left unset.
DeviceSettings EveryKeySettings() {
  DeviceSettings s;
  s.mDriverType = 1;
  s.mAudioInputDevice = "Mikrofon (Realtek\u00AE Audio)";
  s.mAudioOutputDevice = "Lautsprecher (Realtek\u00AE Audio)";
  s.mOutputLeftChannel = 3;
  s.mOutputRightChannel = 4;
  s.mBufferSize = 256;
  s.mSampleRate = 48000;
  s.mMidiInputDevice = "\u041A\u043B\u0430\u0432\u0438\u0448\u0438";
  s.mMidiOutputDevice = "\U0001F3B9 Synth";
  s.mMidiOutputChannel = 16;
  return s;
}

// What a file that names no device holds.
DeviceSettings AbsentKeyDefaults() {
  // Only the four names differ from a default-constructed record; absent numeric keys leave the
  // numbers at their defaults.
  DeviceSettings s;
  s.mAudioInputDevice = "Built-in Input";
  s.mAudioOutputDevice = "Built-in Output";
  s.mMidiInputDevice = "no input";
  s.mMidiOutputDevice = "no output";
  return s;
}

// The text with each CR LF replaced by another line end.
std::u16string WithLineEnds(std::u16string_view text, std::u16string_view end) {
  std::u16string result;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t next = text.find(u"\r\n", at);
    result += text.substr(at, next - at);
    if (next == std::u16string_view::npos) break;
    result += end;
    at = next + 2;
  }
  return result;
}

// Drops a final CR LF, or else the last unit alone (a lone LF). Expects text that is not empty.
std::u16string WithoutLastEnd(std::u16string_view text) {
  return std::u16string(text.substr(0, text.size() - (text.ends_with(u"\r\n") ? 2 : 1)));
}

// The audio keys a save appends, in its own order, when the section already holds only sr.
constexpr std::u16string_view kAudioDefaultsAfterRate =
    u"driver=0\r\nindev=Built-in Input\r\noutdev=Built-in Output\r\nin1=1\r\nin2=2\r\nout1=1\r\nout2=2\r\n"
    u"buffer=512\r\n";
constexpr std::u16string_view kMidiDefaults =
    u"[midi]\r\nindev=no input\r\noutdev=no output\r\ninchan=0\r\noutchan=0\r\n";

// Each file is started on twice. After the first start's save, the second must find nothing to add
// and leave every byte alone. So saves keep the encoding, the file's line ends and any lines they
// do not own.
TEST_F(Settings, Utf16FilesAreReadAndWrittenBackInTheirEncodingByteForByteWhereNothingChanged) {
  struct Case {
    const char* what;
    std::string bytes;
    DeviceSettings read;
    std::string written;  // the file after the start's save
  };
  DeviceSettings rate96k = AbsentKeyDefaults();
  rate96k.mSampleRate = 96000;
  DeviceSettings midiChannel3 = AbsentKeyDefaults();
  midiChannel3.mMidiInputChannel = 3;
  const std::u16string lfEveryKey = WithLineEnds(kEveryKey, u"\n");
  const std::u16string ownSection = u"[\u30E1\u30E2]\r\n\u97F3=\u00E9t\u00E9\r\n";
  // A mark-only file becomes the full default file in the same encoding, sr at the end of the
  // audio section.
  const std::u16string absentKeysText =
      u"[audio]\r\n" + std::u16string(kAudioDefaultsAfterRate) + u"sr=44100\r\n" + std::u16string(kMidiDefaults);
  const Case cases[] = {
      {"little-endian, CR LF (PowerShell 5)", Utf16Bytes(kEveryKey), EveryKeySettings(), Utf16Bytes(kEveryKey)},
      {"little-endian, no end on the last line (Notepad)", Utf16Bytes(WithoutLastEnd(kEveryKey)), EveryKeySettings(),
       Utf16Bytes(WithoutLastEnd(kEveryKey))},
      {"big-endian, CR LF", Utf16Bytes(kEveryKey, true), EveryKeySettings(), Utf16Bytes(kEveryKey, true)},
      {"big-endian, LF", Utf16Bytes(lfEveryKey, true), EveryKeySettings(), Utf16Bytes(lfEveryKey, true)},
      {"little-endian, a rate and a section of another program",
       Utf16Bytes(ownSection + u"[audio]\r\nsr=96000\r\n"), rate96k,
       Utf16Bytes(ownSection + u"[audio]\r\nsr=96000\r\n" + std::u16string(kAudioDefaultsAfterRate) +
                  std::u16string(kMidiDefaults))},
      {"big-endian, LF, no end on the last line", Utf16Bytes(u"[midi]\ninchan=3", true), midiChannel3,
       Utf16Bytes(u"[midi]\ninchan=3\nindev=no input\noutdev=no output\noutchan=0\n" +
                      WithLineEnds(u"[audio]\r\n" + std::u16string(kAudioDefaultsAfterRate) + u"sr=44100\r\n", u"\n"),
                  true)},
      {"only the little-endian mark", Utf16Bytes(u""), AbsentKeyDefaults(), Utf16Bytes(absentKeysText)},
      {"only the big-endian mark", Utf16Bytes(u"", true), AbsentKeyDefaults(), Utf16Bytes(absentKeysText, true)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoadFrom(c.bytes), c.read) << c.what;
    EXPECT_EQ(ReadAll(SettingsFile()), c.written) << c.what;
    // A new host on the file the first start just saved.
    MakeHost();
    host->LoadSettings();
    EXPECT_EQ(host->Settings(), c.read) << c.what;
    EXPECT_EQ(ReadAll(SettingsFile()), c.written) << c.what;
  }
}

// A name with an outer blank is written in quotes, with the inner quotes left bare. CR and LF in a
// name become blanks, so "[audio]" stays inside the value. An empty name is allowed.
TEST_F(Settings, NamesSavedIntoAUtf16FileComeBackWholeAndTheFileStaysUtf16) {
  for (const bool bigEndian : {false, true}) {
    LoadFrom(Utf16Bytes(u"; \u00C4nderungen von Hand\r\n[audio]\r\nsr=48000\r\n", bigEndian));
    DeviceSettings& s = host->Settings();
    s.mAudioInputDevice = "Kopfh\u00F6rer \"USB\" ";
    s.mAudioOutputDevice = "\u30B9\u30D4\u30FC\u30AB\u30FC";
    s.mMidiInputDevice = "\U0001F3B9 Keys\r\n[audio]";  // a line break cannot add a line
    s.mMidiOutputDevice = "";
    const DeviceSettings saved = s;
    ASSERT_TRUE(host->SaveSettings()) << bigEndian;
    const std::string bytes = ReadAll(SettingsFile());
    EXPECT_EQ(bytes.substr(0, 2), Utf16Bytes(u"", bigEndian)) << bigEndian;
    // Each line is searched with the line end around it, so only a whole line matches.
    for (const std::u16string_view line :
         {u"; \u00C4nderungen von Hand\r\n[audio]\r\nsr=48000\r\n", u"\r\nindev=\"Kopfh\u00F6rer \"USB\" \"\r\n",
          u"\r\noutdev=\u30B9\u30D4\u30FC\u30AB\u30FC\r\n", u"\r\nindev=\U0001F3B9 Keys  [audio]\r\n"})
      EXPECT_NE(bytes.find(Utf16Units(line, bigEndian)), std::string::npos) << bigEndian;

    MakeHost();
    host->LoadSettings();
    DeviceSettings expected = saved;
    expected.mMidiInputDevice = "\U0001F3B9 Keys  [audio]";
    EXPECT_EQ(host->Settings(), expected) << bigEndian;
  }
}

// A byte that is not UTF-8 cannot go into UTF-16, so the whole file is rewritten as UTF-8 without
// a mark. The comment line stays, now in UTF-8.
TEST_F(Settings, ANameOfBytesThatAreNotUtf8IsKeptByWritingTheUtf16FileAsUtf8) {
  // DirectSound names come in the system's code page: "\xAE" is "(R)" in Windows-1252.
  LoadFrom(Utf16Bytes(u"; Gr\u00FC\u00DFe\r\n[audio]\r\nsr=48000\r\n"));
  host->Settings().mAudioOutputDevice = "Lautsprecher (Realtek\xAE Audio)";
  ASSERT_TRUE(host->SaveSettings());
  EXPECT_EQ(ReadAll(SettingsFile()),
            "; Gr\u00FC\u00DFe\r\n[audio]\r\nsr=48000\r\ndriver=0\r\nindev=Built-in Input\r\n"
            "outdev=Lautsprecher (Realtek\xAE Audio)\r\nin1=1\r\nin2=2\r\nout1=1\r\nout2=2\r\nbuffer=512\r\n"
            "[midi]\r\nindev=no input\r\noutdev=no output\r\ninchan=0\r\noutchan=0\r\n");
  MakeHost();
  host->LoadSettings();
  // The name comes back as the platform reads stored names, not necessarily as the raw bytes.
  EXPECT_EQ(host->Settings().mAudioOutputDevice, StoredNameText("Lautsprecher (Realtek\xAE Audio)"));
  EXPECT_EQ(host->Settings().mSampleRate, 48000u);
}

// Load still reads sr=96000, then reports the 256 KiB bound. The file ends up holding only the
// program's keys, still little-endian UTF-16, without the comment.
TEST_F(Settings, TheSizeBoundCountsTheBytesOfTheUtf16File) {
  // 256 KiB of bytes less 100, half of it as UTF-8: readable, but every key the save adds
  // takes it beyond.
  std::u16string text = u"[audio]\r\nsr=96000\r\n; ";
  // Half of 262044 bytes is 131022 units: less 1 for the mark that Utf16Bytes adds and 2 for the
  // CR LF that follows.
  text.resize((256 * 1024 - 100) / 2 - 1 - 2, u'x');
  text += u"\r\n";
  const std::string bytes = Utf16Bytes(text);
  ASSERT_EQ(bytes.size(), 256u * 1024 - 100);

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LoadFrom(bytes).mSampleRate, 96000u);
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("256 KiB"), std::string::npos) << report;
  EXPECT_EQ(ReadAll(SettingsFile()),
            Utf16Bytes(u"[audio]\r\ndriver=0\r\nindev=Built-in Input\r\noutdev=Built-in Output\r\nin1=1\r\nin2=2\r\n"
                       u"out1=1\r\nout2=2\r\nbuffer=512\r\nsr=96000\r\n" +
                       std::u16string(kMidiDefaults)));
}

TEST_F(Settings, AFileWhoseUtf16MarkLiesIsLeftAloneUntilOkReplacesIt) {
  const std::string sr = Utf16Units(u"[audio]\r\nsr=96000\r\n");
  std::u16string large = u"[audio]\r\nsr=96000\r\n; ";
  // 131072 units are 262144 bytes, and the mark's two bytes make 262146, past the bound.
  large.resize(128 * 1024, u'x');  // 256 KiB of bytes with the mark: larger than the bound
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"an odd count of bytes", Utf16Bytes(u"[audio]\r\nsr=96000\r\n") + "\n"},
      {"a high surrogate at the end", Utf16Bytes(u"[audio]\r\nsr=96000\r\n; ") + "\x3D\xD8"},
      {"a high surrogate before a letter", Utf16Bytes(u"; ") + "\x3D\xD8" + sr},
      {"a low surrogate alone", Utf16Bytes(u"; ") + "\xB9\xDF" + sr},
      {"a big-endian low surrogate alone", Utf16Bytes(u"; ", true) + "\xDF\xB9" + Utf16Units(u"\r\nsr=1", true)},
      {"a NUL character", Utf16Bytes(u"[audio]\r\n") + "\0\0"s + sr},
      {"UTF-32 after its mark", "\xFF\xFE\0\0[\0\0\0a\0\0\0]\0\0\0"s},
      {"UTF-8 text after a big-endian mark", "\xFE\xFF[audio]\r\nsr=96000\r\n"},  // odd: 2 + 19 bytes
      {"larger than the bound in bytes", Utf16Bytes(large)},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    // A default-constructed record, not the absent-key names, shows that nothing from the file was
    // applied.
    EXPECT_EQ(LoadFrom(c.bytes), DeviceSettings{}) << c.what;
    EXPECT_FALSE(host->SaveSettings()) << c.what;
    const std::string report = ::testing::internal::GetCapturedStderr();
    // Load and the refused Save together name the file exactly once on stderr.
    EXPECT_EQ(orveltest::Occurrences(report, SettingsFile().string()), 1) << c.what << '\n' << report;
    EXPECT_EQ(ReadAll(SettingsFile()), c.bytes) << c.what;
    EXPECT_EQ(host->SettingsSaves(), 0u) << c.what;

    host->Settings().mBufferSize = 128;
    // Only the confirmed save may overwrite a file that could not be decoded; the next start then
    // reads buffer 128.
    EXPECT_TRUE(host->SaveConfirmedSettings()) << c.what;
    MakeHost();
    host->LoadSettings();
    EXPECT_EQ(host->Settings().mBufferSize, 128u) << c.what;
  }
}

// Decoding drops the leading mark and turns UTF-16 into UTF-8; a second U+FEFF stays as EF BB BF.
// Bytes with no full UTF-16 mark are kept unchanged as UTF-8, and encoding must give back the
// input exactly, mark included.
TEST(SettingsFileEncoding, Utf16TextDecodesToUtf8AndEncodesBackToTheSameBytes) {
  const struct {
    const char* what;
    std::string bytes;
    ETextEncoding encoding;
    std::string text;
  } cases[] = {
      {"little-endian ASCII", Utf16Bytes(u"[a]\r\nk=v"), ETextEncoding::kUtf16LE, "[a]\r\nk=v"},
      {"big-endian ASCII", Utf16Bytes(u"[a]\r\nk=v", true), ETextEncoding::kUtf16BE, "[a]\r\nk=v"},
      {"two- and three-byte characters", Utf16Bytes(u"\u00E9\u20AC\uFFFD\uFFFF"), ETextEncoding::kUtf16LE,
       "\u00E9\u20AC\uFFFD\xEF\xBF\xBF"},
      {"a pair of surrogates", Utf16Bytes(u"\U0001F3B9\U0010FFFF", true), ETextEncoding::kUtf16BE,
       "\U0001F3B9\xF4\x8F\xBF\xBF"},
      {"a second mark", Utf16Bytes(u"\uFEFFx"), ETextEncoding::kUtf16LE, "\xEF\xBB\xBFx"},
      {"only the mark", "\xFF\xFE", ETextEncoding::kUtf16LE, ""},
      {"UTF-8 stays as it is", "\xEF\xBB\xBF[a]\r\n\xC3\xA9\xFF", ETextEncoding::kUtf8,
       "\xEF\xBB\xBF[a]\r\n\xC3\xA9\xFF"},
      {"half a mark", "\xFF[a]", ETextEncoding::kUtf8, "\xFF[a]"},
      {"nothing", "", ETextEncoding::kUtf8, ""},
  };
  for (const auto& c : cases) {
    const std::optional<DecodedText> decoded = DecodeFileText(c.bytes);
    ASSERT_TRUE(decoded) << c.what;
    EXPECT_EQ(decoded->encoding, c.encoding) << c.what;
    EXPECT_EQ(decoded->text, c.text) << c.what;
    // For "only the mark", the empty text encodes back to FF FE: the encoder writes the mark
    // itself.
    EXPECT_EQ(EncodeFileText(decoded->text, decoded->encoding), c.bytes) << c.what;
  }
}

// Invalid, overlong, surrogate or out-of-range sequences and a NUL make both UTF-16 orders return
// nullopt, while UTF-8 passes the bytes through. The s literal keeps the NUL inside the string.
TEST(SettingsFileEncoding, TextThatUtf16CannotHoldIsRefusedAndUtf8TakesAnyBytes) {
  const std::string texts[] = {
      "a lone byte \xFF",        "a cut sequence \xE2\x99",  "an overlong slash \xC0\xAF",
      "a surrogate \xED\xA0\x80", "beyond U+10FFFF \xF4\x90\x80\x80", "a NUL \0 inside"s,
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(EncodeFileText(text, ETextEncoding::kUtf16LE), std::nullopt) << text;
    EXPECT_EQ(EncodeFileText(text, ETextEncoding::kUtf16BE), std::nullopt) << text;
    EXPECT_EQ(EncodeFileText(text, ETextEncoding::kUtf8), text) << text;
  }
}

}  // namespace
