#include "view3d/ContourEditorSeam.h"

namespace orv {

TContourEditorAction* FindContourEditor(TBaseAction* root) {
  for (TBaseAction* a = root; a; a = a->ChildAction())
    if (auto* editor = dynamic_cast<TContourEditorAction*>(a)) return editor;
  return nullptr;
}

} // namespace orv
