#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/FirebirdTestSupport.h"
#include "stoverk/Un_InfoForm.h"

namespace stoverk {
namespace {

std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(InfoForm, SavesTheLinesInTheAnsiCodePageAndKeepsAFileItCannotReplace) {
  const auto folder = orv::test::FirebirdTestRoot() / "info-form";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  TInfoForm info({"Информация о материале", "    Артикул: A-7", ""});
  EXPECT_EQ(info.Text(), "Информация о материале\n    Артикул: A-7\n\n");

  // No extension: ".txt" is added; the text is CP1251, not UTF-8, with
  // CR LF after each line.
  ASSERT_TRUE(info.SaveAs((folder / "report").string()));
  const std::string bytes = ReadBytes(folder / "report.txt");
  ASSERT_EQ(bytes.size(), std::string("Информация о материале\r\n    Артикул: A-7\r\n\r\n").size() - 27);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xC8); // "И"
  EXPECT_EQ(bytes.substr(22), "\r\n    \xC0\xF0\xF2\xE8\xEA\xF3\xEB: A-7\r\n\r\n");
  EXPECT_EQ(TInfoForm::TextFileName("/x/list.log"), "/x/list.log");

  // A folder in the way of the target: false, and nothing written or left.
  std::filesystem::create_directories(folder / "busy.txt" / "inner");
  EXPECT_FALSE(info.SaveAs((folder / "busy.txt").string()));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "busy.txt" / "inner"));
  EXPECT_FALSE(info.SaveAs((folder / "missing" / "r.txt").string()));
  EXPECT_FALSE(info.SaveAs(""));
  std::filesystem::remove_all(folder);
}

} // namespace
} // namespace stoverk
