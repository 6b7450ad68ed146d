/*
 * Shows the fits model as two grids of two rows each and sends the user's choices back to it.
 * Moving through a grid stores its current column in the model, entering a grid reports which one
 * it is, and a system button makes the model switch grids, after which the dialog copies their
 * visibility. The OK button, a double click and Enter all lead to OkClick, where the model decides
 * whether the dialog closes. The model is held by reference and must outlive the dialog.
 */
#include "dimensions/forms/Form811Dialog.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "dimensions/Dopusk.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}

} // namespace

TForm811Dialog::TForm811Dialog(TForm811& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Tr(TForm811::Caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  FLabel3 = new QLabel(QString::fromStdString(model.Label3), this);
  FLabel3->setObjectName(QStringLiteral("Label3"));
  FSBVal = new QPushButton(Tr("Система вала"), this);
  FSBVal->setObjectName(QStringLiteral("SBVal"));
  FSBOtv = new QPushButton(Tr("Система отверстия"), this);
  FSBOtv->setObjectName(QStringLiteral("SBOtv"));
  for (QPushButton* b : {FSBVal, FSBOtv}) {
    b->setCheckable(true);
    // The buttons exclude each other because they share a parent, so the state of one tells the
    // state of both.
    b->setAutoExclusive(true);
    b->setVisible(model.ButtonsVisible);
    // Connected to clicked, which setChecked does not emit: setting the initial state below must
    // not run SBValClick while the grids are still to be created.
    connect(b, &QPushButton::clicked, this, [this] { SBValClick(); });
  }
  FSBVal->setChecked(model.SBValDown);
  FSBOtv->setChecked(!model.SBValDown);
  FLabel1 = new QLabel(Tr(DopuskNoSizeText), this);
  FLabel1->setObjectName(QStringLiteral("Label1"));
  FLabel1->setStyleSheet(QStringLiteral("color: red"));
  FLabel1->setVisible(model.Label1Visible);

  const TForm811::TGrid* grids[2] = {&model.StringGrid1, &model.StringGrid2};
  for (int i = 0; i < 2; ++i) {
    auto* g = new QTableWidget(this);
    g->setObjectName(i == 0 ? QStringLiteral("StringGrid1") : QStringLiteral("StringGrid2"));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectColumns);
    FGrids[i] = g;
    // Filled before currentCellChanged is connected, so that choosing the initial cell does not
    // write a column back to the model.
    Fill(g, *grids[i]);
    g->setVisible(grids[i]->Visible);
    g->installEventFilter(this);
    // The tag is captured by value and finds the model's grid again at each move, so the model's
    // column is up to date when OK asks for it.
    const int32_t tag = grids[i]->Tag;
    connect(g, &QTableWidget::currentCellChanged, this,
            [this, tag](int, int column, int, int) { FModel.Grid(tag).Col = column; });
    connect(g, &QTableWidget::cellDoubleClicked, this, [this](int, int) { OkClick(); });
  }

  FOk = new QPushButton(Tr("ОК"), this);
  FOk->setEnabled(model.OkEnabled);
  FCancel = new QPushButton(Tr("Отмена"), this);
  connect(FOk, &QPushButton::clicked, this, &TForm811Dialog::OkClick);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* systems = new QHBoxLayout;
  systems->addWidget(FSBVal);
  systems->addWidget(FSBOtv);
  systems->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FOk);
  buttons->addWidget(FCancel);
  auto* main = new QVBoxLayout(this);
  main->addWidget(FLabel3);
  main->addLayout(systems);
  main->addWidget(FGrids[0]);
  main->addWidget(FGrids[1]);
  main->addWidget(FLabel1);
  main->addLayout(buttons);

  // At the left screen edge, narrower than the screen by the margin.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // The width is at least 200 pixels even if the screen less the margin gives less; the height
    // is what the layout asks for.
    resize(std::max(area.width() - TForm811::ScreenMargin, 200), sizeHint().height());
    move(area.left(), y());
  }
}

// The model's cells are addressed by column first, then by row 0 or 1, the reverse of
// QTableWidget.
void TForm811Dialog::Fill(QTableWidget* grid, const TForm811::TGrid& cells) {
  grid->setRowCount(2);
  grid->setColumnCount(cells.ColCount());
  for (int32_t c = 0; c < cells.ColCount(); ++c) {
    for (int r = 0; r < 2; ++r) {
      auto* item = new QTableWidgetItem(QString::fromStdString(cells.Cells[static_cast<size_t>(c)][r]));
      if (c == 0) {
        // The fixed column: shown like a header, never chosen.
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(grid->palette().button());
      }
      grid->setItem(r, c, item);
    }
    // Without widths in the model each column gets width 0; otherwise there must be one width for
    // each column.
    grid->setColumnWidth(c, cells.ColWidths.empty() ? 0 : cells.ColWidths[static_cast<size_t>(c)]);
  }
  // Column 0 holds the captions and is not a valid choice: with 5 columns, 1 to 4 are accepted.
  // Any other value leaves the grid without a current cell from here.
  if (cells.Col >= 1 && cells.Col < cells.ColCount()) {
    grid->setCurrentCell(0, cells.Col);
    grid->scrollToItem(grid->item(0, cells.Col));
  }
  // Row heights can be read once the rows exist, so this stays last. The headers are hidden and do
  // not count.
  grid->setFixedHeight(grid->rowHeight(0) + grid->rowHeight(1) + 2 * grid->frameWidth() + 24);
}

// The model switches first and the widgets follow. Visibility is set before the focus, because a
// hidden grid cannot take it; the focus event then reports the grid to the model through
// eventFilter.
void TForm811Dialog::SBValClick() {
  FModel.SBValClick(FSBVal->isChecked());
  FGrids[0]->setVisible(FModel.StringGrid1.Visible);
  FGrids[1]->setVisible(FModel.StringGrid2.Visible);
  (FModel.SBValDown ? FGrids[0] : FGrids[1])->setFocus();
}

void TForm811Dialog::OkClick() {
  // When the model refuses, the dialog stays open.
  if (FModel.OkClick()) accept();
}

bool TForm811Dialog::eventFilter(QObject* watched, QEvent* e) {
  for (int i = 0; i < 2; ++i) {
    if (watched != FGrids[i]) continue;
    // The model counts grids from 1, so FGrids[1] is reported as 2. The event itself goes on to
    // the grid.
    if (e->type() == QEvent::FocusIn) FModel.StringGridEnter(i + 1);
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        OkClick();
        // Enter is used up here; passed on, it could also press the dialog's default button and
        // run OkClick again.
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, e);
}

void RegisterForm811Dialog() {
  // True is returned for OK alone; Cancel, Escape and closing the window give false.
  SetForm811Dialog([](TForm811& model) {
    TForm811Dialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
}

} // namespace orv
