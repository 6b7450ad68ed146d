/*
 * Translates the texts of live widget trees, storing each original in a dynamic property of the
 * widget or action that shows it. A language switch enters at TranslateOpenForms, which loads Qt's
 * catalogue and then, for each parentless window, translates the stored originals before running
 * the GTTranslate overrides, so run-time texts have the last word. A form or frame made later gets
 * the same treatment from AfterCreate, at the latest when it is first shown. RegisterQtForms hooks
 * this into the base services.
 */
#include "base/forms/Localization.Forms.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTranslator>
#include <QTreeWidget>
#include <memory>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/forms/DialogPresenter.h"
#include "base/forms/TaskDialogForm.h"
#include "platform/qt/QtUserFolders.h"

namespace orv {

namespace {

const char* const NoTranslateProperty = "_orv_no_translate";
const char* const DesignedPrefix = "_orv_designed_";

QString Translated(const QString& original) {
  return QString::fromStdString(TranslateStr(original.toStdString()));
}

// Climbs the parent chain from the object itself, so one mark on a form also covers controls added
// to it later.
bool NoTranslate(const QObject* o) {
  for (; o; o = o->parent())
    if (o->property(NoTranslateProperty).toBool()) return true;
  return false;
}

// Translates a string property from its designed value, keeping that value
// on the first translation.
void TranslateProperty(QObject* o, const char* name) {
  QByteArray key = QByteArray(DesignedPrefix) + name;
  QVariant designed = o->property(key.constData());
  // An invalid value means that this property was not translated before, so the text it holds now
  // is the designed one.
  if (!designed.isValid()) {
    QVariant current = o->property(name);
    // An absent, non-string or empty property is left without a stored value, so a text it gets
    // later can still become the designed one.
    if (!current.isValid() || current.typeId() != QMetaType::QString || current.toString().isEmpty()) return;
    designed = current;
    o->setProperty(key.constData(), designed);
  }
  QString text = designed.toString();
  // Overwrites whatever the property shows now. A text changed at run time therefore returns to
  // the translated designed text unless GTTranslate sets it again or the object is marked with
  // SetNoTranslate.
  if (!text.isEmpty()) o->setProperty(name, Translated(text));
}

// A list of texts (combo items, tab captions) kept and translated the same
// way; a list whose length changed since is taken anew.
template <class TGet, class TSet> void TranslateList(QObject* o, const char* name, int count, TGet get, TSet set) {
  QByteArray key = QByteArray(DesignedPrefix) + name;
  QStringList designed = o->property(key.constData()).toStringList();
  // On the first call the property is missing and reads as an empty list. Later, with 3 texts
  // stored and 4 present, all 4 are read from the widget again.
  if (designed.size() != count) {
    designed.clear();
    for (int i = 0; i < count; ++i)
      designed << get(i);
    o->setProperty(key.constData(), designed);
  }
  for (int i = 0; i < count; ++i)
    if (!designed[i].isEmpty()) set(i, Translated(designed[i]));
}

// The common names are tried on every widget, since TranslateProperty skips those a class lacks.
// The narrower ones depend on the class: "text" is also the contents of a line edit, so it is
// touched only on labels and buttons.
void TranslateWidget(QWidget* w) {
  for (const char* name : {"windowTitle", "toolTip", "statusTip", "whatsThis", "placeholderText"})
    TranslateProperty(w, name);
  if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) TranslateProperty(w, "text");
  if (qobject_cast<QGroupBox*>(w) || qobject_cast<QMenu*>(w)) TranslateProperty(w, "title");
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
    TranslateList(
        combo, "items", combo->count(), [combo](int i) { return combo->itemText(i); },
        [combo](int i, const QString& t) { combo->setItemText(i, t); });
  }
  if (auto* tree = qobject_cast<QTreeWidget*>(w); tree && tree->headerItem()) {
    QTreeWidgetItem* header = tree->headerItem();
    TranslateList(
        tree, "header", tree->columnCount(), [header](int i) { return header->text(i); },
        [header](int i, const QString& t) { header->setText(i, t); });
  }
  if (auto* table = qobject_cast<QTableWidget*>(w)) {
    // A header section may have no item. The empty string keeps the list aligned with the section
    // numbers, and TranslateList then skips that entry.
    auto headerText = [](QTableWidgetItem* item) { return item ? item->text() : QString(); };
    TranslateList(
        table, "columns", table->columnCount(),
        [table, headerText](int i) { return headerText(table->horizontalHeaderItem(i)); },
        [table](int i, const QString& t) {
          if (QTableWidgetItem* item = table->horizontalHeaderItem(i)) item->setText(t);
        });
    TranslateList(
        table, "rows", table->rowCount(),
        [table, headerText](int i) { return headerText(table->verticalHeaderItem(i)); },
        [table](int i, const QString& t) {
          if (QTableWidgetItem* item = table->verticalHeaderItem(i)) item->setText(t);
        });
  }
  if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
    TranslateList(
        tabs, "tabs", tabs->count(), [tabs](int i) { return tabs->tabText(i); },
        [tabs](int i, const QString& t) { tabs->setTabText(i, t); });
  }
}

