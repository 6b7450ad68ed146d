/*
 * Edits the guide rail sizes of one drawer on working copies: LoadParams clones the sizes and the
 * two fasteners out of the drawer's parameters, and SaveParams checks the copies and writes them
 * back. FRails owns the cloned sizes, while the rows of the sizes grid, FCurRail and the hole
 * frames only point into it, so ShowSizes has to run after a change of that list. Choosing a row
 * leads to ShowRail, which fills the pages for that size. The hole lengths typed there go back
 * into the current size when their grid loses the focus.
 */
#include "boxes/forms/FrameBoxGuideRails.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "base/NumberText.h"
#include "base/OrvUtils.h"
#include "base/forms/FileDialogs.h"
#include "boxes/Boxes.BoxFurnCustom.h"
#include "boxes/Boxes.Classes.Routines.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/BoxStringGrid.h"
#include "boxes/forms/FrameBoxHoleList.h"
#include "formats/XBSFormat.h"
#include "furniture/ParamFasteners.h"

namespace orv {

namespace {

std::string Tr(const char* s) {
  return TranslateStr(s);
}
QString QTr(const char* s) {
  return QString::fromStdString(TranslateStr(s));
}

// Copies through a document in memory, so the clone holds just what SaveTo writes and LoadFrom
// reads back. A field added to the rail has to go through both, or it is lost here and in
// SaveParams, which copies the same way.
std::unique_ptr<TBoxGuideRail> CloneRail(const TBoxGuideRail& src) {
  auto rail = std::make_unique<TBoxGuideRail>();
  TXBSDoc doc;
  src.SaveTo(&doc);
  rail->LoadFrom(&doc);
  return rail;
}

// The hint is translated, while the text is a UTF-8 symbol shown as it is.
QToolButton* Tool(QWidget* parent, const char* hint, const char* text) {
  auto* b = new QToolButton(parent);
  b->setToolTip(QTr(hint));
  b->setText(QString::fromUtf8(text));
  return b;
}

// Several grids are made without a parent; the group box becomes their parent here, so Qt deletes
// them together with the frame.
QWidget* Titled(QWidget* parent, const char* caption, QWidget* inner) {
  auto* g = new QGroupBox(QTr(caption), parent);
  auto* l = new QVBoxLayout(g);
  inner->setParent(g);
  l->addWidget(inner);
  return g;
}

} // namespace

// MaterialChooser starts as SelectBaseHardware but is an ordinary callable, so the source of the
// material name can be replaced without touching SelectMaterial.
TFrmBoxGuideRails::TFrmBoxGuideRails(QWidget* parent) : QWidget(parent), MaterialChooser(&SelectBaseHardware) {
  auto* main = new QHBoxLayout(this);
  // The sizes.
  auto* sizesBox = new QGroupBox(QTr("Типоразмеры"), this);
  auto* sizesLayout = new QVBoxLayout(sizesBox);
  auto* buttons = new QHBoxLayout;
  ButtonUp = Tool(sizesBox, "Переместить вверх", "↑");
  ButtonDown = Tool(sizesBox, "Переместить вниз", "↓");
  ButtonAdd = Tool(sizesBox, "Добавить", "+");
  ButtonInsert = Tool(sizesBox, "Вставить", "⤵");
  ButtonDelete = Tool(sizesBox, "Удалить", "−");
  for (QToolButton* b : {ButtonUp, ButtonDown, ButtonAdd, ButtonInsert, ButtonDelete})
    buttons->addWidget(b);
  sizesLayout->addLayout(buttons);
  StringGridSizesList = new TStringGrid(2, 1, 1, sizesBox);
  StringGridSizesList->setColumnWidth(0, 35);
  StringGridSizesList->setColumnWidth(1, 83);
  StringGridSizesList->SetCell(0, 0, "N");
  StringGridSizesList->SetCell(1, 0, Tr("Длина"));
  StringGridSizesList->SetEditing(true);
  // Mouse presses on cells are delivered to the viewport, not to the table, so the filter has to
  // sit on the viewport. The hole grids further down are filtered themselves, because there the
  // focus event is wanted.
  StringGridSizesList->viewport()->installEventFilter(this);
  sizesLayout->addWidget(StringGridSizesList, 1);
  main->addWidget(sizesBox);
  PopupMenuRails = new QMenu(this);
  ActionRailAdd = PopupMenuRails->addAction(QTr("Добавить"));
  ActionRailInsert = PopupMenuRails->addAction(QTr("Вставить"));
  ActionRailDelete = PopupMenuRails->addAction(QTr("Удалить"));
  ActionRailFillDown = PopupMenuRails->addAction(QTr("Заполнить вниз")); // has no effect

  // The current size.
  auto* railBox = new QGroupBox(QTr("Параметры типоразмера"), this);
  auto* railLayout = new QVBoxLayout(railBox);
  PageControlGuidRailsHoles = new QTabWidget(railBox);
  railLayout->addWidget(PageControlGuidRailsHoles, 1);

  TabSheetHolesNiche = new QWidget;
  {
    auto* l = new QVBoxLayout(TabSheetHolesNiche);
    StringGridHolesNiche = new TStringGrid(11, 1, 1);
    l->addWidget(Titled(TabSheetHolesNiche, "Список длин", StringGridHolesNiche));
    ImageSec = new TBoxImage(TabSheetHolesNiche);
    Label2 = new QLabel(TabSheetHolesNiche);
    l->addWidget(ImageSec, 1);
    l->addWidget(Label2);
    StringGridRailNicheFast = new TStringGrid(2, 1, 0);
    // The tag tells the shared fastener handlers which copy is meant: 1 is FFastGuideRailsNiche, 2
    // is FFastGuideRailsBox. ChooseRailFastener and DeleteRailFastener ignore other values.
    StringGridRailNicheFast->Tag = 1;
    l->addWidget(Titled(TabSheetHolesNiche, "Крепеж системы выдвижения", StringGridRailNicheFast));
  }
  PageControlGuidRailsHoles->addTab(TabSheetHolesNiche, QTr("Рассверловка боковин секции"));

  TabSheetHolesBox = new QWidget;
  {
    auto* l = new QVBoxLayout(TabSheetHolesBox);
    Image1 = new TBoxImage(TabSheetHolesBox);
    l->addWidget(Image1, 1);
    CheckBoxBokBazaFas = new QCheckBox(QTr("Базирование от фасада"), TabSheetHolesBox);
    l->addWidget(CheckBoxBokBazaFas);
    StringGridRailBoxFast = new TStringGrid(2, 1, 0);
    StringGridRailBoxFast->Tag = 2;
    l->addWidget(Titled(TabSheetHolesBox, "Крепеж системы выдвижения", StringGridRailBoxFast));
    StringGridHolesBox = new TStringGrid(11, 1, 1);
    l->addWidget(Titled(TabSheetHolesBox, "Список длин", StringGridHolesBox));
  }
  PageControlGuidRailsHoles->addTab(TabSheetHolesBox, QTr("Рассверловка боковин ящика"));

  TabSheetHolesSidePlast = new QWidget;
  {
    auto* l = new QVBoxLayout(TabSheetHolesSidePlast);
    FrmHolesSidePlast = new TFrmHoleList(TabSheetHolesSidePlast);
    FrmHolesSideTorec = new TFrmHoleList(TabSheetHolesSidePlast);
    FrmHolesSidePlast->GroupBoxHoles->setTitle(QTr("Отверстия в пласти боковин"));
    FrmHolesSideTorec->GroupBoxHoles->setTitle(QTr("Отверстия в торце боковин"));
    for (TFrmHoleList* f : {FrmHolesSidePlast, FrmHolesSideTorec}) {
      f->RadioGroupHolesBase->SetItem(0, Tr("от задней пласти фасада"));
      f->RadioGroupHolesBase->SetItem(1, Tr("от задней стенки"));
      // The frame calls back here so that its picture follows the chosen base of the holes.
      f->OnUpdateControls = [this] { SetSidePictures(); };
      l->addWidget(f);
    }
  }
  PageControlGuidRailsHoles->addTab(TabSheetHolesSidePlast, QTr("Рассверловка боковин ящика"));
  PageControlGuidRailsHoles->setCurrentIndex(0);

  auto* railButtons = new QHBoxLayout;
  ButtonCopyParams = Tool(railBox, "Копировать параметры", "❐");
  ButtonPasteParams = Tool(railBox, "Вставить параметры", "⎀");
  railButtons->addWidget(ButtonCopyParams);
  railButtons->addWidget(ButtonPasteParams);
  railLayout->addLayout(railButtons);
  auto* matBox = new QGroupBox(QTr("Наименование по базе материалов"), railBox);
  auto* matLayout = new QHBoxLayout(matBox);
  EditRailMaterial = new QLineEdit(matBox);
  EditRailMaterial->setReadOnly(true);
  ButtonSelectMaterial = Tool(matBox, "Выбрать материал", "…");
  matLayout->addWidget(EditRailMaterial, 1);
  matLayout->addWidget(ButtonSelectMaterial);
  railLayout->addWidget(matBox);
  main->addWidget(railBox, 1);

  PopupMenuFastDelete = new QMenu(this);
  QAction* choose = PopupMenuFastDelete->addAction(QTr("Выбрать..."));
  QAction* remove = PopupMenuFastDelete->addAction(QTr("Удалить"));
  // One menu serves both fastener grids, so the commands read the tag when they run, not when they
  // are connected.
  connect(choose, &QAction::triggered, this, [this] { ChooseRailFastener(FFastMenuTag); });
  connect(remove, &QAction::triggered, this, [this] { DeleteRailFastener(FFastMenuTag); });

  // Commands.
  connect(ButtonAdd, &QToolButton::clicked, this, [this] { AddRail(); });
  connect(ButtonInsert, &QToolButton::clicked, this, [this] { InsertRail(); });
  connect(ButtonDelete, &QToolButton::clicked, this, [this] { DeleteRail(); });
  connect(ButtonUp, &QToolButton::clicked, this, [this] { MoveRailUp(); });
  connect(ButtonDown, &QToolButton::clicked, this, [this] { MoveRailDown(); });
  connect(ActionRailAdd, &QAction::triggered, this, [this] { AddRail(); });
  connect(ActionRailInsert, &QAction::triggered, this, [this] { InsertRail(); });
  connect(ActionRailDelete, &QAction::triggered, this, [this] { DeleteRail(); });
  connect(ButtonCopyParams, &QToolButton::clicked, this, [this] { CopyRailParams(); });
  connect(ButtonPasteParams, &QToolButton::clicked, this, [this] { PasteRailParams(); });
  connect(ButtonSelectMaterial, &QToolButton::clicked, this, [this] { SelectMaterial(); });
  connect(StringGridSizesList, &QTableWidget::cellChanged, this, [this](int r, int c) { SizesCellChanged(r, c); });
  connect(StringGridSizesList, &QTableWidget::currentCellChanged, this,
          [this](int r, int c, int, int) { SizesCurrentChanged(r, c); });
  StringGridSizesList->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu changes the list of sizes, so it stays closed while the frame is read-only.
  connect(StringGridSizesList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (!FReadOnlyControls) PopupMenuRails->popup(StringGridSizesList->viewport()->mapToGlobal(pos));
  });
  connect(CheckBoxBokBazaFas, &QCheckBox::toggled, this,
          [this](bool on) { TBoxKernel::LoadImageR(Image1, on ? "SVERBOKFAS" : "SVERBOKZAD"); });
  for (TStringGrid* g : {StringGridRailNicheFast, StringGridRailBoxFast}) {
    connect(g, &QTableWidget::cellDoubleClicked, this, [this, g](int, int) { ChooseRailFastener(g->Tag); });
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& pos) {
      // Has to be set before the menu opens, since its commands find their grid only through this
      // tag.
      FFastMenuTag = g->Tag;
      PopupMenuFastDelete->popup(g->viewport()->mapToGlobal(pos));
    });
  }
  for (TStringGrid* g : {StringGridHolesNiche, StringGridHolesBox}) {
    g->SetEditing(true);
    g->installEventFilter(this);
  }
}

