/*
 * Creates the two panel items that the tool base does not offer, a top context-menu button and an
 * integer field. Each helper asks for the host's panel and lets it make the item, or builds a
 * detached one when there is no panel, so the caller gets a pointer it can use either way.
 */
#include "contour/ContourShapeToolsSupport.h"

#include "base/Localization.h"
#include "contour/ContourTools.Internal.h"

namespace orv {

namespace {

using TStandInButton = contour_internal::TDetachedButton;
using TStandInInteger = contour_internal::TDetachedValue<IDynInteger, int32_t>;

} // namespace

IDynButton* AddTopMenuItem(TBaseAction& tool, const std::string& caption, int32_t image, TDynChangeEvent onChange,
                           std::unique_ptr<IDynControl>& own) {
  IDynButton* b;
  if (IDynToolParameters* panel = ToolParameters(tool.Params())) {
    b = panel->AddMenuItemTop(TranslateStr(caption));
  } else {
    // own is filled only on this branch; RemoveOwnItem takes an empty own to mean that the panel
    // holds the item.
    own = std::make_unique<TStandInButton>();
    b = static_cast<IDynButton*>(own.get());
  }
  b->SetImageIndex(image);
  b->SetOnChange(std::move(onChange));
  return b;
}

IDynInteger* AddPanelInteger(TBaseAction& tool, const std::string& caption, int32_t value, TDynChangeEvent onChange,
                             std::unique_ptr<IDynControl>& own) {
  IDynInteger* f;
  if (IDynToolParameters* panel = ToolParameters(tool.Params())) {
    f = panel->AddInteger(caption, value);
  } else {
    own = std::make_unique<TStandInInteger>();
    f = static_cast<IDynInteger*>(own.get());
  }
  // The handler is attached last, so setting the start value cannot call it.
  f->SetValue(value);
  f->SetAutoFocus(true);
  f->SetOnChange(std::move(onChange));
  return f;
}

} // namespace orv
