/*
 * Keeps a line edit and its rules object in step. The shown text is copied into the rules before a
 * range or leave check, and the rules' text comes back when the field is left or a value is set.
 * Printable keys pass the rules first, which can keep, replace or drop them.
 */
#include "doc2d/forms/NumEdit.h"

#include <QKeyEvent>

namespace orv {

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

bool TNumEdit::Error() {
  LeaveField();
  return FRules.LastError();
}

double TNumEdit::Value() const {
  // Reads through a copy, so asking for the value of half-typed text changes neither the rules nor
  // the field.
  TNumEditRules r = FRules;
  r.SetText(text().toStdString());
  return r.Value();
}

void TNumEdit::SetValue(double v) {
  FRules.SetValue(v);
  setText(QString::fromStdString(FRules.Text()));
}

void TNumEdit::CheckRange() {
  FRules.SetText(text().toStdString());
  FRules.CheckRange();
}

void TNumEdit::LeaveField() {
  FRules.SetText(text().toStdString());
  FRules.LeaveField();
  const QString shown = QString::fromStdString(FRules.Text());
  if (shown != text()) setText(shown);
}

void TNumEdit::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  const QString t = e->text();
  // Editing keys without a character of their own (arrows, Delete, the
  // shortcuts) go to the field as they are.
  if (!enter && e->key() != Qt::Key_Backspace && !t.isEmpty() && t.at(0).isPrint()) {
    const char32_t key = FRules.KeyPress(t.toUcs4().value(0));
    if (key == 0) {
      e->accept();
      return;
    }
    if (key != t.toUcs4().value(0)) {
      QKeyEvent changed(e->type(), e->key(), e->modifiers(), QString::fromUcs4(&key, 1), e->isAutoRepeat(),
                        static_cast<ushort>(e->count()));
      QLineEdit::keyPressEvent(&changed);
      return;
    }
  }
  QLineEdit::keyPressEvent(e);
  if (enter) CheckRange();
}

void TNumEdit::focusOutEvent(QFocusEvent* e) {
  // Runs before the base class, which emits editingFinished, so that its slots see the corrected
  // text.
  LeaveField();
  QLineEdit::focusOutEvent(e);
}

} // namespace orv
