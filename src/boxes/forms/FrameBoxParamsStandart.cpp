/*
 * Builds the page of drawers on guide rails and keeps it in step with the definition copy. The
 * frame owns the widgets and turns clicks into calls; the adapter loads the copy into the
 * controls, applies the page rules and saves the controls back. Most values reach the copy only in
 * SaveFrameParams, while chosen cuts and fasteners are written to it at once and then shown again.
 * For that reason the helpers ask the buttons, not the copy, for the construction, bottom and
 * rails. A new copy must first drop the property list and its object, because the next
 * UpdateControls writes the grid back through them.
 */
#include "boxes/forms/FrameBoxParamsStandart.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/CutParameters.h"
#include "base/FurnOptions.h"
#include "base/Localization.h"
#include "base/NumberText.h"
#include "base/OrvParams.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.FrameAdapter.h"
#include "boxes/forms/BoxStringGrid.h"
#include "boxes/forms/FrameBoxGuideRails.h"
#include "boxes/forms/FrameBoxHoleList.h"
#include "boxes/forms/FrameBoxParams.Helpers.h"
#include "contour/forms/FormCutParams.h"
#include "furniture/FastenerTypes.h"
#include "furniture/ParamFasteners.h"

namespace orv {

using box_frame::QTr;

namespace {

// The filter is attached here, so these edits obey the same key rules as the property grid, which
// is attached to the same filter object.
QLineEdit* NumberEdit(QWidget* parent, TBoxNumberKeyFilter* filter) {
  auto* e = new QLineEdit(parent);
  e->setMaximumWidth(70);
  box_frame::FitNumberEdit(e);
  filter->Attach(e);
  return e;
}

// No key filter is needed because the user cannot type here; ShowCuts writes the text.
QLineEdit* ReadOnlyEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  e->setMaximumWidth(70);
  box_frame::FitNumberEdit(e);
  return e;
}

// A caption and a read-only edit in the row of the grid layout.
QLineEdit* AddReadOnlyRow(QGridLayout* l, QWidget* parent, const char* caption, int row) {
  l->addWidget(new QLabel(caption, parent), row, 0);
  QLineEdit* e = ReadOnlyEdit(parent);
  l->addWidget(e, row, 1);
  return e;
}

// A caption and an edit in the next row of the grid layout.
QLineEdit* AddEditRow(QGridLayout* l, QWidget* parent, const char* caption, TBoxNumberKeyFilter* filter,
                      QLabel** label = nullptr) {
  // The row number is taken before anything is added, so the caption and the edit share the next
  // free row. With a check box already in row 0, three calls fill rows 1, 2 and 3.
  const int row = l->rowCount();
  auto* lab = new QLabel(QTr(caption), parent);
  QLineEdit* e = NumberEdit(parent, filter);
  lab->setBuddy(e);
  l->addWidget(lab, row, 0);
  l->addWidget(e, row, 1);
  // Callers that later hide or rename the caption pass label; the others leave it null.
  if (label) *label = lab;
  return e;
}

// The index of an item equals the count it shows, and LoadFastGroup and SaveFastGroup use the
// index as the number. The items must therefore start at 0 and have no gaps, here and in
// FillCounts.
QComboBox* CountBox(QWidget* parent) {
  auto* c = new QComboBox(parent);
  for (const char* s : {"0", "1", "2", "3"})
    c->addItem(s);
  return c;
}

void FillCounts(QComboBox* c) {
  if (!c) return;
  // Keeps clear and addItem from sending index changes while the list is half filled. The blocker
  // ends with this function, so a setCurrentIndex made afterwards signals as usual.
  const QSignalBlocker block(c);
  c->clear();
  for (const char* s : {"0", "1", "2", "3"})
    c->addItem(s);
}

// The tag tells which fastener the grid shows: 1 for the box, 2 for the facade, 3 for the bottom,
// 4 for the additional one. FastGrid, FastGridDblClick and DeleteFast rely on the same numbers.
// The grid starts without a fastener.
TStringGrid* FastGridOf(QWidget* parent, int tag) {
  auto* g = new TStringGrid(2, 1, 0, parent);
  g->Tag = tag;
  g->setMinimumHeight(50);
  g->setMaximumHeight(60);
  g->setContextMenuPolicy(Qt::CustomContextMenu);
  ShowHoleInGrid(g, nullptr);
  return g;
}

// A group of fastener placement controls in box.
void BuildFastGroup(TBoxFastGroupControls& g, QGroupBox* box, QCheckBox* check, bool additional,
                    TBoxNumberKeyFilter* filter) {
  // check may be null when one box serves two groups. The caller then has to set g.CheckBox
  // itself, because LoadFastGroup and SaveFastGroup read it.
  auto* l = new QGridLayout(box);
  g.CheckBox = check;
  if (check) l->addWidget(check, 0, 0, 1, 2);
  g.EditOffset = AddEditRow(l, box, "Минимальный отступ", filter, &g.LabelOffset);
  g.EditInter = AddEditRow(l, box, "Граница интервалов", filter, &g.LabelInter);
  g.EditStep = AddEditRow(l, box, "Кратность шага", filter, &g.LabelStep);
  auto counts = [&](const char* caption, QComboBox*& before, QComboBox*& after) {
    auto* grp = new QGroupBox(QTr(caption), box);
    auto* gl = new QGridLayout(grp);
    auto* l1 = new QLabel(QTr("До"), grp);
    auto* l2 = new QLabel(QTr("Свыше"), grp);
    before = CountBox(grp);
    after = CountBox(grp);
    gl->addWidget(l1, 0, 0);
    gl->addWidget(before, 0, 1);
    gl->addWidget(l2, 1, 0);
    gl->addWidget(after, 1, 1);
    // Both labels are remembered so that IntervalChanged can rewrite them. A group with additional
    // fasteners collects four labels, one without them two.
    g.IntervalLabels.push_back(l1);
    g.IntervalLabels.push_back(l2);
    l->addWidget(grp, l->rowCount(), 0, 1, 2);
    return grp;
  };
  g.GroupMain = counts("Основной крепеж", g.MainBefore, g.MainAfter);
  // Without additional fasteners this call adds nothing to the layout, and the code that loads and
  // saves a group treats the null boxes as absent.
  if (additional) g.GroupAdditional = counts("Дополнительный крепеж", g.AdditionalBefore, g.AdditionalAfter);
}

} // namespace

// ---- the frame ----

