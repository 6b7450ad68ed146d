/*
 * Turns a layout's images into scheme bytes and back. ParseScheme makes plain entries from the
 * bytes without touching the layout; LoadScheme then empties the layout and passes the entries one
 * at a time to LoadSchemeEntry, which reads the drawing and adds it as an image. Read failures
 * travel through the shared ErrorCode of Drv(), which is cleared again once a failure has been
 * handled. Writing goes from SchemeBytes to an atomic file write in SaveScheme.
 */
#include "druvok/DrvScheme.h"

#include <cmath>
#include <cstring>
#include <exception>

#include "base/LibManager.h"
#include "druvok/DrvGlobals.h"
#include "druvok/DrvLayout.h"
#include "druvok/DrvLdwRead.h"
#include "druvok/DrvOldLib.h"
#include "druvok/DrvTexts.h"
#include "formats/OrvIniFiles.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv::druvok {

namespace {

const char* const SheetSection = "Параметры листа";
const char* const DataSection = "Данные";
const char* const KeyPath = "Путь_";
const char* const KeyScale = "Масштаб_";
const char* const KeyAngle = "Угол_";
const char* const KeyX = "Смещение по Х_";
const char* const KeyY = "Смещение по У_";

template <class T> T Get(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Writes as many bytes as T has, and T comes from the argument: 8 for a double, 4 for an int32_t.
// Changing the type of a TIzo field passed here would therefore change the file format. The caller
// must have grown out far enough beforehand.
template <class T> void Put(std::vector<uint8_t>& out, size_t at, T v) {
  std::memcpy(out.data() + at, &v, sizeof v);
}

// A short string of a field: the length byte, cut at the field.
std::string ShortStrAt(const uint8_t* p, size_t field) {
  const size_t n = std::min<size_t>(p[0], field - 1);
  return AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(p + 1), n));
}

// The cut to 255 bytes in a 256-byte field keeps the length within its one byte. It is made after
// the conversion because the field counts ANSI bytes, not UTF-8 ones.
void PutShortStr(std::vector<uint8_t>& out, size_t at, const std::string& utf8, size_t field) {
  std::string ansi = Utf8ToAnsi(utf8);
  if (ansi.size() > field - 1) ansi.resize(field - 1);
  out[at] = static_cast<uint8_t>(ansi.size());
  std::memcpy(out.data() + at + 1, ansi.data(), ansi.size());
}

bool HasHeader(std::span<const uint8_t> b) {
  return b.size() >= SchemeHeaderBytes && b[0] == 4 && std::memcmp(b.data() + 1, "SXM1", 4) == 0;
}

// Also refuses finite numbers beyond MaxCoordinate in either direction; the caller then leaves out
// the whole entry and goes on with the next.
bool Finite(const TSchemeEntry& e) {
  for (double v : {e.Mstb, e.Ugol, e.SmX, e.SmY})
    if (!std::isfinite(v) || std::fabs(v) > MaxCoordinate) return false;
  return true;
}

