/*
 * Runs the numeric fields of an action: each editor keeps its text, caret and position and paints
 * itself through a painter interface. The list of editors and the pointer to the focused one live
 * in the action, so construction, destruction and PassFocus change the action's state and need it
 * alive. KeyDown starts typing on a digit, edits FText at the caret and reports to the action
 * through Changed and ValueEditorEnter; Value turns the text back into a number.
 */
#include "view3d/ActionValueEditor.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "formats/NativeXml.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Renderer.h"
#include "view3d/FrameActionMng.h"

namespace orv {

namespace {

// Red is the lowest byte and blue the third: CaretColor 0xABADB3 gives red 0xB3 = 179, or 0.70,
// green 0xAD = 173, or 0.68, and blue 0xAB = 171, or 0.67.
void GLColor(TColor color, double opacity) {
  glColor4d((color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0, opacity);
}

} // namespace

// ---- TGLActionEditorPainter ----

void TGLActionEditorPainter::FillRect(double x1, double y1, double x2, double y2, TColor color, double opacity) {
  // The overlay stage may draw polygons as outlines and cull faces: the
  // box is filled whatever its winding, and the state is put back.
  GLint polygonMode[2] = {GL_FILL, GL_FILL};
  // The query writes two values, the front mode and then the back mode, so each face gets its own
  // mode back below.
  glGetIntegerv(GL_POLYGON_MODE, polygonMode);
  const GLboolean cull = glIsEnabled(GL_CULL_FACE);
  const GLboolean blend = glIsEnabled(GL_BLEND);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  GLColor(color, opacity);
  glBegin(GL_QUADS);
  glVertex2d(x1, y1);
  glVertex2d(x2, y1);
  glVertex2d(x2, y2);
  glVertex2d(x1, y2);
  glEnd();
  glPolygonMode(GL_FRONT, static_cast<GLenum>(polygonMode[0]));
  glPolygonMode(GL_BACK, static_cast<GLenum>(polygonMode[1]));
  if (cull) glEnable(GL_CULL_FACE);
  if (!blend) glDisable(GL_BLEND);
}

void TGLActionEditorPainter::FrameRect(double x1, double y1, double x2, double y2, TColor color) {
  GLColor(color, 1);
  glBegin(GL_LINE_LOOP);
  glVertex2d(x1, y1);
  glVertex2d(x2, y1);
  glVertex2d(x2, y2);
  glVertex2d(x1, y2);
  glEnd();
}

void TGLActionEditorPainter::Line(double x1, double y1, double x2, double y2, TColor color) {
  GLColor(color, 1);
  glBegin(GL_LINES);
  glVertex2d(x1, y1);
  glVertex2d(x2, y2);
  glEnd();
}

void TGLActionEditorPainter::Text(double x, double y, const std::string& text, double height, TColor color) {
  if (!FRender || text.empty()) return;
  GLColor(color, 1);
  // The view's 2D stage has Y downwards: a negative size keeps the letters
  // upright.
  FRender->DrawText(x, y, text, -height, std::numbers::pi / 2);
}

// ---- TActionValueEditor ----

TActionValueEditor::TActionValueEditor(TBaseAction* action) : FAction(action) {
  FAction->FValueEditors.push_back(this);
  if (!FAction->FValueEditor) FAction->FValueEditor = this;
}

// The action must still exist here: its list, its focus pointer and its control are all used.
TActionValueEditor::~TActionValueEditor() {
  auto& list = FAction->FValueEditors;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (FAction->FValueEditor == this) PassFocus();
}

bool TActionValueEditor::Focused() const {
  return FAction->FValueEditor == this;
}

// Takes the first other visible editor in list order; with none left the pointer becomes null and
// no editor is focused. Typing ends, but the text typed so far stays.
void TActionValueEditor::PassFocus() {
  FEditing = false;
  TActionValueEditor* next = nullptr;
  for (TActionValueEditor* e : FAction->FValueEditors)
    if (e != this && e->FVisible) {
      next = e;
      break;
    }
  FAction->FValueEditor = next;
  Repaint();
}

void TActionValueEditor::Repaint() const {
  if (FAction->Control()) FAction->Control()->Repaint();
}

void TActionValueEditor::Changed() const {
  FAction->ValueEditorChanged();
}

void TActionValueEditor::SetText(const std::string& value) {
  FText = value;
  // The caret is 1-based and may stand one past the last character. With the caret at 5 after
  // "1250", setting "90" pulls it back to 3, the end of the new text.
  FCaretPos = std::min<int32_t>(FCaretPos, static_cast<int32_t>(FText.size()) + 1);
  Repaint();
}

void TActionValueEditor::SetPosition(const T2DPoint& value) {
  FPosition = value;
  Repaint();
}

double TActionValueEditor::Value() const {
  double v = 0;
  // Infinity and NaN count as no number too, so callers can compute with the result unchecked.
  if (!XmlTextToFloat(FText, v) || !std::isfinite(v)) return 0;
  return v;
}

void TActionValueEditor::SetValue(double value) {
  // The comparison is with the number the text stands for: a field reading as 12.5 keeps its text
  // and caret when set to 12.5004.
  if (std::fabs(value - Value()) < 0.001) return;
  const TDesigner3D* ds = FAction->DS();
  SetText(ds ? ds->FloatToStr(value) : XmlFloatToText(value));
}

void TActionValueEditor::SetVisible(bool value) {
  if (FVisible == value) return;
  FVisible = value;
  if (!value && Focused())
    PassFocus();
  else
    Repaint();
}

double TActionValueEditor::TextWidth(const std::string& text) const {
  const TDesigner3D* ds = FAction->DS();
  // Without a designer or renderer the width is 0, and Bounds shrinks to its padding of 3 on each
  // side.
  if (!ds || !ds->Render()) return 0;
  return ds->Render()->TextLength(text, TextHeight, std::numbers::pi / 2) * WidthFactor;
}

// At position (100, 50) with a text 40 wide, the frame runs from 97 to 143 across and from 32 to
// 53 down.
T2DRect TActionValueEditor::Bounds() const {
  const double w = TextWidth(FText);
  T2DRect r;
  r.Left = FPosition.x - 3;
  r.Right = FPosition.x + w + 3;
  r.Bottom = FPosition.y - 18;
  r.Top = FPosition.y + 3;
  return r;
}

void TActionValueEditor::KeyDown(uint16_t& key, TShiftState) {
  const int32_t len = static_cast<int32_t>(FText.size());
  if ((key >= 48 && key <= 57) || (key == 44 && FEditing)) {
    // The first digit replaces the old text instead of adding to it: typing 5 over "120" gives "5"
    // with the caret at 2, and a 7 after it gives "57" with the caret at 3.
    if (!FEditing) {
      FText.clear();
      FCaretPos = 1;
      FEditing = true;
    }
    // The key codes 48 to 57 equal the characters '0' to '9', so the cast is enough.
    const char c = key == 44 ? ',' : static_cast<char>(key);
    FText.insert(static_cast<size_t>(FCaretPos - 1), 1, c);
    ++FCaretPos;
    Changed();
    key = 0;
  } else if (FEditing) {
    switch (key) {
    case 37:
      if (FCaretPos > 1) --FCaretPos;
      Changed();
      key = 0;
      break;
    case 39:
      if (FCaretPos < len + 1) ++FCaretPos;
      Changed();
      key = 0;
      break;
    case 8:
      // Removes the character before the caret, which has index FCaretPos - 2 because the caret is
      // 1-based: with "57" and the caret at 3, index 1 goes and the caret moves to 2. At position
      // 1 nothing is removed.
      if (len > 0 && FCaretPos > 1) {
        FText.erase(static_cast<size_t>(FCaretPos - 2), 1);
        --FCaretPos;
      }
      Changed();
      key = 0;
      break;
    case 46:
      if (len > 0 && FCaretPos <= len) FText.erase(static_cast<size_t>(FCaretPos - 1), 1);
      Changed();
      key = 0;
      break;
    case 3:
      FEditing = false;
      key = 0;
      break;
    case 13:
      // Cleared before the action is told, so Editing() is already false while ValueEditorEnter
      // runs.
      FEditing = false;
      key = 0;
      FAction->ValueEditorEnter();
      break;
    default: break;
    }
  }
  // A zero key marks it as consumed here. The editor has to outlive the calls to the action above,
  // because Repaint still reads FAction.
  if (key == 0) Repaint();
}

// The release of Enter is not consumed, since its KeyDown has already ended the typing.
void TActionValueEditor::KeyUp(uint16_t& key, TShiftState) {
  if (FEditing) key = 0;
}

void TActionValueEditor::Draw(IActionEditorPainter& painter) const {
  if (!FVisible) return;
  const T2DRect b = Bounds();
  painter.FillRect(b.Left, b.Bottom, b.Right, b.Top, 0xFFFFFF, Focused() ? 0.8 : 0.4);
  painter.Text(FPosition.x, FPosition.y, FText, TextHeight, 0x000000);
  painter.FrameRect(b.Left, b.Bottom, b.Right, b.Top, FrameColor);
  if (FEditing && Focused()) {
    // Characters left of the caret: position 3 in "1250" gives 2, so the caret is drawn after
    // "12". The clamp keeps substr within the text.
    const size_t before = static_cast<size_t>(std::clamp<int32_t>(FCaretPos - 1, 0, int32_t(FText.size())));
    const double c = TextWidth(FText.substr(0, before));
    painter.Line(FPosition.x + c + 0.1, FPosition.y - 18, FPosition.x + c - 5.645, FPosition.y + 3, CaretColor);
  }
}

void TActionValueEditor::Draw() const {
  const TDesigner3D* ds = FAction->DS();
  // With no renderer the painter skips the text, but the box and frame are still drawn.
  TGLActionEditorPainter painter(ds ? ds->Render() : nullptr);
  Draw(painter);
}

} // namespace orv
