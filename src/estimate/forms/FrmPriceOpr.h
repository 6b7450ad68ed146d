// "Расчет стоимости работ": the operations of the current estimate, one
// output-form table of operations at a time, grouped by kind and parent
// group (all groups open), with the four footers; hand volumes and notes
// are edited in the grid.
#pragma once

#include "estimate/forms/FrmPriceBase.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace estimate {

class TFrmPriceOpr : public TFrmPriceBase {
public:
  static constexpr int HandColumn = 5;
  static constexpr int NoteColumn = 13;
  TFrmPriceOpr(TPriceOprWork& work, stoverk::Tmdm* mdm, TListEstimate& list, QWidget* parent = nullptr);
  ~TFrmPriceOpr() override;
  QTreeWidget* Grid() const { return FGrid; }
  QLabel* Footer() const { return FFooter; }
  void Refresh() override;

private:
  void ItemChanged(QTreeWidgetItem* item, int column);

  TPriceOprWork& FWork;
  QTreeWidget* FGrid;
  QLabel* FFooter;
  bool FFilling = false;
};

bool ShowPriceOperation(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options,
                        stoverk::Tmdm* mdm, QWidget* parent = nullptr);
bool ShowPriceOperation(TListEstimate& list, const std::string& settingsFile, TOptionEstimate& options,
                        stoverk::Tmdm* mdm, std::vector<TTableOutForm> tables, QWidget* parent = nullptr);
void EventUpdatePriceOperation();

} // namespace estimate
