/*
 * Builds the page for pull-out shelves and connects it to the adapter that fills it, reads it back
 * and refreshes it. Edits are written when an item is loaded and read when it is applied, while
 * the property grid is rebuilt on each UpdateControls from the adapter's copy. The grid works
 * through FPropList, which refers to the adapter's FProps, so both must stay in step with the
 * copy. The frame's handlers reach the adapter through FAdapter, which InitFrame sets after the
 * frame is built.
 */
#include "boxes/forms/FrameBoxParamsBoard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/FrameBoxParamsBoard.h"
#include "boxes/forms/BoxStringGrid.h"
#include "boxes/forms/FrameBoxGuideRails.h"
#include "boxes/forms/FrameBoxParams.Helpers.h"

namespace orv {

using box_frame::AddEdit;
using box_frame::QTr;

TFrmBoxParamsBoard::TFrmBoxParamsBoard(QWidget* parent) : QWidget(parent) {
  auto* main = new QVBoxLayout(this);
  PageControlStandart = new QTabWidget(this);
  main->addWidget(PageControlStandart);
  TabSheetStandKonstr = new QWidget;
  TabSheetStandRails = new QWidget;
  // The guide-rail frame is added to this layout later; Construct sees that the page has one and
  // does not create its own.
  new QVBoxLayout(TabSheetStandRails);
  PageControlStandart->addTab(TabSheetStandKonstr, QTr("Конструкция"));
  PageControlStandart->addTab(TabSheetStandRails, QTr("Рассверловка боковин"));

  auto* konstr = new QGridLayout(TabSheetStandKonstr);
  GroupBoxDno = new QGroupBox(QTr("Тип дна и направляющих"), TabSheetStandKonstr);
  {
    auto* l = new QVBoxLayout(GroupBoxDno);
    RadioGroupNapr =
        new TRadioGroup(TranslateStr("Направляющие"), {TranslateStr("Снизу"), TranslateStr("Сбоку")}, 2, GroupBoxDno);
    RadioGroupNapr->SetItemIndex(0);
    RadioGroupNapr->hide(); // edits nothing
    l->addWidget(RadioGroupNapr);
    ImageDno = new TBoxImage(GroupBoxDno);
    ImageDno->setMinimumSize(160, 120);
    l->addWidget(ImageDno, 1);
    StringGridPaz = new TStringGrid(2, 0, 1, GroupBoxDno);
    StringGridPaz->SetEditing(true);
    l->addWidget(StringGridPaz);
  }
  konstr->addWidget(GroupBoxDno, 0, 0, 3, 1);

  GroupBoxAdv = new QGroupBox(QTr("Дополнительные параметры"), TabSheetStandKonstr);
  {
    auto* l = new QGridLayout(GroupBoxAdv);
    ImageAdv1 = new TBoxImage(GroupBoxAdv);
    ImageAdv1->setMinimumSize(120, 80);
    ImageAdv1->setToolTip(QTr("Длина ящика = Длина направляющих - <Значение>"));
    l->addWidget(ImageAdv1, 0, 0, 1, 2);
    EditRailsX1 = AddEdit(l, GroupBoxAdv, LabelRailsX1, "X1");
    EditRailsX2 = AddEdit(l, GroupBoxAdv, LabelRailsX2, "X2");
  }
  konstr->addWidget(GroupBoxAdv, 0, 1);

  GroupBoxYMin = new QGroupBox(QTr("Размеры внутри корпуса"), TabSheetStandKonstr);
  {
    auto* l = new QGridLayout(GroupBoxYMin);
    ImageYMin = new TBoxImage(GroupBoxYMin);
    ImageYMin->setMinimumSize(120, 80);
    l->addWidget(ImageYMin, 0, 0, 1, 2);
    EditY1Min = AddEdit(l, GroupBoxYMin, LabelY1Min, "Y1 min");
    EditY2Min = AddEdit(l, GroupBoxYMin, LabelY2Min, "Y2 min");
  }
  konstr->addWidget(GroupBoxYMin, 1, 1);

  GroupBoxRis = new QGroupBox(QTr("Рисунок"), TabSheetStandKonstr);
  // This call supplies the edit, button and image of the group, so it has to come before the
  // button is connected below.
  box_frame::BuildPictureGroup(GroupBoxRis, EditRisNapr, ButtonRisNapr, ImageRisNapr, 120, 80);
  konstr->addWidget(GroupBoxRis, 2, 1);

  // Numbers with a minus sign and a decimal separator.
  auto* keys = new TBoxNumberKeyFilter(this);
  // One filter serves all the number edits and the grid; as a child of the frame it is freed
  // together with them. It lets a minus sign be typed, but ReadEditFloat still rejects an edit
  // holding -5 because the range starts at 0.
  for (QLineEdit* e : {EditRailsX1, EditRailsX2, EditY1Min, EditY2Min})
    keys->Attach(e);
  keys->Attach(StringGridPaz);
  connect(ButtonRisNapr, &QToolButton::clicked, this, [this] { ButtonRisNaprClick(); });
  connect(RadioGroupNapr->Buttons(), &QButtonGroup::idClicked, this, [this](int) { UpdateControlsStand(); });
}

void TFrmBoxParamsBoard::UpdateControlsStand() {
  // FAdapter is null until InitFrame has run, so a click before that changes nothing.
  if (FAdapter) FAdapter->UpdateControls();
}

void TFrmBoxParamsBoard::ButtonRisNaprClick() {
  box_frame::ChoosePictureFile(FAdapter ? FAdapter->GetParams() : nullptr, EditRisNapr, ImageRisNapr);
}

// ---- TBoxesFrameAdapterBoard ----

std::string TBoxesFrameAdapterBoard::TabName() {
  return TranslateStr("Выдвижная полка");
}

void TBoxesFrameAdapterBoard::InitFrame() {
  GetFrame()->FAdapter = this;
}

void TBoxesFrameAdapterBoard::LoadFixedImages() {
  TFrmBoxParamsBoard* f = GetFrame();
  TBoxKernel::LoadImageR(f->ImageYMin, kBoardPictureYMin);
  TBoxKernel::LoadImageR(f->ImageAdv1, kBoardPictureAdv1);
}

QWidget* TBoxesFrameAdapterBoard::GetRailsParent() {
  return GetFrame()->TabSheetStandRails;
}

void TBoxesFrameAdapterBoard::LoadBoxParams(TBoxParamsCustom* params, bool enabledBox) {
  // A fresh list goes in before the base load, because that load runs UpdateControls, which first
  // reads the grid back when the list counts as loaded. The grid still shows the previous item's
  // rows at that moment, and they must not be carried into the new copy.
  GetFrame()->FPropList = TPropList();
  TBoxesFrameAdapter::LoadBoxParams(params, enabledBox);
}

// The base load calls this only after making a copy, so p can be used without a null check. The
// grid is left out because UpdateControls, which follows in the same load, fills it.
void TBoxesFrameAdapterBoard::LoadFrameParams() {
  TBoxesFrameAdapter::LoadFrameParams();
  TFrmBoxParamsBoard* f = GetFrame();
  TBoxParamsBoard* p = GetParams();
  auto num = [](double v) { return QString::fromStdString(BoxFloatText(v)); };
  f->PageControlStandart->setCurrentIndex(0);
  f->EditRailsX1->setText(num(p->FBoxDepthMinus));
  f->EditRailsX2->setText(num(p->FKorpPlus));
  f->EditY1Min->setText(num(p->FOffsetTop));
  f->EditY2Min->setText(num(p->FOffsetBottomFast));
  box_frame::ShowPictureFile(f->EditRisNapr, f->ImageRisNapr, p->FPictureFile);
}

// Reading goes on after a bad edit, so one apply lists the errors of all controls. The edits
// report through FErrorList, which ApplyBoxParams sets to this same list, whereas the grid and the
// guide rails receive the list directly. The pairs of edit and field must match those in
// LoadFrameParams, or a value would move to another field on a plain load and apply.
void TBoxesFrameAdapterBoard::SaveFrameParams(std::vector<std::string>& errorList) {
  TFrmBoxParamsBoard* f = GetFrame();
  TBoxParamsBoard* p = GetParams();
  p->FBoxDepthMinus = ReadEditFloat(f->EditRailsX1);
  p->FKorpPlus = ReadEditFloat(f->EditRailsX2);
  p->FOffsetTop = ReadEditFloat(f->EditY1Min);
  p->FOffsetBottomFast = ReadEditFloat(f->EditY2Min);
  p->FPictureFile = f->EditRisNapr->text().toStdString();
  f->FPropList.LoadFromStringGrid(f->StringGridPaz, &errorList);
  TBoxesFrameAdapter::SaveFrameParams(errorList);
}

// Runs on loading, on a change of the enabled state and on a click in the radio group, so it must
// cope with being repeated and with having no copy yet.
void TBoxesFrameAdapterBoard::UpdateControls() {
  TBoxesFrameAdapter::UpdateControls();
  TFrmBoxParamsBoard* f = GetFrame();
  TFrmBoxGuideRails* rails = FrameBoxesGuideRails();
  // The two pages exclude each other: TabSheetHolesSidePlast is shown exactly when
  // TabSheetHolesBox is not.
  rails->SetPageShown(rails->TabSheetHolesSidePlast, !rails->PageShown(rails->TabSheetHolesBox));
  TBoxKernel::LoadImageR(f->ImageDno, kBoardPictureBottom);
  TBoxParamsBoard* p = GetParams();
  if (!p) return;
  // What was typed into the grid goes into the copy before the rows are
  // made again.
  if (f->FPropList.Loaded()) f->FPropList.LoadFromStringGrid(f->StringGridPaz, nullptr);
  // Taken from the copy only after the typed cells were read back, otherwise a refresh would lose
  // them. That read passes no error list, so bad text in a cell is reported on apply and not here.
  FProps = BoxBoardFloatProperties(*p);
  f->FPropList.Clear();
  for (const auto& [prop, caption] : BoxBoardPropRows())
    f->FPropList.Add(prop, caption);
  // The list gets the address of a member, so FProps has to outlive its use; the rows and the
  // object are both set before the grid is written from them.
  f->FPropList.SetObj(&FProps);
  f->FPropList.SaveToStringGrid(f->StringGridPaz);
}

void TBoxesFrameAdapterBoard::SetEnabledBox(bool value) {
  // The comparison must come before the base call, which stores the new value and would make the
  // two equal, leaving the pages in their old state.
  if (value != FEnabledBox) EnablePages(GetFrame()->PageControlStandart, value);
  TBoxesFrameAdapter::SetEnabledBox(value);
}

} // namespace orv