TFrmBoxGuideRails::~TFrmBoxGuideRails() = default;

// Catches two things the grids' signals do not give: the focus leaving a hole grid, which stores
// its lengths, and a left or right press in the sizes grid, which is passed to GridMouseToCell
// with its position. The event is not swallowed but goes on to the base class, so the grids still
// handle it.
bool TFrmBoxGuideRails::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == StringGridHolesNiche || watched == StringGridHolesBox)
      HoleSizesExit(static_cast<TStringGrid*>(watched));
  } else if (event->type() == QEvent::MouseButtonPress && watched == StringGridSizesList->viewport()) {
    auto* m = static_cast<QMouseEvent*>(event);
    if (m->button() == Qt::LeftButton || m->button() == Qt::RightButton)
      GridMouseToCell(StringGridSizesList, m->position().toPoint().x(), m->position().toPoint().y());
  }
  return QWidget::eventFilter(watched, event);
}

// Reads the tab's own visible flag, which does not depend on the tab being the current one.
// SaveParams uses it to leave out the checks of hidden pages.
bool TFrmBoxGuideRails::PageShown(QWidget* page) const {
  return PageControlGuidRailsHoles->isTabVisible(PageControlGuidRailsHoles->indexOf(page));
}

void TFrmBoxGuideRails::SetPageShown(QWidget* page, bool shown) {
  PageControlGuidRailsHoles->setTabVisible(PageControlGuidRailsHoles->indexOf(page), shown);
}

