// Construction, the control list, resources and the drawing operations of the context.
#include "IGraphics.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "EmbeddedFiles.h"
#include "IClock.h"
#include "IEditorDelegate.h"
#include "IGraphicsEventScope.h"
#include "PopupMenuSession.h"
#include "TextEntry.h"

namespace iplug::igraphics {
namespace {

// Each drawing operation below passes its colour through here, so the back end always receives the
// final colour: with a blend, WithOpacity at the blend's weight; without one, the colour as given.
IColor Blended(const IColor& color, const IBlend* pBlend) {
  return pBlend ? color.WithOpacity(pBlend->mWeight) : color;
}

// Far beyond any editor.
constexpr float kUnbounded = 1.0e9f;

// The smallest box holding the given corner coordinates, e.g. a triangle (0,10), (5,0), (8,4)
// gives L 0, T 0, R 8, B 10; both uses here only feed Unseen.
IRECT RectOf(std::initializer_list<float> xs, std::initializer_list<float> ys) {
  return IRECT(std::min(xs), std::min(ys), std::max(xs), std::max(ys));
}

}  // namespace

// mClock starts at the system's monotonic clock until SetClock replaces it; the context owns the
// back end from here on.
IGraphics::IGraphics(IEditorDelegate& delegate, int width, int height, int fps, float scale,
                     std::unique_ptr<IDrawBackend> backend)
    : mDelegate(delegate),
      mWidth(width),
      mHeight(height),
      mFPS(fps),
      mScale(scale),
      mBackend(std::move(backend)),
      mClock(&MonotonicClock()) {
  // The frames at the meters' rate allocate nothing.
  mChangedAreas.reserve(64);
  mAreas.reserve(64);
}

IGraphics::~IGraphics() {
  // An editor closed during a press: the host still hears the end of its gesture.
  if (mGestureParam != kNoParameter) mDelegate.EndInformHostOfParamChangeFromUI(mGestureParam);
}

// A null control changes nothing and returns null; otherwise the list owns it from this line. Tags
// are not checked for duplicates, and a null group is stored as empty.
IControl* IGraphics::AttachControl(IControl* pControl, int ctrlTag, const char* group) {
  if (!pControl) return nullptr;
  std::unique_ptr<IControl> control(pControl);
  control->mGraphics = this;
  control->mTag = ctrlTag;
  control->mGroup = group ? group : "";
  mControls.push_back(std::move(control));
  return pControl;
}

// A linear search in attach order, so with a duplicated tag the earliest attached control wins;
// kNoTag returns before the search, so untagged controls are never found.
IControl* IGraphics::GetControlWithTag(int ctrlTag) const {
  if (ctrlTag == kNoTag) return nullptr;
  for (const std::unique_ptr<IControl>& control : mControls)
    if (control->GetTag() == ctrlTag) return control.get();
  return nullptr;
}

// A negative index or one past the end gives null rather than touching the vector.
IControl* IGraphics::GetControl(int idx) const {
  return idx >= 0 && idx < NControls() ? mControls[static_cast<std::size_t>(idx)].get() : nullptr;
}

// mWholeFrame makes the next Draw push the whole frame instead of collecting per-control areas.
void IGraphics::SetAllControlsDirty() {
  for (const std::unique_ptr<IControl>& control : mControls) control->SetDirty();
  mWholeFrame = true;
}

// Rebuilds mChangedAreas from scratch, so areas from an earlier call never linger; hidden controls
// add nothing. Draw calls this first, and IsDirty reads what it found.
void IGraphics::SetChangedControlsDirty() {
  mChangedAreas.clear();
  for (const std::unique_ptr<IControl>& control : mControls)
    if (!control->IsHidden()) control->AddChangedAreas(mChangedAreas);
}

// Every control bound to the parameter is updated, not just the first. SetDirty makes the next
// Draw redraw each one's area.
void IGraphics::SetParameterValueFromDelegate(int paramIdx, double normalizedValue) {
  for (const std::unique_ptr<IControl>& control : mControls) {
    if (control->GetParamIdx() != paramIdx) continue;
    control->SetValue(normalizedValue);
    control->SetDirty();
  }
}

// Tooltips need hover tracking, so enabling them forces mouse-over on; disabling them leaves
// mouse-over as it was and only hides a shown tooltip.
void IGraphics::EnableTooltips(bool enable) {
  mEnableTooltips = enable;
  if (enable) mEnableMouseOver = true;
  if (!enable) HideTooltip();
}

// Disabling mouse-over ends the hover and any tooltip at once; enabling it does not enable
// tooltips.
void IGraphics::EnableMouseOver(bool enable) {
  mEnableMouseOver = enable;
  if (!enable) {
    ClearHover();
    HideTooltip();
  }
}

bool IGraphics::LoadFont(const char* fontID, const char* fileName) {
  if (!fontID || !fileName) return false;
  // The key is the id as the style truncates it, so it matches the font name that text styles
  // later carry.
  const IText style(1.0f, IColor(), fontID);  // the id as a style holds it: at most 63 characters
  // An id already registered succeeds without reaching the back end again.
  if (mFonts.contains(std::string_view(style.mFont))) return true;
  const std::span<const unsigned char> data = FindEmbeddedFile(fileName);
  // Neither an unembedded file nor data the back end rejects is recorded, so a later call tries
  // again.
  if (data.empty() || !mBackend->LoadFont(style.mFont, data)) return false;
  mFonts.emplace(style.mFont);
  return true;
}

ISVG IGraphics::LoadSVG(const char* name, const void* data, int dataSize, const char* units, float dpi) {
  // A null name becomes the empty key, so every unnamed load shares one cache entry.
  const std::string_view key = name ? name : "";
  // A cached name returns before the data is looked at, so new data under a known name is ignored.
  if (const auto found = mSVGs.find(key); found != mSVGs.end()) return ISVG(found->second);
  if (!data || dataSize <= 0) return ISVG();
  const std::string_view text(static_cast<const char*>(data), static_cast<std::size_t>(dataSize));
  std::shared_ptr<const SVGDocument> document = SVGDocument::Parse(text, units ? units : "", dpi);
  if (!document) return ISVG();
  mSVGs.emplace(key, document);
  return ISVG(std::move(document));
}

// With no cull area (a whole frame or outside Draw), nothing is culled. Example margin: stroke 2
// at scale 2 gives 1 + 0.5 + 1 = 2.5 units of padding.
bool IGraphics::Unseen(const IRECT& shape, float strokeWidth) const {
  if (!mCullArea) return false;
  // Half the stroke, NanoVG's fringe of a pixel and a unit to spare.
  const float margin = 0.5f * strokeWidth + 1.0f / mScale + 1.0f;
  return !shape.GetPadded(margin).Intersects(*mCullArea);
}

// Rotated text is never culled. Otherwise it runs three cheap-to-costly steps: a vertical band
// check, a horizontal check on bounds without measuring, and only then a measured box.
bool IGraphics::UnseenText(const IText& text, const char* str, const IRECT& bounds) const {
  if (!mCullArea || text.mAngle != 0.0f) return false;
  // A glyph reaches at most a size beyond the text's box (its width by the size's height).
  const float s = text.mSize;
  // Width 0 is enough here because only the box's top and bottom are read. Example: size 12, box T
  // 100, B 112 gives the band 88 to 124, so an area starting at y 130 culls without measuring.
  const IRECT box = TextBox(text, bounds, 0.0f);
  if (!IRECT(-kUnbounded, box.T - s, kUnbounded, box.B + s).Intersects(*mCullArea)) return true;
  if (bounds.L < mCullArea->R && mCullArea->L < bounds.R) return false;  // most likely seen: not measured
  return !TextBox(text, bounds, mBackend->MeasureText(text, str)).GetPadded(s).Intersects(*mCullArea);
}

// Filled shapes are culled on their own bounds, with no stroke margin.
void IGraphics::FillRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend) {
  if (Unseen(bounds)) return;
  mBackend->FillRect(Blended(color, pBlend), bounds);
}