void ParseBinary(std::span<const uint8_t> b, size_t from, size_t record, std::vector<TSchemeEntry>& out) {
  // With a header, 948 bytes hold two records (256 + 2 * 296 = 848) and the last 100 bytes are not
  // read.
  for (size_t at = from; at + record <= b.size(); at += record) {
    const uint8_t* r = b.data() + at;
    TSchemeEntry e;
    e.Name = ShortStrAt(r, 256);
    e.Mstb = Get<double>(r + 256);
    e.Ugol = Get<double>(r + 264);
    e.SmX = Get<double>(r + 272);
    e.SmY = Get<double>(r + 280);
    if (record == SchemeRecordBytes) {
      e.AdrLib = Get<int32_t>(r + 288);
      e.DlinLib = Get<int32_t>(r + 292);
    }
    if (Finite(e)) out.push_back(e);
  }
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

bool ParseScheme(std::span<const uint8_t> bytes, const std::string& fileName, std::vector<TSchemeEntry>& entries) {
  entries.clear();
  if (HasHeader(bytes)) {
    ParseBinary(bytes, SchemeHeaderBytes, SchemeRecordBytes, entries);
    return true;
  }
  // The text form: its sheet section and the mark.
  TOvIniFile ini("", TIniEncoding::ieAnsi);
  ini.LoadFromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  if (ini.SectionExists(SheetSection)) {
    if (ini.ReadString(SheetSection, "Схема", "") != "SXT1") return false;
    // The first missing or empty path ends the list, so with Путь_1 and Путь_3 only the first is
    // read. AdrLib and DlinLib have no keys in this form and stay 0.
    for (int32_t n = 1;; ++n) {
      const std::string k = std::to_string(n);
      TSchemeEntry e;
      e.Name = ini.ReadString(DataSection, KeyPath + k, "");
      if (e.Name.empty()) break;
      e.Mstb = ReadIniFloat(ini, DataSection, KeyScale + k, 1);
      e.Ugol = ReadIniFloat(ini, DataSection, KeyAngle + k, 0);
      e.SmX = ReadIniFloat(ini, DataSection, KeyX + k, 0);
      e.SmY = ReadIniFloat(ini, DataSection, KeyY + k, 0);
      if (Finite(e)) entries.push_back(e);
    }
    return true;
  }
  // The headerless binary form is known only by its extension, and holds
  // one whole record at least.
  if (!EndsWith(Lower(fileName), ".sxm") || bytes.size() < OldSchemeRecordBytes) return false;
  // Tried last because the bytes carry no mark of their own. 600 bytes give two records of 288,
  // with 24 left over.
  ParseBinary(bytes, 0, OldSchemeRecordBytes, entries);
  return true;
}

std::vector<uint8_t> SchemeBytes(const TDrvLayout& layout, TSchemeForm form, bool landscape) {
  if (form == TSchemeForm::Binary) {
    std::vector<uint8_t> out(SchemeHeaderBytes, 0);
    PutShortStr(out, 0, "SXM1", SchemeHeaderBytes);
    for (const TIzo& z : layout.MasIzo) {
      if (z.Deleted()) continue;
      const size_t at = out.size();
      // The zero fill leaves the rest of the name field defined after a short name. Records start
      // at 256, 552, 848 and so on.
      out.resize(at + SchemeRecordBytes, 0);
      PutShortStr(out, at, z.ImjIzo, 256);
      Put(out, at + 256, z.Mstb);
      Put(out, at + 264, z.Ugol);
      Put(out, at + 272, z.SmX);
      Put(out, at + 280, z.SmY);
      Put(out, at + 288, z.AdrLib);
      Put(out, at + 292, z.DlinLib);
    }
    return out;
  }
  // The lines in their fixed order, CR LF, in the ANSI code page.
  std::string text;
  auto line = [&text](const std::string& l) { text += l + "\r\n"; };
  line(std::string("[") + SheetSection + "]");
  line("Схема=SXT1");
  line("Размеры листа по Х=" + std::to_string(static_cast<int64_t>(layout.ShirL)));
  line("Размеры листа по У=" + std::to_string(static_cast<int64_t>(layout.VysL)));
  line(landscape ? "Ориентация=альбомная" : "Ориентация=книжная");
  line(std::string("[") + DataSection + "]");
  int32_t n = 0;
  for (const TIzo& z : layout.MasIzo) {
    if (z.Deleted()) continue;
    // Counts only the images written: a number skipped for a deleted image would end the list
    // early in ParseScheme.
    const std::string k = std::to_string(++n);
    line(KeyPath + k + "=" + z.ImjIzo);
    line(KeyScale + k + "=" + FloatToShortStr(z.Mstb));
    line(KeyAngle + k + "=" + FloatToShortStr(z.Ugol));
    line(KeyX + k + "=" + FloatToShortStr(z.SmX));
    line(KeyY + k + "=" + FloatToShortStr(z.SmY));
  }
  const std::string ansi = Utf8ToAnsi(text);
  return std::vector<uint8_t>(ansi.begin(), ansi.end());
}

std::string SaveScheme(const TDrvLayout& layout, const std::string& fileName, TSchemeForm form, bool landscape) {
  // The file gets the extension of its form, so that it loads back as such.
  std::string file = fileName;
  // A dot counts only after the last slash: "plans.v2/list" becomes "plans.v2/list.sxm", while
  // "a/plan.v2" becomes "a/plan.sxm".
  const size_t slash = file.find_last_of("/\\"), dot = file.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) file.resize(dot);
  file += form == TSchemeForm::Binary ? ".sxm" : ".sxt";
  const std::vector<uint8_t> bytes = SchemeBytes(layout, form, landscape);
  WriteFileAtomically(file, bytes.data(), bytes.size());
  return file;
}