TFrmBoxParamsStandart::TFrmBoxParamsStandart(QWidget* parent)
    : QWidget(parent), KeyFilter(new TBoxNumberKeyFilter(this)), FPropList(std::make_unique<TPropList>()) {
  // KeyFilter is made in the initialiser list because the edits below are attached to it as they
  // are built. The connections stand at the end of this body, since they need the finished
  // widgets.
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  PageControlStandart = new QTabWidget(this);
  PageControlStandart->setObjectName("PageControlStandart");
  main->addWidget(PageControlStandart);
  TabSheetStandKonstr = new QWidget;
  TabSheetStandFast = new QWidget;
  TabSheetStandRails = new QWidget;
  TabSheetStandKonstr->setObjectName("TabSheetStandKonstr");
  TabSheetStandFast->setObjectName("TabSheetStandFast");
  TabSheetStandRails->setObjectName("TabSheetStandRails");
  PageControlStandart->addTab(TabSheetStandKonstr, QTr("Конструкция"));
  PageControlStandart->addTab(TabSheetStandFast, QTr("Крепеж"));
  PageControlStandart->addTab(TabSheetStandRails, QTr("Рассверловка боковин"));

  // ---- "Конструкция" ----
  auto* konstr = new QGridLayout(TabSheetStandKonstr);
  GroupBoxKon = new QGroupBox(QTr("Конструкция ящика"), TabSheetStandKonstr);
  GroupBoxKon->setObjectName("GroupBoxKon");
  {
    auto* l = new QHBoxLayout(GroupBoxKon);
    ButtonGroupKon = new QButtonGroup(GroupBoxKon);
    ButtonGroupKon->setExclusive(true);
    // The tag is the button's id, its caption and its index in SpeedButtonKon, so the loop fills
    // slots 1 to 7 and leaves slot 0 alone. The sequence sets only the order on the screen;
    // ReadConstruction looks the buttons up by tag.
    for (int tag : {1, 3, 5, 7, 2, 4, 6}) {
      auto* b = new QToolButton(GroupBoxKon);
      b->setObjectName(QString("SpeedButtonKon%1").arg(tag));
      b->setCheckable(true);
      b->setText(QString::number(tag));
      ButtonGroupKon->addButton(b, tag);
      SpeedButtonKon[static_cast<size_t>(tag)] = b;
      l->addWidget(b);
    }
    SpeedButtonKon[1]->setChecked(true);
  }
  konstr->addWidget(GroupBoxKon, 0, 0, 1, 2);

  auto* facadeBox = new QWidget(TabSheetStandKonstr);
  {
    auto* l = new QVBoxLayout(facadeBox);
    l->setContentsMargins(0, 0, 0, 0);
    CheckBoxFrezFas = new QCheckBox(QTr("Паз на фасаде"), facadeBox);
    l->addWidget(CheckBoxFrezFas);
    GroupBoxFacadeCut = new QGroupBox(QTr("Тип паза на фасаде"), facadeBox);
    auto* gl = new QGridLayout(GroupBoxFacadeCut);
    // Type1 is the cutter and Type0 the saw: SaveFrameParams stores ciftCutter when Type1 is
    // checked and ciftSaw otherwise.
    RadioButtonFacadeCutType1 = new QRadioButton(QTr("Фрезой"), GroupBoxFacadeCut);
    RadioButtonFacadeCutType0 = new QRadioButton(QTr("Пилой"), GroupBoxFacadeCut);
    RadioButtonFacadeCutType1->setChecked(true);
    gl->addWidget(RadioButtonFacadeCutType1, 0, 0);
    gl->addWidget(RadioButtonFacadeCutType0, 1, 0);
    gl->addWidget(new QLabel("Y", GroupBoxFacadeCut), 2, 0);
    EditCutFacadeAdd = NumberEdit(GroupBoxFacadeCut, KeyFilter);
    gl->addWidget(EditCutFacadeAdd, 2, 1);
    ImageFacadeCutType = new TBoxImage(GroupBoxFacadeCut);
    ImageFacadeCutType->setMinimumSize(80, 60);
    gl->addWidget(ImageFacadeCutType, 0, 2, 3, 1);
    l->addWidget(GroupBoxFacadeCut);
  }
  konstr->addWidget(facadeBox, 1, 0);

  auto* railsBottom = new QGroupBox(QTr("Тип дна и направляющих"), TabSheetStandKonstr);
  {
    auto* l = new QGridLayout(railsBottom);
    // The captions must stand in the order of TBoxGuideRailsType, because ReadRailsType casts the
    // item index to it. Moving a caption would give stored definitions another meaning.
    RadioGroupNapr =
        new TRadioGroup(TranslateStr("Направляющие"),
                        {TranslateStr("Снизу"), TranslateStr("Сбоку"), TranslateStr("Под дно")}, 1, railsBottom);
    RadioGroupNapr->SetItemIndex(0);
    l->addWidget(RadioGroupNapr, 0, 0);
    GroupBoxBottomType = new QGroupBox(QTr("Тип дна"), railsBottom);
    auto* bl = new QVBoxLayout(GroupBoxBottomType);
    ButtonGroupBottom = new QButtonGroup(GroupBoxBottomType);
    // The position is the button id and also the number of the bottom type, so the order has to
    // match TBoxBottomType. Entries 2 and 3 are the add-on bottoms, which are hidden for rails
    // under the bottom.
    const char* bottoms[] = {"В паз по кругу", "В паз на боковинах", "Накладное ДВП", "Накладное ДСП", "Вкладное ДСП"};
    for (int i = 0; i < 5; ++i) {
      auto* rb = new QRadioButton(QTr(bottoms[i]), GroupBoxBottomType);
      rb->setObjectName(QString("RBBottomType%1").arg(i));
      ButtonGroupBottom->addButton(rb, i);
      RBBottomType[static_cast<size_t>(i)] = rb;
      bl->addWidget(rb);
    }
    RBBottomType[0]->setChecked(true);
    l->addWidget(GroupBoxBottomType, 1, 0);
    StringGridPaz = new TStringGrid(2, 0, 1, railsBottom);
    StringGridPaz->SetEditing(true);
    StringGridPaz->SetEditableColumns({1});
    KeyFilter->Attach(StringGridPaz);
    l->addWidget(StringGridPaz, 0, 1, 2, 1);
    ImageDno = new TBoxImage(railsBottom);
    ImageDno->setMinimumSize(160, 120);
    // Below the choices: beside them the page would not fit the window.
    l->addWidget(ImageDno, 2, 0, 1, 2);
  }
  konstr->addWidget(railsBottom, 1, 1, 2, 1);

  auto* sizes = new QGroupBox(QTr("Дополнительные параметры"), TabSheetStandKonstr);
  {
    auto* l = new QGridLayout(sizes);
    EditDlBoxMinus = AddEditRow(l, sizes, "Ymin", KeyFilter);
    EditKorpusN = AddEditRow(l, sizes, "L", KeyFilter);
    EditZazorNakl = AddEditRow(l, sizes, "Y", KeyFilter);
    ImageAdv1 = new TBoxImage(sizes);
    ImageAdv2 = new TBoxImage(sizes);
    ImageAdv3 = new TBoxImage(sizes);
    l->addWidget(ImageAdv1, 0, 2);
    l->addWidget(ImageAdv2, 1, 2);
    l->addWidget(ImageAdv3, 2, 2);
    for (TBoxImage* i : {ImageAdv1, ImageAdv2, ImageAdv3})
      i->setMinimumSize(60, 40);
  }
  konstr->addWidget(sizes, 2, 0);

  auto* inner = new QGroupBox(QTr("Размеры внутри корпуса"), TabSheetStandKonstr);
  {
    auto* l = new QGridLayout(inner);
    EditY1Min = AddEditRow(l, inner, "Y1 min", KeyFilter);
    EditY2Min = AddEditRow(l, inner, "Y2 min", KeyFilter);
    ImageYMin = new TBoxImage(inner);
    ImageYMin->setMinimumSize(60, 40);
    l->addWidget(ImageYMin, 0, 2, 2, 1);
  }
  konstr->addWidget(inner, 3, 0);

  auto* picture = new QGroupBox(QTr("Рисунок"), TabSheetStandKonstr);
  box_frame::BuildPictureGroup(picture, EditRisNapr, ButtonRisNapr, ImageRisNapr, 80, 60);
  konstr->addWidget(picture, 3, 1);

  // This title is only the first one: UpdateControls replaces it with the caption chosen by the
  // page rules, and SaveFrameParams quotes the title in its message about a missing cut.
  GroupBoxCutBox = new QGroupBox(QTr("Паз на фасаде и панелях короба"), TabSheetStandKonstr);
  {
    auto* l = new QGridLayout(GroupBoxCutBox);
    LabelBoxCutName = new QLabel(GroupBoxCutBox);
    LabelCutFacade = new QLabel(QTr("Паз на фасаде"), GroupBoxCutBox);
    ButtonBoxCutChoose = new QPushButton(QTr("Выбор"), GroupBoxCutBox);
    ButtonBoxCutDelete = new QPushButton("X", GroupBoxCutBox);
    ButtonBoxCutDelete->setToolTip(QTr("Удалить"));
    l->addWidget(LabelBoxCutName, 0, 0, 1, 4);
    // These edits only display. A cut is changed as a whole through ChooseCut or DeleteCut, after
    // which ShowCuts writes the numbers again.
    EditBoxCutDX = AddReadOnlyRow(l, GroupBoxCutBox, "dX", 1);
    EditBoxCutG = AddReadOnlyRow(l, GroupBoxCutBox, "G", 2);
    EditBoxCutH = AddReadOnlyRow(l, GroupBoxCutBox, "H", 3);
    l->addWidget(ButtonBoxCutChoose, 1, 2);
    l->addWidget(ButtonBoxCutDelete, 1, 3);
    l->addWidget(LabelCutFacade, 4, 0, 1, 4);
  }
  konstr->addWidget(GroupBoxCutBox, 4, 0);

  GroupBoxCutRails = new QGroupBox(QTr("Паз для направляющих"), TabSheetStandKonstr);
  {
    auto* l = new QGridLayout(GroupBoxCutRails);
    LabelRailsCutName = new QLabel(GroupBoxCutRails);
    ButtonRailsCutChoose = new QPushButton(QTr("Выбор"), GroupBoxCutRails);
    ButtonRailsCutDelete = new QPushButton("X", GroupBoxCutRails);
    ButtonRailsCutDelete->setToolTip(QTr("Удалить"));
    l->addWidget(LabelRailsCutName, 0, 0, 1, 4);
    EditRailsCutG = AddReadOnlyRow(l, GroupBoxCutRails, "G", 1);
    EditRailsCutH = AddReadOnlyRow(l, GroupBoxCutRails, "H", 2);
    l->addWidget(ButtonRailsCutChoose, 1, 2);
    l->addWidget(ButtonRailsCutDelete, 1, 3);
  }
  konstr->addWidget(GroupBoxCutRails, 4, 1);

  auto* cutOuts = new QWidget(TabSheetStandKonstr);
  {
    auto* l = new QHBoxLayout(cutOuts);
    l->setContentsMargins(0, 0, 0, 0);
    PanelCutBackFalsity = new QWidget(cutOuts);
    auto* pl = new QVBoxLayout(PanelCutBackFalsity);
    CheckBoxBackPanelYEqalsTopPanelY =
        new QCheckBox(QTr("Нижняя кромка задней стенки на уровне нижней пласти дна"), PanelCutBackFalsity);
    CheckBoxFalsityPanelYEqalsTopPanelY =
        new QCheckBox(QTr("Нижняя кромка фальш-панели на уровне нижней пласти дна"), PanelCutBackFalsity);
    pl->addWidget(CheckBoxBackPanelYEqalsTopPanelY);
    pl->addWidget(CheckBoxFalsityPanelYEqalsTopPanelY);
    l->addWidget(PanelCutBackFalsity);
    // Hands the edit and the image back through references and returns the group box, so that
    // UpdateControls can show or hide each cut-out as a unit.
    auto cutOut = [&](const char* caption, const char* size, QLineEdit*& edit, TBoxImage*& image) {
      auto* g = new QGroupBox(QTr(caption), cutOuts);
      auto* gl = new QGridLayout(g);
      gl->addWidget(new QLabel(size, g), 0, 0);
      edit = NumberEdit(g, KeyFilter);
      gl->addWidget(edit, 0, 1);
      image = new TBoxImage(g);
      image->setMinimumSize(80, 60);
      gl->addWidget(image, 1, 0, 1, 2);
      l->addWidget(g);
      return g;
    };
    GroupBoxCutBack = cutOut("Вырез в задней стенке", "Xzs", EditCutBackWidth, ImageCutBack);
    GroupBoxCutFalsity = cutOut("Вырез в фальшпанели", "Xfs", EditCutFalsityWidth, ImageCutFalsity);
  }
  konstr->addWidget(cutOuts, 5, 0, 1, 2);

  // ---- "Крепеж" ----
  auto* fastLayout = new QVBoxLayout(TabSheetStandFast);
  PageControlFast = new QTabWidget(TabSheetStandFast);
  PageControlFast->setObjectName("PageControlFast");
  fastLayout->addWidget(PageControlFast);
  TabSheetFastKorobBottom = new QWidget;
  TabSheetFastFacade = new QWidget;
  TabSheetFastSides = new QWidget;
  TabSheetFastKorobBottom->setObjectName("TabSheetFastKorobBottom");
  TabSheetFastFacade->setObjectName("TabSheetFastFacade");
  TabSheetFastSides->setObjectName("TabSheetFastSides");
  PageControlFast->addTab(TabSheetFastKorobBottom, QTr("Короб и дно"));
  PageControlFast->addTab(TabSheetFastFacade, QTr("Фасад"));
  PageControlFast->addTab(TabSheetFastSides, QTr("Отверстия в задней стенке"));
  {
    auto* l = new QGridLayout(TabSheetFastKorobBottom);
    auto* korob = new QGroupBox(QTr("Короб ящика"), TabSheetFastKorobBottom);
    CheckBox1 = new QCheckBox(QTr("Крепить"), korob);
    BuildFastGroup(Korob, korob, CheckBox1, true, KeyFilter);
    auto* dno = new QGroupBox(QTr("Дно"), TabSheetFastKorobBottom);
    CheckBox4 = new QCheckBox(QTr("Крепить"), dno);
    BuildFastGroup(Dno, dno, CheckBox4, true, KeyFilter);
    l->addWidget(korob, 0, 0);
    l->addWidget(dno, 0, 1);
    LabelKorobKrep = new QLabel(QTr("Крепеж короба ящика"), TabSheetFastKorobBottom);
    StringGridKorobKrep = FastGridOf(TabSheetFastKorobBottom, 1);
    LabelDnoKrep = new QLabel(QTr("Крепеж накладного дна ящика"), TabSheetFastKorobBottom);
    StringGridDnoKrep = FastGridOf(TabSheetFastKorobBottom, 3);
    l->addWidget(LabelKorobKrep, 1, 0);
    l->addWidget(StringGridKorobKrep, 2, 0);
    l->addWidget(LabelDnoKrep, 1, 1);
    l->addWidget(StringGridDnoKrep, 2, 1);
  }
  {
    auto* l = new QGridLayout(TabSheetFastFacade);
    CheckBox2 = new QCheckBox(QTr("Крепить"), TabSheetFastFacade);
    l->addWidget(CheckBox2, 0, 0, 1, 2);
    auto* vert = new QGroupBox(QTr("По вертикали"), TabSheetFastFacade);
    BuildFastGroup(FacadeVert, vert, nullptr, true, KeyFilter);
    // One check box serves both facade groups. It is assigned after BuildFastGroup, which stores
    // the null it was given; an earlier assignment would be lost.
    FacadeVert.CheckBox = CheckBox2;
    // Kept under a name of its own because UpdateControls enables or disables this part of the
    // facade page separately.
    GroupBox22 = FacadeVert.GroupAdditional;
    auto* hor = new QGroupBox(QTr("По горизонтали"), TabSheetFastFacade);
    BuildFastGroup(FacadeHor, hor, nullptr, false, KeyFilter);
    FacadeHor.CheckBox = CheckBox2;
    l->addWidget(vert, 1, 0);
    l->addWidget(hor, 1, 1);
    LabelFFKrep = new QLabel(QTr("Крепеж фасада ящика"), TabSheetFastFacade);
    StringGridFFKrep = FastGridOf(TabSheetFastFacade, 2);
    LabelShkantKrep = new QLabel(QTr("Дополнительный крепеж (шканты)"), TabSheetFastFacade);
    StringGridShkantKrep = FastGridOf(TabSheetFastFacade, 4);
    l->addWidget(LabelFFKrep, 2, 0);
    l->addWidget(StringGridFFKrep, 3, 0);
    l->addWidget(LabelShkantKrep, 2, 1);
    l->addWidget(StringGridShkantKrep, 3, 1);
  }
  {
    auto* l = new QVBoxLayout(TabSheetFastSides);
    FrmHolesBack = new TFrmHoleList(TabSheetFastSides);
    FrmHolesBack->GroupBoxHoles->setTitle(QTr("Отверстия в задней стенке"));
    // The list works with two fastener kinds, pftHole and pftBlindHole, so their filters are
    // joined into one.
    FrmHolesBack->SetFilter(static_cast<TBoxFastFilter>(BoxFastFilterOf(pftHole) | BoxFastFilterOf(pftBlindHole)));
    FrmHolesBack->RadioGroupHolesBase->hide();
    FrmHolesBack->OnUpdateControls = [this] { UpdateControlsStand(); };
    l->addWidget(FrmHolesBack);
  }
  PopupMenuFast = new QMenu(this);
  ActionFastChoose = PopupMenuFast->addAction(QTr("Выбрать..."));
  ActionFastDelete = PopupMenuFast->addAction(QTr("Удалить"));

  // ---- events ----
  connect(ButtonGroupKon, &QButtonGroup::idClicked, this, [this](int) { UpdateControlsStand(); });
  // idClicked and clicked follow a click, not a setChecked. LoadFrameParams and UpdateControls can
  // therefore set buttons without starting another update; with toggled, UpdateControls would call
  // itself when it corrects the bottom type.
  connect(ButtonGroupBottom, &QButtonGroup::idClicked, this, [this](int) { UpdateControlsStand(); });
  connect(RadioGroupNapr->Buttons(), &QButtonGroup::idClicked, this, [this](int) { UpdateControlsStand(); });
  connect(CheckBoxFrezFas, &QCheckBox::clicked, this, [this] { UpdateControlsStand(); });
  connect(CheckBoxBackPanelYEqalsTopPanelY, &QCheckBox::clicked, this, [this] { UpdateControlsStand(); });
  connect(RadioButtonFacadeCutType1, &QRadioButton::clicked, this, [this] { RadioGroupFacadeCutTypeClick(); });
  connect(RadioButtonFacadeCutType0, &QRadioButton::clicked, this, [this] { RadioGroupFacadeCutTypeClick(); });
  // Unlike clicked, textChanged also fires when LoadFastGroup sets a new text, so the interval
  // labels follow a loaded definition as well as typing. g points at a member of the frame and so
  // stays valid after the loop.
  for (TBoxFastGroupControls* g : {&Korob, &Dno, &FacadeVert, &FacadeHor})
    connect(g->EditInter, &QLineEdit::textChanged, this, [this, g] { IntervalChanged(*g); });
  connect(ButtonRisNapr, &QToolButton::clicked, this, [this] { ChoosePicture(); });
  connect(ButtonBoxCutChoose, &QPushButton::clicked, this, [this] { ChooseCut(1); });
  connect(ButtonRailsCutChoose, &QPushButton::clicked, this, [this] { ChooseCut(2); });
  connect(ButtonBoxCutDelete, &QPushButton::clicked, this, [this] { DeleteCut(1); });
  connect(ButtonRailsCutDelete, &QPushButton::clicked, this, [this] { DeleteCut(2); });
  // The loop asks FastGrid for each grid, so it has to come after the fastener pages are built.
  for (int tag = 1; tag <= 4; ++tag) {
    TStringGrid* grid = FastGrid(tag);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this, tag](int, int) { FastGridDblClick(tag); });
    // One menu serves four grids, so the tag of the clicked grid is put into both actions before
    // the menu opens, and their handlers read it back. For a scroll area the position is given in
    // viewport coordinates, hence the mapping through viewport().
    connect(grid, &QWidget::customContextMenuRequested, this, [this, tag, grid](const QPoint& pos) {
      ActionFastChoose->setData(tag);
      ActionFastDelete->setData(tag);
      PopupMenuFast->popup(grid->viewport()->mapToGlobal(pos));
    });
  }
  connect(ActionFastChoose, &QAction::triggered, this, [this] { FastGridDblClick(ActionFastChoose->data().toInt()); });
  connect(ActionFastDelete, &QAction::triggered, this, [this] { DeleteFast(ActionFastDelete->data().toInt()); });
}

