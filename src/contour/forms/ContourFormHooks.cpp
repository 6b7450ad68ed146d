/*
 * Connects the facing-replacement hook of the contour library to its windowed dialog, handing both
 * callbacks on by move.
 */
#include "contour/forms/ContourFormHooks.h"

#include <utility>

#include "contour/RevetSide2DAction.h"
#include "view3d/forms/FormButtReplacement.h"

namespace orv {

void RegisterContourFormHooks() {
  SetReplaceButtsDialog([](TGetMaterialsEvent get, TReplaceMaterialEvent replace) {
    TFormButtReplacement::ReplaceContourEditor(std::move(get), std::move(replace));
  });
}

} // namespace orv
