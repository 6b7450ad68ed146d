/*
 * Builds the parameter page of one drawer system and moves its values between the controls and a
 * parameter copy. The widget creates the controls and passes clicks on to its adapter; the adapter
 * fills the controls from the copy, reads them back and refreshes what depends on the choices
 * made. Loading comes first, then a refresh after each driving click, then saving. The second
 * value row of the bottom grid is the exception to this split: while it is out of sight, the copy
 * alone holds its numbers, so a refresh can write to the copy too.
 */
#include "boxes/forms/FrameBoxParamsSys.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/NumberText.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/FrameBoxParamsSys.h"
#include "boxes/forms/BoxStringGrid.h"
#include "boxes/forms/FrameBoxGuideRails.h"
#include "boxes/forms/FrameBoxHoleList.h"
#include "boxes/forms/FrameBoxParams.Helpers.h"

namespace orv {

using box_frame::AddEdit;
using box_frame::QTr;

// Creates the controls without values or grid headings; LoadFrameParams supplies both. FAdapter is
// not set here, so the handlers connected below must tolerate its absence until InitFrame has run.
TFrmBoxParamsSys::TFrmBoxParamsSys(QWidget* parent) : QWidget(parent) {
  auto* main = new QVBoxLayout(this);
  PageControlSys = new QTabWidget(this);
  main->addWidget(PageControlSys);
  TabSheetSysKonstr = new QWidget;
  TabSheetSysHoles = new QWidget;
  TabSheetSysRails = new QWidget;
  // The page gets an empty layout only. GetRailsParent hands this page out as the parent for the
  // guide-rail controls.
  new QVBoxLayout(TabSheetSysRails);
  PageControlSys->addTab(TabSheetSysKonstr, QTr("Конструкция"));
  PageControlSys->addTab(TabSheetSysHoles, QTr("Отверстия"));
  PageControlSys->addTab(TabSheetSysRails, QTr("Рассверловка боковин"));

  QWidget* k = TabSheetSysKonstr;
  auto* konstr = new QGridLayout(k);
  RadioGroupFasFalsh = new TRadioGroup(TranslateStr("Тип передней панели"),
                                       {TranslateStr("Ящик с фасадом"), TranslateStr("Внутренний ящик")}, 1, k);
  RadioGroupFasFalsh->SetItemIndex(0);
  // Three columns, so that the page fits the window: the front's kind, its
  // picture and the drawer's own picture; the bottom; the panels and the
  // sizes inside the carcass.
  konstr->addWidget(RadioGroupFasFalsh, 0, 0);
  ImageKonstr = new TBoxImage(k);
  ImageKonstr->setMinimumSize(160, 120);
  // Spans rows 1 and 2 of column 0, beside the bottom group (rows 0 and 1) and the insert group
  // (row 2) of column 1. Moving a group means checking these spans, or cells will overlap.
  konstr->addWidget(ImageKonstr, 1, 0, 2, 1);

  GroupBoxBottom = new QGroupBox(QTr("Дно"), k);
  {
    auto* l = new QGridLayout(GroupBoxBottom);
    EditShirinaDno = AddEdit(l, GroupBoxBottom, LabelShirinaDno, "B - Bd =");
    GroupBoxBottomLength = new QGroupBox(QTr("Уменьшение длины дна"), GroupBoxBottom);
    auto* g = new QVBoxLayout(GroupBoxBottomLength);
    LabelBottomFront = new QLabel(QTr("Передняя панель"), GroupBoxBottomLength);
    // QLabel has no clicked signal, so the frame watches the label's events itself; see
    // eventFilter.
    LabelBottomFront->installEventFilter(this);
    g->addWidget(LabelBottomFront);
    StringGridBottom = new TStringGrid(3, 1, 1, GroupBoxBottomLength);
    // Row 0 and column 0 carry captions, so the values sit in columns 1 and 2 of rows 1 and 2.
    // LoadFrameParams must set the row count before the first UpdateControls: with three rows and
    // the facade kind chosen, ShowBottomGrid would store the unfilled second row in the copy.
    StringGridBottom->SetRowCount(3);
    // Its three columns in sight in the group.
    StringGridBottom->setColumnWidth(0, 80);
    StringGridBottom->setColumnWidth(1, 70);
    StringGridBottom->setColumnWidth(2, 80);
    StringGridBottom->SetEditing(true);
    g->addWidget(StringGridBottom);
    // rowCount() is the first row below those already used, so the group lands under the edit
    // whatever number of rows AddEdit took, across both columns.
    l->addWidget(GroupBoxBottomLength, l->rowCount(), 0, 1, 2);
  }
  konstr->addWidget(GroupBoxBottom, 0, 1, 2, 1);

  GroupBoxInsert = new QGroupBox(QTr("Заглубление дна в панели"), k);
  {
    auto* l = new QGridLayout(GroupBoxInsert);
    ImageInsertBottomInFrontBack = new TBoxImage(GroupBoxInsert);
    ImageInsertBottomInFrontBack->setMinimumSize(100, 60);
    l->addWidget(ImageInsertBottomInFrontBack, 0, 0, 1, 2);
    EditBottomInsertBackPanel = AddEdit(l, GroupBoxInsert, LabelBottomInsertBackPanel, "Xz =");
    EditBottomInsertFrontPanel = AddEdit(l, GroupBoxInsert, LabelBottomInsertFrontPanel, "Xf =");
  }
  konstr->addWidget(GroupBoxInsert, 2, 1);

  GroupBoxBack = new QGroupBox(QTr("Задняя панель"), k);
  {
    auto* l = new QGridLayout(GroupBoxBack);
    EditShirinaZad = AddEdit(l, GroupBoxBack, LabelShirinaZad, "B - Bz =");
    EditVisotaZad = AddEdit(l, GroupBoxBack, LabelVisotaZad, "Hz =");
    RadioGroupZad = new TRadioGroup(TranslateStr("Относительно дна"), {TranslateStr("Сзади"), TranslateStr("Сверху")},
                                    2, GroupBoxBack);
    RadioGroupZad->SetItemIndex(0);
    l->addWidget(RadioGroupZad, l->rowCount(), 0, 1, 2);
    LabelBackTop = new QLabel(QTr("с учетом толщины дна"), GroupBoxBack);
    l->addWidget(LabelBackTop, l->rowCount(), 0, 1, 2);
  }
  konstr->addWidget(GroupBoxBack, 0, 2);

  GroupBoxFalsh = new QGroupBox(QTr("Передняя панель"), k);
  {
    auto* l = new QGridLayout(GroupBoxFalsh);
    EditShirinaFalsh = AddEdit(l, GroupBoxFalsh, LabelShirinaFalsh, "B - Bf =");
    EditVisotaFalsh = AddEdit(l, GroupBoxFalsh, LabelVisotaFalsh, "Hf =");
  }
  konstr->addWidget(GroupBoxFalsh, 1, 2);

  GroupBoxSide = new QGroupBox(QTr("Боковины"), k);
  {
    auto* l = new QGridLayout(GroupBoxSide);
    EditSideHeight = AddEdit(l, GroupBoxSide, LabelSideHeight, "Hb =");
  }
  konstr->addWidget(GroupBoxSide, 3, 0);

  GroupBoxYMin = new QGroupBox(QTr("Размеры внутри корпуса"), k);
  {
    auto* l = new QGridLayout(GroupBoxYMin);
    ImageNeo = new TBoxImage(GroupBoxYMin);
    ImageNeo->setMinimumSize(100, 80);
    l->addWidget(ImageNeo, 0, 0, 1, 2);
    EditY1 = AddEdit(l, GroupBoxYMin, LabelY1, "Y1 min");
    EditY2 = AddEdit(l, GroupBoxYMin, LabelY2, "Y2 min");
    EditY3 = AddEdit(l, GroupBoxYMin, LabelY3, "Y3");
  }
  // Takes rows 2 to 4 of column 2, down to the level of the picture group, which fills columns 0
  // and 1 of row 4.
  konstr->addWidget(GroupBoxYMin, 2, 2, 3, 1);

  GroupBoxAdv = new QGroupBox(k);
  {
    auto* l = new QHBoxLayout(GroupBoxAdv);
    ImageAdv1 = new TBoxImage(GroupBoxAdv);
    ImageAdv1->setMinimumSize(100, 60);
    ImageAdv1->setToolTip(QTr("Минимальная глубина ниши = Длина ящика + <Значение>"));
    EditKorpusB = new QLineEdit(GroupBoxAdv);
    box_frame::FitNumberEdit(EditKorpusB);
    // The same hint serves the picture and the edit, so the text has to be changed in one place
    // only.
    EditKorpusB->setToolTip(ImageAdv1->toolTip());
    l->addWidget(ImageAdv1, 1);
    l->addWidget(EditKorpusB);
  }
  konstr->addWidget(GroupBoxAdv, 3, 1);

  GroupBoxRis = new QGroupBox(QTr("Рисунок"), k);
  box_frame::BuildPictureGroup(GroupBoxRis, EditRisBox, ButtonRisBox, ImageRisBox, 100, 80);
  konstr->addWidget(GroupBoxRis, 4, 0, 1, 2);

  auto* holes = new QVBoxLayout(TabSheetSysHoles);
  FrmHolesFacade = new TFrmHoleList(TabSheetSysHoles);
  FrmHolesBack = new TFrmHoleList(TabSheetSysHoles);
  FrmHolesBottom = new TFrmHoleList(TabSheetSysHoles);
  FrmHolesFacade->GroupBoxHoles->setTitle(QTr("Установка фасада"));
  FrmHolesBack->GroupBoxHoles->setTitle(QTr("Установка задней панели"));
  FrmHolesBottom->GroupBoxHoles->setTitle(QTr("Отверстия в дне"));
  FrmHolesBottom->RadioGroupHolesBase->hide();
  for (TFrmHoleList* f : {FrmHolesFacade, FrmHolesBack, FrmHolesBottom}) {
    holes->addWidget(f);
    // Lets a change inside a hole list refresh the whole page, since the caption and the pictures
    // of these lists are chosen in UpdateControls.
    f->OnUpdateControls = [this] { UpdateControlsClick(); };
  }

  // idClicked reports clicks by the user, not a button checked from code, so filling the page does
  // not start a refresh through it. Code that sets an index has to see to the refresh itself.
  connect(RadioGroupFasFalsh->Buttons(), &QButtonGroup::idClicked, this, [this](int) { UpdateControlsClick(); });
  connect(RadioGroupZad->Buttons(), &QButtonGroup::idClicked, this, [this](int) { UpdateControlsClick(); });
  connect(ButtonRisBox, &QToolButton::clicked, this, [this] { ButtonRisBoxClick(); });
}

// Common target of the radio groups, the hole lists and the bottom label. Without an adapter it
// does nothing.
void TFrmBoxParamsSys::UpdateControlsClick() {
  if (FAdapter) FAdapter->UpdateControls();
}

// With no adapter the picture helper receives a null parameter object along with the edit and the
// image.
void TFrmBoxParamsSys::ButtonRisBoxClick() {
  box_frame::ChoosePictureFile(FAdapter ? FAdapter->GetParams() : nullptr, EditRisBox, ImageRisBox);
}

// Turns the release of any mouse button over the label into a refresh. The event is then passed to
// the base class and its result returned, so the label still gets its normal handling.
bool TFrmBoxParamsSys::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LabelBottomFront && event->type() == QEvent::MouseButtonRelease) UpdateControlsClick();
  return QWidget::eventFilter(watched, event);
}

} // namespace orv

