// The editor of a label's text object: the page "Текст" with the object's
// text, and the page "Условное форматирование рамки" with its frame
// conditions as a grid "Условие" / "Толщина" (a decimal number shown with
// at most two decimals) and the buttons "Добавить условие" (appends an
// empty row) and "Удалить условие" (deletes the focused row). Closing with
// OK gives the object the text and the grid's rows in order as its
// conditions: a row without a condition is left out, an empty width
// becomes 1.
//
// A width that was no number in the template has been read as 0, which
// draws the frame as thin as it goes: such a row is shown in red with a
// tool tip saying so, until its width is typed again.
#pragma once

#include <QDialog>

#include "tavlo/TavloReport.h"

class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace orv::tavlo {

class TfrxMemoEditorForm : public QDialog {
public:
  explicit TfrxMemoEditorForm(const TReportObject& object, QWidget* parent = nullptr);

  // True when closed with OK; the object then has the edited text and
  // conditions.
  static bool EditMemo(TReportObject& object, QWidget* parent = nullptr);

  // The text and conditions as the dialog holds them, put into the object.
  void ApplyTo(TReportObject& object) const;
  TFrameConditionList Conditions() const;
  // Whether a row is marked for a width that was no number.
  bool RowMarked(int row) const;

  void AddConditionCommand();
  void DeleteConditionCommand();

  QTabWidget* Pages = nullptr;
  QPlainTextEdit* Memo = nullptr;
  QTableWidget* Grid = nullptr;
  QPushButton* ButtonAdd = nullptr;
  QPushButton* ButtonDelete = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonCancel = nullptr;

private:
  void AddRow(const TFrameCondition& condition);
  void Mark(int row, const std::string& badWidth);
  void WidthEdited(int row);

  std::string FText;     // the object's text as it came
  QString FShownText;    // as the page shows it
  bool FFilling = false; // rows being filled, not edited
};

} // namespace orv::tavlo
