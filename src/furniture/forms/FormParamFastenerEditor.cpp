/*
 * Shows a TFormParamFastEditor as a dialog and turns grid, button and menu events into calls on
 * it. Nearly every action takes the same path: the editor changes its data, then UpdateView
 * redraws the grid, hint, "..." buttons and preview from it. The editor is held by reference and
 * must outlive the window, which lends it the preview's designer and takes it back on destruction.
 * Preview angles and draw mode live in a shared state, so they carry over to the next window. The
 * end of the code installs the functions that run these dialogs.
 */
#include "furniture/forms/FormParamFastenerEditor.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.h"
#include "furniture/FormFastenerEditor.h"
#include "furniture/FormFurnListEditor.h"
#include "furniture/forms/FastenerPictures.h"
#include "furniture/forms/FormFastenerEditor.h"
#include "furniture/forms/FormFastenerSelector.h"
#include "furniture/forms/FormFurnListEditor.h"
#include "furniture/forms/ParamGridWidget.h"
#include "kernel/Kernel3D.h"
#include "view3d/qt/Control3D.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}

// Whether this platform can give the preview an OpenGL context.
bool PlatformHasOpenGL() {
  return QGuiApplication::platformName() != QLatin1String("offscreen");
}

} // namespace

TParamFastEditorWindow::TParamFastEditorWindow(TFormParamFastEditor& editor, bool withPreview, QWidget* parent)
    : QDialog(parent), FEditor(editor) {
  setWindowTitle(QString::fromStdString(editor.Caption()));
  setMinimumWidth(400);
  auto* layout = new QVBoxLayout(this);

  FPanelTop = new QWidget(this);
  auto* top = new QHBoxLayout(FPanelTop);
  top->setContentsMargins(2, 2, 2, 2);
  // Without a picture no label is created and FPicture stays null, which is tested below to decide
  // whether the top panel shows at all.
  QPixmap picture = FastenerKindPicture(editor.PictureName());
  if (!picture.isNull()) {
    FPicture = new QLabel(FPanelTop);
    FPicture->setPixmap(picture);
    FPicture->setAlignment(Qt::AlignCenter);
    top->addWidget(FPicture, 1);
  }
  FPanelPreview = new QWidget(FPanelTop);
  FPanelPreview->setMinimumSize(220, 150);
  auto* previewLayout = new QVBoxLayout(FPanelPreview);
  previewLayout->setContentsMargins(0, 0, 0, 0);
  FPreviewMessage = new QLabel(Tr(TFormParamFastEditor::PreviewNoParams), FPanelPreview);
  FPreviewMessage->setAlignment(Qt::AlignCenter);
  FPreviewMessage->hide();
  previewLayout->addWidget(FPreviewMessage);
  // FPreview stays null unless all three conditions hold, and the other methods use that null as
  // the sign that there is no preview.
  if (withPreview && PlatformHasOpenGL() && !editor.PictureName().empty()) {
    FPreview = new TControl3D(FPanelPreview);
    previewLayout->addWidget(FPreview);
    TDesigner3D* ds = FPreview->DS();
    ds->SetModelAccuracy(0.01);
    ds->SetAngleX(FastEditorPreviewState().AngleX);
    ds->SetAngleY(FastEditorPreviewState().AngleY);
    // The editor needs the designer before the first ShowPreview at the end of the constructor,
    // which asks it to update the preview.
    FEditor.SetPreviewDesigner(ds);
    SetWireFrame(FastEditorPreviewState().WireFrame);
    FPreviewMenu = new QMenu(this);
    FPreviewMenu->addAction(Tr("Каркас"), this, [this] { SetWireFrame(true); });
    FPreviewMenu->addAction(Tr("С заливкой"), this, [this] { SetWireFrame(false); });
    FPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FPreview, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { FPreviewMenu->popup(FPreview->mapToGlobal(p)); });
  } else {
    FPanelPreview->hide();
  }
  top->addWidget(FPanelPreview);
  layout->addWidget(FPanelTop);
  FPanelTop->setVisible(FPicture || FPreview);

  FGrid = new TParamGridWidget(editor.Grid(), this);
  FGrid->CanType = [this](int col, int row, char32_t ch) { return FEditor.CanType(col, row, ch); };
  FGrid->DisplayText = [this](int col, int row) { return FEditor.DisplayText(col, row); };
  // Columns without a "..." button can be typed into. Of those with one, only the name column can,
  // and only if the editor accepts a letter there; 'a' serves as the probe for free text.
  FGrid->CanEdit = [this](int col, int row) {
    return !FEditor.HasEditButton(col) || (col == FEditor.NameColumn() && FEditor.CanType(col, row, U'a'));
  };
  FGrid->CellEdited = [this](int col, int row, const std::string& text) {
    FEditor.EditCell(col, row, text);
    UpdateView();
  };
  FGrid->CellClicked = [this](int col, int row) {
    FEditor.CellClick(col, row);
    UpdateView();
  };
  FGrid->HeaderClicked = [this](int col) {
    FEditor.HeaderClick(col);
    UpdateView();
  };
  FGrid->DownOnLastRow = [this] {
    FEditor.KeyDownOnLastRow();
    UpdateView();
  };
  layout->addWidget(FGrid, 1);
  FHint = new QLabel(this);
  layout->addWidget(FHint);

  // FEditButtons gets one entry per column, null where there is no button, so that a column number
  // is also the index. With buttons on columns 1 and 3 of four it holds null, button, null,
  // button.
  for (int c = 0; c < FGrid->Table().ColCount(); ++c) {
    QToolButton* b = nullptr;
    if (editor.HasEditButton(c)) {
      // A child of the viewport, so cell rectangles from visualRect can be used as button
      // positions without conversion.
      b = new QToolButton(FGrid->viewport());
      b->setText("...");
      b->setFixedWidth(35);
      // The column is captured by value because the loop variable is gone when the click comes.
      // Widths are fitted again since the chosen value may be longer or shorter than the old one.
      connect(b, &QToolButton::clicked, this, [this, c] {
        FEditor.EditButtonClick(c);
        UpdateView();
        FitWidths();
      });
    }
    FEditButtons.push_back(b);
  }
  // The buttons are placed by hand and not managed by the table, so they must be placed anew
  // whenever the cells move.
  connect(FGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceEditButtons(); });
  connect(FGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceEditButtons(); });
  // Keeps the editor's current cell in step with the table, as the commands and button placement
  // work from it. Qt passes -1 when there is no current cell, and that must not reach the editor.
  connect(FGrid, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
    if (row >= 0) FEditor.Grid().SetRow(row);
    if (col >= 0) FEditor.Grid().SetCol(col);
    PlaceEditButtons();
  });

  FGridMenu = new QMenu(this);
  FGridMenu->addAction(Tr("Добавить"), this, [this] {
    FEditor.AddRowCommand();
    UpdateView();
  });
  FGridMenu->addAction(Tr("Удалить"), this, [this] {
    FEditor.DeleteRowCommand();
    UpdateView();
  });
  FGridMenu->addAction(Tr("Изменить цвет"), this, [this] {
    FEditor.ChangeColorCommand();
    UpdateView();
  });
  QAction* removeColor = FGridMenu->addAction(Tr("Убрать цвет"), this, [this] {
    FEditor.RemoveColorCommand();
    UpdateView();
  });
  QAction* clearName = FGridMenu->addAction(Tr("Очистить наименование"), this, [this] {
    FEditor.ClearNameCommand();
    UpdateView();
  });
  // Checked at each opening, since both answers can change with the editor's state.
  connect(FGridMenu, &QMenu::aboutToShow, this, [this, removeColor, clearName] {
    removeColor->setVisible(FEditor.CanRemoveColor());
    clearName->setVisible(FEditor.CanClearName());
  });
  FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports this position in viewport coordinates, hence the mapping through the
  // viewport and not the grid.
  connect(FGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { FGridMenu->popup(FGrid->viewport()->mapToGlobal(p)); });

  auto* bottom = new QHBoxLayout;
  FDelete = new QPushButton(Tr("Удалить"), this);
  FAdd = new QPushButton(Tr("Добавить"), this);
  FOk = new QPushButton(Tr("ОК"), this);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  FOk->setDefault(true);
  FOk->setAutoDefault(false);
  FAdd->setAutoDefault(false);
  FDelete->setAutoDefault(false);
  bottom->addWidget(FDelete);
  bottom->addWidget(FAdd);
  bottom->addStretch(1);
  bottom->addWidget(FOk);
  bottom->addWidget(cancel);
  layout->addLayout(bottom);
  connect(FAdd, &QPushButton::clicked, this, [this] {
    FEditor.AddRowCommand();
    UpdateView();
    // The click moved the focus to the button; giving it back lets the user type into the grid at
    // once.
    FGrid->setFocus();
  });
  connect(FDelete, &QPushButton::clicked, this, [this] {
    FEditor.DeleteRowCommand();
    UpdateView();
    FitWidths();
  });
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Comes before FitWidths, which changes the width but keeps the current height. A height of zero
  // or less leaves the size to the layout.
  if (editor.WindowHeight() > 0) resize(width(), editor.WindowHeight());
  FitWidths();
  UpdateView();
  ShowPreview();
}

