// "Сохранение таблиц выходных форм": the output-form tables of the base by
// kind, ticked to be written onto the host's sheets or into a workbook.
// "ОК" writes the ticked tables and keeps the choice in the settings file;
// a cancelled file dialog writes nothing and keeps the earlier choice.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "estimate/Un_EstTableSave.h"

class QCheckBox;
class QTreeWidget;

namespace estimate {

enum class TTypeSaveFile : uint8_t { sfOrvel = 0, sfXLS = 1 };

class TFrmSaveTableOut : public QDialog {
public:
  TFrmSaveTableOut(TEstimate& estimate, std::vector<TTableOutForm> tables, TTypeSaveFile type,
                   const std::string& settingsFile, const TOptionEstimate& options, QWidget* parent = nullptr);
  QTreeWidget* Tree() const { return FTree; }
  QCheckBox* EachOnItsSheet() const { return FEach; }
  const TTableSaveChoice& Choice() const { return FChoice; }
  void done(int result) override;

private:
  TEstimate& FEstimate;
  std::vector<TTableOutForm> FTables;
  TTypeSaveFile FTypeSave;
  std::string FSettingsFile;
  const TOptionEstimate& FOptions;
  TTableSaveChoice FChoice;
  QTreeWidget* FTree;
  QCheckBox* FEach;
};

// The window in its two modes, over the tables of the connected base.
void SaveToOrvelWindow(TEstimate& estimate, stoverk::Tmdm& mdm, const std::string& settingsFile,
                       const TOptionEstimate& options, QWidget* parent = nullptr);
void SaveToFileXLS(TEstimate& estimate, stoverk::Tmdm& mdm, const std::string& settingsFile,
                   const TOptionEstimate& options, QWidget* parent = nullptr);

} // namespace estimate
