/*
 * Runs a table of Qt keys and modifiers through Child3DVirtualKey and compares the results with
 * Windows virtual key codes, where 0 means that the key has no code here.
 */
#include <gtest/gtest.h>

#include "view3d/qt/Child3DKeys.h"

namespace orv {
namespace {

TEST(Child3DKeys, TheWindowKeysFromQt) {
  struct TCase {
    int Key;
    // Matters for plus and minus: with KeypadModifier they give 107 and 109, without it 0.
    Qt::KeyboardModifiers Modifiers;
    uint16_t Code;
  } cases[] = {
      {Qt::Key_Return, Qt::NoModifier, 13},
      {Qt::Key_Enter, Qt::KeypadModifier, 13},
      {Qt::Key_PageUp, Qt::NoModifier, 33},
      {Qt::Key_PageDown, Qt::NoModifier, 34},
      {Qt::Key_Left, Qt::NoModifier, 37},
      {Qt::Key_Up, Qt::NoModifier, 38},
      {Qt::Key_Right, Qt::NoModifier, 39},
      {Qt::Key_Down, Qt::NoModifier, 40},
      {Qt::Key_Plus, Qt::KeypadModifier, 107},
      {Qt::Key_Minus, Qt::KeypadModifier, 109},
      {Qt::Key_F4, Qt::NoModifier, 115},
      {Qt::Key_Escape, Qt::NoModifier, 27},
      {Qt::Key_Space, Qt::NoModifier, 32},
      {Qt::Key_Tab, Qt::NoModifier, 9},
      // Plus and minus of the main keyboard are not the zoom keys.
      {Qt::Key_Plus, Qt::NoModifier, 0},
      {Qt::Key_Minus, Qt::NoModifier, 0},
  };
  for (const TCase& c : cases) {
    // Adds the Qt key to a failure message, as all rows share one expectation.
    SCOPED_TRACE(c.Key);
    EXPECT_EQ(Child3DVirtualKey(c.Key, c.Modifiers), c.Code);
  }
}

} // namespace
} // namespace orv