// Compares addresses, not contents, so two sizes of equal length stay distinct. Gives -1 for a
// null pointer too, as FRails holds no empty entries.
int TFrmBoxGuideRails::IndexOf(const TBoxGuideRail* rail) const {
  for (size_t i = 0; i < FRails.size(); ++i)
    if (FRails[i].get() == rail) return static_cast<int>(i);
  return -1;
}

// Goes through the object of the current row instead of the row number, so the blank row of an
// empty list gives -1 and not 0.
int TFrmBoxGuideRails::CurrentIndex() const {
  return IndexOf(StringGridSizesList->ObjectAs<TBoxGuideRail>(StringGridSizesList->Row()));
}

void TFrmBoxGuideRails::ShowFastener(TStringGrid* grid, const TParamFastener* fast) {
  ShowHoleInGrid(grid, fast);
}

// Item 1 of the radio group is the back wall; any other index shows the facade picture.
void TFrmBoxGuideRails::SetSidePictures() {
  TBoxKernel::LoadImageR(FrmHolesSidePlast->ImageFast, FrmHolesSidePlast->RadioGroupHolesBase->ItemIndex() == 1
                                                           ? "StandHolesSidePlastBaseBack"
                                                           : "StandHolesSidePlastBaseFacade");
  TBoxKernel::LoadImageR(FrmHolesSideTorec->ImageFast, FrmHolesSideTorec->RadioGroupHolesBase->ItemIndex() == 1
                                                           ? "StandHolesSideTorecBaseBack"
                                                           : "StandHolesSideTorecBaseFacade");
}

