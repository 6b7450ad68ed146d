// Old drawing libraries (".blf"): the member table read as a tree of
// folders and drawings, the look-up of a member by its path, and the
// placing of one drawing or of every drawing below a folder in the layout.
//
// Entry 0 is the library itself; every further entry is a child of the
// nearest entry before it whose level is smaller, so the table order is
// the tree order. A member's path is the names of its ancestors below the
// nearest library entry, each followed by "/", then its own name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "druvok/DrvGlobals.h"

namespace orv::druvok {

class TDrvLayout;
class TOblBufer;

struct TOldLibNode {
  Tadr Adr;
  int32_t Parent = -1; // -1: a top node
  std::vector<int32_t> Children;
  bool IsDrawing() const { return Adr.Vid >= 2; }
};

struct TOldLibTree {
  std::vector<TOldLibNode> Nodes;
  void Clear() { Nodes.clear(); }
};

enum class TOldLibRead {
  Taken,    // the table was read (a short entry ends it)
  Damaged,  // table offset beyond the file or no entries: tree empty
  NotTaken, // no old library or unreadable: the library is to be forgotten
};

// Reads the member table of a file into the tree. For the look-up
// (forLookup) every name is first made a valid file name, a level of 0
// after the first entry counts as 1, and a short entry read makes the
// table damaged. Sets the kernel's error code 9 unless taken.
TOldLibRead ReadOldLibraryTree(const std::string& file, TOldLibTree& tree, bool forLookup = false);

// The member path of a node.
std::string OldMemberPath(const TOldLibTree& tree, int32_t node);

// The start and end positions of a member in an old library; false when
// the table cannot be read or no node has that path.
bool FindOldLibraryMember(const std::string& file, const std::string& memberPath, int32_t& start, int32_t& end);

// The drawings below a node, depth first in tree order: nodes with children
// are descended, childless drawings count. A drawing node gives itself.
std::vector<int32_t> OldGroupDrawings(const TOldLibTree& tree, int32_t node);

// The double click on a node of the picker: a drawing is placed at once; a
// folder's drawings are placed as one group after the questions (the count
// above 9, separate sheets above 1), asked through ask (text, caption) →
// Yes. With placeAll nothing is asked and the drawings end on separate
// sheets, turned where that fits better. Returns the number placed.
using TAskYesNo = std::function<bool(const std::string& text, const std::string& caption)>;
int32_t PlaceOldLibraryNode(TDrvLayout& layout, const std::string& file, const TOldLibTree& tree, int32_t node,
                            const TAskYesNo& ask, bool placeAll = false);

// The group question "Количество документов в группе = n  Продолжить?".
std::string GroupCountQuestion(int32_t count);

// The preview scale of a drawing of extents (dx, dy) in a preview of
// (w, h) millimetres: the smaller of (w − 10) / |dx| and (h − 10) / |dy|,
// an axis without extent giving its own size less 10.
double PreviewScale(double w, double h, double dx, double dy);
inline bool PreviewScaleDrawable(double f) {
  return f >= 0.001 && f <= 99999;
}

// Draws a layer centred in a paint box at its preview scale, the kernel's
// drawing target and window put back afterwards; false (nothing drawn)
// when the layer is empty or the scale lies outside [0.001, 99999].
bool DrawLayerPreview(IDrvPaintBox& box, const TOblBufer& layer);

} // namespace orv::druvok
