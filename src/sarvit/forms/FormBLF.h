// The reduced old-library window TFormBLF of the viewer: a stay-on-top
// window of 263 x 412 with the member tree of an old drawing library only
// (no preview). Selecting a drawing's node, or Enter on it, toggles the node
// and hands its entry to the viewer.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "sarvit/KomblfV.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace orv::sarvit {

class TFormBLF : public QWidget {
public:
  using TShowMember = std::function<void(const std::string& file, const TOldLibEntry& entry)>;
  TFormBLF(TShowMember showMember, QWidget* parent = nullptr);

  // Fills the tree from the library's member table; a damaged table leaves
  // it empty with the caption " " (false).
  bool ReadTree(const std::string& file);
  const std::string& File() const { return FFile; }
  const std::vector<TOldLibEntry>& Entries() const { return FEntries; }
  // The node of an entry, by its index.
  QTreeWidgetItem* Node(int index) const;
  // Selection or Enter on a node.
  void NodeChosen(QTreeWidgetItem* node);

  QTreeWidget* TreeBLF = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  TShowMember FShowMember;
  std::string FFile;
  std::vector<TOldLibEntry> FEntries;
  std::vector<QTreeWidgetItem*> FNodes;
};

// The icons of the tree: 0 the root, 1 a closed folder, 2 a sheet, 3 a
// fragment, 4 an open folder.
QIcon OldLibraryIcon(int index);

} // namespace orv::sarvit