// Destroying FPropList needs the complete TPropList, which is known at this point.
TFrmBoxParamsStandart::~TFrmBoxParamsStandart() = default;

// Gives null for a tag outside 1 to 4; the loops in this file ask only for those four.
TStringGrid* TFrmBoxParamsStandart::FastGrid(int tag) const {
  switch (tag) {
  case 1: return StringGridKorobKrep;
  case 2: return StringGridFFKrep;
  case 3: return StringGridDnoKrep;
  case 4: return StringGridShkantKrep;
  default: return nullptr;
  }
}

// Replaces the list instead of clearing it, so the mark that it was loaded goes too. The next
// UpdateControls then skips reading the grid, whose text still belongs to the old copy.
void TFrmBoxParamsStandart::ResetPropList() {
  FPropList = std::make_unique<TPropList>();
}

void TFrmBoxParamsStandart::UpdateControlsStand() {
  // Until InitFrame has set the adapter, events from the controls have no effect here.
  if (FAdapter) FAdapter->UpdateControls();
}

void TFrmBoxParamsStandart::RadioGroupFacadeCutTypeClick() {
  // The Y value goes with the cutter, so the saw disables its edit. The text stays there and is
  // still read on save.
  const bool saw = RadioButtonFacadeCutType0->isChecked();
  TBoxKernel::LoadImageR(ImageFacadeCutType, BoxFacadeCutTypePicture(saw));
  EditCutFacadeAdd->setEnabled(!saw);
}

