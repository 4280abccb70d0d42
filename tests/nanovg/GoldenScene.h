#pragma once
// One small scene that uses every drawing operation of the user-interface context and the
// three overlays: the kinds of drawing the editor's controls do (a knob, a meter with its
// five-stop gradient, a graph clipped to its plot with a concave area, a logo drawn from SVG
// and clipped, indicators, texts in both fonts and every alignment), both fill rules, every
// stroke join and cap, and the value prompt, a popup menu and a tooltip.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "IControl.h"
#include "IGraphics.h"
#include "IPopupMenu.h"
#include "PopupMenuSession.h"
#include "TextEntry.h"

namespace orveltest {

constexpr int kSceneWidth = 400;
constexpr int kSceneHeight = 260;

inline const char kSceneLogo[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" viewBox="222 100 236 96" width="236" height="96">
  <!-- rings around a dark disc, all reaching past the view box -->
  <circle cx="340" cy="148" r="52" fill="#1a1a24"/>
  <circle cx="340" cy="148" r="74" fill="none" stroke="#F97316" stroke-width="1.8"/>
  <circle cx="340" cy="148" r="32" fill="none" stroke="#F97316" stroke-width="3.5"/>
  <circle cx="340" cy="148" r="118" fill="none" stroke="#F97316" stroke-width="1.5"/>
  <polygon points="340,112 349,139 377,139 354,155 363,182 340,166 317,182 326,155 303,139 331,139" fill="#F97316"/>
  <path d="M250 190 Q280 120 310 190 z" fill="#3a86ff"/>
  <path d="m372 190 c10 -40 40 -40 50 0 h-50 z" fill="none" stroke="#ffffff" stroke-width="2"/>
  <path d="M410 110 h40 v30 h-40 z M420 118 v14 h20 v-14 z" fill="#a0a0ff"/>
  <rect x="226" y="104" width="20" height="10" fill="#22aa55" stroke="#ffffff" stroke-width="1"/>
</svg>)";

class SceneControl : public iplug::igraphics::IControl {
 public:
  SceneControl() : IControl(iplug::igraphics::IRECT(0, 0, kSceneWidth, kSceneHeight)) {
    mMenu.AddItem("Momentary", -1, iplug::igraphics::IPopupMenu::Item::kChecked);
    mMenu.AddItem("Short-term");
    mMenu.AddSeparator();
    mMenu.AddItem("Integrated", -1, iplug::igraphics::IPopupMenu::Item::kDisabled);
    auto* more = new iplug::igraphics::IPopupMenu;
    more->AddItem("K-weighted");
    mMenu.AddItem("Weighting", more);
  }

