// The version and date texts of the about boxes: the version resource's
// value path, the first translation's FileVersion, the file date.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/FileVersion.h"

namespace orv {
namespace {

// The language comes first and the code page second, each padded with zeros: 0x0009 gives 0009 and
// a zero code page gives 0000.
TEST(FileVersion, ValuePathIsLanguageAndCodePageInFourCapitalHexDigitsEach) {
  struct {
    uint16_t language, codePage;
    const char* expected;
  } cases[] = {
      {0x0409, 0x04B0, "StringFileInfo\\040904B0\\FileVersion"},
      {0x0C0A, 0x0000, "StringFileInfo\\0C0A0000\\FileVersion"},
      {0x0419, 0x04E3, "StringFileInfo\\041904E3\\FileVersion"},
      {0x0009, 0x04B0, "StringFileInfo\\000904B0\\FileVersion"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FileVersionValuePath(c.language, c.codePage), c.expected);
}

TEST(FileVersion, VersionComesFromTheFirstTranslationOnly) {
  TVersionResource r;
  EXPECT_EQ(FileVersionOf(r), "") << "no translation: no version";
  r.Translations = {{0x0409, 0x04B0}, {0x0419, 0x04E3}};
  // Only the second pair gets a value, so a search that moved on to the next translation would
  // return 1.0 here and not an empty text.
  r.Values[FileVersionValuePath(0x0419, 0x04E3)] = "1.0";
  EXPECT_EQ(FileVersionOf(r), "") << "the first pair has no FileVersion";
  r.Values[FileVersionValuePath(0x0409, 0x04B0)] = "8.0.3.112";
  EXPECT_EQ(FileVersionOf(r), "8.0.3.112");
  EXPECT_EQ(FileVersionOf(ProgramVersionResource("8.0.0.1")), "8.0.0.1");
  EXPECT_TRUE(ProgramVersionResource("").Translations.empty()) << "a build without version text has no block";

  EXPECT_EQ(VersionLabelText("8.0.3.112"), "Версия файла  8.0.3.112");
  // Without a version the label keeps its caption and both spaces.
  EXPECT_EQ(VersionLabelText(""), "Версия файла  ");
  EXPECT_EQ(DateLabelText("01.02.2026"), "Дата  01.02.2026");
}

TEST(FileVersion, DateIsTheFilesModificationDateAndEmptyWithoutTheFile) {
  // The process id keeps test runs that happen at the same time from sharing one file.
  const std::string file = std::filesystem::temp_directory_path() / ("orv-ver-" + std::to_string(::getpid()));
  std::ofstream(file) << "x";
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now());
  std::string version, date;
  GetFileVersionAndDate(ProgramVersionResource("8.0.2"), file, version, date);
  EXPECT_EQ(version, "8.0.2");
  // Just the shape is checked, ten characters with dots at positions 2 and 5 as in 01.02.2026,
  // because the date itself depends on the day of the run.
  ASSERT_EQ(date.size(), 10u);
  EXPECT_EQ(date[2], '.');
  EXPECT_EQ(date[5], '.');
  std::filesystem::remove(file);
  // Both strings still hold the first call's results. The file is gone and the resource has no
  // translation, so old text would remain if it were not cleared.
  GetFileVersionAndDate(ProgramVersionResource(""), file, version, date);
  EXPECT_EQ(version, "") << "both texts are emptied first";
  EXPECT_EQ(date, "");
}

} // namespace
} // namespace orv
