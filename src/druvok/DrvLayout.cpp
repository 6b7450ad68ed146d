/*
 * Keeps the print layout: images placed on a grid of equal sheets, with loading, deleting,
 * picking, snapping and drawing. Image records and their element layers sit in two parallel lists
 * under the same index. A load adds to both, makes the new image current and runs RecalcLayout,
 * which measures all images, shifts them by whole sheets into the positive quadrant and fits the
 * sheet count. RedrawLayout then builds the sheets and paints images, frame and marks over them,
 * unless BatchLoad holds painting back. Deleted images keep their slot, so the loops here skip
 * them.
 */
#include "druvok/DrvLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <random>
#include <system_error>

#include "base/LibManager.h"
#include "druvok/DrvDosRead.h"
#include "druvok/DrvLdwRead.h"
#include "druvok/DrvTexts.h"

namespace orv::druvok {

namespace {

constexpr uint32_t ColorBlue = 0xFF0000, ColorRed = 0x0000FF, ColorAqua = 0xFFFF00;

std::string ReplaceFirst(std::string s, const std::string& what, const std::string& by) {
  const size_t at = s.find(what);
  if (at != std::string::npos) s.replace(at, what.size(), by);
  return s;
}

// Changes ASCII letters only; the bytes of Cyrillic text pass through unchanged.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A side of one rectangle keeps a part after clipping to the other.
bool SideInside(Pnt a, Pnt b, Pnt min, Pnt max) {
  bool visible = false;
  ClipSegmentToRect(min, max, a, b, visible);
  return visible;
}

// Both directions are needed: an image lying wholly inside a sheet shows only its own sides there,
// while an image larger than the sheet is found only by the sheet's sides.
bool RectsOverlap(Pnt aMin, Pnt aMax, Pnt bMin, Pnt bMax) {
  const auto sides = [](Pnt mn, Pnt mx) {
    return std::array<std::pair<Pnt, Pnt>, 4>{{{{mn.xp, mn.yp}, {mx.xp, mn.yp}},
                                               {{mx.xp, mn.yp}, {mx.xp, mx.yp}},
                                               {{mx.xp, mx.yp}, {mn.xp, mx.yp}},
                                               {{mn.xp, mx.yp}, {mn.xp, mn.yp}}}};
  };
  for (const auto& [a, b] : sides(aMin, aMax))
    if (SideInside(a, b, bMin, bMax)) return true;
  for (const auto& [a, b] : sides(bMin, bMax))
    if (SideInside(a, b, aMin, aMax)) return true;
  return false;
}

// A segment of the layout on the current canvas, clipped to the visible
// window.
void DrawClipped(Pnt a, Pnt b) {
  TDrvState& g = Drv();
  // Without a canvas nothing is drawn, so layout work can run with no window.
  if (!g.CanvasTek) return;
  bool visible = false;
  ClipSegmentToRect(g.OknoMin, g.OknoMax, a, b, visible);
  if (!visible) return;
  const TPixel p1 = ModelToScreen(a.xp, a.yp), p2 = ModelToScreen(b.xp, b.yp);
  g.CanvasTek->MoveTo(p1.x, p1.y);
  g.CanvasTek->LineTo(p2.x, p2.y);
}

} // namespace

// A unique file in a folder of this user only (mode 0700).
std::string PrivateTempFile(const std::string& extension) {
  namespace fs = std::filesystem;
  std::string base = GetTempDir();
  if (base.empty()) base = fs::temp_directory_path().string();
  std::string dir = (fs::path(base) / "orvel-print-XXXXXX").string();
  // mkdtemp writes the final name over the X characters, so it needs a writable copy ending in a
  // zero byte. Only the folder is created; the returned file does not exist yet. An empty result
  // means failure, and otherwise the caller owes a call to RemovePrivateTemp.
  std::vector<char> buf(dir.begin(), dir.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return {};
  return (fs::path(buf.data()) / ("Print" + extension)).string();
}

void RemovePrivateTemp(const std::string& file) {
  std::error_code ec;
  // The file goes first because remove deletes a folder only when it is empty. Errors are dropped,
  // so a file that was never written does no harm here.
  std::filesystem::remove(file, ec);
  std::filesystem::remove(std::filesystem::path(file).parent_path(), ec);
}

std::string ShortDateText(double date) {
  // Days from 30.12.1899 to a civil date.
  const int64_t z = static_cast<int64_t>(std::floor(date)) - 25569 + 719468; // from 1970-01-01
  // Counts in eras of 400 years, 146097 days each, with years that begin on 1 March so that the
  // leap day falls at the end. The second branch makes the division round down for days before the
  // first era.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month 0 is March. For date 25569, doy is 306, which gives mp = 10, d = 1 and m = 1; January
  // belongs to the next civil year, so y goes from 1969 to 1970 and the text is "01.01.1970".
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", static_cast<int>(d), static_cast<int>(m), static_cast<int>(y));
  return buf;
}

// Fills the markers %1 to %5 in turn, one occurrence of each: "%1/%2" with sheet 3 of 12 gives
// "3/12". A marker that the template lacks is simply passed over.
std::string FormatSheetNumber(const std::string& templ, int32_t number, int32_t count, const std::string& order,
                              const std::string& product, const std::string& date) {
  std::string s = ShortStr(templ);
  s = ReplaceFirst(s, "%1", std::to_string(number));
  s = ReplaceFirst(s, "%2", std::to_string(count));
  s = ReplaceFirst(s, "%3", order);
  s = ReplaceFirst(s, "%4", product);
  s = ReplaceFirst(s, "%5", date);
  return ShortStr(s);
}

TDrvLayout::TDrvLayout() {
  Drv().ColorHidden = DrvHiddenColor;
}

int32_t TDrvLayout::ImageCount() const {
  return static_cast<int32_t>(std::count_if(MasIzo.begin(), MasIzo.end(), [](const TIzo& i) { return !i.Deleted(); }));
}

// A new image goes to the right of everything placed so far, level with the lowest edge. The
// extents must be current, so this relies on RecalcLayout having run after the last change.
Pnt TDrvLayout::NextPosition() const {
  if (ImageCount() == 0) return {0, 0};
  return {GabMax.xp, GabMin.yp};
}

void TDrvLayout::UpdateCorners(int32_t index) {
  TIzo& z = MasIzo[static_cast<size_t>(index)];
  Pnt mn, mx;
  // The corners are those of the upright box around the placed image, so a turned image gets a
  // larger box and not turned corners. They run counter-clockwise from the lower left, which makes
  // Ug1 the minimum and Ug3 the maximum.
  ListGabarit(*MasOblIzo[static_cast<size_t>(index)], z.GabIzoMin, mn, mx, z.Placement());
  z.Ug1 = mn;
  z.Ug2 = {mx.xp, mn.yp};
  z.Ug3 = mx;
  z.Ug4 = {mn.xp, mx.yp};
}

void TDrvLayout::AddListEntry(const std::string& name) {
  int32_t highest = -1;
  const std::string prefix = name + "(" + CopyText;
  // Finds the highest copy number in use; the plain name counts as 0 and -1 means the name is new.
  // With the plain name and copies 1 and 4 present, the new entry becomes copy 5, so gaps are not
  // filled.
  for (const std::string& e : ListEntries) {
    if (e == name) {
      highest = std::max(highest, 0);
    } else if (e.size() > prefix.size() + 1 && e.compare(0, prefix.size(), prefix) == 0 && e.back() == ')') {
      const std::string digits = e.substr(prefix.size(), e.size() - prefix.size() - 1);
      if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        highest = std::max(highest, std::atoi(digits.c_str()));
    }
  }
  ListEntries.push_back(highest < 0 ? name : prefix + std::to_string(highest + 1) + ")");
  ListIndex = static_cast<int32_t>(ListEntries.size()) - 1;
}

// Takes over the layer. An empty layer, or one whose elements give no extents, is refused before
// either list changes.
bool TDrvLayout::AddImage(std::unique_ptr<TOblBufer> layer, const std::string& name, double x, double y, double angle,
                          double scale, int32_t adrLib, int32_t dlinLib) {
  if (!layer || layer->Count() == 0) return false;
  Pnt mn, mx;
  layer->Gabarit(mn, mx);
  if (mn.xp > mx.xp || mn.yp > mx.yp) return false; // nothing gives extents
  TIzo z;
  z.ImjIzo = ShortStr(name);
  z.AdrLib = adrLib;
  z.DlinLib = dlinLib;
  z.Mstb = scale;
  z.Ugol = angle;
  z.SmX = z.SmXt = x;
  z.SmY = z.SmYt = y;
  z.GabIzoMin = mn;
  z.GabIzoMax = mx;
  // Layer and record must be appended together, because the same index addresses both, and
  // UpdateCorners reads both.
  MasOblIzo.push_back(std::move(layer));
  MasIzo.push_back(z);
  UpdateCorners(static_cast<int32_t>(MasIzo.size()) - 1);
  AddListEntry(z.ImjIzo);
  return true;
}

bool TDrvLayout::LoadImageFile(const std::string& file, double x, double y, double angle, double scale) {
  TDrvState& g = Drv();
  auto layer = std::make_unique<TOblBufer>();
  // Holds back repainting while the readers run. Both ways out of the function clear it again.
  BatchLoad = true;
  const double zoom = g.KFokno;
  using TReader = void (*)(TOblBufer&, const std::string&);
  const TReader readers[] = {&LoadDrawingFile, &LoadDosSheet, &LoadDosFragment};
  // The readers are tried in a fixed order until one leaves no error. The code and the layer are
  // cleared before each try, so remains of a failed attempt do not mix with the next one.
  for (TReader read : readers) {
    g.ErrorCode = 0;
    layer->AllClear();
    try {
      read(*layer, file);
    } catch (const std::exception&) {
      // An exception becomes an error code, so it counts as a failed try and the loop goes on to
      // the next reader.
      g.ErrorCode = 8;
    }
    if (g.ErrorCode == 0) break;
  }
  // The zoom belongs to the window, so whatever a reader did to it is undone, also after a
  // failure.
  g.KFokno = zoom;
  // A file that reads without error but holds no elements fails as well, though without a message.
  if (g.ErrorCode != 0 || layer->Count() == 0) {
    if (g.ErrorCode != 0 && ShowError) ShowError(GetErrorText(g.ErrorCode));
    BatchLoad = false;
    return false;
  }
  g.TekMstb = 1;
  g.Xokno = g.Yokno = 0;
  BatchLoad = false;
  std::string name = file;
  // A pending name serves one image and is then cleared, so that the next file gets its own path
  // as its name. The switch "/R" is not a name.
  if (!PendingName.empty() && PendingName != "/R") {
    name = PendingName;
    PendingName.clear();
  }
  return AddImage(std::move(layer), name, x, y, angle, scale);
}

bool TDrvLayout::OpenFile(const std::string& file) {
  const Pnt at = NextPosition();
  if (!LoadImageFile(file, at.xp, at.yp, 0, 1)) {
    // LoadImageFile has already reported the error, so the code is cleared and does not affect
    // later work.
    Drv().ErrorCode = 0;
    return false;
  }
  const int32_t index = static_cast<int32_t>(MasIzo.size()) - 1;
  MakeCurrent(index);
  // RecalcLayout may shift images by whole sheets, so the addition is recorded only after it, with
  // the final position.
  RecalcLayout(true);
  if (ShowScaleAngle) ShowScaleAngle(1, 0);
  RecordAddition(index);
  return true;
}

namespace {

// "*Библиотека Чертежей ОРВЕЛ*" in the files' code page.
constexpr char OldLibraryMark[] = "*\xC1\xE8\xE1\xEB\xE8\xEE\xF2\xE5\xEA\xE0 \xD7\xE5\xF0\xF2\xE5\xE6\xE5\xE9 "
                                  "\xCE\xD0\xC2\xC5\xCB*";

// The first short string of a file is the old-library mark.
bool IsOldLibrary(const std::string& file) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  unsigned char head[256] = {};
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  const size_t len = sizeof OldLibraryMark - 1;
  // The file begins with a length byte followed by the text. The count test keeps a shorter file
  // from matching on the zeros that fill the rest of the buffer.
  return n >= 1 + len && head[0] == len && std::memcmp(head + 1, OldLibraryMark, len) == 0;
}

} // namespace

TDrvLayout::TOpenRoute TDrvLayout::OpenAnyFile(const std::string& file, bool fromParameter, bool placeAll) {
  std::error_code ec;
  // The order of the tests decides the route: existence, then the ".bln" extension, then the mark
  // inside the file, and a drawing last. An old library is thus recognised by its contents,
  // whatever its extension.
  if (!std::filesystem::is_regular_file(file, ec)) {
    // A missing file is reported only when it was not passed as a parameter; then the returned
    // route is the sole sign.
    if (!fromParameter && ShowError) ShowError(GetErrorText(10));
    return TOpenRoute::Missing;
  }
  if (EndsWith(Lower(file), ".bln")) {
    if (ShowLibraryWindow) ShowLibraryWindow(file);
    return TOpenRoute::Library;
  }
  if (IsOldLibrary(file)) {
    StoreFileDir(LibrariesDir, 255, file);
    if (ShowOldLibraryPicker) ShowOldLibraryPicker(file, placeAll);
    return TOpenRoute::OldLibrary;
  }
  return OpenFile(file) ? TOpenRoute::Image : TOpenRoute::Failed;
}

bool TDrvLayout::OpenLibraryMember(const std::string& path, int32_t mode) {
  const std::string lower = Lower(path);
  if (!EndsWith(lower, ".ldw") && !EndsWith(lower, ".frw")) return false;
  const std::string library = ExtractLibraryFileName(path), inner = ExtractLibraryInnerPath(path);
  if (library.empty() || inner.empty() || !ExtractLibraryMember) return false;
  // The temporary copy keeps the member's extension; the test above guarantees at least four
  // characters.
  const std::string temp = PrivateTempFile(path.substr(path.size() - 4));
  if (temp.empty()) return false;
  if (!ExtractLibraryMember(library, inner, temp)) {
    RemovePrivateTemp(temp);
    return false;
  }
  // Mode -1 ends after the extraction: the layout stays as it was and the result is false.
  if (mode == -1) {
    RemovePrivateTemp(temp);
    return false;
  }
  TDrvState& g = Drv();
  const uint8_t remember = g.RememberPaths;
  // Switched off only while the temporary copy is loaded, as that path is removed right
  // afterwards.
  g.RememberPaths = 0;
  const Pnt at = NextPosition();
  const std::string saved = PendingName;
  // Makes the image carry its path in the library and not that of the temporary copy.
  // LoadImageFile clears the name when it uses it, so the former value is put back below.
  PendingName = path;
  const bool ok = LoadImageFile(temp, at.xp, at.yp, 0, 1);
  PendingName = saved;
  g.RememberPaths = remember;
  RemovePrivateTemp(temp);
  if (!ok) return false;
  const int32_t index = static_cast<int32_t>(MasIzo.size()) - 1;
  MakeCurrent(index);
  // Keeps RecalcLayout from painting, because the mode decides what follows: 0 repaints, 1
  // arranges the images one to a sheet, and other values leave the painting to the caller.
  BatchLoad = true;
  RecalcLayout(false);
  RecordAddition(index);
  BatchLoad = false;
  if (mode == 0) RedrawLayout(false);
  if (mode == 1) ArrangeEach();
  return true;
}

bool TDrvLayout::ReadLibraryMember(const std::string& path, TOblBufer& layer) {
  const std::string lower = Lower(path);
  if (!EndsWith(lower, ".ldw") && !EndsWith(lower, ".frw")) return false;
  const std::string library = ExtractLibraryFileName(path), inner = ExtractLibraryInnerPath(path);
  if (library.empty() || inner.empty() || !ExtractLibraryMember) return false;
  const std::string temp = PrivateTempFile(path.substr(path.size() - 4));
  if (temp.empty()) return false;
  // Removes the temporary copy on every way out, including an exception from ReadDrawingFile,
  // which is not caught here and reaches the caller.
  struct TRemove {
    std::string File;
    ~TRemove() { RemovePrivateTemp(File); }
  } remove{temp};
  if (!ExtractLibraryMember(library, inner, temp)) return false;
  ReadDrawingFile(temp, layer, 0, 0);
  return true;
}

bool TDrvLayout::LoadOldLibraryMember(const std::string& library, const std::string& member, int32_t start, int32_t end,
                                      bool noArrangement, int32_t count) {
  TDrvState& g = Drv();
  const Pnt at = NextPosition();
  auto layer = std::make_unique<TOblBufer>();
  const bool formerBatch = BatchLoad;
  BatchLoad = true;
  const double zoom = g.KFokno;
  g.ErrorCode = 0;
  try {
    // Reads one member straight out of the library file, with start and end as its bounds;
    // AddImage stores the same two numbers in the image record.
    ReadDrawingFile(library, *layer, start, end);
  } catch (const std::exception&) {
    g.ErrorCode = 9;
  }
  g.KFokno = zoom;
  g.TekMstb = 1;
  g.Xokno = g.Yokno = 0;
  BatchLoad = formerBatch;
  if (g.ErrorCode != 0 || layer->Count() == 0 ||
      !AddImage(std::move(layer), library + ">>" + member, at.xp, at.yp, 0, 1, start, end)) {
    // Unlike OpenFile, a failure here shows no message and leaves code 9 set for the caller.
    g.ErrorCode = 9;
    return false;
  }
  MakeCurrent(static_cast<int32_t>(MasIzo.size()) - 1);
  BatchLoad = true;
  RecalcLayout(true);
  // After a member with any other count BatchLoad stays set, so a run of members is painted once,
  // by the call that passes 1.
  if (count == 1) {
    BatchLoad = false;
    if (noArrangement)
      RedrawLayout(false);
    else
      ArrangeEach();
    if (ShowScaleAngle) ShowScaleAngle(1, 0);
  }
  return true;
}

void TDrvLayout::MoveImage(int32_t index, double dx, double dy) {
  TIzo& z = MasIzo[static_cast<size_t>(index)];
  if (z.Deleted()) return;
  // A move does not change the size, so the corners are shifted without measuring the layer again.
  // SmX and SmY are left alone here; the callers that shift the whole layout add the same distance
  // to them.
  for (Pnt* p : {&z.Ug1, &z.Ug2, &z.Ug3, &z.Ug4}) {
    p->xp += dx;
    p->yp += dy;
  }
  z.SmXt += dx;
  z.SmYt += dy;
}

void TDrvLayout::RecalcLayout(bool redraw) {
  (void)redraw;
  // With no images the extents are those of a single sheet.
  GabMin = {0, 0};
  GabMax = {ShirL, VysL};
  bool any = false;
  for (const TIzo& z : MasIzo) {
    if (z.Deleted()) continue;
    if (!any) {
      GabMin = z.Ug1;
      GabMax = z.Ug3;
      any = true;
    }
    GabMin = {std::min(GabMin.xp, z.Ug1.xp), std::min(GabMin.yp, z.Ug1.yp)};
    GabMax = {std::max(GabMax.xp, z.Ug3.xp), std::max(GabMax.yp, z.Ug3.yp)};
  }
  bool rebuild = false;
  if (any) {
    double e = 0, f = 0;
    // The shift is a whole number of sheets, so an image keeps its place relative to the sheet
    // borders: a left edge at -50 on sheets 210 wide moves by 210 to 160.
    if (GabMin.xp < 0) e = std::ceil(-GabMin.xp / ShirL) * ShirL;
    if (GabMin.yp < 0) f = std::ceil(-GabMin.yp / VysL) * VysL;
    if (e > 0 || f > 0) {
      for (size_t i = 0; i < MasIzo.size(); ++i) {
        if (MasIzo[i].Deleted()) continue;
        MoveImage(static_cast<int32_t>(i), e, f);
        MasIzo[i].SmX += e;
        MasIzo[i].SmY += f;
      }
      GabMin = {GabMin.xp + e, GabMin.yp + f};
      GabMax = {GabMax.xp + e, GabMax.yp + f};
      rebuild = true;
    }
  }
  // Compares with the former sheet counts, so it must come before they are replaced below.
  if (KolX * ShirL < GabMax.xp || KolY * VysL < GabMax.yp) rebuild = true;
  int32_t cols = 1, rows = 1;
  FitSheetCount(cols, rows);
  if (cols != KolX || rows != KolY) rebuild = true;
  KolX = cols;
  KolY = rows;
  // Batch loading changes the counts without building sheets, so the list itself is checked as
  // well.
  if (MasLst.size() != static_cast<size_t>(KolX) * static_cast<size_t>(KolY)) rebuild = true;
  // Sheets that are rebuilt lose the user's choice of which to print; they are kept when the grid
  // has not changed.
  if (!BatchLoad) RedrawLayout(!rebuild);
}

void TDrvLayout::FitSheetCount(int32_t& columns, int32_t& rows) {
  if (ImageCount() == 0) {
    columns = rows = 1;
    return;
  }
  // At most MaxSheetsPerSide sheets a side: the coordinates of a damaged
  // file would otherwise ask for more sheets than memory holds.
  const auto count = [](double extent, double size) {
    const double q = extent / size;
    // Written as a negation so that a value that is not a number also ends here, before the
    // conversion to an integer.
    if (!(q < MaxSheetsPerSide)) return MaxSheetsPerSide;
    if (!(q > 0)) return 1;
    const double t = std::trunc(q);
    int32_t n = static_cast<int32_t>(t);
    // An overhang under a thousandth of a sheet needs no further sheet: 420.1 on 210 gives 2.0005
    // and 2 sheets, while 421 gives 2.0048 and 3.
    if (std::fabs(q - t) > 0.001) ++n;
    return std::max(n, 1);
  };
  columns = count(GabMax.xp, ShirL);
  rows = count(GabMax.yp, VysL);
  int32_t i = 0, j = 0;
  // Counts the empty columns left of all images: with sheets 210 wide and a left edge at 430, two
  // are dropped and everything moves 420 to the left.
  while (i + 1 <= columns && (i + 1) * ShirL <= GabMin.xp)
    ++i;
  while (j + 1 <= rows && (j + 1) * VysL <= GabMin.yp)
    ++j;
  // At least one column and one row stay (images of no width or height on
  // a sheet boundary would otherwise take the last one away).
  i = std::min(i, columns - 1);
  j = std::min(j, rows - 1);
  if (i > 0 || j > 0) {
    columns -= i;
    rows -= j;
    const double dx = -i * ShirL, dy = -j * VysL;
    for (size_t k = 0; k < MasIzo.size(); ++k) {
      if (MasIzo[k].Deleted()) continue;
      MoveImage(static_cast<int32_t>(k), dx, dy);
      MasIzo[k].SmX += dx;
      MasIzo[k].SmY += dy;
    }
    GabMin = {GabMin.xp + dx, GabMin.yp + dy};
    GabMax = {GabMax.xp + dx, GabMax.yp + dy};
  }
}

bool TDrvLayout::SheetPrinted(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(MasLst.size())) return false;
  const TLst& l = MasLst[static_cast<size_t>(index)];
  // A sheet must be selected by the user and, when empty sheets are marked, also have something on
  // it.
  return l.Pechat == 1 && (l.Zapoln == 1 || !MarkEmpty);
}