  void Draw(iplug::igraphics::IGraphics& g) override {
    using namespace iplug::igraphics;
    const IColor accent(255, 232, 160, 32), text(255, 204, 204, 204), dim(255, 136, 136, 136);
    const IColor white(255, 255, 255, 255), panel(255, 26, 26, 26), well(255, 17, 17, 17), outline(255, 42, 42, 42);
    const IColor green(255, 48, 200, 112), blue(255, 32, 144, 255);

    // Background and header.
    g.FillRect(IColor(255, 20, 20, 20), mRECT);
    g.FillRect(panel, IRECT(0, 0, kSceneWidth, 24));
    g.DrawHorizontalLine(accent, 24, 0, kSceneWidth);
    g.DrawText(IText(16.8f, accent, "Roboto-Bold", EAlign::Near), "ORVEL NORMALIZER", IRECT(8, 0, 200, 24));
    g.DrawText(IText(10.8f, dim, "Roboto", EAlign::Far), "version 1.0.7", IRECT(200, 0, 392, 24));

    DrawKnob(g, IRECT(8, 30, 80, 102), 0.7f, accent, white);
    DrawMeter(g, IRECT(86, 30, 126, 200), -3.0f, -18.0f);
    DrawGraph(g, IRECT(132, 30, 320, 126), accent, dim, blue, green);

    // The logo fitted into its box and clipped to it.
    const std::string logo = kSceneLogo;
    const ISVG svg = g.LoadSVG("scene_logo", logo.data(), static_cast<int>(logo.size()));
    const IRECT box(326, 30, 394, 60);
    const float s = std::min(box.H() / 96.0f, box.W() / 236.0f);
    const IRECT fitted(box.MW() - 118 * s, box.MH() - 48 * s, box.MW() + 118 * s, box.MH() + 48 * s);
    g.PathClipRegion(fitted);
    g.DrawSVG(svg, fitted);
    g.PathClipRegion();

    // Fill rules: three nested squares running the same way round.
    for (const EFillRule rule : {EFillRule::Winding, EFillRule::EvenOdd}) {
      const float x = rule == EFillRule::Winding ? 326.0f : 362.0f;
      for (const float inset : {0.0f, 6.0f, 11.0f}) {
        g.PathMoveTo(x + inset, 64 + inset);
        g.PathLineTo(x + 32 - inset, 64 + inset);
        g.PathLineTo(x + 32 - inset, 96 - inset);
        g.PathLineTo(x + inset, 96 - inset);
        g.PathClose();
      }
      g.PathFill(IColor(255, 192, 96, 224), IFillOptions{rule, false});
    }

    // Triangle, rectangle outline, thick line.
    g.FillTriangle(IColor(255, 232, 96, 80), 330, 104, 346, 104, 338, 114);
    g.DrawRect(text, IRECT(352, 102, 392, 124));
    g.DrawLine(green, 354, 122, 390, 104, nullptr, 2.0f);

    // Target indicator.
    g.FillCircle(green.WithAlpha(64), 44, 116, 9);
    g.FillCircle(green, 44, 116, 5.5f);
    g.DrawCircle(white.WithAlpha(128), 44, 116, 5.5f, nullptr, 1.0f);
    g.DrawText(IText(9.6f, green, "Roboto-Bold"), "ON TARGET", IRECT(14, 126, 74, 136));

    // Loudness-range badge: two rings, a disc and its value.
    g.DrawCircle(IColor(255, 51, 51, 51), 44, 172, 24, nullptr, 3.0f);
    g.DrawCircle(accent, 44, 172, 24, nullptr, 2.0f);
    g.FillCircle(IColor(255, 30, 30, 30), 44, 172, 18);
    g.DrawText(IText(16.8f, white, "Roboto-Bold"), "7.5", IRECT(20, 148, 68, 186));
    g.DrawText(IText(8.4f, IColor(255, 168, 168, 168), "Roboto-Bold"), "LU", IRECT(20, 180, 68, 188));

    // Texts in every alignment, one measured and underlined.
    const IRECT textBox(8, 206, 140, 228);
    g.DrawRect(outline, textBox);
    g.DrawText(IText(9.6f, text, "Roboto", EAlign::Near, EVAlign::Top), "Top left", textBox);
    g.DrawText(IText(12.0f, accent, "Roboto-Bold", EAlign::Center, EVAlign::Middle), "Mid", textBox);
    g.DrawText(IText(9.6f, text, "Roboto", EAlign::Far, EVAlign::Bottom), "Bottom right", textBox);
    const IText measured(10.8f, white, "Roboto", EAlign::Near, EVAlign::Top);
    IRECT under(8, 230, 140, 240);
    g.MeasureText(measured, "Measured -14.0 LUFS", under);
    g.DrawText(measured, "Measured -14.0 LUFS", under);
    g.DrawHorizontalLine(accent, under.B, under.L, under.R);

    // Strokes with every join and cap.
    struct StrokeCase {
      ELineJoin join;
      ELineCap cap;
      float y;
    };
    const StrokeCase strokes[] = {{ELineJoin::Miter, ELineCap::Butt, 190},
                                  {ELineJoin::Round, ELineCap::Round, 212},
                                  {ELineJoin::Bevel, ELineCap::Square, 234}};
    for (const StrokeCase& c : strokes) {
      g.PathMoveTo(150, c.y + 8);
      g.PathLineTo(165, c.y - 6);
      g.PathLineTo(180, c.y + 8);
      g.PathLineTo(195, c.y - 6);
      IStrokeOptions options;
      options.mJoin = c.join;
      options.mCap = c.cap;
      g.PathStroke(blue, 5.0f, options);
    }

    DrawOverlays(g);
  }

