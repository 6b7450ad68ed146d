// What Tessalorn8 reads of its command line and of a hand-over: the splash
// switch and the box library to open.
#pragma once

#include <string>
#include <vector>

#include "platform/InstanceHandover.h"

namespace orv {

// The instance name of the lock, the socket and the hand-over.
constexpr const char* TessalornInstanceName = "Tessalorn8App";

// False when a parameter is the switch "/nologo" (any letter case).
bool ShowsSplash(const std::vector<std::string>& params);

// The box library named by the first parameter, resolved against the
// folder the parameters came from; empty when there is none (no
// parameters, an empty first one, or the splash switch itself).
std::string LibraryParam(const std::vector<std::string>& params, const std::string& folder);
std::string LibraryParam(const THandover& handover);

// True for an existing regular file (a link to one included); false for
// folders, devices, sockets and missing files.
bool IsExistingRegularFile(const std::string& fileName);

} // namespace orv
