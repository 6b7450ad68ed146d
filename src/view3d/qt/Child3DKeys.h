// The keys of a 3D document window from Qt's key events: the codes the
// window's keyboard handling knows (Enter 13, Page Up and Down 33 and 34,
// the arrows 37 to 40, the numeric-pad plus 107 and minus 109, F4 115, and
// the other keys of the action framework).
#pragma once

#include <QtCore/Qt>

#include <cstdint>

namespace orv {

// The virtual-key code of a Qt key; plus and minus count as the
// numeric-pad keys only with the keypad modifier. 0 for keys without one.
uint16_t Child3DVirtualKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace orv
