#pragma once
// A test host around the built bundle: the loaded module, its factory, and effect
// instances created, initialised and connected the way VST3 hosts do it for a
// single-component effect; plus the plug-in's parameter indices.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AudioBlock.h"
#include "HostApplication.h"
#include "Vst3Module.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace vst3test {

enum EOrvelParam : int {
  kTargetLufs = 0, kReleaseMs, kAttackMs, kCustomMs, kCeiling, kInputGain, kNormalize,
  kMode, kCompOn, kCompThresh, kCompRatio, kCompAttack, kCompRelease, kOutputVol, kNumParams
};
constexpr Steinberg::Vst::ParamID kBypassId = 65536;

// One instance as a host holds it: the component, initialised with the host context, and
// its processor and controller faces, with the host's component handler set.
struct Effect {
  Steinberg::IPtr<Steinberg::Vst::IComponent> component;
  Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
  Steinberg::IPtr<Steinberg::Vst::IEditController> controller;

  ~Effect() {
    if (!component) return;
    controller->setComponentHandler(nullptr);
    component->terminate();
  }
  // Plain value of a parameter as the controller sees it.
  double Plain(Steinberg::Vst::ParamID id) const {
    return controller->normalizedParamToPlain(id, controller->getParamNormalized(id));
  }
  void SetPlain(Steinberg::Vst::ParamID id, double plain) const {
    controller->setParamNormalized(id, controller->plainParamToNormalized(id, plain));
  }
  // Bus arrangement, set-up and activation, as a host does before audio runs.
  bool Start(int channels, double sampleRate, int maxBlock, bool is64) const;
};

class HostFixture : public testing::Test {
 protected:
  HostFixture();

  // A new instance initialised with the context (the fixture's host when null), or an
  // empty Effect (with a test failure) when the factory gives none.
  std::unique_ptr<Effect> CreateEffect(Steinberg::Vst::IHostApplication* context = nullptr);

  Vst3Module module;
  Steinberg::IPtr<Steinberg::IPluginFactory> factory;
  TestHost host;               // outlives every effect
  ComponentHandler handler;
};

// The effect's editor view with the frame set (and the content scale, when given), attached
// to the window (an X window id, an HWND) as the platform type; null, with a test failure,
// when any step fails.
Steinberg::IPtr<Steinberg::IPlugView> AttachEditorView(Effect& effect, Steinberg::IPlugFrame& frame, float scale,
                                                       void* window, Steinberg::FIDString type);

// A signal of `frames` frames: a sine per channel at its own frequency and level.
std::vector<std::vector<double>> TestSignal(int channels, int frames, double sampleRate);

}  // namespace vst3test
