// The tree of output forms of the price windows: shown instead of the tab
// strip in tree mode, one column "Выходные формы" sorted ascending, every
// group expanded; moving the focus makes the node the work's table.
#pragma once

#include <functional>
#include <string>

#include "estimate/Un_EstPriceMat.h"

class QAction;
class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QTabBar;
class QTreeWidget;
class QWidget;

namespace estimate {

// changed runs after the focus made another node the table.
QTreeWidget* NewOutFormTree(QWidget* parent, TPriceTableWork& work, std::function<void()> changed);
// The items from the work's nodes, on its focused one.
void FillOutFormTree(QTreeWidget* tree, const TPriceTableWork& work);
// The tree or the tabs as the work's mode says, and the menu check.
void ShowOutFormMode(QTreeWidget* tree, QTabBar* tabs, QAction* check, const TPriceTableWork& work);
// The "Экспорт" save dialog of the price windows: the filter, the default
// extension (with its dot), the folder and the proposed name; the chosen
// file or an empty text.
std::string AskExportFileName(QWidget* parent, const std::string& filter, const std::string& ext,
                              const std::string& folder, const std::string& proposed);
// "OK" and "Отмена" at the right of the button row, which then goes under
// the window's layout.
void AddOkCancelButtons(QDialog* dialog, QBoxLayout* layout, QHBoxLayout* buttons);

} // namespace estimate
