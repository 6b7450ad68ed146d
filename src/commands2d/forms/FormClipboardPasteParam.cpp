#include "commands2d/forms/FormClipboardPasteParam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Localization.h"
#include "commands2d/KomClipboard.h"

namespace orv {

namespace {
QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}
} // namespace

TFormClipboardPasteParam::TFormClipboardPasteParam(TOvModelViewParams& params, QWidget* parent)
    : QDialog(parent), FModelViewParams(params) {
  setWindowTitle(params.InterCaption.empty() ? Tr(PasteParamsCaption) : QString::fromStdString(params.InterCaption));
  auto* layout = new QVBoxLayout(this);
  FTabs = new QTabWidget(this);
  layout->addWidget(FTabs);

  auto* model = new QWidget(FTabs);
  auto* modelForm = new QFormLayout(model);
  FViewStyle = new QComboBox(model);
  FViewStyle->addItems({Tr("Каркас"), Tr("Без невидимых линий"), Tr("Невидимые линии тонкими")});
  modelForm->addRow(Tr("Вид"), FViewStyle);
  FGabaritSizes = new QCheckBox(Tr("Габаритные размеры"), model);
  modelForm->addRow(FGabaritSizes);
  FObjectsBlocks = new QCheckBox(Tr("Объекты в блоках"), model);
  modelForm->addRow(FObjectsBlocks);
  FOptimize = new QCheckBox(Tr("Оптимизировать линии"), model);
  modelForm->addRow(FOptimize);
  FDrawMstb = new QDoubleSpinBox(model);
  FDrawMstb->setRange(0.001, 10000);
  FDrawMstb->setDecimals(3);
  modelForm->addRow(Tr("Масштаб"), FDrawMstb);
  FTabs->addTab(model, Tr("Модель"));

  auto* fast = new QWidget(FTabs);
  auto* fastForm = new QFormLayout(fast);
  FFastStyle = new QComboBox(fast);
  FFastStyle->addItems({Tr("Тело и отверстия"), Tr("Только тело")});
  fastForm->addRow(Tr("Крепёж"), FFastStyle);
  FFastenerScale = new QDoubleSpinBox(fast);
  FFastenerScale->setRange(0.001, 10000);
  FFastenerScale->setDecimals(3);
  fastForm->addRow(Tr("Масштаб"), FFastenerScale);
  FTabs->addTab(fast, Tr("Быстрая прорисовка"));

  auto* pos = new QWidget(FTabs);
  auto* posForm = new QFormLayout(pos);
  FPositions = new QCheckBox(Tr("Номера позиций"), pos);
  FPositionsFast = new QCheckBox(Tr("Крепёж"), pos);
  FPositionsDetails = new QCheckBox(Tr("Детали"), pos);
  FPositionsAsm = new QCheckBox(Tr("Сборки"), pos);
  FPositionsDuplicates = new QCheckBox(Tr("Удалять повторяющиеся"), pos);
  for (QCheckBox* b : {FPositions, FPositionsFast, FPositionsDetails, FPositionsAsm, FPositionsDuplicates})
    posForm->addRow(b);
  const int posTab = FTabs->addTab(pos, Tr("Номера позиций"));

  FGabaritSizes->setVisible(params.InterWithGagSizes);
  FObjectsBlocks->setVisible(params.InterWithObjInBlocks);
  FDrawMstb->setEnabled(params.InterWithMstbView);
  FFastenerScale->setEnabled(params.InterWithMstbFast);
  FTabs->setTabVisible(posTab, params.InterPositions);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Tr("Отмена"), QDialogButtonBox::RejectRole);
  buttons->addButton(Tr("ОК"), QDialogButtonBox::AcceptRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    SaveParams();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  LoadParams();
}

void TFormClipboardPasteParam::LoadParams() {
  const TOvModelViewParams& p = FModelViewParams;
  FViewStyle->setCurrentIndex(std::clamp(p.ViewStyle - 1, 0, 2));
  FGabaritSizes->setChecked(p.ShowGabaritSizes);
  FObjectsBlocks->setChecked(p.MakeObjectsBlocks);
  FOptimize->setChecked(p.OptimizeLines);
  FDrawMstb->setValue(p.DrawMstb > 0 ? p.DrawMstb : 1);
  FFastStyle->setCurrentIndex(p.FastDrawStyle == fdsOnlyBody ? 1 : 0);
  FFastenerScale->setValue(p.FastenerScale > 0 ? p.FastenerScale : 1);
  FPositions->setChecked(p.PositionsEnabled);
  FPositionsFast->setChecked(p.PositionsForFast);
  FPositionsDetails->setChecked(p.PositionsForDetails);
  FPositionsAsm->setChecked(p.PositionsForAsm);
  FPositionsDuplicates->setChecked(p.PositionsDeleteDuplicates);
}

void TFormClipboardPasteParam::SaveParams() {
  TOvModelViewParams& p = FModelViewParams;
  p.ViewStyle = FViewStyle->currentIndex() + 1;
  p.ShowGabaritSizes = FGabaritSizes->isChecked();
  p.MakeObjectsBlocks = FObjectsBlocks->isChecked();
  p.OptimizeLines = FOptimize->isChecked();
  p.DrawMstb = FDrawMstb->value();
  p.FastDrawStyle = FFastStyle->currentIndex() == 1 ? fdsOnlyBody : fdsBodyAndHoles;
  p.FastenerScale = FFastenerScale->value();
  p.PositionsEnabled = FPositions->isChecked();
  p.PositionsForFast = FPositionsFast->isChecked();
  p.PositionsForDetails = FPositionsDetails->isChecked();
  p.PositionsForAsm = FPositionsAsm->isChecked();
  p.PositionsDeleteDuplicates = FPositionsDuplicates->isChecked();
}

bool ExecuteClipboardPasteParams(TOvModelViewParams& params) {
  TFormClipboardPasteParam dialog(params);
  const bool ok = dialog.exec() == QDialog::Accepted;
  dialog.hide();
  return ok;
}

} // namespace orv
