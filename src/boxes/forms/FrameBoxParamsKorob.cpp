/*
 * Builds the page of carcass drawers and moves its values between the controls and the definition
 * copy. The constructor lays out the widgets and connects them; LoadBoxParams then drops the old
 * grid rows, LoadFrameParams fills the edits, UpdateControls fills the two hole grids, and
 * SaveFrameParams reads edits and grids back. The grids work through property lists that point at
 * members of the adapter, so lists and members have to be renewed together when the copy changes.
 * A click on a facade button or on the missing-bottom box changes only the display; the copy gets
 * the state of the box on save.
 */
#include "boxes/forms/FrameBoxParamsKorob.h"

#include <QButtonGroup>
#include <QCheckBox>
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
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/FrameBoxParamsKorob.h"
#include "boxes/forms/BoxStringGrid.h"
#include "boxes/forms/FrameBoxParams.Helpers.h"

namespace orv {

using box_frame::AddEdit;
using box_frame::QTr;

TFrmBoxParamsKorob::TFrmBoxParamsKorob(QWidget* parent) : QWidget(parent) {
  auto* main = new QVBoxLayout(this);
  PageControlKorob = new QTabWidget(this);
  main->addWidget(PageControlKorob);
  TabSheetKorobKonstr = new QWidget;
  TabSheetKorobRails = new QWidget;
  // GetRailsParent hands this page out as the parent for the guide rails, so it gets a layout here
  // but no widgets of its own.
  new QVBoxLayout(TabSheetKorobRails);
  PageControlKorob->addTab(TabSheetKorobKonstr, QTr("Конструкция"));
  PageControlKorob->addTab(TabSheetKorobRails, QTr("Рассверловка боковин"));

  QWidget* k = TabSheetKorobKonstr;
  auto* konstr = new QGridLayout(k);
  GroupBoxSizes = new QGroupBox(k);
  {
    auto* l = new QGridLayout(GroupBoxSizes);
    ImageKulak = new TBoxImage(GroupBoxSizes);
    ImageKulak->setMinimumSize(120, 90);
    l->addWidget(ImageKulak, 0, 0, 1, 2);
    // AddEdit also creates the caption and passes it back through its third argument.
    // UpdateBottomAndFacadePicture needs two of these labels later, to hide one and to rename the
    // other.
    EditHBokKulak = AddEdit(l, GroupBoxSizes, LabelHBokKulak, QTr("Высота боковин"));
    EditLNishaKulak = AddEdit(l, GroupBoxSizes, LabelLNishaKulak, QTr("Ширина ниши"));
    EditZazKulak = AddEdit(l, GroupBoxSizes, LabelZazKulak, QTr("Максимальное отклонение ширины ниши"));
    EditShirinaStenki = AddEdit(l, GroupBoxSizes, LabelShirinaStenki, QTr("Ширина стенки"));
    EditY1MinKulak = AddEdit(l, GroupBoxSizes, LabelY1MinKulak, "Y1 min");
    EditY2MinKulak = AddEdit(l, GroupBoxSizes, LabelY2MinKulak, "Y2 min");
  }
  // Two columns, so that the page fits the window: the sizes above the
  // side drilling, the bottom above the facade drilling and the picture.
  konstr->addWidget(GroupBoxSizes, 0, 0, 2, 1);

  GroupBoxBottom = new QGroupBox(k);
  {
    auto* l = new QGridLayout(GroupBoxBottom);
    CheckBoxDnoKulakNet = new QCheckBox(QTr("Дно отсутствует"), GroupBoxBottom);
    CheckBoxFasadKulakNet = new QCheckBox(QTr("Фасад отсутствует"), GroupBoxBottom);
    l->addWidget(CheckBoxDnoKulakNet, 0, 0, 1, 2);
    l->addWidget(CheckBoxFasadKulakNet, 1, 0, 1, 2);
    EditXKulak = AddEdit(l, GroupBoxBottom, LabelXKulak, QTr("Ширина дна = ширина ниши минус"));
    EditYKulak = AddEdit(l, GroupBoxBottom, LabelYKulak, QTr("Глубина дна = глубина ящика +"));
  }
  konstr->addWidget(GroupBoxBottom, 0, 1);

  GroupBoxRis = new QGroupBox(QTr("Рисунок"), k);
  box_frame::BuildPictureGroup(GroupBoxRis, EditRisKulak, ButtonRisKulak, ImageRisKulak, 120, 90);
  konstr->addWidget(GroupBoxRis, 2, 1);

  GroupBoxBokKulak = new QGroupBox(QTr("Рассверловка боковин"), k);
  {
    auto* l = new QHBoxLayout(GroupBoxBokKulak);
    ImageBokKulak = new TBoxImage(GroupBoxBokKulak);
    ImageBokKulak->setMinimumSize(120, 90);
    StringGridBokKulak = new TStringGrid(2, 0, 1, GroupBoxBokKulak);
    StringGridBokKulak->SetEditing(true);
    l->addWidget(ImageBokKulak, 1);
    l->addWidget(StringGridBokKulak);
  }
  konstr->addWidget(GroupBoxBokKulak, 2, 0, 2, 1);

  GroupBoxFasKulak = new QGroupBox(QTr("Рассверловка фасада"), k);
  {
    auto* l = new QGridLayout(GroupBoxFasKulak);
    ImageFasKulak = new TBoxImage(GroupBoxFasKulak);
    ImageFasKulak->setMinimumSize(120, 90);
    SpeedButtonKulak4 = new QToolButton(GroupBoxFasKulak);
    SpeedButtonKulak5 = new QToolButton(GroupBoxFasKulak);
    SpeedButtonKulak4->setText("4");
    SpeedButtonKulak5->setText("5");
    // A QButtonGroup is exclusive by default, so pressing one checkable button releases the other,
    // and the state of SpeedButtonKulak4 alone tells which is down.
    auto* group = new QButtonGroup(GroupBoxFasKulak);
    for (QToolButton* b : {SpeedButtonKulak4, SpeedButtonKulak5}) {
      b->setCheckable(true);
      group->addButton(b);
    }
    SpeedButtonKulak4->setChecked(true);
    StringGridFasKulak = new TStringGrid(2, 0, 1, GroupBoxFasKulak);
    StringGridFasKulak->SetEditing(true);
    l->addWidget(ImageFasKulak, 0, 0, 1, 2);
    l->addWidget(SpeedButtonKulak4, 1, 0);
    l->addWidget(SpeedButtonKulak5, 1, 1);
    l->addWidget(StringGridFasKulak, 0, 2, 2, 1);
  }
  konstr->addWidget(GroupBoxFasKulak, 1, 1);

  // Numbers with a minus sign and a decimal separator.
  auto* keys = new TBoxNumberKeyFilter(this);
  for (QLineEdit* e : {EditHBokKulak, EditLNishaKulak, EditZazKulak, EditShirinaStenki, EditY1MinKulak, EditY2MinKulak,
                       EditXKulak, EditYKulak})
    keys->Attach(e);
  keys->Attach(StringGridBokKulak);
  keys->Attach(StringGridFasKulak);
  // clicked comes from the user and not from setChecked, so LoadFrameParams can set these controls
  // without running the handler. After a load UpdateControls brings the picture and the captions
  // up to date.
  connect(CheckBoxDnoKulakNet, &QCheckBox::clicked, this, [this] { UpdateBottomAndFacadePicture(); });
  connect(SpeedButtonKulak4, &QToolButton::clicked, this, [this] { UpdateBottomAndFacadePicture(); });
  connect(SpeedButtonKulak5, &QToolButton::clicked, this, [this] { UpdateBottomAndFacadePicture(); });
  connect(ButtonRisKulak, &QToolButton::clicked, this, [this] { ButtonRisKulakClick(); });
}

// Works from the controls alone, so a click shows at once and no copy is needed. Hiding the depth
// edit leaves its text in place, and SaveFrameParams still reads it.
void TFrmBoxParamsKorob::UpdateBottomAndFacadePicture() {
  const bool noBottom = CheckBoxDnoKulakNet->isChecked();
  LabelYKulak->setVisible(!noBottom);
  EditYKulak->setVisible(!noBottom);
  LabelXKulak->setText(QTr(BoxKorobBottomWidthCaption(noBottom)));
  TBoxKernel::LoadImageR(ImageFasKulak, BoxKorobFacadePicture(SpeedButtonKulak4->isChecked()));
}

void TFrmBoxParamsKorob::ButtonRisKulakClick() {
  box_frame::ChoosePictureFile(FAdapter ? FAdapter->GetParams() : nullptr, EditRisKulak, ImageRisKulak);
}

// ---- TBoxesFrameAdapterKorob ----

std::string TBoxesFrameAdapterKorob::TabName() {
  return TranslateStr("Короб");
}

void TBoxesFrameAdapterKorob::InitFrame() {
  GetFrame()->FAdapter = this;
}

void TBoxesFrameAdapterKorob::LoadFixedImages() {
  TFrmBoxParamsKorob* f = GetFrame();
  // The facade picture is not among these, because it depends on the pressed button and is loaded
  // in UpdateBottomAndFacadePicture.
  TBoxKernel::LoadImageR(f->ImageKulak, kKorobPictureYMin);
  TBoxKernel::LoadImageR(f->ImageBokKulak, kKorobPictureSide);
}

QWidget* TBoxesFrameAdapterKorob::GetRailsParent() {
  return GetFrame()->TabSheetKorobRails;
}

void TBoxesFrameAdapterKorob::LoadBoxParams(TBoxParamsCustom* params, bool enabledBox) {
  TFrmBoxParamsKorob* f = GetFrame();
  // Fresh lists come before the base call because the old rows refer to the previous copy; a grid
  // read through them later would miss the new one.
  f->FPropList = TPropList();
  f->FPropList1 = TPropList();
  TBoxesFrameAdapter::LoadBoxParams(params, enabledBox);
}

void TBoxesFrameAdapterKorob::LoadFrameParams() {
  TBoxesFrameAdapter::LoadFrameParams();
  TFrmBoxParamsKorob* f = GetFrame();
  TBoxParamsKorob* p = GetParams();
  auto num = [](double v) { return QString::fromStdString(ChisloToStr(v)); };
  f->PageControlKorob->setCurrentIndex(0);
  f->EditHBokKulak->setText(num(p->FSideHeight));
  f->EditLNishaKulak->setText(num(p->FNicheWidth));
  f->EditZazKulak->setText(num(p->FNicheEps));
  f->EditShirinaStenki->setText(num(p->FSideThickness));
  f->EditY1MinKulak->setText(num(p->FOffsetTop));
  f->EditY2MinKulak->setText(num(p->FOffsetBottomFast));
  // The boxes say that a part is absent, the copy that it exists, so the value is inverted here
  // and again in SaveFrameParams: FBottomExist true gives an unchecked box.
  f->CheckBoxDnoKulakNet->setChecked(!p->FBottomExist);
  f->CheckBoxFasadKulakNet->setChecked(!p->FFacadeExist);
  f->EditXKulak->setText(num(p->FBottomOffsWidth));
  f->EditYKulak->setText(num(p->FBottomOffsDepth));
  // As the other frames: the file's name, and no picture for a file that
  // cannot be shown.
  box_frame::ShowPictureFile(f->EditRisKulak, f->ImageRisKulak, p->FPictureFile);
  // The pair follows the holes in the copy: an empty centre list presses 4, one or more centre
  // holes press 5. The buttons only select the facade picture.
  const bool four = p->HoleListFacadeCenter().Count() == 0;
  f->SpeedButtonKulak4->setChecked(four);
  f->SpeedButtonKulak5->setChecked(!four);
}

void TBoxesFrameAdapterKorob::SaveFrameParams(std::vector<std::string>& errorList) {
  TFrmBoxParamsKorob* f = GetFrame();
  TBoxParamsKorob* p = GetParams();
  // Both grids are read through the rows that UpdateControls built last, and both report into the
  // same errorList.
  f->FPropList.LoadFromStringGrid(f->StringGridBokKulak, &errorList);
  f->FPropList1.LoadFromStringGrid(f->StringGridFasKulak, &errorList);
  p->FSideHeight = ReadEditFloat(f->EditHBokKulak);
  p->FNicheWidth = ReadEditFloat(f->EditLNishaKulak);
  p->FNicheEps = ReadEditFloat(f->EditZazKulak);
  p->FSideThickness = ReadEditFloat(f->EditShirinaStenki);
  p->FOffsetTop = ReadEditFloat(f->EditY1MinKulak);
  p->FOffsetBottomFast = ReadEditFloat(f->EditY2MinKulak);
  p->FBottomExist = !f->CheckBoxDnoKulakNet->isChecked();
  p->FFacadeExist = !f->CheckBoxFasadKulakNet->isChecked();
  p->FBottomOffsWidth = ReadEditFloat(f->EditXKulak);
  p->FBottomOffsDepth = ReadEditFloat(f->EditYKulak);
  TBoxesFrameAdapter::SaveFrameParams(errorList);
}

void TBoxesFrameAdapterKorob::UpdateControls() {
  TBoxesFrameAdapter::UpdateControls();
  TFrmBoxParamsKorob* f = GetFrame();
  f->UpdateBottomAndFacadePicture();
  TBoxParamsKorob* p = GetParams();
  // Without a copy the grids have no source. The picture and captions are already updated by then,
  // as they need only the controls.
  if (!p) return;
  // These are members because the lists keep their addresses after SetObj and use them again on
  // save; a local object would be gone by then.
  FSideProps = BoxKorobSideProperties(*p);
  FFacadeProps = BoxKorobFacadeProperties(*p);
  // Without Clear each update would append the same rows once more.
  f->FPropList.Clear();
  for (const auto& [prop, caption] : BoxKorobSidePropRows())
    f->FPropList.Add(prop, caption);
  f->FPropList.SetObj(&FSideProps);
  f->FPropList.SaveToStringGrid(f->StringGridBokKulak);
  f->FPropList1.Clear();
  for (const auto& [prop, caption] : BoxKorobFacadePropRows())
    f->FPropList1.Add(prop, caption);
  f->FPropList1.SetObj(&FFacadeProps);
  f->FPropList1.SaveToStringGrid(f->StringGridFasKulak);
}

void TBoxesFrameAdapterKorob::SetEnabledBox(bool value) {
  // The pages are switched only when the state changes, so the comparison stands before the base
  // call that receives the new value.
  if (value != FEnabledBox) EnablePages(GetFrame()->PageControlKorob, value);
  TBoxesFrameAdapter::SetEnabledBox(value);
}

} // namespace orv