// The parameters must not be null, and they must stay alive until the last SaveParams, because
// their address is kept. Everything else is copied, so edits reach the drawer only through
// SaveParams.
void TFrmBoxGuideRails::LoadParams(TBoxParamsCustom* params, bool enabledBox) {
  FParamsAdr = params;
  // The frames point at hole lists owned by the rails, so they let go of them before the rails are
  // freed.
  FrmHolesSidePlast->SetHoleList(nullptr);
  FrmHolesSideTorec->SetHoleList(nullptr);
  FRails.clear();
  FCurRail = nullptr;
  const TBoxWidthList& src = params->BoxWidthList();
  for (int i = 0; i < src.Count(); ++i)
    FRails.push_back(CloneRail(src.Items(i)));
  FActiveIndex = src.ActiveIndex();
  FCurrentWidth = src.FCurrentWidth;
  const TParamFastener* niche = params->Fasts().GuideRails();
  // The drawer keeps its own fastener; a missing one is held as null and shown as an empty grid.
  FFastGuideRailsNiche = niche ? niche->MakeCopy() : nullptr;
  ShowFastener(StringGridRailNicheFast, FFastGuideRailsNiche.get());
  const TParamFastener* box = params->Fasts().GuideRailsBox();
  FFastGuideRailsBox = box ? box->MakeCopy() : nullptr;
  ShowFastener(StringGridRailBoxFast, FFastGuideRailsBox.get());
  ShowSizes(1);
  CheckBoxBokBazaFas->setChecked(src.FBoxSizesFromFacade);
  // setChecked emits toggled only when the state changes, so the picture is loaded here as well
  // for the case where it stays the same.
  TBoxKernel::LoadImageR(Image1, CheckBoxBokBazaFas->isChecked() ? "SVERBOKFAS" : "SVERBOKZAD");
  if (BoxHasFacade(params)) {
    TBoxKernel::LoadImageR(ImageSec, "NaprBokFacade");
    Label2->setText(QTr("Размеры задаются от задней пласти фасада"));
  } else {
    TBoxKernel::LoadImageR(ImageSec, "NaprBokSys");
    Label2->setText(QTr("Размеры задаются от передней пласти передней панели"));
  }
  // Item 0 counts from the facade and item 1 from the back wall; SaveParams reads the index back
  // with the same meaning.
  FrmHolesSidePlast->RadioGroupHolesBase->SetItemIndex(src.FSizesSideHolesPlastFromFacade ? 0 : 1);
  FrmHolesSideTorec->RadioGroupHolesBase->SetItemIndex(src.FSizesSideHolesTorecFromFacade ? 0 : 1);
  SetSidePictures();
  SetReadOnlyControls(!enabledBox);
}

