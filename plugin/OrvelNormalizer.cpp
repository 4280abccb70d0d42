#include "OrvelNormalizer.h"

#include <mutex>

#include "UISettings.h"

namespace {

// Serialises constructions, and with them the reading of the language file.
std::mutex gCreateLock;

}  // namespace

OrvelNormalizer::OrvelNormalizer(const iplug::InstanceInfo& info) : iplug::IPluginBase(info, OrvelConfig()) {
  InitParams();
  ReadUISettings();
}

OrvelNormalizer::~OrvelNormalizer() {
  // Before the members go: no timer tick or editor control may reach them afterwards.
  StopIdleTimer();
  CloseWindow();
}

void OrvelNormalizer::InitParams() {
  for (const ParamDescription& p : kParamTable) {
    iplug::IParam& param = *GetParam(p.index);
    switch (p.Kind()) {
      case EParamKind::kContinuous: param.InitDouble(p.name, p.defaultValue, p.min, p.max, p.step, p.label); break;
      case EParamKind::kOnOff: param.InitBool(p.name, p.defaultValue >= 0.5, p.label); break;
      case EParamKind::kList: param.InitEnum(p.name, static_cast<int>(p.defaultValue), p.valueTexts, p.label); break;
    }
  }
}

std::unique_ptr<OrvelNormalizer> CreatePluginInstance(const iplug::InstanceInfo& info) noexcept {
  try {
    const std::lock_guard lock(gCreateLock);
    return std::make_unique<OrvelNormalizer>(info);
  } catch (...) {
    return nullptr;
  }
}
