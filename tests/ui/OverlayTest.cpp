// The about and help overlays: opening and closing through the dispatch, the help's scroll
// bounds and scrollbar, its line tables in both languages, and the about lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.h"
#include "HelpText.h"
#include "LayoutGeometry.h"
#include "OrvelAbout.h"
#include "OrvelHelp.h"
#include "Palette.h"
#include "TextFit.h"
#include "UIText.h"

namespace {

using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::IRECT;
using namespace orvelui;
using Overlays = orveltest::EditorFixture;

TEST_F(Overlays, TheLogoOpensTheAboutOverlayAndAnyPressAnywhereClosesIt) {
  Open();
  const IRECT logo = layout::kLogoRect;
  for (const auto& [x, y] : {std::pair{300.0f, 200.0f}, std::pair{2.0f, 2.0f}, std::pair{312.0f, 420.0f}}) {
    Click(logo.MW(), logo.MH());
    ASSERT_FALSE(Tagged(kTagAbout)->IsHidden());
    const double before = Value(kParamTargetLufs);
    Click(x, y);  // (312, 420) lies on the TARGET knob's neighbour, UP: it must not react
    EXPECT_TRUE(Tagged(kTagAbout)->IsHidden());
    EXPECT_EQ(Value(kParamTargetLufs), before);
  }
  EXPECT_TRUE(host.events.empty());  // no control below heard any of it
}

TEST_F(Overlays, WhileAnOverlayIsOpenNoControlBelowGetsPressesWheelOrTooltips) {
  Open();
  ClickCentre(*Tagged(kTagCompChevron));
  ClickCentre(*Tagged(kTagCompChevron));  // back to closed
  Click(603, 22);                         // "?"
  ASSERT_FALSE(Tagged(kTagHelp)->IsHidden());
  Wheel(137, 420, 1.0f);  // over TARGET
  EXPECT_EQ(Value(kParamTargetLufs), -14.0);
  Move(137, 420, iplug::igraphics::IMouseMod());
  clock.AdvanceMs(1000);
  UI().OnFrameTick();
  EXPECT_FALSE(UI().IsTooltipShown());
  Click(137, 420);  // inside the help's panel: it stays open, TARGET hears nothing
  EXPECT_FALSE(Tagged(kTagHelp)->IsHidden());
  EXPECT_EQ(std::count_if(host.events.begin(), host.events.end(),
                          [](const orveltest::HostEvent& e) { return e.value == kParamTargetLufs; }),
            0);
}

TEST_F(Overlays, TheHelpScrollsThreeLinesANotchBetweenTheTopAndItsBoundAndReopensAtTheTop) {
  for (const ELang lang : {kLangEnglish, kLangCzech}) {
    SCOPED_TRACE(lang);
    gLang.store(lang);
    Open();
    auto& help = TaggedAs<OrvelHelp>(kTagHelp);
    const float bound = lang == kLangEnglish ? 1245.0f : 1224.0f;
    EXPECT_FLOAT_EQ(help.ScrollBound(), bound);
    Click(603, 22);
    Wheel(300, 300, 1.0f);  // towards the top: already there
    EXPECT_EQ(help.GetScroll(), 0.0f);
    Wheel(600, 480, -1.0f);  // anywhere: the pointer's place does not matter
    EXPECT_EQ(help.GetScroll(), 63.0f);
    Wheel(300, 300, -2.5f);
    EXPECT_EQ(help.GetScroll(), 220.5f);
    Wheel(300, 300, -100.0f);
    EXPECT_EQ(help.GetScroll(), bound);
    Click(605, 300);  // on the scrollbar: inside the panel, stays open
    EXPECT_FALSE(help.IsHidden());
    Click(612, 300);  // right of the panel's inner edge, still inside it
    EXPECT_FALSE(help.IsHidden());
    Click(620, 300);  // the dimmed margin
    EXPECT_TRUE(help.IsHidden());
    Click(603, 22);
    EXPECT_EQ(help.GetScroll(), 0.0f);
    Click(4, 4);
  }
}

TEST_F(Overlays, TheHelpDrawsTheLinesThatMeetItsTextAreaWithAScrollThumbThatFollows) {
  gLang.store(kLangEnglish);
  Open();
  auto& help = TaggedAs<OrvelHelp>(kTagHelp);
  Click(603, 22);
  struct Case {
    float notches;  // from the top
    std::size_t firstLine;
    float thumbTop;
  };
  const float thumb = 456.0f * 456.0f / 1680.0f;
  for (const Case& c : {Case{0, 0, 20.0f}, Case{-1, 2, 20.0f + 63.0f / 1245.0f * (456.0f - thumb)},
                        Case{-100, 59, 476.0f - thumb}}) {
    SCOPED_TRACE(c.notches);
    Wheel(300, 300, c.notches);
    const std::vector<DrawCall> calls = DrawOf(help);
    const std::vector<DrawCall> clips = Only(calls, EDrawOp::Clip);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].rect, IRECT(20, 20, 604, 476));
    EXPECT_TRUE(clips[1].rect.Empty());
    // The texts drawn are the lines from the first one that meets the area, in order.
    const std::vector<std::string> texts = Texts(calls);
    const std::span<const char* const> lines = HelpLines();
    std::vector<std::string> expected;
    for (std::size_t i = c.firstLine; i < lines.size(); ++i) {
      const float top = 20.0f - help.GetScroll() + 21.0f * static_cast<float>(i);
      if (top > 476.0f) break;
      if (*lines[i]) expected.push_back(lines[i]);
    }
    EXPECT_EQ(texts, expected);
    const std::vector<DrawCall> bars = Only(calls, EDrawOp::FillRoundRect);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].rect, IRECT(600, 20, 604, 476));
    EXPECT_NEAR(bars[1].rect.T, c.thumbTop, 1e-3);
    EXPECT_NEAR(bars[1].rect.H(), thumb, 1e-3);  // 123.77
    EXPECT_EQ(bars[1].color, kColorAccent.WithAlpha(153));
  }
}