// Rebuilds the grid from FRails and makes the given row current. Rows count from 1 below the
// header, so row r shows FRails[r - 1]. The row may lie out of range: with 3 sizes, 5 becomes 3
// and 0 becomes 1.
void TFrmBoxGuideRails::ShowSizes(int row) {
  {
    const QSignalBlocker block(StringGridSizesList);
    FShowing = true;
    // A header and one row per size, but at least 2 rows: 3 sizes give 4 rows, and an empty list
    // gives the header and one blank row.
    StringGridSizesList->SetRowCount(std::max<int>(static_cast<int>(FRails.size()) + 1, 2));
    StringGridSizesList->SetCell(1, 0, Tr("Длина"));
    // Row 1 is wiped first, because with no sizes the loop below does not reach it and it would
    // keep the text and pointer of a size already gone.
    StringGridSizesList->SetCell(0, 1, "");
    StringGridSizesList->SetCell(1, 1, "");
    StringGridSizesList->SetObject(1, nullptr);
    for (size_t i = 0; i < FRails.size(); ++i) {
      int r = static_cast<int>(i) + 1;
      StringGridSizesList->SetObject(r, FRails[i].get());
      StringGridSizesList->SetCell(0, r, std::to_string(r));
      StringGridSizesList->SetCell(1, r, ChisloToStr(FRails[i]->FWidth));
    }
    FShowing = false;
  }
  if (FRails.empty()) {
    ShowRail(nullptr);
    return;
  }
  row = std::clamp(row, 1, static_cast<int>(FRails.size()));
  {
    // The selection is made silently, so ShowRail is called directly afterwards and runs once,
    // even if the current cell did not change.
    const QSignalBlocker block(StringGridSizesList);
    StringGridSizesList->Select(1, row);
  }
  ShowRail(FRails[static_cast<size_t>(row - 1)].get());
}

// Only the length column counts as choosing a size. In the number column the pages are emptied and
// FCurRail becomes null, so the commands that work on it do nothing.
void TFrmBoxGuideRails::SizesCurrentChanged(int row, int col) {
  if (FShowing) return;
  auto* rail = StringGridSizesList->ObjectAs<TBoxGuideRail>(row);
  ShowRail(col == 1 ? rail : nullptr);
}

// Stores a typed length in its size at once. Text that is not a number gives 0 but stays in the
// cell, where SaveParams finds it and refuses it.
void TFrmBoxGuideRails::SizesCellChanged(int row, int col) {
  if (FShowing || col != 1) return;
  auto* rail = StringGridSizesList->ObjectAs<TBoxGuideRail>(row);
  if (!rail) return;
  double v = 0;
  if (!BoxStrToFloat(StringGridSizesList->Cell(1, row), v)) v = 0;
  rail->FWidth = v;
}

// Column 0 is the caption and columns 1 to 10 hold the lengths, headed by the prefix and a number,
// such as L1 to L10. The cells are blanked first, so a shorter list leaves nothing behind from the
// size shown before.
void TFrmBoxGuideRails::ShowHoleSizes(TStringGrid* grid, const TBoxGuideRailHoleList* list, const std::string& prefix) {
  grid->SetColCount(11);
  grid->SetRowCount(2);
  grid->SetCell(0, 1, Tr("Длина"));
  grid->setColumnWidth(0, 80);
  for (int c = 1; c <= 10; ++c) {
    grid->setColumnWidth(c, 40);
    grid->SetCell(c, 0, prefix + std::to_string(c));
    grid->SetCell(c, 1, "");
  }
  if (!list) return;
  for (size_t i = 0; i < list->FSizes.size() && i < 10; ++i)
    grid->SetCell(static_cast<int>(i) + 1, 1, ChisloToStr(list->FSizes[i]));
}

