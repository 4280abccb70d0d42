#include "UIText.h"

#include <cstddef>
#include <iterator>

namespace orvelui {
namespace {

// One text: its id, its Czech and its English wording.
struct TextRow {
  EUIText id;
  const char* czech;
  const char* english;
};

constexpr TextRow kRows[] = {
    {kTextTargetLabel, "CIL", "TGT"},
    {kTextOnTarget, "V CILI", "ON TARGET"},
    {kTextLraInCaption, "LRA IN", "LRA IN"},
    {kTextLraOutCaption, "LRA OUT", "LRA OUT"},
    {kTextSpectrumLabel, "SPEKTRUM (vystup)", "SPECTRUM (output)"},
    {kTextTimeNow, "ted", "now"},
    {kTextTimeOldest, "-15s", "-15s"},
    {kTextTargetKnobTip,
     "Cilova hlasitost (LUFS) - na jakou prumernou loudness se signal normalizuje.",
     "Target loudness (LUFS) - the average loudness the signal is normalised to."},
    {kTextDownKnobTip,
     "Ztiseni (DOWN) - jak rychle se ubira zisk pri skoku NAHORU v hlasitosti. Nizsi = rychle srazi hlasity napor, vyssi = mekci.",
     "DOWN - how fast gain is taken away when the signal jumps UP in loudness. Lower = knocks loud bursts down quickly, higher = gentler."},
    {kTextUpKnobTip,
     "Zesileni (UP) - jak pomalu se pridava zisk, kdyz je zaklad potichu. Vyssi = nenapadnejsi, plynulejsi nabeh.",
     "UP - how slowly gain is added when the programme is quiet. Higher = less noticeable, smoother ramp."},
    {kTextWindowKnobTip,
     "Window - delka mericiho okna pro rezimy Custom (10-10000 ms).",
     "Window - measurement window length for the Custom modes (10-10000 ms)."},
    {kTextLimiterKnobTip,
     "Limiter - strop vystupnich spicek (dBFS, true-peak). Vystup nikdy neprekroci.",
     "Limiter - output peak ceiling (dBFS, true-peak). The output never exceeds it."},
    {kTextInputGainKnobTip,
     "Vstupni gain (trim) - zesili/zeslabi vstup pred merenim i zpracovanim. Dvojklik = zadat hodnotu, Ctrl+klik = vychozi (0 dB).",
     "Input gain (trim) - boosts/cuts the input before metering and processing. Double-click = type a value, Ctrl+click = default (0 dB)."},
    {kTextCompThresholdKnobTip,
     "Comp Threshold - prah kompresoru (dB). Nizsi = komprimuje vic signalu.",
     "Comp Threshold - compressor threshold (dB). Lower = compresses more signal."},
    {kTextCompRatioKnobTip,
     "Comp Ratio - pomer komprese nad prahem. Vyssi = silnejsi glue.",
     "Comp Ratio - compression ratio above the threshold. Higher = stronger glue."},
    {kTextCompAttackKnobTip,
     "Comp Attack - jak rychle kompresor reaguje na hlasity vstup (ms).",
     "Comp Attack - how fast the compressor reacts to a loud input (ms)."},
    {kTextCompReleaseKnobTip,
     "Comp Release - jak rychle se po zeslabeni vraci (ms).",
     "Comp Release - how fast it recovers after gain reduction (ms)."},
    {kTextNormalizeTip,
     "Zapnuti / vypnuti automaticke normalizace na cilovou hlasitost.",
     "Turn automatic normalisation to the target loudness on / off."},
    {kTextResetTip,
     "Vynuluje pouze Integrated mereni (zacne pocitat znovu od nuly).",
     "Resets the Integrated measurement only (starts counting from zero again)."},
    {kTextPresetTip,
     "Tovarni predvolby podle norem (Spotify, EBU R128...) + ulozeni/nacteni vlastnich.",
     "Factory presets per standard (Spotify, EBU R128...) + save/load your own."},
    {kTextCompTip,
     "Kompresor (glue/leveler) - zmensi strednedobou dynamiku, prumernou hlasitost zachova (loudness-neutralni). Sedi pred limiterem.",
     "Compressor (glue/leveler) - reduces mid-term dynamics while keeping the average loudness (loudness-neutral). Sits before the limiter."},
    {kTextChevronTip, "Zobrazit / skryt nastaveni kompresoru.", "Show / hide the compressor settings."},
    {kTextHelpTip, "Napoveda - jak plugin pouzivat.", "Help - how to use the plugin."},
    {kTextLogoTip, "O aplikaci (logo, verze, licence).", "About (logo, version, licence)."},
    {kTextLanguageTip,
     "Prepnout jazyk rozhrani (cestina / anglictina).",
     "Switch the interface language (Czech / English)."},
    {kTextInputMeterTip,
     "Vstupni VU metr (peak, L/R) pred zpracovanim.",
     "Input VU meter (peak, L/R) before processing."},
    {kTextOutputMeterTip,
     "Vystupni VU metr (peak, L/R) po normalizaci a limiteru.",
     "Output VU meter (peak, L/R) after normalisation and the limiter."},
    {kTextLraInTip,
     "LRA vstupu (rozsah dynamiky, EBU 3342). Klik = vynulovat obe LRA.",
     "Input LRA (loudness range, EBU 3342). Click = reset both LRA readings."},
    {kTextLraOutTip,
     "LRA vystupu (rozsah dynamiky). Klik = vynulovat obe LRA.",
     "Output LRA (loudness range). Click = reset both LRA readings."},
    {kTextTargetIndicatorTip,
     "Kontrolka: jestli vystupni loudness v mereni zvoleneho rezimu sedi na cil (zelena = v cili).",
     "Indicator: whether the output loudness in the current mode's measurement sits on target (green = on target)."},
    {kTextGraphTip,
     "Prubeh za poslednich 15 s. Klik na pismena M/S/I/C/FADER v radku hodnot = skryt/zobrazit krivku.",
     "Last 15 s. Click the M/S/I/C/FADER letters in the value strip to hide/show a curve."},
    {kTextGraphTabsTip,
     "Prepinac grafu: LOUDNESS / FADER (pohyb zisku po rezimech) / SPECTRUM.",
     "Graph view: LOUDNESS / FADER (per-mode gain movement) / SPECTRUM."},
    {kTextStripMomentaryTip,
     "Momentary loudness (400 ms). Klik = skryt/zobrazit krivku v grafu.",
     "Momentary loudness (400 ms). Click = hide/show its curve."},
    {kTextStripShortTermTip,
     "Short-term loudness (3 s). Klik = skryt/zobrazit krivku v grafu.",
     "Short-term loudness (3 s). Click = hide/show its curve."},
    {kTextStripIntegratedTip,
     "Integrated loudness (od resetu). Klik = skryt/zobrazit krivku.",
     "Integrated loudness (since reset). Click = hide/show its curve."},
    {kTextStripCustomTip,
     "Custom loudness (okno = knob WINDOW). Klik = skryt/zobrazit krivku.",
     "Custom loudness (window = WINDOW knob). Click = hide/show its curve."},
    {kTextStripFaderTip,
     "FADER - kolik dB normalizace prave pridava/ubira. Klik = krivka v grafu.",
     "FADER - how many dB normalisation is adding/removing. Click = curve in graph."},
    {kTextStripLimiterTip,
     "LIM - kolik dB prave ubira limiter (gain reduction).",
     "LIM - how many dB the limiter is taking off right now (gain reduction)."},
    {kTextGroupStreaming, "Streaming hudba", "Streaming music"},
    {kTextGroupBroadcast, "Broadcast / TV", "Broadcast / TV"},
    {kTextGroupPodcast, "Podcast", "Podcast"},
    {kTextGroupClub, "Klub / DJ", "Club / DJ"},
    {kTextSavePresetEntry, "Ulozit preset...", "Save preset..."},
    {kTextLoadPresetEntry, "Nacist preset...", "Load preset..."},
    {kTextPresetSpeech, "Mluvene slovo  (-19)", "Speech  (-19)"},
    {kTextPresetClubMax, "Klub / DJ max  (-8)", "Club / DJ max  (-8)"},
    {kTextPresetMaxedOut, "Na doraz  (-6)", "Maxed out  (-6)"},
    {kTextSavePreset, "Ulozit preset", "Save preset"},
    {kTextLoadPreset, "Nacist preset", "Load preset"},
    {kTextAboutPurpose, "LUFS normalizace  -  EBU R128 / IEC 61672", "LUFS normalisation  -  EBU R128 / IEC 61672"},
    {kTextAboutLicence,
     "Svobodny software  -  GNU GPL verze 3 nebo novejsi (GPL-3.0-or-later)",
     "Free software  -  GNU GPL version 3 or later (GPL-3.0-or-later)"},
    {kTextAboutFree, "Zdarma  -  bez poplatku, bez registrace", "Free of charge  -  no fees, no registration"},
    {kTextAboutWarranty,
     "Tento program je poskytovan BEZ JAKEKOLI ZARUKY,",
     "This program comes with ABSOLUTELY NO WARRANTY,"},
    {kTextAboutWarrantyEnd, "v rozsahu, ktery povoluje platne pravo.", "to the extent permitted by applicable law."},
    {kTextAboutBuiltWith,
     "Postaveno s vlastnim frameworkem, NanoVG, stb, RtAudio/RtMidi, GTK a VST 3 SDK (c) Steinberg",
     "Built with our own framework, NanoVG, stb, RtAudio/RtMidi, GTK and the VST 3 SDK (c) Steinberg"},
    {kTextAboutTypeface,
     "Pismo Roboto (c) Google Inc., Apache License 2.0",
     "Roboto typeface (c) Google Inc., Apache License 2.0"},
    {kTextAboutTrademark,
     "VST je ochranna znamka Steinberg Media Technologies GmbH",
     "VST is a trademark of Steinberg Media Technologies GmbH"},
    {kTextAboutLicenceFile, "Uplne licence: LICENSES.txt", "Full licences: LICENSES.txt"},
    {kTextAboutCloseHint,
     "Podrobnosti v napovede (?)   -   klik kamkoli zavre okno",
     "Details in the help (?)   -   click anywhere to close"},
    {kTextAboutContact, "contact@tessary.example", "contact@tessary.example"},
};

// One row per text, in the order of their ids.
static_assert(std::size(kRows) == kNumUIStrings);
constexpr bool RowsInIdOrder() {
  for (std::size_t i = 0; i < std::size(kRows); ++i)
    if (kRows[i].id != static_cast<int>(i)) return false;
  return true;
}
static_assert(RowsInIdOrder());

constexpr std::array<std::array<const char*, kNumUIStrings>, 2> Columns() {
  std::array<std::array<const char*, kNumUIStrings>, 2> columns{};
  for (const TextRow& row : kRows) {
    columns[0][static_cast<std::size_t>(row.id)] = row.czech;
    columns[1][static_cast<std::size_t>(row.id)] = row.english;
  }
  return columns;
}

}  // namespace

const std::array<std::array<const char*, kNumUIStrings>, 2> kUIStrings = Columns();

const char* UIStr(int id) noexcept {
  if (id < 0 || id >= kNumUIStrings) return "";
  const int row = gLang.load(std::memory_order_relaxed) == kLangEnglish ? 1 : 0;
  return kUIStrings[static_cast<std::size_t>(row)][static_cast<std::size_t>(id)];
}

}  // namespace orvelui
