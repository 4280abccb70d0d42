#include "HostFixture.h"

#include <cmath>
#include <numbers>

#include "ClassId.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

namespace vst3test {

using Steinberg::kResultOk;

bool Effect::Start(int channels, double sampleRate, int maxBlock, bool is64) const {
  Steinberg::Vst::SpeakerArrangement arrangement =
      channels == 1 ? Steinberg::Vst::SpeakerArr::kMono : Steinberg::Vst::SpeakerArr::kStereo;
  Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime,
                                     is64 ? Steinberg::Vst::kSample64 : Steinberg::Vst::kSample32, maxBlock,
                                     sampleRate};
  return processor->setBusArrangements(&arrangement, 1, &arrangement, 1) == Steinberg::kResultTrue &&
         processor->setupProcessing(setup) == kResultOk && component->setActive(true) == kResultOk &&
         processor->setProcessing(true) == kResultOk;
}

HostFixture::HostFixture() : module(ORVEL_VST3_MODULE) {
  if (!module.Loaded()) {
    ADD_FAILURE() << "cannot load " << ORVEL_VST3_MODULE;
    return;
  }
  factory = Steinberg::owned(module.Factory());
}

std::unique_ptr<Effect> HostFixture::CreateEffect(Steinberg::Vst::IHostApplication* context) {
  auto effect = std::make_unique<Effect>();
  if (!factory) return effect;
  void* obj = nullptr;
  if (factory->createInstance(PluginClassIdBytes(), Steinberg::Vst::IComponent::iid, &obj) != kResultOk || !obj) {
    ADD_FAILURE() << "no instance";
    return effect;
  }
  effect->component = Steinberg::owned(static_cast<Steinberg::Vst::IComponent*>(obj));
  EXPECT_EQ(effect->component->initialize(context ? context : static_cast<Steinberg::Vst::IHostApplication*>(&host)),
            kResultOk);
  effect->processor = Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor>(effect->component);
  effect->controller = Steinberg::FUnknownPtr<Steinberg::Vst::IEditController>(effect->component);
  if (!effect->processor || !effect->controller) {
    ADD_FAILURE() << "the component is not also processor and controller";
    effect->component = nullptr;
    return effect;
  }
  EXPECT_EQ(effect->controller->setComponentHandler(&handler), kResultOk);
  return effect;
}

Steinberg::IPtr<Steinberg::IPlugView> AttachEditorView(Effect& effect, Steinberg::IPlugFrame& frame, float scale,
                                                       void* window, Steinberg::FIDString type) {
  Steinberg::IPtr<Steinberg::IPlugView> view =
      Steinberg::owned(effect.controller->createView(Steinberg::Vst::ViewType::kEditor));
  if (!view) {
    ADD_FAILURE() << "no view";
    return nullptr;
  }
  EXPECT_EQ(view->isPlatformTypeSupported(type), Steinberg::kResultTrue);
  EXPECT_EQ(view->setFrame(&frame), Steinberg::kResultOk);
  if (scale > 0.0f) {
    Steinberg::FUnknownPtr<Steinberg::IPlugViewContentScaleSupport> scaling(view);
    if (!scaling || scaling->setContentScaleFactor(scale) != Steinberg::kResultTrue) {
      ADD_FAILURE() << "scale " << scale << " refused";
      return nullptr;
    }
  }
  if (view->attached(window, type) != Steinberg::kResultOk) {
    ADD_FAILURE() << "not attached";
    return nullptr;
  }
  return view;
}

std::vector<std::vector<double>> TestSignal(int channels, int frames, double sampleRate) {
  std::vector<std::vector<double>> signal(static_cast<std::size_t>(channels));
  for (int c = 0; c < channels; ++c) {
    const double frequency = c == 0 ? 997.0 : 1499.0;
    const double level = c == 0 ? 0.1 : 0.05;
    for (int k = 0; k < frames; ++k)
      signal[static_cast<std::size_t>(c)].push_back(level * std::sin(2.0 * std::numbers::pi * frequency * k / sampleRate));
  }
  return signal;
}

}  // namespace vst3test