void TFrmBoxParamsStandart::IntervalChanged(TBoxFastGroupControls& group) {
  // Each label's new caption is made from its present one and the interval text. The text is
  // passed on as typed, without being turned into a number.
  const std::string text = group.EditInter->text().toStdString();
  for (QLabel* label : group.IntervalLabels)
    label->setText(QString::fromStdString(BoxIntervalLabel(label->text().toStdString(), text)));
}

void TFrmBoxParamsStandart::ChoosePicture() {
  box_frame::ChoosePictureFile(FAdapter ? FAdapter->ParamsCustom() : nullptr, EditRisNapr, ImageRisNapr);
}

void TFrmBoxParamsStandart::ChooseCut(int tag) {
  TBoxParamsStandart* params = FAdapter ? FAdapter->GetParams() : nullptr;
  if (!params || !OvParams()) return;
  TCutEdgeDocument& doc = OvParams()->CutEdgeDoc();
  // A document with a file name is read again first, so the dialog offers the cuts as they are in
  // the file now.
  if (!doc.FileName().empty()) doc.ReOpen();
  TCutParams* chosen = TFrmCutParams::ChooseCutBox(doc.Cuts());
  if (!chosen) return;
  // The dialog is given doc.Cuts() itself, so the document is written after a choice; a cancelled
  // dialog has already returned above. After a failed load nothing is written, which keeps an
  // incomplete list from replacing the file.
  if (!doc.FileName().empty() && !doc.LoadFailed()) doc.SaveToFile();
  // target refers to the copy's own pointer, so a cut that is not there yet is created in place.
  // Assign then copies the values into it, and the chosen entry stays with the document.
  std::unique_ptr<TCutParams>& target = tag == 1 ? params->FCutForBottom : params->FCutForRails;
  if (!target) target = std::make_unique<TCutParams>();
  target->Assign(*chosen);
  FAdapter->ShowCuts();
}

