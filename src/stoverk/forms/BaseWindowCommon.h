// Window pieces the materials, operations and costs base windows share: the
// lookup of their named actions, the selected rows of a grid and the switch
// of the attendant panes between the group and the item page.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QAction;
class QTableView;

namespace stoverk {

// The action of that caption, or null.
QAction* FindAction(const std::map<std::string, QAction*>& actions, const std::string& caption);

// The selected rows of a grid, in selection order (none without a selection model).
std::vector<int32_t> GridSelectedRows(QTableView* view);

// Shows page 1 (the group panes) or page 0 (the item panes) of the stacks
// holding the two attendant grids and points both at the grids shown.
void ShowAttendPage(bool group, QTableView*& materials, QTableView*& operations);

} // namespace stoverk
