#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FactoryPresets.h"
#include "FileContents.h"
#include "PluginFixture.h"
#include "PresetMenu.h"
#include "RecordingBackend.h"

namespace {

using iplug::EFileAction;
using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::IPopupMenu;
using iplug::igraphics::IRECT;

// The delivery standards: target LUFS, ceiling dBTP, UP ms, DOWN ms.
struct Standard {
  float target, ceiling, up, down;
};
constexpr Standard kStandards[kNumFactoryPresets] = {
    {-14, -1, 1000, 150}, {-11, -1, 1000, 150}, {-16, -1, 1000, 150}, {-14, -1, 1000, 150}, {-14, -1, 1000, 150},
    {-14, -1, 1000, 150}, {-15, -1, 1000, 150}, {-23, -1, 1500, 250}, {-24, -2, 1500, 250}, {-24, -1, 1500, 250},
    {-16, -1, 1200, 120}, {-19, -1, 1200, 120}, {-8, -1, 500, 50},    {-6, -0.3f, 300, 30},
};

// The menu as the user reads it: a group's title, then its rows, in both languages.
struct Group {
  const char* czech;
  const char* english;
  std::vector<int> rows;
};
const Group kGroups[4] = {
    {"Streaming hudba", "Streaming music", {0, 1, 2, 3, 4, 5, 6}},
    {"Broadcast / TV", "Broadcast / TV", {7, 8, 9}},
    {"Podcast", "Podcast", {10, 11}},
    {"Klub / DJ", "Club / DJ", {12, 13}},
};
const char* const kRowNames[2][kNumFactoryPresets] = {
    {"Spotify  (-14)", "Spotify Loud  (-11)", "Apple Music  (-16)", "YouTube  (-14)", "Amazon Music  (-14)",
     "Tidal  (-14)", "Deezer  (-15)", "EBU R128  (-23)", "ATSC A/85  (-24)", "TR-B32  (-24)", "Podcast  (-16)",
     "Mluvene slovo  (-19)", "Klub / DJ max  (-8)", "Na doraz  (-6)"},
    {"Spotify  (-14)", "Spotify Loud  (-11)", "Apple Music  (-16)", "YouTube  (-14)", "Amazon Music  (-14)",
     "Tidal  (-14)", "Deezer  (-15)", "EBU R128  (-23)", "ATSC A/85  (-24)", "TR-B32  (-24)", "Podcast  (-16)",
     "Speech  (-19)", "Club / DJ max  (-8)", "Maxed out  (-6)"},
};

// A button as the editor's PRESET button behaves: a press runs its action.
class PresetButton : public iplug::igraphics::IControl {
 public:
  explicit PresetButton(const IRECT& bounds)
      : IControl(bounds, iplug::igraphics::kNoParameter, orvelui::PresetButtonFunc) {}
  void OnMouseDown(float, float, const iplug::igraphics::IMouseMod&) override { SetDirtyAndSendEdit(); }
  void Draw(iplug::igraphics::IGraphics&) override {}
};

class PresetMenu : public orveltest::PluginFixture {
 protected:
  const IRECT kButton = IRECT(20, 20, 100, 40);

  PresetMenu() {
    OpenEditor();
    Graphics().AttachControl(new PresetButton(kButton));
  }
  orveltest::RecordingGraphics& Graphics() { return *static_cast<orveltest::RecordingGraphics*>(plug->GetUI()); }
  void Click(float x, float y) {
    Graphics().OnMouseDown(x, y, iplug::igraphics::IMouseMod(true));
    Graphics().OnMouseUp(x, y, iplug::igraphics::IMouseMod(true));
  }
  void ClickPresetButton() { Click(kButton.MW(), kButton.MH()); }
  // Clicks the menu item drawn with this text in the next frame.
  void ClickItem(const std::string& text) {
    Graphics().Backend().Clear();
    Graphics().Draw();
    for (const DrawCall& call : Graphics().Backend().CallsOf(EDrawOp::PopupMenuItem)) {
      if (call.text == text) return Click(call.rect.MW(), call.rect.MH());
    }
    ADD_FAILURE() << "no menu item " << text;
  }
  // The state a factory preset starts from: "Custom C" and every value off its default.
  void SetCustomState() {
    for (const auto& [param, value] : kCustomState) Preset(param, value);
  }
  // A factory preset changes only its four values, the mode and the normalisation.
  void ExpectFactoryPreset(int row) {
    const Standard& s = kStandards[row];
    // The 32-bit values widened: row 13's ceiling is the float nearest to -0.3.
    EXPECT_NEAR(Value(kParamTargetLufs), static_cast<double>(s.target), 1e-12);
    EXPECT_NEAR(Value(kParamCeiling), static_cast<double>(s.ceiling), 1e-12);
    EXPECT_NEAR(Value(kParamReleaseMs), static_cast<double>(s.up), 1e-12);
    EXPECT_NEAR(Value(kParamAttackMs), static_cast<double>(s.down), 1e-12);
    EXPECT_EQ(Value(kParamMode), kModeIntegrated);
    EXPECT_EQ(Value(kParamNormalize), 1.0);
    for (const auto& [param, value] : kCustomState) {
      if (param == kParamTargetLufs || param == kParamCeiling || param == kParamReleaseMs ||
          param == kParamAttackMs || param == kParamMode || param == kParamNormalize)
        continue;
      EXPECT_NEAR(Value(param), value, 1e-9) << "parameter " << param;  // no mode links either
    }
  }
  void ExpectCustomState() {
    for (const auto& [param, value] : kCustomState) EXPECT_NEAR(Value(param), value, 1e-9) << "parameter " << param;
  }