void TFrmBoxParamsStandart::DeleteCut(int tag) {
  TBoxParamsStandart* params = FAdapter ? FAdapter->GetParams() : nullptr;
  if (!params) return;
  TCutParams* cut = (tag == 1 ? params->FCutForBottom : params->FCutForRails).get();
  // The object is kept and only emptied, so the copy may hold a cut without a name or sizes as
  // well as no cut at all. ShowCuts then shows the empty name and the zeros.
  if (cut) {
    cut->FName.clear();
    cut->FWidth = 0;
    cut->FDepth = 0;
    cut->FOffset = 0;
  }
  FAdapter->ShowCuts();
}

void TFrmBoxParamsStandart::FastGridDblClick(int tag) {
  TBoxParamsStandart* params = FAdapter ? FAdapter->GetParams() : nullptr;
  if (!params) return;
  // The permitted kinds depend on the construction and the bottom now on the screen, since the
  // copy gets those only on save. With no filter for the combination the double click does
  // nothing.
  const std::optional<TBoxFastFilter> filter =
      BoxStandartFastFilter(tag, FAdapter->ReadConstruction(), FAdapter->ReadBottomType());
  if (!filter) return;
  TBoxFasteners& fasts = params->Fasts();
  const TParamFastener* current = tag == 1   ? fasts.Sides()
                                  : tag == 2 ? fasts.Facade()
                                  : tag == 3 ? fasts.Bottom()
                                             : fasts.Additional();
  std::unique_ptr<TParamFastener> chosen = TBoxKernel::SelectFast(current, *filter);
  // An empty result leaves the current fastener as it was. Otherwise the chosen one is moved into
  // the copy at once, without waiting for SaveFrameParams.
  if (!chosen) return;
  switch (tag) {
  case 1: fasts.SetSides(std::move(chosen)); break;
  case 2: fasts.SetFacade(std::move(chosen)); break;
  case 3: fasts.SetBottom(std::move(chosen)); break;
  default: fasts.SetAdditional(std::move(chosen)); break;
  }
  FAdapter->ShowFasts();
}

void TFrmBoxParamsStandart::DeleteFast(int tag) {
  TBoxParamsStandart* params = FAdapter ? FAdapter->GetParams() : nullptr;
  if (!params) return;
  TBoxFasteners& fasts = params->Fasts();
  // Null removes the fastener. An unknown tag returns before the update, so it changes neither the
  // copy nor the page.
  switch (tag) {
  case 1: fasts.SetSides(nullptr); break;
  case 2: fasts.SetFacade(nullptr); break;
  case 3: fasts.SetBottom(nullptr); break;
  case 4: fasts.SetAdditional(nullptr); break;
  default: return;
  }
  // A full update is run here, and its ShowFasts step also empties the grid.
  UpdateControlsStand();
}

// ---- the adapter ----

std::string TBoxesFrameAdapterStandart::TabName() {
  return TranslateStr("Направляющие");
}

void TBoxesFrameAdapterStandart::InitFrame() {
  TFrmBoxParamsStandart* frame = GetFrame();
  frame->SetAdapter(this);
  // Uses the tags of the frame's own loop, so each of the four fastener grids is connected once.
  for (int tag = 1; tag <= 4; ++tag)
    ConnectFastGrid(frame->FastGrid(tag));
}

QWidget* TBoxesFrameAdapterStandart::GetRailsParent() {
  return GetFrame()->TabSheetStandRails;
}

