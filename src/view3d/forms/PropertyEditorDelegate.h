// PropertyEditorDelegate: the item delegate that puts the in-place property
// editors (OrvPropertyEditors) into a Qt item view. The value cell of a row
// holds its property (PropertyRole); editing it creates the registered
// editor, builds the widgets its control state describes and forwards the
// widgets' keys and changes to it. Cells not being edited are painted from
// the editor class's GetItemText and DrawItem.
#pragma once

#include <QAbstractItemView>
#include <QPalette>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>

#include "view3d/OrvPropertyEditors.h"

namespace orv {

// The canvas that value cells are painted on: the delegate's painter. An
// editor class of a Qt library may reach the painter through it to paint
// what the canvas operations cannot (pictures).
class TPainterEditorCanvas : public IEditorCanvas {
public:
  TPainterEditorCanvas(QPainter* p, const QPalette& pal) : FPainter(p), FPalette(pal) {}
  QPainter* Painter() const { return FPainter; }
  void FillRect(const TEditRect& r, uint32_t color) override;
  void FrameRect(const TEditRect& r, uint32_t color) override;
  void TextOut(int x, int y, const std::string& text, uint32_t color) override;
  int TextHeight(const std::string& text) override;
  uint32_t BackgroundColor() override;
  uint32_t WindowTextColor() override;

private:
  QPainter* FPainter;
  QPalette FPalette;
};

// Builds the widget of an editor whose control the generic widgets do not
// show (an owner-drawn list of a higher library); nil leaves the editor to
// the generic widgets. The delegate asks the builders in registration order
// before it builds a generic widget. Registered at start-up.
using TEditorWidgetBuilder = std::function<QWidget*(TVTPropertyEditor& editor, QWidget* parent)>;
void RegisterEditorWidgetBuilder(TEditorWidgetBuilder builder);

class TPropertyEditorDelegate : public QStyledItemDelegate, private IPropertyEditorHost {
public:
  // The item data role holding the row's TCustomObjectProperty* (as a
  // quintptr).
  static constexpr int PropertyRole = Qt::UserRole + 1;

  TPropertyEditorDelegate(QAbstractItemView* view, TUndo3D* undo);
  ~TPropertyEditorDelegate() override;

  static TCustomObjectProperty* PropertyOf(const QModelIndex& index);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget*, const QModelIndex&) const override {}
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The editor of the open cell; nil when none is open.
  TVTPropertyEditor* ActiveEditor() const { return FEditor.get(); }

private:
  void PostKeyDown(int key) override;
  void FocusGrid() override;
  void InvalidateRow(int node) override;
  QWidget* BuildWidget(QWidget* parent) const;

  QAbstractItemView* FView;
  TUndo3D* FUndo;
  mutable std::unique_ptr<TVTPropertyEditor> FEditor;
  mutable QWidget* FWidget = nullptr;
  mutable QPersistentModelIndex FIndex;
};

} // namespace orv
