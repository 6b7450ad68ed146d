/*
 * Applies the loaded language file to live Qt windows. SetFormClass stores a chain of class names
 * on a window; TranslateForm reads it back, collects the entries of those classes and gives each
 * translated one to Apply. Apply finds the component, parses the property path and passes the
 * value to SetPlain, SetLine or SetItem according to the path's first step. The setters compare
 * before they write, so translating a window again causes no needless change signals or repaints.
 */
#include "druvok/forms/LcUnit.Forms.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include "druvok/DrvGlobals.h"
#include "druvok/LcUnit.h"

namespace orv::druvok {

namespace {

// The dynamic property that holds the class chain; having a non-empty one is what makes a window
// registered.
constexpr const char* ClassesProperty = "orvLcClasses";

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

bool Is(const std::string& a, const char* b) {
  return QString::fromStdString(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The window itself is tried first, then its descendants at any depth, and the first match wins.
// An empty name is refused because it would match any object that has no name.
QObject* FindComponent(QWidget& form, const QString& name) {
  if (name.isEmpty()) return nullptr;
  if (form.objectName().compare(name, Qt::CaseInsensitive) == 0) return &form;
  for (QObject* o : form.findChildren<QObject*>())
    if (o->objectName().compare(name, Qt::CaseInsensitive) == 0) return o;
  return nullptr;
}

// A string property of the object, set when it differs.
void SetStringProperty(QObject& o, const char* property, const QString& value) {
  const QVariant now = o.property(property);
  // An object without the property yields an invalid value and is left alone; setProperty would
  // otherwise attach a new dynamic property that nothing displays.
  if (!now.isValid() || now.toString() == value) return;
  o.setProperty(property, value);
}

// The Qt property that shows a "Caption".
const char* CaptionProperty(QObject& o) {
  if (auto* w = qobject_cast<QWidget*>(&o)) {
    // A menu is a window of its own (its popup).
    if (qobject_cast<QMenu*>(w) || qobject_cast<QGroupBox*>(w)) return "title";
    if (w->isWindow() || qobject_cast<QToolBar*>(w) || qobject_cast<QDockWidget*>(w)) return "windowTitle";
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) return "text";
    // Null tells SetPlain that this kind of widget shows no caption.
    return nullptr;
  }
  if (qobject_cast<QAction*>(&o)) return "text";
  return nullptr;
}

void SetPlain(QObject& o, const TPropStep& step, const QString& value) {
  if (Is(step.Name, "Caption")) {
    if (const char* p = CaptionProperty(o)) SetStringProperty(o, p, value);
  } else if (Is(step.Name, "Hint")) {
    if (qobject_cast<QWidget*>(&o) || qobject_cast<QAction*>(&o)) SetStringProperty(o, "toolTip", value);
  } else if (Is(step.Name, "Text")) {
    // A plain text edit keeps its content under "plainText". For other objects the meta-object is
    // asked, which knows declared properties only, so "text" is never invented.
    if (qobject_cast<QPlainTextEdit*>(&o))
      SetStringProperty(o, "plainText", value);
    else if (o.metaObject()->indexOfProperty("text") >= 0)
      SetStringProperty(o, "text", value);
  }
}

// Replaces the text of one block. The selection stops before the block's separator, so the
// following lines keep their numbers as long as the value has no line break. A line past the end
// is not added.
void SetDocumentLine(QTextDocument& doc, int n, const QString& value) {
  if (n >= doc.blockCount()) return;
  QTextBlock block = doc.findBlockByNumber(n);
  if (block.text() == value) return;
  QTextCursor c(block);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.insertText(value);
}

QTabBar* TabBarOf(QObject& o) {
  if (auto* bar = qobject_cast<QTabBar*>(&o)) return bar;
  if (auto* tabs = qobject_cast<QTabWidget*>(&o)) return tabs->tabBar();
  return nullptr;
}

// Line n of a string list: "Items(n)", "Lines(n)", "Tabs(n)".
void SetLine(QObject& o, const TPropStep& step, const QString& value) {
  // The name of the step must suit the widget: "Items" works on combo boxes and lists, "Lines" on
  // text edits and "Tabs" on tab bars; another pairing changes nothing.
  const int n = step.Index;
  if (Is(step.Name, "Items")) {
    if (auto* combo = qobject_cast<QComboBox*>(&o)) {
      if (n < combo->count() && combo->itemText(n) != value) combo->setItemText(n, value);
    } else if (auto* list = qobject_cast<QListWidget*>(&o)) {
      if (n < list->count() && list->item(n)->text() != value) list->item(n)->setText(value);
    }
  } else if (Is(step.Name, "Lines")) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(&o))
      SetDocumentLine(*plain->document(), n, value);
    else if (auto* rich = qobject_cast<QTextEdit*>(&o))
      SetDocumentLine(*rich->document(), n, value);
  } else if (Is(step.Name, "Tabs")) {
    if (QTabBar* bar = TabBarOf(o); bar && n < bar->count() && bar->tabText(n) != value) bar->setTabText(n, value);
  }
}

// Item n of a menu, tree header or tab bar, then its "Caption", "Text" or
// "Hint" (the text when no property follows).
void SetItem(QObject& o, int n, const TPropStep* property, const QString& value) {
  const bool hint = property && Is(property->Name, "Hint");
  // "Items<2>" and "Items<2>.Caption" both set the text of item 2, "Items<2>.Hint" its tool tip;
  // another property ends here.
  if (property && !hint && !Is(property->Name, "Caption") && !Is(property->Name, "Text")) return;
  QList<QAction*> actions;
  if (auto* menu = qobject_cast<QMenu*>(&o))
    actions = menu->actions();
  else if (auto* bar = qobject_cast<QMenuBar*>(&o))
    actions = bar->actions();
  if (!actions.isEmpty()) {
    // actions() counts separators as well, so n is a position in the whole menu and not among its
    // texts alone.
    if (n < actions.size()) SetStringProperty(*actions[n], hint ? "toolTip" : "text", value);
    return;
  }
  // The columns of the header play the part of items here, not the rows of the tree.
  if (auto* tree = qobject_cast<QTreeWidget*>(&o)) {
    QTreeWidgetItem* header = tree->headerItem();
    if (!header || n >= header->columnCount()) return;
    if (hint) {
      if (header->toolTip(n) != value) header->setToolTip(n, value);
    } else if (header->text(n) != value) {
      header->setText(n, value);
    }
    return;
  }
  if (QTabBar* bar = TabBarOf(o); bar && n < bar->count()) {
    if (hint) {
      if (bar->tabToolTip(n) != value) bar->setTabToolTip(n, value);
    } else if (bar->tabText(n) != value) {
      bar->setTabText(n, value);
    }
  }
}

// Applies one entry. An unknown component or a path that yields no steps ends it without effect.
void Apply(QWidget& form, const TProp& p) {
  QObject* component = FindComponent(form, Q(p.ComponentName));
  if (!component) return;
  const std::vector<TPropStep> steps = ParsePropertyPath(p.PropertyPath);
  if (steps.empty()) return;
  const QString value = Q(p.Translation);
  const TPropStep& first = steps.front();
  switch (first.Kind) {
  case TPropStep::Plain:
    // Object properties ("Font.Name") are not mapped.
    if (steps.size() == 1) SetPlain(*component, first, value);
    break;
  case TPropStep::Line: SetLine(*component, first, value); break;
  case TPropStep::Item:
    // One step sets the item's text and two name its property; deeper paths are ignored.
    if (steps.size() <= 2) SetItem(*component, first.Index, steps.size() == 2 ? &steps[1] : nullptr, value);
    break;
  }
}

} // namespace

