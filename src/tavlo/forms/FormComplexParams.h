// "Составные параметры": the composites of the program in a working copy,
// a grid of their names and characters with the components of the focused
// one below it. They are added and edited in "Редактирование составного
// параметра", deleted after a question, loaded from and saved to composite
// parameter files (".xml"). OK replaces the program's composites (and their
// columns) by the working copy; "Отмена" changes nothing.
#pragma once

#include <QDialog>

#include "tavlo/TavloComplexParams.h"
#include "tavlo/forms/TavloFileDialogs.h"

class QPushButton;
class QTableWidget;

namespace orv::tavlo {

class TfrmComplexParams : public QDialog {
public:
  explicit TfrmComplexParams(TTavloMain& main, QWidget* parent = nullptr);

  // True on OK; the program's composites have then been replaced.
  static bool ShowComplexParams(TTavloMain& main, QWidget* parent = nullptr);

  TComplexParamList& Working() { return FList; }
  void FillGrid(int focus);
  void ShowComponents(int row);
  void AddCommand();
  void EditRow(int row);
  void DeleteCommand();
  void LoadCommand();
  void SaveCommand();
  void accept() override;

  QTableWidget* Grid = nullptr;
  QTableWidget* Components = nullptr;
  QPushButton* ButtonAdd = nullptr;
  QPushButton* ButtonDelete = nullptr;
  QPushButton* ButtonLoad = nullptr;
  QPushButton* ButtonSave = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;
  TTavloFileHook AskFile;
  // Instead of "Редактирование составного параметра" (tests): edits the
  // composite given, or makes a new one when it is nullptr.
  std::function<bool(TComplexParam* param, std::unique_ptr<TComplexParam>& created)> OnEditParam;

private:
  TTavloMain& FMain;
  TComplexParamList FList;
};

} // namespace orv::tavlo
