/*
 * Converts between DeviceSettings and the lines of an IniDocument. Reading walks two tables:
 * numeric keys with the range they must keep, and name keys with the text to use when the key is
 * absent. It stores each value into its field through a member pointer. Writing sets every key
 * explicitly in a fixed order. The two tables and WriteDeviceSettings must name the same 13 keys,
 * or a written file will not read back the same.
 */
#include "SettingsFile.h"

#include <charconv>
#include <string>
#include <utility>

#include "StoredNameText.h"

namespace {

constexpr std::string_view kAudio = "audio";
constexpr std::string_view kMidi = "midi";

// A decimal number of the file, or empty when the text is anything else.
std::optional<std::uint32_t> ParseNumber(std::string_view text) {
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars must consume the whole text. "12" gives 12, while "12 ", "+12", "-1", the empty
  // text and a value above UINT32_MAX all give empty.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

struct NumberKey {
  std::string_view section;
  std::string_view key;
  std::uint32_t DeviceSettings::*field;
  std::uint32_t lowest;
  std::uint32_t highest;
};

struct NameKey {
  std::string_view section;
  std::string_view key;
  std::string DeviceSettings::*field;
  std::string_view absentDefault;
};

// The limits are inclusive. A buffer of 8 is below 16 and leaves the field at its DeviceSettings
// default, while 8192 is kept.
const NumberKey kNumberKeys[] = {
    {kAudio, "driver", &DeviceSettings::mDriverType, 0, UINT32_MAX},
    {kAudio, "in1", &DeviceSettings::mInputLeftChannel, 1, kMaxDeviceChannel},
    {kAudio, "in2", &DeviceSettings::mInputRightChannel, 1, kMaxDeviceChannel},
    {kAudio, "out1", &DeviceSettings::mOutputLeftChannel, 1, kMaxDeviceChannel},
    {kAudio, "out2", &DeviceSettings::mOutputRightChannel, 1, kMaxDeviceChannel},
    {kAudio, "buffer", &DeviceSettings::mBufferSize, kMinBufferFrames, kMaxBufferFrames},
    {kAudio, "sr", &DeviceSettings::mSampleRate, kMinSampleRate, kMaxSampleRate},
    {kMidi, "inchan", &DeviceSettings::mMidiInputChannel, 0, kMaxMidiChannel},
    {kMidi, "outchan", &DeviceSettings::mMidiOutputChannel, 0, kMaxMidiChannel},
};

const NameKey kNameKeys[] = {
    {kAudio, "indev", &DeviceSettings::mAudioInputDevice, "Built-in Input"},
    {kAudio, "outdev", &DeviceSettings::mAudioOutputDevice, "Built-in Output"},
    {kMidi, "indev", &DeviceSettings::mMidiInputDevice, "no input"},
    {kMidi, "outdev", &DeviceSettings::mMidiOutputDevice, "no output"},
};

std::string NumberText(std::uint32_t value) {
  // Sixteen characters hold the ten digits of UINT32_MAX, so to_chars always has room here.
  char text[16];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace

DeviceSettings ReadDeviceSettings(const IniDocument& file) {
  DeviceSettings settings;
  for (const NumberKey& entry : kNumberKeys) {
    const std::optional<std::string> text = file.Get(entry.section, entry.key);
    if (!text) continue;
    const std::optional<std::uint32_t> value = ParseNumber(*text);
    // An unparsable or out-of-range value is dropped silently, leaving the field's default from
    // the fresh record.
    if (value && *value >= entry.lowest && *value <= entry.highest) settings.*entry.field = *value;
  }
  for (const NameKey& entry : kNameKeys) {
    // Only a missing key takes absentDefault. A key that is present but empty stays empty. Both
    // cases then pass through StoredNameText.
    std::string stored = file.Get(entry.section, entry.key).value_or(std::string(entry.absentDefault));
    settings.*entry.field = StoredNameText(std::move(stored));
  }
  return settings;
}

void WriteDeviceSettings(const DeviceSettings& s, IniDocument& file) {
  // The driver number is written as held, since reading accepts every value.
  file.Set(kAudio, "driver", NumberText(s.mDriverType));
  file.Set(kAudio, "indev", s.mAudioInputDevice);
  file.Set(kAudio, "outdev", s.mAudioOutputDevice);
  file.Set(kAudio, "in1", NumberText(s.mInputLeftChannel));
  file.Set(kAudio, "in2", NumberText(s.mInputRightChannel));
  file.Set(kAudio, "out1", NumberText(s.mOutputLeftChannel));
  file.Set(kAudio, "out2", NumberText(s.mOutputRightChannel));
  file.Set(kAudio, "buffer", NumberText(s.mBufferSize));
  file.Set(kAudio, "sr", NumberText(s.mSampleRate));
  file.Set(kMidi, "indev", s.mMidiInputDevice);
  file.Set(kMidi, "outdev", s.mMidiOutputDevice);
  file.Set(kMidi, "inchan", NumberText(s.mMidiInputChannel));
  file.Set(kMidi, "outchan", NumberText(s.mMidiOutputChannel));
}