// Brings the filled marks up to date and returns the total that the captions show as the sheet
// count.
int32_t TDrvLayout::MarkEmptySheets() {
  int32_t toPrint = 0;
  for (TLst& l : MasLst) {
    l.Zapoln = 0;
    if (Drv().SheetNumbering.NumberEmptySheets) {
      for (const TIzo& z : MasIzo)
        if (!z.Deleted() && RectsOverlap(z.Ug1, z.Ug3, {l.X1, l.Y1}, {l.X2, l.Y2})) {
          l.Zapoln = 1;
          break;
        }
    }
    if (l.Zapoln == 1 || !MarkEmpty) ++toPrint;
  }
  return toPrint;
}

std::string TDrvLayout::SheetNumberText(int32_t number, int32_t count) const {
  const TSheetNumbering& n = Drv().SheetNumbering;
  return FormatSheetNumber(n.Caption, number, count, n.Order, n.Product, ShortDateText(n.Date));
}

Pnt TDrvLayout::NumberPosition(const TLst& sheet, double pixMMX, double pixMMY, int32_t textWidthPx) const {
  const TSheetNumbering& n = Drv().SheetNumbering;
  // Points to millimetres: size / 72 inch; the device's pixels per inch and
  // per millimetre cancel out.
  const double ppi = pixMMY * 25.4;
  // The text height in millimetres plus a margin of 3: size 12 gives 12 * 25.4 / 72 = 4.23, so h
  // is 7.23.
  const double h = std::fabs(n.FontSize * ppi / 72.0 / pixMMY) + 3;
  Pnt p;
  p.yp = n.Position == 1 ? sheet.Y2 - 3 : sheet.Y1 + h;
  if (n.Alignment == 1)
    p.xp = sheet.X2 - textWidthPx / pixMMX - 3;
  else if (n.Alignment == 2)
    p.xp = sheet.X1 + (sheet.X2 - sheet.X1) / 2;
  else
    p.xp = sheet.X1 + 3;
  return p;
}

