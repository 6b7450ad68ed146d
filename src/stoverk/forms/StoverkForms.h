// The windows of the materials database library inside a host process: the
// library's own copy of the message service shows its messages in Qt
// windows once the host's application object exists.
#pragma once

namespace stoverk {

// Connects the library's message service to Qt windows and the data
// modules' change events to the application's thread when a QApplication
// exists; does nothing otherwise or when already done.
void ConnectLibraryWindows();
// True once the base chooser's window is registered.
bool HasBaseChooserWindow();

} // namespace stoverk