// The body runs before Qt deletes the child widgets, so the preview can still be read. The editor
// lives on, and without the reset it would keep a pointer to a destroyed designer. The draw mode
// needs no saving here because SetWireFrame stores it at once.
TParamFastEditorWindow::~TParamFastEditorWindow() {
  if (FPreview) {
    FastEditorPreviewState().AngleX = FPreview->DS()->AngleX();
    FastEditorPreviewState().AngleY = FPreview->DS()->AngleY();
    FEditor.SetPreviewDesigner(nullptr);
  }
  if (TOvParams* params = OvParams()) {
    TFormPlacement placement{TWindowState::wsNormal, x(), y(), width(), height()};
    params->SaveWindowSize("TFormParamFastEditor", placement);
  }
}

QToolButton* TParamFastEditorWindow::EditButton(int col) const {
  return col >= 0 && col < static_cast<int>(FEditButtons.size()) ? FEditButtons[static_cast<size_t>(col)] : nullptr;
}

// Stores the choice in the shared state, then applies it. Lines are smoothed only in the shaded
// mode.
void TParamFastEditorWindow::SetWireFrame(bool on) {
  FastEditorPreviewState().WireFrame = on;
  if (!FPreview) return;
  TDesigner3D* ds = FPreview->DS();
  ds->SetDrawMode(on ? dmLines : dmShadeAndLines);
  ds->SetLineSmooth(!on);
  FPreview->Repaint();
}

