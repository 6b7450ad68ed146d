/*
 * Tests the dialog that converts an old set of bases into the current one, working on TImp70
 * directly without a window. CloseQuery(true) stands for OK: it checks the folder, takes the
 * price, calls Import and reports the outcome, and its result tells whether the dialog may close.
 * One test replaces Import with a function that records its parameters; the last one runs a real
 * conversion into a fresh base. The target file comes from the shared BaseOption, so tests that
 * change it put the old name back.
 */
#include <gtest/gtest.h>

#include "../support/FirebirdTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "OldBaseTestSupport.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_ImportBD70.h"

namespace stoverk {
namespace {

using orv::test::TNotingPresenter;

TEST(Imp70, KeysAndTheLeaveRuleOfThePrice) {
  for (char32_t k : {U'0', U'9', U'.', char32_t{8}, char32_t{13}})
    EXPECT_TRUE(TImp70::KeyPasses(k)) << static_cast<int>(k);
  // The comma is refused as a key, so a decimal price is typed with a point. Text set in another
  // way can still hold one, which the cases below cover.
  for (char32_t k : {U'a', U',', U'-', U' ', U'Ж'})
    EXPECT_FALSE(TImp70::KeyPasses(k)) << static_cast<int>(k);
  const struct {
    // The text has to be a number as a whole: "1.2.3" becomes 0 and is not cut to 1.2. A valid
    // entry keeps its spelling.
    const char *In, *Out;
  } cases[] = {{"1,2,3", "0"}, {"", "0"}, {"1.5", "1.5"}, {"12", "12"}, {"1.2.3", "0"}, {"abc", "0"}};
  for (const auto& c : cases) {
    TImp70 d;
    d.Price = c.In;
    d.PriceExit();
    EXPECT_EQ(d.Price, c.Out) << c.In;
  }
}

TEST(Imp70, TheCloseTestChecksTheFolderBeforeConverting) {
  const std::string dir = orv::test::FreshTestDir("imp70");
  int imports = 0;
  TImportOldBaseParams seen;
  TImp70 d;
  // Stands in for the conversion: it counts the calls, keeps the parameters and returns one note.
  // The result 1 means success.
  d.Import = [&](const TImportOldBaseParams& p, std::vector<std::string>& notes) {
    ++imports;
    seen = p;
    notes = {"Удалено сопутствие, замыкающее цикл: B -> A"};
    return 1;
  };
  EXPECT_TRUE(d.CloseQuery(false)); // Cancel closes at once
  // The order matters, because files written for one case stay for the next. Every step gets one
  // file further and must complain about the next missing base; the empty files show that presence
  // is enough for this check.
  const struct {
    std::string Folder;
    std::vector<const char*> Files;
    const char* Message;
  } cases[] = {
      {"  ", {}, "Не указана папка"},
      {dir, {}, "В указанной папке нет базы материалов"},
      {dir, {"OrvCenaM60.dat"}, "В указанной папке нет базы операций"},
      {dir, {"OrvCenaM60.dat", "OrvCenaO60.dat"}, "В указанной папке нет базы статей затрат"},
  };
  for (const auto& c : cases) {
    for (const char* f : c.Files)
      orv::test::WriteText(dir + "/" + f, "");
    d.DirBase = c.Folder;
    d.Price = "7";
    TNotingPresenter p;
    EXPECT_FALSE(d.CloseQuery(true));
    EXPECT_TRUE(d.FocusFolder);
    EXPECT_EQ(p.Shown, std::vector<std::string>{c.Message});
    EXPECT_EQ(d.DirBase, c.Folder); // the entries are kept
    EXPECT_EQ(d.Price, "7");
  }
  // None of the refused attempts above may have started a conversion.
  EXPECT_EQ(imports, 0);

  orv::test::WriteText(dir + "/OrvCenaD60.dat", "");
  const std::string savedBase = BaseOption().BaseName();
  BaseOption().SetBaseName("/bases/main.fdb");
  d.Price = "1,5";
  TNotingPresenter p;
  EXPECT_TRUE(d.CloseQuery(true));
  // Restored straight after the call, before the checks, so that the shared option does not carry
  // the test's name any further.
  BaseOption().SetBaseName(savedBase);
  EXPECT_EQ(imports, 1);
  EXPECT_EQ(seen.OldBaseFolder, dir);
  EXPECT_EQ(seen.NewBaseFile, "/bases/main.fdb");
  // PriceExit was not called here, so the dialog's text is still "1,5" and CloseQuery itself has
  // to turn it into 0.
  EXPECT_EQ(seen.HourPrice, 0.0); // "1,5" is no number
  EXPECT_TRUE(seen.TextureFile.empty());
  // The notes returned by Import follow the success line in the same single message.
  EXPECT_EQ(p.Shown, std::vector<std::string>{"Конвертация успешно завершена\n"
                                              "Удалено сопутствие, замыкающее цикл: B -> A"});
  // A failed conversion (its message already shown) keeps the dialog open.
  d.Import = [](const TImportOldBaseParams&, std::vector<std::string>&) { return 0; };
  EXPECT_FALSE(d.CloseQuery(true));
  // The folder was fine this time, so the focus request left by the earlier refusals must have
  // been cleared.
  EXPECT_FALSE(d.FocusFolder);
}

TEST(Imp70, ConvertsIntoTheOpenBase) {
  orv::test::TTestMaterialBase base;
  test::TOldBaseFolder old(orv::test::FreshTestDir("imp70"));
  test::AddMaterial(*test::TopGroup(old.M, "Плиты"), "ДСП", "кв.м", 12);
  test::TopGroup(old.O, "Работы");
  test::TopGroup(old.Z, "Затраты");
  old.Save();
  const std::string savedBase = BaseOption().BaseName();
  BaseOption().SetBaseName(base.FileName());
  // The conversion has to work while another attachment to the same file is open, so the test
  // makes sure that it is.
  ASSERT_TRUE(base.Db().Connected()); // the window's own attachment
  TImp70 d;
  d.DirBase = old.Dir;
  d.Price = "12.5";
  TNotingPresenter p;
  const bool closed = d.CloseQuery(true);
  BaseOption().SetBaseName(savedBase);
  EXPECT_TRUE(closed);
  EXPECT_EQ(p.Shown, std::vector<std::string>{"Конвертация успешно завершена"});
  // With one material and one price class the join without a condition gives one row, enough to
  // see both the converted material and the price 12.5 from the dialog.
  const std::string out =
      base.Isql("SET LIST ON;\nSELECT M.NAME_MAT, M.PRICE, C.PRICE_HOUR_NORM FROM MATERIAL M, CLASS_PRICE_OPER C;\n");
  EXPECT_EQ(orv::test::IsqlValue(out, "NAME_MAT"), "ДСП");
  EXPECT_EQ(orv::test::IsqlValue(out, "PRICE_HOUR_NORM"), "12.50000000000000");
}

} // namespace
} // namespace stoverk
