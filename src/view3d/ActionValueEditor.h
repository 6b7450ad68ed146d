// ActionValueEditor: the numeric fields an action places on its 3D view
// (a length, an angle). The user types digits straight into the focused
// field, Tab and Shift+Tab move between the fields of the action, Enter
// applies. The action owns its editors: they are made with new and freed
// by the action at its end at the latest.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/Geometry2D.h"
#include "kernel/Kernel3D.Types.h"
#include "view3d/ActionControl.h"

namespace orv {

class TBaseAction;

// What an editor draws with, in view pixels (Y down).
class IActionEditorPainter {
public:
  virtual ~IActionEditorPainter() = default;
  virtual void FillRect(double x1, double y1, double x2, double y2, TColor color, double opacity) = 0;
  virtual void FrameRect(double x1, double y1, double x2, double y2, TColor color) = 0;
  virtual void Line(double x1, double y1, double x2, double y2, TColor color) = 0;
  // The text with its baseline starting at (x, y), the given pixel height.
  virtual void Text(double x, double y, const std::string& text, double height, TColor color) = 0;
};

// The painter of the view's 2D stage: OpenGL on the current context, the
// stroke font of the designer's renderer for the text.
class TGLActionEditorPainter : public IActionEditorPainter {
public:
  explicit TGLActionEditorPainter(class TRenderer* render) : FRender(render) {}
  void FillRect(double x1, double y1, double x2, double y2, TColor color, double opacity) override;
  void FrameRect(double x1, double y1, double x2, double y2, TColor color) override;
  void Line(double x1, double y1, double x2, double y2, TColor color) override;
  void Text(double x, double y, const std::string& text, double height, TColor color) override;

private:
  class TRenderer* FRender;
};

class TActionValueEditor {
public:
  static constexpr double TextHeight = 15;
  static constexpr double WidthFactor = 1.31;
  static constexpr TColor FrameColor = 0x808080;
  static constexpr TColor CaretColor = 0xABADB3;

  // Visible; appended to the action's editors; focused when the action has
  // no focused editor yet.
  explicit TActionValueEditor(TBaseAction* action);
  // Leaves the action's list; a focused editor hands the focus on.
  ~TActionValueEditor();
  TActionValueEditor(const TActionValueEditor&) = delete;
  TActionValueEditor& operator=(const TActionValueEditor&) = delete;

  TBaseAction* Action() const { return FAction; }
  const std::string& Text() const { return FText; }
  void SetText(const std::string& value);
  const T2DPoint& Position() const { return FPosition; }
  void SetPosition(const T2DPoint& value);
  // The text as a number (0 when it is none). Setting replaces the text by
  // the designer's formatting of the value unless it differs from the
  // current value by less than 0.001.
  double Value() const;
  void SetValue(double value);
  bool Visible() const { return FVisible; }
  // Hiding the focused editor hands the focus on.
  void SetVisible(bool value);
  // True only for the focused editor while the user types.
  bool Editing() const { return FEditing && Focused(); }
  int32_t CaretPos() const { return FCaretPos; }
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t value) { FTag = value; }
  bool Focused() const;

  // The frame of the editor in view pixels: X - 3 .. X + w + 3 horizontally
  // and Y - 18 .. Y + 3 vertically, w being the width of the text; Bottom
  // holds the smaller (upper) Y and Top the larger.
  T2DRect Bounds() const;
  // The width of a text at the editor's height.
  double TextWidth(const std::string& text) const;

  // Typing (virtual-key codes); a consumed key is set to 0.
  void KeyDown(uint16_t& key, TShiftState shift);
  // A key released while typing belongs to the typing and is consumed.
  void KeyUp(uint16_t& key, TShiftState shift);
  void Draw(IActionEditorPainter& painter) const;
  // Draws with the painter of the view.
  void Draw() const;

private:
  friend class TBaseAction;
  void Repaint() const;
  void Changed() const;
  // The focus moves to the first other visible editor of the action.
  void PassFocus();

  TBaseAction* FAction;
  std::string FText;
  T2DPoint FPosition;
  bool FEditing = false;
  int32_t FCaretPos = 1;
  bool FVisible = true;
  int32_t FTag = 0;
};

} // namespace orv
