/*
 * Checks the logic behind the settings dialogs without opening a window. The tests fill a dialog
 * record from the settings, edit it as a user would, apply it back and look at what was stored.
 * The font set is shared state reached through FontList, so the test that installs one also takes
 * it away.
 */
#include <gtest/gtest.h>

#include <string>

#include "DrvTestSupport.h"
#include "druvok/DrvDialogs.h"
#include "druvok/DrvFonts.h"

namespace orv::druvok {
namespace {

using Dialogs = test::DrvTest;

TEST_F(Dialogs, FontsAreLoadedAgainOnlyWhenTheirFolderChanged) {
  TDrvSettings s;
  s.SheetsDir = "/a/sheets";
  s.FontsDir = "/a/fonts";
  SetFontList(std::make_unique<TMasorvFont>(s.FontsDir));
  const TMasorvFont* loaded = FontList();
  uint8_t remember = 1;
  TDrvFolders f = FoldersOf(s, true);
  EXPECT_EQ(f.Dirs[frSheets], "/a/sheets");
  EXPECT_EQ(f.Dirs[frFonts], "/a/fonts");
  f.Dirs[frSheets] = "/b/sheets";
  // Applying writes this flag back through the third argument of ApplyFolders, so remember goes
  // from 1 to 0 even though the fonts stay loaded.
  f.Remember = false;
  EXPECT_FALSE(ApplyFolders(f, s, remember));
  EXPECT_EQ(s.SheetsDir, "/b/sheets");
  EXPECT_EQ(remember, 0);
  EXPECT_EQ(FontList(), loaded) << "the loaded fonts are kept";
  f.Dirs[frFonts] = "/b/fonts";
  EXPECT_TRUE(ApplyFolders(f, s, remember));
  EXPECT_EQ(s.FontsDir, "/b/fonts");
  EXPECT_NE(FontList(), loaded) << "the set is loaded from the new folder";
  SetFontList(nullptr);
}

TEST_F(Dialogs, RowNamesSizesAndAboutLines) {
  EXPECT_EQ(FolderRowName(frSheets), "Листы(.ldr)");
  EXPECT_EQ(FolderRowName(frSchemes), "Схемы размещения(.sxm)");
  // A text that is not exactly an accepted size gives 8, so even the trailing blank in "18 " loses
  // the 18.
  for (auto [text, size] : {std::pair{"14", 14}, {"12,5", 8}, {"abc", 8}, {"", 8}, {"8", 8}, {"18 ", 8}})
    EXPECT_EQ(NumberSizeFromText(text), size) << text;
  EXPECT_EQ(AboutVersionLine(""), "Версия файла  ");
  EXPECT_EQ(AboutVersionLine("8.0.1"), "Версия файла  8.0.1");
  EXPECT_EQ(AboutDateLine("01.02.2026"), "Дата  01.02.2026");
}

TEST_F(Dialogs, TheEmptySheetsFlagIsShownNegated) {
  TSheetNumbering n;
  n.NumberEmptySheets = 1;
  n.FontSize = 12;
  TDrvNumbering d = NumberingOf(n);
  EXPECT_FALSE(d.SkipEmptySheets);
  d.SkipEmptySheets = true;
  d.FirstNumber = 500;
  TDrvSettings s;
  ApplyNumbering(d, n, s);
  EXPECT_EQ(n.NumberEmptySheets, 0);
  // The first number is limited on applying: 500 is stored as 100.
  EXPECT_EQ(n.FirstNumber, 100);
  EXPECT_EQ(s.NumberFontSize, 12);
}

} // namespace
} // namespace orv::druvok