  const std::map<int, double> kCustomState = {
      {kParamTargetLufs, -40.0}, {kParamReleaseMs, 3333.0}, {kParamAttackMs, 1111.0}, {kParamCustomMs, 1234.0},
      {kParamCeiling, -5.0},     {kParamInputGain, 3.0},    {kParamNormalize, 0.0},   {kParamMode, kModeCustomC},
      {kParamCompOn, 1.0},       {kParamCompThresh, -30.0}, {kParamCompRatio, 5.0},   {kParamCompAttack, 20.0},
      {kParamCompRelease, 500.0}, {kParamOutputVol, 0.5},
  };
};

TEST_F(PresetMenu, EachOpeningBuildsTheMenuInTheCurrentLanguage) {
  for (const orvelui::ELang language : {orvelui::kLangCzech, orvelui::kLangEnglish, orvelui::kLangCzech}) {
    SCOPED_TRACE(language == orvelui::kLangEnglish ? "English" : "Czech");
    const bool english = language == orvelui::kLangEnglish;
    orvelui::gLang.store(language);
    ClickPresetButton();
    EXPECT_TRUE(Graphics().IsPopupMenuOpen());

    const IPopupMenu& menu = plug->GetPresetMenu();
    ASSERT_EQ(menu.NItems(), 7);
    EXPECT_STREQ(menu.GetRootTitle(), "");
    EXPECT_EQ(menu.GetChosenItemIdx(), -1);
    EXPECT_TRUE(menu.GetFunction());
    for (int g = 0; g < 4; ++g) {
      const IPopupMenu::Item& entry = *menu.GetItem(g);
      EXPECT_STREQ(entry.GetText(), english ? kGroups[g].english : kGroups[g].czech);
      const IPopupMenu* submenu = entry.GetSubmenu();
      ASSERT_NE(submenu, nullptr);
      EXPECT_STREQ(submenu->GetRootTitle(), "");
      EXPECT_TRUE(submenu->GetFunction());  // its own copy: the framework calls the submenu's
      ASSERT_EQ(submenu->NItems(), static_cast<int>(kGroups[g].rows.size()));
      for (int i = 0; i < submenu->NItems(); ++i) {
        const int row = kGroups[g].rows[static_cast<std::size_t>(i)];
        EXPECT_STREQ(submenu->GetItem(i)->GetText(), kRowNames[english ? 1 : 0][row]);
        EXPECT_EQ(submenu->GetItem(i)->GetTag(), row);
        EXPECT_EQ(submenu->GetItem(i)->GetFlags(), IPopupMenu::Item::kNoFlags);
      }
    }
    EXPECT_TRUE(menu.GetItem(4)->GetIsSeparator());
    EXPECT_EQ(menu.GetItem(4)->GetTag(), -1);
    EXPECT_STREQ(menu.GetItem(5)->GetText(), english ? "Save preset..." : "Ulozit preset...");
    EXPECT_EQ(menu.GetItem(5)->GetTag(), 1000);
    EXPECT_STREQ(menu.GetItem(6)->GetText(), english ? "Load preset..." : "Nacist preset...");
    EXPECT_EQ(menu.GetItem(6)->GetTag(), 1001);
    for (int i = 4; i < 7; ++i) EXPECT_EQ(menu.GetItem(i)->GetSubmenu(), nullptr);

    // Opened below the button.
    Graphics().Backend().Clear();
    Graphics().Draw();
    const std::vector<DrawCall> levels = Graphics().Backend().CallsOf(EDrawOp::PopupMenu);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].rect.T, kButton.B);
    Click(390.0f, 290.0f);  // dismissed
    EXPECT_FALSE(Graphics().IsPopupMenuOpen());
  }
}

