// Tree views of the price base and the item-list text of the tree control.
//
// A base fills a plain list of nodes (text, image index, data) that the
// window library's tree control shows. Images: -1 the root (the base name,
// data NilGruppa), 0 a group, 2 a record, 3 an attendant material, 5 an
// attendant operation, 9 a node that is part of a repetition (an item that
// through its attendants brings itself again).
//
// Item-list text: one line per node in depth-first order, the node's text
// after as many blanks as its level; when reading, tabs and blanks count as
// one level each and a line holding only the character 26 ends the list. A
// line more than one level deeper than the node before it raises
// ETreeLevelError "Неверный уровень TreeNode" with the nodes read so far
// kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "pricebase/gprdatCena.h"

namespace orv {

inline constexpr int32_t TreeImageRoot = -1;
inline constexpr int32_t TreeImageGroup = 0;
inline constexpr int32_t TreeImageRecord = 2;
inline constexpr int32_t TreeImageMaterial = 3;
inline constexpr int32_t TreeImageOperation = 5;
inline constexpr int32_t TreeImageRepeated = 9;

struct TPriceTreeNode {
  std::string Text;
  int32_t Image = 0;
  void* Data = nullptr;
  int32_t Parent = -1;
  std::vector<int32_t> Children;
  bool Expanded = false;
};

// The nodes of a tree; node i's children in order; top nodes have parent -1.
class TPriceTree {
public:
  std::vector<TPriceTreeNode> Nodes;
  int32_t Selected = -1;
  // Painting frozen while a base fills the tree (the control's update lock).
  bool Updating = false;
  // The path of the first repeating node a checked base tree found.
  std::string RepeatedPath;

  void Clear() {
    Nodes.clear();
    Selected = -1;
    RepeatedPath.clear();
  }
  int32_t Count() const { return static_cast<int32_t>(Nodes.size()); }
  int32_t Add(int32_t parent, std::string text, int32_t image, void* data);
  std::vector<int32_t> TopNodes() const;
  int32_t Level(int32_t node) const;
  // The texts from the top node down to node, joined by "/".
  std::string Path(int32_t node) const;
  void ExpandAll(bool expanded);
  // Children ordered by their texts (the system's text comparison), at
  // every level.
  void SortAll();
};

class ETreeLevelError : public Exception {
public:
  ETreeLevelError();
};

// The item-list text read into nodes (Data and Image left empty).
void SetItemList(TPriceTree& tree, const std::vector<std::string>& lines);
std::vector<std::string> GetItemList(const TPriceTree& tree);
// The lines of a text (line breaks "\r\n", "\n" or "\r"), the file text in
// the ANSI code page, and back (lines ended by "\r\n").
std::vector<std::string> ItemListLines(const std::string& text);
std::vector<std::string> LoadItemListFile(const std::string& fileName);
void SaveItemListFile(const std::string& fileName, const std::vector<std::string>& lines);

} // namespace orv