void TranslateAction(QAction* a) {
  for (const char* name : {"text", "iconText", "toolTip", "statusTip", "whatsThis"})
    TranslateProperty(a, name);
}

// TTranslatable is not a QObject, so findChildren cannot search for it; all descendant widgets are
// listed and tested by dynamic_cast. The root comes first, as findChildren leaves it out.
void RunGTTranslate(QWidget* root) {
  if (auto* t = dynamic_cast<TTranslatable*>(root)) t->GTTranslate();
  for (QWidget* w : root->findChildren<QWidget*>())
    if (auto* t = dynamic_cast<TTranslatable*>(w)) t->GTTranslate();
}

// Qt's own texts (standard dialogs, context menus) in the interface
// language; Russian until a language is chosen.
void LoadQtTranslations(const std::string& code) {
  // installTranslator does not take ownership, so the translator must outlive this call; the old
  // one is removed before it is replaced. The code "de" loads "qtbase_de"; if that fails, none is
  // installed and Qt's texts stay in their source language.
  static std::unique_ptr<QTranslator> translator;
  if (translator) QCoreApplication::removeTranslator(translator.get());
  translator = std::make_unique<QTranslator>();
  QString language = QString::fromStdString(code.empty() ? "ru" : code);
  if (translator->load("qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator.get());
}

} // namespace

// The mark is read at each translation, so it works from the next one on; texts already translated
// are not put back.
void SetNoTranslate(QObject* object) {
  object->setProperty(NoTranslateProperty, true);
}

// Marks above the root count too, because NoTranslate climbs past it. Actions are not widgets and
// need a pass of their own.
void TranslateComponent(QWidget* root) {
  if (!root) return;
  if (!NoTranslate(root)) TranslateWidget(root);
  for (QWidget* w : root->findChildren<QWidget*>())
    if (!NoTranslate(w)) TranslateWidget(w);
  for (QAction* a : root->findChildren<QAction*>())
    if (!NoTranslate(a)) TranslateAction(a);
}

void TranslateOpenForms(const std::string& code) {
  LoadQtTranslations(code);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // A window with a parent is found among the descendants of that parent; taking it here as well
    // would run its GTTranslate twice.
    if (w->parentWidget()) continue;
    TranslateComponent(w);
    RunGTTranslate(w);
  }
}

// The flag is set first, so the call from showEvent does nothing after one from the constructor.
// Without a language the object still counts as created, and a later choice reaches it through
// TranslateOpenForms. Inside a constructor GTTranslate resolves to the override of the class being
// constructed, not of one derived from it.
void TTranslatable::AfterCreate() {
  if (FCreated) return;
  FCreated = true;
  if (CurrentLanguage().empty()) return;
  TranslateComponent(FSelf);
  GTTranslate();
}

TForm::TForm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags), TTranslatable(this) {}

// Translates before the base class handles the event, so the window does not first appear with its
// designed texts.
void TForm::showEvent(QShowEvent* event) {
  AfterCreate();
  QDialog::showEvent(event);
}

TFrame::TFrame(QWidget* parent) : QWidget(parent), TTranslatable(this) {}

void TFrame::showEvent(QShowEvent* event) {
  AfterCreate();
  QWidget::showEvent(event);
}

void RegisterQtForms() {
  // Static because TDialogs is given its address and uses it after this function has returned.
  static TQtDialogPresenter presenter;
  TLocalization::SetFormsTranslator([](const std::string& code) { TranslateOpenForms(code); });
  RegisterQtSpecialFolders();
  SetTaskDialogViewFactory([](const TTaskDialogConfig& config) { return std::make_unique<TTaskForm>(config); });
  TDialogs::SetPresenter(&presenter);
  TDialogs::SetRightToLeftReading(QGuiApplication::isRightToLeft());
  LoadQtTranslations(CurrentLanguage());
}

} // namespace orv
