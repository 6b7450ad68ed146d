/*
 * Checks how numbers, variants and material names become text, how command-line switches are
 * matched, how a program is started, and how calls into libraries find their entry points. The
 * settings object, the command line and the library resolver are process-wide, so a test installs
 * its own and afterwards restores the old one or empties it. A scope object does this for the
 * settings; the library test swaps the resolver by hand and answers lookups with functions defined
 * here, which record what they were given.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "BaseTestSupport.h"
#include "OrvParamsTestSupport.h"
#include "base/OrvParams.h"
#include "base/OrvUtils.h"
#include "platform/DynamicLibrary.h"

using namespace orv;
using namespace orv::test;
namespace fs = std::filesystem;

namespace {

// A settings object bound to no file, as the process-wide one.
class TParamsScope {
public:
  // FParams is fully built before the body runs, so the pointer installed is usable at once.
  // SetOvParams hands back the object it replaces, which is kept for the destructor.
  TParamsScope() : FParams("", false) { FOld = SetOvParams(&FParams); }
  // The body runs before the members are destroyed, so the process-wide pointer has left FParams
  // by the time it dies.
  ~TParamsScope() { SetOvParams(FOld); }
  TOvParams& operator*() { return FParams; }
  TOvParams* operator->() { return &FParams; }

private:
  // Declared first, so it is built before FParams and destroyed after it; the settings object
  // lives wholly inside the sandbox.
  TSettingsSandbox FBox;
  TOvParams FParams;
  TOvParams* FOld = nullptr;
};

} // namespace

TEST(OrvUtils, NumbersWithTheConfiguredDigits) {
  TParamsScope params;
  params->Main().DigitsCount = 2;
  EXPECT_EQ(FloatToStrDigits(1234.5678), "1234.57");
  EXPECT_EQ(FloatToStrDigits(0.125), "0.12"); // a tie goes to even
  // Eighths are exact in binary, so these are true ties: 0.125 falls to the even 2, while 0.375
  // rises to the even 8.
  EXPECT_EQ(FloatToStrDigits(0.375), "0.38");
  EXPECT_EQ(FloatToStrDigits(7.0), "7");
  EXPECT_EQ(FloatToStrDigits(-2.5), "-2.5");
  // The exponent form carries neither a plus sign nor leading zeros.
  EXPECT_EQ(FloatToStrDigits(1e20), "1E20");
  params->Main().DigitsCount = 3;
  EXPECT_EQ(FloatToStrDigits(1.23456), "1.235");
  EXPECT_EQ(FloatToStrDigits(2.0), "2");
  params->Main().DigitsCount = 200; // beyond the rounding's range: 20
  EXPECT_EQ(FloatToStrDigits(0.1), "0.1");

  params->Main().DigitsCount = 2;
  double v = 0;
  EXPECT_TRUE(TryTextToFloat("7,25", v));
  EXPECT_DOUBLE_EQ(v, 7.25);
  EXPECT_TRUE(TryTextToFloat("2.5", v));
  EXPECT_DOUBLE_EQ(v, 2.5);
  // Blanks around the number are skipped and the result is rounded to the configured digits, so
  // 3.14159 comes back as 3.14.
  EXPECT_TRUE(TryTextToFloat(" 3.14159 ", v));
  EXPECT_DOUBLE_EQ(v, 3.14);
  // Comma and dot both serve as the decimal mark, so "1.000,5" has two of them and is refused;
  // there is no thousands separator. A trailing unit spoils the whole text.
  for (const char* bad : {"1.000,5", "", "abc", "1.2.3", "5 мм"})
    EXPECT_FALSE(TryTextToFloat(bad, v)) << bad;
  EXPECT_DOUBLE_EQ(TextToFloatDef("x", -1), -1);
  EXPECT_DOUBLE_EQ(TextToFloatDef("1e3", -1), 1000);
}

TEST(OrvUtils, CommandLineSwitches) {
  const std::vector<std::string> params = {"file.bbb", "/Debug"};
  EXPECT_TRUE(IsCmdLineSwitch("debug", params));
  EXPECT_TRUE(IsCmdLineSwitch("DEBUG", params));
  // The switch must be one slash followed by the whole name; dashes, a longer word, a bare word
  // and a lone slash do not count.
  for (const char* p : {"--debug", "-debug", "/debugx", "debug", "/"})
    EXPECT_FALSE(IsCmdLineSwitch("debug", {p})) << p;
  SetCommandLineParams({"/NoLogo"});
  EXPECT_TRUE(IsCmdLineSwitch("nologo"));
  // The stored list outlives the test, so it is emptied here to keep the switch from reaching
  // later ones.
  SetCommandLineParams({});
  EXPECT_FALSE(IsCmdLineSwitch("nologo"));
}

TEST(OrvUtils, VariantsAndMaterialNames) {
  TParamsScope params;
  params->Main().DigitsCount = 3;
  EXPECT_EQ(VariantToText(TVariant(true)), "Да");
  EXPECT_EQ(VariantToText(TVariant(false)), "Нет");
  EXPECT_EQ(VariantToText(TVariant(TVarNull{})), "");
  EXPECT_EQ(VariantToText(TVariant()), "");
  EXPECT_EQ(VariantToText(TVariant(int32_t(-5))), "-5");
  EXPECT_EQ(VariantToText(TVariant(uint8_t(200))), "200");
  // 2 to the power 40 does not fit 32 bits, so a narrowing conversion would show here.
  EXPECT_EQ(VariantToText(TVariant(int64_t(1) << 40)), "1099511627776");
  EXPECT_EQ(VariantToText(TVariant(2.0 / 3)), "0.667");
  EXPECT_EQ(VariantToText(TVariant(std::string("Дуб"))), "Дуб");
  {
    // The inner block ends the English scope before the captions below, which expect Russian words
    // again.
    TLanguageScope en("en");
    EXPECT_EQ(VariantToText(TVariant(true)), "Yes");
  }

  params->Main().MaterialNameWithArticul = true;
  // A carriage return divides the name from the article; the article is added in brackets only
  // while the option is on.
  EXPECT_EQ(MaterialCaption("Дуб\rA-12"), "Дуб (Артикул A-12)");
  EXPECT_EQ(MaterialCaption("  Дуб  "), "Дуб");
  // Nothing but a line feed follows the return, so there is no article and no empty brackets
  // appear.
  EXPECT_EQ(MaterialCaption("Дуб \r\n"), "Дуб");
  params->Main().MaterialNameWithArticul = false;
  EXPECT_EQ(MaterialCaption(" Дуб \rA-12"), "Дуб");
}

TEST(OrvUtils, RunApplicationStartsFromTheProgramFolderWithOneArgumentPerFile) {
  TSettingsSandbox box;
  TScriptedPresenter presenter;
  TOvParams params("", false);
  const std::string prog = box.Program() + "Druvok8";
  // Each argument lands in brackets on its own line, so a path split at its spaces would give
  // several lines. The output name is relative, so it appears beside the program only if that
  // folder is the working directory.
  TSettingsSandbox::Write(prog, "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\" >> args.txt; done\n");
  fs::permissions(prog, fs::perms::owner_all);
  ASSERT_TRUE(params.RunApplication("Druvok8", "/tmp/Orvel Print Files.txt", "/T"));
  const std::string out = box.Program() + "args.txt";
  // The program runs on its own, so the test polls for up to 200 × 20 ms = 4 s. The file exists
  // from the first echo on; the extra 50 ms leave time for the second line.
  for (int i = 0; i < 200 && !FileExists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(TSettingsSandbox::Read(out), "[/tmp/Orvel Print Files.txt]\n[/T]\n");
  EXPECT_TRUE(presenter.Shown.empty());

  // Without the execute permission the start is refused: the call returns false and the reason
  // goes to the presenter.
  fs::permissions(prog, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(params.RunApplication("Druvok8", "a.txt", "/T"));
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].pszContent, "Ошибка запуска файла " + prog + ": Доступ запрещен");
  EXPECT_FALSE(params.RunApplication("Missing", "", ""));
  EXPECT_EQ(presenter.Shown.back().pszContent, "Ошибка запуска файла " + box.Program() + "Missing: Файл не найден");
}

namespace {

int gInitCalls = 0;
int gRefs = 0;

// Counts references in gRefs and frees nothing, since the one instance is a global.
class TTestMebrin : public IMebrinDll {
public:
  int32_t AddRef() override { return ++gRefs; }
  int32_t Release() override { return --gRefs; }
  void GetMaterialBase(IMebrinerialBase** base) override { *base = nullptr; }
  void GetButtMaterialBase(IButtMaterialBase** base) override { *base = nullptr; }
};
TTestMebrin gMebrin;
std::string gLanguage, gFolder;

// Takes a reference before handing out the pointer, so the receiver owns one and must release it.
// The resolver passes this function on as a bare void pointer, so the compiler cannot check its
// signature against the caller's.
extern "C" void TestInitMebrinDll(IMebrinDll** intf, const char* folder, const char*, const char* language, void*) {
  ++gInitCalls;
  gFolder = folder;
  gLanguage = language;
  gMebrin.AddRef();
  *intf = &gMebrin;
}

extern "C" int32_t TestShowFormOpenBase(const char*, const char*, void*, char* path, int32_t size) {
  // The buffer is both input and output. It is copied first because snprintf must not read from
  // the memory it writes: "/data" becomes "/data/base.fdb".
  std::string in = path;
  std::snprintf(path, static_cast<size_t>(size), "%s/base.fdb", in.c_str());
  return 1;
}

} // namespace

TEST(OrvUtils, LibraryCallsBindOnFirstUseAndCacheTheModule) {
  TParamsScope params;
  params->Main().ActiveLanguage = "en";
  // Without the library in the program folder: a load error naming it.
  try {
    TIntf<IEstimate> e;
    RunEstimateModule(e);
    FAIL();
  } catch (const ELibraryLoadError& e) {
    EXPECT_EQ(std::string(e.what()), "Can not load library " + TOvFolders::ProgramFolder() + "libEstimate.so");
  }

  // Lookups use the bare library name, without prefix or suffix. A null result means the procedure
  // is not there, which the GetCutName check below relies on.
  TLibraryResolver old = SetLibraryResolver([](const std::string& lib, const std::string& proc) -> void* {
    if (lib == "Mebrin" && proc == "InitMebrinDll") return reinterpret_cast<void*>(&TestInitMebrinDll);
    if (lib == "Stoverk" && proc == "ShowFormOpenBase") return reinterpret_cast<void*>(&TestShowFormOpenBase);
    return nullptr;
  });
  // Drops an instance that may be cached from before, so that the next request has to run the
  // initialisation.
  ReleaseMebrinDll();
  gInitCalls = 0;
  {
    // Both requests must share one initialisation. The block ends a and b before the second
    // ReleaseMebrinDll, so that the count can then reach zero.
    TIntf<IMebrinDll> a, b;
    GetMebrinDll(a);
    GetMebrinDll(b);
    EXPECT_EQ(gInitCalls, 1);
    EXPECT_EQ(a.Get(), &gMebrin);
    EXPECT_EQ(gLanguage, "en");
    EXPECT_EQ(gFolder, params->Paths().DocSet());
  }
  ReleaseMebrinDll();
  EXPECT_EQ(gRefs, 0);

  std::string path = "/data";
  EXPECT_TRUE(ShowMaterialBaseForm(path));
  EXPECT_EQ(path, "/data/base.fdb");
  try {
    GetCutNameFromBase();
    FAIL();
  } catch (const ELibraryLoadError& e) {
    EXPECT_STREQ(e.what(), "Procedure with name GetCutName was not found");
  }
  SetLibraryResolver(old);
}