void TDrvLayout::BuildSheets(bool keep) {
  TDrvState& g = Drv();
  IDrvCanvas* c = g.CanvasTek;
  if (c && g.PaintBoxTek)
    g.PaintBoxTek->Canvas().FillRect(0, 0, g.PaintBoxTek->Width(), g.PaintBoxTek->Height(), g.PaintBoxTek->Color());
  if (c) {
    c->SetPen(ColorBlue, 1, TDrvPenMode::Copy);
    c->SetPenDotted(true);
  }
  const size_t count = static_cast<size_t>(KolX) * static_cast<size_t>(KolY);
  // The old sheets are kept only when their number still fits the grid. New ones are appended row
  // by row from the bottom, so a sheet's index is row * KolX + column, which the drawing below
  // relies on.
  if (!keep || MasLst.size() != count) {
    TMaslst old;
    old.swap(MasLst);
    for (int32_t r = 0; r < KolY; ++r)
      for (int32_t col = 0; col < KolX; ++col) {
        TLst l;
        l.X1 = col * ShirL;
        l.X2 = (col + 1) * ShirL;
        l.Y1 = r * VysL;
        l.Y2 = (r + 1) * VysL;
        l.NomX = l.X1;
        l.NomY = l.Y1;
        MasLst.push_back(l);
      }
  }
  if (c) {
    for (int32_t r = 0; r < KolY; ++r)
      for (int32_t col = 0; col < KolX; ++col) {
        const TLst& l = MasLst[static_cast<size_t>(r * KolX + col)];
        const Pnt a{l.X1, l.Y1}, b{l.X2, l.Y1}, cc{l.X2, l.Y2}, d{l.X1, l.Y2};
        DrawClipped(d, cc);              // top
        DrawClipped(b, cc);              // right
        // Neighbouring sheets share a border, and each sheet draws its top and right side. Bottom
        // and left sides are added in the first row and column alone, so no border is drawn twice.
        if (r == 0) DrawClipped(a, b);   // bottom
        if (col == 0) DrawClipped(a, d); // left
      }
  }
  const int32_t toPrint = MarkEmptySheets();
  const TSheetNumbering& n = g.SheetNumbering;
  if (n.On && MasLst.size() > 1) {
    // Starts one below the first number because the counter is raised before use. Sheets that are
    // not filled are skipped without using up a number.
    int32_t number = n.FirstNumber - 1;
    const int32_t size = static_cast<int32_t>(std::trunc(n.FontSize * g.KFokno));
    for (TLst& l : MasLst) {
      if (l.Zapoln != 1) continue;
      ++number;
      l.NomText = SheetNumberText(number, toPrint);
      // Text and position are worked out without a canvas too, with width 0; only the drawing
      // needs a canvas and a size that has not shrunk to zero with the zoom.
      const int32_t w = c ? c->TextWidth(l.NomText, n.FontName, size) : 0;
      const Pnt p = NumberPosition(l, g.PixMMX * g.KFokno, g.PixMMY * g.KFokno, w);
      l.NomX = p.xp;
      l.NomY = p.yp;
      if (c && size > 0) {
        const TPixel px = ModelToScreen(p.xp, p.yp);
        c->TextOut(px.x, px.y, l.NomText, n.FontName, size);
      }
    }
  }
  if (c) c->SetPenDotted(false);
}

