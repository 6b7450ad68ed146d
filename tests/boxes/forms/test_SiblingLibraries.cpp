/*
 * Loads two shared libraries by path at run time, looks up their entry points by name, and calls
 * one of them to obtain reference-counted interface objects.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/OrvUtils.h"
#include "platform/DynamicLibrary.h"

namespace orv {
namespace {

// The libraries are built into the program folder of Tessalorn8.
std::string ProgramFolderOfTheBuild() {
  // The empty last component leaves a trailing separator, so a file name can be appended directly:
  // /b/tests/../apps/tessalorn8/ becomes /b/apps/tessalorn8/.
  return (std::filesystem::path(ORV_TEST_OUTPUT_DIR) / ".." / "apps" / "tessalorn8" / "").lexically_normal().string();
}

TEST(SiblingLibraries, StoverkAndMebrinExportTheirEntriesAndMebrinHandsOutAnInterface) {
  // Declared before the interface holders and so destroyed after them.
  TDynamicLibrary stoverk, mebrin;
  ASSERT_NO_THROW(stoverk.Load(ProgramFolderOfTheBuild() + LibraryFileName("Stoverk")));
  ASSERT_NO_THROW(mebrin.Load(ProgramFolderOfTheBuild() + LibraryFileName("Mebrin")));
  for (const char* name : {"dxInitializeBase", "dxFinalizeBase", "ShowFormOpenBase", "GetCutName"})
    EXPECT_NO_THROW(stoverk.Procedure(name)) << name;
  for (const char* name : {"dxInitializeFurn", "dxFinalizeFurn", "InitMebrinDll"})
    EXPECT_NO_THROW(mebrin.Procedure(name)) << name;
  EXPECT_THROW(stoverk.Procedure("TFrmBaseMat"), ELibraryLoadError) << "only the entries are exported";

  auto init = reinterpret_cast<TInitMebrinDllProc>(mebrin.Procedure("InitMebrinDll"));
  TIntf<IMebrinDll> a, b;
  // Both objects stay alive together, so their addresses cannot coincide through reused memory.
  init(a.Out(), "/s/", "/t/", "", nullptr);
  init(b.Out(), "/s/", "/t/", "", nullptr);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_NE(a.Get(), b.Get()) << "every call makes a new object";
  TIntf<IMebrinerialBase> base;
  a->GetMaterialBase(base.Out()); // the sheet-material list, empty without its file
  EXPECT_TRUE(base);
  // The holder has the only reference, so the count runs 1, 2, 1.
  EXPECT_EQ(a->AddRef(), 2);
  EXPECT_EQ(a->Release(), 1);
}

} // namespace
} // namespace orv
