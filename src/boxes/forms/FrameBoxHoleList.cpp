/*
 * Keeps a panel hole list and its on-screen grid in step. The list holds a pointer to its grid and
 * each filled grid row holds a pointer to its hole, so both directions work without index
 * bookkeeping. Edits in the frame go into the hole first, then ShowHoleList redraws the whole grid
 * from the list, which also renews the row pointers. SetHoleList must come first, because the
 * other methods do nothing useful until a list is set. The two free functions need only a list
 * with a grid, not the frame.
 */
#include "boxes/forms/FrameBoxHoleList.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>
#include <cmath>

#include "base/FiltrKlawChisla.h"
#include "base/Localization.h"
#include "base/NumberText.h"
#include "boxes/Boxes.BoxFurnCustom.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/BoxStringGrid.h"
#include "furniture/ParamFasteners.h"

namespace orv {

namespace {

std::string Tr(const char* s) {
  return TranslateStr(s);
}

// Diameter and depth must both reach 0.001 in size: d = 5 with h = 0 counts as no template. A null
// hole gives false too, so a true result lets callers use Hole() unchecked.
bool HasTemplate(TBoxPanelHole* hole) {
  THoleFastener* h = hole ? hole->Hole() : nullptr;
  return h && std::fabs(h->d) >= 0.001 && std::fabs(h->h) >= 0.001;
}

// The cast is unchecked, so whatever is stored as the list's grid has to be a TStringGrid.
TStringGrid* GridOf(TBoxPanelHoleList* list) {
  return list ? static_cast<TStringGrid*>(list->Grid()) : nullptr;
}

} // namespace

void ShowHoleList(TBoxPanelHoleList* list, const std::string& x, const std::string& y) {
  TStringGrid* grid = GridOf(list);
  if (!grid) return;
  // Without the blocker each SetCell would raise cellChanged, and the frame's CellChanged would
  // write back and redraw in the middle of this redraw.
  const QSignalBlocker block(grid);
  // The header and one blank row stay even for an empty list; CellChanged uses that blank row to
  // create the first hole.
  grid->SetRowCount(2);
  for (int c = 0; c < grid->ColCount(); ++c)
    grid->SetCell(c, 1, "");
  grid->SetObject(1, nullptr);
  grid->SetCell(0, 0, "N");
  grid->SetCell(1, 0, x.empty() ? "X" : x);
  grid->SetCell(2, 0, y.empty() ? "Y" : y);
  grid->SetCell(3, 0, "D");
  grid->SetCell(4, 0, "H");
  for (int i = 0; i < list->Count(); ++i) {
    TBoxPanelHole& hole = list->Items(i);
    // Row 0 is the header, so the hole at index 2 goes to row 3, shows number 3 and makes the grid
    // four rows high.
    int row = i + 1;
    if (row >= grid->RowCount()) grid->SetRowCount(row + 1);
    grid->SetObject(row, &hole);
    grid->SetCell(0, row, std::to_string(i + 1));
    THoleFastener* h = hole.Hole();
    grid->SetCell(1, row, h ? ChisloToStr(h->x) : "");
    grid->SetCell(2, row, h ? ChisloToStr(h->y) : "");
    bool dh = HasTemplate(&hole);
    grid->SetCell(3, row, dh ? ChisloToStr(h->d) : "");
    grid->SetCell(4, row, dh ? ChisloToStr(h->h) : "");
  }
}

// A list without a grid has nothing to read back and counts as success.
bool SaveHoleList(TBoxPanelHoleList* list, std::vector<std::string>* errorList) {
  TStringGrid* grid = GridOf(list);
  if (!grid) return true;
  bool result = true;
  for (int r = 0; r < grid->RowCount(); ++r) {
    auto* hole = grid->ObjectAs<TBoxPanelHole>(r);
    if (!hole) continue;
    if (!HasTemplate(hole)) {
      if (errorList) errorList->push_back(Tr("Не выбрано крепежное отверстие"));
      // Stops at once: coordinates of the rows above are already stored, the rows below stay
      // unread.
      return false;
    }
    THoleFastener* h = hole->Hole();
    for (int col : {1, 2}) {
      double v = 0;
      if (!BoxStrToFloat(grid->Cell(col, r), v)) {
        if (errorList) errorList->push_back(Tr("Некорректный ввод параметров в таблице"));
        TBoxKernel::SetFocusControl(grid);
        v = 0;
        result = false;
      }
      (col == 1 ? h->x : h->y) = v;
    }
  }
  return result;
}

TFrmHoleList::TFrmHoleList(QWidget* parent) : QWidget(parent), FFilter(BoxFastFilterOf(pftBlindHole)) {
  auto* outer = new QVBoxLayout(this);
  GroupBoxHoles = new QGroupBox(QString::fromStdString(Tr("Отверстия в ...")), this);
  outer->addWidget(GroupBoxHoles);
  auto* layout = new QHBoxLayout(GroupBoxHoles);
  StringGridHoleList = new TStringGrid(5, 1, 1, GroupBoxHoles);
  const int widths[] = {22, 43, 43, 43, 43};
  for (int c = 0; c < 5; ++c)
    StringGridHoleList->setColumnWidth(c, widths[c]);
  StringGridHoleList->SetEditableColumns({1, 2});
  StringGridHoleList->SetEditing(true);
  StringGridHoleList->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(StringGridHoleList, 1);
  auto* side = new QVBoxLayout;
  ImageFast = new TBoxImage(GroupBoxHoles);
  side->addWidget(ImageFast, 1);
  RadioGroupHolesBase = new TRadioGroup(Tr("Базирование отверстий"), {Tr("Снизу"), Tr("Сверху")}, 1, GroupBoxHoles);
  RadioGroupHolesBase->SetItemIndex(0);
  side->addWidget(RadioGroupHolesBase);
  layout->addLayout(side);

  PopupMenuHolesList = new QMenu(this);
  ActionAdd = PopupMenuHolesList->addAction(QString::fromStdString(Tr("Добавить")));
  ActionDelete = PopupMenuHolesList->addAction(QString::fromStdString(Tr("Удалить")));
  connect(ActionAdd, &QAction::triggered, this, [this] { AddHole(); });
  connect(ActionDelete, &QAction::triggered, this, [this] { DeleteHole(); });
  connect(StringGridHoleList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // Set each time the menu opens, as the number of holes changes between openings.
    ActionDelete->setEnabled(CanDelete());
    PopupMenuHolesList->popup(StringGridHoleList->viewport()->mapToGlobal(pos));
  });
  connect(StringGridHoleList, &QTableWidget::cellChanged, this, [this](int r, int c) { CellChanged(r, c); });
  connect(StringGridHoleList, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
    // Diameter and depth come from the fastener and can't be typed, so a double-click there opens
    // the chooser instead.
    if (c == 3 || c == 4) ChooseFastener(r);
  });
  // idClicked comes only from a click, so setting the selector from code does not call
  // OnUpdateControls.
  connect(RadioGroupHolesBase->Buttons(), &QButtonGroup::idClicked, this, [this](int) {
    if (OnUpdateControls) OnUpdateControls();
  });
}

