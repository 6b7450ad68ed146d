// "Параметры": the estimate settings and the user's tools of the estimate
// window. Anything but "ОК" (the close box and Escape included) leaves the
// settings, the column sets and the tools as they were; "ОК" takes the
// window's values, drops tool rows without a program and saves the
// settings file.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "estimate/Un_EstSettings.h"
#include "estimate/Un_TasksUser.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace estimate {

// A user tool: a program started with parameters, shown by its caption.
using TEstimateTask = TTasksUser;
using TEstimateTaskList = std::vector<TTasksUser>;

class TFrmParam : public QDialog {
public:
  TFrmParam(TOptionEstimate& options, TEstimateTaskList* tasks, QWidget* parent = nullptr);

  QRadioButton* ByName() const { return FByName; }
  QRadioButton* ByArticleAndName() const { return FByArticle; }
  QCheckBox* MaterialRound() const { return FMatRound; }
  QCheckBox* OperationRound() const { return FOprRound; }
  QSpinBox* DigitsPrice() const { return FDigitsPrice; }
  QSpinBox* DigitsCount() const { return FDigitsCount; }
  QListWidget* ColumnSets() const { return FColumnSets; }
  QPushButton* ColumnsButton() const { return FColumnsButton; }
  QCheckBox* NoCorresp() const { return FNoCorresp; }
  QCheckBox* Comment() const { return FComment; }
  QCheckBox* TableBlock() const { return FTableBlock; }
  QTabWidget* Tabs() const { return FTabs; }
  QTableWidget* Tools() const { return FTools; }
  QPushButton* OkButton() const { return FOk; }
  QPushButton* CancelButton() const { return FCancel; }

  // "Добавить приложение", "Удалить приложение" (asks first).
  void AddTool();
  void DeleteTool();
  // The window's values into the settings and the tools.
  void ApplyValues();

private:
  TOptionEstimate& FOptions;
  TEstimateTaskList* FTasks;
  QRadioButton *FByName, *FByArticle;
  QCheckBox *FMatRound, *FOprRound, *FNoCorresp, *FComment, *FTableBlock;
  QSpinBox *FDigitsPrice, *FDigitsCount;
  QListWidget* FColumnSets;
  QPushButton *FColumnsButton, *FOk, *FCancel;
  QTabWidget* FTabs;
  QTableWidget* FTools;
};

// True when confirmed (the settings then saved to fileName); tasks may be
// null (the tools tab then hidden).
bool ShowEstimateParams(TOptionEstimate& options, const std::string& fileName, TEstimateTaskList* tasks,
                        QWidget* parent = nullptr);

} // namespace estimate
