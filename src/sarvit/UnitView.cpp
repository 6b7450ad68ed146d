/*
 * Loads drawings into an element buffer and shows them through a movable, zoomable window, with
 * helpers for file names, masks and starting the print program. The window's position, zoom and
 * size live in the global state returned by Drv(), not in the view, so code that changes them must
 * call UpdateWindowBounds afterwards. TViewAction brackets a piece of work: it puts the view's
 * kept values back into that state and stores them again at the end. SetAreaSize has to supply the
 * window size before fitting or zooming gives meaningful results. Loading ends in FitAll on
 * success, and Redraw paints the buffer.
 */
#include "sarvit/UnitView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/Localization.h"
#include "druvok/DrvDosRead.h"
#include "druvok/DrvLdwRead.h"
#include "druvok/DrvTexts.h"
#include "druvok/TypeEl.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "platform/Processes.h"
#include "platform/StrUtils.h"

namespace orv::sarvit {

using namespace druvok;
namespace fs = std::filesystem;

namespace {

std::string Upper(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string Lower(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(path), ec);
}

} // namespace

bool IsProgramFile(const std::string& file) {
  const std::string ext = Upper(ExtractFileExt(file));
  return ext == ".EXE" || ext == ".DLL" || ext == ".COM";
}

bool IsFurnitureLibrary(const std::string& file) {
  return Upper(ExtractFileExt(file)) == ".BLN";
}

bool IsOldLibraryFile(const std::string& file) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  unsigned char head[256] = {};
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  if (n == 0) return false;
  // The first byte is the length of the text that follows. It is capped by what was read: with 5
  // bytes in the file and a length byte of 20, only 4 characters are compared.
  const size_t len = std::min<size_t>(head[0], n - 1);
  const std::string text(reinterpret_cast<const char*>(head + 1), len);
  return text == Utf8ToAnsi(OldLibrarySignature);
}

std::string FileLineTarget(const std::string& typed, const std::string& currentFolder) {
  std::string name = Trim(typed);
  if (name.empty()) return {};
  // Only ".ldw" counts as an extension already given: "plan" becomes "plan.ldw" and "plan.frw"
  // becomes "plan.frw.ldw". The folder is put in front as it is, so it must end with its
  // separator.
  if (Lower(ExtractFileExt(name)) != ".ldw") name += ".ldw";
  return currentFolder + name;
}

void SplitFileMask(const std::string& mask, std::string& first, std::string& second) {
  const size_t semi = mask.find(';');
  if (semi == std::string::npos) {
    first = mask;
    second.clear();
    return;
  }
  // "*.ldw;*.frw" gives "*.ldw" and "*.frw"; the second part is cut to 10 characters. The mask
  // must not be the same string as first, which is overwritten before the mask is read again.
  first = mask.substr(0, semi);
  second = mask.substr(semi + 1, 10);
}

bool MatchesMask(const std::string& name, const std::string& pattern) {
  const std::string n = Lower(name), p = Lower(pattern);
  // Iterative wildcard match with back-tracking to the last "*".
  size_t i = 0, j = 0, star = std::string::npos, mark = 0;
  // With "ab.ldw" and "*.ldw" the star first takes nothing; "a" and "b" each fail against the dot,
  // so it grows by one character each time until ".ldw" fits. Mark only moves forward, which
  // guarantees an end. "?" stands for one byte, not one letter of a multi-byte encoding.
  while (i < n.size()) {
    if (j < p.size() && (p[j] == '?' || p[j] == n[i])) {
      ++i;
      ++j;
    } else if (j < p.size() && p[j] == '*') {
      star = j++;
      mark = i;
    } else if (star != std::string::npos) {
      j = star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (j < p.size() && p[j] == '*')
    ++j;
  return j == p.size();
}

bool FolderHasMatchingFile(const std::string& folder, const std::string& mask) {
  std::string first, second;
  SplitFileMask(mask, first, second);
  std::error_code ec;
  for (const std::string& pattern : {first, second}) {
    if (pattern.empty()) continue;
    // The error code overloads do not throw on file system errors: a folder that cannot be opened
    // simply yields no match.
    for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) && MatchesMask(it->path().filename().string(), pattern)) return true;
  }
  return false;
}

