/*
 * Builds two modal dialogs, each a thin view over a logic object that holds the data and makes the
 * decisions. A user action travels from a widget signal to a call on FLogic, and then the affected
 * widgets are filled again from FLogic's answers. While the code itself changes lists, tabs or the
 * current cell, FUpdating is set, so the signals this raises are not taken for user input. The
 * groove form redraws single cells and moves an editor panel over its grid; the hole form redraws
 * the page in use through Refresh. OK calls the logic's Accept before the dialog closes, and the
 * show functions return true just for that outcome.
 */
#include "drawings/forms/OrvSymbolDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Draw2DState.h"
#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "doc2d/forms/PaintBoxWMF.h"
#include "doc2d/qt/FilePreviewQt.h"
#include "draw2d/forms/LineTypeLists.h"
#include "draw2d/gprdat.Helpers.h"
#include "drawings/forms/OrvSmallDialogs.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// A small tool button whose text is shown as given, while the hint is translated and may be null.
// It takes no focus, so a click leaves the keyboard with the grid or edit that had it.
QToolButton* SmallButton(const char* text, const char* hint, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  if (hint) b->setToolTip(Tr(hint));
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// Has the form of the hole logic's ChooseFile callback, so it is assigned there directly; the
// groove form wraps it in a lambda that fixes the kind.
bool ChooseFragmentFile(int32_t kind, std::string& fileName) {
  return TFileDialogTable::ExecuteOpenDialog(kind, fileName);
}

} // namespace

// ---------------------------------------------------------------------------
// TFormCutsFRG

TFormCutsFRG::TFormCutsFRG(TOvCutSymbols& cutSymbols, QWidget* parent) : QDialog(parent), FLogic(cutSymbols) {
  setWindowTitle(Tr("Условные обозначения сечений пазов"));
  resize(520, 320);
  auto* v = new QVBoxLayout(this);
  FGrid = new QTableWidget(this);
  FGrid->setObjectName("StringGrid");
  FGrid->setColumnCount(TCutsFRGDialog::ColumnCount);
  // With in-place editing off, a double click is free to open the file choice instead of a cell
  // editor.
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  FGrid->verticalHeader()->hide();
  FGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  FGrid->horizontalHeader()->setStretchLastSection(true);
  FGrid->setColumnWidth(TCutsFRGDialog::colNumber, 40);
  FGrid->setColumnWidth(TCutsFRGDialog::colName, 200);
  // Key events go to the grid, not to the dialog, so the dialog has to watch them through a
  // filter.
  FGrid->installEventFilter(this);
  v->addWidget(FGrid, 1);
  v->addWidget(OkCancel(this));

  // The editor panel lies on the grid's cells.
  FPanel = new QWidget(FGrid->viewport());
  // The panel is a child of the grid's viewport, so a cell's visual rectangle can be used as its
  // geometry without converting coordinates.
  FPanel->setObjectName("PanelEdit");
  FPanel->setAutoFillBackground(true);
  auto* h = new QHBoxLayout(FPanel);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  FPanelEdit = new QLineEdit(FPanel);
  FPanelEdit->setReadOnly(true);
  // Neither the edit nor the two buttons take focus, so the keys stay with the grid and Delete
  // still reaches eventFilter.
  FPanelEdit->setFocusPolicy(Qt::NoFocus);
  FChoose = SmallButton("...", "Выбрать файл", FPanel);
  FClear = SmallButton("X", "Удалить", FPanel);
  h->addWidget(FPanelEdit, 1);
  h->addWidget(FChoose);
  h->addWidget(FClear);
  FPanel->hide();

  // Both callbacks are set before FillGrid, which asks the logic for the text of every cell.
  FLogic.ChooseFile = [](std::string& fileName) { return ChooseFragmentFile(SymbolFragmentDialogKind, fileName); };
  // Fits a file name to the fragment column, measuring with the grid's font and the column width
  // at the time of the call. Eight pixels are kept back: a column 200 wide leaves 192 for the
  // text.
  FLogic.CellText = [this](const std::string& fileName) {
    std::string shown;
    const QFontMetrics fm(FGrid->font());
    SokratPutDoShiriny(
        fileName, [&fm](const std::string& s) { return int32_t(fm.horizontalAdvance(Q(s))); },
        FGrid->columnWidth(TCutsFRGDialog::colFragment) - 8, shown);
    return shown;
  };
  FillGrid();

  // Passes the new current cell to the logic. A move onto the number column is turned back first:
  // going from the name cell of row 2 to the number cell of row 5 ends on the name cell of row 2.
  // With no earlier cell the new row is kept and its name cell is taken.
  connect(FGrid, &QTableWidget::currentCellChanged, this, [this](int row, int column, int oldRow, int oldColumn) {
    if (FUpdating) return;
    // The number column never becomes current: the cell before stays.
    if (column == TCutsFRGDialog::colNumber && row >= 0) {
      row = oldRow >= 0 ? oldRow : row;
      column = oldColumn > TCutsFRGDialog::colNumber ? oldColumn : TCutsFRGDialog::colName;
      // setCurrentCell raises this same signal again; the flag makes the nested call return, and
      // the outer call goes on with the corrected row and column.
      FUpdating = true;
      FGrid->setCurrentCell(row, column);
      FUpdating = false;
    }
    FLogic.SelectCell(row, column);
    LayoutPanel();
  });
  // The logic is told the cell first, because ChooseFragment takes no cell and works on the
  // selected one. The text is rewritten just when a choice was made, but the panel is laid out
  // either way.
  connect(FGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    FLogic.SelectCell(row, column);
    if (FLogic.ChooseFragment()) UpdateCell(row);
    LayoutPanel();
  });
  connect(FChoose, &QToolButton::clicked, this, [this] {
    if (FLogic.ChooseFragment()) UpdateCell(FLogic.Row());
    LayoutPanel();
  });
  connect(FClear, &QToolButton::clicked, this, [this] {
    FLogic.ClearFragment();
    UpdateCell(FLogic.Row());
    LayoutPanel();
  });
  // Scrolling and column resizing change the rectangle of the cell under the panel, so its place
  // is computed anew each time.
  connect(FGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { LayoutPanel(); });
  connect(FGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { LayoutPanel(); });
  connect(FGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { LayoutPanel(); });
}

