// The windows of the hardware and edging materials library inside a host
// process: the library's own copy of the message service shows its messages
// in Qt windows once the host's application object exists.
#pragma once

#include <memory>

#include "mebrin/MebrinDll.h"

namespace mebrin {

// A single-shot timer of the event loop that a start leaves alone while it
// runs.
std::unique_ptr<IConnectionTimer> MakeQtConnectionTimer();

// Connects the library's message service to Qt windows when a
// QApplication exists and gives the interface objects made from then on a
// connection timer of the event loop; does nothing otherwise or when
// already done.
void ConnectLibraryWindows();

} // namespace mebrin
