// "Постоянные параметры": the constant parameters as a two-column list
// "Название" / "Значение" with unique names, editable in place; a double
// click edits a row in "Постоянный параметр". The list is loaded from and
// saved to constants files (".txt"). Nothing reaches the program unless
// the dialog closes with OK.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "tavlo/forms/TavloFileDialogs.h"

class QPushButton;
class QTableWidget;

namespace orv::tavlo {

class TfrmConstantParams : public QDialog {
public:
  explicit TfrmConstantParams(const std::vector<std::string>& lines, QWidget* parent = nullptr);

  // True when closed with OK; the lines "name=value" come back edited.
  static bool ShowConstantParams(std::vector<std::string>& lines, QWidget* parent = nullptr);

  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& lines);

  void AddParamCommand();
  void DeleteParamCommand();
  void EditRow(int row);
  void LoadCommand();
  void SaveCommand();

  QTableWidget* List = nullptr;
  QPushButton* ButtonAdd = nullptr;
  QPushButton* ButtonDelete = nullptr;
  QPushButton* ButtonLoad = nullptr;
  QPushButton* ButtonSave = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;
  TTavloFileHook AskFile;
  // Asked for the new or edited record; empty: "Постоянный параметр".
  std::function<bool(std::string& name, std::string& value, bool isNew)> OnEditParam;

private:
  // The row of a name (Latin letters without case), -1 when none.
  int RowOf(const std::string& name, int except = -1) const;
  void SetRow(int row, const std::string& name, const std::string& value);
  void NameEdited(int row);
  bool FFilling = false;
};

} // namespace orv::tavlo
