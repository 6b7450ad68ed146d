// The list editor on the screen: the entries of a TFormGetMaterial in a
// list with its tool buttons and keys (F4 edit, Ins insert, Del delete,
// Ctrl+U / Ctrl+D move, F3 open, F2 save), the separator hint, an edit box
// laid over the entry being edited, and "ОК" / "Отмена" centred at the
// bottom.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "base/MessageDialogs.h"
#include "commands2d/FormGetMaterial.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

namespace orv {

class TFormGetMaterialDialog : public QDialog {
public:
  explicit TFormGetMaterialDialog(TFormGetMaterial& model, QWidget* parent = nullptr);

  QListWidget* List() const { return FList; }
  QLineEdit* EditBox() const { return FEdit; }
  QLabel* HintPanel() const { return FHint; }
  QPushButton* ButtonOk() const { return FOk; }
  QPushButton* ButtonCancel() const { return FCancel; }
  // The tool buttons by caption ("Редактировать", "Вставить", "Удалить",
  // "Сортировать", "Сдвинуть вверх", "Сдвинуть вниз", "Открыть файл",
  // "Сохранить файл"; untranslated); null for another.
  QToolButton* Tool(const std::string& caption) const;

  // The file dialogs of "Открыть" and "Сохранить": the chosen file, or
  // empty when cancelled (Qt's own file dialogs unless a test sets others).
  std::function<std::string(const TOpenDialogRequest&)> AskOpenFile;
  std::function<std::string(const TOpenDialogRequest&)> AskSaveFile;

  // The commands, as the buttons and keys run them.
  void EditCommand();
  void InsertCommand();
  void DeleteCommand();
  void SortCommand();
  void MoveUpCommand();
  void MoveDownCommand();
  void OpenCommand();
  void SaveCommand();
  // "ОК" or a double click on an entry.
  void ChooseCommand();

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  void ShowModel();
  void PlaceEditBox();
  void FinishEdit();
  void PlaceButtons();
  void Run(const std::function<void()>& command);

  TFormGetMaterial& FModel;
  QListWidget* FList;
  QLineEdit* FEdit;
  QLabel* FHint;
  QWidget* FBottom;
  QPushButton* FOk;
  QPushButton* FCancel;
  std::vector<std::pair<std::string, QToolButton*>> FTools;
};

} // namespace orv
