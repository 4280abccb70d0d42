#include "AudioBlock.h"
#include "LayerFixture.h"

namespace vst3test {
namespace {

using Steinberg::Vst::SpeakerArrangement;
namespace SpeakerArr = Steinberg::Vst::SpeakerArr;

using Lifecycle = LayerFixture;

TEST_F(Lifecycle, LatencyIsAnnouncedToTheHostOnlyWhenItChanged) {
  Setup(48000.0);
  EXPECT_EQ(effect->getLatencySamples(), 48u);
  EXPECT_EQ(handler.Restarts(Steinberg::Vst::kLatencyChanged), 1);
  effect->setProcessing(false);
  effect->setActive(false);
  Setup(48000.0, 1024);
  EXPECT_EQ(handler.Restarts(Steinberg::Vst::kLatencyChanged), 1);
  effect->setProcessing(false);
  effect->setActive(false);
  Setup(96000.0);
  EXPECT_EQ(effect->getLatencySamples(), 96u);
  EXPECT_EQ(handler.Restarts(Steinberg::Vst::kLatencyChanged), 2);
}

TEST_F(Lifecycle, TheIdleTimerRunsOnTheHostsRunLoopFromInitializeToTerminate) {
  RunLoopHost host;
  ASSERT_EQ(effect->initialize(static_cast<Steinberg::Vst::IHostApplication*>(&host)), Steinberg::kResultOk);
  ASSERT_EQ(host.timers.size(), 1u);
  EXPECT_EQ(host.timers[0].milliseconds, static_cast<Steinberg::Linux::TimerInterval>(iplug::kIdleTimerMs));
  host.FireTimers();
  host.FireTimers();
  EXPECT_EQ(plug->notifications, (std::vector<LayerNotification>{{LayerNotification::kIdle}, {LayerNotification::kIdle}}));

  // A second initialize with the same context changes nothing.
  EXPECT_EQ(effect->initialize(static_cast<Steinberg::Vst::IHostApplication*>(&host)), Steinberg::kResultOk);
  EXPECT_EQ(host.timers.size(), 1u);

  ASSERT_EQ(effect->terminate(), Steinberg::kResultOk);
  EXPECT_TRUE(host.timers.empty());
  EXPECT_EQ(host.References(), 0);     // context and run loop released
  EXPECT_EQ(handler.References(), 0);  // and the component handler
}

TEST_F(Lifecycle, AHostWithoutARunLoopGetsNoTimerAndEverythingElse) {
  HostApplication host;
  ASSERT_EQ(effect->initialize(&host), Steinberg::kResultOk);
  EXPECT_EQ(host.References(), 1);
  Setup();
  ASSERT_EQ(effect->terminate(), Steinberg::kResultOk);
  EXPECT_EQ(host.References(), 0);
}

TEST_F(Lifecycle, BusArrangementsFollowThePluginsChannelLayouts) {
  const struct {
    SpeakerArrangement in, out;
    Steinberg::int32 numIns, numOuts;
    Steinberg::tresult result;
    SpeakerArrangement afterIn, afterOut;
  } table[] = {
      {SpeakerArr::kMono, SpeakerArr::kMono, 1, 1, Steinberg::kResultTrue, SpeakerArr::kMono, SpeakerArr::kMono},
      {SpeakerArr::kMono, SpeakerArr::kStereo, 1, 1, Steinberg::kResultFalse, SpeakerArr::kMono, SpeakerArr::kMono},
      {SpeakerArr::kStereo, SpeakerArr::kStereo, 1, 1, Steinberg::kResultTrue, SpeakerArr::kStereo, SpeakerArr::kStereo},
      {SpeakerArr::k51, SpeakerArr::k51, 1, 1, Steinberg::kResultFalse, SpeakerArr::kStereo, SpeakerArr::kStereo},
      {SpeakerArr::kStereo, SpeakerArr::kStereo, 2, 1, Steinberg::kResultFalse, SpeakerArr::kStereo, SpeakerArr::kStereo},
  };
  for (const auto& c : table) {
    SpeakerArrangement ins[2] = {c.in, c.in}, outs[1] = {c.out};
    EXPECT_EQ(effect->setBusArrangements(ins, c.numIns, outs, c.numOuts), c.result);
    SpeakerArrangement in = 0, out = 0;
    ASSERT_EQ(effect->getBusArrangement(Steinberg::Vst::kInput, 0, in), Steinberg::kResultOk);
    ASSERT_EQ(effect->getBusArrangement(Steinberg::Vst::kOutput, 0, out), Steinberg::kResultOk);
    EXPECT_EQ(in, c.afterIn);
    EXPECT_EQ(out, c.afterOut);
    Steinberg::Vst::BusInfo info{};
    ASSERT_EQ(effect->getBusInfo(Steinberg::Vst::kAudio, Steinberg::Vst::kOutput, 0, info), Steinberg::kResultOk);
    EXPECT_EQ(info.channelCount, Steinberg::Vst::SpeakerArr::getChannelCount(c.afterOut));
  }
  EXPECT_EQ(effect->getBusCount(Steinberg::Vst::kAudio, Steinberg::Vst::kInput), 1);
  EXPECT_EQ(effect->getBusCount(Steinberg::Vst::kEvent, Steinberg::Vst::kInput), 0);
}

TEST_F(Lifecycle, EveryFaceIsTheSameObjectAndCountsReferencesTogether) {
  void* component = nullptr;
  void* processor = nullptr;
  void* controller = nullptr;
  ASSERT_EQ(effect->queryInterface(Steinberg::Vst::IComponent::iid, &component), Steinberg::kResultOk);
  ASSERT_EQ(effect->queryInterface(Steinberg::Vst::IAudioProcessor::iid, &processor), Steinberg::kResultOk);
  ASSERT_EQ(effect->queryInterface(Steinberg::Vst::IEditController::iid, &controller), Steinberg::kResultOk);
  EXPECT_EQ(static_cast<Steinberg::Vst::IComponent*>(component), static_cast<Steinberg::Vst::IComponent*>(effect));
  EXPECT_EQ(static_cast<Steinberg::Vst::IEditController*>(controller), static_cast<Steinberg::Vst::IEditController*>(effect));
  void* other = &other;
  EXPECT_EQ(effect->queryInterface(Steinberg::IPluginFactory::iid, &other), Steinberg::kNoInterface);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(static_cast<Steinberg::Vst::IAudioProcessor*>(processor)->release(), 3u);
  EXPECT_EQ(static_cast<Steinberg::Vst::IEditController*>(controller)->release(), 2u);
  EXPECT_EQ(static_cast<Steinberg::Vst::IComponent*>(component)->release(), 1u);
  EXPECT_EQ(effect->createView("editor"), nullptr);
}

}  // namespace
}  // namespace vst3test
