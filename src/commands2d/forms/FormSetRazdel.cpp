/*
 * Lets the user pick a separator from radio buttons or type one character, and keeps the model in
 * step. A click updates the model's index at once, while the typed text reaches it only in done,
 * which also lets the model refuse the closing.
 */
#include "commands2d/forms/FormSetRazdel.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/Localization.h"

namespace orv {

namespace {

QString Tr(const std::string& text) {
  return QString::fromStdString(TranslateStr(text));
}

} // namespace

TFormSetRazdelDialog::TFormSetRazdelDialog(TFormSetRazdel& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Tr(TFormSetRazdel::Caption));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* box = new QGroupBox(Tr("Разделитель"), this);
  box->setObjectName(QStringLiteral("RadioGroup1"));
  auto* group = new QButtonGroup(this);
  auto* items = new QVBoxLayout(box);
  const auto& names = TFormSetRazdel::Items();
  for (size_t i = 0; i < names.size(); ++i) {
    auto* b = new QRadioButton(Tr(names[i]), box);
    b->setObjectName(QStringLiteral("RadioItem%1").arg(i));
    group->addButton(b, static_cast<int>(i));
    items->addWidget(b);
    FItems.push_back(b);
  }
  FEdit = new QLineEdit(QString::fromStdString(model.Edit1), this);
  FEdit->setObjectName(QStringLiteral("Edit1"));
  // One character can still be several bytes in the model, since ToModel stores UTF-8: a Cyrillic
  // letter gives two.
  FEdit->setMaxLength(1);
  FEdit->setMaximumWidth(40);
  FOk = new QPushButton(Tr("ОК"), this);
  FOk->setObjectName(QStringLiteral("Button1"));
  FOk->setDefault(true);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  // idClicked reports the user's clicks and not setChecked, so the first state is set by hand
  // below. The index is stored before the model is asked whether the field is enabled.
  connect(group, &QButtonGroup::idClicked, this, [this](int id) {
    FModel.ItemIndex = id;
    FEdit->setEnabled(FModel.Edit1Enabled());
  });
  // With 3 items, -1 becomes 0 and 7 becomes 2. The list must not be empty, or the upper bound
  // falls below the lower.
  const int index = std::clamp(model.ItemIndex, 0, static_cast<int>(FItems.size()) - 1);
  FItems[static_cast<size_t>(index)]->setChecked(true);
  FEdit->setEnabled(model.Edit1Enabled());

  auto* other = new QHBoxLayout;
  other->addStretch();
  other->addWidget(FEdit);
  auto* main = new QVBoxLayout(this);
  main->addWidget(box);
  main->addLayout(other);
  main->addWidget(FOk, 0, Qt::AlignHCenter);
}

void TFormSetRazdelDialog::ToModel() {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->isChecked()) FModel.ItemIndex = static_cast<int32_t>(i);
  FModel.Edit1 = FEdit->text().toStdString();
}

// OK, Esc and the title bar all end here, so each stores the input first. On a refusal the dialog
// stays open with the model already updated.
void TFormSetRazdelDialog::done(int r) {
  ToModel();
  if (!FModel.FormCloseQuery()) return;
  QDialog::done(r);
}

} // namespace orv
