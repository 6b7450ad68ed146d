#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "estimate/Un_ExecuteDLL.h"
#include "platform/Exceptions.h"
#include "support/EstimateTestSupport.h"

namespace estimate {
namespace {

using stoverk::TBaseTable;

// A stand-in of the materials base library: each export notes its
// arguments in <folder>/called.txt and answers with `result`.
std::string BuildStandIn(const std::string& folder, int result) {
  const std::string src = folder + "/standin.c";
  test::WriteText(src, R"(#include <stdio.h>
#include <stdint.h>
static void note(const char* folder, const char* what) {
  char path[4096];
  snprintf(path, sizeof path, "%s/called.txt", folder);
  FILE* f = fopen(path, "w");
  if (f) { fputs(what, f); fclose(f); }
}
int32_t ShowMaterialBase(const char* folder, const char* language, void* handle) {
  char buf[8192];
  snprintf(buf, sizeof buf, "ShowMaterialBase|%s|%s|%lu", folder, language, (unsigned long)(uintptr_t)handle);
  note(folder, buf);
  return RESULT;
}
int32_t ShowMaterialCard(const char* folder, const char* language, void* handle, int32_t id) {
  char buf[8192];
  snprintf(buf, sizeof buf, "ShowMaterialCard|%s|%s|%lu|%d", folder, language, (unsigned long)(uintptr_t)handle, id);
  note(folder, buf);
  return RESULT;
}
)");
  const std::string cmd =
      "cc -shared -fPIC -DRESULT=" + std::to_string(result) + " -o '" + folder + "/libStoverk.so' '" + src + "' 2>&1";
  return orv::test::RunCommand(cmd);
}

int MappedStandIns() {
  int n = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name && std::string(info->dlpi_name).find("libStoverk.so") != std::string::npos)
          ++*static_cast<int*>(data);
        return 0;
      },
      &n);
  return n;
}

class StoverkWindows : public ::testing::Test {
protected:
  void SetUp() override {
    Folder = orv::test::FreshTestDir("estimate/stoverk/" +
                                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Option.SetDirectorySetting(Folder + "/");
    Option.SetUILanguage("ru");
    Option.SetAppHandle(77);
  }
  std::string Called() { return test::ReadText(Folder + "/called.txt"); }
  std::string Folder;
  stoverk::TBaseOption Option;
};

TEST_F(StoverkWindows, ExportsCalledByNameAndUnloaded) {
  for (int result : {0x101, 0x100}) {
    SCOPED_TRACE(result);
    ASSERT_EQ(BuildStandIn(Folder, result), "");
    EXPECT_EQ(TStoverkDLLFunc::ShowTable(TBaseTable::btMaterial, Option, Folder), result == 0x101);
    EXPECT_EQ(Called(), "ShowMaterialBase|" + Option.DirectorySetting() + "|ru|77");
    EXPECT_EQ(MappedStandIns(), 0);
    EXPECT_EQ(TStoverkDLLFunc::ShowCard(TBaseTable::btMaterial, 42, Option, Folder), result == 0x101);
    EXPECT_EQ(Called(), "ShowMaterialCard|" + Option.DirectorySetting() + "|ru|77|42");
    EXPECT_EQ(MappedStandIns(), 0);
  }
  try {
    TStoverkDLLFunc::ShowTable(TBaseTable::btGroupMaterial, Option, Folder);
    FAIL() << "no error";
  } catch (const orv::Exception& e) {
    EXPECT_STREQ(e.what(), "Procedure with name  was not found");
  }
  EXPECT_THROW(TStoverkDLLFunc::ShowCard(TBaseTable::btOperation, 1, Option, Folder), orv::Exception);
  EXPECT_EQ(MappedStandIns(), 0);
}

TEST_F(StoverkWindows, MissingLibraryNamesItsFullPath) {
  try {
    TStoverkDLLFunc::ShowTable(TBaseTable::btMaterial, Option, Folder);
    FAIL() << "no error";
  } catch (const orv::Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Can not load library " + Folder + "/libStoverk.so");
  }
  EXPECT_EQ(MappedStandIns(), 0);
  // The default folder is the one of the file holding this code.
  const std::string own = TStoverkDLLFunc::LibraryFolder();
  EXPECT_TRUE(std::filesystem::path(own).is_absolute());
  EXPECT_TRUE(std::filesystem::exists(own));
  EXPECT_EQ(TStoverkDLLFunc::ShowTableExport(TBaseTable::btTabOutFormCosts), "ShowTableOutFormCosts");
  EXPECT_EQ(TStoverkDLLFunc::ShowTableExport(TBaseTable::btGroupParModel), "");
}

} // namespace
} // namespace estimate