// Creates the items for all cells; the grid owns them. The row count is set before the items,
// since setItem needs an existing row.
void TFormCutsFRG::FillGrid() {
  FUpdating = true;
  QStringList headers;
  for (int c = 0; c < TCutsFRGDialog::ColumnCount; ++c)
    headers << Tr(TCutsFRGDialog::Header(c));
  FGrid->setHorizontalHeaderLabels(headers);
  FGrid->setRowCount(FLogic.RowCount());
  for (int r = 0; r < FLogic.RowCount(); ++r) {
    for (int c = 0; c < TCutsFRGDialog::ColumnCount; ++c) {
      auto* item = new QTableWidgetItem(Q(FLogic.Cell(r, c)));
      // Leaves out the selectable and editable flags, so the number cell is drawn normally but
      // cannot be selected.
      if (c == TCutsFRGDialog::colNumber) item->setFlags(Qt::ItemIsEnabled);
      FGrid->setItem(r, c, item);
    }
  }
  FGrid->setCurrentCell(0, TCutsFRGDialog::colName);
  // The signal of setCurrentCell is ignored here because FUpdating is set, so the logic has to be
  // told of the starting cell directly.
  FLogic.SelectCell(0, TCutsFRGDialog::colName);
  FUpdating = false;
}

// Rewrites just the fragment text of one row. A row outside the grid, such as -1 for no row, is
// ignored; inside it the item exists because FillGrid made one for each cell.
void TFormCutsFRG::UpdateCell(int row) {
  if (row < 0 || row >= FGrid->rowCount()) return;
  FGrid->item(row, TCutsFRGDialog::colFragment)->setText(Q(FLogic.Cell(row, TCutsFRGDialog::colFragment)));
}

