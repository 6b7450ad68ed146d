/*
 * Turns menu commands, keys, mouse and wheel into calls on the layout's host. RunCommand cancels
 * whatever is running, then carries out a plain command at once or leaves an interactive one
 * waiting for points. Clicks, pointer moves, keys and typed coordinates all set the current point
 * and pass it to StepCommand, which tells accepted points from hovered ones. While FTekKom is 0,
 * the same input selects and drags an image instead. Zoom and ShowAll change the view in the
 * shared Drv() state, and the images are touched only through FHost.
 */
#include "druvok/DrvCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "druvok/DrvGlobals.h"
#include "druvok/DrvTexts.h"

namespace orv::druvok {

namespace {

using N = TDrvNeed;

// Tags are the keys by which the commands are found, and the order of rows is free of meaning for
// the code here. A row marked interactive also needs its case in StepCommand, because a tag
// unknown there ends at its first point.
const std::vector<TDrvCommand> Commands = {
    {10, "Добавить", N::Always, false, true, ""},
    {110, "Добавить лист", N::Always, false, true, ""},
    {111, "Добавить фрагмент", N::Always, false, true, ""},
    {112, "Добавить из библиотеки", N::Always, false, true, ""},
    {14, "Загрузить схему размещения", N::Always, false, true, ""},
    {15, "Сохранить схему размещения", N::Image, false, false, ""},
    {21, "Сохранить в формате DOS", N::Image, false, false, ""},
    {11, "Печать", N::Printer, false, false, ""},
    {13, "Параметры принтера и печать", N::Printer, false, false, ""},
    {12, "Параметры страницы", N::Printer, false, false, ""},
    {200, "&Выход", N::Always, false, false, ""},
    {19, "Откат", N::Undo, false, false, ""},
    {20, "Возврат", N::Redo, false, false, ""},
    {1, "Удалить все", N::Image, false, true, ""},
    {2, "Удалить текущее", N::Image, false, false, "Shift+Del"},
    {3, "Разместить изображение на указанном листе", N::Image, true, false, ""},
    {4, "Разместить изображение в указанной области", N::Image, true, false, ""},
    {5, "Точное позиционирование", N::Image, true, false, ""},
    {6, "Копировать часть изображения", N::Image, true, false, ""},
    {7, "Вырезать часть изображения", N::Image, true, false, ""},
    {8, "Разместить все на одном листе", N::Image, false, true, ""},
    {9, "Разместить каждое на отдельном листе", N::Image, false, true, ""},
    {26, "Разместить по два на одном листе", N::TwoImages, false, true, ""},
    {16, "Исключить листы из печати", N::Image, true, false, ""},
    {17, "Толщина линий рисования", N::Always, false, false, ""},
    {22, "Нумерация листов", N::Always, false, false, ""},
    {222, "Нумерация листов", N::Always, false, false, ""},
    {23, "Показать все", N::Always, false, true, ""},
    {18, "Цветом с чертежа", N::Always, false, false, ""},
    {181, "Все черным", N::Always, false, false, ""},
    {100, "Справка    F1", N::Always, false, false, "F1"},
    {101, "Что это такое ?", N::Always, false, false, ""},
    {102, "О программе ....", N::Always, false, false, ""},
};

TDrvRect Normalized(Pnt a, Pnt b) {
  return {{std::min(a.xp, b.xp), std::min(a.yp, b.yp)}, {std::max(a.xp, b.xp), std::max(a.yp, b.yp)}};
}

// Measured on the screen, so the snapping distance feels the same at every zoom.
double PixelDistance(Pnt a, Pnt b) {
  const TPixel pa = ModelToScreen(a.xp, a.yp), pb = ModelToScreen(b.xp, b.yp);
  return std::hypot(double(pa.x - pb.x), double(pa.y - pb.y));
}

// The corners and edge midpoints of a rectangle.
void AddSnapPoints(const TDrvRect& r, std::vector<Pnt>& out) {
  const double mx = (r.Min.xp + r.Max.xp) / 2, my = (r.Min.yp + r.Max.yp) / 2;
  for (Pnt p : {Pnt{r.Min.xp, r.Min.yp}, Pnt{r.Max.xp, r.Min.yp}, Pnt{r.Max.xp, r.Max.yp}, Pnt{r.Min.xp, r.Max.yp},
                Pnt{mx, r.Min.yp}, Pnt{r.Max.xp, my}, Pnt{mx, r.Max.yp}, Pnt{r.Min.xp, my}})
    out.push_back(p);
}

// Of equally near points the first one wins. Without rectangles the distance stays infinite, so
// the comparison in NearestSnap still works.
std::optional<Pnt> NearestOf(const std::vector<TDrvRect>& rects, Pnt p, double& distance) {
  std::vector<Pnt> points;
  for (const TDrvRect& r : rects)
    AddSnapPoints(r, points);
  std::optional<Pnt> best;
  distance = std::numeric_limits<double>::infinity();
  for (Pnt q : points) {
    const double d = std::hypot(q.xp - p.xp, q.yp - p.yp);
    if (d < distance) {
      distance = d;
      best = q;
    }
  }
  return best;
}

} // namespace

const std::vector<TDrvCommand>& DrvCommands() {
  return Commands;
}

const TDrvCommand* FindDrvCommand(int32_t tag) {
  for (const TDrvCommand& c : Commands)
    if (c.Tag == tag) return &c;
  return nullptr;
}

// 2.5 is printed as "2.500" and cut to "2.5"; 100 gives "100.000", where the point stops the loop
// before the zeros of the whole part. The sign is added last, so −0.0004 comes out as "0" and not
// "-0".
std::string FormatDrvNumber(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", std::fabs(x));
  std::string s = buf;
  while (s.back() == '0')
    s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "0") return "0";
  return (x < 0 ? "-" : "") + s;
}

