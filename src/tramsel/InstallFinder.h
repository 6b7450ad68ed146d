// Where an installation of the previous major version lies: the first
// folder holding a given file ("Orvel70.exe"), looked for in the configured
// places and then in every top-level folder of each mounted volume, in the
// order the volumes and their folders are listed. A volume that cannot be
// listed is passed over; nothing found gives an empty text.
#pragma once

#include <string>
#include <vector>

namespace orv::tramsel {

// The places looked at first: "/opt/ОРВЕЛ 70" and "ОРВЕЛ 70" in the home
// folder.
std::vector<std::string> DefaultInstallPlaces();

// The folder (with a trailing separator) holding fileName, or "".
std::string FindInstallFolder(const std::string& fileName, const std::vector<std::string>& places,
                              const std::vector<std::string>& volumeRoots);

} // namespace orv::tramsel