// The logic decides whether the panel is shown and what it holds; this method places it.
// FLogic.LayoutPanel must run before Panel is read, and the method is called after each change of
// cell, text or scroll position.
void TFormCutsFRG::LayoutPanel() {
  FLogic.LayoutPanel();
  const TCutsFRGDialog::TPanel& p = FLogic.Panel();
  if (!p.Visible) {
    FPanel->hide();
    return;
  }
  QTableWidgetItem* item = FGrid->item(FLogic.Row(), TCutsFRGDialog::colFragment);
  const QRect cell = item ? FGrid->visualItemRect(item) : QRect();
  // There is no rectangle when the row has no item or the cell is hidden, and then the panel has
  // nothing to lie on.
  if (cell.isEmpty()) {
    FPanel->hide();
    return;
  }
  FPanelEdit->setText(Q(p.Text));
  FClear->setVisible(p.ClearVisible);
  FPanel->setGeometry(cell.left(), cell.top(), cell.width(), cell.height());
  FGrid->setToolTip(Q(FLogic.Hint()));
  FPanel->show();
  // Keeps the panel above any other child widget of the viewport.
  FPanel->raise();
}

// Delete is swallowed just when the logic acted on it; otherwise the grid handles the key as
// usual. A key release only lays the panel out again and is passed on.
bool TFormCutsFRG::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FGrid) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
      if (FLogic.DeleteKey()) {
        UpdateCell(FLogic.Row());
        LayoutPanel();
        return true;
      }
    } else if (event->type() == QEvent::KeyRelease) {
      LayoutPanel();
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The logic takes over the edits before the dialog closes. Closing by Cancel does not come through
// here, so Accept is not called then.
void TFormCutsFRG::accept() {
  FLogic.Accept();
  QDialog::accept();
}

bool ShowFormCutsFRG(TOvCutSymbols& cutSymbols) {
  TFormCutsFRG form(cutSymbols);
  return form.exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------------------
// TFormHolesFRG

TFormHolesFRG::TFormHolesFRG(TOvFastSymbols& fastSymbols, bool forFastTable, QWidget* parent)
    : QDialog(parent), FLogic(fastSymbols, forFastTable, SymbolCountSym(), SymbolFragmentFolder()) {
  setWindowTitle(Tr(FLogic.Caption()));
  FLogic.ChooseFile = ChooseFragmentFile;
  auto* v = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  v->addLayout(body, 1);

  FListTabs = new QTabWidget(this);
  const char* tabs[] = {"Обозначения в текущей модели", "Все обозначения"};
  // The tab index doubles as the TListTab value, here and in the currentChanged handler, so the
  // order of the tabs must match that enum. The list of all symbols allows a multiple selection
  // for deleting several at once.
  for (int t = 0; t < 2; ++t) {
    auto* list = new QListWidget(FListTabs);
    list->setObjectName(t == 0 ? "ListBoxModel" : "ListBoxAll");
    list->setSelectionMode(t == 0 ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    FLists[size_t(t)] = list;
    FListTabs->addTab(list, Tr(tabs[t]));
    const auto tab = THolesFRGDialog::TListTab(t);
    connect(list, &QListWidget::currentRowChanged, this, [this, tab](int row) {
      if (FUpdating) return;
      FLogic.SelectFast(tab, row);
      Refresh();
    });
  }
  FListTabs->setUsesScrollButtons(false);
  // Connected after the tabs are added, because adding the first tab already emits currentChanged.
  connect(FListTabs, &QTabWidget::currentChanged, this, [this](int index) {
    if (FUpdating) return;
    FLogic.SetTab(THolesFRGDialog::TListTab(index));
    Refresh();
  });
  QListWidget* all = FLists[THolesFRGDialog::ltAll];
  FAllMenu = new QMenu(all);
  FDelete = FAllMenu->addAction(Tr("Удалить"));
  FDeleteUnassigned = FAllMenu->addAction(Tr("Удалить не назначенные"));
  FAllMenu->addSeparator();
  FImport = FAllMenu->addAction(Tr("Считать с базы крепежа"));
  // The state of the delete action is worked out from the number of selected rows each time the
  // menu opens, so selection changes need no handler of their own.
  connect(FAllMenu, &QMenu::aboutToShow, this,
          [this] { FDelete->setEnabled(THolesFRGDialog::DeleteEnabled(int32_t(SelectedAll().size()))); });
  connect(FDelete, &QAction::triggered, this, [this] {
    // The selection is collected before the action runs, since deleting changes the entries that
    // the rows are matched with.
    const std::vector<TOvFastSymbol*> selected = SelectedAll();
    RunMenuAction([this, selected] { FLogic.DeleteSymbols(selected); });
  });
  connect(FDeleteUnassigned, &QAction::triggered, this,
          [this] { RunMenuAction([this] { FLogic.DeleteUnassigned(); }); });
  connect(FImport, &QAction::triggered, this, [this] { RunMenuAction([this] { FLogic.ImportFromFastDB(); }); });
  // The position of the request is in viewport coordinates, so it is the viewport that maps it to
  // the screen.
  all->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(all, &QWidget::customContextMenuRequested, this,
          [this, all](const QPoint& pos) { FAllMenu->popup(all->viewport()->mapToGlobal(pos)); });
  body->addWidget(FListTabs, 1);

  auto* right = new QVBoxLayout;
  auto* head = new QHBoxLayout;
  FFastCaption = new QLabel(Tr("Крепеж") + ":", this);
  FFastName = new QLabel(this);
  FFastName->setObjectName("LabelFastName");
  FFastName->setMinimumWidth(200);
  head->addWidget(FFastCaption);
  head->addWidget(FFastName, 1);
  right->addLayout(head);
  FPages = new QStackedWidget(this);
  auto* holePage = new QWidget(FPages);
  auto* fastPage = new QWidget(FPages);
  // Both pages are built in either mode, so the accessors and Refresh never meet a null widget;
  // the mode merely chooses the page shown.
  BuildHolePage(holePage);
  BuildFastPage(fastPage);
  FPages->addWidget(holePage);
  FPages->addWidget(fastPage);
  FPages->setCurrentIndex(forFastTable ? 1 : 0);
  right->addWidget(FPages, 1);
  body->addLayout(right, 2);
  v->addWidget(OkCancel(this));

  if (forFastTable) {
    FPreview->SetKoefTransfocation(Draw2D().ZoomFactor);
    resize(640, 420);
  } else {
    resize(720, 460);
  }
  // The flag keeps this tab change from reaching the logic; the Refresh below then does the first
  // filling of the lists and the page.
  FUpdating = true;
  FListTabs->setCurrentIndex(THolesFRGDialog::ltModel);
  FUpdating = false;
  Refresh();
}

void TFormHolesFRG::BuildHolePage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(new QLabel(Tr("Список отверстий"), page));
  FHoleList = new QListWidget(page);
  FHoleList->setObjectName("ListBoxHoles");
  FHoleList->setMinimumHeight(80);
  v->addWidget(FHoleList, 1);
  connect(FHoleList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (FUpdating) return;
    FLogic.SelectHole(row);
    Refresh();
  });

  auto* grid = new QGridLayout;
  FShortNameLabel = new QLabel(Tr("Условное наименование отверстия"), page);
  FShortName = new QLineEdit(page);
  FShortName->setObjectName("EditShortName");
  grid->addWidget(FShortNameLabel, 0, 0, 1, 2);
  grid->addWidget(FShortName, 0, 2, 1, 3);
  // textEdited comes from typing and not from setText. The logic is updated without a Refresh,
  // which would set the text again and move the caret to the end while the user types.
  connect(FShortName, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!FUpdating) FLogic.EditShortName(text.toStdString());
  });
  const char* captions[] = {"Фрагмент (лицевая сторона)", "Фрагмент (обратная сторона)", "Фрагмент (торцевая сторона)"};
  for (int s = 0; s < SymbolSideCount; ++s) {
    const auto side = TSymbolSide(s);
    TSideRow& row = FSides[size_t(s)];
    auto* label = new QLabel(Tr(captions[s]), page);
    row.Combo = new QComboBox(page);
    row.Combo->setEditable(true);
    row.Combo->setInsertPolicy(QComboBox::NoInsert);
    row.Combo->setMinimumContentsLength(16);
    row.Combo->setObjectName(QString("ComboSide%1").arg(s));
    row.Edit = new QLineEdit(page);
    row.Edit->setObjectName(QString("EditSide%1").arg(s));
    row.Picture = new QLabel(page);
    row.Picture->setFixedSize(48, 48);
    row.Picture->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    row.Picture->setObjectName(QString("ImageSide%1").arg(s));
    row.Clear = SmallButton("X", "Удалить", page);
    row.File = SmallButton("...", "Выбрать файл", page);
    // The combo and the edit share one holder in the grid cell; RefreshSide shows one of them,
    // depending on whether there are suggestions.
    auto* holder = new QWidget(page);
    auto* hh = new QHBoxLayout(holder);
    hh->setContentsMargins(0, 0, 0, 0);
    hh->addWidget(row.Combo, 1);
    hh->addWidget(row.Edit, 1);
    grid->addWidget(label, 1 + s, 0);
    grid->addWidget(holder, 1 + s, 1, 1, 2);
    grid->addWidget(row.Picture, 1 + s, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(row.Clear);
    buttons->addWidget(row.File);
    grid->addLayout(buttons, 1 + s, 4);
    // One way of storing for both editors of a side: picking a suggestion, or pressing Enter in
    // the combo or the edit. The text is converted before Refresh, which clears the combo it may
    // have come from.
    const auto store = [this, side](const QString& text) {
      if (FUpdating) return;
      FLogic.StoreSide(side, text.toStdString());
      Refresh();
    };
    connect(row.Combo, &QComboBox::textActivated, this, store);
    connect(row.Combo->lineEdit(), &QLineEdit::returnPressed, this,
            [this, side, store] { store(FSides[size_t(side)].Combo->currentText()); });
    connect(row.Edit, &QLineEdit::returnPressed, this,
            [this, side, store] { store(FSides[size_t(side)].Edit->text()); });
    connect(row.Clear, &QToolButton::clicked, this, [this, side] {
      FLogic.ClearSide(side);
      Refresh();
    });
    connect(row.File, &QToolButton::clicked, this, [this, side] {
      if (FLogic.ChooseSideFile(side)) Refresh();
    });
  }
  v->addLayout(grid);

  auto* sizes = new QGridLayout;
  FDiameter = new QLineEdit(page);
  FDiameter->setReadOnly(true);
  FDiameter->setObjectName("EditDiameter");
  FDepth = new QLineEdit(page);
  FDepth->setReadOnly(true);
  FDepth->setObjectName("EditDepth");
  sizes->addWidget(new QLabel(Tr("Диаметр"), page), 0, 0);
  sizes->addWidget(FDiameter, 0, 1);
  sizes->addWidget(new QLabel(Tr("Глубина"), page), 0, 2);
  sizes->addWidget(FDepth, 0, 3);
  FCopy = new QPushButton(Tr("Копировать параметры"), page);
  FCopy->setToolTip(Tr("Копировать параметры отверстия"));
  FPaste = new QPushButton(Tr("Вставить параметры"), page);
  FPaste->setToolTip(Tr("Вставить скопированные параметры отверстия"));
  sizes->addWidget(FCopy, 1, 0, 1, 2);
  sizes->addWidget(FPaste, 1, 2, 1, 2);
  v->addLayout(sizes);
  // Copying changes nothing on the screen, so unlike pasting it needs no Refresh.
  connect(FCopy, &QPushButton::clicked, this, [this] { FLogic.CopyParams(); });
  connect(FPaste, &QPushButton::clicked, this, [this] {
    FLogic.PasteParams();
    Refresh();
  });
}

