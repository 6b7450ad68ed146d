/*
 * Shows a prepared text read-only and saves it to a file on request. Button and pop-up menu share
 * one action, which leads through SaveAs() and its file dialog to SaveTo(), where the plain object
 * does the writing.
 */
#include "stoverk/forms/FormInfo.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "stoverk/forms/BaseDataModels.h"

namespace stoverk {

FormInfo::FormInfo(TInfoForm& info, QWidget* parent) : QDialog(parent), FInfo(info) {
  setObjectName("InfoForm");
  setWindowTitle(Tr(TInfoForm::Caption));
  auto* layout = new QVBoxLayout(this);
  FText = new QPlainTextEdit(this);
  FText->setObjectName("InfoText");
  FText->setReadOnly(true);
  FText->setLineWrapMode(QPlainTextEdit::NoWrap);
  FText->setPlainText(QString::fromStdString(info.Text()));
  layout->addWidget(FText);

  FSave = new QAction(Tr("Сохранить как..."), this);
  FSave->setObjectName("SaveAs");
  connect(FSave, &QAction::triggered, this, [this] { SaveAs(); });
  // The custom policy replaces the text view's standard menu, so the pop-up holds just the save
  // command.
  FText->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FText, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(FSave);
    menu.exec(FText->mapToGlobal(at));
  });

  auto* buttons = new QHBoxLayout();
  auto* save = new QPushButton(Tr("Сохранить как..."), this);
  save->setObjectName("SaveButton");
  // Triggers the action instead of calling SaveAs() itself, so both ways stay the same.
  connect(save, &QPushButton::clicked, FSave, &QAction::trigger);
  auto* ok = new QPushButton(Tr("ОК"), this);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(save);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  resize(520, 400);
}

// Reports a failure itself; a caller needs the result only to know the outcome. The message names
// the file as TextFileName gives it, not as it was passed in.
bool FormInfo::SaveTo(const std::string& fileName) {
  if (FInfo.SaveAs(fileName)) return true;
  orv::TDialogs::ErrBox(orv::TranslateStr("Не удалось сохранить файл") + " \"" + TInfoForm::TextFileName(fileName) +
                        "\"");
  return false;
}

void FormInfo::SaveAs() {
  QFileDialog d(this, Tr("Сохранить как..."), QString(),
                QString::fromStdString(orv::FileDialogFilterToNameFilters(orv::TranslateStr(TInfoForm::SaveFilter))));
  d.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without a suffix gets one: "notes" becomes "notes.txt".
  d.setDefaultSuffix("txt");
  // A cancelled dialog ends here without a message.
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  SaveTo(d.selectedFiles().first().toStdString());
}

void RegisterInfoWindow() {
  RegisterModalRunner<FormInfo, TInfoForm>();
}

} // namespace stoverk