std::string PrintProgramFile(const std::string& programFolder) {
  // The trailing separator must go, because parent_path of "/x/bin/" is "/x/bin" and not "/x".
  const std::string dir = ExcludeTrailingPathDelimiter(programFolder);
  const std::string own = dir + "/druvok8";
  if (IsFile(own)) return own;
  const std::string built = (fs::path(dir).parent_path() / "druvok8" / "druvok8").string();
  if (IsFile(built)) return built;
  // Found nowhere, the first path is still returned, so that the start fails with a message naming
  // it.
  return own;
}

std::vector<std::string> PrintArguments(const std::string& selectedFile) {
  if (selectedFile.empty()) return {};
  return {selectedFile};
}

std::string StartFailureText(int code) {
  switch (code) {
  case 0:
  case START_OUT_OF_MEMORY: return TranslateStr("Недостаточно ресурсов");
  case START_FILE_NOT_FOUND: return TranslateStr("Файл не найден");
  case START_PATH_NOT_FOUND: return TranslateStr("Путь не найден");
  case START_ACCESS_DENIED: return TranslateStr("Доступ запрещен");
  case START_BAD_FORMAT: return TranslateStr("Файл поврежден");
  default: return TranslateFmt("Код ошибки = %d", {code});
  }
}

std::string StartPrintProgram(const std::string& programFolder, const std::string& selectedFile) {
  const std::string program = PrintProgramFile(programFolder);
  const TStartResult r = StartProgram(program, PrintArguments(selectedFile), std::string());
  // An empty result means the program was started; otherwise it is the text to show.
  if (r.Ok()) return {};
  return TranslateFmt("Ошибка запуска файла %s: %s", {program, StartFailureText(r.Code)});
}

// ---- the view ----

TSarvitView::TSarvitView() : FBufer(std::make_unique<TOblBufer>()) {
  // These values are shared by the whole process, so constructing another view resets the window
  // of the one in use unless that was kept.
  TDrvState& g = Drv();
  g.KFokno = 1;
  g.TekMstb = 1;
  g.Xokno = g.Yokno = 0;
  g.UnitFactor = 1;
  g.EpsRawn = 0.001;
  g.TolstThick = 2;
  g.TolstThin = 1;
  g.TolstThird = 1;
}

TSarvitView::~TSarvitView() = default;

void TSarvitView::SetAreaSize(int32_t width, int32_t height) {
  TDrvState& g = Drv();
  // The height counts to the last pixel row. At 4 pixels per millimetre and a unit factor of 1, an
  // area of 800 by 601 gives 200 by 150. The pixel densities and the unit factor must not be zero.
  g.OknoH1 = height - 1;
  g.OknoMM = {width / g.PixMMX / g.UnitFactor, g.OknoH1 / g.PixMMY / g.UnitFactor};
  UpdateWindowBounds();
}

void TSarvitView::Keep() {
  const TDrvState& g = Drv();
  // The order follows the fields of FKeptView. A value added here must also be put back in Resume.
  FKeptView = {g.KFokno, g.Xokno, g.Yokno, g.TekMstb, g.UnitFactor, g.OknoH1, g.OknoMM};
  FKept = true;
}

void TSarvitView::Resume() {
  if (!FKept) return;
  TDrvState& g = Drv();
  g.KFokno = FKeptView.KFokno;
  g.Xokno = FKeptView.Xokno;
  g.Yokno = FKeptView.Yokno;
  g.TekMstb = FKeptView.TekMstb;
  g.UnitFactor = FKeptView.UnitFactor;
  g.OknoH1 = FKeptView.OknoH1;
  g.OknoMM = FKeptView.OknoMM;
  UpdateWindowBounds();
}

int TViewAction::FDepth = 0;

TViewAction::TViewAction(TSarvitView& view) : FView(view) {
  // Only the outermost action restores and, at its end, keeps. An inner one that resumed would
  // throw away what the outer one had changed so far. The depth is static and so counts the
  // actions of all views together.
  if (FDepth++ == 0) FView.Resume();
}

TViewAction::~TViewAction() {
  if (--FDepth == 0) FView.Keep();
}

void TSarvitView::SetMouseMode(int32_t mode) {
  FMouseMode = mode;
  FRectStarted = false;
  FDragging = false;
}