bool TDrvCommander::Enabled(int32_t tag) const {
  const TDrvCommand* c = FindDrvCommand(tag);
  // A tag outside the table counts as enabled here; RunCommand turns it away by its own test.
  if (!c) return true;
  const bool printing = FHost.Printing();
  const int32_t images = FHost.ImageCount();
  switch (c->Need) {
  case N::Always: return true;
  case N::Image: return images > 0 && !printing;
  case N::Undo: return images > 0 && !printing && FHost.UndoCount() > 0;
  // No image is required, unlike for undo: undoing the addition of the only image leaves none, and
  // redo must still be able to bring it back.
  case N::Redo: return FHost.RedoCount() > 0 && !printing;
  case N::TwoImages: return images > 1 && !printing;
  case N::Printer: return FHost.PrinterInstalled();
  }
  return true;
}

void TDrvCommander::Changed() {
  if (OnChanged) OnChanged();
}

// Returns to the idle state and also ends a drag. The step number, the snapped point and the moved
// distance are not touched; those who need them fresh set them themselves.
void TDrvCommander::ResetInput() {
  FPrompt.clear();
  FChecked = 0;
  FTekKom = 0;
  FEnded = true;
  FDragArmed = false;
  FDragMoved = false;
  FCursor = TDrvCursor::Frame;
  FEndMenu = false;
}

// Choosing the command that is already running only ends it, so a menu item works as a switch. An
// unknown or disabled tag still cancels the running command.
void TDrvCommander::RunCommand(int32_t tag) {
  FPrompt.clear();
  // Kept aside because the cancelling below resets FTekKom to 0. Going through StepCommand lets
  // command 5 take its image back to the starting place.
  const int32_t running = FTekKom;
  if (FTekKom != 0 && !FEnded) StepCommand(std::nullopt, false);
  if (tag == running) {
    Changed();
    return;
  }
  const TDrvCommand* c = FindDrvCommand(tag);
  ResetInput();
  if (!c || !Enabled(tag)) {
    Changed();
    return;
  }
  FChecked = tag;
  FTekKom = tag;
  FShagKom = 1;
  if (c->Interactive) {
    FEnded = false;
    FMovedX = FMovedY = 0;
    switch (tag) {
    case 3: FPrompt = GetPromptText(5); break;
    case 16:
      FPrompt = GetPromptText(6);
      FCursor = TDrvCursor::Drag;
      FEndMenu = true;
      break;
    case 5: FPrompt = GetPromptText(3); break;
    default: FPrompt = GetPromptText(1); break;
    }
    if (tag >= 4 && tag <= 7) FCursor = TDrvCursor::Point;
    Changed();
    return;
  }
  if (tag == 23)
    ShowAll();
  else
    FHost.Perform(tag);
  // Command 23 is itself the fitting of the view and was carried out just above, so it is not
  // repeated.
  if (c->ChangesExtent && tag != 23) ShowAll();
  FHost.Redraw();
  ResetInput();
  Changed();
}

