/*
 * Tests the materials base against a real Firebird database: lookups by name and article, the
 * reading of material data, and the storing of texture parameters. The fixture fills a test base
 * and connects one data module to it. The interface object reaches that module through the
 * connector, and stored rows are read back with isql after disconnecting.
 */
#include <gtest/gtest.h>

#include "../support/FirebirdTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "mebrin/MebrinDll.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_MainDM.h"

namespace mebrin {
namespace {

using orv::test::IsqlValue;
using orv::test::TTestMaterialBase;

// Each statement runs in a transaction of its own and is committed, so its rows are visible to
// connections opened later. The params fill the question marks in order, which lets names with
// quotes go in unescaped.
void Exec(orv::TFbDatabase& db, const std::string& sql, const std::vector<orv::TFbValue>& params = {}) {
  orv::TFbTransaction t(db);
  t.Start();
  t.ExecuteImmediate(sql, params);
  t.Commit();
}

// A test base with two materials of one name; the data module on it is
// lent to the interface object as its shared connection.
class MebrinBaseFirebird : public ::testing::Test {
protected:
  void SetUp() override {
    orv::TFbDatabase& db = Base.Db();
    Exec(db, "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (900, 'Плиты', 1, 2)");
    Exec(db, "INSERT INTO GROUP_PARAM_MODEL (ID_GRPM, NAME_GROUP, ENTRY) VALUES (901, 'Паз 4x8', NULL)");
    Exec(db,
         "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE, PRICE, NOAVAILABLE) VALUES (?, 900, ?, ?, 14.5, 1)",
         {int64_t(910), std::string("Дуб 'Престиж'"), std::string("A'1")});
    Exec(db, "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE) VALUES (?, 900, ?, 'B2')",
         {int64_t(911), std::string("Дуб 'Престиж'")});
    Exec(db, "INSERT INTO MATERIAL_ADVANCE (ID_M, THICKNESS, WIDTH, \"LENGTH\", LABEL_EDGE, GROOVE_EDGE) "
             "VALUES (910, 18, 2800, 2070, 'ДП', 901)");
    Base.Isql("SELECT 1 FROM RDB$DATABASE;"); // detaches the set-up attachment
    stoverk::TBaseOption& o = stoverk::BaseOption();
    o.SetBaseName(Base.FileName());
    ASSERT_TRUE(Mdm.ConnectionBase(o, false));
    // Each call wraps the same data module and is counted, so a test can tell how often the
    // interface object asked for a connection.
    FOld = SetBaseConnector([this](const std::string&) -> std::unique_ptr<IMebrinBase> {
      ++Connects;
      return std::make_unique<TMdmMebrinBase>(Mdm);
    });
  }
  void TearDown() override { SetBaseConnector(std::move(FOld)); }
  std::string Isql(const std::string& sql) {
    // The data module is detached first, so isql reads what was committed. SET LIST ON prints each
    // column as a name with its value, the form in which IsqlValue looks values up by name.
    Mdm.DisconnectBase();
    return Base.Isql("SET LIST ON;\n" + sql);
  }

