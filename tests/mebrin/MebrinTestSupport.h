// Files and read-back helpers of the materials-library tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/FileTestSupport.h"

namespace mebrin::test {

using orv::test::PyXml;
using orv::test::ReadText;
using orv::test::WriteText;

} // namespace mebrin::test
