// The standalone host's MIDI input on JACK MIDI, with a virtual port of the test's own.
#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "AppTestPlugin.h"
#include "DeviceHost.h"
#include "FileContents.h"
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

// A client of the test's own on a server that has ended: libjack deletes it at the next open,
// after which it must not be closed. Kept for the rest of the process.
void KeepUnreleased(std::unique_ptr<RtMidiOut> object) {
  static auto* const kept = new std::vector<std::unique_ptr<RtMidiOut>>;
  kept->push_back(std::move(object));
}

TEST(JackMidi, AChosenPortOpensAgainAfterItsServerRestartedWithItsNameKept) {
  if (!orveltest::ServerProcess::Installed("jackd"))
    GTEST_SKIP() << "jackd is not installed (scripts/install-deps.sh installs jackd2)";
  orveltest::TempHome home;
  orveltest::JackServer server;
  ASSERT_TRUE(server.Ready()) << "the JACK server did not start";
  const std::filesystem::path settings = home.ConfigHome() / "OrvelNormalizer" / "settings.ini";
  std::filesystem::create_directories(settings.parent_path());
  ASSERT_TRUE(orveltest::WriteAll(settings, "[midi]\r\nindev=orvelkeys:keys\r\n"));

  auto keys = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "orvelkeys");
  keys->openVirtualPort("keys");
  auto plugin = std::make_unique<orveltest::AppTestPlugin>();
  orveltest::AppTestPlugin* plug = plugin.get();
  std::unique_ptr<StandaloneHost> host = orveltest::MakeDeviceHost(std::move(plugin));
  ASSERT_TRUE(host->Initialize());
  // This thread plays the audio thread: each block drains what has arrived. The connection
  // takes effect at a cycle of the server's choosing: until a note comes through, another goes.
  const auto notesArrive = [&] {
    return orveltest::WaitFor([&] {
      keys->sendMessage(std::vector<unsigned char>{0x90, 60, 100}.data(), 3);
      plug->events.clear();
      host->Plug().ProcessFromHost(nullptr, nullptr, 64);
      return std::ranges::count(plug->events, AppEvent{AppEvent::kMidi, 0x90, 60, 100}) > 0;
    });
  };
  ASSERT_TRUE(notesArrive());

  server.Kill();
  KeepUnreleased(std::move(keys));
  ASSERT_TRUE(server.Restart());
  keys = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "orvelkeys");
  keys->openVirtualPort("keys");
  host->RefreshMidiPorts();
  EXPECT_EQ(host->Settings().mMidiInputDevice, "orvelkeys:keys");
  EXPECT_NE(orveltest::ReadAll(settings).find("indev=orvelkeys:keys\r\n"), std::string::npos);
  EXPECT_TRUE(notesArrive());

  host.reset();
  keys->closePort();  // RtMidi's JACK output wants its port closed a moment before it goes
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace
