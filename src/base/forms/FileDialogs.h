// FileDialogs: the Qt side of the numbered file dialogs and small helpers of
// the string grids of the parameter pages.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

class QFileDialog;
class QTableWidget;
class QWidget;

namespace orv {

// Installs the Qt file dialogs as the runner of TFileDialogTable.
void InstallQtFileDialogs();
// Our dialogs are Qt's own file dialog, never the desktop's: it speaks the
// program's language (the Qt translations loaded with the forms), not the
// desktop's.
void UseOwnFileDialog(QFileDialog& dlg);
// The open dialog of one existing file ("a;;b" name filters); the chosen
// file into fileName. False when cancelled.
bool QtOpenOneFile(const std::string& title, const std::string& nameFilters, const std::string& initialDir,
                   std::string& fileName, QWidget* parent);
// The name filters of a table filter ("Библиотеки ящиков (*.bb,*.bbb)
// (*.bb *.bbb)", ...) and the patterns of one of them.
QStringList FileDialogNameFilters(const std::string& filter);
QStringList NameFilterPatterns(const QString& nameFilter);

// Selects the row and the column of the grid cell under the position (in
// the viewport's coordinates) when both are data ones (above 0). True when
// a cell was selected.
bool GridMouseToCell(QTableWidget* grid, int x, int y);

} // namespace orv
