/*
 * Checks that autosave names built from a window caption stay inside the autosave folder, and that
 * the removal function deletes a file there but refuses one outside it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "view3d/Child3DCustomForm.h"

using namespace orv;
namespace fs = std::filesystem;

TEST(Child3DAutosave, NamesStayInsideTheFolder) {
  const std::string f = (fs::temp_directory_path() / "orv_autosave_names").string() + "/";
  struct TCase {
    std::string Caption;
    std::string Expected; // empty: no autosave file
  };
  // Slashes, backslashes, colons and tabs each become an underscore, so "a/b" gives "a_b". The
  // extension is added only where the caption has none; in the passwd case the text after the last
  // dot already counts as one.
  const TCase cases[] = {
      {"Шкаф", f + "AutoSave3_Шкаф.b3d"},
      {"Стол.b3d", f + "AutoSave3_Стол.b3d"},
      {"../../etc/passwd", f + "AutoSave3_.._.._etc_passwd"},
      {"a/b", f + "AutoSave3_a_b.b3d"},
      {"C:\\x\\y.b3d", f + "AutoSave3_C__x_y.b3d"},
      {"tab\there", f + "AutoSave3_tab_here.b3d"},
      {"..", ""},
      {".", ""},
      {"", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    EXPECT_EQ(AutosaveFileName(f, 3, c.Caption, ".b3d"), c.Expected);
  }
}

TEST(Child3DAutosave, OnlyFilesInsideTheFolderAreRemoved) {
  const fs::path root = fs::temp_directory_path() / "orv_autosave_remove";
  fs::remove_all(root);
  fs::create_directories(root / "auto");
  const std::string folder = (root / "auto").string() + "/";
  const fs::path inside = root / "auto" / "AutoSave1_a.b3d";
  const fs::path outside = root / "keep.b3d";
  std::ofstream(inside) << "x";
  std::ofstream(outside) << "x";
  // This path starts with the folder's own text, so a plain prefix comparison would accept it.
  EXPECT_FALSE(RemoveAutosaveFile(folder, folder + "../keep.b3d"));
  EXPECT_FALSE(RemoveAutosaveFile(folder, outside.string()));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(RemoveAutosaveFile(folder, inside.string()));
  EXPECT_FALSE(fs::exists(inside));
  fs::remove_all(root);
}
