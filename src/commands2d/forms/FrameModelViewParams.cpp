/*
 * Builds a three-tab frame of controls and moves a parameter record into it and back. LoadParams
 * fills the controls and uses the record's Inter flags to hide or disable some of them; SaveParams
 * reads the controls into a record and leaves those flags alone. The colour of hidden lines has no
 * control that stores it, so it lives in FHideLinesColor and the button merely shows it.
 * SaveParams should get the record that was loaded, because some fields are written only when a
 * control has a usable choice.
 */
#include "commands2d/forms/FrameModelViewParams.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Localization.h"

namespace orv {

namespace {
QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}
} // namespace

TFrameModelViewParams::TFrameModelViewParams(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FTabs = new QTabWidget(this);
  layout->addWidget(FTabs);

  auto* model = new QWidget(FTabs);
  auto* modelForm = new QFormLayout(model);
  FViewStyle = new QComboBox(model);
  FViewStyle->addItems({Tr("Каркас"), Tr("Без невидимых линий"), Tr("Невидимые линии тонкими")});
  modelForm->addRow(Tr("Вид"), FViewStyle);
  FHideLinesStyle = new QComboBox(model);
  FHideLinesStyle->addItems({Tr("Сплошная тонкая"), Tr("Штриховая")});
  modelForm->addRow(Tr("Невидимые линии"), FHideLinesStyle);
  FHideLinesColorButton = new QPushButton(model);
  modelForm->addRow(Tr("Цвет невидимых линий"), FHideLinesColorButton);
  // The stored colour has red in the lowest byte, unlike the usual QColor integer, so it is taken
  // apart and put together byte by byte. A cancelled colour dialog returns an invalid QColor, and
  // the old colour stays.
  connect(FHideLinesColorButton, &QPushButton::clicked, this, [this] {
    const uint32_t c = FHideLinesColor;
    const QColor chosen = QColorDialog::getColor(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), this);
    if (chosen.isValid())
      SetHideLinesColor(static_cast<uint32_t>(chosen.red()) | static_cast<uint32_t>(chosen.green()) << 8 |
                        static_cast<uint32_t>(chosen.blue()) << 16);
  });
  FGabaritSizes = new QCheckBox(Tr("Габаритные размеры"), model);
  modelForm->addRow(FGabaritSizes);
  FObjectsBlocks = new QCheckBox(Tr("Объекты в блоках"), model);
  modelForm->addRow(FObjectsBlocks);
  FOptimize = new QCheckBox(Tr("Оптимизировать линии"), model);
  modelForm->addRow(FOptimize);
  FShowProgress = new QCheckBox(Tr("Показывать ход выполнения"), model);
  modelForm->addRow(FShowProgress);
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
  FPositionsType = new QComboBox(pos);
  FPositionsType->addItems({Tr("Выноска"), Tr("Кружок на объекте"), Tr("Кружок с полкой")});
  for (QCheckBox* b : {FPositions, FPositionsFast, FPositionsDetails, FPositionsAsm, FPositionsDuplicates})
    posForm->addRow(b);
  posForm->addRow(Tr("Вид позиции"), FPositionsType);
  // The index is kept because LoadParams shows or hides this tab by number.
  FPositionsTab = FTabs->addTab(pos, Tr("Номера позиций"));
}

// The flags affect only what is offered: a hidden or disabled control still gets its value below,
// so SaveParams writes that value back instead of a default.
void TFrameModelViewParams::LoadParams(const TOvModelViewParams& p) {
  FGabaritSizes->setVisible(p.InterWithGagSizes);
  FObjectsBlocks->setVisible(p.InterWithObjInBlocks);
  FDrawMstb->setEnabled(p.InterWithMstbView);
  FFastenerScale->setEnabled(p.InterWithMstbFast);
  FTabs->setTabVisible(FPositionsTab, p.InterPositions);

  // Styles 1 to 3 map to entries 0 to 2. Another value, such as 5, selects entry -1, an empty box,
  // which SaveParams takes as a sign to leave the stored style alone.
  FViewStyle->setCurrentIndex(p.ViewStyle >= 1 && p.ViewStyle <= 3 ? p.ViewStyle - 1 : -1);
  FHideLinesStyle->setCurrentIndex(p.HideLinesStyle == 1 ? 1 : 0);
  SetHideLinesColor(p.HideLinesColor);
  FShowProgress->setChecked(p.ShowProgress);
  FPositionsType->setCurrentIndex(p.PositionsType >= 0 && p.PositionsType <= 2 ? p.PositionsType : -1);
  FGabaritSizes->setChecked(p.ShowGabaritSizes);
  FObjectsBlocks->setChecked(p.MakeObjectsBlocks);
  FOptimize->setChecked(p.OptimizeLines);
  // A scale of zero or less is shown as 1. SaveParams writes whatever the box holds, so a stored 0
  // comes back as 1, and other values come back rounded to three decimals and limited to the range
  // of the box.
  FDrawMstb->setValue(p.DrawMstb > 0 ? p.DrawMstb : 1);
  FFastStyle->setCurrentIndex(p.FastDrawStyle == fdsOnlyBody ? 1 : 0);
  FFastenerScale->setValue(p.FastenerScale > 0 ? p.FastenerScale : 1);
  FPositions->setChecked(p.PositionsEnabled);
  FPositionsFast->setChecked(p.PositionsForFast);
  FPositionsDetails->setChecked(p.PositionsForDetails);
  FPositionsAsm->setChecked(p.PositionsForAsm);
  FPositionsDuplicates->setChecked(p.PositionsDeleteDuplicates);
}

void TFrameModelViewParams::SaveParams(TOvModelViewParams& p) const {
  // Entry 0 is style 1, so the shift undoes the one in LoadParams. With nothing selected the
  // record keeps its own value.
  if (FViewStyle->currentIndex() >= 0) p.ViewStyle = FViewStyle->currentIndex() + 1;
  // Any style but dotted draws solid; a value the list cannot show stays
  // as long as the solid entry is kept.
  if (FHideLinesStyle->currentIndex() == 1)
    p.HideLinesStyle = 1;
  else if (p.HideLinesStyle == 1)
    p.HideLinesStyle = 0;
  p.HideLinesColor = FHideLinesColor;
  p.ShowProgress = FShowProgress->isChecked();
  if (FPositionsType->currentIndex() >= 0) p.PositionsType = FPositionsType->currentIndex();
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

// Keeps the number and the button in step, so the colour should be changed through here. For
// example, 0x000000FF has only the red byte set and gives the text and background #ff0000.
void TFrameModelViewParams::SetHideLinesColor(uint32_t color) {
  FHideLinesColor = color;
  const QColor c(FHideLinesColor & 0xFF, (FHideLinesColor >> 8) & 0xFF, (FHideLinesColor >> 16) & 0xFF);
  FHideLinesColorButton->setText(c.name());
  FHideLinesColorButton->setStyleSheet(QString("background-color: %1").arg(c.name()));
}

} // namespace orv