bool LoadSchemeEntry(TDrvLayout& layout, const TSchemeEntry& e) {
  TDrvState& g = Drv();
  auto layer = std::make_unique<TOblBufer>();
  int32_t start = e.AdrLib, end = e.DlinLib;
  // The first ">>" splits the name, so any further one belongs to the member's path.
  const size_t old = e.Name.find(">>");
  if (old != std::string::npos) {
    // An old-library member is looked up in the library's member table:
    // its positions there replace those of the record.
    if (!FindOldLibraryMember(e.Name.substr(0, old), e.Name.substr(old + 2), start, end)) {
      g.ErrorCode = 10;
      if (layout.ShowError) layout.ShowError(GetErrorText(10));
      g.ErrorCode = 0;
      return false;
    }
  }
  // The window's zoom is kept across the read and put back whether or not it fails. ErrorCode has
  // to start at 0, as any other value after the read counts as a failure.
  const double zoom = g.KFokno;
  g.ErrorCode = 0;
  try {
    if (old != std::string::npos) {
      ReadDrawingFile(e.Name.substr(0, old), *layer, start, end);
    } else if (IsLibraryPath(e.Name)) {
      if (!layout.ReadLibraryMember(e.Name, *layer)) g.ErrorCode = 9;
    } else {
      ReadDrawingFile(e.Name, *layer, e.AdrLib, e.DlinLib);
    }
  } catch (const std::exception&) {
    g.ErrorCode = 9;
  }
  g.KFokno = zoom;
  g.TekMstb = 1;
  g.Xokno = g.Yokno = 0;
  // The conditions must stay in this order: AddImage takes the layer over, so its count can only
  // be asked before that.
  if (g.ErrorCode != 0 || layer->Count() == 0 ||
      !layout.AddImage(std::move(layer), e.Name, e.SmX, e.SmY, e.Ugol, e.Mstb, start, end)) {
    g.ErrorCode = 0;
    return false;
  }
  // Relies on AddImage putting the new image at the end of MasIzo.
  layout.MakeCurrent(static_cast<int32_t>(layout.MasIzo.size()) - 1);
  layout.RecalcLayout(true);
  if (layout.ShowScaleAngle) layout.ShowScaleAngle(1, 0);
  return true;
}

bool LoadScheme(TDrvLayout& layout, const std::string& fileName) {
  std::vector<TSchemeEntry> entries;
  bool scheme = false;
  try {
    scheme = ParseScheme(ReadFileBytes(fileName), fileName, entries);
  } catch (const std::exception&) {
    scheme = false;
  }
  if (!scheme) {
    Drv().ErrorCode = 9;
    if (layout.ShowError) layout.ShowError(GetErrorText(9));
    Drv().ErrorCode = 0;
    return false;
  }
  layout.DeleteAll();
  layout.ResetLayout();
  layout.BatchLoad = true;
  for (const TSchemeEntry& e : entries) {
    const size_t old = e.Name.find(">>");
    const std::string test = old != std::string::npos ? e.Name.substr(0, old)
                             : IsLibraryPath(e.Name)  ? ExtractLibraryFileName(e.Name)
                                                      : e.Name;
    // Tests the file that holds the drawing: for "lib>>member" the part before ">>". A missing
    // file or a failed entry is passed over, and the scheme still counts as loaded.
    if (FileExists(test)) LoadSchemeEntry(layout, e);
  }
  layout.BatchLoad = false;
  layout.RecalcLayout(true);
  layout.BuildSheets(false);
  // Cleared last, so that any steps recorded while the old images were deleted and the new ones
  // added go as well.
  layout.MasOtkat.Steps.clear();
  layout.MasVozwrat.Steps.clear();
  if (layout.RequestRedraw) layout.RequestRedraw();
  return true;
}

} // namespace orv::druvok