void TFormHolesFRG::BuildFastPage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(0, 0, 0, 0);
  auto* h = new QHBoxLayout;
  h->addWidget(new QLabel(Tr("Фрагмент"), page));
  FFastCombo = new QComboBox(page);
  FFastCombo->setObjectName("ComboFast");
  // The width follows the minimum length of 16 characters, so a long fragment name does not widen
  // the dialog.
  FFastCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FFastCombo->setMinimumContentsLength(16);
  FFastClear = SmallButton("X", "Удалить", page);
  FFastFile = SmallButton("...", "Выбрать файл", page);
  h->addWidget(FFastCombo, 1);
  h->addWidget(FFastClear);
  h->addWidget(FFastFile);
  v->addLayout(h);
  auto* panel = new QFrame(page);
  panel->setObjectName("PanelPreview");
  panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  auto* pv = new QVBoxLayout(panel);
  pv->setContentsMargins(2, 2, 2, 2);
  FPreview = new TPaintBoxWMF(panel);
  FPreview->setObjectName("PaintBoxPreview");
  FPreview->setMinimumSize(200, 160);
  pv->addWidget(FPreview);
  v->addWidget(panel, 1);
  connect(FFastClear, &QToolButton::clicked, this, [this] {
    FLogic.ClearFastFragment();
    Refresh();
  });
  connect(FFastFile, &QToolButton::clicked, this, [this] {
    if (FLogic.ChooseFastFile()) Refresh();
  });
}