// The editor computes the column widths, using the callback to measure text in the grid's font and
// allowing for the frame on both sides. The window never asks for less than its minimum: a result
// of 350 gives 400, one of 520 stays 520.
void TParamFastEditorWindow::FitWidths() {
  QFontMetrics fm(FGrid->font());
  int client = FEditor.FitWidths([&](const std::string& t) { return fm.horizontalAdvance(QString::fromStdString(t)); },
                                 FGrid->frameWidth() * 2);
  FGrid->Refresh();
  resize(std::max(client, minimumWidth()), height());
  PlaceEditButtons();
}

void TParamFastEditorWindow::PlaceEditButtons() {
  int row = FEditor.Grid().Row();
  for (int c = 0; c < static_cast<int>(FEditButtons.size()); ++c) {
    QToolButton* b = FEditButtons[static_cast<size_t>(c)];
    if (!b) continue;
    QRect cell = FGrid->visualRect(FGrid->model()->index(row, c));
    b->setFixedHeight(std::max(1, FGrid->rowHeight(row)));
    // The button overhangs the cell slightly. For a cell from x 100 to 179 and a width of 35, it
    // starts at 179 - 35 + 3 = 147 and ends at 181.
    b->move(cell.right() - b->width() + 3, cell.top() + 2);
    // Row 0 is the heading and gets no buttons.
    bool visible = row >= 1 && FGrid->columnWidth(c) > 0 && !FGrid->isColumnHidden(c) &&
                   b->geometry().bottom() <= FGrid->viewport()->height() && cell.isValid();
    b->setVisible(visible);
  }
}

// Shows either the model or the message, never both. The view is fitted only after a rebuild, so
// other updates leave the user's view alone.
void TParamFastEditorWindow::ShowPreview() {
  if (!FPreview) return;
  bool rebuilt = FEditor.UpdatePreview();
  FPreview->setVisible(FEditor.PreviewVisible());
  FPreviewMessage->setVisible(!FEditor.PreviewVisible());
  if (rebuilt) FPreview->ViewAll();
}

// The grid comes first because the buttons are placed from its refreshed rows and columns.
void TParamFastEditorWindow::UpdateView() {
  FGrid->Refresh();
  FHint->setText(QString::fromStdString(FEditor.HintText()));
  PlaceEditButtons();
  ShowPreview();
}

// If the editor refuses, the dialog stays open with the row it reports marked from column 1 to the
// name column. The old selection is cleared first because setRangeSelected adds to it. A reported
// row below 1 marks nothing.
void TParamFastEditorWindow::accept() {
  if (!FEditor.Accept()) {
    FGrid->Refresh();
    FGrid->clearSelection();
    int row = FEditor.SelectedRow();
    if (row >= 1) FGrid->setRangeSelected(QTableWidgetSelectionRange(row, 1, row, FEditor.NameColumn()), true);
    TDialogs::ErrBox(TranslateStr(TFormParamFastEditor::ErrNoParams));
    FGrid->setFocus();
    return;
  }
  QDialog::accept();
}

void RegisterFastenerEditorWindows() {
  SetFastEditorRunner([](TFormParamFastEditor& editor, int32_t x, int32_t y) {
    TParamFastEditorWindow window(editor, true, QApplication::activeWindow());
    // The position is used only if both coordinates are positive; otherwise the placement is left
    // to Qt.
    if (x > 0 && y > 0) window.move(x, y);
    return window.exec() == QDialog::Accepted;
  });
  SetFurnListEditorRunner([](TFrmFurnListEditor& editor) {
    TFurnListEditorWindow window(editor, QApplication::activeWindow());
    return window.exec() == QDialog::Accepted;
  });
  SetFastenerEditorRunner([](const std::string& fileName) {
    TFastenerEditorWindow window(QApplication::activeWindow());
    // A file that fails to load counts as not accepted, and the window is never shown.
    if (!window.LoadFile(fileName)) return false;
    return window.exec() == QDialog::Accepted;
  });
  RegisterFastenerSelectorWindow();
}

} // namespace orv
