/*
 * Builds small dBase tables and runs them through the windows that import materials and update
 * prices. Each test opens a table in the window's grid, gives the fields their meanings with Map
 * and calls CloseQuery, which either refuses the mapping and stays open or does the work and
 * reports it in a TInfoForm. The group choice and the report are answered by turns queued in User
 * beforehand, in the order in which the windows appear. The last test checks how the report is
 * saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "StoverkTestSupport.h"
#include "formats/DbfIII.h"
#include "platform/CodePages.h"
#include "stoverk/Un_ImportDBF.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;
using test::IsqlRows;
using test::TModalTurns;

struct TField {
  const char* Name;
  char Type;
  uint8_t Length, Decimals;
};
// A dBase file of character and numeric fields; each record's values in
// field order ("" for a number gives 0).
std::string MakeDbf(const std::string& file, const std::vector<TField>& fields,
                    const std::vector<std::vector<std::string>>& records) {
  orv::TDbfIII dbf;
  for (const auto& f : fields)
    dbf.AddDescriptor(f.Name, f.Type, f.Length, f.Decimals);
  for (const auto& r : records)
    for (size_t i = 0; i < fields.size(); ++i) {
      // Record 0 appends a new record, so it is used for the first field only. The others go into
      // the record just added, whose number equals the count because records are numbered from 1.
      // Writing 0 for each field would spread one row over several records.
      const int32_t rec = i == 0 ? 0 : dbf.Count();
      if (fields[i].Type == 'N')
        dbf.WriteFieldNum(fields[i].Name, rec, r[i].empty() ? 0 : std::stod(r[i]));
      else
        dbf.WriteFieldSym(fields[i].Name, rec, r[i]);
    }
  EXPECT_TRUE(dbf.SaveToFile(file));
  return file;
}

// The base starts with two materials whose names and articles differ only in case, so a search
// that ignores case finds both. Their keys lie above 1000, which lets a test pick out imported
// rows by ID_M below 1000.
class ImportDBF : public ::testing::Test {
protected:
  void SetUp() override {
    test::Exec(Base, {"INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY) VALUES (100, 'Плиты', 1)",
                      "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE, ID_MS, PRICE) "
                      "VALUES (1001, 100, 'Плита', 'A-1', 1, 5)",
                      "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE, ID_MS, PRICE) "
                      "VALUES (1002, 100, 'ПЛИТА', 'a-1', 1, 6)"});
    // Connects after the rows have been inserted, so the program's connection finds them in place.
    Mdm = test::ConnectTo(Base.FileName());
    Dir = std::filesystem::path(Base.FileName()).parent_path().string() + "/";
  }
  std::vector<std::string> Read(const std::string& select) {
    // Ends the program's connection before isql reads. Windows still hold a reference to Tmdm, so
    // none may be used after this call.
    Mdm.reset();
    return IsqlRows(Base, select);
  }
  // Fills the meanings from the first field on and leaves later fields as they were. The grid must
  // have at least as many rows as there are meanings, since the index is not checked.
  static void Map(TDbfFieldGrid& g, const std::vector<std::string>& meanings) {
    for (size_t i = 0; i < meanings.size(); ++i)
      g.Rows()[i].Meaning = meanings[i];
  }
  TTestMaterialBase Base;
  std::unique_ptr<Tmdm> Mdm;
  TModalTurns User;
  std::string Dir;
};

TEST_F(ImportDBF, GroupsAndUnitsAreMadeOnceAndExistingMaterialsListed) {
  const std::string file = MakeDbf(
      Dir + "in.dbf",
      {{"ART", 'C', 20, 0}, {"NAME", 'C', 40, 0}, {"GRP", 'C', 60, 0}, {"UNIT", 'C', 10, 0}, {"PRICE", 'N', 12, 2}},
      {{"", "МДФ 16", "Фасады/МДФ/Глянец", "лист", "10.5"},
       {"", "МДФ 19", "Фасады/МДФ", "ЛИСТ", "11"},
       {"A-1", "Плита", "", "лист", "1"}});
  TFrmImportDBF w(*Mdm);
  ASSERT_TRUE(w.Grid().OpenFile(file));
  ASSERT_EQ(w.Grid().Rows().size(), 5u);
  // Length and decimals joined by a point, here 12 and 2, not a decimal number.
  EXPECT_EQ(w.Grid().Rows()[4].LengthText, "12.2");
  Map(w.Grid(), {"Артикул материала", "Наименование материала", "Наименование группы", "Коэффициент"});
  EXPECT_EQ(w.CloseQuery(), TFrmImportDBF::TCloseResult::StayOpen); // a numeric meaning on a character field
  EXPECT_EQ(User.Shown.back(), BadMappingText);
  Map(w.Grid(),
      {"Артикул материала", "Наименование материала", "Наименование группы", "Единица измерения", "Стоимость"});
  w.SetByArticleAndName(true);
  // Answers the group choice: Locate moves to group 100, and its result of true accepts the
  // window.
  User.Then<TFrmSelGr>([](TFrmSelGr& f) { return f.Groups().Locate("ID_GR", int64_t(100)); });
  std::vector<std::string> info;
  User.Then<TInfoForm>([&info](TInfoForm& f) {
    info = f.Lines();
    return true;
  });
  EXPECT_EQ(w.CloseQuery(), TFrmImportDBF::TCloseResult::Ok);
  // The third record matches the existing material by article and name, so it is listed and not
  // imported. Its article and name follow the line of dashes.
  EXPECT_EQ(info, (std::vector<std::string>{"Импортировано 2 материала(ов)", "Не найдено 1 материала(ов)",
                                            std::string(62, '-'), "A-1 - Плита"}));
  // Five groups are the one of a new base, the fixture's group and the three on the path
  // Фасады/МДФ/Глянец; the second record reuses the first two levels. "ЛИСТ" finds the unit made
  // for "лист", so both rows show one spelling. No field supplies the coefficient, and it comes
  // out as 1.
  EXPECT_EQ(Read("SELECT M.NAME_MAT || '/' || G.NAME_GROUP || '/' || P.NAME_GROUP || '/' || MS.NAME_MEAS || '/' || "
                 "CAST(M.PRICE AS NUMERIC(6,2)) || '/' || M.COEF_EXC || '/' || "
                 "(SELECT COUNT(*) FROM GROUP_MATERIAL) || '/' || (SELECT COUNT(*) FROM MEASURE) "
                 "FROM MATERIAL M JOIN GROUP_MATERIAL G ON G.ID_GRM = M.ID_GRM "
                 "JOIN GROUP_MATERIAL P ON P.ID_GRM = G.ENTRY JOIN MEASURE MS ON MS.ID_MS = M.ID_MS "
                 "WHERE M.ID_M < 1000 ORDER BY M.ID_M"),
            (std::vector<std::string>{"МДФ 16/Глянец/МДФ/лист/10.50/1.000000000000000/5/6",
                                      "МДФ 19/МДФ/Фасады/лист/11.00/1.000000000000000/5/6"}));
}

TEST_F(ImportDBF, TheNameIsRequiredAndByNameAnotherArticleStillClashes) {
  const std::string file =
      MakeDbf(Dir + "in.dbf", {{"ART", 'C', 20, 0}, {"NAME", 'C', 40, 0}}, {{"B-2", "плита"}, {"B-3", "Новая"}});
  TFrmImportDBF w(*Mdm);
  ASSERT_TRUE(w.Grid().OpenFile(file));
  Map(w.Grid(), {"Артикул материала"});
  EXPECT_EQ(w.CloseQuery(), TFrmImportDBF::TCloseResult::StayOpen);
  EXPECT_EQ(User.Shown.back(), "Не выбрано поле \"Наименование материала\"");
  Map(w.Grid(), {"Артикул материала", "Наименование материала"});
  // In this mode the name alone decides: "плита" clashes with the fixture's material although its
  // article B-2 is new, while "Новая" goes in.
  User.Then<TFrmSelGr>([](TFrmSelGr& f) { return f.Groups().Locate("ID_GR", int64_t(100)); });
  User.Then<TInfoForm>([](TInfoForm& f) {
    EXPECT_EQ(f.Lines().back(), " - плита"); // not checked by article: no article shown
    return true;
  });
  EXPECT_EQ(w.CloseQuery(), TFrmImportDBF::TCloseResult::Ok);
  EXPECT_EQ(w.Imported(), 1);
  User.Cancel(); // no group chosen: nothing imported, the window closes
  EXPECT_EQ(w.CloseQuery(), TFrmImportDBF::TCloseResult::Ok);
  // The two materials of the fixture and the single import; the cancelled second run added
  // nothing.
  EXPECT_EQ(Read("SELECT COUNT(*) FROM MATERIAL"), (std::vector<std::string>{"3"}));
}

TEST_F(ImportDBF, AnUnreadableFileLeavesTheGridEmpty) {
  { std::ofstream(Dir + "bad.dbf", std::ios::binary) << "not a table"; }
  TFrmImportDBF w(*Mdm);
  EXPECT_FALSE(w.Grid().OpenFile(Dir + "bad.dbf"));
  EXPECT_TRUE(w.Grid().Rows().empty());
  // The failure to open is reported once. The empty grid then lets the window close without a
  // mapping.
  EXPECT_EQ(User.Shown.size(), 1u);
  EXPECT_EQ(w.CloseQuery(), TFrmImportDBF::TCloseResult::Ok); // nothing to do
}

TEST_F(ImportDBF, PricesFollowTheSearchModeWithoutRegardToCase) {
  const std::string file =
      MakeDbf(Dir + "price.dbf", {{"ART", 'C', 20, 0}, {"NAME", 'C', 40, 0}, {"PRICE", 'N', 12, 2}},
              {{"A-1", "плита", "7.5"}, {"Z-9", "Нет такой", "3"}});
  // The three search modes have to give the same result on this table, because its first record
  // matches the fixture's materials by article as well as by name.
  const struct {
    int32_t Mode;
    const char* Result;
    int32_t Updated;
  } cases[] = {{0, "7.50/7.50", 2}, {2, "7.50/7.50", 2}, {1, "7.50/7.50", 2}};
  for (const auto& k : cases) {
    // Puts the prices back to 5 and 6 (1001 - 996 and 1002 - 996) before each mode. Otherwise the
    // 7.50 left by the previous round would hide an update that did nothing.
    test::Exec(Base, {"UPDATE MATERIAL SET PRICE = ID_M - 996"});
    TFrmUpdatePrice w(*Mdm);
    ASSERT_TRUE(w.Grid().OpenFile(file));
    EXPECT_EQ(w.Grid().RecordCount(), 2);
    w.SetTypeUpdate(k.Mode);
    // With the price alone mapped there is nothing to find the material by. Modes 0 and 1 must
    // refuse this; mode 2 is not tried here.
    Map(w.Grid(), {"", "", "Цена"});
    if (k.Mode != 2) {
      EXPECT_EQ(w.CloseQuery(), TFrmUpdatePrice::TCloseResult::StayOpen);
      EXPECT_EQ(User.Shown.back(), MissingMappingText);
    }
    Map(w.Grid(), {"Артикул материала", "Наименование материала", "Цена"});
    std::vector<std::string> info;
    User.Then<TInfoForm>([&info](TInfoForm& f) {
      info = f.Lines();
      return true;
    });
    EXPECT_EQ(w.CloseQuery(), TFrmUpdatePrice::TCloseResult::Ok);
    // Two materials change but one record caused it: 2 / 2 gives 1. The other record, Z-9, matches
    // nothing and is listed in the report.
    EXPECT_EQ(w.Updated(), k.Updated / 2) << k.Mode; // records, not materials
    ASSERT_GE(info.size(), 4u);
    EXPECT_EQ(info.back(), "Z-9 - Нет такой");
    // Read through the window's own connection, which is still in use. The inner query sorts by
    // key, so the list shows 1001 before 1002.
    EXPECT_EQ(test::One(Mdm->db1, "SELECT LIST(CAST(PRICE AS NUMERIC(6,2)), '/') FROM "
                                  "(SELECT PRICE FROM MATERIAL ORDER BY ID_M)"),
              k.Result)
        << k.Mode;
  }
  TFrmUpdatePrice w(*Mdm);
  ASSERT_TRUE(w.Grid().OpenFile(file));
  // The price falls on NAME, a character field, so the mapping is refused as bad and not as
  // missing.
  Map(w.Grid(), {"Артикул материала", "Цена", "Наименование материала"});
  EXPECT_EQ(w.CloseQuery(), TFrmUpdatePrice::TCloseResult::StayOpen);
  EXPECT_EQ(User.Shown.back(), BadMappingText);
}

TEST(InfoForm, SavesItsLinesInTheAnsiCodePage) {
  const std::string file = orv::test::NewTestBaseName("info") + ".txt";
  TInfoForm f({"Импортировано 2 материала(ов)", "A-1 - Плита"});
  EXPECT_TRUE(f.SaveAs(file));
  // Opened in binary mode so that the line ends are compared as written: the expected text has
  // \r\n after each line, the last one included.
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes, orv::Utf8ToAnsi("Импортировано 2 материала(ов)\r\nA-1 - Плита\r\n"));
  std::filesystem::remove(file);
}

} // namespace
} // namespace stoverk