void TBoxesFrameAdapterStandart::LoadFixedImages() {
  TFrmBoxParamsStandart* f = GetFrame();
  // These pictures do not depend on any choice. Those that do, such as ImageDno and the cut-out
  // pictures, are loaded in UpdateControls.
  TBoxKernel::LoadImageR(f->ImageYMin, "YminNapr");
  TBoxKernel::LoadImageR(f->ImageAdv1, "StandartAdv1");
  f->ImageAdv1->setToolTip(QTr("Минимальная глубина ниши = Длина ящика + <Значение>"));
  TBoxKernel::LoadImageR(f->ImageAdv2, "StandartAdv2");
  f->ImageAdv2->setToolTip(QTr("Длина ящика = Длина направляющих - <Значение>"));
  TBoxKernel::LoadImageR(f->ImageAdv3, "StandartAdv3");
  f->ImageAdv3->setToolTip(QTr("Зазор установки дна"));
}

bool TBoxesFrameAdapterStandart::IsControlExcluded(const QWidget* control) const {
  // FFrame is tested first, so that GetFrame is not used before there is a frame.
  return FFrame && control == GetFrame()->GroupBoxKon;
}

TBoxConstructionType TBoxesFrameAdapterStandart::ReadConstruction() const {
  TFrmBoxParamsStandart* f = GetFrame();
  // ReadBoxConstruction gets a question to ask, not the widgets: for a tag the lambda says whether
  // that button is down. The tags asked for must have a button, as the tag is used directly as an
  // index.
  return ReadBoxConstruction([f](int32_t tag) { return f->SpeedButtonKon[static_cast<size_t>(tag)]->isChecked(); });
}

TBoxBottomType TBoxesFrameAdapterStandart::ReadBottomType() const {
  TFrmBoxParamsStandart* f = GetFrame();
  return ReadBoxBottomType([f](int32_t b) { return f->RBBottomType[static_cast<size_t>(b)]->isChecked(); });
}

TBoxGuideRailsType TBoxesFrameAdapterStandart::ReadRailsType() const {
  const int index = GetFrame()->RadioGroupNapr->ItemIndex();
  // An index outside the enum, such as -1, becomes bgrtBottom, so the cast always gives one of the
  // known rails types.
  return index >= bgrtBottom && index <= bgrtUnderBottom ? static_cast<TBoxGuideRailsType>(index) : bgrtBottom;
}

void TBoxesFrameAdapterStandart::LoadFastGroup(TBoxFastGroupControls& g, const TBoxSetupFastener& s) {
  g.CheckBox->setChecked(s.FSetupFastener);
  g.EditOffset->setText(QString::fromStdString(ChisloToStr(s.FOffsetSide)));
  g.EditInter->setText(QString::fromStdString(ChisloToStr(s.FSizeInter)));
  g.EditStep->setText(QString::fromStdString(ChisloToStr(s.FStep)));
  auto count = [](QComboBox* c, int32_t value) {
    if (!c) return;
    FillCounts(c);
    // The stored count serves as the item index. A 3 selects the item "3"; a 4 or a -1 selects
    // nothing, and SaveFastGroup reads the empty box as 0.
    c->setCurrentIndex(value >= 0 && value < c->count() ? value : -1);
  };
  count(g.MainBefore, s.FFastMainCountBefore);
  count(g.AdditionalBefore, s.FFastAdditionalCountBefore);
  count(g.MainAfter, s.FFastMainCountAfter);
  count(g.AdditionalAfter, s.FFastAdditionalCountAfter);
}

void TBoxesFrameAdapterStandart::SaveFastGroup(TBoxFastGroupControls& g, TBoxSetupFastener& s) {
  // The two facade groups share their check box, so a save gives both facade settings the same
  // FSetupFastener.
  s.FSetupFastener = g.CheckBox->isChecked();
  s.FOffsetSide = ReadEditFloat(g.EditOffset);
  s.FSizeInter = ReadEditFloat(g.EditInter);
  s.FStep = ReadEditFloat(g.EditStep);
  // A box that the group does not have and a box with nothing selected both count as 0; max turns
  // the index -1 into 0.
  auto count = [](const QComboBox* c) { return c ? std::max(c->currentIndex(), 0) : 0; };
  s.FFastMainCountBefore = count(g.MainBefore);
  s.FFastAdditionalCountBefore = count(g.AdditionalBefore);
  s.FFastMainCountAfter = count(g.MainAfter);
  s.FFastAdditionalCountAfter = count(g.AdditionalAfter);
}

void TBoxesFrameAdapterStandart::ShowFasts() {
  TFrmBoxParamsStandart* f = GetFrame();
  TBoxParamsStandart* p = GetParams();
  if (!p) return;
  ShowHoleInGrid(f->StringGridKorobKrep, p->Fasts().Sides());
  ShowHoleInGrid(f->StringGridFFKrep, p->Fasts().Facade());
  ShowHoleInGrid(f->StringGridDnoKrep, p->Fasts().Bottom());
  ShowHoleInGrid(f->StringGridShkantKrep, p->Fasts().Additional());
}

void TBoxesFrameAdapterStandart::ShowCuts() {
  TFrmBoxParamsStandart* f = GetFrame();
  TBoxParamsStandart* p = GetParams();
  if (!p) return;
  auto num = [](double v) { return QString::fromStdString(ChisloToStr(v)); };
  // Stands in for a cut that the copy does not have, so showing the page does not create one in
  // the definition.
  const TCutParams empty;
  const TCutParams& box = p->FCutForBottom ? *p->FCutForBottom : empty;
  const TCutParams& rails = p->FCutForRails ? *p->FCutForRails : empty;
  f->LabelBoxCutName->setText(QString::fromStdString(box.FName));
  f->EditBoxCutDX->setText(num(box.FOffset));
  // G shows the depth and H the width, in this group and in the rails group. The rails group has
  // no edit for the offset.
  f->EditBoxCutG->setText(num(box.FDepth));
  f->EditBoxCutH->setText(num(box.FWidth));
  f->LabelRailsCutName->setText(QString::fromStdString(rails.FName));
  f->EditRailsCutG->setText(num(rails.FDepth));
  f->EditRailsCutH->setText(num(rails.FWidth));
}

void TBoxesFrameAdapterStandart::LoadBoxParams(TBoxParamsCustom* params, bool enabledBox) {
  // The property rows refer to the copy about to be replaced.
  GetFrame()->ResetPropList();
  // The object goes after the list that works through it, and both go before the base call brings
  // the new copy. Otherwise the next UpdateControls would write the grid's old text through rows
  // of the previous copy.
  FProps.reset();
  TBoxesFrameAdapter::LoadBoxParams(params, enabledBox);
}

