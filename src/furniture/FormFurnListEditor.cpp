/*
 * Splits stored hardware names into name and article cells, joins them again, and exchanges the
 * rows with text files. Edit drives the cycle on a local editor: load, run the registered window,
 * write back only on a true answer. The grid is the only state, and its row 0 is the header, which
 * is why the loops start at row 1.
 */
#include "furniture/FormFurnListEditor.h"

#include <string_view>

#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "furniture/FormParamFastenerEditor.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

TFurnListEditorRunner& RunnerRef() {
  static TFurnListEditorRunner runner;
  return runner;
}

// The lead byte gives the number n of continuation bytes, each of which must match 10xxxxxx. D0 9F
// passes with n = 1; CF followed by a space fails, and DecodeTextFile then converts the text from
// CP1251.
bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n;
    if (c < 0x80)
      n = 0;
    else if (c >= 0xC2 && c <= 0xDF)
      n = 1;
    else if ((c >> 4) == 0xE)
      n = 2;
    else if (c >= 0xF0 && c <= 0xF4)
      n = 3;
    else
      return false;
    // The length is tested first, so a sequence cut off by the end of the text is rejected without
    // reading past it.
    for (size_t k = 1; k <= n; ++k)
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

} // namespace

std::string DecodeTextFile(const std::vector<uint8_t>& bytes) {
  std::string_view s(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Tested before the UTF-8 check because the mark is itself well-formed UTF-8: it would pass and
  // stay glued to the first name.
  if (s.size() >= 3 && s.substr(0, 3) == "\xEF\xBB\xBF") return std::string(s.substr(3));
  if (IsValidUtf8(s)) return std::string(s);
  return ConvertCodePage(s, "CP1251", "UTF-8");
}

void SetFurnListEditorRunner(TFurnListEditorRunner runner) {
  RunnerRef() = std::move(runner);
}

TFrmFurnListEditor::TFrmFurnListEditor() : FGrid(2, 2) {
  FGrid.SetCell(0, 0, TranslateStr("Наименование"));
  FGrid.SetCell(1, 0, TranslateStr("Артикул"));
  FGrid.SetColWidth(0, 250);
}

void TFrmFurnListEditor::Load(const std::vector<std::string>& list) {
  FGrid.Clear();
  FGrid.SetRowCount(std::max<int32_t>(2, static_cast<int32_t>(list.size()) + 1));
  for (size_t i = 0; i < list.size(); ++i) {
    auto row = static_cast<int32_t>(i + 1);
    FGrid.SetCell(0, row, ExtractMaterialName(list[i]));
    FGrid.SetCell(1, row, ExtractMaterialArticle(list[i]));
  }
}

void TFrmFurnListEditor::WriteBack(std::vector<std::string>& list) const {
  list.clear();
  for (int32_t r = 1; r < FGrid.RowCount(); ++r)
    if (!FGrid.Cells(0, r).empty()) list.push_back(MakeMaterialName(FGrid.Cells(0, r), FGrid.Cells(1, r)));
}

void TFrmFurnListEditor::AddStoredName(const std::string& storedName) {
  FGrid.AddRow({ExtractMaterialName(storedName), ExtractMaterialArticle(storedName)});
}

void TFrmFurnListEditor::AddCommand() {
  std::string chosen = ChooseHardware();
  if (!chosen.empty()) AddStoredName(chosen);
}

void TFrmFurnListEditor::DeleteCommand() {
  if (FGrid.Row() >= 1 && FGrid.Row() < FGrid.RowCount()) FGrid.DeleteRow(FGrid.Row());
}

void TFrmFurnListEditor::OpenTextFile(const std::string& path) {
  std::string text = DecodeTextFile(ReadFileBytes(path));
  size_t pos = 0;
  // A text ending in a line feed leaves pos equal to its size; that last pass sees an empty line
  // and ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // Trim strips only spaces and tabs, so the carriage return of a CRLF line has to be removed
    // here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = Trim(line);
    if (!line.empty()) AddStoredName(DisplayNameToMaterialName(line));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
}

void TFrmFurnListEditor::SaveTextFile(const std::string& path) const {
  std::string text = "\xEF\xBB\xBF";
  for (int32_t r = 1; r < FGrid.RowCount(); ++r) {
    const std::string& name = FGrid.Cells(0, r);
    const std::string& article = FGrid.Cells(1, r);
    if (name.empty() || article.empty()) continue;
    text += MaterialDisplayName(MakeMaterialName(name, article)) + "\r\n";
  }
  WriteFileAtomically(path, text.data(), text.size());
}

void TFrmFurnListEditor::Resize(int32_t clientWidth) {
  int32_t half = clientWidth / 2;
  FGrid.SetColWidth(0, half);
  // A width of 301 gives 150 and 150, a width of 300 gives 150 and 149.
  FGrid.SetColWidth(1, clientWidth - half - 1);
}

bool TFrmFurnListEditor::Edit(std::vector<std::string>& list) {
  TFrmFurnListEditor editor;
  editor.Load(list);
  if (!RunnerRef() || !RunnerRef()(editor)) return false;
  editor.WriteBack(list);
  return true;
}

} // namespace orv