void TDrvLayout::DrawFrame(int32_t index) {
  IDrvCanvas* c = Drv().CanvasTek;
  if (!c || index < 0 || index >= static_cast<int32_t>(MasIzo.size()) || MasIzo[static_cast<size_t>(index)].Deleted())
    return;
  const TIzo& z = MasIzo[static_cast<size_t>(index)];
  // In this pen mode a second drawing of the same frame removes the first, which MakeCurrent uses
  // to move the frame without repainting the layout.
  c->SetPen(ColorAqua, 3, TDrvPenMode::NotXor);
  DrawClipped(z.Ug1, z.Ug2);
  DrawClipped(z.Ug2, z.Ug3);
  DrawClipped(z.Ug3, z.Ug4);
  DrawClipped(z.Ug4, z.Ug1);
  c->SetPen(0, 1, TDrvPenMode::Copy);
}

void TDrvLayout::RedrawLayout(bool keep) {
  // Comes first because it clears the paint box; images, frame and crosses are then laid over the
  // sheets.
  BuildSheets(keep);
  IDrvCanvas* c = Drv().CanvasTek;
  if (ImageCount() == 0 || !c) return;
  for (size_t i = 0; i < MasIzo.size(); ++i)
    DrawImage(false, static_cast<int32_t>(i), true);
  DrawFrame(TekIzo);
  for (const TLst& l : MasLst) {
    // An excluded sheet gets a solid red cross and an empty one a dotted blue cross; exclusion
    // wins when both hold.
    const bool excluded = l.Pechat == 0, empty = l.Zapoln == 0 && MarkEmpty;
    if (!excluded && !empty) continue;
    c->SetPen(excluded ? ColorRed : ColorBlue, 1, TDrvPenMode::NotXor);
    c->SetPenDotted(!excluded);
    DrawClipped({l.X1, l.Y1}, {l.X2, l.Y2});
    DrawClipped({l.X1, l.Y2}, {l.X2, l.Y1});
  }
  c->SetPenDotted(false);
  c->SetPen(0, 1, TDrvPenMode::Copy);
}

