#pragma once
// The VST3 layer around a LayerPlugin, with a recording component handler, as a host holds
// it; Setup configures processing as a host does before audio runs.
#include <gtest/gtest.h>

#include <memory>

#include "HostApplication.h"
#include "IPlugVST3.h"
#include "LayerPlugin.h"

namespace vst3test {

class LayerFixture : public testing::Test {
 protected:
  LayerFixture() {
    auto owned = std::make_unique<LayerPlugin>();
    plug = owned.get();
    effect = new iplug::IPlugVST3(std::move(owned));
    effect->setComponentHandler(&handler);
  }
  ~LayerFixture() override { effect->release(); }

  // setupProcessing, setActive(true) and setProcessing(true), each expected to succeed.
  void Setup(double sampleRate = 48000.0, int maxBlock = 512, bool is64 = true) {
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime,
                                       is64 ? Steinberg::Vst::kSample64 : Steinberg::Vst::kSample32, maxBlock,
                                       sampleRate};
    ASSERT_EQ(effect->setupProcessing(setup), Steinberg::kResultOk);
    ASSERT_EQ(effect->setActive(true), Steinberg::kResultOk);
    ASSERT_EQ(effect->setProcessing(true), Steinberg::kResultOk);
  }
  double Normalized(int paramIdx, double plain) const { return plug->GetParam(paramIdx)->ToNormalized(plain); }

  ComponentHandler handler;  // outlives the effect
  LayerPlugin* plug = nullptr;
  iplug::IPlugVST3* effect = nullptr;
};

}  // namespace vst3test