// Collects the symbols of the selected rows in list order. Row r is taken as entry r, which holds
// because Refresh keeps the list equal to the logic's entries; the size check skips rows beyond
// them.
std::vector<TOvFastSymbol*> TFormHolesFRG::SelectedAll() const {
  std::vector<TOvFastSymbol*> out;
  const std::vector<THolesFRGDialog::TFastEntry>& entries = FLogic.List(THolesFRGDialog::ltAll);
  QListWidget* all = FLists[THolesFRGDialog::ltAll];
  for (int r = 0; r < all->count(); ++r)
    if (all->item(r)->isSelected() && r < int(entries.size())) out.push_back(entries[size_t(r)].Symbol);
  return out;
}

// Runs a menu action and reports an Exception in a message box; other exception types pass
// through. Refresh follows in both cases, as a failed action may already have changed part of the
// list.
void TFormHolesFRG::RunMenuAction(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    TDialogs::ErrBox(e.what());
  }
  Refresh();
}

// Brings the widgets in line with the logic. The handlers of the lists and tabs return while
// FUpdating is set; without that, clearing a list would report row -1 to the logic as a selection
// and call Refresh again.
void TFormHolesFRG::Refresh() {
  FUpdating = true;
  FListTabs->setCurrentIndex(FLogic.Tab());
  for (int t = 0; t < 2; ++t) {
    const auto tab = THolesFRGDialog::TListTab(t);
    QListWidget* list = FLists[size_t(t)];
    const std::vector<THolesFRGDialog::TFastEntry>& entries = FLogic.List(tab);
    // A list is rebuilt just when its captions differ: "A, B" against "A, C" is refilled, while
    // equal captions leave the items alone. This keeps a multiple selection, and spares the list
    // whose own signal led here.
    bool same = list->count() == int(entries.size());
    for (int r = 0; same && r < list->count(); ++r)
      same = list->item(r)->text() == Q(entries[size_t(r)].Caption);
    if (!same) {
      list->clear();
      for (const auto& e : entries)
        list->addItem(Q(e.Caption));
    }
    // Set just on a difference, because setCurrentRow would also reduce a multiple selection to
    // one row.
    if (list->currentRow() != FLogic.ListIndex(tab)) list->setCurrentRow(FLogic.ListIndex(tab));
  }
  FFastName->setText(Q(FLogic.FastName()));
  if (FLogic.ForFastTable()) {
    RefreshFast();
  } else {
    FHoleList->clear();
    for (const auto& h : FLogic.Holes())
      FHoleList->addItem(Q(h.Caption));
    FHoleList->setCurrentRow(FLogic.HoleIndex());
    const bool on = FLogic.HoleControlsEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{FShortNameLabel, FShortName, FDiameter, FCopy, FPaste})
      w->setEnabled(on);
    // Depth needs both conditions: the hole controls enabled in general, and a depth that applies
    // to the current hole.
    FDepth->setEnabled(on && FLogic.DepthEnabled());
    FShortName->setText(Q(FLogic.ShortNameText()));
    FDiameter->setText(Q(FLogic.DiameterText()));
    FDepth->setText(Q(FLogic.DepthText()));
    for (int s = 0; s < SymbolSideCount; ++s)
      RefreshSide(TSymbolSide(s));
  }
  FUpdating = false;
}

