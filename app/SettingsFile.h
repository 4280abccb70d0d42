#pragma once
// The contents of "settings.ini": the sections "audio" (driver, indev, outdev, in1, in2, out1,
// out2, buffer, sr) and "midi" (indev, outdev, inchan, outchan), numbers in decimal.
// User-interface thread.
#include "DeviceSettings.h"
#include "IniDocument.h"

// Limits a value from the file must keep; outside them the field takes its default.
constexpr std::uint32_t kMinBufferFrames = 16;
constexpr std::uint32_t kMaxBufferFrames = 8192;
constexpr std::uint32_t kMinSampleRate = 8000;     // Hz
constexpr std::uint32_t kMaxSampleRate = 384000;   // Hz
constexpr std::uint32_t kMaxDeviceChannel = 1024;  // highest 1-based audio channel number
constexpr std::uint32_t kMaxMidiChannel = 16;      // MIDI channels are 0 (all) to 16

// The 13 fields as the file holds them. A missing key takes its absent-key default
// ("Built-in Input", "Built-in Output", "no input", "no output"; the numbers as a new
// record has them); a number that is not a plain decimal number, or is out of its limits,
// takes the default of its field. Any driver number is kept. Names pass through
// StoredNameText (StoredNameText.h).
DeviceSettings ReadDeviceSettings(const IniDocument& file);

// Sets the 13 keys in their order, keeping every other line of the file.
void WriteDeviceSettings(const DeviceSettings& settings, IniDocument& file);