void TSarvitView::FitAll() {
  TDrvState& g = Drv();
  Pnt min, max;
  FBufer->Gabarit(min, max);
  // Written as a negation so that bounds which are not numbers also count as nothing to fit.
  if (FBufer->Count() == 0 || !(min.xp <= max.xp && min.yp <= max.yp)) {
    // Nothing to fit: the view of a fresh start.
    g.Xokno = g.Yokno = 0;
    g.KFokno = 1;
    UpdateWindowBounds();
    return;
  }
  const double dx = std::fabs(max.xp - min.xp), dy = std::fabs(max.yp - min.yp);
  const double W = g.OknoMM.xp, H = g.OknoMM.yp;
  // The smaller ratio lets both sides fit: a 400 by 100 drawing in a 200 by 150 window gives 0.5
  // and 1.5, so 0.5 is taken. A side of zero length, as in a horizontal line, avoids the division
  // and uses the window size as its ratio.
  const double kx = dx == 0 ? W : W / dx, ky = dy == 0 ? H : H / dy;
  g.Xokno = min.xp;
  g.Yokno = min.yp;
  g.KFokno = std::min(kx, ky) / g.UnitFactor;
  UpdateWindowBounds();
}

bool TSarvitView::ZoomAbout(double factor, Pnt p) {
  TDrvState& g = Drv();
  const double zoom = g.KFokno * factor;
  const double visible = g.OknoMM.yp / zoom;
  // The limits apply to the model height that would be visible. The test comes before any change,
  // so a refused zoom leaves the view as it was.
  if (!(visible >= MinVisibleHeight && visible <= MaxVisibleHeight)) return false;
  g.KFokno = zoom;
  // Keeps p at the same place on the screen. With p at 100, the edge at 40 and a factor of 2, the
  // edge moves to 70: the distance halves while the zoom doubles.
  g.Xokno = p.xp - (p.xp - g.Xokno) / factor;
  g.Yokno = p.yp - (p.yp - g.Yokno) / factor;
  UpdateWindowBounds();
  return true;
}

bool TSarvitView::Zoom(double factor) {
  return ZoomAbout(factor, ScreenToModel(FLastMouse.x, FLastMouse.y));
}

void TSarvitView::ZoomToRect(Pnt a, Pnt b) {
  TDrvState& g = Drv();
  // The mode returns to panning even when the rectangle turns out too small to use.
  FMouseMode = MousePan;
  FRectStarted = false;
  const double w = std::fabs(b.xp - a.xp), h = std::fabs(b.yp - a.yp);
  if (w < g.EpsRawn && h < g.EpsRawn) return;
  // A side that is nearly zero gets an infinite ratio, so the other side decides. Both cannot be
  // infinite, as that case has returned above.
  const double kx = w < g.EpsRawn ? INFINITY : g.OknoMM.xp / w;
  const double ky = h < g.EpsRawn ? INFINITY : g.OknoMM.yp / h;
  g.Xokno = std::min(a.xp, b.xp);
  g.Yokno = std::min(a.yp, b.yp);
  g.KFokno = std::min(kx, ky);
  UpdateWindowBounds();
}

bool TSarvitView::RectClick(TPixel p) {
  if (FMouseMode != MouseZoomRect) return false;
  if (!FRectStarted) {
    if (FBufer->Count() == 0) return false;
    FRectStarted = true;
    FRectStart = p;
    return false;
  }
  const TDrvState& g = Drv();
  const double k = g.KFokno, x = g.Xokno, y = g.Yokno;
  ZoomToRect(ScreenToModel(FRectStart.x, FRectStart.y), ScreenToModel(p.x, p.y));
  // A rectangle that was too small leaves all three values untouched, so exact comparison tells
  // whether the view moved.
  return k != g.KFokno || x != g.Xokno || y != g.Yokno;
}

void TSarvitView::PanPress(TPixel p) {
  FDragging = true;
  FPress = FDragNow = p;
}

void TSarvitView::PanMove(TPixel p) {
  if (FDragging) FDragNow = p;
}

bool TSarvitView::PanRelease(TPixel p) {
  if (!FDragging) return false;
  FDragging = false;
  FDragNow = p;
  const int32_t dx = p.x - FPress.x, dy = p.y - FPress.y;
  if (dx == 0 && dy == 0) return false;
  TDrvState& g = Drv();
  const double scale = g.KFokno * g.TekMstb;
  // The view shifts only on release. At 4 pixels per millimetre and a scale of 2, dragging 80
  // pixels right lowers Xokno by 10. The sign for y is opposite because pixel rows count
  // downwards.
  g.Xokno -= dx / g.PixMMX / scale;
  g.Yokno += dy / g.PixMMY / scale;
  UpdateWindowBounds();
  return true;
}