// No point means cancel. A hovered point updates FCurrent and whatever follows the pointer; an
// accepted one also advances the step, unless it ends the command.
void TDrvCommander::StepCommand(std::optional<Pnt> point, bool accepted) {
  if (FTekKom == 0 || FEnded) return;
  bool end = false;
  const bool cancel = !point.has_value();
  if (point) FCurrent = *point;
  switch (FTekKom) {
  case 3:
    if (cancel || accepted) {
      if (accepted) FHost.PlaceOnSheetAt(FCurrent);
      end = true;
    }
    break;
  case 4:
  case 6:
  case 7:
    if (cancel) {
      end = true;
    } else if (FShagKom == 1) {
      if (accepted) {
        FFirst = FCurrent;
        FPrompt = GetPromptText(2);
      }
    } else if (accepted) {
      const TDrvRect r = Normalized(FFirst, FCurrent);
      if (FTekKom == 4)
        FHost.FitInto(r);
      else
        FHost.CopyPart(r, FTekKom == 7);
      end = true;
    }
    if (cancel || end) FHost.Redraw(); // the rubber rectangle goes
    break;
  // Step 1 takes a base point, step 2 moves the image along with the pointer. From (10, 10) over
  // (12, 10) to an accepted (15, 14) it moves by (2, 0) and (3, 4), and CommitMove gets the sum
  // (5, 4). Cancelling moves it back by the sum.
  case 5:
    if (cancel) {
      if (FShagKom == 2 && (FMovedX != 0 || FMovedY != 0)) FHost.MoveCurrentBy(-FMovedX, -FMovedY);
      end = true;
    } else if (FShagKom == 1) {
      if (accepted) {
        FPrev = FCurrent;
        FMovedX = FMovedY = 0;
        FPrompt = GetPromptText(4);
      }
    } else {
      const double dx = FCurrent.xp - FPrev.xp, dy = FCurrent.yp - FPrev.yp;
      if (dx != 0 || dy != 0) FHost.MoveCurrentBy(dx, dy);
      FMovedX += dx;
      FMovedY += dy;
      FPrev = FCurrent;
      if (accepted) {
        FHost.CommitMove(FMovedX, FMovedY);
        end = true;
      }
    }
    break;
  // Accepting a point does not end this command, so sheet after sheet can be switched until it is
  // cancelled.
  case 16:
    if (cancel)
      end = true;
    else if (accepted)
      FHost.ToggleSheetAt(FCurrent);
    break;
  default: end = true; break;
  }
  if (end) {
    // ResetInput leaves the step number alone, so it is set back here.
    ResetInput();
    FShagKom = 1;
  } else if (accepted) {
    ++FShagKom;
  }
  Changed();
}

std::optional<TDrvRect> TDrvCommander::RubberBand() const {
  if ((FTekKom == 4 || FTekKom == 6 || FTekKom == 7) && FShagKom == 2 && !FEnded) return Normalized(FFirst, FCurrent);
  return std::nullopt;
}

// A corner or edge midpoint of another image is taken only if it is strictly nearer; on a tie the
// sheet wins.
std::optional<Pnt> TDrvCommander::NearestSnap(Pnt p) const {
  double ds = 0, di = 0;
  const std::optional<Pnt> sheet = NearestOf(FHost.SheetRects(), p, ds);
  const std::optional<Pnt> image = NearestOf(FHost.OtherImageRects(), p, di);
  if (image && di < ds) return image;
  return sheet ? sheet : image;
}

// Works on FCurrent, which the caller must have set already. Without a command it moves the image
// only if a drag was armed.
void TDrvCommander::PointMoved(bool accepted) {
  if (FTekKom != 0) {
    StepCommand(FCurrent, accepted);
    return;
  }
  if (FDragArmed) {
    const double dx = FCurrent.xp - FPrev.xp, dy = FCurrent.yp - FPrev.yp;
    if (dx != 0 || dy != 0) {
      FHost.MoveCurrentBy(dx, dy);
      FMovedX += dx;
      FMovedY += dy;
      FDragMoved = true;
    }
    FPrev = FCurrent;
  }
}