// Makes the rail current and fills the pages from it; null empties them. The hole frames receive
// pointers to the rail's own lists, so the rail has to outlive its display.
void TFrmBoxGuideRails::ShowRail(TBoxGuideRail* rail) {
  FCurRail = rail;
  if (!rail) {
    EditRailMaterial->clear();
    ShowHoleSizes(StringGridHolesNiche, nullptr, "L");
    ShowHoleSizes(StringGridHolesBox, nullptr, "X");
    FrmHolesSidePlast->SetHoleList(nullptr);
    FrmHolesSideTorec->SetHoleList(nullptr);
    return;
  }
  EditRailMaterial->setText(QString::fromStdString(rail->FMaterial->GetFormatMaterial()));
  ShowHoleSizes(StringGridHolesNiche, rail->FHolesNiche.get(), "L");
  ShowHoleSizes(StringGridHolesBox, rail->FHolesBox.get(), "X");
  FrmHolesSidePlast->SetHoleList(rail->FHolesSidePlast.get());
  FrmHolesSidePlast->SetXY("L", "Y");
  FrmHolesSideTorec->SetHoleList(rail->FHolesSideTorec.get());
  FrmHolesSideTorec->SetXY("L", "X");
}

// Rebuilds the list from the cells. A cell that is not a number is skipped and the later ones move
// up: 32, "abc", 96 is stored as 32, 96 and is shown in columns 1 and 2 the next time.
void TFrmBoxGuideRails::HoleSizesExit(TStringGrid* grid) {
  if (!FCurRail) return;
  TBoxGuideRailHoleList* list = grid == StringGridHolesNiche ? FCurRail->FHolesNiche.get()
                                : grid == StringGridHolesBox ? FCurRail->FHolesBox.get()
                                                             : nullptr;
  if (!list) return;
  list->FSizes.clear();
  for (int c = 1; c <= 10 && c < grid->ColCount(); ++c) {
    double v = 0;
    if (BoxStrToFloat(grid->Cell(c, 1), v)) list->FSizes.push_back(v);
  }
}

// The new size goes to the end and becomes current, its row being equal to the new count.
void TFrmBoxGuideRails::AddRail() {
  auto rail = std::make_unique<TBoxGuideRail>();
  FRails.push_back(std::move(rail));
  ShowSizes(static_cast<int>(FRails.size()));
  ActionRailDelete->setEnabled(true);
}

// The new size takes the place of the current one and pushes it down, so the same row number now
// shows the new size: with row 2 current it goes in at index 1, and row 2 is selected again. With
// no current size it goes to the front.
void TFrmBoxGuideRails::InsertRail() {
  int row = StringGridSizesList->Row();
  int at = std::clamp(CurrentIndex(), 0, static_cast<int>(FRails.size()));
  if (CurrentIndex() < 0) at = 0;
  FRails.insert(FRails.begin() + at, std::make_unique<TBoxGuideRail>());
  ShowSizes(std::max(row, 1));
  ActionRailDelete->setEnabled(true);
}

void TFrmBoxGuideRails::DeleteRail() {
  int i = CurrentIndex();
  if (i < 0) return;
  // The hole frames may show the holes of the size that goes.
  FrmHolesSidePlast->SetHoleList(nullptr);
  FrmHolesSideTorec->SetHoleList(nullptr);
  // The current size is about to be freed, and ShowSizes sets the pointer anew.
  FCurRail = nullptr;
  FRails.erase(FRails.begin() + i);
  // The index of the deleted size equals the row above it: deleting row 3 has i = 2 and selects
  // row 2. Deleting row 1 stays on row 1, and ShowSizes copes with a list that became empty.
  ShowSizes(std::max(i, 1));
  ActionRailDelete->setEnabled(true);
}

void TFrmBoxGuideRails::MoveRailDown() {
  int i = CurrentIndex();
  if (i < 0 || i + 1 >= static_cast<int>(FRails.size())) return;
  std::swap(FRails[static_cast<size_t>(i)], FRails[static_cast<size_t>(i) + 1]);
  // The moved size now has index i + 1, which is row i + 2, so the selection follows it: from row
  // 1, i = 0, to row 2.
  ShowSizes(i + 2);
}

void TFrmBoxGuideRails::MoveRailUp() {
  int i = CurrentIndex();
  if (i <= 0) return;
  std::swap(FRails[static_cast<size_t>(i)], FRails[static_cast<size_t>(i) - 1]);
  // The size now has index i - 1, which is row i, so here too the selection follows it.
  ShowSizes(i);
}

