// The main window of the label program in a temporary program and
// settings folder, and mouse clicks and keys sent to its widgets through
// Qt's own event handling.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <filesystem>
#include <memory>

#include "WidgetTestApp.h"
#include "tavlo/forms/FrmMainTavlo.h"

// Qt's own entry of the shortcut map, as its test library uses it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace orv::tavlo::test {

// Through the top-level window, as the platform delivers a click: the
// widget under the pointer gets it and takes the focus by its policy.
inline void Click(QWidget* w, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
  if (at.isNull()) at = w->rect().center();
  QWindow* window = w->window()->windowHandle();
  const QPointF local(w->window()->mapFromGlobal(w->mapToGlobal(at)));
  const QPointF global(w->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, local, global, button, button, mods);
  QApplication::sendEvent(window, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, button, Qt::NoButton, mods);
  QApplication::sendEvent(window, &release);
  QApplication::processEvents();
}

inline void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // The shortcut map first, as a key press from the keyboard goes.
  if (!qt_sendShortcutOverrideEvent(w, 0, key, mods)) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
  }
  QApplication::processEvents();
}

// The tool button that shows the action, on any tool bar of the window.
inline QToolButton* ButtonOf(QWidget* window, QAction* action) {
  for (QToolBar* bar : window->findChildren<QToolBar*>())
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(action))) return b;
  return nullptr;
}

struct TWindowFolders {
  QTemporaryDir Dir;
  std::string Program() const { return Dir.filePath("exe").toStdString(); }
  std::string Settings() const { return Dir.filePath("appdata").toStdString() + "/"; }
  TWindowFolders() {
    std::filesystem::create_directories(Program());
    std::filesystem::create_directories(Settings());
  }
  std::unique_ptr<TfrmMainTavlo> Open() const {
    orv::test::WidgetApp();
    auto w = std::make_unique<TfrmMainTavlo>(TfrmMainTavloParams{Program(), Settings()});
    w->resize(1000, 700);
    w->show();
    w->activateWindow();
    QApplication::processEvents();
    return w;
  }
};

} // namespace orv::tavlo::test
