/*
 * Builds a dialog around a TFrmFurnListEditor that it refers to but does not own. Menu entries and
 * buttons call the editor first, then refresh the grid so that it shows the editor's rows again.
 * The grid takes no typing; clicks only move the current cell. "ОК" and "Отмена" just end the
 * dialog, and by then the changes are already in the editor.
 */
#include "furniture/forms/FormFurnListEditor.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "furniture/forms/ParamGridWidget.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {
QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}
} // namespace

TFurnListEditorWindow::TFurnListEditorWindow(TFrmFurnListEditor& editor, QWidget* parent)
    : QDialog(parent), FEditor(editor) {
  setWindowTitle(Tr(TFrmFurnListEditor::FormCaption));
  auto* layout = new QVBoxLayout(this);
  auto* menuBar = new QMenuBar(this);
  menuBar->setObjectName("Главное меню");
  QMenu* file = menuBar->addMenu(Tr("&Файл"));
  // Converted once and captured by value, because both menu lambdas run after the constructor's
  // locals are gone.
  QString filter = QString::fromStdString(FileDialogFilterToNameFilters(TranslateStr(TFrmFurnListEditor::FileFilter)));
  file->addAction(Tr("Открыть"), this, [this, filter] {
    QString name = QFileDialog::getOpenFileName(this, Tr("Открыть"), QString(), filter);
    if (!name.isEmpty()) OpenFile(name.toStdString());
  });
  file->addAction(Tr("Сохранить"), this, [this, filter] {
    QFileDialog dialog(this, Tr("Сохранить"), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Applies only to a name typed without an extension: "list" is saved as "list.txt".
    dialog.setDefaultSuffix("txt");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      SaveFile(dialog.selectedFiles().first().toStdString());
  });
  layout->setMenuBar(menuBar);

  FGrid = new TParamGridWidget(editor.Grid(), this);
  FGrid->CanEdit = [](int, int) { return false; };
  // The widget refreshes after this callback and takes its current cell from the editor's grid. If
  // the click were not stored here, the selection would jump back to the old cell.
  FGrid->CellClicked = [this](int col, int row) {
    FEditor.Grid().SetCol(col);
    FEditor.Grid().SetRow(row);
  };
  layout->addWidget(FGrid, 1);

  auto* bottom = new QHBoxLayout;
  FDelete = new QPushButton(Tr("Удалить"), this);
  FAdd = new QPushButton(Tr("Добавить"), this);
  auto* ok = new QPushButton(Tr("ОК"), this);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  // Keeps a focused button from taking over the role of default button from "ОК".
  for (QPushButton* b : {FDelete, FAdd, cancel})
    b->setAutoDefault(false);
  ok->setDefault(true);
  bottom->addWidget(FDelete);
  bottom->addWidget(FAdd);
  bottom->addStretch(1);
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  layout->addLayout(bottom);
  connect(FAdd, &QPushButton::clicked, this, [this] {
    FEditor.AddCommand();
    FGrid->Refresh();
  });
  connect(FDelete, &QPushButton::clicked, this, [this] {
    FEditor.DeleteCommand();
    FGrid->Refresh();
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(554, 290 + menuBar->sizeHint().height());
  // Must follow resize(), since rect() has to hold the final size for the centring to come out
  // right.
  if (parent) move(parent->geometry().center() - rect().center());
  FGrid->Refresh();
}

// The grid is refreshed after a failure too, so it shows whatever rows the editor holds then.
void TFurnListEditorWindow::OpenFile(const std::string& fileName) {
  try {
    FEditor.OpenTextFile(fileName);
  } catch (const Exception& e) {
    TDialogs::ErrBox(e.what());
  }
  FGrid->Refresh();
}

void TFurnListEditorWindow::SaveFile(const std::string& fileName) {
  try {
    FEditor.SaveTextFile(fileName);
  } catch (const Exception& e) {
    TDialogs::ErrBox(e.what());
  }
}

void TFurnListEditorWindow::FitColumns() {
  FEditor.Resize(FGrid->viewport()->width());
  FGrid->Refresh();
}

// The first resize event, sent when the window is shown, has no valid old size. It only sets
// FResized, so the editor's initial column widths stay; later size changes refit the columns.
void TFurnListEditorWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (FResized || event->oldSize().isValid()) FitColumns();
  FResized = true;
}

} // namespace orv