// Only the pointer is kept: pass null or another list before the shown one is destroyed.
void TFrmHoleList::SetHoleList(TBoxPanelHoleList* list) {
  FHoleList = list;
  if (!list) {
    // Nothing shown: no row may keep a hole of the list shown before.
    const QSignalBlocker block(StringGridHoleList);
    for (int r = 0; r < StringGridHoleList->RowCount(); ++r)
      StringGridHoleList->SetObject(r, nullptr);
    StringGridHoleList->SetRowCount(2);
    for (int c = 0; c < StringGridHoleList->ColCount(); ++c)
      StringGridHoleList->SetCell(c, 1, "");
    return;
  }
  // Must precede ShowHoleList, which finds the grid through the list.
  list->SetGrid(StringGridHoleList);
  ShowHoleList(list, FX, FY);
}

// An empty name falls back to "X" or "Y" in the header. With no list set the names are just kept
// for the next SetHoleList.
void TFrmHoleList::SetXY(const std::string& x, const std::string& y) {
  FX = x;
  FY = y;
  ShowHoleList(FHoleList, FX, FY);
}

void TFrmHoleList::CellChanged(int row, int col) {
  if (!FHoleList || (col != 1 && col != 2) || row < 1) return;
  double v = 0;
  // Text that is not a number stays in the cell and the hole keeps its old coordinate.
  if (!BoxStrToFloat(StringGridHoleList->Cell(col, row), v)) return;
  auto* hole = StringGridHoleList->ObjectAs<TBoxPanelHole>(row);
  // Typing a coordinate into the blank row of an empty list creates its first hole.
  if (!hole && row == 1 && FHoleList->Count() == 0) {
    hole = &FHoleList->AddNew();
    StringGridHoleList->SetObject(row, hole);
  }
  if (!hole || !hole->Hole()) return;
  (col == 1 ? hole->Hole()->x : hole->Hole()->y) = v;
  ShowHoleList(FHoleList, FX, FY);
}

bool TFrmHoleList::CanDelete() const {
  return FHoleList && FHoleList->Count() > 0;
}

void TFrmHoleList::AddHole() {
  if (!FHoleList) return;
  FHoleList->AddNew();
  ShowHoleList(FHoleList, FX, FY);
}

void TFrmHoleList::DeleteHole() {
  if (!FHoleList) return;
  auto* hole = StringGridHoleList->ObjectAs<TBoxPanelHole>(StringGridHoleList->Row());
  // The hole is looked up by address; a row without one deletes nothing. The loop must end after
  // Delete, since the pointer is no longer usable.
  for (int i = 0; hole && i < FHoleList->Count(); ++i)
    if (&FHoleList->Items(i) == hole) {
      FHoleList->Delete(i);
      break;
    }
  ShowHoleList(FHoleList, FX, FY);
}

void TFrmHoleList::ChooseFastener(int row) {
  auto* hole = StringGridHoleList->ObjectAs<TBoxPanelHole>(row);
  if (!hole) return;
  std::unique_ptr<TParamFastener> chosen = TBoxKernel::SelectFast(hole->Fast(), FFilter);
  if (!chosen) return;
  // Read before SetFast, which changes the template: a hole at 37, 9.5 stays there whichever
  // fastener is chosen.
  double x = hole->Hole() ? hole->Hole()->x : 0, y = hole->Hole() ? hole->Hole()->y : 0;
  hole->SetFast(std::move(chosen));
  if (THoleFastener* h = hole->Hole()) {
    h->x = x;
    h->y = y;
  }
  ShowHoleList(FHoleList, FX, FY);
}

// Coordinates are not read here, as CellChanged stores them while they are typed. If rows 1 and 3
// lack a template, two messages are added and row 3 ends up selected.
bool TFrmHoleList::SaveParams(std::vector<std::string>* errorList) {
  bool result = true;
  for (int r = 0; r < StringGridHoleList->RowCount(); ++r) {
    auto* hole = StringGridHoleList->ObjectAs<TBoxPanelHole>(r);
    if (!hole || HasTemplate(hole)) continue;
    if (errorList) errorList->push_back(Tr("Не выбран крепеж"));
    TBoxKernel::SetFocusControl(StringGridHoleList);
    StringGridHoleList->Select(1, r);
    result = false;
  }
  return result;
}

} // namespace orv
