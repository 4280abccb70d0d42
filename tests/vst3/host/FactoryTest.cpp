#include <cstring>
#include <string>

#include "ClassId.h"
#include "HostFixture.h"

namespace vst3test {
namespace {

using Steinberg::kResultOk;

std::string Text16(const Steinberg::char16* text, std::size_t size) {
  std::string ascii;
  for (std::size_t i = 0; i < size && text[i]; ++i) ascii.push_back(static_cast<char>(text[i]));
  return ascii;
}

// The field holds the text, then zeros to its end.
template <std::size_t N>
void ExpectField(const char (&field)[N], const std::string& text) {
  ASSERT_LT(text.size(), N);
  EXPECT_EQ(std::string(field, N), text + std::string(N - text.size(), '\0'));
}

using Factory = HostFixture;

TEST_F(Factory, DescribesTheMakerAndItsOneClass) {
  ASSERT_TRUE(factory);
  Steinberg::PFactoryInfo info;
  ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
  ExpectField(info.vendor, "Tessary");
  EXPECT_EQ(info.flags, 16);
  EXPECT_EQ(info.url[sizeof info.url - 1], '\0');
  EXPECT_EQ(info.email[sizeof info.email - 1], '\0');
  ASSERT_EQ(factory->countClasses(), 1);

  Steinberg::PClassInfo classInfo;
  ASSERT_EQ(factory->getClassInfo(0, &classInfo), kResultOk);
  EXPECT_EQ(std::memcmp(classInfo.cid, PluginClassIdBytes(), 16), 0);
  EXPECT_EQ(classInfo.cardinality, 0x7FFFFFFF);
  ExpectField(classInfo.category, "Audio Module Class");
  ExpectField(classInfo.name, "Orvel Normalizer");
  EXPECT_NE(factory->getClassInfo(1, &classInfo), kResultOk);

  Steinberg::FUnknownPtr<Steinberg::IPluginFactory2> factory2(factory);
  ASSERT_TRUE(factory2);
  Steinberg::PClassInfo2 info2;
  ASSERT_EQ(factory2->getClassInfo2(0, &info2), kResultOk);
  EXPECT_EQ(std::memcmp(info2.cid, PluginClassIdBytes(), 16), 0);
  EXPECT_EQ(info2.cardinality, 0x7FFFFFFF);
  ExpectField(info2.category, "Audio Module Class");
  ExpectField(info2.name, "Orvel Normalizer");
  EXPECT_EQ(info2.classFlags, 2u);
  ExpectField(info2.subCategories, "Fx|Mastering");
  ExpectField(info2.vendor, "");
  ExpectField(info2.version, "1.0.7");
  ExpectField(info2.sdkVersion, "VST 3.8.0");

  Steinberg::FUnknownPtr<Steinberg::IPluginFactory3> factory3(factory);
  ASSERT_TRUE(factory3);
  Steinberg::PClassInfoW infoW;
  ASSERT_EQ(factory3->getClassInfoUnicode(0, &infoW), kResultOk);
  EXPECT_EQ(std::memcmp(infoW.cid, PluginClassIdBytes(), 16), 0);
  EXPECT_EQ(Text16(infoW.name, 64), "Orvel Normalizer");
  EXPECT_EQ(Text16(infoW.version, 64), "1.0.7");
  EXPECT_EQ(Text16(infoW.sdkVersion, 64), "VST 3.8.0");
  EXPECT_EQ(Text16(infoW.vendor, 64), "");
  EXPECT_EQ(infoW.classFlags, 2u);
}

TEST_F(Factory, TheClassIdIsItsFourWordsInTheSdksLayout) {
  Steinberg::TUID fromWords;
  Steinberg::FUID(0xF2AEE70D, 0x00DE4F4E, 0x54657379 /* 'Tesy' */, 0x4F72766E /* 'Orvn' */).toTUID(fromWords);
  EXPECT_EQ(std::memcmp(fromWords, PluginClassIdBytes(), 16), 0);
  Steinberg::PClassInfo classInfo;
  ASSERT_EQ(factory->getClassInfo(0, &classInfo), kResultOk);
  EXPECT_EQ(std::memcmp(classInfo.cid, fromWords, 16), 0);
}

TEST_F(Factory, AForeignClassIdOrInterfaceGivesNoInstance) {
  Steinberg::TUID foreign;
  std::memcpy(foreign, PluginClassIdBytes(), 16);
  foreign[15] = 'm';
  void* obj = &obj;
  EXPECT_NE(factory->createInstance(foreign, Steinberg::Vst::IComponent::iid, &obj), kResultOk);
  EXPECT_EQ(obj, nullptr);
  obj = &obj;
  EXPECT_NE(factory->createInstance(PluginClassIdBytes(), Steinberg::IPluginFactory::iid, &obj), kResultOk);
  EXPECT_EQ(obj, nullptr);
}

TEST_F(Factory, TheLivingFactoryIsHandedOutAgainWithOneMoreReference) {
  Steinberg::IPluginFactory* again = module.Factory();
  EXPECT_EQ(again, factory.get());
  EXPECT_EQ(again->release(), 1u);  // the fixture's reference remains
}

TEST_F(Factory, AFullyReleasedFactoryIsReplacedByAFreshOneWhileItsInstancesLiveOn) {
  std::unique_ptr<Effect> effect = CreateEffect();
  ASSERT_TRUE(effect->component);
  factory = nullptr;  // the last reference: the factory goes, its instance stays

  Steinberg::IPtr<Steinberg::IPluginFactory> fresh = Steinberg::owned(module.Factory());
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->countClasses(), 1);
  Steinberg::PClassInfo classInfo;
  ASSERT_EQ(fresh->getClassInfo(0, &classInfo), kResultOk);
  EXPECT_EQ(std::memcmp(classInfo.cid, PluginClassIdBytes(), 16), 0);
  void* obj = nullptr;
  ASSERT_EQ(fresh->createInstance(PluginClassIdBytes(), Steinberg::Vst::IAudioProcessor::iid, &obj), kResultOk);
  Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> second = Steinberg::owned(static_cast<Steinberg::Vst::IAudioProcessor*>(obj));
  EXPECT_EQ(effect->controller->getParameterCount(), 15);
}

}  // namespace
}  // namespace vst3test
