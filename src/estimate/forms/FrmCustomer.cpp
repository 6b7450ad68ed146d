#include "estimate/forms/FrmCustomer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/StrUtils.h"

namespace estimate {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}

} // namespace

TFrmCustomer::TFrmCustomer(const std::string& fileName, QWidget* parent) : QDialog(parent), FFileName(fileName) {
  setWindowTitle(Tr("Выбор заказчика"));
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  auto* add = new QPushButton(Tr("Добавить"), this);
  auto* rename = new QPushButton(Tr("Переименовать"), this);
  auto* del = new QPushButton(Tr("Удалить"), this);
  for (QPushButton* b : {add, rename, del}) {
    b->setAutoDefault(false);
    tools->addWidget(b);
  }
  connect(add, &QPushButton::clicked, this, [this] { AddCustomer(); });
  connect(rename, &QPushButton::clicked, this, [this] { RenameCustomer(); });
  connect(del, &QPushButton::clicked, this, [this] { DeleteCustomer(); });
  FSearch = new QLineEdit(this);
  tools->addWidget(FSearch);
  connect(FSearch, &QLineEdit::textEdited, this, [this](const QString& t) { Search(t); });
  layout->addLayout(tools);
  layout->addWidget(new QLabel(Tr("Заказчик"), this));
  FGrid = new QListWidget(this);
  layout->addWidget(FGrid);
  connect(FGrid, &QListWidget::itemDoubleClicked, this, [this] {
    if (FList.Count() > 0) accept();
  });
  auto* buttons = new QHBoxLayout;
  FOk = new QPushButton(Tr("ОК"), this);
  FCancel = new QPushButton(Tr("Отмена"), this);
  buttons->addStretch();
  buttons->addWidget(FOk);
  buttons->addWidget(FCancel);
  layout->addLayout(buttons);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

  FList.LoadFromFile(FFileName);
  Refill(0);
}

void TFrmCustomer::Refill(int current) {
  FGrid->clear();
  for (int32_t i = 0; i < FList.Count(); ++i)
    FGrid->addItem(QString::fromStdString(FList.Items(i)));
  if (FList.Count() > 0) FGrid->setCurrentRow(std::min(std::max(current, 0), FList.Count() - 1));
}

std::string TFrmCustomer::CurrentName() const {
  const int row = FGrid->currentRow();
  return row >= 0 && row < FList.Count() ? FList.Items(row) : std::string();
}

void TFrmCustomer::AddCustomer() {
  std::string value;
  if (!orv::TDialogs::InputQuery(orv::TranslateStr("Добавить"), orv::TranslateStr("Введите заказчика"), value)) return;
  value = orv::Trim(value);
  if (FList.Add(value)) Refill(FList.Count() - 1);
}

void TFrmCustomer::RenameCustomer() {
  const int row = FGrid->currentRow();
  if (row < 0 || row >= FList.Count()) return;
  std::string value = FList.Items(row);
  if (!orv::TDialogs::InputQuery(orv::TranslateStr("Редактировать"), orv::TranslateStr("Введите новое имя заказчика"),
                                 value))
    return;
  if (FList.Rename(row, orv::Trim(value))) Refill(row);
}

void TFrmCustomer::DeleteCustomer() {
  const int row = FGrid->currentRow();
  if (row < 0 || row >= FList.Count()) return;
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateFmt("Удалить заказчика \"%s\"?", {FList.Items(row)}),
                                  orv::mtConfirmation))
    return;
  FList.Delete(row);
  Refill(row);
}

void TFrmCustomer::Search(const QString& text) {
  const std::string key = orv::UnicodeLowerCase(text.toStdString());
  for (int32_t i = 0; i < FList.Count(); ++i)
    if (orv::UnicodeLowerCase(FList.Items(i)).rfind(key, 0) == 0) {
      FGrid->setCurrentRow(i);
      return;
    }
}

void TFrmCustomer::done(int result) {
  FList.SaveToFile(FFileName);
  QDialog::done(result);
}

bool TFrmCustomer::ShowForm(const std::string& fileName, std::string& newName, QWidget* parent) {
  TFrmCustomer form(fileName, parent);
  if (form.exec() != QDialog::Accepted) return false;
  newName = form.CurrentName();
  return true;
}

} // namespace estimate
