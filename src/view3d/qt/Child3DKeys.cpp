/*
 * Translates a Qt key into a virtual-key code, settling the numeric-pad operators here and leaving
 * the rest to QtKeyToVirtualKey.
 */
#include "view3d/qt/Child3DKeys.h"

#include "view3d/qt/QtActionSupport.h"

namespace orv {

uint16_t Child3DVirtualKey(int key, Qt::KeyboardModifiers modifiers) {
  // Qt reports the same key value for both plus keys; only this modifier tells them apart.
  if (modifiers & Qt::KeypadModifier) {
    switch (key) {
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Slash: return 111;
    default: break;
    }
  }
  return QtKeyToVirtualKey(key);
}

} // namespace orv