 private:
  void DrawKnob(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& r, float value,
                const iplug::igraphics::IColor& accent, const iplug::igraphics::IColor& white) {
    using namespace iplug::igraphics;
    const float cx = r.MW(), cy = r.MH(), radius = std::min(r.W(), r.H()) / 2 - 4;
    const float a = value * 288.0f - 144.0f;
    g.DrawArc(IColor(255, 51, 51, 51), cx, cy, radius, -144, 144, nullptr, 3.0f);
    g.DrawArc(accent, cx, cy, radius, -144, a, nullptr, 3.0f);
    const float rad = a * 3.14159265f / 180.0f;
    g.FillCircle(white, cx + std::sin(rad) * (radius - 2), cy - std::cos(rad) * (radius - 2), 3.0f);
    g.FillCircle(IColor(255, 30, 30, 30), cx, cy, radius - 9);
    g.DrawText(IText(19.32f, white, "Roboto-Bold"), "-14.0", IRECT(cx - radius, cy - 8, cx + radius, cy + 8));
  }

  void DrawMeter(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& r, float left, float right) {
    using namespace iplug::igraphics;
    g.FillRoundRect(IColor(255, 17, 17, 17), r, 4.0f);
    g.DrawRoundRect(IColor(255, 42, 42, 42), r.GetPadded(-0.5f), 4.0f);
    const IRECT area(r.L + 3, r.T + 16, r.R - 3, r.B - 28);
    const float half = (area.W() - 2) / 2;
    const IRECT bars[2] = {IRECT(area.L, area.T, area.L + half, area.B), IRECT(area.R - half, area.T, area.R, area.B)};
    const float levels[2] = {left, right};
    for (int i = 0; i < 2; ++i) {
      const IRECT& bar = bars[i];
      g.FillRoundRect(IColor(255, 10, 10, 10), bar, 2.0f);
      const float h = std::clamp((levels[i] + 60.0f) / 66.0f, 0.0f, 1.0f) * bar.H();
      g.PathClear();
      g.PathRoundRect(IRECT(bar.L, bar.B - h, bar.R, bar.B), 2.0f);
      g.PathFill(IPattern::CreateLinearGradient(bar.L, bar.T, bar.L, bar.B,
                                                {{IColor(255, 255, 32, 32), 0.0f},
                                                 {IColor(255, 255, 32, 32), 0.1f},
                                                 {IColor(255, 255, 204, 0), 0.2f},
                                                 {IColor(255, 80, 221, 80), 0.42f},
                                                 {IColor(255, 48, 200, 112), 1.0f}}));
    }
    g.DrawText(IText(10.2f, IColor(255, 204, 204, 204), "Roboto-Bold"), "IN", IRECT(r.L, r.T, r.R, r.T + 14));
    g.DrawText(IText(9.6f, IColor(255, 128, 238, 128), "Roboto-Bold"), "-3.0", IRECT(r.L, r.B - 12, r.R, r.B));
  }

