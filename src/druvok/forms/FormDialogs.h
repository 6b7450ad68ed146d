// The print program's small modal dialogs: the working folders (TFormPath),
// the sheet numbering (TFormNomerL) and the about box (TFormHelp), and the
// tree view with its own sort setting (THETreeView).
#pragma once

#include <QDialog>
#include <QTreeWidget>

#include <functional>
#include <string>

#include "druvok/DrvDialogs.h"

class QCheckBox;
class QPushButton;
class QComboBox;
class QDateEdit;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace orv::druvok {

// The program's help: shows the topic of a help context. A dialog's help
// goes through it; without one the help button is disabled and F1 does
// nothing.
using THelpHook = std::function<void(int32_t helpContext)>;

class TFormPath : public QDialog {
public:
  static constexpr int32_t HelpContext = 1019;
  explicit TFormPath(const TDrvFolders& folders, QWidget* parent = nullptr);
  const TDrvFolders& Folders() const { return FFolders; }
  // A row's folder, shown shortened to its cell with the full text as hint.
  void SetFolder(int32_t row, const std::string& folder);
  // The folder browser for the selected row; a chosen folder replaces it.
  void Browse();
  // The browser (QtSelectDirectory unless replaced): caption, folder in
  // and out; true when one was chosen.
  std::function<bool(const std::string& caption, std::string& folder)> SelectDirectory;
  // F1 shows the dialog's help context through this.
  THelpHook OnHelp;

  QTableWidget* StringGrid1 = nullptr;
  QToolButton* BitBtnO = nullptr;
  QCheckBox* CheckBoxSave = nullptr;

  void accept() override;

private:
  void PlaceButton();
  TDrvFolders FFolders;
};

class TFormNomerL : public QDialog {
public:
  static constexpr int32_t HelpContext = 22;
  explicit TFormNomerL(const TDrvNumbering& numbering, QWidget* parent = nullptr);
  // The values as OK would copy them back.
  TDrvNumbering Values() const;
  const TDrvNumbering& Result() const { return FResult; }

  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QSpinBox* SpinEdit1 = nullptr;
  QFontComboBox* FontComboBox1 = nullptr;
  QComboBox* ComboBoxSize = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* EditZ = nullptr;
  QLineEdit* EditI = nullptr;
  QDateEdit* DateEdit1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QPushButton* BitBtnHelp = nullptr;
  // The help button shows HelpContext through this; disabled without it.
  THelpHook OnHelp;

  void accept() override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ShowTemplateFont();
  TDrvNumbering FResult;
};

class TFormHelp : public QDialog {
public:
  // The program's own version and the program file's date.
  explicit TFormHelp(QWidget* parent = nullptr);
  TFormHelp(const std::string& version, const std::string& date, QWidget* parent = nullptr);
  QLabel* LabelVer = nullptr;
  QLabel* LabelDate = nullptr;
};

// Shows the dialogs modally; the folder and numbering ones copy back on OK
// (true). The about box shows the program's own version and date.
bool ShowFolderDialog(TDrvSettings& s, uint8_t& remember, QWidget* parent, bool* fontsChanged = nullptr,
                      const THelpHook& onHelp = {});
bool ShowNumberingDialog(TSheetNumbering& n, TDrvSettings& s, QWidget* parent, const THelpHook& onHelp = {});
void ShowAboutBox(QWidget* parent);
void ShowAboutBox(const std::string& version, const std::string& date, QWidget* parent);

// The families of the numbering font list: scalable fonts that write both
// Latin and Cyrillic.
bool IsNumberingFontFamily(const QString& family);

// A tree view that sorts its items by text (locale-aware, case-sensitive)
// or with a compare handler.
class THETreeView : public QTreeWidget {
public:
  enum TSortType { stNone, stData, stText, stBoth };
  using QTreeWidget::QTreeWidget;
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType type);
  // Negative, 0 or positive as a sorts before, with or after b.
  std::function<int(QTreeWidgetItem* a, QTreeWidgetItem* b)> OnCompare;
  void SortItems();

private:
  TSortType FSortType = stNone;
};

} // namespace orv::druvok