TEST_F(PresetMenu, TheCompletionFunctionLeavesEachChoiceForTheNextIdleCall) {
  enum EEffect { kNothing, kFactory, kSave, kLoad };
  struct Case {
    const char* what;
    int rootItem;  // -1: dismissed (no menu); 0 to 3 with subItem: that submenu
    int subItem;   // -1: the choice is made in the root menu
    int chosen;    // the chosen index in that menu
    EEffect effect;
    int row = -1;
  };
  std::vector<Case> cases = {
      {"dismissed", -1, -1, -1, kNothing},
      {"the separator", 4, -1, 4, kNothing},
      {"a group entry", 1, -1, 1, kNothing},
      {"no chosen index", 5, -1, -1, kNothing},
      {"an index past the items", 5, -1, 7, kNothing},
      {"save", 5, -1, 5, kSave},
      {"load", 6, -1, 6, kLoad},
  };
  for (int g = 0; g < 4; ++g) {
    for (std::size_t i = 0; i < kGroups[g].rows.size(); ++i)
      cases.push_back({"a factory preset", g, static_cast<int>(i), static_cast<int>(i), kFactory, kGroups[g].rows[i]});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " " << c.row);
    SetCustomState();
    ClickPresetButton();
    Click(390.0f, 290.0f);  // the framework's menu is dismissed; the completion function is called directly
    IPopupMenu& root = plug->GetPresetMenu();

    IPopupMenu* menu = nullptr;
    if (c.rootItem >= 0) menu = c.subItem >= 0 ? root.GetItem(c.rootItem)->GetSubmenu() : &root;
    if (menu) menu->SetChosenItemIdx(c.chosen);
    (menu ? menu : &root)->GetFunction()(menu);

    ui.prompts.clear();
    host.events.clear();
    plug->OnIdle();
    if (c.effect == kFactory) {
      ExpectFactoryPreset(c.row);
    } else {
      ExpectCustomState();
    }
    ASSERT_EQ(ui.prompts.size(), c.effect == kSave || c.effect == kLoad ? 1u : 0u);
    if (!ui.prompts.empty()) {
      EXPECT_EQ(ui.prompts[0].action, c.effect == kSave ? EFileAction::Save : EFileAction::Open);
      EXPECT_TRUE(ui.AnswerPrompt(""));  // cancelled
    }
    if (c.effect != kFactory) {
      EXPECT_TRUE(host.events.empty());
    }
  }
}

TEST_F(PresetMenu, AChoiceReplacesAnEarlierOneAndADismissalKeepsIt) {
  SetCustomState();
  ClickPresetButton();
  ClickItem("Broadcast / TV");
  ClickItem("EBU R128  (-23)");
  ClickPresetButton();
  ClickItem("Klub / DJ");
  ClickItem("Na doraz  (-6)");
  ClickPresetButton();
  Click(390.0f, 290.0f);
  plug->OnIdle();
  ExpectFactoryPreset(13);
}

TEST_F(PresetMenu, SaveAndLoadChosenInTheMenuRunAtTheNextIdleCall) {
  orvelui::gLang.store(orvelui::kLangEnglish);
  SetCustomState();
  const std::string file = (temp.Root() / "custom.orvelpreset").string();
  ClickPresetButton();
  ClickItem("Save preset...");
  EXPECT_TRUE(ui.prompts.empty());  // nothing inside the menu's handling
  plug->OnIdle();
  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0].action, EFileAction::Save);
  EXPECT_FALSE(std::filesystem::exists(file));  // the prompt answers later
  EXPECT_TRUE(ui.AnswerPrompt(file));
  EXPECT_NE(orveltest::ReadAll(file).find("<PARAM id=\"mode\" value=\"7.0000\"/>"), std::string::npos);

  ClickPresetButton();
  ClickItem("Streaming music");
  ClickItem("Spotify  (-14)");
  plug->OnIdle();
  ExpectFactoryPreset(0);

  ClickPresetButton();
  ClickItem("Load preset...");
  plug->OnIdle();
  ASSERT_EQ(ui.prompts.size(), 2u);
  EXPECT_EQ(ui.prompts[1].action, EFileAction::Open);
  ui.events.clear();
  EXPECT_TRUE(ui.AnswerPrompt(file));
  ExpectCustomState();  // back to what was saved, without links
  EXPECT_EQ(ui.Count(orveltest::UIEvent::kValue), kNumParams);
}

}  // namespace
