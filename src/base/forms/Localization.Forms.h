// The program's form and frame bases, which translate their designed texts
// when they are created (once a language is set) and on every language
// switch, and the translation of the open windows.
//
// The designed texts of a widget are kept in the widget the first time it
// is translated; every later translation starts from them, so switching
// from one language to another and back restores every text and nothing is
// translated twice. Texts set at run time are the business of GTTranslate.
#pragma once

#include <QDialog>
#include <QWidget>
#include <string>

class QObject;

namespace orv {

// Translates the designed texts of the widget and of everything in it:
// window titles, labels, buttons, group and menu titles, actions, tool and
// status tips, placeholders, the items of non-editable combo boxes, the
// tab captions and the column headers of trees and tables (and the row
// headers of tables). Edit fields keep their contents.
void TranslateComponent(QWidget* root);
// Leaves the object and its children untranslated (texts that are data, or
// that are set at run time already translated).
void SetNoTranslate(QObject* object);

// Every window of the application: its designed texts, then GTTranslate of
// every form and frame in it. Loads Qt's own translations for the language.
void TranslateOpenForms(const std::string& code);

class TTranslatable {
public:
  virtual ~TTranslatable() = default;
  // Translates texts set at run time; runs after every translation of the
  // form or frame, at creation and on a language switch. Empty here.
  virtual void GTTranslate() {}

protected:
  explicit TTranslatable(QWidget* self) : FSelf(self) {}
  // Ends the creation: a derived class calls it at the end of its
  // constructor, when its controls exist (else it runs on the first show).
  // With a language set, translates the widget and runs GTTranslate.
  void AfterCreate();
  bool Created() const { return FCreated; }

private:
  QWidget* FSelf;
  bool FCreated = false;
};

class TForm : public QDialog, public TTranslatable {
public:
  explicit TForm(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

protected:
  void showEvent(QShowEvent* event) override;
};

class TFrame : public QWidget, public TTranslatable {
public:
  explicit TFrame(QWidget* parent = nullptr);

protected:
  void showEvent(QShowEvent* event) override;
};

// Connects the base services to the windows: the translation of open
// windows, the task-dialog window, the dialog presenter and Qt's own
// translations. Call once after the QApplication exists.
void RegisterQtForms();

} // namespace orv
