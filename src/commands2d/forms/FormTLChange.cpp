/*
 * Lets the user pick a line type and a colour, with the model as the one place where the choice is
 * kept. A control's signal passes the change to the model, and ShowModel then copies the model's
 * state back into the controls. FUpdating breaks the circle: signals caused by that copying
 * neither reach the model nor start another copy. The sample widget reads the model directly and
 * is repainted through OnChanged and by ShowModel.
 */
#include "commands2d/forms/FormTLChange.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "draw2d/forms/LineTypeLists.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}

// Texts of one colour button. The entry at index i belongs to the button with tag i + 1, so the
// order here decides what each tag says.
struct TColourButtonText {
  const char* Caption;
  const char* Hint;
};
constexpr TColourButtonText ColourButtons[4] = {
    {"Текущий", "Цвет элементов будет совпадать с текущим цветом нового типа линии"},
    {"Выбрать цвет", "Элементы будут иметь цвет выбранный пользователем"},
    {"Цвет слоя", "Цвет элементов всегда будет совпадать с цветом слоя"},
    {"Не изменять цвет", "Цвет элементов не будет изменен"},
};

} // namespace

TLineTypeSample::TLineTypeSample(TFormTLChange& model, QWidget* parent) : QWidget(parent), FModel(model) {
  setObjectName(QStringLiteral("PaintBox1"));
  setMinimumSize(LineTypePictureWidth + 16, ItemHeightTL() + 8);
}

void TLineTypeSample::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // A negative index means no line type is chosen; the sample then stays plain white.
  if (FModel.ItemIndex < 0) return;
  p.setBrush(Qt::white);
  DrawItemTL(p, FModel.ItemIndex, rect(), FModel.SampleColor, false, false);
}

TFormTLChangeDialog::TFormTLChangeDialog(TFormTLChange& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Tr(TFormTLChange::Caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* types = new QGroupBox(Tr("На какой тип заменить"), this);
  FList = new QListWidget(types);
  FList->setObjectName(QStringLiteral("ListBoxLineTypes"));
  // A view does not take ownership of its delegate, so the list is given as its parent to have it
  // deleted.
  FList->setItemDelegate(new TLineTypeDelegate(FList));
  // The row number is passed to the model as the item index, so the list must keep the model's
  // order and not be sorted.
  for (const std::string& name : model.Items())
    FList->addItem(QString::fromStdString(TranslateStr(name)));
  FList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll bar is off, so the height has to show ItemCount rows at once.
  FList->setFixedHeight(ItemHeightTL() * TFormTLChange::ItemCount + 10);
  FList->setMinimumWidth(SetListBoxExtent(FList) + LineTypePictureWidth + 40);
  FNotEdit = new QToolButton(types);
  FNotEdit->setObjectName(QStringLiteral("SpeedButtonNotEditTl"));
  FNotEdit->setText(Tr("Не изменять тип линий"));
  FNotEdit->setToolTip(Tr("Тип линии элементов не будет изменен"));
  FNotEdit->setCheckable(true);
  auto* typeLayout = new QVBoxLayout(types);
  typeLayout->addWidget(FList);
  typeLayout->addWidget(FNotEdit);

  auto* colours = new QGroupBox(Tr("На какой цвет"), this);
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  auto* colourLayout = new QVBoxLayout(colours);
  for (int i = 0; i < 4; ++i) {
    auto* b = new QToolButton(colours);
    b->setObjectName(QStringLiteral("SpeedButton%1").arg(i));
    b->setText(Tr(ColourButtons[i].Caption));
    b->setToolTip(Tr(ColourButtons[i].Hint));
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Ids run from 1 to 4, the same numbers that ColorButton, IndexC and the model's ColorButton
    // call use.
    group->addButton(b, i + 1);
    colourLayout->addWidget(b);
    FColours[static_cast<size_t>(i)] = b;
  }
  auto* sampleBox = new QGroupBox(Tr("Образец"), colours);
  FSample = new TLineTypeSample(model, sampleBox);
  auto* sampleLayout = new QVBoxLayout(sampleBox);
  sampleLayout->addWidget(FSample);
  colourLayout->addWidget(sampleBox);
  colourLayout->addStretch();

  FOk = new QPushButton(Tr("ОК"), this);
  FOk->setDefault(true);
  FCancel = new QPushButton(Tr("Отмена"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FOk);
  buttons->addWidget(FCancel);
  auto* top = new QHBoxLayout;
  top->addWidget(types);
  top->addWidget(colours);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(buttons);

  connect(FList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!FUpdating) FModel.SelectItem(row);
    ShowModel();
  });
  connect(FNotEdit, &QToolButton::toggled, this, [this](bool down) {
    if (!FUpdating) FModel.SetNotEditTl(down);
    ShowModel();
  });
  connect(group, &QButtonGroup::idClicked, this, [this](int tag) {
    if (!FUpdating) FModel.ColorButton(tag);
    ShowModel();
  });
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The callback captures this dialog, so the destructor has to take it out again. The model holds
  // one such callback: a second dialog on the same model would replace it.
  FModel.OnChanged = [this] { FSample->update(); };
  ShowModel();
}

TFormTLChangeDialog::~TFormTLChangeDialog() {
  // The model is only referenced and can outlive the dialog; a callback left behind would reach a
  // destroyed sample.
  FModel.OnChanged = nullptr;
}

void TFormTLChangeDialog::ShowModel() {
  // setCurrentRow and setChecked below fire the handlers, which call this method again; the nested
  // call ends here.
  if (FUpdating) return;
  FUpdating = true;
  FList->setCurrentRow(FModel.ItemIndex);
  if (FModel.ItemIndex < 0) FList->clearSelection();
  FList->setEnabled(FModel.ListEnabled);
  FNotEdit->setChecked(FModel.NotEditTl);
  for (int tag = 1; tag <= 4; ++tag) {
    QToolButton* b = ColorButton(tag);
    // An exclusive group refuses to release its pressed button directly. Going from tag 2 to 3,
    // the false for 2 has no effect, and pressing 3 releases it.
    b->setChecked(FModel.IndexC == tag);
    // Button 1 needs its own permission besides the group's; the other three follow the group
    // alone.
    b->setEnabled(FModel.ColorGroupEnabled && (tag != 1 || FModel.CurrentButtonEnabled));
  }
  FSample->update();
  FUpdating = false;
}

} // namespace orv