void TBoxesFrameAdapterStandart::LoadFrameParams() {
  TBoxesFrameAdapter::LoadFrameParams();
  TFrmBoxParamsStandart* f = GetFrame();
  TBoxParamsStandart* p = GetParams();
  auto num = [](double v) { return QString::fromStdString(ChisloToStr(v)); };
  f->PageControlStandart->setCurrentIndex(0);
  f->PageControlFast->setCurrentIndex(0);
  // The group is exclusive, so checking the button of the stored construction releases the one
  // that was down before.
  f->SpeedButtonKon[static_cast<size_t>(BoxConstructionTag(p->FBoxConstruction))]->setChecked(true);
  f->CheckBoxFrezFas->setChecked(p->FCutInFacade);
  if (p->FCutInFacadeType == ciftCutter)
    f->RadioButtonFacadeCutType1->setChecked(true);
  else
    f->RadioButtonFacadeCutType0->setChecked(true);
  // setChecked above does not emit clicked, so the picture and the state of the Y edit are set by
  // a direct call.
  f->RadioGroupFacadeCutTypeClick();
  f->EditCutFacadeAdd->setText(num(p->FCutFacadeAdd));
  // The stored rails and which bottoms go with them.
  f->RadioGroupNapr->SetItemIndex(p->FBoxGuideRailsType);
  const bool underBottom = p->FBoxGuideRailsType == bgrtUnderBottom;
  f->RBBottomType[2]->setVisible(!underBottom);
  f->RBBottomType[3]->setVisible(!underBottom);
  // The type is used as an index into RBBottomType, so a stored value outside bbtCutsAllPanels to
  // bbtInsertPanel is replaced by 0 before it gets there.
  const int bottom =
      p->FBoxBottomType >= bbtCutsAllPanels && p->FBoxBottomType <= bbtInsertPanel ? p->FBoxBottomType : 0;
  f->RBBottomType[static_cast<size_t>(bottom)]->setChecked(true);
  f->EditDlBoxMinus->setText(num(p->FBoxDepthMinus));
  f->EditKorpusN->setText(num(p->FKorpPlus));
  f->EditZazorNakl->setText(num(p->FOffsetBottomPanel));
  f->EditY1Min->setText(num(p->FOffsetTop));
  f->EditY2Min->setText(num(p->FOffsetBottomFast));
  box_frame::ShowPictureFile(f->EditRisNapr, f->ImageRisNapr, p->FPictureFile);
  f->CheckBoxBackPanelYEqalsTopPanelY->setChecked(p->FBackPanelYEqalsTopPanelY);
  f->CheckBoxFalsityPanelYEqalsTopPanelY->setChecked(p->FFalsityPanelYEqalsTopPanelY);
  ShowCuts();
  LoadFastGroup(f->Korob, *p->FFastSetupBox);
  LoadFastGroup(f->FacadeVert, *p->FFastSetupFacadeVert);
  LoadFastGroup(f->FacadeHor, *p->FFastSetupFacadeHor); // the one "Крепить" box: the horizontal setting wins
  LoadFastGroup(f->Dno, *p->FFastSetupBottom);
  ShowFasts();
  // The nested list is given a plain pointer to the copy's own holes; the copy keeps the
  // ownership.
  f->FrmHolesBack->SetHoleList(p->FHolesBack.get());
  f->FrmHolesBack->SetXY("X", "Y");
  f->EditCutBackWidth->setText(num(p->FCutForRailsBackWidth));
  f->EditCutFalsityWidth->setText(num(p->FCutForRailsFalsityWidth));
}

void TBoxesFrameAdapterStandart::SaveFrameParams(std::vector<std::string>& errorList) {
  TFrmBoxParamsStandart* f = GetFrame();
  TBoxParamsStandart* p = GetParams();
  p->FBoxConstruction = ReadConstruction();
  p->FCutInFacade = f->CheckBoxFrezFas->isChecked();
  p->FCutInFacadeType = f->RadioButtonFacadeCutType1->isChecked() ? ciftCutter : ciftSaw;
  p->FCutFacadeAdd = ReadEditFloat(f->EditCutFacadeAdd);
  p->FBoxBottomType = ReadBottomType();
  p->FBoxGuideRailsType = ReadRailsType();
  p->FBoxDepthMinus = ReadEditFloat(f->EditDlBoxMinus);
  p->FKorpPlus = ReadEditFloat(f->EditKorpusN);
  p->FOffsetBottomPanel = ReadEditFloat(f->EditZazorNakl);
  p->FOffsetTop = ReadEditFloat(f->EditY1Min);
  p->FOffsetBottomFast = ReadEditFloat(f->EditY2Min);
  p->FBackPanelYEqalsTopPanelY = f->CheckBoxBackPanelYEqalsTopPanelY->isChecked();
  p->FFalsityPanelYEqalsTopPanelY = f->CheckBoxFalsityPanelYEqalsTopPanelY->isChecked();
  // The cut is demanded only while its button is enabled, that is, when the page rules call for
  // one. The error does not end the save: the remaining fields are still read, so one pass can
  // collect several messages.
  if (f->ButtonBoxCutChoose->isEnabled() && BoxCutMissing(p->FCutForBottom.get())) {
    errorList.push_back(BoxCutMissingMessage(f->GroupBoxCutBox->title().toStdString()));
    TBoxKernel::SetFocusControl(f->ButtonBoxCutChoose);
  }
  p->FPictureFile = f->EditRisNapr->text().toStdString();
  SaveFastGroup(f->Korob, *p->FFastSetupBox);
  SaveFastGroup(f->FacadeVert, *p->FFastSetupFacadeVert);
  SaveFastGroup(f->FacadeHor, *p->FFastSetupFacadeHor);
  // The horizontal group has no boxes for additional fasteners, so its additional counts are held
  // at 0.
  p->FFastSetupFacadeHor->FFastAdditionalCountBefore = 0;
  p->FFastSetupFacadeHor->FFastAdditionalCountAfter = 0;
  SaveFastGroup(f->Dno, *p->FFastSetupBottom);
  p->FBoxGuideRailsType = ReadRailsType();
  // The grid's values go into the copy through the rows that the last UpdateControls built. Here
  // the errors are collected, while UpdateControls reads the same grid without an error list.
  f->PropList().LoadFromStringGrid(f->StringGridPaz, &errorList);
  f->FrmHolesBack->SaveParams(&errorList);
  p->FCutForRailsBackWidth = ReadEditFloat(f->EditCutBackWidth);
  p->FCutForRailsFalsityWidth = ReadEditFloat(f->EditCutFalsityWidth);
  // The common part is saved last, with the same errorList, after the page's own fields are in the
  // copy.
  TBoxesFrameAdapter::SaveFrameParams(errorList);
}

