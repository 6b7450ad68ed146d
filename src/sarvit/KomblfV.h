// The member handler through which library windows hand a member of a
// furniture library over to the viewer to be shown. Old drawing libraries
// (".blf") are read by the print kernel's old-library reader
// (druvok/DrvOldLib.h); the viewer's window over them is forms/FormBLF.
#pragma once

#include <cstdint>
#include <string>

namespace orv::sarvit {

class TSarvitView;

// The handler of library windows: a member whose name does not end in
// ".ldw" or ".frw" (case ignored) is refused (false); otherwise the
// library-qualified path ("lib.bln\\folder\name.ldw") is read through the
// library manager, straight from the library without a file on disk, and
// shown fitted. False also when the member cannot be read. The remaining
// count of a group is not used.
bool ShowLibraryMember(TSarvitView& view, const std::string& libraryPath, int32_t remaining);

} // namespace orv::sarvit
