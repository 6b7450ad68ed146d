/*
 * Connects a 3D view and a grid to one editor object. Loading opens the model in the view, hands
 * its designer and article to the editor, then refreshes the grid; cell edits and clicks go to the
 * editor, after which the view is repainted. OK applies the grid and writes the model back under
 * the name it was loaded from.
 */
#include "furniture/forms/FormFastenerEditor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "furniture/forms/ParamGridWidget.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "view3d/qt/Control3D.h"

namespace orv {

namespace {
QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}
} // namespace

TFastenerEditorWindow::TFastenerEditorWindow(QWidget* parent) : QDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  auto* middle = new QHBoxLayout;
  FView = new TControl3D(this);
  middle->addWidget(FView, 1);
  FGrid = new TParamGridWidget(FEditor.Grid(), this);
  FGrid->setFixedWidth(140);
  // Row 0 takes no typing; from row 1 on the editor decides which characters are allowed.
  FGrid->CanType = [](int, int row, char32_t ch) { return row >= 1 && TFrmFastenerEditor::CanType(ch); };
  FGrid->CellEdited = [this](int col, int row, const std::string& text) {
    FEditor.EditCell(col, row, text);
    FView->Repaint();
  };
  FGrid->CellClicked = [this](int col, int row) {
    FEditor.CellClick(col, row);
    FView->Repaint();
  };
  middle->addWidget(FGrid);
  layout->addLayout(middle, 1);
  auto* bottom = new QHBoxLayout;
  auto* ok = new QPushButton(Tr("ОК"), this);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  ok->setDefault(true);
  // Without this, Enter would press the cancel button whenever it has the focus.
  cancel->setAutoDefault(false);
  bottom->addStretch(1);
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  layout->addLayout(bottom);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(600, 420);
  // Needs the final size, so it follows resize: at 600 x 420 rect().center() is (299, 209).
  if (parent) move(parent->geometry().center() - rect().center());
}

// The member FEditor is destroyed before the QDialog base deletes the child view, so the designer
// it was given is still alive then.
TFastenerEditorWindow::~TFastenerEditorWindow() = default;

bool TFastenerEditorWindow::LoadFile(const std::string& fileName) {
  FFileName = fileName;
  if (!FView->OpenFile(fileName)) {
    TDialogs::ErrBox(TranslateFmt("Ошибка чтения файла %s", {fileName}));
    return false;
  }
  FEditor.Open(FView->DS(), FView->Article());
  setWindowTitle(QString::fromStdString(FEditor.Caption()));
  FView->DS()->SetAngleX(-20);
  FView->DS()->SetAngleY(20);
  FView->ViewAll();
  FGrid->Refresh();
  return true;
}

void TFastenerEditorWindow::accept() {
  // Must precede SaveFile, so that the grid's values are in the model being written.
  FEditor.ApplyGrid();
  try {
    FView->SaveFile(FFileName);
  } catch (const Exception& e) {
    FSaved = false;
    TDialogs::ErrBox(e.what());
    reject();
    return;
  }
  FSaved = true;
  QDialog::accept();
}

} // namespace orv