bool TSarvitView::ShowFile(const std::string& file) {
  if (IsProgramFile(file)) return false;
  TDrvState& g = Drv();
  FBufer->AllClear();
  FIdText.clear();
  FStatusText.clear();
  FShownFile = file;
  FPrintFile.clear();
  using TReader = void (*)(TOblBufer&, const std::string&);
  // Tried in this order until one ends without an error. Each attempt starts with a cleared error
  // code and buffer, so a failed reader leaves nothing behind for the next.
  const TReader readers[] = {&LoadDrawingFile, &LoadDosSheet, &LoadDosFragment};
  const uint8_t remember = g.RememberPaths;
  g.RememberPaths = 0;
  for (TReader read : readers) {
    g.ErrorCode = 0;
    FBufer->AllClear();
    try {
      read(*FBufer, file);
    } catch (const std::exception&) {
      g.ErrorCode = DrvErrorStructure;
    }
    if (g.ErrorCode == 0) break;
  }
  g.RememberPaths = remember;
  const bool ok = g.ErrorCode == 0;
  if (!ok) {
    FBufer->AllClear();
    FStatusText = GetErrorText(DrvErrorStructure) + " " + file;
  } else {
    FPrintFile = file;
  }
  // Reading may have changed these, and FitAll divides by the unit factor, so they are reset
  // first. After a failure the buffer is empty and FitAll gives the fresh start view.
  g.TekMstb = 1;
  g.UnitFactor = 1;
  FitAll();
  g.ErrorCode = 0;
  return ok;
}

bool TSarvitView::ShowBytes(std::span<const uint8_t> bytes, int64_t start, int64_t end) {
  TDrvState& g = Drv();
  // Taken before reading, to be put back on failure. Unlike ShowFile, a failed read here keeps the
  // zoom and position and sets no status text.
  const double zoom = g.KFokno, x = g.Xokno, y = g.Yokno;
  FPrintFile.clear();
  FBufer->AllClear();
  FIdText.clear();
  FStatusText.clear();
  g.ErrorCode = 0;
  const uint8_t remember = g.RememberPaths;
  g.RememberPaths = 0;
  try {
    if (start == 0 && end == 0)
      LoadDrawingBytes(*FBufer, bytes);
    else
      ReadDrawingBytes(bytes, *FBufer, start, end);
  } catch (const std::exception&) {
    g.ErrorCode = DrvErrorStructure;
  }
  g.RememberPaths = remember;
  g.TekMstb = 1;
  g.UnitFactor = 1;
  if (g.ErrorCode != 0) {
    // The header may have moved the view: it stays as it was.
    g.ErrorCode = 0;
    g.KFokno = zoom;
    g.Xokno = x;
    g.Yokno = y;
    UpdateWindowBounds();
    return false;
  }
  FitAll();
  return true;
}

bool TSarvitView::ShowOldLibraryMember(const std::string& file, int64_t start, int64_t end) {
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadFileBytes(file);
  } catch (const std::exception&) {
    return false;
  }
  // Set only once the file has been read, but before its contents are parsed, so it names the file
  // even if ShowBytes then fails.
  FShownFile = file;
  return ShowBytes(bytes, start, end);
}

void TSarvitView::Redraw() const {
  TDrvState& g = Drv();
  IDrvPaintBox* box = g.PaintBoxTek;
  if (!box || !g.CanvasTek) return;
  IDrvCanvas& c = *g.CanvasTek;
  c.FillRect(0, 0, box->Width(), box->Height(), box->Color());
  c.SetBrush(0, true);
  UpdateWindowBounds();
  const TPlacement placement;
  for (int32_t k = 0; k < FBufer->Count(); ++k) {
    TElement* e = FBufer->Item(k);
    if (e->nom != ekText) {
      e->Draw(false, {0, 0}, true, placement);
      continue;
    }
    // A text of a DOS drawing leaves its strokes in the scratch buffer:
    // they are painted from there.
    if (!g.ScratchBufer) g.ScratchBufer = std::make_unique<TOblBufer>(1000);
    // Emptied before use so that strokes left by other drawing are not painted with this text, and
    // again afterwards so that none remain for the next user of the shared buffer.
    g.ScratchBufer->AllClear();
    e->Draw(false, {0, 0}, true, placement);
    const TOblBufer& strokes = *g.ScratchBufer;
    for (int32_t i = 0; i < strokes.Count(); ++i)
      strokes.Item(i)->Draw(false, {0, 0}, true, TPlacement{});
    g.ScratchBufer->AllClear();
  }
}

} // namespace orv::sarvit
