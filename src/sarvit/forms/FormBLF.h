// The reduced old-library window TFormBLF of the viewer: a stay-on-top
// window of 263 x 412 with the member tree of an old drawing library only
// (no preview), read by the print kernel's old-library reader. Selecting a
// drawing's node, or Enter on it, toggles the node and hands its entry to
// the viewer.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "druvok/DrvOldLib.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace orv::sarvit {

class TFormBLF : public QWidget {
public:
  using TShowMember = std::function<void(const std::string& file, const druvok::TOldLibNode& node)>;
  TFormBLF(TShowMember showMember, QWidget* parent = nullptr);

  // Fills the tree from the library's member table; a damaged table leaves
  // it empty with the caption " " (false, the kernel's error code 9).
  bool ReadTree(const std::string& file);
  const std::string& File() const { return FFile; }
  const druvok::TOldLibTree& Tree() const { return FTree; }
  // The node of a table entry, by its index.
  QTreeWidgetItem* Node(int index) const;
  // Selection or Enter on a node.
  void NodeChosen(QTreeWidgetItem* node);

  QTreeWidget* TreeBLF = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  TShowMember FShowMember;
  std::string FFile;
  druvok::TOldLibTree FTree;
  std::vector<QTreeWidgetItem*> FNodes;
};

} // namespace orv::sarvit
