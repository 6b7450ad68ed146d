/*
 * Filters the key presses of a number box: true swallows a key, false lets it through to the box.
 * The constructor finds the line edit behind the box and watches both; eventFilter asks
 * FilterNumberKey about each printable character and types a replaced separator itself.
 */
#include "druvok/forms/DrvNumberKeys.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "druvok/DrvGlobals.h"

namespace orv::druvok {

TDrvNumberKeys::TDrvNumberKeys(QWidget* box, bool allowNegative, std::function<void()> onEnter)
    : QObject(box), FNegative(allowNegative), FOnEnter(std::move(onEnter)) {
  if (auto* combo = qobject_cast<QComboBox*>(box))
    FEdit = combo->lineEdit();
  else
    FEdit = qobject_cast<QLineEdit*>(box);
  box->installEventFilter(this);
  if (FEdit && FEdit != box) FEdit->installEventFilter(this);
}

bool TDrvNumberKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* k = static_cast<QKeyEvent*>(event);
  if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
    if (!FOnEnter) return false;
    FOnEnter();
    return true;
  }
  // Backspace has a control character as its text, so it passes by the isPrint test below.
  const QString text = k->text();
  // Keys that type nothing, and the Ctrl shortcuts (copy, paste, undo).
  if (text.isEmpty() || !text[0].isPrint() || (k->modifiers() & Qt::ControlModifier)) return false;
  // Text outside ASCII or longer than one unit becomes '\0' and is swallowed without asking
  // FilterNumberKey.
  const char typed = text.size() == 1 && text[0].unicode() < 128 ? static_cast<char>(text[0].unicode()) : '\0';
  const char c = typed ? FilterNumberKey(typed, FNegative, true) : '\0';
  if (c == '\0') return true;
  // The typed key is swallowed after the insertion, otherwise both characters would appear.
  if (c != typed) {
    // A comma or a point: the decimal separator goes in instead.
    if (FEdit) FEdit->insert(QString(QChar(c)));
    return true;
  }
  return false;
}

} // namespace orv::druvok
