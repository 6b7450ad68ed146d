// Where the installation of the previous version is found: the configured
// places first, then the top-level folders of the volumes in their order.
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/FileTestSupport.h"
#include "tramsel/InstallFinder.h"

namespace orv::tramsel {
namespace {

namespace fs = std::filesystem;

TEST(InstallFinder, PlacesFirstThenTopLevelFoldersOfTheVolumes) {
  const std::string dir = orv::test::FreshTestDir("tramsel");
  const std::string place = dir + "/opt/ОРВЕЛ 70";
  const std::string volume1 = dir + "/vol1", volume2 = dir + "/vol2";
  for (const std::string& d : {place, volume1 + "/Программы", volume1 + "/deep/ОРВЕЛ 70", volume2 + "/ОРВЕЛ 70"})
    fs::create_directories(d);
  // Below the top level nothing counts; a file of that name is no folder.
  orv::test::WriteText(volume1 + "/deep/ОРВЕЛ 70/Orvel70.exe", "x");
  orv::test::WriteText(volume1 + "/Orvel70.exe", "x");
  const std::vector<std::string> volumes = {dir + "/missing", volume1, volume2};
  EXPECT_EQ(FindInstallFolder("Orvel70.exe", {place}, volumes), "");

  orv::test::WriteText(volume2 + "/ОРВЕЛ 70/Orvel70.exe", "x");
  EXPECT_EQ(FindInstallFolder("Orvel70.exe", {place}, volumes), volume2 + "/ОРВЕЛ 70/");

  // A folder named Orvel70.exe is not the file.
  fs::create_directories(volume1 + "/Программы/Orvel70.exe");
  EXPECT_EQ(FindInstallFolder("Orvel70.exe", {place}, volumes), volume2 + "/ОРВЕЛ 70/");

  orv::test::WriteText(place + "/Orvel70.exe", "x");
  EXPECT_EQ(FindInstallFolder("Orvel70.exe", {"", dir + "/nowhere", place}, volumes), place + "/");
  EXPECT_EQ(FindInstallFolder("Orvel70.exe", {}, {}), "");
}

} // namespace
} // namespace orv::tramsel
