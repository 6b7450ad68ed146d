// "Экспорт данных в CSV": the label data of the grid written to a
// delimiter-separated file with a chosen set and order of columns, optional
// headers and optional transliteration. The window works on its own copy of
// the grid's columns and records (sorted and filtered by its own proxy, the
// columns moved and hidden in its own header), so the main grid does not
// change. The settings (delimiter, file, the columns' order and
// visibility) are kept in an export settings file (TavloCsv.h).
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QSortFilterProxyModel>

#include <string>
#include <vector>

#include "tavlo/TavloCsv.h"
#include "tavlo/forms/TavloFileDialogs.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace orv::tavlo {

// The copy of the grid: its columns (caption, width, visibility) and, per
// record, the texts its cells show.
class TExportGridModel : public QAbstractTableModel {
public:
  TExportGridModel(const TTavloMain& main, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  struct TColumn {
    std::string Caption;
    int32_t Width = 60;
    bool Visible = true;
  };
  const std::vector<TColumn>& Columns() const { return FColumns; }
  int32_t RecordOf(int row) const { return FRecords[row]; }

private:
  std::vector<TColumn> FColumns;
  std::vector<int32_t> FRecords;
  std::vector<std::vector<QString>> FCells;
};

class TfrmExportToCSV : public QDialog {
public:
  explicit TfrmExportToCSV(TTavloMain& main, QWidget* parent = nullptr);

  // Creates the window, shows it modally, frees it.
  static void Execute(TTavloMain& main, QWidget* parent = nullptr);

  // Loads a settings file: false (with its message) when it is none.
  bool LoadSettings(const std::string& path);
  TCsvExportSettings Settings() const;
  // The lines the export writes, headers first when asked.
  std::vector<std::vector<std::string>> ExportLines() const;
  // The captions of the visible columns in their visible order.
  std::vector<std::string> VisibleCaptions() const;
  bool IsSettingChange() const { return FIsSettingChange; }
  // The column chooser of the grid's header: a check item per column with
  // a caption, checked while it is shown.
  QMenu* ColumnChooser();

  void ChooseFileCommand();
  void LoadSettingsCommand();
  void SaveSettingsCommand();
  void ArrangeCommand();
  void accept() override; // "Экспорт"

  QLineEdit* EditFile = nullptr;
  QPushButton* ButtonFile = nullptr;
  QLineEdit* EditDelimiter = nullptr;
  QCheckBox* CheckHeaders = nullptr;
  QCheckBox* CheckTranslate = nullptr;
  QComboBox* ComboFilterColumn = nullptr;
  QLineEdit* EditFilter = nullptr;
  QTableView* Grid = nullptr;
  QPushButton* ButtonLoadSettings = nullptr;
  QPushButton* ButtonSaveSettings = nullptr;
  QPushButton* ButtonArrange = nullptr;
  QPushButton* ButtonExport = nullptr;
  QPushButton* ButtonCancel = nullptr;
  TExportGridModel* Model = nullptr;
  QSortFilterProxyModel* Proxy = nullptr;
  TTavloFileHook AskFile;

private:
  void SetColumnVisible(int column, bool visible);
  TTavloMain& FMain;
  bool FIsSettingChange = false;
  bool FLoading = false;
};

} // namespace orv::tavlo