// Keeps a clone rather than a pointer, so the copied values survive later edits or deletion of
// their source. LoadParams leaves the clone alone, so it can still be pasted after another drawer
// is loaded.
void TFrmBoxGuideRails::CopyRailParams() {
  if (FCurRail) FBoxGuideRail = CloneRail(*FCurRail);
}

void TFrmBoxGuideRails::PasteRailParams() {
  if (!FBoxGuideRail || !FCurRail) return;
  FCurRail->AssignWithoutMat(*FBoxGuideRail);
  // The assignment changes only the data, so the pages are filled again from it.
  ShowRail(FCurRail);
}

void TFrmBoxGuideRails::SelectMaterial() {
  if (!FCurRail || !MaterialChooser) return;
  std::string name = MaterialChooser();
  // An empty name means that nothing was chosen, and the old material stays.
  if (name.empty()) return;
  FCurRail->FMaterial->FMaterialName = name;
  ShowRail(FCurRail);
}

// Replaces the working copy only; the drawer gets the new fastener in SaveParams. The choice is
// limited to the three kinds in the filter, and a null result leaves the present fastener in
// place.
void TFrmBoxGuideRails::ChooseRailFastener(int tag) {
  if (tag != 1 && tag != 2) return;
  std::unique_ptr<TParamFastener>& copy = tag == 1 ? FFastGuideRailsNiche : FFastGuideRailsBox;
  std::unique_ptr<TParamFastener> chosen = TBoxKernel::SelectFast(
      copy.get(), BoxFastFilterOf(pftScrew) | BoxFastFilterOf(pftHole) | BoxFastFilterOf(pftBlindHole));
  if (!chosen) return;
  copy = std::move(chosen); // the replaced copy is freed here
  ShowFastener(tag == 1 ? StringGridRailNicheFast : StringGridRailBoxFast, copy.get());
}

// Empties the working copy and its grid. SaveParams then reports the fastener as missing if there
// are holes that need it.
void TFrmBoxGuideRails::DeleteRailFastener(int tag) {
  if (tag != 1 && tag != 2) return;
  (tag == 1 ? FFastGuideRailsNiche : FFastGuideRailsBox).reset();
  ShowFastener(tag == 1 ? StringGridRailNicheFast : StringGridRailBoxFast, nullptr);
}