void TDrvLayout::DrawImage(bool toBuffer, int32_t index, bool draw) {
  if (index < 0 || index >= static_cast<int32_t>(MasIzo.size())) return;
  const TIzo& z = MasIzo[static_cast<size_t>(index)];
  if (z.Deleted()) return;
  if (SetLineWidths) SetLineWidths();
  Drv().ColorHidden = DrvHiddenColor;
  const TPlacement placement = z.Placement();
  const TOblBufer& layer = *MasOblIzo[static_cast<size_t>(index)];
  TDrvState& g = Drv();
  for (int32_t k = 0; k < layer.Count(); ++k) {
    TElement* e = layer.Item(k);
    // Elements not marked visible are left out when printing but still reach Draw on the screen.
    if (Printing && !e->widim) continue;
    if (e->nom != ekText || toBuffer || !g.CanvasTek) {
      e->Draw(toBuffer, z.GabIzoMin, draw, placement);
      continue;
    }
    // A text (of a DOS drawing) leaves its placed strokes in the scratch
    // buffer without painting them: they are painted from there.
    if (!g.ScratchBufer) g.ScratchBufer = std::make_unique<TOblBufer>(1000);
    g.ScratchBufer->AllClear();
    e->Draw(false, z.GabIzoMin, draw, placement);
    const TOblBufer& strokes = *g.ScratchBufer;
    // The strokes already carry the placement of the text, so they are drawn with a zero origin
    // and a default placement; the image's own would be applied twice.
    for (int32_t i = 0; i < strokes.Count(); ++i)
      strokes.Item(i)->Draw(false, {0, 0}, draw, TPlacement{});
    g.ScratchBufer->AllClear();
  }
}

