// Files and outside readers of the estimate tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "../../support/FileTestSupport.h"

namespace estimate::test {

using orv::test::PyXml;
using orv::test::ReadText;
using orv::test::WriteText;

inline std::string FixturePath(const std::string& name) {
  return std::string(ORV_FIXTURES_DIR) + "/estimate/" + name;
}

} // namespace estimate::test
