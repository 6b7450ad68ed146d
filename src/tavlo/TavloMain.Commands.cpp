// The command texts a host hands over: parameters each ended by "\r",
// checked one by one for their switches ("/DATAFILE=", "/SHABLONFILE=",
// "/J=", "/PRINT_RANGE=", "/N=", "/PRINT_NEXT", "/NOMOVE_DATA", "/SILENT",
// "/FILTER=", "/START", "/CLOSE" or "/STOP"), the grid filter of "/FILTER="
// and the log of every text received.
#include <filesystem>

#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "tavlo/TavloMain.h"
#include "tavlo/TavloText.h"

namespace orv::tavlo {

namespace fs = std::filesystem;

namespace {

// Deletes the switch at the place it was found; false when it is not there.
bool TakeSwitch(std::string& s, const std::string& sw) {
  const size_t at = s.find(sw);
  if (at == std::string::npos) return false;
  s.erase(at, sw.size());
  return true;
}

// A full path: from the root, or with a drive as the hosts write it.
bool IsFullPath(const std::string& s) {
  if (!s.empty() && (s[0] == '/' || s[0] == '\\')) return true;
  return s.find(":\\") != std::string::npos || s.find(":/") != std::string::npos;
}

} // namespace

void TTavloMain::ReadRange(std::string s) {
  const size_t comma = s.find(',');
  NumStart = StrToIntDef(s.substr(0, comma == std::string::npos ? 0 : comma), 0);
  if (comma != std::string::npos) s.erase(0, comma + 1);
  const size_t semicolon = s.find(';');
  CountPrint = StrToIntDef(semicolon == std::string::npos ? s : s.substr(0, semicolon), 1);
}

void TTavloMain::ProcessCommandText(const std::string& text) {
  if (text.empty()) return;
  WriteHandOverLog(text);
  // The parameters end at "\r"; a rest after the last one, which only a
  // sender of its own makes, is taken as one last parameter.
  std::vector<std::string> params;
  size_t start = 0;
  while (start < text.size()) {
    const size_t cr = text.find('\r', start);
    if (cr == std::string::npos) {
      params.push_back(text.substr(start));
      break;
    }
    params.push_back(text.substr(start, cr - start));
    start = cr + 1;
  }
  bool print = false;
  for (std::string s : params) {
    if (TakeSwitch(s, "/DATAFILE=")) LoadDataFile(s);
    if (TakeSwitch(s, "/SHABLONFILE=")) {
      if (OnLoadTemplate) OnLoadTemplate(s);
    }
    if (TakeSwitch(s, "/J=")) {
      LoadDataFile(IsFullPath(s) ? s : FExePath + "/" + s);
      SilentMode = true;
    }
    if (TakeSwitch(s, "/PRINT_RANGE=")) {
      ReadRange(s);
      print = true;
    }
    if (s.find("/N=") != std::string::npos) {
      if (s == "/N=") return;
      TakeSwitch(s, "/N=");
      ReadRange(s);
      print = true;
    }
    if (s.find("/PRINT_NEXT") != std::string::npos) {
      ++NumStart;
      CountPrint = 1;
      print = true;
    }
    if (s.find("/NOMOVE_DATA") != std::string::npos) SetMoveData(false);
    if (s.find("/SILENT") != std::string::npos) SilentMode = true;
    if (s.find("/FILTER=") != std::string::npos) {
      ApplyFilterText(DeleteFirstChars(s, 8));
      s.clear();
    }
    if (s.find("/START") != std::string::npos) {
      if (OnLoadTemplate) OnLoadTemplate(FExePath + "/" + DefaultTemplateName);
    }
    if (s.find("/CLOSE") != std::string::npos || s.find("/STOP") != std::string::npos) {
      if (OnTerminate) OnTerminate();
    }
  }
  if (FGrid.RecordCount() < NumStart) NumStart = 0;
  if (print && OnPrint) OnPrint();
}

void TTavloMain::ApplyFilterText(const std::string& text) {
  TGridFilter& filter = FGrid.Filter();
  filter.Clear();
  std::string f = text;
  const bool hasAnd = f.find("AND") != std::string::npos;
  const bool hasOr = f.find("OR") != std::string::npos;
  TFilterGroup& root = filter.Root;
  root.Op = hasOr ? TFilterOp::foOr : TFilterOp::foAnd;
  if (hasAnd && hasOr) root.Groups.push_back(TFilterGroup{TFilterOp::foAnd, {}, {}});
  auto andGroup = [&]() -> TFilterGroup& { return hasAnd && hasOr ? root.Groups.front() : root; };
  auto addCondition = [&](TFilterGroup& group, const std::string& condition) {
    TFilterCondition c;
    std::string name, value;
    if (const size_t eq = condition.find('='); eq != std::string::npos) {
      name = Trim(condition.substr(0, eq));
      value = Trim(condition.substr(eq + 1));
      c.Equal = true;
    } else if (const size_t ne = condition.find("<>"); ne != std::string::npos) {
      name = Trim(condition.substr(0, ne));
      value = Trim(condition.substr(ne + 2));
      c.Equal = false;
    } else {
      return;
    }
    const TGridColumn* column = FGrid.FindColumnByCaption(name);
    if (!column) return;
    c.Column = column->Id;
    c.Value = value;
    group.Conditions.push_back(c);
  };
  TFilterGroup* previous = &root;
  while (!f.empty()) {
    const size_t a = f.find("AND");
    const size_t o = f.find("OR");
    if (a == std::string::npos && o == std::string::npos) {
      addCondition(*previous, f);
      break;
    }
    if (a != std::string::npos && (o == std::string::npos || a < o)) {
      addCondition(andGroup(), f.substr(0, a));
      f.erase(0, a + 3);
      previous = &andGroup();
    } else {
      addCondition(root, f.substr(0, o));
      f.erase(0, std::min(f.size(), o + 3));
      previous = &root;
    }
  }
  filter.Active = true;
  Focus(0, Rows());
  if (OnFilterChanged) OnFilterChanged();
}

void TTavloMain::WriteHandOverLog(const std::string& text) const {
  if (Trim(text).empty()) return;
  const std::string file = HandOverLogFile();
  std::vector<std::string> lines;
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) {
    try {
      const std::vector<uint8_t> bytes = ReadFileBytes(file);
      lines = SplitLines(AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    } catch (const std::exception&) {
      lines.clear();
    }
  }
  lines.push_back(TodayShortDate() + "  " + text);
  // At most so many lines as the file reads back: the oldest go first.
  std::string joined = JoinLines(lines);
  std::vector<std::string> back = SplitLines(joined);
  if (back.size() > static_cast<size_t>(HandOverLogMaxLines)) {
    back.erase(back.begin(), back.end() - HandOverLogMaxLines);
    joined = JoinLines(back);
  }
  const std::string ansi = Utf8ToAnsi(joined);
  try {
    WriteFileAtomically(file, ansi.data(), ansi.size());
  } catch (const std::exception&) {
    // The log is a trace only: a folder that cannot be written stops no print.
  }
}

} // namespace orv::tavlo
