// THETreeView: the tree control of the price base windows, a QTreeWidget
// with bold items, a sort type, sorting by a comparison of the caller's,
// the item-list text (HETreeViev.h) and the display of a base tree.
#pragma once

#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <set>
#include <string>

#include "pricebase/HETreeViev.h"

namespace orv {

class THETreeView : public QTreeWidget {
public:
  enum class TSortType { None, Data, Text, Both };
  // A comparison of two items: below 0, 0 or above 0.
  using TCompare = std::function<int(QTreeWidgetItem* a, QTreeWidgetItem* b, void* data)>;
  // The data of an item shown from a base tree (the node's Data).
  static constexpr int DataRole = Qt::UserRole;
  static constexpr int ImageRole = Qt::UserRole + 1;

  explicit THETreeView(QWidget* parent = nullptr);

  void SetItemBold(QTreeWidgetItem* item, bool value);
  bool IsItemBold(QTreeWidgetItem* item) const;

  TSortType SortType() const { return FSortType; }
  // Stores the type and, when it changed, sorts: for Text and Both always,
  // for Data when OnCompare is set.
  void SetSortType(TSortType value);
  TCompare OnCompare;

  // Sorts the top items and then the children of every item that has
  // some; false while the control has no window.
  bool CustomSort(const TCompare& compare, void* data);
  // CustomSort by the texts (the system's locale-aware comparison).
  bool AlphaSort();

  // The item list; a level error (ETreeLevelError) keeps the items read.
  void SetItemList(const QStringList& lines);
  QStringList GetItemList() const;
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

  // Shows a base tree: texts, images, data, expanded nodes and selection.
  void ShowTree(const TPriceTree& tree);

private:
  void Fill(const TPriceTree& tree, bool withData);
  TSortType FSortType = TSortType::None;
  std::set<const QTreeWidgetItem*> FBold;
};

} // namespace orv
