// The specification editor on the screen: the table of a TFormSpecif in a
// QTableWidget (the captions row as its header), the tool buttons and the
// table's popup menu with its section items, the keys (F4 edit, Ins, Del,
// Ctrl+Ins, Ctrl+S, Ctrl+P, Ctrl+U, Ctrl+D), "Высота текста" and
// "ОК" / "Отмена"; and the small numbering dialog "Поставить позиции".
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "base/MessageDialogs.h"
#include "commands2d/FormSpecif.h"
#include "doc2d/forms/NumEdit.h"

class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace orv {

class TFormSpecifDialog : public QDialog {
public:
  explicit TFormSpecifDialog(TFormSpecif& model, QWidget* parent = nullptr);

  QTableWidget* Table() const { return FTable; }
  TNumEdit* TextHeightBox() const { return FHeight; }
  QPushButton* ButtonOk() const { return FOk; }
  QPushButton* ButtonCancel() const { return FCancel; }
  // The tool buttons by their untranslated caption; null for another.
  QToolButton* Tool(const std::string& caption) const;
  // The popup menu as it would open now (null while editing): its items
  // are refreshed first, the section items checked where a section exists.
  QMenu* PreparePopup();
  QMenu* SectionMenu() const { return FSections; }

  // The file dialogs of "Открыть файл" and "Сохранить в файле": the chosen
  // file or empty (Qt's own file dialogs unless a test sets others).
  std::function<std::string(const TOpenDialogRequest&)> AskOpenFile;
  std::function<std::string(const TOpenDialogRequest&)> AskSaveFile;

  // The commands, as the buttons, menu items and keys run them.
  void EditCommand();
  void InsertRowCommand();
  void DeleteRowCommand();
  void InsertTextCommand();
  void InsertSectionCommand(int32_t section);
  void SortCommand();
  void NumberCommand();
  void UpCommand();
  void DownCommand();
  void OpenCommand();
  void SaveCommand();
  void NewCommand();

  // Shows the model again.
  void ShowModel();

  // OK and Cancel both pass the model's closing check first.
  void done(int r) override;

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void Run(const std::function<void()>& command);
  void CommitEditor();
  void UpdateControls();

  TFormSpecif& FModel;
  QTableWidget* FTable;
  TNumEdit* FHeight;
  QPushButton* FOk;
  QPushButton* FCancel;
  QMenu* FPopup;
  QMenu* FSections;
  std::vector<std::pair<std::string, QToolButton*>> FTools;
  bool FShowing = false;
};

class TFormSetPosDialog : public QDialog {
public:
  explicit TFormSetPosDialog(TFormSetPos& model, QWidget* parent = nullptr);
  TNumEdit* StartBox() const { return FStart; }
  TNumEdit* StepBox() const { return FStep; }
  QPushButton* ButtonOk() const { return FOk; }
  void accept() override;

private:
  TFormSetPos& FModel;
  TNumEdit* FStart;
  TNumEdit* FStep;
  QPushButton* FOk;
};

} // namespace orv
