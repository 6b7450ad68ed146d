// A form's placement by its frame (the frame's position and the window's
// size) in a node of the settings, as the dialogs that keep their size
// store it.
#pragma once

#include "base/MessageDialogs.h"

class QWidget;

namespace orv {

// The frame's position and the window's size; the state is left normal.
TFormPlacement FrameBounds(const QWidget& form);

// The state (maximized, minimized or normal) and the bounds; nothing
// without a node.
void SaveFramePlacement(const QWidget& form, TXmlNode node);

// Nothing without a node. A stored normal window takes the stored bounds
// (the current ones are the defaults), a maximized one is maximized; a
// minimized one is left as it is.
void LoadFramePlacement(QWidget& form, TXmlNode node);

} // namespace orv