TEST_F(Overlays, HeadingsAndBodyLinesHaveTheirStylesAndWideLinesShrinkToFit) {
  gLang.store(kLangEnglish);
  Open();
  auto& help = TaggedAs<OrvelHelp>(kTagHelp);
  Click(603, 22);
  for (const DrawCall& text : Only(DrawOf(help), EDrawOp::Text)) {
    SCOPED_TRACE(text.text);
    const bool heading = IsHelpHeading(text.text.c_str());
    EXPECT_EQ(text.font, heading ? "Roboto-Bold" : "Roboto");
    EXPECT_EQ(text.color, heading ? kColorAccent : kColorText);
    EXPECT_EQ(text.align, iplug::igraphics::EAlign::Near);
    EXPECT_EQ(text.rect.W(), 570.0f);
    IRECT box;
    iplug::igraphics::IText style(heading ? 18.0f : 16.8f, {}, text.font.c_str());
    const float width = UI().MeasureText(style, text.text.c_str(), box);
    EXPECT_NEAR(text.size, width > 570.0f ? style.mSize * 570.0f / width : style.mSize, 1e-3);
  }
}

TEST_F(Overlays, ALineWiderThanItsBoxShrinksInProportionAndANarrowerOneKeepsItsSize) {
  Open();
  IRECT box;
  const std::string wide(120, 'w');
  iplug::igraphics::IText style(16.8f, {}, "Roboto");
  const float width = UI().MeasureText(style, wide.c_str(), box);
  ASSERT_GT(width, 570.0f);
  ShrinkToFit(UI(), style, wide.c_str(), 570.0f);
  EXPECT_FLOAT_EQ(style.mSize, 16.8f * 570.0f / width);
  iplug::igraphics::IText narrow(16.8f, {}, "Roboto");
  ShrinkToFit(UI(), narrow, "short", 570.0f);
  EXPECT_EQ(narrow.mSize, 16.8f);
}

