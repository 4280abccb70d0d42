#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextEntry.h"
#include "UIFixture.h"

namespace {

using iplug::igraphics::EDrawOp;
using iplug::igraphics::IKeyPress;
using iplug::igraphics::IRECT;
using iplug::igraphics::IText;
using iplug::igraphics::TextEntry;
using orveltest::kProbeChoice;
using orveltest::kProbeGain;

class PromptOn : public orveltest::UIFixture {
 protected:
  orveltest::Probe* Open(int paramIdx) {
    graphics.RemoveAllControls();
    orveltest::Probe* probe = AddProbe(IRECT(0, 0, 40, 40), "knob", paramIdx);
    probe->DisablePrompt(false);
    probe->PromptUserInput(kBox);
    return probe;
  }
  const IRECT kBox = IRECT(100, 100, 168, 120);
};

TEST_F(PromptOn, ItOpensOverTheBoxWithTheDisplayTextInTheControlsStyle) {
  delegate.GetParam(kProbeGain)->Set(-14.0);
  orveltest::Probe* knob = AddProbe(IRECT(0, 0, 40, 40), "knob", kProbeGain);
  knob->SetText(IText(15.6f, iplug::igraphics::IColor(255, 255, 255, 255), "Roboto"));
  knob->PromptUserInput(kBox);
  EXPECT_FALSE(graphics.IsTextEntryOpen());  // disabled by default

  knob->DisablePrompt(false);
  knob->PromptUserInput(kBox);
  ASSERT_TRUE(graphics.IsTextEntryOpen());
  const auto drawn = FrameCallsOf(EDrawOp::TextEntry);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].rect, kBox);
  EXPECT_EQ(drawn[0].text, "-14.0");  // no unit label
  EXPECT_EQ(drawn[0].size, 15.6f);

  graphics.RemoveAllControls();
  orveltest::Probe* unbound = AddProbe(IRECT(0, 0, 40, 40), "free");
  unbound->DisablePrompt(false);
  unbound->PromptUserInput(kBox);
  EXPECT_FALSE(graphics.IsTextEntryOpen());
}

TEST_F(PromptOn, TypedTextReplacesTheValueAndEnterSendsItAsOneEdit) {
  orveltest::Probe* knob = Open(kProbeGain);
  Type("-6.5");
  Key(iplug::igraphics::kVKReturn);
  EXPECT_FALSE(graphics.IsTextEntryOpen());
  EXPECT_DOUBLE_EQ(Plain(kProbeGain), -6.5);
  EXPECT_DOUBLE_EQ(knob->GetValue(), (24.0 - 6.5) / 48.0);
  EXPECT_EQ(Gestures(), (std::vector<std::string>{"B0", "P0", "E0"}));
}

TEST_F(PromptOn, AClickOutsideCommitsAndAClickInsideKeepsItOpen) {
  Open(kProbeGain);
  Type("3");
  Click(110, 110);
  EXPECT_TRUE(graphics.IsTextEntryOpen());
  Click(300, 200);
  EXPECT_FALSE(graphics.IsTextEntryOpen());
  EXPECT_DOUBLE_EQ(Plain(kProbeGain), 3.0);
  EXPECT_EQ(Gestures(), (std::vector<std::string>{"B0", "P0", "E0"}));
}

TEST_F(PromptOn, EscapeCancelsWithoutAnEdit) {
  Open(kProbeGain);
  Type("12");
  Key(iplug::igraphics::kVKEscape);
  EXPECT_FALSE(graphics.IsTextEntryOpen());
  EXPECT_EQ(Plain(kProbeGain), 0.0);
  EXPECT_TRUE(host.events.empty());
}

TEST_F(PromptOn, WhatIsTypedDecidesTheValueAndBadNumbersChangeNothing) {
  struct Case {
    int paramIdx;
    const char* typed;
    bool accepted;
    double plain;  // when accepted
  };
  const Case cases[] = {
      {kProbeGain, "3", true, 3.0},     {kProbeGain, " -2.5 ", true, -2.5}, {kProbeGain, "+4", true, 4.0},
      {kProbeGain, "1e1", true, 10.0},  {kProbeGain, "100", true, 24.0},  // clamped to the range
      {kProbeChoice, "C", true, 2.0},                                     // a display text
      {kProbeChoice, "2.4", true, 2.0},                                   // rounded to a step
      {kProbeGain, "", false, 0.0},     {kProbeGain, "abc", false, 0.0},    {kProbeGain, "1,5", false, 0.0},
      {kProbeGain, "12dB", false, 0.0}, {kProbeGain, "+-3", false, 0.0},    {kProbeGain, "inf", false, 0.0},
      {kProbeGain, "nan", false, 0.0},  {kProbeChoice, "c", false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    host.events.clear();
    delegate.GetParam(c.paramIdx)->Set(1.0);
    Open(c.paramIdx);
    Key(iplug::igraphics::kVKBack);  // the selected display text goes
    Type(c.typed);
    Key(iplug::igraphics::kVKReturn);
    EXPECT_FALSE(graphics.IsTextEntryOpen());
    EXPECT_DOUBLE_EQ(Plain(c.paramIdx), c.accepted ? c.plain : 1.0);
    EXPECT_EQ(host.events.size(), c.accepted ? 3u : 0u);
  }
}

TEST(TextEntry, KeysEditTheTextAroundTheCaret) {
  struct Case {
    const char* what;
    std::vector<IKeyPress> keys;
    std::string expected;
  };
  const IKeyPress back(nullptr, iplug::igraphics::kVKBack), del(nullptr, iplug::igraphics::kVKDelete),
      left(nullptr, iplug::igraphics::kVKLeft), right(nullptr, iplug::igraphics::kVKRight),
      home(nullptr, iplug::igraphics::kVKHome), end(nullptr, iplug::igraphics::kVKEnd);
  const auto ch = [](const char* s) { return IKeyPress(s, iplug::igraphics::kVKNone); };
  const Case cases[] = {
      {"typing replaces the selected start text", {ch("7")}, "7"},
      {"an arrow drops the selection", {right, ch("7")}, "-14.07"},
      {"left from the selection goes to its start", {left, ch("+")}, "+-14.0"},
      {"backspace removes before the caret", {end, back, back}, "-14"},
      {"delete removes after the caret", {home, del, del}, "4.0"},
      {"home and end", {home, ch("a"), end, ch("b")}, "a-14.0b"},
      {"Ctrl with a character does nothing", {IKeyPress("x", iplug::igraphics::kVKNone, false, true)}, "-14.0"},
      {"a non-ASCII character does nothing", {ch("\xc3\xa9")}, "-14.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextEntry entry(IText(), IRECT(), "-14.0");
    for (const IKeyPress& key : c.keys) EXPECT_EQ(entry.OnKey(key), TextEntry::EResult::None);
    EXPECT_EQ(entry.GetString(), c.expected);
  }
}

TEST(TextEntry, TheTextNeverGrowsPastItsLimit) {
  const std::string longText(100, '9');
  TextEntry entry(IText(), IRECT(), longText.c_str());
  EXPECT_EQ(entry.GetString().size(), TextEntry::kMaxLength);
  entry.OnKey(IKeyPress(nullptr, iplug::igraphics::kVKEnd));
  entry.OnKey(IKeyPress("1", iplug::igraphics::kVKNone));
  EXPECT_EQ(entry.GetString(), longText.substr(0, TextEntry::kMaxLength));
}

}  // namespace