  void DrawGraph(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& r,
                 const iplug::igraphics::IColor& accent, const iplug::igraphics::IColor& dim,
                 const iplug::igraphics::IColor& blue, const iplug::igraphics::IColor& green) {
    using namespace iplug::igraphics;
    g.FillRoundRect(IColor(255, 17, 17, 17), r, 5.0f);
    g.DrawRoundRect(IColor(255, 42, 42, 42), r.GetPadded(-0.5f), 5.0f, nullptr, 1.0f);
    const IRECT plot(r.L + 32, r.T + 2, r.R - 2, r.B - 14);
    for (int v = 0; v <= 4; ++v) {
      const float y = plot.B - static_cast<float>(v) / 4.0f * plot.H();
      g.DrawHorizontalLine(IColor(255, 30, 30, 30), y, plot.L, plot.R);
      const std::string label = std::to_string(-60 + 15 * v);
      g.DrawText(IText(9.6f, dim, "Roboto", EAlign::Far), label.c_str(), IRECT(r.L, y - 5, r.L + 29, y + 5));
    }
    g.DrawVerticalLine(IColor(255, 30, 30, 30), plot.MW(), plot.T, plot.B);
    for (float x = plot.L; x < plot.R; x += 10)
      g.DrawLine(accent.WithAlpha(128), x, plot.MH(), std::min(x + 6, plot.R), plot.MH());
    g.PathClipRegion(plot);
    // A spectrum-like area (concave) reaching past the plot, then its outline.
    g.PathMoveTo(plot.L - 10, plot.B);
    for (int j = 0; j <= 30; ++j) {
      const float x = plot.L - 10 + static_cast<float>(j) * (plot.W() + 20) / 30.0f;
      const float y = plot.MH() - std::sin(static_cast<float>(j) * 0.7f) * 30.0f - static_cast<float>(j % 3) * 6.0f;
      g.PathLineTo(x, y);
    }
    g.PathLineTo(plot.R + 10, plot.B);
    g.PathClose();
    g.PathFill(blue.WithAlpha(56));
    for (int j = 0; j <= 30; ++j) {
      const float x = plot.L - 10 + static_cast<float>(j) * (plot.W() + 20) / 30.0f;
      const float y = plot.MH() - std::sin(static_cast<float>(j) * 0.7f) * 30.0f - static_cast<float>(j % 3) * 6.0f;
      j == 0 ? g.PathMoveTo(x, y) : g.PathLineTo(x, y);
    }
    g.PathStroke(blue, 1.3f);
    g.PathMoveTo(plot.L, plot.B - 10);
    g.PathLineTo(plot.R, plot.T + 20);
    g.PathStroke(green, 1.5f);
    g.PathClipRegion();
    g.DrawText(IText(9.6f, blue.WithAlpha(204), "Roboto-Bold", EAlign::Far), "SPECTRUM (output)",
               IRECT(plot.R - 120, r.T + 6, plot.R - 2, r.T + 16));
  }

  void DrawOverlays(iplug::igraphics::IGraphics& g) {
    using namespace iplug::igraphics;
    const IText prompt(15.6f, IColor(255, 255, 255, 255), "Roboto", EAlign::Center, EVAlign::Middle, 0.0f,
                       IColor(255, 16, 16, 16), IColor(255, 255, 255, 255));
    TextEntry selected(prompt, IRECT(210, 190, 270, 208), "-14.0");
    g.GetBackend().DrawTextEntry(selected.GetView());
    TextEntry caret(prompt, IRECT(210, 214, 270, 232), "-14.0");
    caret.OnKey(IKeyPress(nullptr, kVKEnd));
    caret.OnKey(IKeyPress(nullptr, kVKLeft));
    caret.OnKey(IKeyPress(nullptr, kVKLeft));
    g.GetBackend().DrawTextEntry(caret.GetView());

    const IText menuText(14.4f, IColor(255, 220, 220, 220), "Roboto", EAlign::Near, EVAlign::Middle);
    const auto measure = [&g](const IText& style, const char* str) {
      IRECT box;
      return g.MeasureText(style, str, box);
    };
    PopupMenuSession menu(mMenu, IRECT(280, 126, 300, 130), kSceneWidth, kSceneHeight, menuText, measure);
    const PopupMenuView view = menu.GetView();
    const IRECT shortTerm = view.mLevels[0].mItemBounds[1];
    menu.OnMouseMove(shortTerm.MW(), shortTerm.MH());
    g.GetBackend().DrawPopupMenu(menu.GetView());

    const std::string lines[] = {"Drag or scroll to change,", "double-click to type a value"};
    g.GetBackend().DrawTooltip(
        TooltipView{IText(13.2f, IColor(255, 230, 230, 230), "Roboto", EAlign::Near, EVAlign::Top),
                    IRECT(132, 132, 276, 174), lines, 16.0f, 5.0f});
  }

  iplug::igraphics::IPopupMenu mMenu;
};

}  // namespace orveltest
