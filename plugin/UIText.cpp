#include "UIText.h"

namespace orvelui {

const std::array<std::array<const char*, kNumUIStrings>, 2> kUIStrings = {{
    // Czech
    {{
        "CIL",  // 0
        "V CILI",  // 1
        "LRA IN",  // 2
        "LRA OUT",  // 3
        "SPEKTRUM (vystup)",  // 4
        "ted",  // 5
        "-15s",  // 6 (the graph writes the span its width shows)
        "Cilova hlasitost (LUFS) - na jakou prumernou loudness se signal normalizuje.",  // 7
        "Ztiseni (DOWN) - jak rychle se ubira zisk pri skoku NAHORU v hlasitosti. Nizsi = rychle srazi hlasity napor, vyssi = mekci.",  // 8
        "Zesileni (UP) - jak pomalu se pridava zisk, kdyz je zaklad potichu. Vyssi = nenapadnejsi, plynulejsi nabeh.",  // 9
        "Window - delka mericiho okna pro rezimy Custom (10-10000 ms).",  // 10
        "Limiter - strop vystupnich spicek (dBFS, true-peak). Vystup nikdy neprekroci.",  // 11
        "Vstupni gain (trim) - zesili/zeslabi vstup pred merenim i zpracovanim. Dvojklik = zadat hodnotu, Ctrl+klik = vychozi (0 dB).",  // 12
        "Comp Threshold - prah kompresoru (dB). Nizsi = komprimuje vic signalu.",  // 13
        "Comp Ratio - pomer komprese nad prahem. Vyssi = silnejsi glue.",  // 14
        "Comp Attack - jak rychle kompresor reaguje na hlasity vstup (ms).",  // 15
        "Comp Release - jak rychle se po zeslabeni vraci (ms).",  // 16
        "Zapnuti / vypnuti automaticke normalizace na cilovou hlasitost.",  // 17
        "Vynuluje pouze Integrated mereni (zacne pocitat znovu od nuly).",  // 18
        "Tovarni predvolby podle norem (Spotify, EBU R128...) + ulozeni/nacteni vlastnich.",  // 19
        "Kompresor (glue/leveler) - zmensi strednedobou dynamiku, prumernou hlasitost zachova (loudness-neutralni). Sedi pred limiterem.",  // 20
        "Zobrazit / skryt nastaveni kompresoru.",  // 21
        "Napoveda - jak plugin pouzivat.",  // 22
        "O aplikaci (logo, verze, licence).",  // 23
        "Prepnout jazyk rozhrani (cestina / anglictina).",  // 24
        "Vstupni VU metr (peak, L/R) pred zpracovanim.",  // 25
        "Vystupni VU metr (peak, L/R) po normalizaci a limiteru.",  // 26
        "LRA vstupu (rozsah dynamiky, EBU 3342). Klik = vynulovat obe LRA.",  // 27
        "LRA vystupu (rozsah dynamiky). Klik = vynulovat obe LRA.",  // 28
        "Kontrolka: jestli vystupni loudness v mereni zvoleneho rezimu sedi na cil (zelena = v cili).",  // 29
        "Prubeh za poslednich 15 s. Klik na pismena M/S/I/C/FADER v radku hodnot = skryt/zobrazit krivku.",  // 30
        "Prepinac grafu: LOUDNESS / FADER (pohyb zisku po rezimech) / SPECTRUM.",  // 31
        "Momentary loudness (400 ms). Klik = skryt/zobrazit krivku v grafu.",  // 32
        "Short-term loudness (3 s). Klik = skryt/zobrazit krivku v grafu.",  // 33
        "Integrated loudness (od resetu). Klik = skryt/zobrazit krivku.",  // 34
        "Custom loudness (okno = knob WINDOW). Klik = skryt/zobrazit krivku.",  // 35
        "FADER - kolik dB normalizace prave pridava/ubira. Klik = krivka v grafu.",  // 36
        "LIM - kolik dB prave ubira limiter (gain reduction).",  // 37
        "Streaming hudba",  // 38
        "Broadcast / TV",  // 39
        "Podcast",  // 40
        "Klub / DJ",  // 41
        "Ulozit preset...",  // 42
        "Nacist preset...",  // 43
        "Mluvene slovo  (-19)",  // 44
        "Klub / DJ max  (-8)",  // 45
        "Na doraz  (-6)",  // 46
        "Ulozit preset",  // 47
        "Nacist preset",  // 48
        "LUFS normalizace  -  EBU R128 / IEC 61672",  // 49
        "Svobodny software  -  GNU GPL verze 3 nebo novejsi (GPL-3.0-or-later)",  // 50
        "Zdarma  -  bez poplatku, bez registrace",  // 51
        "Tento program je poskytovan BEZ JAKEKOLI ZARUKY,",  // 52
        "v rozsahu, ktery povoluje platne pravo.",  // 53
        "Postaveno s vlastnim frameworkem, NanoVG, stb, RtAudio/RtMidi, GTK a VST 3 SDK (c) Steinberg",  // 54
        "Pismo Roboto (c) Google Inc., Apache License 2.0",  // 55
        "VST je ochranna znamka Steinberg Media Technologies GmbH",  // 56
        "Uplne licence: LICENSES.txt",  // 57
        "Podrobnosti v napovede (?)   -   klik kamkoli zavre okno",  // 58
        "contact@tessary.example",  // 59
    }},
    // English
    {{
        "TGT",  // 0
        "ON TARGET",  // 1
        "LRA IN",  // 2
        "LRA OUT",  // 3
        "SPECTRUM (output)",  // 4
        "now",  // 5
        "-15s",  // 6 (the graph writes the span its width shows)
        "Target loudness (LUFS) - the average loudness the signal is normalised to.",  // 7
        "DOWN - how fast gain is taken away when the signal jumps UP in loudness. Lower = knocks loud bursts down quickly, higher = gentler.",  // 8
        "UP - how slowly gain is added when the programme is quiet. Higher = less noticeable, smoother ramp.",  // 9
        "Window - measurement window length for the Custom modes (10-10000 ms).",  // 10
        "Limiter - output peak ceiling (dBFS, true-peak). The output never exceeds it.",  // 11
        "Input gain (trim) - boosts/cuts the input before metering and processing. Double-click = type a value, Ctrl+click = default (0 dB).",  // 12
        "Comp Threshold - compressor threshold (dB). Lower = compresses more signal.",  // 13
        "Comp Ratio - compression ratio above the threshold. Higher = stronger glue.",  // 14
        "Comp Attack - how fast the compressor reacts to a loud input (ms).",  // 15
        "Comp Release - how fast it recovers after gain reduction (ms).",  // 16
        "Turn automatic normalisation to the target loudness on / off.",  // 17
        "Resets the Integrated measurement only (starts counting from zero again).",  // 18
        "Factory presets per standard (Spotify, EBU R128...) + save/load your own.",  // 19
        "Compressor (glue/leveler) - reduces mid-term dynamics while keeping the average loudness (loudness-neutral). Sits before the limiter.",  // 20
        "Show / hide the compressor settings.",  // 21
        "Help - how to use the plugin.",  // 22
        "About (logo, version, licence).",  // 23
        "Switch the interface language (Czech / English).",  // 24
        "Input VU meter (peak, L/R) before processing.",  // 25
        "Output VU meter (peak, L/R) after normalisation and the limiter.",  // 26
        "Input LRA (loudness range, EBU 3342). Click = reset both LRA readings.",  // 27
        "Output LRA (loudness range). Click = reset both LRA readings.",  // 28
        "Indicator: whether the output loudness in the current mode's measurement sits on target (green = on target).",  // 29
        "Last 15 s. Click the M/S/I/C/FADER letters in the value strip to hide/show a curve.",  // 30
        "Graph view: LOUDNESS / FADER (per-mode gain movement) / SPECTRUM.",  // 31
        "Momentary loudness (400 ms). Click = hide/show its curve.",  // 32
        "Short-term loudness (3 s). Click = hide/show its curve.",  // 33
        "Integrated loudness (since reset). Click = hide/show its curve.",  // 34
        "Custom loudness (window = WINDOW knob). Click = hide/show its curve.",  // 35
        "FADER - how many dB normalisation is adding/removing. Click = curve in graph.",  // 36
        "LIM - how many dB the limiter is taking off right now (gain reduction).",  // 37
        "Streaming music",  // 38
        "Broadcast / TV",  // 39
        "Podcast",  // 40
        "Club / DJ",  // 41
        "Save preset...",  // 42
        "Load preset...",  // 43
        "Speech  (-19)",  // 44
        "Club / DJ max  (-8)",  // 45
        "Maxed out  (-6)",  // 46
        "Save preset",  // 47
        "Load preset",  // 48
        "LUFS normalisation  -  EBU R128 / IEC 61672",  // 49
        "Free software  -  GNU GPL version 3 or later (GPL-3.0-or-later)",  // 50
        "Free of charge  -  no fees, no registration",  // 51
        "This program comes with ABSOLUTELY NO WARRANTY,",  // 52
        "to the extent permitted by applicable law.",  // 53
        "Built with our own framework, NanoVG, stb, RtAudio/RtMidi, GTK and the VST 3 SDK (c) Steinberg",  // 54
        "Roboto typeface (c) Google Inc., Apache License 2.0",  // 55
        "VST is a trademark of Steinberg Media Technologies GmbH",  // 56
        "Full licences: LICENSES.txt",  // 57
        "Details in the help (?)   -   click anywhere to close",  // 58
        "contact@tessary.example",  // 59
    }},
}};

const char* UIStr(int id) noexcept {
  if (id < 0 || id >= kNumUIStrings) return "";
  const int row = gLang.load(std::memory_order_relaxed) == kLangEnglish ? 1 : 0;
  return kUIStrings[static_cast<std::size_t>(row)][static_cast<std::size_t>(id)];
}

}  // namespace orvelui
