// Translation of the windows of the print program with the loaded language
// file (druvok/LcUnit.h).
//
// A window takes part when it registered its class names (its own class
// last, its ancestors before it, outermost first). The resources of those
// classes give (component, property path, translation) triples, applied in
// order: the component is the window when its object name equals the
// component name (letter case ignored), else the window's child of that
// object name; the path is mapped onto Qt properties:
//   Caption        the title of a window, menu, group box or toolbar, else
//                  the text of an action, button or label
//   Text           the text (plain text of a text edit)
//   Hint           the tool tip
//   Name(n)        line n of a combo box, list, text edit ("Lines") or tab
//                  bar ("Tabs")
//   Name<n>[.Prop] item n of a menu (its actions), tree header (its columns)
//                  or tab bar; Prop is Caption or Text (the item's text, also
//                  without Prop) or Hint (its tool tip)
// A name the table does not know, a missing component or an item out of
// range is skipped without a message. A property is set only when its value
// differs.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace orv::druvok {

// The ancestors of a form of the class library, outermost first.
const std::vector<std::string>& FormAncestorClasses();
// Registers the class names of a window: FormAncestorClasses() and then
// the window's own class.
void SetFormClass(QWidget& form, const std::string& className);
// The registered class names, outermost first; empty when none.
std::vector<std::string> FormClasses(const QWidget& form);

// Translates the window with the loaded language file; false when no file
// is loaded or the window's own class has no resource in it.
bool TranslateForm(QWidget& form);
// Unless LangCode is Russian, TranslateForm for every registered window.
void TranslateAllForms();
// The registered windows of the application (top-level ones, shown or not).
std::vector<QWidget*> RegisteredForms();

} // namespace orv::druvok
