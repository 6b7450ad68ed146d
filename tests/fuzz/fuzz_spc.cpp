// Feeds arbitrary bytes to the specification table as a ".spc" file: a
// refused file leaves the table alone; a read one has a row for every row
// line, writes back and reads again as the same rows (when its cells
// survive the code page and hold no tab), keeps its filled rows through
// sorting, and every cell wraps into lines that together hold the same
// non-blank characters.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "commands2d/FormSpecif.h"
#include "platform/CodePages.h"

namespace {

std::vector<orv::TSpecRow> FilledRows(const orv::TFormSpecif& f) {
  std::vector<orv::TSpecRow> rows;
  for (int32_t i = 1; i < f.RowCount(); ++i)
    if (orv::RowFilled(f.Cells[static_cast<size_t>(i)])) rows.push_back(f.Cells[static_cast<size_t>(i)]);
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::string NonBlank(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c != ' ') r += c;
  return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TFormSpecif form;
  form.Cells[1][orv::scName] = "до";
  const std::span<const uint8_t> bytes(data, size);
  if (!form.LoadFromBytes(bytes)) {
    if (form.Cells[1][orv::scName] != "до" || form.RowCount() != orv::TFormSpecif::DefaultRowCount) __builtin_trap();
    return 0;
  }
  orv::TSpcFile file;
  if (!orv::ParseSpcFile(bytes, file)) __builtin_trap();
  if (form.RowCount() < static_cast<int32_t>(file.Rows.size()) + 1) __builtin_trap();
  const int32_t last = form.LastFilledRow();
  if (last > static_cast<int32_t>(file.Rows.size())) __builtin_trap();

  bool plain = true;
  for (int32_t i = 1; i <= last && plain; ++i)
    for (const std::string& cell : form.Cells[static_cast<size_t>(i)])
      if (cell.find('\t') != std::string::npos || orv::AnsiToUtf8(orv::Utf8ToAnsi(cell)) != cell) plain = false;
  const std::vector<uint8_t> written = orv::SpcFileBytes(form.Cells, last);
  orv::TFormSpecif again;
  if (!again.LoadFromBytes(written) || again.VersTabl != 60) __builtin_trap();
  if (plain) {
    if (again.LastFilledRow() != last) __builtin_trap();
    for (int32_t i = 1; i <= last; ++i)
      if (again.Cells[static_cast<size_t>(i)] != form.Cells[static_cast<size_t>(i)]) __builtin_trap();
    if (orv::SpcFileBytes(again.Cells, again.LastFilledRow()) != written) __builtin_trap();
  }

  const std::vector<orv::TSpecRow> before = FilledRows(form);
  form.SpeedButtonSortClick();
  if (FilledRows(form) != before) __builtin_trap();

  const int32_t limit = size ? 1 + data[0] % 40 : 20;
  for (int32_t i = 1; i <= std::min(last, 50); ++i)
    for (const std::string& cell : form.Cells[static_cast<size_t>(i)]) {
      const std::vector<std::string> lines = orv::WrapSpecText(cell, limit);
      std::string joined;
      for (const std::string& l : lines)
        joined += l;
      if (NonBlank(joined) != NonBlank(cell)) __builtin_trap();
      if (lines.size() > cell.size() + 1) __builtin_trap();
    }
  return 0;
}
