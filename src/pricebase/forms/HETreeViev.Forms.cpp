/*
 * Shows a TPriceTree in a Qt tree widget and adds sorting, bold items and the item-list text. Both
 * ShowTree and SetItemList go through Fill, which rebuilds the widget's items; the file methods
 * pass through the text form. Sorting takes the items out of the widget and puts them back in
 * order, so item pointers survive a sort but not a Fill.
 */
#include "pricebase/forms/HETreeViev.Forms.h"

#include <QHeaderView>
#include <algorithm>
#include <vector>

namespace orv {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Children of parent (top items for nullptr) ordered by compare, stably.
void SortChildren(QTreeWidget& tree, QTreeWidgetItem* parent, const THETreeView::TCompare& compare, void* data) {
  std::vector<QTreeWidgetItem*> items;
  const int n = parent ? parent->childCount() : tree.topLevelItemCount();
  // Taken from the end, so the remaining indices do not shift; the reverse below restores the old
  // order, which the stable sort needs to keep equal items in place.
  for (int i = n - 1; i >= 0; --i)
    items.push_back(parent ? parent->takeChild(i) : tree.takeTopLevelItem(i));
  std::reverse(items.begin(), items.end());
  std::stable_sort(items.begin(), items.end(),
                   [&](QTreeWidgetItem* a, QTreeWidgetItem* b) { return compare(a, b, data) < 0; });
  for (QTreeWidgetItem* it : items)
    parent ? parent->addChild(it) : tree.addTopLevelItem(it);
}

int CompareTexts(QTreeWidgetItem* a, QTreeWidgetItem* b, void*) {
  return QString::localeAwareCompare(a->text(0), b->text(0));
}

} // namespace

THETreeView::THETreeView(QWidget* parent) : QTreeWidget(parent) {
  setObjectName("HETreeView");
  setColumnCount(1);
  setHeaderHidden(true);
  setSortingEnabled(false);
}

void THETreeView::SetItemBold(QTreeWidgetItem* item, bool value) {
  if (!item) return;
  QFont f = item->font(0);
  f.setBold(value);
  item->setFont(0, f);
  if (value)
    FBold.insert(item);
  else
    FBold.erase(item);
}

bool THETreeView::IsItemBold(QTreeWidgetItem* item) const {
  return item && FBold.count(item) != 0;
}

// Sorts when the type changes, not when the same value is set again. SetItemList relies on this.
void THETreeView::SetSortType(TSortType value) {
  if (value == FSortType) return;
  FSortType = value;
  if (value == TSortType::Text || value == TSortType::Both)
    AlphaSort();
  else if (value == TSortType::Data && OnCompare)
    CustomSort(OnCompare, nullptr);
}

bool THETreeView::CustomSort(const TCompare& compare, void* data) {
  // Before the widget's window has been created nothing is sorted and the result is false.
  if (!testAttribute(Qt::WA_WState_Created)) return false;
  const TCompare& c = compare ? compare : TCompare(CompareTexts);
  SortChildren(*this, nullptr, c, data);
  // Every item with children, each once.
  std::vector<QTreeWidgetItem*> all;
  // The items are listed first, because SortChildren takes items out of the tree, which would
  // disturb a running iterator.
  for (QTreeWidgetItemIterator it(this); *it; ++it)
    all.push_back(*it);
  for (QTreeWidgetItem* it : all)
    if (it->childCount() > 0) SortChildren(*this, it, c, data);
  return true;
}

bool THETreeView::AlphaSort() {
  return CustomSort(CompareTexts, nullptr);
}

void THETreeView::Fill(const TPriceTree& tree, bool withData) {
  clear();
  // The old items are deleted by now. A pointer left in the set could match a new item at the same
  // address and report it as bold.
  FBold.clear();
  std::vector<QTreeWidgetItem*> items(tree.Nodes.size(), nullptr);
  for (size_t i = 0; i < tree.Nodes.size(); ++i) {
    const TPriceTreeNode& n = tree.Nodes[i];
    auto* it = new QTreeWidgetItem(QStringList{Q(n.Text)});
    if (withData) {
      // The pointer is stored as a number and not owned, so it is usable only while the object in
      // the base lives.
      it->setData(0, DataRole, QVariant::fromValue(reinterpret_cast<quintptr>(n.Data)));
      it->setData(0, ImageRole, n.Image);
    }
    items[i] = it;
    // A parent has a lower index than its children, so its item already exists here.
    if (n.Parent >= 0)
      items[static_cast<size_t>(n.Parent)]->addChild(it);
    else
      addTopLevelItem(it);
  }
  if (withData) {
    for (size_t i = 0; i < tree.Nodes.size(); ++i)
      items[i]->setExpanded(tree.Nodes[i].Expanded);
    if (tree.Selected >= 0) setCurrentItem(items[static_cast<size_t>(tree.Selected)]);
  }
}

void THETreeView::SetItemList(const QStringList& lines) {
  const TSortType saved = FSortType;
  // Reset first, so that SetSortType(saved) sees a change and sorts the new items.
  FSortType = TSortType::None;
  std::vector<std::string> l;
  for (const QString& s : lines)
    l.push_back(s.toStdString());
  TPriceTree tree;
  try {
    orv::SetItemList(tree, l);
  } catch (const ETreeLevelError&) {
    // The nodes read before the bad line are shown and the sort type is restored before the error
    // goes on to the caller.
    Fill(tree, false);
    SetSortType(saved);
    throw;
  }
  Fill(tree, false);
  SetSortType(saved);
}

QStringList THETreeView::GetItemList() const {
  QStringList out;
  // The iterator visits a parent before its children, which gives the line order of the text form.
  // It takes a non-const widget, hence the cast; nothing is changed.
  for (QTreeWidgetItemIterator it(const_cast<THETreeView*>(this)); *it; ++it) {
    int level = 0;
    for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
      ++level;
    out << QString(level, ' ') + (*it)->text(0);
  }
  return out;
}

void THETreeView::LoadFromFile(const std::string& fileName) {
  QStringList lines;
  for (const std::string& l : LoadItemListFile(fileName))
    lines << Q(l);
  SetItemList(lines);
}

void THETreeView::SaveToFile(const std::string& fileName) const {
  std::vector<std::string> lines;
  for (const QString& l : GetItemList())
    lines.push_back(l.toStdString());
  SaveItemListFile(fileName, lines);
}

void THETreeView::ShowTree(const TPriceTree& tree) {
  Fill(tree, true);
}

} // namespace orv
