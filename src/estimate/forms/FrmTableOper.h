// "Таблица операций": the products of a set on the left, the operations of
// the focused product grouped by operation group in the middle and the
// host's picture of it on the right.
#pragma once

#include <QDialog>
#include <functional>

#include "estimate/Un_EstTableOper.h"

class QLabel;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;

namespace estimate {

class TFrmTableOper : public QDialog {
public:
  static constexpr int VolumeColumn = 3;
  TFrmTableOper(TTableOperWork& work, stoverk::Tmdm* mdm, TListEstimate& list, QWidget* parent = nullptr);
  ~TFrmTableOper() override;
  // What the posted load message does: the products, or Cancel without.
  void Start(orv::TStream* stream);
  QTableWidget* Products() const { return FProducts; }
  QTreeWidget* Operations() const { return FOperations; }
  QLabel* Picture() const { return FPicture; }
  QAction* Command(const std::string& name) const;
  std::function<std::string(const std::string& proposed)> ChooseSaveFile;

protected:
  // A wheel turn anywhere in the window scrolls the control under the
  // cursor, focused or not.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FillOperations();
  void Focus(int row);

  TTableOperWork& FWork;
  stoverk::Tmdm* FMdm;
  TListEstimate& FList;
  QTableWidget* FProducts;
  QTreeWidget* FOperations;
  QLabel* FPicture;
  std::vector<QAction*> FActions;
  bool FFilling = false;
  bool FForwarding = false;
};

} // namespace estimate
