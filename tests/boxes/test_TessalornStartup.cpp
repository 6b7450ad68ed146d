/*
 * Tests the way from the command line to a working program: reading the parameters, running
 * start-up steps in order, calling the entry points of two libraries, and looking up the
 * registered 3D classes. Steps and library entries append to a log, and the tests compare the
 * whole log, so wrong order, repeats and omissions show alike. The libraries are replaced by a
 * resolver that returns local functions, which share one global log that has to be emptied first.
 * The registry test runs the real StartUp before it looks anything up.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "boxes/InitDX.h"
#include "boxes/StartupSequence.h"
#include "boxes/TessalornCommandLine.h"
#include "furniture/FurnBlocks.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/CSG_Operations.h"
#include "kernel/Kernel3D.Registry.h"
#include "kernel/Kernel3D.Types.h"
#include "kernel/Kernel3D.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ImportedMesh.h"
#include "view3d/ParamObjects.h"
#include "view3d/Startup.h"

namespace orv {
namespace {

// The whole parameter must match, wherever it stands in the list: /nologo.bbb does not, and leaves
// the splash on.
TEST(TessalornCommandLine, OnlyTheSlashedSwitchInAnyCaseHidesTheSplash) {
  struct {
    std::vector<std::string> params;
    bool splash;
  } cases[] = {
      {{}, true},           {{"/nologo"}, false}, {{"/NoLoGo"}, false},    {{"a.bbb", "/NOLOGO"}, false},
      {{"--nologo"}, true}, {{"nologo"}, true},   {{"/nologo.bbb"}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShowsSplash(c.params), c.splash) << ::testing::PrintToString(c.params);
}

// A relative name is joined to the given folder and an absolute one is kept. Only the first
// parameter is looked at, so the a.bbb after /nologo is not taken.
TEST(TessalornCommandLine, LibraryIsTheFirstParameterUnlessItIsTheSwitch) {
  EXPECT_EQ(LibraryParam({"Кухня 2.bbb", "/nologo"}, "/home/u"), "/home/u/Кухня 2.bbb");
  EXPECT_EQ(LibraryParam({"/nologo", "a.bbb"}, "/home/u"), "");
  EXPECT_EQ(LibraryParam({}, "/home/u"), "");
  EXPECT_EQ(LibraryParam({""}, "/home/u"), "");
  EXPECT_EQ(LibraryParam({"/lib/x.bbb"}, "/home/u"), "/lib/x.bbb");
}

TEST(TessalornCommandLine, OnlyExistingRegularFilesAreOpened) {
  const auto dir = std::filesystem::temp_directory_path() / ("orv-reg-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // checks.
  std::ofstream(dir / "a.bbb") << "x";
  std::filesystem::create_symlink(dir / "a.bbb", dir / "link.bbb");
  EXPECT_TRUE(IsExistingRegularFile((dir / "a.bbb").string()));
  EXPECT_TRUE(IsExistingRegularFile((dir / "link.bbb").string()));
  EXPECT_FALSE(IsExistingRegularFile(dir.string()));
  EXPECT_FALSE(IsExistingRegularFile((dir / "missing.bbb").string()));
  EXPECT_FALSE(IsExistingRegularFile("/dev/null"));
  EXPECT_FALSE(IsExistingRegularFile(""));
  std::filesystem::remove_all(dir);
}

TEST(StartupSequence, RunsInOrderFinishesInReverseAndUndoesAFailedStart) {
  std::vector<std::string> log;
  {
    // The inner scope destroys the sequence before the log is compared, which shows that the
    // destructor does not finish the steps again.
    TStartupSequence s;
    for (int order : {1, 7, 17}) {
      // The order is captured by value because the loop variable is gone when Run calls the step.
      s.Add({order, "m" + std::to_string(order), [&log, order] { log.push_back("i" + std::to_string(order)); },
             [&log, order] { log.push_back("f" + std::to_string(order)); }});
    }
    // Order 5 comes after 17 has been added, so it is refused instead of being sorted in.
    EXPECT_THROW(s.Add({5, "late", {}, {}}), std::logic_error);
    s.Run();
    s.Finish();
    s.Finish();
    EXPECT_EQ(s.Trace(), (std::vector<std::string>{"init 1 m1", "init 7 m7", "init 17 m17", "finish 17 m17",
                                                   "finish 7 m7", "finish 1 m1"}));
  }
  EXPECT_EQ(log, (std::vector<std::string>{"i1", "i7", "i17", "f17", "f7", "f1"}));

  log.clear();
  TStartupSequence failing;
  failing.Add({1, "a", [&] { log.push_back("ia"); }, [&] { log.push_back("fa"); }});
  failing.Add({2, "b", [] { throw Exception("no"); }, [&] { log.push_back("fb"); }});
  failing.Add({3, "c", [&] { log.push_back("ic"); }, {}});
  // Run undoes the finished steps itself and lets b's exception through; c is not started.
  EXPECT_THROW(failing.Run(), Exception);
  EXPECT_EQ(log, (std::vector<std::string>{"ia", "fa"})) << "b never ran, so it is not finalized";
}

// A fake pair of libraries: records the calls of the four entries.
std::vector<std::string> Calls;
void FurnInit() {
  Calls.push_back("Mebrin.dxInitializeFurn");
}
void FurnFinal() {
  Calls.push_back("Mebrin.dxFinalizeFurn");
}
void BaseInit() {
  Calls.push_back("Stoverk.dxInitializeBase");
}
void BaseFinal() {
  Calls.push_back("Stoverk.dxFinalizeBase");
}

// Mimics the lookup of an entry by library and name. The resolver hands out untyped pointers, so
// the functions are cast to void*; an unknown name gives null.
TInitDXResolver FakeLibraries(bool withStoverk) {
  return [withStoverk](const std::string& lib, const std::string& proc) -> void* {
    if (lib == "Stoverk" && !withStoverk)
      throw ELibraryLoadError("Can not load library /opt/orvel/" + LibraryFileName(lib));
    if (proc == "dxInitializeFurn") return reinterpret_cast<void*>(&FurnInit);
    if (proc == "dxFinalizeFurn") return reinterpret_cast<void*>(&FurnFinal);
    if (proc == "dxInitializeBase") return reinterpret_cast<void*>(&BaseInit);
    if (proc == "dxFinalizeBase") return reinterpret_cast<void*>(&BaseFinal);
    return nullptr;
  };
}

// Unlike the start-up sequence above, Finalize keeps the starting order instead of reversing it,
// and a second call does nothing.
TEST(InitDX, MebrinFirstAtStartAndAtExit) {
  Calls.clear();
  TInitDX dx(FakeLibraries(true));
  dx.Initialize();
  dx.Finalize();
  dx.Finalize();
  EXPECT_EQ(Calls, (std::vector<std::string>{"Mebrin.dxInitializeFurn", "Stoverk.dxInitializeBase",
                                             "Mebrin.dxFinalizeFurn", "Stoverk.dxFinalizeBase"}));
  EXPECT_EQ(dx.Calls(),
            (std::vector<std::string>{"dxInitializeFurn", "dxInitializeBase", "dxFinalizeFurn", "dxFinalizeBase"}));
}

TEST(InitDX, AMissingLibraryStopsTheStartNamingItsFileAndReleasesWhatRan) {
  Calls.clear();
  TInitDX dx(FakeLibraries(false));
  try {
    dx.Initialize();
    FAIL() << "no error";
  } catch (const ELibraryLoadError& e) {
    EXPECT_EQ(e.Message(), "Can not load library /opt/orvel/libStoverk.so");
  }
  // Here dx is still alive, so the release was done by Initialize itself and not by the
  // destructor.
  EXPECT_EQ(Calls, (std::vector<std::string>{"Mebrin.dxInitializeFurn", "Mebrin.dxFinalizeFurn"}));
  TInitDX real; // the program folder of the test program holds no sibling library
  EXPECT_THROW(real.Initialize(), ELibraryLoadError);
}

TEST(TessalornRegistration, AfterStartTheRegisteredClassesAnswerAndAnUnknownIdRaises) {
  StartUp();
  EXPECT_EQ(Find3DClass("List"), &T3DObjectList::ClassInfo);
  EXPECT_EQ(Find3DClass(1000), &TModel3D::ClassInfo) << "T3DObjectList shares 1000 with TModel3D";
  EXPECT_EQ(Find3DClass("Layer"), &TLayer3D::ClassInfo);
  EXPECT_EQ(Find3DClass(2000), &TSolidBody::ClassInfo);
  EXPECT_EQ(Find3DClass(2001), &T2DTrajectoryBody::ClassInfo);
  EXPECT_EQ(Find3DClass(1004), &TCSGOperation::ClassInfo);
  // Five ids lead to one class, yet the reverse lookup yields a single id, so reading accepts more
  // ids than writing produces.
  for (int32_t blockId : {1005, 4003, 20000, 20001, 20003})
    EXPECT_EQ(Find3DClass(blockId), &TFurnBlock::ClassInfo) << blockId;
  EXPECT_EQ(GetRegisteredID(&TFurnBlock::ClassInfo), 1005) << "blocks are written as 1005";
  EXPECT_EQ(Find3DClass(7000), &TParamFurnPanel::ClassInfo);
  EXPECT_EQ(Find3DClass(std::string("ParamContainer")), &TParamContainter::ClassInfo);
  EXPECT_EQ(Find3DClass(10001), &TImportedAsm::ClassInfo);
  for (const char* name : {"Block", "SM", "SR", "SG"})
    EXPECT_EQ(Find3DClass(std::string(name)), &TFurnBlock::ClassInfo) << name;
  try {
    Find3DClass(4242);
    FAIL() << "no error";
  } catch (const E3DUnknownObj& e) {
    EXPECT_STREQ(e.what(), "class 4242 have not been registered");
  }
}

} // namespace
} // namespace orv
