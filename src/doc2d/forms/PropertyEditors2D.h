// PropertyEditors2D: the in-place editors of the drawing-element properties
// and their pairs with the property classes: the spline-type and hatch-type
// lists, the spline point spin edit, the owner-drawn line-type list, and the
// colour list of the 3D step (TVTEditorColor) for the element colour.
//
// The pairs, in registration order (after the 3D step's pairs):
//   TObj2DSplineTypeProperty  TVTEditorSplineType
//   TObj2DSplinePointProperty TVTEditorSplinePoint
//   TObj2DShtrihTypeProperty  TVTEditorShtrihType
//   TObj2DLineTypeProperty    TVTEditorLineType
//   TObj2DColorProperty       TVTEditorColor
#pragma once

#include <string>
#include <vector>

#include <QComboBox>

#include "view3d/OrvPropertyEditors.h"

class QPainter;
class QRect;

namespace orv {

// The spline kinds 0 .. 4 ("Интерполир.", "Сглажив.", "Напряженный",
// "Кривая Безье", "В-сплайн"), translated; empty outside.
std::string GetSplineTypeText(int index);
void FillSplineTypeItems(std::vector<std::string>& items);
// The hatch material names 0 .. 8, translated; empty outside.
std::string GetShtrihTypeText(int index);
void FillShtrihTypeItems(std::vector<std::string>& items);

// The spline kind: a list of the five kinds; writes the index.
class TVTEditorSplineType : public TVTEditorComboBox {
public:
  using TVTEditorComboBox::TVTEditorComboBox;
  static const TPropertyEditorClassInfo& ClassInfo;

protected:
  void FillItems(std::vector<std::string>& items) override { FillSplineTypeItems(items); }
};

// The spline point: an integer spin edit.
class TVTEditorSplinePoint : public TVTEditorSpinEdit {
public:
  using TVTEditorSpinEdit::TVTEditorSpinEdit;
  static const TPropertyEditorClassInfo& ClassInfo;
};

// The hatch kind: a list of the nine hatch materials; writes the index.
class TVTEditorShtrihType : public TVTEditorComboBox {
public:
  using TVTEditorComboBox::TVTEditorComboBox;
  static const TPropertyEditorClassInfo& ClassInfo;

protected:
  void FillItems(std::vector<std::string>& items) override { FillShtrihTypeItems(items); }
};

// The line type: an owner-drawn drop-down list of ten items painted as the
// line types 1 .. 10 in the colours of the line-type colour table; every
// change of the selection writes the selected index at once. The value
// cell shows the picture of the common line type.
class TVTEditorLineType : public TVTPropertyEditor {
public:
  using TVTPropertyEditor::TVTPropertyEditor;
  static const TPropertyEditorClassInfo& ClassInfo;
  TEditorControl* ComboBox() const { return FComboBox; }

protected:
  void CreateControl() override;
  void InitControl() override;
  void AcceptValue() override;

  TEditorControl* FComboBox = nullptr;
};

// Paints list item i (0 .. 9) of the line-type list into the rectangle in
// the colour of its line type from the current colour table.
void PaintLineTypeItem(QPainter& painter, int i, const QRect& rect, bool focused);

// The drop-down list of the line-type editor: its closed box shows the
// picture of the selected line type as well.
class TLineTypeComboBox : public QComboBox {
public:
  explicit TLineTypeComboBox(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
};

// The widget of a line-type editor (nil for other editors): the ten-item
// list with the editor's selection, forwarding the choice and the keys.
QWidget* BuildLineTypeWidget(TVTPropertyEditor& editor, QWidget* parent);

// The 2D step of the editors: the five pairs in their order.
void RegisterPropertyEditors2D(TRegisteredEditorsList& list);
// The 2D step for the process, once: the property classes of drawing
// elements (when the 2D start-up has not yet registered them), the five
// pairs, and the widget of the line-type editor for the property grids.
// The Qt side of the 2D windows (RegisterChild2DQtSide) calls it; calling
// it again does nothing.
void RegisterPropertyEditors2D();

} // namespace orv
