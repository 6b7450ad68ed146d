/*
 * Asks for one name and value pair in a modal dialog and hands the edited texts back through
 * references. EditParam builds the dialog, runs it and copies both fields out after acceptance, so
 * a cancelled run leaves the caller's strings as they were. The isNewRecord flag, fixed at
 * construction, decides whether accept checks the fields before closing.
 */
#include "tavlo/forms/FormEditPostParam.h"
#include "tavlo/forms/TavloDialogButtons.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/MessageDialogs.h"
#include "platform/StrUtils.h"

namespace orv::tavlo {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

} // namespace

TfrmEditPostParam::TfrmEditPostParam(const std::string& name, const std::string& value, bool isNewRecord,
                                     QWidget* parent)
    : QDialog(parent), FIsNewRecord(isNewRecord) {
  setObjectName("frmEditPostParam");
  setWindowTitle("Постоянный параметр");
  auto* v = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  EditName = new QLineEdit(Q(name), this);
  EditName->setObjectName("EditName");
  EditValue = new QLineEdit(Q(value), this);
  EditValue->setObjectName("EditValue");
  form->addRow("Название параметра", EditName);
  form->addRow("Значение параметра", EditValue);
  v->addLayout(form);
  // This call fills ButtonOK and ButtonCancel, which are null until then, so it must come before
  // the connects below.
  v->addLayout(OkCancelRow(this, ButtonOK, ButtonCancel));
  connect(ButtonOK, &QPushButton::clicked, this, &TfrmEditPostParam::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &TfrmEditPostParam::reject);
  EditName->installEventFilter(this);
  EditValue->installEventFilter(this);
  resize(360, sizeHint().height());
}

// Returning true consumes the key press, so Enter moves the focus and never reaches the dialog's
// own Enter handling.
bool TfrmEditPostParam::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == EditName)
        EditValue->setFocus();
      else
        ButtonOK->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

std::string TfrmEditPostParam::Name() const {
  return EditName->text().toStdString();
}

std::string TfrmEditPostParam::Value() const {
  return EditValue->text().toStdString();
}

// The first empty field wins: with both blank, the message and the focus go to the name. Trimming
// serves the test alone, so " abc " passes and is returned with its spaces.
void TfrmEditPostParam::accept() {
  if (FIsNewRecord) {
    const char* missing = nullptr;
    QLineEdit* field = nullptr;
    if (Trim(Name()).empty()) {
      missing = "Введите название параметра";
      field = EditName;
    } else if (Trim(Value()).empty()) {
      missing = "Введите значение параметра";
      field = EditValue;
    }
    if (missing) {
      TMessageRequest next;
      next.MessageCaption = windowTitle().toStdString();
      TDialogs::ErrBox(missing);
      field->setFocus();
      return;
    }
  }
  QDialog::accept();
}

bool TfrmEditPostParam::EditParam(std::string& name, std::string& value, bool isNewRecord, QWidget* parent) {
  TfrmEditPostParam d(name, value, isNewRecord, parent);
  if (d.exec() != QDialog::Accepted) return false;
  name = d.Name();
  value = d.Value();
  return true;
}

} // namespace orv::tavlo
