// The framework's incoming MIDI rings between a MIDI thread and the audio thread.
#include <gtest/gtest.h>

#include <thread>

#include "AppTestPlugin.h"
#include "IPlugAPP.h"

namespace {

using orveltest::AppEvent;

TEST(MidiQueueThreaded, EveryMessageArrivesWholeAndInOrder) {
  constexpr int kMessages = 20000;
  constexpr int kSysExMessages = 2000;
  auto plugin = std::make_unique<orveltest::AppTestPlugin>();
  orveltest::AppTestPlugin* plug = plugin.get();
  // Reserved up front, so that recording events during the blocks does not reallocate.
  plug->events.reserve(kMessages + kSysExMessages + 100000);
  iplug::IPlugAPP app(std::move(plugin));

  std::thread midi([&app] {
    std::vector<std::uint8_t> sysEx;
    for (int i = 0, s = 0; i < kMessages || s < kSysExMessages;) {
      // A push can fail while the ring is full; i advances only on success, so each message is
      // retried until it is taken. data1 and data2 carry 14 bits of i.
      if (i < kMessages && app.PushMidiMsg({0, 0x90, static_cast<std::uint8_t>(i & 0x7F), static_cast<std::uint8_t>(i >> 7 & 0x7F)}))
        ++i;
      // Sizes run from 4 to 512 bytes, filled with the low byte of s.
      sysEx.assign(static_cast<std::size_t>(4 + s % 509), static_cast<std::uint8_t>(s));
      if (s < kSysExMessages && app.PushSysEx(sysEx)) ++s;
      std::this_thread::yield();
    }
  });
  int shortSeen = 0, sysExSeen = 0;
  while (shortSeen < kMessages || sysExSeen < kSysExMessages) {
    plug->events.clear();
    app.ProcessFromHost(nullptr, nullptr, 64);
    for (const AppEvent& event : plug->events) {
      if (event.kind == AppEvent::kMidi) {
        // The 14-bit value must equal the count of short messages seen, mod 16384, so a loss or
        // reorder fails at once.
        ASSERT_EQ(event.data1 | event.data2 << 7, shortSeen & 0x3FFF);
        ++shortSeen;
      } else if (event.kind == AppEvent::kSysEx) {
        // The length and both bytes must match the sysExSeen-th message, so a cut or reordered
        // SysEx fails.
        ASSERT_EQ(event.value, 4 + sysExSeen % 509);
        ASSERT_EQ(event.data1, sysExSeen & 0xFF);
        ASSERT_EQ(event.data2, sysExSeen & 0xFF);
        ++sysExSeen;
      }
    }
  }
  midi.join();
}

}  // namespace
