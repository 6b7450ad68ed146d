/*
 * Builds a window of read-only fields from one measurement. The seven fields are all created and
 * spread over three panels, and a panel is shown only if the measurement names its number.
 * RegisterFormInfo installs the hook that runs this window modally, so the caller waits until it
 * is closed.
 */
#include "commands2d/forms/FormInfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "commands2d/AutoCommand.h"

namespace orv {

namespace {

// The labels of the seven fields, panel by panel, as they stand.
constexpr std::array<const char*, 7> FieldLabels = {"L= ", "Fi= ", "Dx= ", "Dy= ", "Fi1= ", "Fi2= ", "R= "};
// Panel numbers count from 1 and go by index with FieldLabels: the last field, "R= ", has panel 3
// and so lands in FPanels[2].
constexpr std::array<int32_t, 7> FieldPanels = {1, 1, 1, 1, 2, 2, 3};

} // namespace

TFormInfo::TFormInfo(const TMeasureInfo& info, QWidget* parent) : QDialog(parent), FNomInfo(info.Kind) {
  setWindowTitle(QString::fromStdString(info.Caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  std::array<QGridLayout*, 3> grids{};
  auto* main = new QVBoxLayout(this);
  for (size_t p = 0; p < FPanels.size(); ++p) {
    FPanels[p] = new QWidget(this);
    FPanels[p]->setObjectName(QStringLiteral("Panel%1").arg(p + 1));
    grids[p] = new QGridLayout(FPanels[p]);
    grids[p]->setContentsMargins(0, 0, 0, 0);
    FPanels[p]->setVisible(static_cast<int32_t>(p) + 1 == info.Panel);
    main->addWidget(FPanels[p]);
  }
  for (size_t i = 0; i < FieldLabels.size(); ++i) {
    QWidget* panel = FPanels[static_cast<size_t>(FieldPanels[i] - 1)];
    QGridLayout* grid = grids[static_cast<size_t>(FieldPanels[i] - 1)];
    FLabels[i] = new QLabel(QString::fromUtf8(FieldLabels[i]), panel);
    FLabels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    // The label text is also the lookup key, so changing its spaces or equals sign changes what
    // Value is asked for.
    FEdits[i] = new QLineEdit(QString::fromStdString(info.Value(FieldLabels[i])), panel);
    FEdits[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    FEdits[i]->setReadOnly(true);
    FEdits[i]->setMinimumWidth(FEdits[i]->fontMetrics().horizontalAdvance(QStringLiteral("-000000.000000")));
    FLabels[i]->setBuddy(FEdits[i]);
    // Read once, before either widget goes in: adding the label can grow the grid, and a second
    // count would then put the edit one row lower.
    const int row = grid->rowCount();
    grid->addWidget(FLabels[i], row, 0);
    grid->addWidget(FEdits[i], row, 1);
  }
  FButtonOk = new QPushButton(QString::fromStdString(TranslateStr("ОК")), this);
  FButtonOk->setDefault(true);
  connect(FButtonOk, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FButtonOk);
  buttons->addStretch();
  main->addLayout(buttons);
  // The window keeps to the layout's size hint, in which hidden panels take no room.
  main->setSizeConstraint(QLayout::SetFixedSize);
  FButtonOk->setFocus();
}

void RegisterFormInfo() {
  InfoWindowHook() = [](const TMeasureInfo& info) {
    TFormInfo form(info);
    form.exec();
    form.hide();
  };
}

} // namespace orv
