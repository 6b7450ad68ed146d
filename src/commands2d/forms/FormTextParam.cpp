/*
 * Edits four text parameters as plain strings: the constructor copies them from the model into
 * line edits, and done copies them back when the dialog is accepted. The model is held by
 * reference, so it must outlive the dialog. Nothing is parsed here; the model's FormCloseQuery
 * decides whether the entered text lets the dialog close.
 */
#include "commands2d/forms/FormTextParam.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Localization.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}

} // namespace

TFormTextParamDialog::TFormTextParamDialog(TFormTextParam& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Tr(TFormTextParam::Caption));
  const std::array<std::pair<const char*, const char*>, 4> names{{{"HSim", "Высота символов"},
                                                                  {"NakSim", "Наклон символов"},
                                                                  {"SugSim", "Сужение"},
                                                                  {"NakStrText", "Наклон строки"}}};
  // names, values and FFields share one index, and done reads the fields by fixed number, so a new
  // order here must be repeated there: index 1 is NakSim in both.
  const std::array<std::string*, 4> values{&model.HSim, &model.NakSim, &model.SugSim, &model.NakStrText};
  auto* grid = new QGridLayout;
  for (size_t i = 0; i < names.size(); ++i) {
    auto* edit = new QLineEdit(QString::fromStdString(*values[i]), this);
    edit->setObjectName(QString::fromLatin1(names[i].first));
    grid->addWidget(new QLabel(Tr(names[i].second), this), static_cast<int>(i), 0);
    grid->addWidget(edit, static_cast<int>(i), 1);
    FFields[i] = edit;
  }
  FOk = new QPushButton(Tr("ОК"), this);
  FOk->setObjectName(QStringLiteral("OK"));
  FOk->setDefault(true);
  FCancel = new QPushButton(Tr("Отмена"), this);
  FCancel->setObjectName(QStringLiteral("Cancel"));
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FOk);
  buttons->addWidget(FCancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(grid);
  main->addLayout(buttons);
}

void TFormTextParamDialog::done(int r) {
  // The strings reach the model before the check, so a refused close leaves the new text in the
  // model and the dialog open. A rejected dialog skips this block and writes nothing.
  if (r == QDialog::Accepted) {
    FModel.HSim = FFields[0]->text().toStdString();
    FModel.NakSim = FFields[1]->text().toStdString();
    FModel.SugSim = FFields[2]->text().toStdString();
    FModel.NakStrText = FFields[3]->text().toStdString();
    if (!FModel.FormCloseQuery(true)) return;
  }
  QDialog::done(r);
}

} // namespace orv