namespace orv {

// ---- TBoxesFrameAdapterSys ----

std::string TBoxesFrameAdapterSys::TabName() {
  return TranslateStr("Система Box");
}

// Gives the frame its way back to the adapter. Until this has run, clicks on the page have no
// effect on the controls.
void TBoxesFrameAdapterSys::InitFrame() {
  GetFrame()->FAdapter = this;
}

void TBoxesFrameAdapterSys::LoadFixedImages() {
  TBoxKernel::LoadImageR(GetFrame()->ImageNeo, kSysPictureNeo);
}

QWidget* TBoxesFrameAdapterSys::GetRailsParent() {
  return GetFrame()->TabSheetSysRails;
}

// Adds or removes the second value row to match the kind of front, keeping its numbers in the copy
// meanwhile. For example, 12 and 20 in that row go to the two NotDSP fields when the facade kind
// is chosen, and return from there when the inner drawer is chosen again. If the row count already
// fits, nothing is touched, so repeated refreshes do not overwrite what the user has typed.
void TBoxesFrameAdapterSys::ShowBottomGrid(bool falsity) {
  TFrmBoxParamsSys* f = GetFrame();
  TStringGrid* g = f->StringGridBottom;
  TBoxParamsSys* p = GetParams();
  // Keeps the grid's own signals from going out while rows and cells are changed by code.
  const QSignalBlocker block(g);
  if (!falsity && g->RowCount() >= 3) {
    // The second row goes out of sight: its values stay in the copy.
    if (p) {
      // The order follows the grid columns: column c belongs to cells[c - 1], so column 1 is the
      // BackDSP field and column 2 the BackNotDSP field.
      double* cells[] = {&p->FMinusFalsityNotDSPBackDSP, &p->FMinusFalsityNotDSPBackNotDSP};
      for (int c = 1; c <= 2; ++c) {
        double v = 0;
        // Text that is not a number is stored as 0 and the focus goes to the grid. The row is
        // still removed, so the typed text is lost and 0 appears when the row returns.
        if (!BoxStrToFloat(g->Cell(c, 2), v)) {
          v = 0;
          TBoxKernel::SetFocusControl(g);
        }
        *cells[c - 1] = v;
      }
    }
    // Must follow the loop above, because the cells of row 2 can no longer be read once the row is
    // gone.
    g->SetRowCount(2);
    // With a single value row there is no front material to tell apart, so its caption is cleared;
    // the other branch writes it again.
    g->SetCell(0, 1, "");
  } else if (falsity && g->RowCount() < 3) {
    g->SetRowCount(3);
    g->SetCell(0, 1, TranslateStr("ДСП"));
    g->SetCell(0, 2, TranslateStr("Профиль"));
    if (p) {
      g->SetCell(1, 2, ChisloToStr(p->FMinusFalsityNotDSPBackDSP));
      g->SetCell(2, 2, ChisloToStr(p->FMinusFalsityNotDSPBackNotDSP));
    }
  }
}

// Fills the page from the copy. It does not call UpdateControls itself, so enabling, visibility
// and most pictures depend on a refresh afterwards.
void TBoxesFrameAdapterSys::LoadFrameParams() {
  TBoxesFrameAdapter::LoadFrameParams();
  TFrmBoxParamsSys* f = GetFrame();
  TBoxParamsSys* p = GetParams();
  auto num = [](double v) { return QString::fromStdString(ChisloToStr(v)); };
  f->PageControlSys->setCurrentIndex(0);
  const bool falsity = p->FFacadeType == bsftFalsity;
  f->RadioGroupFasFalsh->SetItemIndex(falsity ? 1 : 0);
  f->EditShirinaDno->setText(num(p->FBottomWidthMinus));
  {
    // The grid as the kind of front shows it, straight from the copy.
    TStringGrid* g = f->StringGridBottom;
    const QSignalBlocker block(g);
    // The row count is set here and not through ShowBottomGrid, which on shrinking would store the
    // numbers of the previously shown parameters in the newly loaded copy.
    g->SetRowCount(falsity ? 3 : 2);
    g->SetCell(0, 0, TranslateStr(" L - Ld ="));
    g->SetCell(1, 0, TranslateStr("ДСП"));
    g->SetCell(2, 0, TranslateStr("Профиль"));
    g->SetCell(0, 1, falsity ? TranslateStr("ДСП") : std::string());
    g->SetCell(1, 1, ChisloToStr(p->FMinusFalsityDSPBackDSP));
    g->SetCell(2, 1, ChisloToStr(p->FMinusFalsityDSPBackNotDSP));
    if (falsity) {
      g->SetCell(0, 2, TranslateStr("Профиль"));
      g->SetCell(1, 2, ChisloToStr(p->FMinusFalsityNotDSPBackDSP));
      g->SetCell(2, 2, ChisloToStr(p->FMinusFalsityNotDSPBackNotDSP));
    }
  }
  f->EditBottomInsertBackPanel->setText(num(p->FBottomInsertBackPanel));
  f->EditBottomInsertFrontPanel->setText(num(p->FBottomInsertFrontPanel));
  f->EditShirinaZad->setText(num(p->FBackWidthMinus));
  f->EditVisotaZad->setText(num(p->FBackHeight));
  f->RadioGroupZad->SetItemIndex(p->FBackTop ? 1 : 0);
  f->EditShirinaFalsh->setText(num(p->FFalsityWidthMinus));
  f->EditVisotaFalsh->setText(num(p->FFalsityHeight));
  f->EditSideHeight->setText(num(p->FSideHeight));
  f->EditY1->setText(num(p->FOffsetTop));
  f->EditY2->setText(num(p->FOffsetBottomFast));
  f->EditY3->setText(num(p->FOffsetFastSideBottom));
  f->EditKorpusB->setText(num(p->FKorpPlus));
  box_frame::ShowPictureFile(f->EditRisBox, f->ImageRisBox, p->FPictureFile);
  f->FrmHolesFacade->RadioGroupHolesBase->SetItemIndex(p->FHolesFrontBaseTop ? 1 : 0);
  f->FrmHolesBack->RadioGroupHolesBase->SetItemIndex(p->FHolesBackBaseTop ? 1 : 0);
  // The hole frames get the addresses of the copy's own lists, the same lists that SaveFrameParams
  // later passes to SaveHoleList. When the copy is replaced, the frames need the new addresses.
  f->FrmHolesFacade->SetHoleList(&p->HoleListFront());
  f->FrmHolesBack->SetHoleList(&p->HoleListBack());
  f->FrmHolesBottom->SetHoleList(&p->HoleListBottom());
}

// Reads the page back into the copy. Each edit is read whatever the kind of front, so the front
// panel sizes are kept even while their group is disabled. A new field needs a line both here and
// in LoadFrameParams.
void TBoxesFrameAdapterSys::SaveFrameParams(std::vector<std::string>& errorList) {
  TFrmBoxParamsSys* f = GetFrame();
  TBoxParamsSys* p = GetParams();
  // Only index 1 means the inner drawer; any other index is taken as the facade kind.
  // UpdateControls reads the group in the same way, so the two must stay in step.
  p->FFacadeType = f->RadioGroupFasFalsh->ItemIndex() == 1 ? bsftFalsity : bsftFacade;
  p->FBottomWidthMinus = ReadEditFloat(f->EditShirinaDno);
  TStringGrid* g = f->StringGridBottom;
  p->FMinusFalsityDSPBackDSP = ReadGridFloat(g, 1, 1);
  p->FMinusFalsityDSPBackNotDSP = ReadGridFloat(g, 2, 1);
  if (g->RowCount() >= 3) { // else the copy holds them
    p->FMinusFalsityNotDSPBackDSP = ReadGridFloat(g, 1, 2);
    p->FMinusFalsityNotDSPBackNotDSP = ReadGridFloat(g, 2, 2);
  }
  p->FBottomInsertBackPanel = ReadEditFloat(f->EditBottomInsertBackPanel);
  p->FBottomInsertFrontPanel = ReadEditFloat(f->EditBottomInsertFrontPanel);
  p->FBackWidthMinus = ReadEditFloat(f->EditShirinaZad);
  p->FBackHeight = ReadEditFloat(f->EditVisotaZad);
  p->FBackTop = f->RadioGroupZad->ItemIndex() == 1;
  p->FFalsityWidthMinus = ReadEditFloat(f->EditShirinaFalsh);
  p->FFalsityHeight = ReadEditFloat(f->EditVisotaFalsh);
  p->FSideHeight = ReadEditFloat(f->EditSideHeight);
  p->FOffsetTop = ReadEditFloat(f->EditY1);
  p->FOffsetBottomFast = ReadEditFloat(f->EditY2);
  p->FOffsetFastSideBottom = ReadEditFloat(f->EditY3);
  p->FKorpPlus = ReadEditFloat(f->EditKorpusB);
  p->FPictureFile = f->EditRisBox->text().toStdString();
  p->FHolesFrontBaseTop = f->FrmHolesFacade->RadioGroupHolesBase->ItemIndex() == 1;
  p->FHolesBackBaseTop = f->FrmHolesBack->RadioGroupHolesBase->ItemIndex() == 1;
  // The hole lists and the base class add their messages to the same errorList.
  SaveHoleList(&p->HoleListFront(), &errorList);
  SaveHoleList(&p->HoleListBack(), &errorList);
  SaveHoleList(&p->HoleListBottom(), &errorList);
  TBoxesFrameAdapter::SaveFrameParams(errorList);
}

// Recomputes the look of the page from the current state of the controls, not from the copy, so a
// choice shows at once, before it is saved.
void TBoxesFrameAdapterSys::UpdateControls() {
  TBoxesFrameAdapter::UpdateControls();
  TFrmBoxParamsSys* f = GetFrame();
  // F and Z are brought to 0 or 1 for the rule table: inner drawer with the back panel on top of
  // the bottom gives F = 1, Z = 1. The hole base indexes are passed as they are.
  const int F = f->RadioGroupFasFalsh->ItemIndex() == 1 ? 1 : 0;
  const int Z = f->RadioGroupZad->ItemIndex() == 1 ? 1 : 0;
  const TBoxSysPageRules r = BoxSysPageRules(F, Z, f->FrmHolesFacade->RadioGroupHolesBase->ItemIndex(),
                                             f->FrmHolesBack->RadioGroupHolesBase->ItemIndex());
  // 1.
  TFrmBoxGuideRails* rails = FrameBoxesGuideRails();
  // Page visibility is set on the guide-rail frame, which therefore has to exist before this
  // refresh.
  rails->SetPageShown(rails->TabSheetHolesBox, true);
  rails->SetPageShown(rails->TabSheetHolesSidePlast, false);
  // 2, 3.
  f->FrmHolesFacade->RadioGroupHolesBase->setVisible(r.FacadeHolesBaseVisible);
  TBoxKernel::LoadImageR(f->ImageKonstr, r.ImageKonstr);
  TBoxKernel::LoadImageR(f->ImageAdv1, kSysPictureAdv1);
  TBoxKernel::LoadImageR(f->ImageInsertBottomInFrontBack, kSysPictureInsert);
  // 4.
  f->FrmHolesFacade->GroupBoxHoles->setTitle(QString::fromStdString(TranslateStr(r.FacadeHolesCaption)));
  TBoxKernel::LoadImageR(f->FrmHolesFacade->ImageFast, r.FacadeHolesPicture);
  // 5.
  if (FEnabledBox) {
    TBoxKernel::EnableComponentsSelf(f->GroupBoxFalsh, r.FalsityGroupEnabled);
    f->EditBottomInsertFrontPanel->setEnabled(r.InsertFrontEnabled);
    f->LabelBottomInsertFrontPanel->setEnabled(r.InsertFrontEnabled);
    f->EditBottomInsertBackPanel->setEnabled(r.InsertBackEnabled);
    f->LabelBottomInsertBackPanel->setEnabled(r.InsertBackEnabled);
  }
  // 6.
  f->LabelBottomFront->setVisible(r.LabelBottomFrontVisible);
  ShowBottomGrid(F == 1);
  // 7.
  TBoxKernel::LoadImageR(f->FrmHolesBack->ImageFast, r.BackHolesPicture);
  f->LabelBackTop->setVisible(r.LabelBackTopVisible);
  TBoxKernel::LoadImageR(f->FrmHolesBottom->ImageFast, kSysPictureBottomHoles);
  // The bottom holes have no choice of base: this group is neither loaded nor saved, and each
  // refresh keeps it hidden.
  f->FrmHolesBottom->RadioGroupHolesBase->hide();
}

// The comparison comes before the base call, which receives the new value; the pages are switched
// only on a real change.
void TBoxesFrameAdapterSys::SetEnabledBox(bool value) {
  if (value != FEnabledBox) EnablePages(GetFrame()->PageControlSys, value);
  TBoxesFrameAdapter::SetEnabledBox(value);
}

} // namespace orv
