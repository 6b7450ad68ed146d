/*
 * Runs the import of an old file-based materials base into a Firebird base and checks what
 * arrives. A typical test fills an old base in memory, saves it to a fresh folder, imports it and
 * compares SQL listings of the new base, character by character, with literals, so generated keys
 * and row order are part of what is checked. One test goes below that level and feeds hand-made
 * bytes to the loaders of the class and output-table files. The old base has to be saved before
 * the import runs, because the import is given the folder and not the objects. Tests that damage
 * files do so after the save, which would otherwise write over the damage.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "../support/FirebirdTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "OldBaseTestSupport.h"
#include "stoverk/Un_ImportOldBase.h"
#include "stoverk/Un_OldBaseFiles.h"

namespace stoverk {
namespace {

using orv::TGruppa;
using orv::TZapisMaterial;
using orv::TZapisOperacij;
using orv::test::TNotingPresenter;
using orv::test::TTestMaterialBase;
using test::AddMaterial;
using test::AddOperation;
using test::AttendMaterial;
using test::AttendOperation;
using test::TOldBaseFolder;
using test::TopGroup;

// The default hour price of 15 is the value the first test expects back in PRICE_HOUR_NORM, so the
// two change together. The texture file and folder are not set here; tests that import textures
// fill them in afterwards.
TImportOldBaseParams ParamsFor(const TOldBaseFolder& old, const std::string& base, double hourPrice = 15) {
  TImportOldBaseParams p;
  p.OldBaseFolder = old.Dir;
  p.NewBaseFile = base;
  p.ClientLibrary = "fbclient.dll";
  p.Language = "ru";
  p.HourPrice = hourPrice;
  return p;
}

// The rows of a query as isql-fb lists them, one "NAME value" per line.
std::string Rows(TTestMaterialBase& base, const std::string& sql) {
  // The closing semicolon is added here, so callers pass a bare SELECT without one.
  std::string out = base.Isql("SET LIST ON;\n" + sql + ";\n");
  // Trailing newlines are cut and exactly two put back, so a listing ends the same way however
  // many blank lines isql prints. A query without rows therefore gives just two newlines, and
  // expected literals end in "\n\n".
  while (!out.empty() && out.back() == '\n')
    out.pop_back();
  return out + "\n\n";
}

// The old base of the examples: edge and fastener groups, two operations,
// one cost item, two classes and one output table.
void FillExample(TOldBaseFolder& old) {
  TGruppa* kanty = TopGroup(old.M, "Канты");
  TZapisMaterial* kant = AddMaterial(*kanty, "Кант 2 мм", "м", 4.5);
  // The slot number decides the target column: slot 0 arrives as THICKNESS 2, slot 1 as LABEL_EDGE
  // and slot 3 as OVERHANG 1.5. The 19 in slot 2 does not reach WIDTH, which is expected to be 0
  // for this edge, while the sheet of a later test does get its slot 2 there.
  kant->ParamM.SetZna(0, 2.0);
  kant->ParamM.SetZna(1, std::string("К2"));
  kant->ParamM.SetZna(2, 19.0);
  kant->ParamM.SetZna(3, 1.5);
  // This code matches the class "M3" below and so produces the one row expected in
  // LINK_MATERIAL_CLASS. The operation is tied to class "O2" in the same way.
  kant->kodG = "M3";
  TGruppa* krep = TopGroup(old.M, "Крепеж");
  AddMaterial(*krep, "Шуруп");

  TGruppa* krom = TopGroup(old.O, "Кромление");
  TZapisOperacij* obl = AddOperation(*krom, "Облицовка", 27, 0.2);
  obl->kodG = "O2";
  AddOperation(*krom, "Упаковка", 7, 0.1);

  TGruppa* costs = TopGroup(old.Z, "Накладные");
  TZapisOperacij* d = AddOperation(*costs, "Доставка");
  // A formula is expected in FUNC_CALC unchanged, as text.
  d->FF = "M3*0.1";

  // The letter of a code selects the class table and the digits become CUR_NUM_REC: "O2" is a row
  // of CLASS_OPERATION with 2, "M3" a row of CLASS_MATERIAL with 3. No code starts with S, which
  // is why CLASS_COSTS stays empty.
  old.Classes = {{"Сборка", "O2"}, {"Фасады", "M3"}};
  // The kind 2 arrives as TYPE_TABLE, the digits of "FO7" as CUR_NUM_REC 7, and the last field
  // "O2" becomes a link to the operation class.
  old.Tables = {{true, 2, "FO7", "Работы", "Раб", "O2"}};
}

TEST(ImportOldBase, MaterialsOperationsCostsClassesAndForms) {
  TTestMaterialBase base;
  TOldBaseFolder old(orv::test::FreshTestDir("import"));
  FillExample(old);
  old.Save();
  // Notes dialogs while the import runs; the check at the end of the test wants none, as success
  // has to be silent here.
  TNotingPresenter p;
  TImportOldBaseResult r = RunImportOldBase(ParamsFor(old, base.FileName()));
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_TRUE(r.Notes.empty());

  // Key 1 is the root group, with a null ENTRY, so the top groups of the old base are numbered
  // from 2 and point to 1. "Канты" takes type 3 from its edge material; "Крепеж" holds a material
  // without parameters and gets type 1.
  EXPECT_EQ(Rows(base, "SELECT ID_GRM, NAME_GROUP, ENTRY, ID_TM FROM GROUP_MATERIAL ORDER BY ID_GRM"),
            "\nID_GRM                          1\nNAME_GROUP                      База материалов\n"
            "ENTRY                           <null>\nID_TM                           1\n"
            "\nID_GRM                          2\nNAME_GROUP                      Канты\n"
            "ENTRY                           1\nID_TM                           3\n"
            "\nID_GRM                          3\nNAME_GROUP                      Крепеж\n"
            "ENTRY                           1\nID_TM                           1\n\n");
  // The LEFT JOIN matters: "Шуруп" has no MATERIAL_ADVANCE row and would vanish from the listing
  // with an inner join. Its nulls show that no such row was made, unlike the 0 in WIDTH of the
  // edge.
  const std::string mats = Rows(base, "SELECT M.NAME_MAT, M.ID_MS, M.ID_GRM, M.PRICE, A.OVERHANG, A.LABEL_EDGE, "
                                      "A.THICKNESS, A.WIDTH FROM MATERIAL M LEFT JOIN MATERIAL_ADVANCE A ON "
                                      "A.ID_M = M.ID_M ORDER BY M.ID_M");
  EXPECT_EQ(mats,
            "\nNAME_MAT                        Кант 2 мм\nID_MS                           3\n"
            "ID_GRM                          2\nPRICE                           4.500000000000000\n"
            "OVERHANG                        1.500000000000000\nLABEL_EDGE                      К2\n"
            "THICKNESS                       2.000000000000000\nWIDTH                           0.000000000000000\n"
            "\nNAME_MAT                        Шуруп\nID_MS                           1\n"
            "ID_GRM                          3\nPRICE                           0.000000000000000\n"
            "OVERHANG                        <null>\nLABEL_EDGE                      <null>\n"
            "THICKNESS                       <null>\nWIDTH                           <null>\n\n");

  // Operations: the old parameter 27 is the new parameter 2 in metres; 7
  // has no new parameter and so no unit.
  EXPECT_EQ(
      Rows(base, "SELECT NAME_OPER, ID_GRO, ID_PM, ID_MS, ID_CP, OUTPUT_NORM FROM OPERATION ORDER BY ID_O"),
      "\nNAME_OPER                       Облицовка\nID_GRO                          3\nID_PM                           "
      "2\n"
      "ID_MS                           3\nID_CP                           1\nOUTPUT_NORM                     "
      "0.2000000000000000\n"
      "\nNAME_OPER                       Упаковка\nID_GRO                          3\nID_PM                           "
      "<null>\nID_MS                           <null>\nID_CP                           1\n"
      "OUTPUT_NORM                     0.1000000000000000\n\n");
  // The imported group gets key 3 because two operation groups are there before it, which agrees
  // with the total of 3 counted at the end of the test.
  EXPECT_EQ(Rows(base, "SELECT ENTRY, NAME_GROUP FROM GROUP_OPERATION WHERE ID_GRO = 3"),
            "\nENTRY                           1\nNAME_GROUP                      Кромление\n\n");
  EXPECT_EQ(Rows(base, "SELECT PRICE_HOUR_NORM FROM CLASS_PRICE_OPER"),
            "\nPRICE_HOUR_NORM                 15.00000000000000\n\n");
  // The cost group has key 2 under root 1, numbered like the material groups.
  EXPECT_EQ(Rows(base, "SELECT C.NAME_COST, C.FUNC_CALC, G.ID_GRC, G.ENTRY FROM COSTS C JOIN GROUP_COSTS G ON "
                       "G.ID_GRC = C.ID_GRC"),
            "\nNAME_COST                       Доставка\nFUNC_CALC                       M3*0.1\n"
            "ID_GRC                          2\nENTRY                           1\n\n");

  // Classes, the output table and the links.
  EXPECT_EQ(Rows(base, "SELECT ID_CM, NAME_CLASS, CUR_NUM_REC FROM CLASS_MATERIAL"),
            "\nID_CM                           1\nNAME_CLASS                      Фасады\nCUR_NUM_REC                  "
            "   3\n\n");
  EXPECT_EQ(Rows(base, "SELECT ID_CO, NAME_CLASS, CUR_NUM_REC FROM CLASS_OPERATION"),
            "\nID_CO                           1\nNAME_CLASS                      Сборка\nCUR_NUM_REC                  "
            "   2\n\n");
  EXPECT_EQ(Rows(base, "SELECT COUNT(*) AS N FROM CLASS_COSTS"), "\nN                               0\n\n");
  // These inner joins list a table only when it has a class link, so a table without one would go
  // unnoticed. The plain count that follows closes that gap.
  EXPECT_EQ(
      Rows(base, "SELECT T.ID_GROF, T.TYPE_TABLE, T.NAME_TABLE, T.ABBREVIAT, T.CUR_NUM_REC, C.NAME_CLASS FROM "
                 "TABLE_OUT_FORM T JOIN LINK_OUT_FORM_OPER_CLASS L ON L.ID_TOF = T.ID_TOF JOIN CLASS_OPERATION "
                 "C ON C.ID_CO = L.ID_CO"),
      "\nID_GROF                         4\nTYPE_TABLE                      2\nNAME_TABLE                      Работы\n"
      "ABBREVIAT                       Раб\nCUR_NUM_REC                     7\nNAME_CLASS                      "
      "Сборка\n\n");
  EXPECT_EQ(Rows(base, "SELECT COUNT(*) AS N FROM TABLE_OUT_FORM"), "\nN                               1\n\n");
  EXPECT_EQ(Rows(base, "SELECT O.NAME_OPER, C.NAME_CLASS FROM LINK_OPERATION_CLASS L JOIN OPERATION O ON O.ID_O = "
                       "L.ID_O JOIN CLASS_OPERATION C ON C.ID_CO = L.ID_CO"),
            "\nNAME_OPER                       Облицовка\nNAME_CLASS                      Сборка\n\n");
  // One row is expected for two materials, since "Шуруп" was given no class code.
  EXPECT_EQ(Rows(base, "SELECT M.NAME_MAT FROM LINK_MATERIAL_CLASS L JOIN MATERIAL M ON M.ID_M = L.ID_M"),
            "\nNAME_MAT                        Кант 2 мм\n\n");
  // The initial data around them: material types, units, parameters.
  EXPECT_EQ(
      Rows(base, "SELECT (SELECT COUNT(*) FROM TYPE_MATERIAL) AS TM, (SELECT COUNT(*) FROM MEASURE) AS MS, "
                 "(SELECT COUNT(*) FROM PARAM_MODEL) AS PM, (SELECT COUNT(*) FROM GROUP_OUT_FORM) AS GOF, "
                 "(SELECT COUNT(*) FROM GROUP_OPERATION) AS GO FROM RDB$DATABASE"),
      "\nTM                              4\nMS                              5\nPM                              46\n"
      "GOF                             6\nGO                              3\n\n");
  EXPECT_TRUE(p.Shown.empty());
}

// The attendant expansion of the new base through its own procedure: true
// when some item brings itself again.
bool BaseHasAttendantLoop(orv::TFbDatabase& db) {
  // A depth-first walk starts from each material and operation in turn. The set holds the path
  // from the start to the current item and not everything seen so far, so an attendant reached by
  // two separate branches is no loop; only meeting an item again on its own path is.
  orv::TFbTransaction t(db, orv::TFbTransactionKind::Read);
  struct TItem {
    int64_t Type, Id, Group;
  };
  std::vector<TItem> items;
  {
    // Materials and operations have separate key sequences, so the tag 1 or 2 goes with the key.
    // Without it material 1 and operation 1 would count as the same item.
    orv::TFbQuery q(t, "SELECT 1 AS T, ID_M AS I, ID_GRM AS G FROM MATERIAL UNION ALL "
                       "SELECT 2, ID_O, ID_GRO FROM OPERATION");
    q.Execute();
    while (q.Next())
      items.push_back({q.AsInteger("T"), q.AsInteger("I"), q.AsInteger("G")});
  }
  orv::TFbQuery q(t, "SELECT AT_TYPEDATA, AT_ID, AT_ID_GR FROM PR_GET_ATTENDANT(?, ?, ?)");
  // A std::function captured by reference lets the lambda call itself, which a lambda held in an
  // auto variable could not do this way.
  std::function<bool(const TItem&, std::set<std::pair<int64_t, int64_t>>&)> walk =
      [&](const TItem& it, std::set<std::pair<int64_t, int64_t>>& chain) {
        // The insert fails when the pair is already on the path, and that is the loop. It also
        // guarantees that the recursion ends, since a path cannot grow beyond the number of
        // distinct items.
        if (!chain.insert({it.Type, it.Id}).second) return true;
        // The one query object is shared by all levels of the recursion. Its rows are copied out
        // before going deeper, because the nested Execute replaces the result being read.
        std::vector<TItem> next;
        // The group is passed along with the item because attendants can hang on a group as well,
        // and those count for its members.
        q.Execute({it.Type, it.Id, it.Group});
        while (q.Next())
          next.push_back({q.AsInteger("AT_TYPEDATA"), q.AsInteger("AT_ID"), q.AsInteger("AT_ID_GR")});
        for (const TItem& n : next)
          if (walk(n, chain)) return true;
        // The item leaves the path on the way back, so that a sibling branch may reach it without
        // being reported.
        chain.erase({it.Type, it.Id});
        return false;
      };
  for (const TItem& it : items) {
    std::set<std::pair<int64_t, int64_t>> chain;
    if (walk(it, chain)) return true;
  }
  return false;
}

TEST(ImportOldBase, CyclesAreBrokenAndLongNamesCutAndBothNamed) {
  TTestMaterialBase base;
  TOldBaseFolder old(orv::test::FreshTestDir("import"));
  TGruppa* g = TopGroup(old.M, "Плиты");
  TZapisMaterial* a = AddMaterial(*g, "A");
  TZapisMaterial* b = AddMaterial(*g, "B");
  // Attendants are named by text. A brings B and B brings A, and the link expected to go is the
  // second, B -> A, because A comes first and its own link is already on the path.
  AttendMaterial(a->SoputM, "B", 2);
  AttendMaterial(b->SoputM, "A", 3);
  // A cycle through a group: the group of "C" brings "D", "D" brings "C".
  TGruppa* h = TopGroup(old.M, "Кромки");
  AddMaterial(*h, "C");
  TGruppa* other = TopGroup(old.M, "Прочее");
  TZapisMaterial* d = AddMaterial(*other, "D");
  AttendMaterial(h->SoputM, "D", 1);
  AttendMaterial(d->SoputM, "C", 1);
  // An operation bringing itself through a material.
  TGruppa* og = TopGroup(old.O, "Работы");
  TZapisOperacij* cut = AddOperation(*og, "Раскрой");
  // This loop crosses tables: the operation brings material A, and A brings the operation. The
  // link from A stays and "Раскрой -> A" is dropped.
  AttendMaterial(cut->SoputM, "A", 1);
  AttendOperation(a->SoputO, "Раскрой", 0.5);
  // The same attendant twice is one link; a self-attendant is a cycle too.
  TZapisMaterial* e = AddMaterial(*other, "E");
  // Of the two links to D the first is kept, with its count of 1; the 4 is neither added nor put
  // in its place.
  AttendMaterial(e->SoputM, "D", 1);
  AttendMaterial(e->SoputM, "D", 4);
  AttendMaterial(e->SoputM, "E", 1);
  // 253 characters are three over the limit of 250. The letter takes two bytes in UTF-8, so a cut
  // made by bytes would give another length than the one checked below.
  std::string longName;
  for (int i = 0; i < 253; ++i)
    longName += "Ж";
  AddMaterial(*other, longName);
  TopGroup(old.Z, "Затраты");
  old.Save();

  TImportOldBaseResult r = RunImportOldBase(ParamsFor(old, base.FileName()));
  ASSERT_TRUE(r.Ok) << r.Error;
  // The order is compared too. It is that of a depth-first walk from A: back from B, back from
  // "Раскрой", then from C through its group to D, and last E to itself.
  const std::vector<std::string> expected = {
      "Удалено сопутствие, замыкающее цикл: B -> A",
      "Удалено сопутствие, замыкающее цикл: Раскрой -> A",
      "Удалено сопутствие, замыкающее цикл: D -> C",
      "Удалено сопутствие, замыкающее цикл: E -> E",
  };
  std::vector<std::string> cycles, cut250;
  // The two kinds of note are separated by a word of their text, so their order relative to each
  // other is left open. Any unexpected note without that word lands in the second list and breaks
  // its size check.
  for (const std::string& n : r.Notes)
    (n.find("цикл") != std::string::npos ? cycles : cut250).push_back(n);
  EXPECT_EQ(cycles, expected);
  // An ASSERT, because the next line reads element 0 and must not run on an empty list.
  ASSERT_EQ(cut250.size(), 1u);
  EXPECT_EQ(cut250[0], "Текст сокращен до 250 символов: " + longName);
  // Asks the finished base through its stored procedure, so it would also catch a loop that the
  // import neither broke nor noted.
  EXPECT_FALSE(BaseHasAttendantLoop(base.Db()));
  const std::string rows = Rows(base, "SELECT CHAR_LENGTH(NAME_MAT) AS L FROM MATERIAL WHERE NAME_MAT STARTING 'ЖЖ'");
  EXPECT_EQ(orv::test::IsqlValue(rows, "L"), "250");
  // E named D twice and itself once, and one row is left. This E -> D link is part of the total of
  // 4 counted next.
  EXPECT_EQ(Rows(base, "SELECT COUNT(*) AS N, MIN(COUNT_ATT) AS K FROM ATTEND_MAT_MAT A JOIN MATERIAL M ON M.ID_M = "
                       "A.ID_M WHERE M.NAME_MAT = 'E'"),
            "\nN                               1\nK                               1.000000000000000\n\n");
  // The links that stay: A -> B, C's group -> D, A -> Раскрой.
  EXPECT_EQ(orv::test::IsqlValue(Rows(base, "SELECT (SELECT COUNT(*) FROM ATTEND_MAT_MAT) + (SELECT COUNT(*) FROM "
                                            "ATTEND_MAT_GROUP_MAT) + (SELECT COUNT(*) FROM ATTEND_OPER_MAT) + (SELECT "
                                            "COUNT(*) FROM ATTEND_MAT_OPER) AS N FROM RDB$DATABASE"),
                                 "N"),
            "4");
}

TEST(ImportOldBase, ApostrophesGroupTypesAndOperationParameters) {
  TTestMaterialBase base;
  TOldBaseFolder old(orv::test::FreshTestDir("import"));
  // Apostrophes are dropped from texts: the group arrives as "Плиты А", the sheet as "Плита Люкс"
  // and its article "A'1" as "A1".
  TGruppa* top = TopGroup(old.M, "Плиты 'А'");
  TGruppa* sub = top->AddGruppaInGruppa("ЛДСП");
  TZapisMaterial* sheet = AddMaterial(*sub, "Плита 'Люкс'", "кв.м");
  // Slots 0 and 2 without an edge label in slot 1 make this a sheet, type 2, and here slot 2 does
  // become WIDTH 2070. The sub-group takes that type and passes it up to its parent, which has no
  // materials of its own.
  sheet->ParamM.SetZna(0, 16.0);
  sheet->ParamM.SetZna(2, 2070.0);
  sheet->kod = "A'1";
  TGruppa* edges = TopGroup(old.M, "Кромки");
  // This unit is not among the five initial ones, so the import adds it as key 6, while "кв.м"
  // above is found as key 2.
  TZapisMaterial* edge = AddMaterial(*edges, "ПВХ", "пог.м");
  edge->ParamM.SetZna(1, std::string("E"));
  edge->ParamM.SetZna(3, 2.0);
  // A material without parameters placed after the edge. It does not reset the group to type 1:
  // "Кромки" stays type 3.
  AddMaterial(*edges, "Клей");
  TopGroup(old.M, "Пустая");
  TGruppa* og = TopGroup(old.O, "Работы");
  // Old parameter 0 is expected as new parameter 1 with unit 2, and 8 in the next line as 22 with
  // unit 1. Neither is the missing parameter that the first test shows with 7, which gives nulls.
  AddOperation(*og, "Шлифовка", 0, 1);
  AddOperation(*og, "Сверловка", 8, 1);
  TopGroup(old.Z, "Затраты");
  // Leaves the class file out of the folder. That is a valid old base without classes, whereas a
  // missing output-table file makes the import fail, as another test shows.
  old.WriteClasses = false;
  old.Save();

  TImportOldBaseResult r = RunImportOldBase(ParamsFor(old, base.FileName()));
  ASSERT_TRUE(r.Ok) << r.Error;
  // Depth first: "Плиты А" 2, its sub-group 3, "Кромки" 4, "Пустая" 5; a
  // group takes the type of its typed sub-group or last typed record.
  EXPECT_EQ(
      Rows(base, "SELECT ID_GRM, NAME_GROUP, ENTRY, ID_TM FROM GROUP_MATERIAL WHERE ID_GRM > 1 ORDER BY ID_GRM"),
      "\nID_GRM                          2\nNAME_GROUP                      Плиты А\nENTRY                           "
      "1\n"
      "ID_TM                           2\n"
      "\nID_GRM                          3\nNAME_GROUP                      ЛДСП\nENTRY                           2\n"
      "ID_TM                           2\n"
      "\nID_GRM                          4\nNAME_GROUP                      Кромки\nENTRY                           1\n"
      "ID_TM                           3\n"
      "\nID_GRM                          5\nNAME_GROUP                      Пустая\nENTRY                           1\n"
      "ID_TM                           1\n\n");
  // The inner join leaves out "Клей", which has no MATERIAL_ADVANCE row. The blank ARTICLE of
  // "ПВХ" is an empty string, since isql would print a null as <null>.
  EXPECT_EQ(
      Rows(base, "SELECT M.NAME_MAT, M.ARTICLE, M.ID_MS, A.THICKNESS, A.WIDTH, A.OVERHANG FROM MATERIAL M JOIN "
                 "MATERIAL_ADVANCE A ON A.ID_M = M.ID_M ORDER BY M.ID_M"),
      "\nNAME_MAT                        Плита Люкс\nARTICLE                         A1\nID_MS                         "
      "  2\n"
      "THICKNESS                       16.00000000000000\nWIDTH                           2070.000000000000\n"
      "OVERHANG                        0.000000000000000\n"
      "\nNAME_MAT                        ПВХ\nARTICLE                         \nID_MS                           6\n"
      "THICKNESS                       0.000000000000000\nWIDTH                           0.000000000000000\n"
      "OVERHANG                        2.000000000000000\n\n");
  // Keys 1 to 5 belong to the initial units, so this lists just what the import added.
  EXPECT_EQ(Rows(base, "SELECT ID_MS, NAME_MEAS FROM MEASURE WHERE ID_MS > 5"),
            "\nID_MS                           6\nNAME_MEAS                       пог.м\n\n");
  EXPECT_EQ(Rows(base, "SELECT NAME_OPER, ID_PM, ID_MS FROM OPERATION ORDER BY ID_O"),
            "\nNAME_OPER                       Шлифовка\nID_PM                           1\nID_MS                      "
            "     2\n"
            "\nNAME_OPER                       Сверловка\nID_PM                           22\nID_MS                    "
            "       "
            "1\n\n");
  // No class file: no classes and no class links.
  EXPECT_EQ(orv::test::IsqlValue(Rows(base, "SELECT (SELECT COUNT(*) FROM CLASS_MATERIAL) + (SELECT COUNT(*) FROM "
                                            "LINK_MATERIAL_CLASS) + (SELECT COUNT(*) FROM LINK_OPERATION_CLASS) AS N "
                                            "FROM RDB$DATABASE"),
                                 "N"),
            "0");
}

TEST(ImportOldBase, TwiceGivesTheSameRowsAndAMissingBaseIsCreated) {
  TOldBaseFolder old(orv::test::FreshTestDir("import"));
  FillExample(old);
  old.Save();
  const std::string file = orv::test::NewTestBaseName("created");
  // The test means something only if the base is not there yet, so it stops here otherwise.
  ASSERT_FALSE(std::filesystem::exists(file));
  ASSERT_TRUE(RunImportOldBase(ParamsFor(old, file)).Ok);
  const std::string query = "SET LIST ON;\nSELECT ID_M, NAME_MAT, ID_GRM, ID_MS FROM MATERIAL ORDER BY 1;\n"
                            "SELECT ID_O, NAME_OPER FROM OPERATION ORDER BY 1;\nSELECT ID_CM, NAME_CLASS FROM "
                            "CLASS_MATERIAL;\nSELECT COUNT(*) FROM PARAM_MODEL;\n";
  const std::string first = orv::test::IsqlOnFile(file, query);
  // The second run meets a base that is already full. Its rows have to be replaced and the keys
  // start again from 1; rows added to the old ones would show up twice or with higher keys.
  ASSERT_TRUE(RunImportOldBase(ParamsFor(old, file)).Ok);
  EXPECT_EQ(orv::test::IsqlOnFile(file, query), first);
  // Two empty or failed listings would be equal as well, so this makes sure that real rows were
  // compared.
  EXPECT_NE(first.find("Шуруп"), std::string::npos);
}

TEST(ImportOldBase, FailuresAreShownWithTheReadersMessage) {
  TTestMaterialBase base;
  TOldBaseFolder old(orv::test::FreshTestDir("import"));
  FillExample(old);
  old.Save();
  // A class file whose count is more than its bytes hold.
  test::WriteBytes(old.File("BazaGrupp.dat"), test::ClassFileBytes({{"Фасады", "M3"}}, 2));
  {
    TNotingPresenter p;
    std::vector<std::string> notes;
    // This entry point reports a failure by returning 0 and showing one dialog with a heading
    // before the message. RunImportOldBase, used for the cases below, hands back the bare message
    // in Error instead.
    EXPECT_EQ(ImportOldBaseWithNotes(ParamsFor(old, base.FileName()), notes), 0);
    ASSERT_EQ(p.Shown.size(), 1u);
    EXPECT_EQ(p.Shown[0], "Ошибка при конвертации:\nОшибка в структуре файла " + old.File("BazaGrupp.dat"));
  }
  // A class code whose tail is no number; no output-table file.
  const struct {
    std::function<void()> Break;
    std::string Message;
  } cases[] = {
      {[&] {
         test::WriteBytes(old.File("BazaGrupp.dat"), test::ClassFileBytes({{"Фасады", "MX"}}));
       },
       "Неверный код класса MX"},
      {[&] {
         test::WriteBytes(old.File("BazaGrupp.dat"), test::ClassFileBytes({}));
         std::filesystem::remove(old.File("BazaForm.dat"));
       },
       "Не найден файл " + old.File("BazaForm.dat")},
  };
  for (const auto& c : cases) {
    c.Break();
    TImportOldBaseResult r = RunImportOldBase(ParamsFor(old, base.FileName()));
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, c.Message);
  }
}

TEST(OldBaseFiles, ClassAndTableListsOfTheImport) {
  const std::string dir = orv::test::FreshTestDir("oldfiles");
  const std::string classes = dir + "/BazaGrupp.dat", forms = dir + "/BazaForm.dat";
  // No file: no classes; an empty file: the three general classes.
  EXPECT_TRUE(LoadClassList(classes).empty());
  // A file holding zero records differs from no file at all: it yields the three general classes,
  // numbered 0.
  test::WriteBytes(classes, test::ClassFileBytes({}));
  std::vector<TGruppTabl> list = LoadClassList(classes);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].kod + list[1].kod + list[2].kod, "M0O0S0");
  // Sorted by kind, then by number (10 after 9); a code of another letter
  // stands first with kind 0.
  test::WriteBytes(classes, test::ClassFileBytes({{"b", "S1"}, {"a", "M10"}, {"c", "M9"}, {"x", "X1"}, {"o", "O'2"}}));
  list = LoadClassList(classes);
  std::string order;
  for (const TGruppTabl& c : list)
    order += c.kod + ":" + std::to_string(c.Tip) + " ";
  // The kinds are 1 for M, 2 for O and 3 for S. Sorted as text, M10 would stand before M9; the
  // numbers put 9 first. "O'2" also loses its apostrophe and is then read as number 2.
  EXPECT_EQ(order, "X1:0 M9:1 M10:1 O2:2 S1:3 ");

  // Tables: the first letter becomes "T", the number runs from the third
  // character; an empty class list takes the general class of its kind.
  test::WriteBytes(forms, test::FormFileBytes({{true, 3, "FS2", "Затраты", "З", ""},
                                               {false, 1, "FM12", "Плиты", "П", "M1 M2"},
                                               {true, 1, "FM3", "Кромки", "К", "M4"}}));
  std::vector<TFormTabl> tables = LoadFormList(forms);
  ASSERT_EQ(tables.size(), 3u);
  // The tables are written as FS2, FM12, FM3 and come back by kind and number: FM3, FM12, FS2.
  // "FM12" turns into "TM12" with number 12.
  EXPECT_EQ(tables[0].kod, "TM3");
  EXPECT_EQ(tables[1].kod, "TM12");
  EXPECT_EQ(tables[1].CurNom, 12);
  // The table of kind 3 was written with an empty class list, so it gets "S0", the general class
  // of costs.
  EXPECT_EQ(tables[2].nomera, "S0");
  // Checks that the flag moves with its record when the list is sorted: false was written for
  // FM12, which now stands second.
  EXPECT_FALSE(tables[1].Inf);
  // A table of kind 0 discards every table: the three general ones come.
  test::WriteBytes(forms, test::FormFileBytes({{true, 1, "FM3", "Кромки", "К", "M4"}, {true, 0, "F", "", "", ""}}));
  tables = LoadFormList(forms);
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[1].kod, "TO0");
  EXPECT_EQ(tables[1].imjFull, "Общая");
  // Counts beyond the bytes and records cut short fail alike.
  for (const auto& bytes : {test::FormFileBytes({{true, 1, "FM3", "a", "b", "M1"}}, 2), orv::test::Bytes().Int(-5)}) {
    test::WriteBytes(forms, bytes);
    EXPECT_THROW(LoadFormList(forms), EOldBaseError);
  }
  orv::test::Bytes cut = test::ClassFileBytes({{"a", "M1"}});
  // Here the count is right, but the last record lacks its final three bytes.
  cut.data.resize(cut.data.size() - 3);
  test::WriteBytes(classes, cut);
  EXPECT_THROW(LoadClassList(classes), EOldBaseError);
}

} // namespace
} // namespace stoverk

namespace stoverk {
namespace {

TEST(ImportOldBase, TexturesOfNamedMaterialsAndKeysThatDiffer) {
  TTestMaterialBase base;
  TOldBaseFolder old(orv::test::FreshTestDir("import"));
  FillExample(old);
  old.Save();
  const std::string textures = old.Dir + "/Materials.xml";
  orv::test::WriteText(textures, "<list/>");
  TImportTexture oak;
  oak.Name = "Шуруп";
  oak.Path = "Wood/oak.jpg";
  oak.DiffuseColor = 255;
  oak.Retry = true;
  oak.TexSX = 500;
  // A copy that differs from the first texture only in its name, which no material bears. It is
  // returned first, so the import has to skip it and go on to the next one.
  TImportTexture none = oak;
  none.Name = "Нет такого";
  std::string seenFolder;
  // Replaces the reader of the texture file, so the placeholder content written above is not
  // parsed. The former loader is kept to be put back.
  TTextureListLoader old_loader = SetTextureListLoader([&](const std::string& file, const std::string& folder) {
    EXPECT_EQ(file, textures);
    seenFolder = folder;
    return std::vector<TImportTexture>{none, oak};
  });
  TImportOldBaseParams p = ParamsFor(old, base.FileName());
  p.TextureFile = textures;
  p.TextureFolder = "/textures/";
  const bool ok = RunImportOldBase(p).Ok;
  // Restored before the result is asserted: a failing ASSERT leaves the test at once, and later
  // tests would then call a lambda whose captured locals are gone.
  SetTextureListLoader(old_loader);
  ASSERT_TRUE(ok);
  EXPECT_EQ(seenFolder, "/textures/");
  // One row proves that the unknown name was skipped. The diffuse colour 255 is found in PARAM_1
  // and the size 500 in PARAM_12.
  EXPECT_EQ(Rows(base, "SELECT M.NAME_MAT, T.NAME_TEXTURE, T.PARAM_1, T.PARAM_4, T.PARAM_12 FROM PARAM_TEXTURE T JOIN "
                       "MATERIAL M ON M.ID_M = T.ID_M"),
            "\nNAME_MAT                        Шуруп\nNAME_TEXTURE                    Wood/oak.jpg\n"
            "PARAM_1                         255.0000000000000\nPARAM_4                         1.000000000000000\n"
            "PARAM_12                        500.0000000000000\n\n");

  // A base whose materials take other keys than the import numbers them:
  // the import fails rather than link wrong rows.
  {
    orv::TFbTransaction t(base.Db());
    // Triggers of one event fire in ascending position, so this one changes the key after any at
    // position 0. The first material, expected as 1, is stored as 101, and the error names both
    // numbers.
    t.ExecuteImmediate("CREATE TRIGGER MATERIAL_BI1 FOR MATERIAL ACTIVE BEFORE INSERT POSITION 1 AS BEGIN "
                       "NEW.ID_M = NEW.ID_M + 100; END");
    // Until the commit the trigger is invisible to other transactions, and the import would run
    // without it.
    t.Commit();
  }
  base.Isql("SELECT 1 FROM RDB$DATABASE;");
  TImportOldBaseResult r = RunImportOldBase(ParamsFor(old, base.FileName()));
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Error, "Ключ ID_M новой записи (101) не совпадает с ожидаемым (1)");
  // The import before this one left two materials in the same base. The 0 shows that a failed run
  // keeps neither its own new rows nor those that were there before it.
  EXPECT_EQ(Rows(base, "SELECT COUNT(*) AS N FROM MATERIAL"), "\nN                               0\n\n");
}

} // namespace
} // namespace stoverk

namespace stoverk {
namespace {

TEST(ImportOldBase, TexturesOfTheMaterialsFile) {
  TTestMaterialBase base;
  TOldBaseFolder old(orv::test::FreshTestDir("import"));
  FillExample(old);
  old.Save();
  const std::string file = old.Dir + "/Materials.xml";
  // This time the file is parsed by the standard loader, so the test relies on the previous one
  // having put it back. The first path starts with the texture folder and is stored relative to
  // it, "/t/edge.png" as "edge.png"; the second lies elsewhere.
  orv::test::WriteText(file, "<Materials><List><M><Name>Кант 2 мм</Name><Texture>/t/edge.png</Texture>"
                             "<Angle>90</Angle><TexSx>250</TexSx></M>"
                             "<M><Name>Шуруп</Name><Texture>/elsewhere/s.png</Texture></M></List></Materials>");
  TImportOldBaseParams p = ParamsFor(old, base.FileName());
  p.TextureFile = file;
  p.TextureFolder = "/t/";
  ASSERT_TRUE(RunImportOldBase(p).Ok);
  // A texture outside the folder imports as the colour (PARAM_2) without a
  // picture; the ambient light missing from the file is the default.
  EXPECT_EQ(Rows(base, "SELECT M.NAME_MAT, T.NAME_TEXTURE, T.PARAM_2, T.PARAM_5, T.PARAM_12, T.PARAM_14 FROM "
                       "PARAM_TEXTURE T JOIN MATERIAL M ON M.ID_M = T.ID_M ORDER BY M.NAME_MAT"),
            "\nNAME_MAT                        Кант 2 мм\nNAME_TEXTURE                    edge.png\n"
            "PARAM_2                         0.000000000000000\nPARAM_5                         0.5000000000000000\n"
            "PARAM_12                        250.0000000000000\nPARAM_14                        90.00000000000000\n\n"
            "NAME_MAT                        Шуруп\nNAME_TEXTURE                    \n"
            "PARAM_2                         1.000000000000000\nPARAM_5                         0.5000000000000000\n"
            "PARAM_12                        0.000000000000000\nPARAM_14                        0.000000000000000\n\n");
}

} // namespace
} // namespace stoverk