// Checks first and writes second: a bad length returns before the drawer's sizes and fasteners are
// touched. A missing fastener is found only after the sizes are written, so that false result
// comes with the new sizes already in the drawer. The error list may be null, and then only the
// result tells of a failure.
bool TFrmBoxGuideRails::SaveParams(std::vector<std::string>* errorList) {
  bool result = true;
  auto add = [errorList](const char* text) {
    if (errorList) errorList->push_back(Tr(text));
  };
  bool sizesFromFacade = CheckBoxBokBazaFas->isChecked();
  // The frames' input is taken into the rails' hole lists before those rails are copied to the
  // drawer below.
  if (PageShown(TabSheetHolesSidePlast)) {
    FrmHolesSidePlast->SaveParams(errorList);
    FrmHolesSideTorec->SaveParams(errorList);
  }
  bool plastFromFacade = FrmHolesSidePlast->RadioGroupHolesBase->ItemIndex() == 0;
  bool torecFromFacade = FrmHolesSideTorec->RadioGroupHolesBase->ItemIndex() == 0;
  // Adds only the message. The result turns false in the loop below, which stops at the blank row
  // that ShowSizes keeps for an empty list.
  if (FRails.empty()) add("Не создано ни одной длины");
  // Checks the text of the cells, not FWidth, and stops at the first row without a positive
  // number, which is selected for the user.
  for (int r = 1; r < StringGridSizesList->RowCount(); ++r) {
    double v = 0;
    if (BoxStrToFloat(StringGridSizesList->Cell(1, r), v) && v > 0) continue;
    StringGridSizesList->Select(1, r);
    add("Не задано значение длины");
    TBoxKernel::SetFocusControl(StringGridSizesList);
    result = false;
    break;
  }
  if (!result || !FParamsAdr) return result;

  // The sizes sorted by length. The rail that was active stays active: its
  // holes, material and depth belong together.
  TBoxGuideRail* active = FActiveIndex >= 0 && FActiveIndex < static_cast<int>(FRails.size())
                              ? FRails[static_cast<size_t>(FActiveIndex)].get()
                              : nullptr;
  double currentWidth = FCurrentWidth;
  // Lengths that differ by no more than 0.001 count as equal and keep their order, so 450.0005
  // followed by 450 is not swapped.
  std::stable_sort(FRails.begin(), FRails.end(),
                   [](const auto& a, const auto& b) { return a->FWidth < b->FWidth - 0.001; });
  TBoxWidthList& target = FParamsAdr->BoxWidthList();
  // The drawer's list is filled anew with copies, so the frame's rails stay its own and can be
  // edited further after saving.
  target.Clear();
  for (const auto& rail : FRails) {
    TBoxGuideRail& item = target.AddNew();
    TXBSDoc doc;
    rail->SaveTo(&doc);
    item.LoadFrom(&doc);
  }
  target.FBoxSizesFromFacade = sizesFromFacade;
  target.FSizesSideHolesPlastFromFacade = plastFromFacade;
  target.FSizesSideHolesTorecFromFacade = torecFromFacade;
  // The pointer taken before the sort is looked up again after it: with lengths 500, 300, 400 and
  // index 0 active, the 500 ends up at index 2. An index that matched no size is passed on
  // unchanged.
  int newActive = active ? IndexOf(active) : FActiveIndex;
  FActiveIndex = newActive;
  target.SetActiveIndex(newActive);
  // Written after SetActiveIndex, so the width read by LoadParams is the one that remains.
  target.FCurrentWidth = currentWidth;
  // The sort moved the sizes, so the row texts and pointers are set again. The row number is kept,
  // and it may now show another size.
  ShowSizes(StringGridSizesList->Row());

  // Adds up the hole lengths of all sizes, because one fastener serves them all and is required as
  // soon as a single size has a hole.
  auto countHoles = [this](bool niche) {
    size_t n = 0;
    for (const auto& rail : FRails)
      n += (niche ? rail->FHolesNiche : rail->FHolesBox)->FSizes.size();
    return n;
  };
  TBoxFasteners& fasts = FParamsAdr->Fasts();
  // Cleared first, so a fastener deleted in the frame disappears from the drawer as well. A chosen
  // one is handed over as a new copy, and the frame keeps its own.
  fasts.SetGuideRails(nullptr);
  if (FFastGuideRailsNiche) {
    fasts.SetGuideRails(FFastGuideRailsNiche->MakeCopy());
    StringGridRailNicheFast->SetColor(clWindow);
  } else if (countHoles(true) > 0) {
    result = false;
    // The colour marks the grid that lacks a fastener; a later save with one chosen sets it back
    // to the window colour.
    StringGridRailNicheFast->SetColor(clAqua);
    TBoxKernel::SetFocusControl(StringGridRailNicheFast);
    add("Не выбран крепеж системы выдвижения");
  }
  fasts.SetGuideRailsBox(nullptr);
  if (FFastGuideRailsBox) {
    fasts.SetGuideRailsBox(FFastGuideRailsBox->MakeCopy());
    StringGridRailBoxFast->SetColor(clWindow);
  } else if (PageShown(TabSheetHolesBox) && countHoles(false) > 0) {
    // Here the fastener is demanded only while the page is shown, since on a hidden page the user
    // could not choose one.
    result = false;
    StringGridRailBoxFast->SetColor(clAqua);
    TBoxKernel::SetFocusControl(StringGridRailBoxFast);
    add("Не выбран крепеж системы выдвижения");
  }
  return result;
}

// Only cell editing and the context menu of the sizes grid depend on the value; the grid and the
// pages go through EnableControlAndParent in both states.
void TFrmBoxGuideRails::SetReadOnlyControls(bool value) {
  FReadOnlyControls = value;
  TBoxKernel::LoadImageR(Image1, CheckBoxBokBazaFas->isChecked() ? "SVERBOKFAS" : "SVERBOKZAD");
  StringGridSizesList->SetEditing(!value);
  TBoxKernel::EnableControlAndParent(StringGridSizesList);
  TBoxKernel::EnableControlAndParent(PageControlGuidRailsHoles);
  StringGridSizesList->setContextMenuPolicy(value ? Qt::NoContextMenu : Qt::CustomContextMenu);
}

// Treats both fastener grids alike, whatever FReadOnlyControls says.
void TFrmBoxGuideRails::EnabledFastener() {
  TBoxKernel::EnableControlAndParent(StringGridRailNicheFast);
  TBoxKernel::EnableControlAndParent(StringGridRailBoxFast);
}

} // namespace orv