// Fills both editors with the same text, so whichever becomes visible is right. The combo is used
// when there are suggestions, the plain edit when there are none.
void TFormHolesFRG::RefreshSide(TSymbolSide side) {
  TSideRow& row = FSides[size_t(side)];
  const THolesFRGDialog::TSideView& view = FLogic.Side(side);
  const bool on = FLogic.HoleControlsEnabled();
  const bool drop = !view.Suggestions.empty();
  row.Combo->clear();
  for (const std::string& s : view.Suggestions)
    row.Combo->addItem(Q(s));
  // Adding the first item makes it current and puts its text in the box. The index is reset for
  // that reason, and the real text is set after it, since the reset clears the text.
  row.Combo->setCurrentIndex(-1);
  row.Combo->setEditText(Q(view.Text));
  row.Edit->setText(Q(view.Text));
  if (drop) SetComboDropWidth(row.Combo);
  row.Combo->setVisible(drop);
  row.Edit->setVisible(!drop);
  for (QWidget* w : std::initializer_list<QWidget*>{row.Combo, row.Edit, row.Picture, row.Clear, row.File})
    w->setEnabled(on);
  // The preview is read again just when the file name differs from the one shown. An empty name
  // always enters and clears the picture. Shown is set before loading, so a file without a preview
  // is not tried again at every Refresh.
  if (view.PreviewFile != row.Shown || view.PreviewFile.empty()) {
    row.Shown = view.PreviewFile;
    // The image has the size of the label inside its frame, and at least 1 by 1, because a QImage
    // of zero size is null.
    QImage image(row.Picture->contentsRect().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    if (!view.PreviewFile.empty() && GetFilePreviewBMP(view.PreviewFile, image)) {
      row.Picture->setPixmap(QPixmap::fromImage(image));
    } else {
      row.Picture->clear();
    }
  }
}

void TFormHolesFRG::RefreshFast() {
  // The box only shows the name.
  FFastCombo->clear();
  if (!FLogic.FastFragment().empty()) FFastCombo->addItem(Q(FLogic.FastFragment()));
  // Without a current fastener there is nothing to assign a fragment to, so the box and its
  // buttons are disabled.
  const bool on = FLogic.CurFast() != nullptr;
  FFastCombo->setEnabled(on);
  FFastClear->setEnabled(on);
  FFastFile->setEnabled(on);
  const std::string& file = FLogic.FastPreviewFile();
  // Leaves the preview as it is while the same file stays chosen, so a Refresh for another reason
  // does not reload it or reset its view.
  if (file == FPreviewShown && !file.empty()) return;
  FPreviewShown = file;
  TPictureMetafile mf;
  // A metafile with no width or height counts as no preview, and the box is cleared as for an
  // empty name or a failed read.
  if (!file.empty() && TRWFiles::GetFilePreviewWMF(file, mf) && mf.Width() > 0 && mf.Height() > 0) {
    FPreview->SetPicture(mf.Picture(), QSize(mf.Width(), mf.Height()));
    FPreview->ShowAll();
  } else {
    FPreview->ClearImage();
  }
}

void TFormHolesFRG::accept() {
  FLogic.Accept();
  QDialog::accept();
}

// The flag passed to the constructor selects the hole page here and the whole-fastener page in
// GetFastFRG; both work on the same kind of list.
bool TFormHolesFRG::GetHolesFRG(TOvFastSymbols& holeSymbols) {
  TFormHolesFRG form(holeSymbols, false);
  return form.exec() == QDialog::Accepted;
}

bool TFormHolesFRG::GetFastFRG(TOvFastSymbols& holeSymbols) {
  TFormHolesFRG form(holeSymbols, true);
  return form.exec() == QDialog::Accepted;
}

} // namespace orv
