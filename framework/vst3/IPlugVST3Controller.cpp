// IPlugVST3 as the edit controller: parameter descriptions, values and texts.
#include <cmath>

#include "HostShield.h"
#include "IPlugVST3.h"
#include "ParamText.h"
#include "Vst3Text.h"
#include "pluginterfaces/vst/ivstunits.h"

namespace iplug {

namespace Vst = Steinberg::Vst;
using Steinberg::kInternalError;
using Steinberg::kInvalidArgument;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

namespace {

constexpr std::size_t kString128Chars = 128;

}  // namespace

IParam* IPlugVST3::ParamForId(ParamID id) noexcept {
  if (id == kBypassParamId) return &mBypass;
  return id < static_cast<ParamID>(mPlugin->NParams()) ? mPlugin->GetParam(static_cast<int>(id)) : nullptr;
}

Steinberg::int32 PLUGIN_API IPlugVST3::getParameterCount() noexcept { return mPlugin->NParams() + 1; }

Steinberg::tresult PLUGIN_API IPlugVST3::getParameterInfo(int32 paramIndex, Vst::ParameterInfo& info) noexcept {
  if (paramIndex < 0 || paramIndex > mPlugin->NParams()) return kInvalidArgument;
  const bool bypass = paramIndex == mPlugin->NParams();
  const IParam& param = bypass ? mBypass : *mPlugin->GetParam(paramIndex);
  info.id = bypass ? kBypassParamId : static_cast<ParamID>(paramIndex);
  CopyText(info.title, param.GetName());
  CopyText(info.shortTitle, param.GetName());
  CopyText(info.units, param.GetLabel());
  info.stepCount = param.GetStepped() ? static_cast<int32>(std::lround(param.GetRange())) : 0;
  info.defaultNormalizedValue = param.ToNormalized(param.GetDefault());
  info.unitId = Vst::kRootUnitId;
  info.flags = Vst::ParameterInfo::kCanAutomate;
  if (param.Type() == IParam::kTypeEnum) info.flags |= Vst::ParameterInfo::kIsList;
  if (bypass) info.flags |= Vst::ParameterInfo::kIsBypass;
  return kResultOk;
}

Steinberg::tresult PLUGIN_API IPlugVST3::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                               Vst::String128 string) noexcept {
  return Shield<tresult>(kInternalError, [&] {
    const IParam* param = ParamForId(id);
    if (!param || !string) return kInvalidArgument;
    CopyText(string, kString128Chars, DisplayText(*param, valueNormalized));
    return kResultOk;
  });
}

Steinberg::tresult PLUGIN_API IPlugVST3::getParamValueByString(ParamID id, Vst::TChar* string,
                                                               ParamValue& valueNormalized) noexcept {
  return Shield<tresult>(kInternalError, [&] {
    const IParam* param = ParamForId(id);
    if (!param || !string) return kInvalidArgument;
    const std::optional<double> value = ParseDisplayText(*param, AsciiOf(string, kString128Chars));
    if (!value) return kResultFalse;
    valueNormalized = *value;
    return kResultOk;
  });
}

Steinberg::Vst::ParamValue PLUGIN_API IPlugVST3::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) noexcept {
  const IParam* param = ParamForId(id);
  return param ? param->FromNormalized(valueNormalized) : valueNormalized;
}

Steinberg::Vst::ParamValue PLUGIN_API IPlugVST3::plainParamToNormalized(ParamID id, ParamValue plainValue) noexcept {
  const IParam* param = ParamForId(id);
  return param ? param->ToNormalized(plainValue) : plainValue;
}

Steinberg::Vst::ParamValue PLUGIN_API IPlugVST3::getParamNormalized(ParamID id) noexcept {
  const IParam* param = ParamForId(id);
  return param ? param->GetNormalized() : 0.0;
}

Steinberg::tresult PLUGIN_API IPlugVST3::setParamNormalized(ParamID id, ParamValue value) noexcept {
  if (id == kBypassParamId) {
    mBypass.SetNormalized(value);
    return kResultOk;
  }
  if (!ParamForId(id)) return kInvalidArgument;
  mPlugin->SetParameterValueFromHost(static_cast<int>(id), value);
  return kResultOk;
}

}  // namespace iplug
