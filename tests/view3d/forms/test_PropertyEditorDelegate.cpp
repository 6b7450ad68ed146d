// The property editors in a small grid of our own: a QTreeView whose value
// column holds the properties, edited through the delegate offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>

#include "../../support/WidgetTestApp.h"
#include "base/OrvParams.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.h"
#include "view3d/PropertyClasses3D.h"
#include "view3d/UndoRedo3D.h"
#include "view3d/forms/PropertyEditorDelegate.h"

namespace orv {
namespace {

QApplication& App() {
  return test::WidgetApp();
}

// Sends only the press, directly to the widget, so no keyboard focus is needed. The text is what a
// line edit would insert; it stays empty for keys such as Return and Down.
void Key(QWidget* w, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
}
// One event per character, so that an editor which filters input judges each character by itself,
// as in real typing.
void Type(QWidget* w, const QString& text) {
  for (QChar c : text)
    Key(w, 0, QString(c));
}

// Rows of caption and value; the grid records every write in the history
// before it happens.
class TTestPropertyGrid {
public:
  // The model starts with no rows and two columns, caption and value. The delegate is given the
  // address of view, which is declared before it and so already exists.
  explicit TTestPropertyGrid(TUndo3D* undo) : model(0, 2), delegate(&view, undo) {
    view.setModel(&model);
    view.setItemDelegateForColumn(1, &delegate);
    // Nothing the view does by itself opens an editor; only Edit does.
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    FUndo = undo;
  }
  void AddRow(TCustomObjectProperty* prop) {
    // The handler keeps a pointer to this grid, so a property must not be written after its grid
    // is gone.
    prop->SetOnChanging([this](TCustomObjectProperty* p) { FUndo->PropertyChanging(p); });
    auto* caption = new QStandardItem(QString::fromStdString(prop->Name()));
    auto* value = new QStandardItem;
    // The cell stores the property's address as a number and does not own it. The tests create the
    // properties before the grid, so they outlive it.
    value->setData(QVariant::fromValue(reinterpret_cast<quintptr>(prop)), TPropertyEditorDelegate::PropertyRole);
    model.appendRow({caption, value});
  }
  // Returns the editor widget the view opened for the value cell, or null when the cell got none.
  QWidget* Edit(int row) {
    QModelIndex index = model.index(row, 1);
    view.setCurrentIndex(index);
    view.edit(index);
    return view.indexWidget(index);
  }
  QTreeView view;
  QStandardItemModel model;
  TPropertyEditorDelegate delegate;

private:
  TUndo3D* FUndo;
};

// Swaps in parameters of its own with three digits and puts the former ones back afterwards,
// because they are global. The history takes a pointer to the designer and is therefore declared
// after it.
class PropertyGrid : public ::testing::Test {
protected:
  void SetUp() override {
    App();
    params.Main().DigitsCount = 3;
    old = SetOvParams(&params);
  }
  void TearDown() override { SetOvParams(old); }
  TOvParams params{"", false};
  TOvParams* old = nullptr;
  TDesigner3D ds;
  TUndo3D undo{&ds};
};

TEST_F(PropertyGrid, CellWithoutAnEditorIsNotEdited) {
  TFastenerHole* hole = TFastenerHole::CreateOwned(ds.Model());
  hole->Hole().SetRadius(4);
  hole->Hole().SetDepth(12.3454);
  auto depth = FastHoleDepthPropertyClass.Create();
  depth->Add(hole);
  TTestPropertyGrid grid(&undo);
  grid.AddRow(depth.get());
  grid.view.show();
  // The hole depth has no registered editor: the cell is not editable.
  EXPECT_EQ(grid.Edit(0), nullptr);
}

TEST_F(PropertyGrid, ListCellAcceptsAndMovesDown) {
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->MakeRectangleContour(600, 400);
  panel->Build();
  auto kind = FurnPanelKindPropertyClass.Create();
  kind->Add(panel);
  auto name = Obj3DNamePropertyClass.Create();
  name->Add(panel);
  TTestPropertyGrid grid(&undo);
  grid.AddRow(kind.get());
  grid.AddRow(name.get());
  grid.view.show();
  // The cast gives null both for a missing editor and for one of another type, so the next check
  // covers both.
  auto* combo = qobject_cast<QComboBox*>(grid.Edit(0));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(2), "Столешница");
  combo->setCurrentIndex(2);
  Key(combo, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(PropToInt(kind->Value()), 2);
  // Choosing the item and accepting it with Down together make a single history entry.
  EXPECT_EQ(undo.UCount(), 1);
  EXPECT_EQ(grid.view.currentIndex().row(), 1) << "Down moves to the next row";
  EXPECT_EQ(grid.delegate.ActiveEditor(), nullptr);
}

TEST_F(PropertyGrid, SliderCellTypesAFormula) {
  TLightSource* light = TLightSource::CreateOwned(ds.Model());
  light->SetBrightness(1.5);
  auto bright = Light3DBrightPropClass.Create();
  bright->Add(light);
  TTestPropertyGrid grid(&undo);
  grid.AddRow(bright.get());
  grid.view.show();
  QWidget* panel = grid.Edit(0);
  ASSERT_NE(panel, nullptr);
  auto* line = panel->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  // The slider runs against the brightness, from 100 for 0 down to 0 for 3: (100 - 50) * 3 / 100 =
  // 1.5.
  EXPECT_EQ(line->text(), "50");
  line->clear();
  grid.delegate.ActiveEditor();
  Type(line, "60/2+0,5x");
  EXPECT_EQ(line->text(), "60/2+0.5") << "the comma becomes the separator, the letter is swallowed";
  Key(line, Qt::Key_Return);
  // The formula gives 60 / 2 + 0.5 = 30.5, so the brightness becomes 69.5 * 3 / 100 = 2.085.
  EXPECT_NEAR(light->Brightness(), (100 - 30.5) * 3 / 100, 1e-12);
  EXPECT_EQ(line->text(), "30.5");
  EXPECT_EQ(undo.UCount(), 1);
}

} // namespace
} // namespace orv