void TBoxesFrameAdapterStandart::UpdateControls() {
  TBoxesFrameAdapter::UpdateControls();
  TFrmBoxParamsStandart* f = GetFrame();
  TBoxParamsStandart* p = GetParams();
  if (!p) return;
  // The input holds the choices on the screen, not those in the copy, which may be older until the
  // next save. All dependencies come out of one call, and the steps below apply r to the controls.
  TBoxStandartPageInput in;
  in.Rails = ReadRailsType();
  in.Bottom = ReadBottomType();
  in.Construction = ReadConstruction();
  in.CutInFacadeChecked = f->CheckBoxFrezFas->isChecked();
  in.BackPanelYEqualsChecked = f->CheckBoxBackPanelYEqalsTopPanelY->isChecked();
  const TBoxStandartPageRules r = BoxStandartPageRules(in);
  // An empty name means that the rules have no picture for this state; the image then keeps the
  // one it has.
  auto picture = [](TBoxImage* image, const std::string& name) {
    if (!name.empty()) TBoxKernel::LoadImageR(image, name);
  };
  // 1.
  TFrmBoxGuideRails* rails = FFrameBoxesGuideRails;
  // Two pages of the nested guide-rail frame depend on the choices made on this page, so they are
  // switched from here.
  rails->SetPageShown(rails->TabSheetHolesBox, r.HolesBoxShown);
  rails->SetPageShown(rails->TabSheetHolesSidePlast, r.HolesSidePlastShown);
  // 2. and 3.
  f->CheckBoxFrezFas->setVisible(r.CutInFacadeVisible);
  // Writes back the value that ReadRailsType settled on, so an index outside its range shows as
  // the first item from now on.
  f->RadioGroupNapr->SetItemIndex(in.Rails);
  f->RBBottomType[2]->setVisible(r.AddOnBottomsVisible);
  f->RBBottomType[3]->setVisible(r.AddOnBottomsVisible);
  // The rules may replace a bottom that does not go with the rails, for instance when its button
  // has just been hidden. Without this the hidden button would stay checked and its type would be
  // saved.
  if (r.Bottom != in.Bottom) f->RBBottomType[static_cast<size_t>(r.Bottom)]->setChecked(true);
  // 4.
  f->GroupBoxCutBox->setTitle(QTr(r.CutBoxCaption.c_str()));
  EnableControls(f->GroupBoxCutBox, r.CutBoxEnabled);
  EnableControls(f->GroupBoxFacadeCut, r.FacadeCutEnabled);
  // EnableControls has just switched on the whole group, including the Y edit, so the edit has to
  // be disabled again for the saw. This must stay after that call.
  if (r.FacadeCutEnabled) f->EditCutFacadeAdd->setEnabled(!f->RadioButtonFacadeCutType0->isChecked());
  EnableControls(f->GroupBoxCutRails, r.RailsCutEnabled);
  f->LabelCutFacade->setVisible(r.LabelCutFacadeVisible);
  // 5.
  const int sides = f->PageControlFast->indexOf(f->TabSheetFastSides);
  // The user is moved to the first page before the current one is hidden, so the tab control does
  // not choose the next page itself.
  if (!r.FastSidesShown && f->PageControlFast->currentIndex() == sides) f->PageControlFast->setCurrentIndex(0);
  f->PageControlFast->setTabVisible(sides, r.FastSidesShown);
  // 6.
  picture(f->ImageDno, r.ImageDno);
  // 7.
  f->PanelCutBackFalsity->setVisible(r.PanelCutBackFalsityVisible);
  f->CheckBoxFalsityPanelYEqalsTopPanelY->setVisible(r.FalsityCheckVisible);
  f->GroupBoxCutBack->setVisible(r.CutBackVisible);
  f->GroupBoxCutFalsity->setVisible(r.CutFalsityVisible);
  // 8.
  picture(f->FrmHolesBack->ImageFast, r.HolesBackPicture);
  picture(f->ImageCutBack, r.CutBackPicture);
  picture(f->ImageCutFalsity, r.CutFalsityPicture);
  // 9.
  EnableControls(f->GroupBox22, r.FacadeVertAdditionalEnabled);
  // 10.
  ShowFasts();
  ShowCuts();
  // 11. A facade fastener that does not fit the construction goes.
  if (const TParamFastener* facade = p->Fasts().Facade();
      facade && !BoxFacadeFastFits(in.Construction, facade->FastType())) {
    // The fastener grids were filled in step 10, so the facade grid has to be emptied here as
    // well; otherwise it would go on showing a fastener that the copy no longer has.
    p->Fasts().SetFacade(nullptr);
    ShowHoleInGrid(f->StringGridFFKrep, nullptr);
  }
  // 12.
  for (QWidget* w : std::initializer_list<QWidget*>{f->Dno.LabelInter, f->Dno.EditInter, f->Dno.LabelStep,
                                                    f->Dno.EditStep, f->Dno.GroupMain, f->Dno.GroupAdditional})
    w->setVisible(r.BottomIntervalsShown);
  // With the intervals hidden, the offset is the edit that remains in the bottom group, and its
  // caption comes from the rules.
  f->Dno.LabelOffset->setText(QTr(r.BottomFirstLabel.c_str()));
  // 13. The property grid: typed values first go into the copy.
  TPropList& list = f->PropList();
  // The grid is about to be rebuilt from the copy, so typed text would be lost without this. Right
  // after LoadBoxParams the list is new and not loaded, so the old grid text is left out.
  if (list.Loaded()) list.LoadFromStringGrid(f->StringGridPaz, nullptr);
  // Built after the typed values are in the copy, so the new object starts from them. It is a
  // member because the list goes on using it after this method returns.
  FProps = std::make_unique<TFloatProperties>(BoxStandartFloatProperties(*p));
  list.Clear();
  for (const TBoxPropRow& row : r.PropRows)
    list.Add(row.first, row.second);
  // The list still refers to the replaced object until this call, so the rows must not be read or
  // shown before it.
  list.SetObj(FProps.get());
  list.SaveToStringGrid(f->StringGridPaz);
}

void TBoxesFrameAdapterStandart::SetEnabledBox(bool value) {
  // FEnabledBox is compared before the base call receives the new value; after that call a change
  // could no longer be told.
  if (value != FEnabledBox) {
    TFrmBoxParamsStandart* f = GetFrame();
    EnablePages(f->PageControlStandart, value);
    // The inner tab control is enabled for either value, so that a disabled box does not leave
    // this widget itself switched off by EnablePages.
    f->PageControlFast->setEnabled(true);
  }
  TBoxesFrameAdapter::SetEnabledBox(value);
}

void TBoxesFrameAdapterStandart::EnabledFastener() {
  TBoxesFrameAdapter::EnabledFastener();
  TFrmBoxParamsStandart* f = GetFrame();
  auto enable = [](QLabel* label, TStringGrid* grid) {
    // The label and the grid are enabled together with their parents, because in Qt a widget
    // inside a disabled parent stays disabled.
    TBoxKernel::EnableControlAndParent(label);
    TBoxKernel::EnableControlAndParent(grid);
  };
  // Each grid follows the check box of its own group: with CheckBox1 off, the box's grid is left
  // as the base call set it.
  if (f->CheckBox1->isChecked()) enable(f->LabelKorobKrep, f->StringGridKorobKrep);
  if (f->CheckBox4->isChecked()) enable(f->LabelDnoKrep, f->StringGridDnoKrep);
  if (f->CheckBox2->isChecked()) enable(f->LabelFFKrep, f->StringGridFFKrep);
  // This grid has no check box tied to it here, so it is enabled in every case.
  enable(f->LabelShkantKrep, f->StringGridShkantKrep);
}

} // namespace orv
