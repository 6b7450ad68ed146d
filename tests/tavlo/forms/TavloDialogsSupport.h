// Driving the label program's dialogs as a user does: typing text, double
// clicks, clicks on list and table rows, and a step run on the modal dialog
// a click opens.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "TavloFormsSupport.h"

namespace orv::tavlo::test {

// Each character as a key press with its text, as the keyboard types it.
inline void Type(QWidget* w, const std::string& text) {
  for (const QChar c : QString::fromStdString(text)) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
  QApplication::processEvents();
}

// Selects the whole text of a field and types the new one over it.
inline void Retype(QWidget* w, const std::string& text) {
  Click(w);
  Key(w, Qt::Key_A, Qt::ControlModifier);
  Key(w, Qt::Key_Delete);
  Type(w, text);
}

inline void DoubleClick(QWidget* w, QPoint at) {
  Click(w, at);
  QWindow* window = w->window()->windowHandle();
  const QPointF local(w->window()->mapFromGlobal(w->mapToGlobal(at)));
  const QPointF global(w->mapToGlobal(at));
  QMouseEvent dbl(QEvent::MouseButtonDblClick, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &dbl);
  QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(window, &release);
  QApplication::processEvents();
}

// The centre of a row of a list or table, in its viewport.
inline QPoint RowPoint(QAbstractItemView* view, int row, int column = 0) {
  return view->visualRect(view->model()->index(row, column)).center();
}

inline void ClickRow(QAbstractItemView* view, int row, int column = 0, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  Click(view->viewport(), RowPoint(view, row, column), Qt::LeftButton, mods);
}

inline int ListRowOf(QListWidget* list, const std::string& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().toStdString() == text) return i;
  return -1;
}

inline std::vector<std::string> ListTexts(QListWidget* list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list->count(); ++i)
    texts.push_back(list->item(i)->text().toStdString());
  return texts;
}

inline std::vector<std::string> ColumnTexts(QTableWidget* table, int column) {
  std::vector<std::string> texts;
  for (int r = 0; r < table->rowCount(); ++r)
    texts.push_back(table->item(r, column) ? table->item(r, column)->text().toStdString() : std::string());
  return texts;
}

template <class T> struct TModalPoll {
  std::function<void(T&)> Step;
  bool* Ran = nullptr;
  int Tries = 0;
};

// One look for the dialog; the next look holds the state, so it goes
// with the last one.
template <class T> void PollModal(const std::shared_ptr<TModalPoll<T>>& poll) {
  if (auto* d = dynamic_cast<T*>(QApplication::activeModalWidget())) {
    if (poll->Ran) *poll->Ran = true;
    poll->Step(*d);
    return;
  }
  if (++poll->Tries < 200) QTimer::singleShot(5, [poll] { PollModal(poll); });
}

// Runs step on the modal dialog of type T once it is shown (after the
// click that opens it); the step closes it. False when none came.
template <class T> void WhenModal(std::function<void(T&)> step, bool* ran = nullptr) {
  auto poll = std::make_shared<TModalPoll<T>>(TModalPoll<T>{std::move(step), ran, 0});
  QTimer::singleShot(0, [poll] { PollModal(poll); });
}

} // namespace orv::tavlo::test
