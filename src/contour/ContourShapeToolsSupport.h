// ContourShapeToolsSupport: panel items of the shape tools that the tool
// base does not make (a context-menu item at the top, an integer field),
// with stand-ins when the host has no tool panel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "contour/DynToolParameters.h"
#include "view3d/FrameActionMng.h"

namespace orv {

// The bound of typed sizes.
inline constexpr double ShapeMaxSize = 2147483647;

// A context-menu item in the top group (translated caption); a stand-in kept
// in own when the host has no tool panel.
IDynButton* AddTopMenuItem(TBaseAction& tool, const std::string& caption, int32_t image, TDynChangeEvent onChange,
                           std::unique_ptr<IDynControl>& own);
// An integer field (caption as written) that takes the focus when shown.
IDynInteger* AddPanelInteger(TBaseAction& tool, const std::string& caption, int32_t value, TDynChangeEvent onChange,
                             std::unique_ptr<IDynControl>& own);
// Removes an item made by the two above; item becomes nil.
template <class I> void RemoveOwnItem(TBaseAction& tool, I*& item, std::unique_ptr<IDynControl>& own) {
  if (item && !own)
    if (IDynToolParameters* panel = ToolParameters(tool.Params())) panel->RemoveItem(item);
  own.reset();
  item = nullptr;
}
inline void RemoveTopMenuItem(TBaseAction& tool, IDynButton*& item, std::unique_ptr<IDynControl>& own) {
  RemoveOwnItem(tool, item, own);
}
inline void RemovePanelInteger(TBaseAction& tool, IDynInteger*& item, std::unique_ptr<IDynControl>& own) {
  RemoveOwnItem(tool, item, own);
}

} // namespace orv