const std::vector<std::string>& FormAncestorClasses() {
  static const std::vector<std::string> classes = {"TComponent",           "TControl",    "TWinControl",
                                                   "TScrollingWinControl", "TCustomForm", "TForm"};
  return classes;
}

// The window's own class goes last, after its ancestors, and a second call replaces the chain.
void SetFormClass(QWidget& form, const std::string& className) {
  QStringList chain;
  for (const std::string& c : FormAncestorClasses())
    chain << Q(c);
  chain << Q(className);
  form.setProperty(ClassesProperty, chain);
}

std::vector<std::string> FormClasses(const QWidget& form) {
  std::vector<std::string> chain;
  for (const QString& c : form.property(ClassesProperty).toStringList())
    chain.push_back(c.toStdString());
  return chain;
}

bool TranslateForm(QWidget& form) {
  if (!LoadedLanguageFile()) return false;
  bool own = false;
  const std::vector<TProp> props = CollectFormProps(FormClasses(form), own);
  // Entries are applied as collected, so a later one for the same property overrides an earlier
  // one.
  for (const TProp& p : props)
    if (p.HasTranslation) Apply(form, p);
  return own;
}

// Top-level widgets include hidden windows; those without a class chain, such as popup menus, drop
// out.
std::vector<QWidget*> RegisteredForms() {
  std::vector<QWidget*> forms;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!FormClasses(*w).empty()) forms.push_back(w);
  return forms;
}

// For Russian it returns at once and leaves the present texts of the windows as they are.
void TranslateAllForms() {
  if (Drv().LangCode == RussianLangCode) return;
  for (QWidget* w : RegisteredForms())
    TranslateForm(*w);
}

} // namespace orv::druvok
