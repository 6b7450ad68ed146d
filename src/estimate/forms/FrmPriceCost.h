// "Расчет стоимости заказа": the cost items of the current estimate, one
// output-form table of cost items at a time, grouped by their parent group
// (all groups open); notes are edited in the grid.
#pragma once

#include "estimate/forms/FrmPriceBase.h"

class QTreeWidget;

namespace estimate {

class TFrmPriceCost : public TFrmPriceBase {
public:
  TFrmPriceCost(TPriceCostWork& work, stoverk::Tmdm* mdm, TListEstimate& list, QWidget* parent = nullptr);
  ~TFrmPriceCost() override;
  QTreeWidget* Grid() const { return FGrid; }
  void Refresh() override;

private:
  TPriceCostWork& FWork;
  QTreeWidget* FGrid;
  bool FFilling = false;
};

bool ShowPriceCosts(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options, stoverk::Tmdm* mdm,
                    QWidget* parent = nullptr);
bool ShowPriceCosts(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options, stoverk::Tmdm* mdm,
                    std::vector<TTableOutForm> tables, QWidget* parent = nullptr);
void EventUpdatePriceCosts();

} // namespace estimate
