#pragma once
// The editor's interface language and its Czech and English texts (plain ASCII, the Czech
// written without diacritics). The language is one value per process.
//
// Threads: gLang is atomic: plug-in constructions (on any host thread) and the language
// switch write it, user-interface threads read it; the audio thread never uses it.
#include <array>
#include <atomic>
#include <cstdint>

namespace orvelui {

enum ELang : std::int32_t { kLangCzech = 0, kLangEnglish = 1 };

inline std::atomic<ELang> gLang{kLangCzech};

// The interface texts, by id: the columns of kUIStrings.
enum EUIText : int {
  // Captions and labels, looked up while drawing.
  kTextTargetLabel = 0,
  kTextOnTarget = 1,
  kTextLraInCaption = 2,
  kTextLraOutCaption = 3,
  kTextSpectrumLabel = 4,
  kTextTimeNow = 5,
  kTextTimeOldest = 6,  // not looked up: the graph writes the span its width shows
  // Tooltips, looked up when the layout builds the controls or the pointer moves.
  kTextTargetKnobTip = 7,
  kTextDownKnobTip = 8,
  kTextUpKnobTip = 9,
  kTextWindowKnobTip = 10,
  kTextLimiterKnobTip = 11,
  kTextInputGainKnobTip = 12,
  kTextCompThresholdKnobTip = 13,
  kTextCompRatioKnobTip = 14,
  kTextCompAttackKnobTip = 15,
  kTextCompReleaseKnobTip = 16,
  kTextNormalizeTip = 17,
  kTextResetTip = 18,
  kTextPresetTip = 19,
  kTextCompTip = 20,
  kTextChevronTip = 21,
  kTextHelpTip = 22,
  kTextLogoTip = 23,
  kTextLanguageTip = 24,
  kTextInputMeterTip = 25,
  kTextOutputMeterTip = 26,
  kTextLraInTip = 27,
  kTextLraOutTip = 28,
  kTextTargetIndicatorTip = 29,
  kTextGraphTip = 30,
  kTextGraphTabsTip = 31,
  kTextStripMomentaryTip = 32,
  kTextStripShortTermTip = 33,
  kTextStripIntegratedTip = 34,
  kTextStripCustomTip = 35,
  kTextStripFaderTip = 36,
  kTextStripLimiterTip = 37,
  // The PRESET menu, looked up at every opening.
  kTextGroupStreaming = 38,
  kTextGroupBroadcast = 39,
  kTextGroupPodcast = 40,
  kTextGroupClub = 41,
  kTextSavePresetEntry = 42,
  kTextLoadPresetEntry = 43,
  kTextPresetSpeech = 44,  // the names of the last three factory presets
  kTextPresetClubMax = 45,
  kTextPresetMaxedOut = 46,
  kTextSavePreset = 47,  // not shown anywhere
  kTextLoadPreset = 48,  // not shown anywhere
  // The About panel's lines, looked up while drawing.
  kTextAboutPurpose = 49,
  kTextAboutLicence = 50,
  kTextAboutFree = 51,
  kTextAboutWarranty = 52,
  kTextAboutWarrantyEnd = 53,
  kTextAboutBuiltWith = 54,
  kTextAboutTypeface = 55,
  kTextAboutTrademark = 56,
  kTextAboutLicenceFile = 57,
  kTextAboutCloseHint = 58,
  kTextAboutContact = 59,
  kNumUIStrings = 60
};

// Row 0 Czech, row 1 English; a text's id is its column.
extern const std::array<std::array<const char*, kNumUIStrings>, 2> kUIStrings;

// The text of that id (an EUIText) in the current language (English only when gLang is
// kLangEnglish); "" for an id outside 0..59.
const char* UIStr(int id) noexcept;

}  // namespace orvelui
