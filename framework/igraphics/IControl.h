#pragma once
// The base of every control of the editor: its rectangle, the parameter it is bound to and
// its value (normalised 0..1), its flags (hidden, disabled, ignores the mouse), tooltip,
// text style and action function, and the default reactions to mouse events. The user-
// interface context (IGraphics) owns the controls, draws them and routes events to them.
// User-interface thread only; coordinates in editor units.
#include <functional>
#include <string>
#include <vector>

#include "IMouseMod.h"
#include "IRECT.h"
#include "IText.h"

namespace iplug {
class IEditorDelegate;
class IParam;
}  // namespace iplug

namespace iplug::igraphics {

class IGraphics;
class IControl;
class IPopupMenu;

constexpr int kNoParameter = -1;
constexpr int kNoValIdx = -1;  // every value of a control
constexpr int kNoTag = -1;
// How far a control may draw beyond its rectangle (anti-aliased edges, a ring's stroke).
constexpr float kControlOverdraw = 2.0f;

using IActionFunction = std::function<void(IControl* pCaller)>;

class IControl {
 public:
  explicit IControl(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr);
  virtual ~IControl();
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // --- Events, called by the context. The defaults: ---
  // nothing
  virtual void OnMouseDown(float x, float y, const IMouseMod& mod);
  virtual void OnMouseUp(float x, float y, const IMouseMod& mod);
  virtual void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  // the bound parameter back to its default, as an edit; nothing without a parameter
  virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  // nothing
  virtual void OnMouseWheel(float x, float y, const IMouseMod& mod, float d);
  // notes that the mouse is over the control and redraws it when that changes
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOut();
  virtual void Draw(IGraphics& g) = 0;
  // Adds to areas (editor units) the parts of the control that would now draw otherwise
  // than at its last draw, for what it reads itself (meters, other parameters, the
  // language): DrawingBounds() when anything may have changed, or the smaller parts that its
  // change stays in. The context asks every visible control before it draws a frame and in
  // SetChangedControlsDirty, and draws those parts again. Nothing by default: a control
  // that shows only its value and flags is marked dirty whenever they change.
  virtual void AddChangedAreas(std::vector<IRECT>& areas) const;
  // The value prompt's text: a value the bound parameter understands becomes its new
  // value, sent as one edit; anything else changes nothing.
  virtual void OnTextEntryCompletion(const char* str, int valIdx);
  // A popup menu opened for this control closed: the menu the choice was made in, or null
  // when it was dismissed. Nothing by default.
  virtual void OnPopupMenuSelection(IPopupMenu* pSelectedMenu, int valIdx);
  // Whether a point in the rectangle hits the control (the rectangle, half-open).
  virtual bool IsHit(float x, float y) const { return mRECT.Contains(x, y); }

  // --- Rectangle, tag, group ---
  const IRECT& GetRECT() const { return mRECT; }
  // Everything the control may draw on: its rectangle grown by kControlOverdraw.
  IRECT DrawingBounds() const { return mRECT.GetPadded(kControlOverdraw); }
  void SetRECT(const IRECT& bounds) { mRECT = bounds; }
  int GetTag() const { return mTag; }
  const std::string& GetGroup() const { return mGroup; }

  // --- Value and parameter. A control has one value: valIdx 0 (or kNoValIdx). ---
  int GetParamIdx(int valIdx = 0) const { return ValidIdx(valIdx) ? mParamIdx : kNoParameter; }
  // The bound parameter; null without one or before the control is attached.
  const IParam* GetParam(int valIdx = 0) const;
  double GetValue(int valIdx = 0) const { return ValidIdx(valIdx) ? mValue : 0.0; }
  // Not a number changes nothing. Not clamped until SetDirty.
  void SetValue(double value, int valIdx = 0);
  // The bound parameter's default (normalised); nothing without a parameter.
  void SetValueToDefault(int valIdx = kNoValIdx);

  // Clamps the value to 0..1 and marks the control for redrawing.
  void SetDirty();
  // The value is the user's edit: SetDirty, then the value of the bound parameter goes to the
  // plug-in (and its host) as an edit from the user interface, bracketed by a gesture unless
  // a press holds one open, and shows on the other controls of that parameter; last the
  // action function is called. Nothing for a valIdx the control does not have.
  void SetDirtyAndSendEdit(int valIdx = kNoValIdx);
  bool IsDirty() const { return mDirty; }
  void ClearDirty() { mDirty = false; }

  // --- Flags. Hidden controls are neither drawn nor hit; disabled ones and those that
  // ignore the mouse are drawn but never hit, and show no tooltip. ---
  void Hide(bool hide);
  bool IsHidden() const { return mHidden; }
  void SetDisabled(bool disabled);
  bool IsDisabled() const { return mDisabled; }
  void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }
  bool GetIgnoreMouse() const { return mIgnoreMouse; }
  bool GetMouseIsOver() const { return mMouseIsOver; }

  // Copies the text (null: none); an empty text shows no tooltip.
  void SetTooltip(const char* str) { mTooltip = str ? str : ""; }
  const char* GetTooltip() const { return mTooltip.c_str(); }

  void SetActionFunction(IActionFunction actionFunc) { mActionFunc = std::move(actionFunc); }

  // The text style; the value prompt uses it.
  void SetText(const IText& text) { mText = text; }
  const IText& GetText() const { return mText; }

  // A double-click reaches the control as a second press (OnMouseDown) instead of
  // OnMouseDblClick: for controls whose press selects a value, where a quick second press
  // must select it again. Off by default.
  void SetDoubleClickAsPress(bool asPress) { mDoubleClickAsPress = asPress; }
  bool GetDoubleClickAsPress() const { return mDoubleClickAsPress; }

  // The value prompt is disabled by default.
  void DisablePrompt(bool disable) { mPromptDisabled = disable; }
  bool GetPromptDisabled() const { return mPromptDisabled; }
  // Opens the value prompt over bounds, filled with the bound parameter's display text
  // (without its label); nothing when the prompt is disabled, without a parameter or
  // before the control is attached.
  void PromptUserInput(const IRECT& bounds, int valIdx = 0);

  // The context the control is attached to, and its editor delegate; null before.
  IGraphics* GetUI() const { return mGraphics; }
  IEditorDelegate* GetDelegate() const;

 protected:
  IRECT mRECT;
  IText mText;

 private:
  friend class IGraphics;
  static bool ValidIdx(int valIdx) { return valIdx == 0 || valIdx == kNoValIdx; }

  IGraphics* mGraphics = nullptr;
  int mTag = kNoTag;
  std::string mGroup;
  int mParamIdx;
  double mValue = 0.0;
  IActionFunction mActionFunc;
  std::string mTooltip;
  bool mDirty = true;
  bool mHidden = false;
  bool mDisabled = false;
  bool mIgnoreMouse = false;
  bool mMouseIsOver = false;
  bool mPromptDisabled = true;
  bool mDoubleClickAsPress = false;
};

}  // namespace iplug::igraphics