// The thickness widens the cull margin because a stroke reaches half its width outside the
// rectangle.
void IGraphics::DrawRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend, float thickness) {
  if (Unseen(bounds, thickness)) return;
  mBackend->DrawRect(Blended(color, pBlend), bounds, thickness);
}

void IGraphics::FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, const IBlend* pBlend) {
  if (Unseen(bounds)) return;
  mBackend->FillRoundRect(Blended(color, pBlend), bounds, cornerRadius);
}

void IGraphics::DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, const IBlend* pBlend,
                              float thickness) {
  if (Unseen(bounds, thickness)) return;
  mBackend->DrawRoundRect(Blended(color, pBlend), bounds, cornerRadius, thickness);
}

void IGraphics::FillCircle(const IColor& color, float cx, float cy, float r, const IBlend* pBlend) {
  if (Unseen(IRECT(cx - r, cy - r, cx + r, cy + r))) return;
  mBackend->FillCircle(Blended(color, pBlend), cx, cy, r);
}

void IGraphics::DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* pBlend, float thickness) {
  if (Unseen(IRECT(cx - r, cy - r, cx + r, cy + r), thickness)) return;
  mBackend->DrawCircle(Blended(color, pBlend), cx, cy, r, thickness);
}

void IGraphics::DrawArc(const IColor& color, float cx, float cy, float r, float startAngle, float endAngle,
                        const IBlend* pBlend, float thickness) {
  // The whole circle's square is used even for a short arc, which may keep an arc that draws
  // nothing in the area but never drops one that does.
  if (Unseen(IRECT(cx - r, cy - r, cx + r, cy + r), thickness)) return;
  mBackend->DrawArc(Blended(color, pBlend), cx, cy, r, startAngle, endAngle, thickness);
}