void TDrvLayout::MakeCurrent(int32_t index) {
  // Index -1 is allowed and means no current image. The old frame must be drawn over before TekIzo
  // changes, since afterwards its index is lost.
  if (index == TekIzo) return;
  DrawFrame(TekIzo);
  TekIzo = index;
  DrawFrame(TekIzo);
  if (index < 0) return;
  const TIzo& z = MasIzo[static_cast<size_t>(index)];
  if (ShowScaleAngle) ShowScaleAngle(z.Mstb, z.Ugol);
  const auto it = std::find(ListEntries.begin(), ListEntries.end(), z.ImjIzo);
  if (it != ListEntries.end()) ListIndex = static_cast<int32_t>(it - ListEntries.begin());
}

void TDrvLayout::ChooseListEntry(const std::string& entry) {
  for (size_t i = 0; i < MasIzo.size(); ++i)
    if (!MasIzo[i].Deleted() && MasIzo[i].ImjIzo == entry) {
      if (static_cast<int32_t>(i) != TekIzo) MakeCurrent(static_cast<int32_t>(i));
      return;
    }
}

int32_t TDrvLayout::SheetAtPoint(Pnt p) const {
  // A single sheet takes every point, even one outside its borders.
  if (MasLst.size() == 1) return 0;
  for (size_t i = 0; i < MasLst.size(); ++i) {
    const TLst& l = MasLst[i];
    // The borders belong to the sheet, so a point on a shared one goes to the lower index, the
    // left or lower sheet.
    if (l.X1 <= p.xp && p.xp <= l.X2 && l.Y1 <= p.yp && p.yp <= l.Y2) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t TDrvLayout::ImageAtPoint(Pnt p) const {
  int32_t best = -1;
  double bestDistance = SnapStartDistance;
  for (size_t i = 0; i < MasIzo.size(); ++i) {
    const TIzo& z = MasIzo[i];
    if (z.Deleted()) continue;
    if (p.xp < z.Ug1.xp || p.xp > z.Ug3.xp || p.yp < z.Ug1.yp || p.yp > z.Ug3.yp) continue;
    // Inside the rectangle every side has the foot of the perpendicular.
    const double d = std::min({p.xp - z.Ug1.xp, z.Ug3.xp - p.xp, p.yp - z.Ug1.yp, z.Ug3.yp - p.yp});
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

namespace {
// Tests the corners and the middles of the sides. The best point and its distance are carried from
// call to call, so one search can cover several rectangles.
void SnapRect(Pnt p, Pnt mn, Pnt mx, Pnt& best, double& bestDistance) {
  const double cx = (mn.xp + mx.xp) / 2, cy = (mn.yp + mx.yp) / 2;
  const Pnt points[] = {{mn.xp, mn.yp}, {mx.xp, mn.yp}, {mx.xp, mx.yp}, {mn.xp, mx.yp},
                        {cx, mn.yp},    {mx.xp, cy},    {cx, mx.yp},    {mn.xp, cy}};
  for (const Pnt& q : points) {
    const double d = std::hypot(q.xp - p.xp, q.yp - p.yp);
    if (d < bestDistance) {
      bestDistance = d;
      best = q;
    }
  }
}
} // namespace

Pnt TDrvLayout::SnapToImages(Pnt p) const {
  Pnt best = p;
  double d = SnapStartDistance;
  for (size_t i = 0; i < MasIzo.size(); ++i) {
    // The image being dragged is skipped, or it would snap to its own corners. With no point near
    // enough, p comes back unchanged.
    if (MasIzo[i].Deleted() || (DragArmed && static_cast<int32_t>(i) == TekIzo)) continue;
    SnapRect(p, MasIzo[i].Ug1, MasIzo[i].Ug3, best, d);
  }
  return best;
}

Pnt TDrvLayout::SnapToSheets(Pnt p) const {
  Pnt best = p;
  double d = SnapStartDistance;
  for (const TLst& l : MasLst)
    SnapRect(p, {l.X1, l.Y1}, {l.X2, l.Y2}, best, d);
  return best;
}

void TDrvLayout::ArrangeEach() {
  // A command set from outside takes the place of the direct arrangement.
  if (ArrangeEachCommand)
    ArrangeEachCommand();
  else
    ArrangeEachOnSheet(false);
}

void TDrvLayout::RecordAddition(int32_t index) {
  RecordUndo(MasOtkat, 1, index, true);
  RecordUndo(MasOtkat, 1, index, false);
  if (RecordAdded) RecordAdded(index);
}

void TDrvLayout::DeleteAll() {
  // Undo and redo steps refer to images by index, so they go together with the lists. TekIzo is
  // reset before RecalcLayout, whose repaint draws the current frame.
  MasOtkat.Steps.clear();
  MasVozwrat.Steps.clear();
  MasIzo.clear();
  MasOblIzo.clear();
  ListEntries.clear();
  ListIndex = -1;
  TekIzo = -1;
  RecalcLayout(true);
}

void TDrvLayout::DeleteImage(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(MasIzo.size())) return;
  const std::string name = MasIzo[static_cast<size_t>(index)].ImjIzo;
  // An empty name marks the image as deleted. The record and its layer stay in their lists, so the
  // indexes of the other images, also those in the undo steps, remain valid.
  MasIzo[static_cast<size_t>(index)].ImjIzo.clear();
  const auto it = std::find(ListEntries.begin(), ListEntries.end(), name);
  if (it != ListEntries.end()) ListEntries.erase(it);
  ListIndex = ListEntries.empty() ? -1 : 0;
  if (TekIzo == index) {
    // The first remaining image becomes current, or none; the repaint from RecalcLayout shows its
    // frame.
    TekIzo = -1;
    for (size_t i = 0; i < MasIzo.size(); ++i)
      if (!MasIzo[i].Deleted()) {
        TekIzo = static_cast<int32_t>(i);
        break;
      }
  }
  RecalcLayout(true);
}

} // namespace orv::druvok
