// The information window: a read-only text of the lines given, which the
// user may save as a text file ("Сохранить как...").
#pragma once

#include <string>
#include <vector>

namespace stoverk {

class TInfoForm {
public:
  static constexpr const char* Caption = "Информация";
  static constexpr const char* SaveFilter = "Текстовые документы (*.txt)|*.txt";

  explicit TInfoForm(std::vector<std::string> lines) : FLines(std::move(lines)) {}

  const std::vector<std::string>& Lines() const { return FLines; }
  // The lines, each ended by a line break.
  std::string Text() const;
  // Writes the lines (CR LF after each), in the ANSI code page, to fileName
  // (".txt" added when the name has no extension); false with the file
  // untouched when it cannot be written.
  bool SaveAs(const std::string& fileName) const;
  // The file name SaveAs writes for fileName.
  static std::string TextFileName(const std::string& fileName);

  // Shows the lines modally (the registered window); nothing without one
  // or without lines.
  static void InfoShow(const std::vector<std::string>& lines);

private:
  std::vector<std::string> FLines;
};

} // namespace stoverk