TEST_F(Overlays, TheHelpTablesFollowTheirStructureInBothLanguages) {
  for (const ELang lang : {kLangEnglish, kLangCzech}) {
    SCOPED_TRACE(lang);
    gLang.store(lang);
    const std::span<const char* const> lines = HelpLines();
    const bool english = lang == kLangEnglish;
    ASSERT_EQ(lines.size(), english ? 80u : 79u);
    std::vector<std::size_t> headings;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ASSERT_NE(lines[i], nullptr);
      if (IsHelpHeading(lines[i])) headings.push_back(i);
    }
    const std::vector<std::size_t> expected = english
                                                  ? std::vector<std::size_t>{0, 5, 14, 20, 28, 33, 38, 41, 45, 48, 76, 79}
                                                  : std::vector<std::size_t>{0, 5, 14, 20, 28, 33, 38, 41, 44, 47, 75, 78};
    EXPECT_EQ(headings, expected);
    // Every section ends with an empty line before the next heading.
    for (std::size_t h = 1; h < headings.size(); ++h) EXPECT_STREQ(lines[headings[h] - 1], "");
    // The contact line is the maker's address; the last line starts with the copyright.
    EXPECT_EQ(std::string(lines[lines.size() - 3]), std::string("  ") + UIStr(kTextAboutContact));
    EXPECT_EQ(std::string(lines.back()).rfind(kCopyrightNotice, 0), 0u);
    // The credits, one line each indented by four blanks, name what the product ships.
    const std::size_t credits = english ? 63 : 62;
    std::string creditText;
    for (std::size_t i = credits; i < credits + 6; ++i) {
      const std::string line = lines[i];
      EXPECT_EQ(line.find_first_not_of(' '), 4u) << line;
      creditText += line;
    }
    for (const char* component : {"NanoVG", "stb_", "VST 3 SDK", "RtAudio", "RtMidi", "GTK", "Roboto"})
      EXPECT_NE(creditText.find(component), std::string::npos) << component;
  }
}

TEST_F(Overlays, TheAboutOverlayDrawsItsLinesInTheCurrentLanguage) {
  for (const ELang lang : {kLangEnglish, kLangCzech}) {
    SCOPED_TRACE(lang);
    gLang.store(lang);
    Open();
    auto& about = TaggedAs<OrvelAbout>(kTagAbout);
    const std::vector<DrawCall> calls = DrawOf(about);
    const std::vector<std::string> texts = Texts(calls);
    std::vector<std::string> expected = {"ORVEL NORMALIZER", lang == kLangEnglish ? "version 1.0.7" : "verze 1.0.7",
                                         UIStr(kTextAboutPurpose), kCopyrightNotice, UIStr(kTextAboutContact)};
    for (int id = kTextAboutLicence; id <= kTextAboutCloseHint; ++id) expected.push_back(UIStr(id));
    EXPECT_EQ(texts, expected);
    const std::vector<DrawCall> textCalls = Only(calls, EDrawOp::Text);
    EXPECT_EQ(textCalls[0].rect, IRECT(62, 146, 562, 177));
    EXPECT_FLOAT_EQ(textCalls[0].size, 30.000002f);
    EXPECT_EQ(textCalls[1].rect, IRECT(62, 182, 562, 206));  // the version: 18 + 6 high
    EXPECT_EQ(textCalls[1].font, "Roboto-Bold");
    EXPECT_FLOAT_EQ(textCalls[1].size, 21.6f);
    // Every line fits inside the 500-unit panel (the credits only when shrunk).
    for (const DrawCall& t : textCalls) {
      IRECT box;
      iplug::igraphics::IText style(t.size, {}, t.font.c_str());
      EXPECT_LT(UI().MeasureText(style, t.text.c_str(), box), 480.0f) << t.text;
    }
    // The logo, fitted into its 124-unit box and clipped there; the two separators.
    const std::vector<DrawCall> svg = Only(calls, EDrawOp::SVG);
    ASSERT_EQ(svg.size(), 1u);
    EXPECT_NEAR(svg[0].scale, 124.0f / 236.0f, 1e-5);
    const std::vector<DrawCall> rects = Only(calls, EDrawOp::FillRect);
    ASSERT_EQ(rects.size(), 4u);  // dimming, panel, two separators
    EXPECT_EQ(rects[0].color, iplug::igraphics::IColor(140, 0, 0, 0));
    EXPECT_EQ(rects[2].rect, IRECT(102, 284, 522, 285));
    EXPECT_EQ(rects[3].rect, IRECT(102, 380, 522, 381));
  }
}

}  // namespace