  orv::test::TNotingPresenter Noting;
  TTestMaterialBase Base;
  stoverk::Tmdm Mdm;
  int Connects = 0;

private:
  TBaseConnector FOld;
};

TEST_F(MebrinBaseFirebird, MaterialsAreFoundByNameAndArticleAsBoundValues) {
  TMdmMebrinBase base(Mdm);
  int32_t id = 0, group = 0;
  ASSERT_TRUE(base.FindMaterial("Дуб 'Престиж'", "A'1", id, group));
  EXPECT_EQ(id, 910);
  EXPECT_EQ(group, 900);
  ASSERT_TRUE(base.FindMaterial("Дуб 'Престиж'", "B2", id, group));
  EXPECT_EQ(id, 911);
  // An empty article leaves the name as the sole condition. Both materials fit, and 910 is
  // returned.
  ASSERT_TRUE(base.FindMaterial("Дуб 'Престиж'", "", id, group));
  EXPECT_EQ(id, 910) << "without an article the first";
  // The whole text is compared as one name, quotes included, so it matches no material and does
  // not become part of the statement.
  EXPECT_FALSE(base.FindMaterial("Дуб' OR '1'='1", "", id, group));

  TInfoMaterial info;
  ASSERT_TRUE(base.ReadInfo("Дуб 'Престиж'", "A'1", info));
  EXPECT_EQ(info.Thickness, 18);
  EXPECT_EQ(info.MaxWidth, 2800);
  EXPECT_EQ(info.MaxHeight, 2070);
  EXPECT_EQ(info.Price, 14.5);
  EXPECT_FALSE(info.IsAvailable);
  EXPECT_EQ(info.Sign, "ДП");
  EXPECT_EQ(info.GroupName, "Плиты");
  EXPECT_EQ(info.GrooveName, "Паз 4x8");
  // Material 911 has no row in MATERIAL_ADVANCE and no NOAVAILABLE value. It must still be found,
  // with 0 and empty text for the missing values, and count as available; 910 has NOAVAILABLE 1
  // and does not.
  TInfoMaterial bare;
  ASSERT_TRUE(base.ReadInfo("Дуб 'Престиж'", "B2", bare)) << "no advance row: NULLs";
  EXPECT_EQ(bare.MaxWidth, 0);
  EXPECT_TRUE(bare.IsAvailable);
  EXPECT_EQ(bare.GrooveName, "");
}

TEST_F(MebrinBaseFirebird, TextureParametersAreStoredInOneRowAndReadBack) {
  orv::TIntf<TMebrinDll> dll(new TMebrinDll("/s/", "/home/u/tex/", "", nullptr));
  // The key joins name and article with a carriage return.
  const std::string key = "Дуб 'Престиж'\rA'1";
  EXPECT_EQ(dll->GetTextureParams(key), "") << "no texture row yet";
  dll->SetTextureParams(key, "<Params><UseColor>Y</UseColor><Color>255</Color><Reflection>0.25</Reflection>"
                             "<Texture>/home/u/tex/sub/oak.jpg</Texture><TexRetry>Y</TexRetry>"
                             "<TexSx>500</TexSx><Angle>90</Angle></Params>");
  // The same key is written again with the angle changed from 90 to 45. The second call must
  // update the row, so the count below is 1 and PARAM_14 is 45.
  dll->SetTextureParams(key, "<Params><UseColor>Y</UseColor><Color>255</Color><Reflection>0.25</Reflection>"
                             "<Texture>/home/u/tex/sub/oak.jpg</Texture><TexRetry>Y</TexRetry>"
                             "<TexSx>500</TexSx><Angle>45</Angle></Params>");
  const std::string xml = dll->GetTextureParams(key);
  EXPECT_NE(xml.find("<Texture>/home/u/tex/sub/oak.jpg</Texture>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Angle>45</Angle>"), std::string::npos) << xml;
  EXPECT_EQ(Connects, 1);
  // The interface object is released before Isql disconnects the data module that its base works
  // on.
  dll.Reset();
  const std::string out =
      Isql("SELECT COUNT(*) AS N, MIN(NAME_TEXTURE) AS NAME, MIN(PARAM_1) AS P1, MIN(PARAM_2) AS P2, "
           "MIN(PARAM_4) AS P4, MIN(PARAM_5) AS P5, MIN(PARAM_12) AS P12, MIN(PARAM_13) AS P13, "
           "MIN(PARAM_14) AS P14 FROM PARAM_TEXTURE WHERE ID_M = 910;");
  EXPECT_EQ(IsqlValue(out, "N"), "1") << out;
  // The file is stored relative to the texture folder given to the constructor, and
  // GetTextureParams puts the folder in front again.
  EXPECT_EQ(IsqlValue(out, "NAME"), "sub/oak.jpg");
  EXPECT_EQ(std::stod(IsqlValue(out, "P1")), 255);
  EXPECT_EQ(std::stod(IsqlValue(out, "P2")), 1);
  EXPECT_EQ(std::stod(IsqlValue(out, "P4")), 1);
  // The reflection of 0.25 is stored as 0.5, not as given.
  EXPECT_EQ(std::stod(IsqlValue(out, "P5")), 0.5);
  EXPECT_EQ(std::stod(IsqlValue(out, "P12")), 500);
  EXPECT_EQ(std::stod(IsqlValue(out, "P13")), 0) << "a missing value is 0";
  EXPECT_EQ(std::stod(IsqlValue(out, "P14")), 45);
  EXPECT_TRUE(Noting.Shown.empty());
}

} // namespace
} // namespace mebrin