void IGraphics::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                             const IBlend* pBlend) {
  if (Unseen(RectOf({x1, x2, x3}, {y1, y2, y3}))) return;
  mBackend->FillTriangle(Blended(color, pBlend), x1, y1, x2, y2, x3, y3);
}

void IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* pBlend,
                         float thickness) {
  if (Unseen(RectOf({x1, x2}, {y1, y2}), thickness)) return;
  mBackend->DrawLine(Blended(color, pBlend), x1, y1, x2, y2, thickness);
}

void IGraphics::DrawHorizontalLine(const IColor& color, float y, float xLo, float xHi, const IBlend* pBlend,
                                   float thickness) {
  // Going through DrawLine applies culling and blending in one place.
  DrawLine(color, xLo, y, xHi, y, pBlend, thickness);
}

void IGraphics::DrawVerticalLine(const IColor& color, float x, float yLo, float yHi, const IBlend* pBlend,
                                 float thickness) {
  DrawLine(color, x, yLo, x, yHi, pBlend, thickness);
}

void IGraphics::DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* pBlend) {
  // Null or empty strings stop here, so the back end never receives one, as its contract requires.
  if (!str || !*str || UnseenText(text, str, bounds)) return;
  if (!pBlend) {
    mBackend->DrawText(text, str, bounds);
    return;
  }
  // Only the foreground colour is blended; the rest of the style is copied unchanged.
  IText blended = text;
  blended.mFGColor = Blended(text.mFGColor, pBlend);
  mBackend->DrawText(blended, str, bounds);
}

float IGraphics::MeasureText(const IText& text, const char* str, IRECT& bounds) const {
  // Null or empty text measures 0 without calling the back end, yet bounds is still replaced by
  // the aligned box.
  const float width = str && *str ? mBackend->MeasureText(text, str) : 0.0f;
  bounds = TextBox(text, bounds, width);
  return width;
}

void IGraphics::DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* pBlend, const IColor* strokeColor,
                        const IColor* fillColor) {
  const SVGDocument* document = svg.GetDocument();
  if (!document) return;
  // Uniform fit: bounds 100 x 50 and a 20 x 20 document give min(5, 2.5) = 2.5, an image of 50 x
  // 50 at the top-left corner.
  const float scale = std::min(bounds.W() / document->mWidth, bounds.H() / document->mHeight);
  // Written as a negated comparison so that a NaN scale (0/0 from an empty document and empty
  // bounds) is rejected along with zero and negative ones.
  if (!(scale > 0.0f)) return;
  const IColor stroke = strokeColor ? Blended(*strokeColor, pBlend) : IColor();
  const IColor fill = fillColor ? Blended(*fillColor, pBlend) : IColor();
  mBackend->DrawSVG(*document, bounds.L, bounds.T, scale, strokeColor ? &stroke : nullptr, fillColor ? &fill : nullptr,
                    pBlend ? std::clamp(pBlend->mWeight, 0.0f, 1.0f) : 1.0f);
}

// The first point after a clear replaces the stale bounds; later shapes grow them to the union.
void IGraphics::AddToPath(const IRECT& shape) {
  mPathBounds = mPathEmpty ? shape : IRECT(std::min(mPathBounds.L, shape.L), std::min(mPathBounds.T, shape.T),
                                           std::max(mPathBounds.R, shape.R), std::max(mPathBounds.B, shape.B));
  mPathEmpty = false;
}

void IGraphics::PathClear() {
  mBackend->PathClear();
  mPathEmpty = true;
}

void IGraphics::PathMoveTo(float x, float y) {
  mBackend->PathMoveTo(x, y);
  AddToPath(IRECT(x, y, x, y));
}

void IGraphics::PathLineTo(float x, float y) {
  mBackend->PathLineTo(x, y);
  AddToPath(IRECT(x, y, x, y));
}

// Closing adds no point, so the bounds stay as they were.
void IGraphics::PathClose() { mBackend->PathClose(); }

void IGraphics::PathRoundRect(const IRECT& bounds, float cornerRadius) {
  mBackend->PathRoundRect(bounds, cornerRadius);
  AddToPath(bounds);
}

void IGraphics::PathFill(const IPattern& pattern, const IFillOptions& options, const IBlend* pBlend) {
  // An empty path is never passed on, since its bounds would be stale; the path is cleared
  // afterwards either way unless preserved.
  if (!mPathEmpty && !Unseen(mPathBounds))
    mBackend->PathFill(pBlend ? pattern.WithOpacity(pBlend->mWeight) : pattern, options.mFillRule);
  if (!options.mPreserve) PathClear();
}

void IGraphics::PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options,
                           const IBlend* pBlend) {
  // A mitre may reach limit x half the width beyond a corner.
  const float reach = thickness * std::max(options.mMiterLimit, 1.0f);
  if (!mPathEmpty && !Unseen(mPathBounds, reach))
    mBackend->PathStroke(pBlend ? pattern.WithOpacity(pBlend->mWeight) : pattern, thickness, options);
  if (!options.mPreserve) PathClear();
}

void IGraphics::PathClipRegion(const IRECT& bounds) {
  mBackend->SetClip(bounds);
  // mClipped lets DrawArea reset the clip before each control and before the overlays; the default
  // empty rectangle restores the frame.
  mClipped = !bounds.Empty();
}

void IGraphics::HideMouseCursor(bool hide) {
  // Only a real change reaches the platform window.
  if (hide == mCursorHidden) return;
  mCursorHidden = hide;
  SetPlatformCursorHidden(hide);
}

bool IGraphics::IsDirty() const {
  const auto dirty = [](const std::unique_ptr<IControl>& c) { return c->IsDirty(); };
  return mWholeFrame || mOverlayDirty || !mChangedAreas.empty() ||
         std::any_of(mControls.begin(), mControls.end(), dirty);
}

void IGraphics::AddArea(const IRECT& area) {
  const float s = mScale;
  const auto down = [s](float v) { return std::floor(v * s) / s; };
  const auto up = [s](float v) { return std::ceil(v * s) / s; };
  IRECT joined(std::max(down(area.L), 0.0f), std::max(down(area.T), 0.0f),
               std::min(up(area.R), static_cast<float>(mWidth)), std::min(up(area.B), static_cast<float>(mHeight)));
  // Scale 2 turns L 10.3 into floor(20.6)/2 = 10.0 and R 20.2 into ceil(40.4)/2 = 20.5. An area
  // lying wholly outside the frame is empty after clamping and dropped here.
  if (!(joined.L < joined.R && joined.T < joined.B)) return;
  for (auto it = mAreas.begin(); it != mAreas.end();) {
    if (!it->Intersects(joined)) {
      ++it;
      continue;
    }
    joined = joined.Union(*it);  // may now overlap areas already passed: start again
    mAreas.erase(it);
    it = mAreas.begin();
  }
  mAreas.push_back(joined);
}

void IGraphics::Draw() {
  const EventScope scope(*this);
  IGraphics::SetChangedControlsDirty();  // this class's own step, whatever a subclass adds to the call
  // Cleared first so DrawnAreas reports this call only; when nothing is dirty it stays empty and
  // no frame is begun.
  mAreas.clear();
  const IRECT frame(0.0f, 0.0f, static_cast<float>(mWidth), static_cast<float>(mHeight));
  if (mWholeFrame || mOverlayDirty) {
    mAreas.push_back(frame);
  } else {
    for (const std::unique_ptr<IControl>& control : mControls)
      if (control->IsDirty()) AddArea(control->DrawingBounds());
    for (const IRECT& changed : mChangedAreas) AddArea(changed);
  }
  for (const IRECT& area : mAreas) DrawArea(area);
  // Only now: a frame that failed is drawn again.
  for (const std::unique_ptr<IControl>& control : mControls) control->ClearDirty();
  mChangedAreas.clear();
  mWholeFrame = mOverlayDirty = false;
}

void IGraphics::DrawArea(const IRECT& area) {
  // Merged areas that cover the window compare equal to the frame, and culling is then switched
  // off.
  const bool whole = area == IRECT(0.0f, 0.0f, static_cast<float>(mWidth), static_cast<float>(mHeight));
  // mCullArea points into mAreas, which must not change while this area is drawn.
  mCullArea = whole ? nullptr : &area;
  mPathEmpty = true;  // the back end starts each frame without a path
  mBackend->BeginFrame(static_cast<float>(mWidth), static_cast<float>(mHeight), mScale, area);
  // By index: a control's drawing may not change the list, but a relayout may end it early.
  for (std::size_t i = 0; i < mControls.size(); ++i) {
    IControl& control = *mControls[i];
    if (control.IsHidden() || (!whole && !control.DrawingBounds().Intersects(area))) continue;
    // Resetting here lets every control start unclipped, whatever the previous one set.
    if (mClipped) PathClipRegion();
    control.Draw(*this);
  }
  if (mClipped) PathClipRegion();
  if (mTextEntry) mBackend->DrawTextEntry(mTextEntry->GetView());
  if (mPopupMenu) mBackend->DrawPopupMenu(mPopupMenu->GetView());
  DrawTooltip();
  mBackend->EndFrame();
  // Cleared so that drawing outside Draw is never culled against a finished area.
  mCullArea = nullptr;
}

}  // namespace iplug::igraphics
