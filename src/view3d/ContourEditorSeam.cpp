/*
 * Follows the ChildAction links from the root with a type check; a null root gives nil.
 */
#include "view3d/ContourEditorSeam.h"

namespace orv {

TCustomContourEditor* FindContourEditor(TBaseAction* root) {
  for (TBaseAction* a = root; a; a = a->ChildAction())
    if (auto* editor = dynamic_cast<TCustomContourEditor*>(a)) return editor;
  return nullptr;
}

} // namespace orv
