// The standalone host's MIDI input on JACK MIDI, with a virtual port of the test's own.
#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

#include <chrono>
#include <thread>

#include "AppTestPlugin.h"
#include "DeviceHost.h"
#include "ServerProcess.h"
#include "TempHome.h"

namespace {

using orveltest::AppEvent;

TEST(JackMidi, AVirtualPortIsFoundOpenedAndDeliversToThePlugIn) {
  if (!orveltest::ServerProcess::Installed("jackd"))
    GTEST_SKIP() << "jackd is not installed (scripts/install-deps.sh installs jackd2)";
  orveltest::TempHome home;
  orveltest::JackServer server;
  ASSERT_TRUE(server.Ready()) << "the JACK server did not start";

  RtMidiOut keys(RtMidi::UNIX_JACK, "orvelkeys");
  keys.openVirtualPort("keys");
  auto plugin = std::make_unique<orveltest::AppTestPlugin>();
  orveltest::AppTestPlugin* plug = plugin.get();
  {
    std::unique_ptr<StandaloneHost> host = orveltest::MakeDeviceHost(std::move(plugin));
    ASSERT_TRUE(host->Initialize());
    const std::vector<std::string>& ports = host->MidiInputPorts();
    ASSERT_NE(std::find(ports.begin(), ports.end(), "orvelkeys:keys"), ports.end());
    EXPECT_GT(host->FindMidiPort(StandaloneHost::kMidiInput, "orvelkeys:keys"), 0);
    ASSERT_TRUE(host->SelectMidiPort(StandaloneHost::kMidiInput, "orvelkeys:keys"));

    // This thread plays the audio thread: each block drains what has arrived.
    std::vector<AppEvent> received;
    const auto drain = [&] {
      plug->events.clear();
      host->Plug().ProcessFromHost(nullptr, nullptr, 64);
      received.insert(received.end(), plug->events.begin(), plug->events.end());
    };
    // The connection takes effect at a cycle of the server's choosing: until a message comes
    // through, send another.
    ASSERT_TRUE(orveltest::WaitFor([&] {
      keys.sendMessage(std::vector<unsigned char>{0x80, 0, 0}.data(), 3);
      drain();
      return !received.empty();
    }));
    const AppEvent probe{AppEvent::kMidi, 0x80, 0, 0};  // later ones may still be on their way
    received.clear();

    keys.sendMessage(std::vector<unsigned char>{0x90, 60, 100}.data(), 3);
    keys.sendMessage(std::vector<unsigned char>{0xF8}.data(), 1);  // timing clock: filtered out
    keys.sendMessage(std::vector<unsigned char>{0xFE}.data(), 1);  // active sensing: passes
    keys.sendMessage(std::vector<unsigned char>{0xF0, 0x7D, 1, 2, 0xF7}.data(), 5);
    ASSERT_TRUE(orveltest::WaitFor([&] {
      drain();
      std::erase(received, probe);
      return received.size() >= 3;
    }));
    EXPECT_EQ(received, (std::vector<AppEvent>{{AppEvent::kMidi, 0x90, 60, 100},
                                               {AppEvent::kMidi, 0xFE, 0, 0},
                                               {AppEvent::kSysEx, 5, 0xF0, 0xF7}}));
  }
  // RtMidi's JACK output wants its port closed a moment before it goes.
  keys.closePort();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace
