#pragma once
// The editor's user-interface context. It owns the controls (drawn in the order they were
// attached), routes the window's mouse and key events to them, holds the framework's
// overlays (value prompt, popup menu, tooltip), and forwards every drawing, path, clipping
// and text operation to its drawing back end. Nothing is clipped to a control's rectangle.
//
// Frames: only what changed is drawn again, over the pixels of the last frame, which the
// platform keeps. Each area that changed (a dirty control's rectangle grown by
// kControlOverdraw, or a part that a control's content changed in, IControl::
// AddChangedAreas) is drawn again with every visible control that reaches into it, in
// attach order, and then the overlays, all restricted to that area; the rest of the window
// keeps its pixels. The first frame, a frame after SetAllControlsDirty and a frame after an
// overlay changed are drawn whole. A control must therefore draw nothing beyond
// kControlOverdraw outside its rectangle, and draw the same pixels while it reports no
// change. While an area is drawn, a drawing operation that cannot reach into it is not
// passed on to the back end.
//
// Input rules: a press goes to the topmost control (attached last) that is visible, enabled,
// accepts the mouse and is hit; it keeps the mouse (drags, release) until the button is
// released. A press on a control bound to a parameter opens a gesture towards the host that
// the release closes; every edit outside a press has a gesture of its own. A right-button
// press on such a control goes to the host's context menu only. A second press on the same
// control, with the same button, within kDoubleClickNs and kDoubleClickDistance, is a double-
// click (a press again for a control that asks for that). While the value prompt or a popup menu is open it takes every press; a press that
// closes it reaches no control and never starts a double-click.
//
// The editor delegate owns the context. A platform window derives from it (cursor) and
// calls the input functions, OnFrameTick and Draw. User-interface thread only; editor
// units, times from the clock in nanoseconds.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FileDialog.h"
#include "IColor.h"
#include "IControl.h"
#include "IDrawBackend.h"
#include "IMouseMod.h"
#include "IPattern.h"
#include "IPopupMenu.h"
#include "IRECT.h"
#include "ISVG.h"
#include "IText.h"

namespace iplug {
class IClock;
class IEditorDelegate;
class IEventSource;
class ITimerFactory;
}  // namespace iplug

namespace iplug::igraphics {

class PopupMenuSession;
class TextEntry;

class IGraphics {
 public:
  static constexpr std::int64_t kDoubleClickNs = 400'000'000;
  static constexpr float kDoubleClickDistance = 5.0f;
  static constexpr std::int64_t kTooltipDelayNs = 500'000'000;

  // width x height editor units, drawn at scale pixels per unit, fps frames per second.
  IGraphics(IEditorDelegate& delegate, int width, int height, int fps, float scale,
            std::unique_ptr<IDrawBackend> backend);
  virtual ~IGraphics();
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  IEditorDelegate& GetDelegate() const { return mDelegate; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int FPS() const { return mFPS; }
  float GetDrawScale() const { return mScale; }
  IDrawBackend& GetBackend() const { return *mBackend; }
  // The clock for double-clicks and tooltips (the system's by default); it must outlive
  // the context.
  void SetClock(const IClock& clock) { mClock = &clock; }
  // The loop the context runs on (the platform window's, or a test's): the file prompt
  // follows its dialog program through it. Both must outlive the context. window is the
  // platform window's native handle (0 for none), whose top-level window owns the file
  // prompt's dialog where the platform lets it (FileDialog.h). Setting a loop again ends an
  // open file prompt without its completion.
  void SetEventLoop(ITimerFactory& timers, IEventSource& events, std::uintptr_t window = 0);

  // --- Controls ---
  // Appends the control (drawn after all others so far) and takes ownership. Returns it.
  IControl* AttachControl(IControl* pControl, int ctrlTag = kNoTag, const char* group = "");
  // The first control attached under the tag; null for none or kNoTag.
  IControl* GetControlWithTag(int ctrlTag) const;
  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int idx) const;
  // Every control is redrawn at the next frame, which is drawn whole.
  virtual void SetAllControlsDirty();
  // The parts of visible controls whose content changed since their last draw (IControl::
  // AddChangedAreas) are drawn again at the next frame.
  virtual void SetChangedControlsDirty();
  // Deletes every control and forgets every reference to one: the press in progress ends
  // (its gesture closes), the prompt closes without a result, an open popup menu is
  // dismissed, hover and tooltip end. Safe inside an event: the controls are deleted when
  // the event's handling returns.
  virtual void RemoveAllControls();
  // The controls bound to the parameter show the value (normalised 0..1); no action runs
  // and nothing is sent back to the plug-in.
  virtual void SetParameterValueFromDelegate(int paramIdx, double normalizedValue);

  // Tooltips are shown for controls that accept the mouse after the pointer rests
  // kTooltipDelayNs over them; enabling them also enables mouse-over tracking. A tooltip
  // stands by the pointer where its text first showed (a control that changes its text
  // while it shows moves it to the pointer), inside the window.
  void EnableTooltips(bool enable);
  bool TooltipsEnabled() const { return mEnableTooltips; }
  // Controls under the pointer get OnMouseOver, and OnMouseOut when it leaves them.
  void EnableMouseOver(bool enable);
  bool MouseOverEnabled() const { return mEnableMouseOver; }

  // --- Resources ---
  // Registers the embedded font file under the id for text styles. Loading an id again
  // changes nothing and succeeds. False when the file is not embedded or is no font.
  bool LoadFont(const char* fontID, const char* fileName);
  // Parses SVG text held in memory (dataSize bytes) and keeps it under the name: a later
  // load under that name returns the same image. An empty handle when it cannot be parsed
  // (nothing is kept, so a later load tries again).
  ISVG LoadSVG(const char* name, const void* data, int dataSize, const char* units = "px", float dpi = 72.0f);

  // --- Drawing. Colours are drawn at the blend's weight (full without a blend). ---
  void FillRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr);
  void DrawRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr, float thickness = 1.0f);
  void FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius = 5.0f,
                     const IBlend* pBlend = nullptr);
  void DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius = 5.0f,
                     const IBlend* pBlend = nullptr, float thickness = 1.0f);
  void FillCircle(const IColor& color, float cx, float cy, float r, const IBlend* pBlend = nullptr);
  void DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* pBlend = nullptr,
                  float thickness = 1.0f);
  // Angles in degrees, clockwise from 12 o'clock.
  void DrawArc(const IColor& color, float cx, float cy, float r, float startAngle, float endAngle,
               const IBlend* pBlend = nullptr, float thickness = 1.0f);
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                    const IBlend* pBlend = nullptr);
  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* pBlend = nullptr,
                float thickness = 1.0f);
  void DrawHorizontalLine(const IColor& color, float y, float xLo, float xHi, const IBlend* pBlend = nullptr,
                          float thickness = 1.0f);
  void DrawVerticalLine(const IColor& color, float x, float yLo, float yHi, const IBlend* pBlend = nullptr,
                        float thickness = 1.0f);
  // Draws nothing for a null or empty string; aligns within bounds by the style.
  void DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* pBlend = nullptr);
  // The width of str in the style (0 for null or empty); bounds becomes the text's box (its
  // width by the size's height) aligned in bounds by the style.
  float MeasureText(const IText& text, const char* str, IRECT& bounds) const;
  // The image scaled uniformly to fit bounds, anchored at their top-left corner. A colour
  // given replaces every stroke or fill colour of the image.
  void DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* pBlend = nullptr,
               const IColor* strokeColor = nullptr, const IColor* fillColor = nullptr);

  // Paths: build with the Path... calls, then fill or stroke; both clear the path unless
  // the options preserve it.
  void PathClear();
  void PathMoveTo(float x, float y);
  void PathLineTo(float x, float y);
  void PathClose();
  void PathRoundRect(const IRECT& bounds, float cornerRadius = 0.0f);
  void PathFill(const IPattern& pattern, const IFillOptions& options = IFillOptions(), const IBlend* pBlend = nullptr);
  void PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options = IStrokeOptions(),
                  const IBlend* pBlend = nullptr);
  // Restricts drawing to bounds; an empty rectangle restores the whole window. Every
  // control starts drawing unclipped.
  void PathClipRegion(const IRECT& bounds = IRECT());

  // --- Overlays ---
  // Opens the value prompt for the control over bounds, styled by text, holding str. Enter
  // or a press outside it commits (the control's OnTextEntryCompletion), Escape cancels.
  void CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds, const char* str, int valIdx = 0);
  // Opens the menu below bounds for the control. The choice (or the dismissal) is reported
  // to the menu's completion function, see IPopupMenu, and to the control's
  // OnPopupMenuSelection. The menu must outlive the opening and not change meanwhile.
  void CreatePopupMenu(IControl& control, IPopupMenu& menu, const IRECT& bounds, int valIdx = 0);
  // The file prompt (the platform's FileDialog, followed through the event loop): returns
  // at once, and the context goes on drawing and answering. completion runs once, later,
  // from the loop, with the chosen full path, or empty when the user cancelled or the dialog
  // failed; it never runs when the context is deleted first, which ends the dialog. One
  // prompt at a time: false, and no completion, while one is open, without an event loop,
  // or when no dialog can be shown.
  virtual bool PromptForFile(const std::string& fileName, const std::string& startFolder, EFileAction action,
                             std::string_view ext, FileCompletion completion);
  bool IsFileDialogOpen() const;
  bool IsTextEntryOpen() const { return mTextEntry != nullptr; }
  bool IsPopupMenuOpen() const { return mPopupMenu != nullptr; }
  bool IsTooltipShown() const { return mTooltipShown; }

  // Hides the mouse cursor during a drag (the platform window's cursor, see below).
  void HideMouseCursor(bool hide);
  bool IsMouseCursorHidden() const { return mCursorHidden; }

  // --- Input from the window ---
  void OnMouseDown(float x, float y, const IMouseMod& mod);
  void OnMouseUp(float x, float y, const IMouseMod& mod);
  // A drag while a control holds the mouse, else hover.
  void OnMouseMove(float x, float y, const IMouseMod& mod);
  // d: wheel notches, positive away from the user. To the control under the pointer;
  // nothing while a button is held or an overlay is open.
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d);
  // The pointer left the window.
  void OnMouseOut();
  // True when the framework used the key (prompt, menu); the window passes others on.
  bool OnKeyDown(float x, float y, const IKeyPress& key);

  // --- Frames ---
  // At every frame, before IsDirty: shows the tooltip once the pointer has rested.
  void OnFrameTick();
  // Whether the next frame must be drawn: a control is dirty, parts of controls changed (as
  // SetChangedControlsDirty found them last) or an overlay changed.
  bool IsDirty() const;
  // Draws one frame over the last one: first the changed parts of controls are collected
  // (SetChangedControlsDirty); then each area of dirty controls and changed parts (in whole
  // pixels, overlapping areas joined) is drawn as the header says, or the whole frame when
  // one is due. Draws nothing when nothing is dirty.
  void Draw();
  // The areas the last Draw drew (editor units, in whole pixels): the whole frame, or the
  // parts that changed; none when it drew nothing.
  const std::vector<IRECT>& DrawnAreas() const { return mAreas; }

 protected:
  // The platform window hides or shows its cursor; nothing without a window.
  virtual void SetPlatformCursorHidden(bool /*hide*/) {}

 private:
  friend class IControl;
  class EventScope;

  // IControl::SetDirtyAndSendEdit: the value to the plug-in and to the other controls of its
  // parameter, then the control's action function.
  void ControlEdited(IControl& control);
  IControl* HitTest(float x, float y) const;
  void BeginPress(IControl& control);
  void EndPress();
  void ClearHover();
  void HideTooltip();
  void CommitTextEntry();
  void CloseTextEntry();
  // Closes the menu and reports the outcome: the chosen item's menu, or null.
  void FinishPopupMenu(IPopupMenu* chosenIn);
  void DrawTooltip();
  // Adds the part of area inside the frame, in whole pixels, to mAreas, joined with every
  // area it overlaps.
  void AddArea(const IRECT& area);
  // Draws the visible controls that reach into area, then the overlays, inside area only.
  void DrawArea(const IRECT& area);
  // Whether a drawing inside shape, stroked strokeWidth wide (0: filled), cannot reach the
  // area being drawn (never while a whole frame is drawn). Anti-aliasing is allowed for.
  bool Unseen(const IRECT& shape, float strokeWidth = 0.0f) const;
  // The same for a text drawn in bounds (measured when its bounds do not tell).
  bool UnseenText(const IText& text, const char* str, const IRECT& bounds) const;
  // Grows the bounds of the current path by shape.
  void AddToPath(const IRECT& shape);

  IEditorDelegate& mDelegate;
  int mWidth, mHeight, mFPS;
  float mScale;
  std::unique_ptr<IDrawBackend> mBackend;
  const IClock* mClock;

  std::vector<std::unique_ptr<IControl>> mControls;
  std::vector<std::unique_ptr<IControl>> mRemoved;  // deleted when the event in progress ends
  int mEventDepth = 0;
  std::uint64_t mGeneration = 0;  // counts RemoveAllControls

  std::set<std::string, std::less<>> mFonts;
  std::map<std::string, std::shared_ptr<const SVGDocument>, std::less<>> mSVGs;
  bool mEnableTooltips = false;
  bool mEnableMouseOver = false;
  bool mCursorHidden = false;
  bool mClipped = false;
  bool mOverlayDirty = true;         // an overlay changed: the next frame is drawn whole
  bool mWholeFrame = true;           // the next frame is drawn whole (the first, or all controls changed)
  std::vector<IRECT> mChangedAreas;  // the controls' changed parts found last
  std::vector<IRECT> mAreas;         // of the last frame
  const IRECT* mCullArea = nullptr;  // the area being drawn, unless the whole frame is
  bool mPathEmpty = true;            // the current path has no point yet
  IRECT mPathBounds;                 // of the current path's points

  // The press in progress.
  IControl* mCapture = nullptr;
  int mGestureParam = kNoParameter;
  float mLastX = 0.0f, mLastY = 0.0f;  // the pointer at the last press, release or move
  // The press that may start a double-click.
  struct Press {
    IControl* control = nullptr;
    std::int64_t timeNs = 0;
    float x = 0.0f, y = 0.0f;
    bool right = false;
  } mLastPress;

  IControl* mMouseOver = nullptr;
  IControl* mTooltipControl = nullptr;
  std::int64_t mTooltipRestStartNs = 0;
  bool mTooltipShown = false;
  // The text the tooltip shows (empty while none shows) and the pointer it stands by: where
  // the pointer was when that text first showed.
  std::string mTooltipDrawn;
  float mTooltipX = 0.0f, mTooltipY = 0.0f;
  std::vector<std::string> mTooltipLines;

  std::unique_ptr<TextEntry> mTextEntry;
  IControl* mTextEntryControl = nullptr;
  int mTextEntryValIdx = 0;
  std::unique_ptr<PopupMenuSession> mPopupMenu;
  IControl* mPopupMenuControl = nullptr;
  int mPopupMenuValIdx = 0;

  std::unique_ptr<IFileDialog> mFileDialog;
};

}  // namespace iplug::igraphics