void TDrvCommander::SetCurrentFromKey(Pnt p, bool accepted) {
  FCurrent = p;
  FHost.MovePointer(p);
  PointMoved(accepted);
}

bool TDrvCommander::KeyDown(TDrvKey key, bool ctrlOnly, bool alt) {
  if (alt) return false;
  constexpr double step = 1; // mm
  Pnt p = FCurrent;
  switch (key) {
  case TDrvKey::Enter:
    // Enter accepts the current point for a running command; otherwise it acts as a left click
    // there and may select an image.
    if (FTekKom != 0)
      SetCurrentFromKey(p, true);
    else
      MouseDown(p, false);
    return true;
  case TDrvKey::Ctrl:
    if (!ctrlOnly) return false;
    // FSnap stays set after the jump, so that MouseDown can still use the exact point although the
    // pointer can only stand on whole pixels.
    FSnap = NearestSnap(FCurrent);
    if (FSnap) SetCurrentFromKey(*FSnap, false);
    return true;
  case TDrvKey::Left: p.xp -= step; break;
  case TDrvKey::Right: p.xp += step; break;
  case TDrvKey::Up: p.yp += step; break;
  case TDrvKey::Down: p.yp -= step; break;
  case TDrvKey::Home: p.xp -= step, p.yp += step; break;
  case TDrvKey::PgUp: p.xp += step, p.yp += step; break;
  case TDrvKey::PgDn: p.xp += step, p.yp -= step; break;
  case TDrvKey::End: p.xp -= step, p.yp -= step; break;
  case TDrvKey::Esc:
    if (FTekKom != 0) {
      StepCommand(std::nullopt, false);
    } else if (FDragArmed) {
      // The image goes back by the whole distance dragged and CommitMove is not called for the
      // abandoned drag.
      if (FMovedX != 0 || FMovedY != 0) FHost.MoveCurrentBy(-FMovedX, -FMovedY);
      FMovedX = FMovedY = 0;
      FDragArmed = FDragMoved = false;
      FHost.Redraw();
    }
    return true;
  case TDrvKey::Delete: RunCommand(2); return true;
  case TDrvKey::Multiply: FHost.Redraw(); return true;
  case TDrvKey::Add: Zoom(2, FCurrent); return true;
  case TDrvKey::Subtract: Zoom(0.5, FCurrent); return true;
  }
  // Only the direction keys get here, each having moved the point by 1 mm per axis. They hover and
  // do not accept.
  SetCurrentFromKey(p, false);
  return true;
}

void TDrvCommander::MouseDown(Pnt p, bool rightButton) {
  if (rightButton) return;
  // A click within DrvSnapPixels of the snapped point means that point exactly. The snap serves
  // one click and is then forgotten.
  if (FSnap && PixelDistance(*FSnap, p) <= DrvSnapPixels) p = *FSnap;
  FSnap.reset();
  FCurrent = p;
  if (FTekKom != 0) {
    StepCommand(p, true);
    return;
  }
  // A drag is armed only if the click hit an image; the start point and the sums are set afresh
  // for it.
  FDragArmed = FHost.SelectImageAt(p);
  FDragMoved = false;
  FPrev = p;
  FMovedX = FMovedY = 0;
  Changed();
}

void TDrvCommander::MouseMove(Pnt p, bool leftButton) {
  if (FSnap) {
    // Small movements around a snapped point are ignored, or the slightest tremble of the mouse
    // would lose it.
    if (PixelDistance(*FSnap, p) <= DrvSnapPixels) return;
    FSnap.reset();
  }
  FCurrent = p;
  if (FTekKom != 0) {
    StepCommand(p, false);
    return;
  }
  if (leftButton) PointMoved(false);
}

void TDrvCommander::MouseUp() {
  // The image has already followed the pointer, so only the total is committed, and a click
  // without movement commits nothing. While a command runs the sums belong to command 5 and must
  // survive the release of the button.
  if (FTekKom == 0 && FDragArmed && FDragMoved) FHost.CommitMove(FMovedX, FMovedY);
  if (FTekKom == 0) {
    FDragArmed = FDragMoved = false;
    FMovedX = FMovedY = 0;
  }
}

