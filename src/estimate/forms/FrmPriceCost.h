// "Расчет стоимости заказа": the cost items of the current estimate, one
// output-form table of cost items at a time, grouped by their parent group
// (all groups open); notes are edited in the grid.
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

namespace estimate {

class TFrmPriceCost : public QDialog {
public:
  TFrmPriceCost(TPriceCostWork& work, stoverk::Tmdm* mdm, TListEstimate& list, QWidget* parent = nullptr);
  ~TFrmPriceCost() override;
  QTreeWidget* Grid() const { return FGrid; }
  QTabBar* Tabs() const { return FTabs; }
  QTreeWidget* OutFormTree() const { return FTree; }
  QLineEdit* SumEdit(int index) const { return FSums[index]; }
  QLabel* StatusText() const { return FStatus; }
  QAction* Command(const std::string& name) const;
  void MarkBaseChanged();
  void Refresh();
  std::function<std::string(const std::string& filter, const std::string& ext, const std::string& folder,
                            const std::string& proposed)>
      ChooseSaveFile;

private:
  void Export(int kind);

  TPriceCostWork& FWork;
  stoverk::Tmdm* FMdm;
  TListEstimate& FList;
  QTreeWidget* FGrid;
  QTabBar* FTabs;
  QTreeWidget* FTree;
  QLineEdit* FSums[4];
  QLabel* FStatus;
  std::vector<QAction*> FActions;
  bool FFilling = false;
};

bool ShowPriceCosts(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options, stoverk::Tmdm* mdm,
                    QWidget* parent = nullptr);
bool ShowPriceCosts(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options, stoverk::Tmdm* mdm,
                    std::vector<TTableOutForm> tables, QWidget* parent = nullptr);
void EventUpdatePriceCosts();

} // namespace estimate
