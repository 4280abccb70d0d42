/*
 * Builds the VST3 factory and class descriptions from the plug-in's configuration. Each getter
 * fills its structure in a function-local static on the first call and returns that same structure
 * afterwards. ClassInfo2 copies its class ID from PluginClassId, which packs the four words from
 * PluginClassIdWords.
 */
#include "ClassInfo.h"

#include "PluginConfig.h"
#include "Vst3Text.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace orvelvst3 {

namespace {

constexpr const char* kSubCategories = "Fx|Mastering";
constexpr const char* kSdkVersion = "VST 3.8.0";

}  // namespace

std::array<std::uint32_t, 4> PluginClassIdWords() {
  const iplug::Config config = OrvelConfig();
  // The last two words come from the configuration's manufacturer and unique IDs, so a change to
  // either changes the class ID.
  return {kClassIdWord1, kClassIdWord2, config.mfrID, config.uniqueID};
}

const Steinberg::TUID& PluginClassId() {
  static const struct Id {
    Id() {
      const std::array<std::uint32_t, 4> w = PluginClassIdWords();
      // FUID turns the four words into the 16-byte TUID form that the class description carries.
      Steinberg::FUID(w[0], w[1], w[2], w[3]).toTUID(bytes);
    }
    Steinberg::TUID bytes;
  } id;
  return id.bytes;
}

const Steinberg::PFactoryInfo& FactoryInfo() {
  static const Steinberg::PFactoryInfo info = [] {
    Steinberg::PFactoryInfo made;
    iplug::CopyText(made.vendor, OrvelConfig().mfrName);
    iplug::CopyText(made.url, "");
    iplug::CopyText(made.email, "");
    made.flags = Steinberg::PFactoryInfo::kUnicode;
    return made;
  }();
  return info;
}

const Steinberg::PClassInfo2& ClassInfo2() {
  static const Steinberg::PClassInfo2 info = [] {
    const iplug::Config config = OrvelConfig();
    Steinberg::PClassInfo2 made;
    std::copy(std::begin(PluginClassId()), std::end(PluginClassId()), std::begin(made.cid));
    // kManyInstances lets the host create any number of instances of the effect.
    made.cardinality = Steinberg::PClassInfo::kManyInstances;
    iplug::CopyText(made.category, kVstAudioEffectClass);
    iplug::CopyText(made.name, config.pluginName);
    made.classFlags = Steinberg::Vst::kSimpleModeSupported;
    iplug::CopyText(made.subCategories, kSubCategories);
    iplug::CopyText(made.vendor, "");
    iplug::CopyText(made.version, iplug::VersionText(config.vendorVersion).data());
    iplug::CopyText(made.sdkVersion, kSdkVersion);
    return made;
  }();
  return info;
}

}  // namespace orvelvst3