// Notches are counted singly. With scrollLines 3, three notches the same way zoom once; a turn the
// other way starts the count again. Values below 1 count as 1.
void TDrvCommander::Wheel(int32_t notches, Pnt at, int32_t scrollLines) {
  const int32_t n = std::max(1, scrollLines);
  for (int32_t i = 0; i < std::abs(notches); ++i) {
    const int32_t d = notches > 0 ? 1 : -1;
    if ((FWheel > 0 && d < 0) || (FWheel < 0 && d > 0)) FWheel = 0;
    FWheel += d;
    if (std::abs(FWheel) >= n) {
      FWheel = 0;
      Zoom(d < 0 ? 2 : 0.5, at); // towards the user: in
    }
  }
}

bool TDrvCommander::Zoom(double factor, Pnt at) {
  TDrvState& g = Drv();
  const double k = g.KFokno * factor;
  const double visible = g.OknoMM.yp / (k * g.TekMstb);
  // Written as a negated range test so that a result that is not a number is refused as well.
  // Nothing has been changed by then.
  if (!(visible >= DrvMinVisibleHeight && visible <= DrvMaxVisibleHeight)) return false;
  // Keeps the given point at the same spot of the window: with origin 0, a point at 100 and factor
  // 2 the new origin is 50, and 50 at double scale is as far from the edge as 100 was before.
  g.Xokno = at.xp - (at.xp - g.Xokno) / factor;
  g.Yokno = at.yp - (at.yp - g.Yokno) / factor;
  g.KFokno = k;
  UpdateWindowBounds();
  FHost.Redraw();
  return true;
}

void TDrvCommander::ShowAll() {
  TDrvState& g = Drv();
  const TDrvRect grid = FHost.GridExtent();
  const double w = grid.Max.xp, h = grid.Max.yp;
  g.Xokno = g.Yokno = 0;
  // The smaller ratio makes the grid fit both ways. It is divided by TekMstb because the view is
  // scaled by the product of both. With an empty grid or window the old zoom stays.
  if (w > 0 && h > 0 && g.OknoMM.xp > 0 && g.OknoMM.yp > 0)
    g.KFokno = std::min(g.OknoMM.xp / w, g.OknoMM.yp / h) / g.TekMstb;
  UpdateWindowBounds();
  FHost.Redraw();
}

// Both coordinates are checked before anything moves, so a bad y does not leave a half-changed
// point.
bool TDrvCommander::EnterPoint(const std::string& x, const std::string& y) {
  double vx = 0, vy = 0;
  if (!CheckRealValue(x, vx, 2147483647.0, -2147483647.0)) return false;
  if (!CheckRealValue(y, vy, 2147483647.0, -2147483647.0)) return false;
  FCurrent = {vx, vy};
  FHost.MovePointer(FCurrent);
  if (FTekKom != 0) StepCommand(FCurrent, true);
  return true;
}

bool TDrvCommander::ApplyScale(const std::string& text, bool typed) {
  if (FHost.ImageCount() == 0 || text.empty()) return false;
  double v = 0;
  // The upper limit is 100 for a typed value and 1000 otherwise; the lower one is 0.001, which
  // rules out 0 and negative scales.
  if (!CheckRealValue(text, v, typed ? 100 : 1000, 0.001)) return false;
  FHost.SetCurrentScale(v);
  FHost.Redraw();
  Changed();
  return true;
}

bool TDrvCommander::ApplyAngle(const std::string& text) {
  if (FHost.ImageCount() == 0 || text.empty()) return false;
  double v = 0;
  if (!CheckRealValue(text, v, 360, -360)) return false;
  const double current = FHost.CurrentAngle() * 180 / std::numbers::pi;
  // Compared in whole degrees: at a present angle of 45, an entry of 45.3 changes nothing and the
  // result is false. The text is in degrees, the host works in radians.
  if (std::lround(v) == std::lround(current)) return false;
  FHost.SetCurrentAngle(v * std::numbers::pi / 180);
  FHost.Redraw();
  Changed();
  return true;
}

std::string TDrvCommander::CloseQuestion() const {
  if (FHost.Printing()) return GetCommandText(24) + " " + GetCommandText(25) + " " + GetCommandText(3) + " ?";
  return GetCommandText(21);
}

} // namespace orv::druvok
