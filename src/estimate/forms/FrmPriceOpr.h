// "Расчет стоимости работ": the operations of the current estimate, one
// output-form table of operations at a time, grouped by kind and parent
// group (all groups open), with the four footers; hand volumes and notes
// are edited in the grid.
#pragma once

#include <QDialog>
#include <functional>

#include "estimate/Un_EstPriceMat.h"
#include "stoverk/Un_MainDM.h"

class QAction;
class QLabel;
class QLineEdit;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace estimate {

class TFrmPriceOpr : public QDialog {
public:
  static constexpr int HandColumn = 5;
  static constexpr int NoteColumn = 13;
  TFrmPriceOpr(TPriceOprWork& work, stoverk::Tmdm* mdm, TListEstimate& list, QWidget* parent = nullptr);
  ~TFrmPriceOpr() override;
  QTreeWidget* Grid() const { return FGrid; }
  QTabBar* Tabs() const { return FTabs; }
  QTreeWidget* OutFormTree() const { return FTree; }
  QLineEdit* SumEdit(int index) const { return FSums[index]; }
  QLabel* Footer() const { return FFooter; }
  QLabel* StatusText() const { return FStatus; }
  QAction* Command(const std::string& name) const;
  void MarkBaseChanged();
  void Refresh();
  std::function<std::string(const std::string& filter, const std::string& ext, const std::string& folder,
                            const std::string& proposed)>
      ChooseSaveFile;

private:
  void Export(int kind);
  void ItemChanged(QTreeWidgetItem* item, int column);

  TPriceOprWork& FWork;
  stoverk::Tmdm* FMdm;
  TListEstimate& FList;
  QTreeWidget* FGrid;
  QTabBar* FTabs;
  QTreeWidget* FTree;
  QLineEdit* FSums[4];
  QLabel *FFooter, *FStatus;
  std::vector<QAction*> FActions;
  bool FFilling = false;
};

bool ShowPriceOperation(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options,
                        stoverk::Tmdm* mdm, QWidget* parent = nullptr);
bool ShowPriceOperation(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options,
                        stoverk::Tmdm* mdm, std::vector<TTableOutForm> tables, QWidget* parent = nullptr);
void EventUpdatePriceOperation();

} // namespace estimate
