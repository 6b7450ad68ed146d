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
class QComboBox;
class QDateEdit;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace orv::druvok {

class TFormPath : public QDialog {
public:
  explicit TFormPath(const TDrvFolders& folders, QWidget* parent = nullptr);
  const TDrvFolders& Folders() const { return FFolders; }
  // A row's folder, shown shortened to its cell with the full text as hint.
  void SetFolder(int32_t row, const std::string& folder);
  // The folder browser for the selected row; a chosen folder replaces it.
  void Browse();
  // The browser (QtSelectDirectory unless replaced): caption, folder in
  // and out; true when one was chosen.
  std::function<bool(const std::string& caption, std::string& folder)> SelectDirectory;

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

  void accept() override;

private:
  void ShowTemplateFont();
  TDrvNumbering FResult;
};

class TFormHelp : public QDialog {
public:
  TFormHelp(const std::string& version, const std::string& date, QWidget* parent = nullptr);
  QLabel* LabelVer = nullptr;
  QLabel* LabelDate = nullptr;
};

// Shows the dialogs modally; the folder and numbering ones copy back on OK
// (true).
bool ShowFolderDialog(TDrvSettings& s, uint8_t& remember, QWidget* parent, bool* fontsChanged = nullptr);
bool ShowNumberingDialog(TSheetNumbering& n, TDrvSettings& s, QWidget* parent);
void ShowAboutBox(const std::string& version, const std::string& date, QWidget* parent);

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
