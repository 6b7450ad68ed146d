/*
 * Checks how the box parameter pages pick pictures, captions and enabled controls, and how their
 * grids edit the parameter objects. The first test passes four 0/1 flags to BoxSysPageRules and
 * compares the record it returns. The other two bind a TFloatProperties to a parameter object: Set
 * writes straight into that object's holes or fields and Get reads their present state, so one
 * property table stays usable while the object changes. The row functions supply the property
 * names, paired with the captions shown for them.
 */
#include <gtest/gtest.h>
#include <string>

#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/FrameBoxParamsBoard.h"
#include "boxes/FrameBoxParamsKorob.h"
#include "boxes/FrameBoxParamsSys.h"
#include "furniture/ParamFasteners.h"

namespace orv {
namespace {

TEST(SysPageRules, PicturesCaptionsAndEnablingByFrontBackAndBases) {
  struct Case {
    // F picks the Facade or Falsity variant and Z the Bottom or Top one. BackBase turns NIZ into
    // VERH in the back picture, while FacadeBase does the same for the front picture only when F
    // is 1: the first two rows both give USTFAS.
    int F, Z, FacadeBase, BackBase;
    const char* Konstr;
    const char* FacadeCaption;
    const char* FacadePicture;
    const char* BackPicture;
  } cases[] = {
      {0, 0, 0, 0, "MetaBoxParamsFacadeBackBottom", "Установка фасада", "USTFAS", "USTZADBAZANIZ_SZ"},
      {0, 0, 1, 1, "MetaBoxParamsFacadeBackBottom", "Установка фасада", "USTFAS", "USTZADBAZAVERH_SZ"},
      {0, 1, 0, 0, "MetaBoxParamsFacadeBackTop", "Установка фасада", "USTFAS", "USTZADBAZANIZ"},
      {0, 1, 1, 1, "MetaBoxParamsFacadeBackTop", "Установка фасада", "USTFAS", "USTZADBAZAVERH"},
      {1, 0, 0, 1, "MetaBoxParamsFalsityBackBottom", "Установка передней панели", "USTFALSHBAZANIZ",
       "USTZADBAZAVERH_SZ"},
      {1, 0, 1, 0, "MetaBoxParamsFalsityBackBottom", "Установка передней панели", "USTFALSHBAZAVERH",
       "USTZADBAZANIZ_SZ"},
      {1, 1, 0, 0, "MetaBoxParamsFalsityBackTop", "Установка передней панели", "USTFALSHBAZANIZ", "USTZADBAZANIZ"},
      {1, 1, 1, 1, "MetaBoxParamsFalsityBackTop", "Установка передней панели", "USTFALSHBAZAVERH", "USTZADBAZAVERH"},
  };
  for (const Case& c : cases) {
    // The four digits name the failing row: 1001 is F 1, Z 0, FacadeBase 0, BackBase 1.
    SCOPED_TRACE(std::to_string(c.F) + std::to_string(c.Z) + std::to_string(c.FacadeBase) + std::to_string(c.BackBase));
    const TBoxSysPageRules r = BoxSysPageRules(c.F, c.Z, c.FacadeBase, c.BackBase);
    EXPECT_STREQ(r.ImageKonstr, c.Konstr);
    EXPECT_STREQ(r.FacadeHolesCaption, c.FacadeCaption);
    EXPECT_STREQ(r.FacadeHolesPicture, c.FacadePicture);
    EXPECT_STREQ(r.BackHolesPicture, c.BackPicture);
    // The remaining fields depend on F and Z alone; the two bases must not change them.
    const bool falsity = c.F == 1, top = c.Z == 1;
    EXPECT_EQ(r.FacadeHolesBaseVisible, falsity);
    EXPECT_EQ(r.FalsityGroupEnabled, falsity);
    EXPECT_EQ(r.InsertFrontEnabled, falsity);
    EXPECT_EQ(r.LabelBottomFrontVisible, falsity);
    EXPECT_EQ(r.BottomGridRows, falsity ? 3 : 2);
    EXPECT_EQ(r.InsertBackEnabled, !top);
    EXPECT_EQ(r.LabelBackTopVisible, top);
  }
}

TEST(KorobFacadeGrid, RowsEditTheFirstSecondAndCentreHoles) {
  TBoxParamsKorob korob;
  korob.SetDefaults(); // holes (6, 10, 8, 15), (6, 10, 8, 25), centre (6, 10, 0, 10)
  TFloatProperties props = BoxKorobFacadeProperties(korob);
  const auto rows = BoxKorobFacadePropRows();
  ASSERT_EQ(rows.size(), 6u);
  for (const auto& [name, caption] : rows)
    EXPECT_TRUE(props.Has(name)) << name;
  EXPECT_EQ(props.Get("D"), 6);
  EXPECT_EQ(props.Get("H"), 10);
  EXPECT_EQ(props.Get("X"), 8);
  EXPECT_EQ(props.Get("Y1"), 15);
  EXPECT_EQ(props.Get("Y2"), 25);
  EXPECT_EQ(props.Get("Y3"), 10);
  // Each new value differs from its default, so a write that gets lost shows up below.
  props.Set("D", 5);
  props.Set("H", 12);
  props.Set("X", 9);
  props.Set("Y1", 16);
  props.Set("Y2", 30);
  props.Set("Y3", 11);
  THoleFastener* first = korob.HoleListFacade().Items(0).Hole();
  THoleFastener* second = korob.HoleListFacade().Items(1).Hole();
  THoleFastener* centre = korob.HoleListFacadeCenter().Items(0).Hole();
  EXPECT_EQ(first->d, 5);
  EXPECT_EQ(first->h, 12);
  EXPECT_EQ(first->x, 9);
  EXPECT_EQ(first->y, 16);
  EXPECT_EQ(second->y, 30);
  EXPECT_EQ(second->x, 8); // only its y
  EXPECT_EQ(centre->y, 11);
  EXPECT_EQ(centre->x, 0);
  // Four holes: no centre hole reads 0 and takes nothing.
  korob.HoleListFacadeCenter().Clear();
  EXPECT_EQ(props.Get("Y3"), 0);
  props.Set("Y3", 4);
  EXPECT_EQ(korob.HoleListFacadeCenter().Count(), 0);
}

TEST(KorobAndBoardGrids, SideRowsAndShelfRows) {
  TBoxParamsKorob korob;
  korob.FOffsetFastSideBottom = 32;
  korob.FOffsetFastHole2 = 96;
  TFloatProperties side = BoxKorobSideProperties(korob);
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((BoxKorobSidePropRows()), (std::vector<std::pair<std::string, std::string>>{{"OffsetFastSideBottom", "Y1"},
                                                                                        {"OffsetFastHole2", "Y11"}}));
  EXPECT_EQ(side.Get("OffsetFastHole2"), 96);
  side.Set("OffsetFastSideBottom", 40);
  EXPECT_EQ(korob.FOffsetFastSideBottom, 40);

  TBoxParamsBoard board;
  TFloatProperties shelf = BoxBoardFloatProperties(board);
  // The same property name OffsetFastHole2 carries the caption Y2 here and Y11 in the korob grid.
  EXPECT_EQ(BoxBoardPropRows(), (std::vector<std::pair<std::string, std::string>>{
                                    {"OffsetSide", "X1"}, {"OffsetFastSideBottom", "Y1"}, {"OffsetFastHole2", "Y2"}}));
  shelf.Set("OffsetSide", 3);
  shelf.Set("OffsetFastHole2", 7.5);
  EXPECT_EQ(board.FOffsetSide, 3);
  EXPECT_EQ(board.FOffsetFastHole2, 7.5);

  EXPECT_STREQ(BoxKorobBottomWidthCaption(true), "На сколько ширина ящика меньше ширины ниши");
  EXPECT_STREQ(BoxKorobBottomWidthCaption(false), "Ширина дна ширина ниши минус");
  EXPECT_STREQ(BoxKorobFacadePicture(true), "KULAKFAS4");
  EXPECT_STREQ(BoxKorobFacadePicture(false), "KULAKFAS5");
  // In binary doubles 0.1 + 0.2 is 0.30000000000000004, so the text has to be rounded; the sign of
  // a negative zero is dropped as well.
  EXPECT_EQ(BoxFloatText(0.1 + 0.2), "0.3");
  EXPECT_EQ(BoxFloatText(-0.0), "0");
}

} // namespace
} // namespace orv
