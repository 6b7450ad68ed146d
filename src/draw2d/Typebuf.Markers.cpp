// Found-element lists and the point markers of the element found last.
#include <algorithm>
#include <cmath>

#include "draw2d/Typebuf.h"

namespace orv {

// Divides by all three factors, so the result shrinks as any of them grows. With KFokno 1, PixMMX
// 4 and TekMstb 0.5, 4 pixels give 4 / 1 / 4 / 0.5 = 2 drawing units.
double PixelsToUnits(double n) {
  const TGprDat& g = Gpr();
  return n / g.KFokno / g.PixMMX / g.TekMstb;
}

// ---- TOblPrimitiv ----

namespace {
bool SameFound(const Primitiv& a, const Primitiv& b) {
  return a.OblAdres == b.OblAdres && a.adres == b.adres;
}
} // namespace

TOblPrimitiv::~TOblPrimitiv() {
  AllClear();
}

Tprimitiv* TOblPrimitiv::Items(int32_t i) const {
  if (i < 0 || i >= Count()) ListIndexError(i);
  return FItems[static_cast<size_t>(i)];
}

TElement* TOblPrimitiv::ItemsS(int32_t i) const {
  if (i < 0 || i >= CountS()) ListIndexError(i);
  return FElements[static_cast<size_t>(i)];
}

void TOblPrimitiv::Add(const Primitiv& Pr) {
  auto p = std::make_unique<Tprimitiv>();
  p->P = Pr;
  FItems.push_back(p.release());
}

// An ind equal to Count() appends. The unique_ptr lets go only after the vector has taken the
// pointer, so a failed insertion leaks nothing.
void TOblPrimitiv::Insert(int32_t ind, const Primitiv& Pr) {
  if (ind < 0 || ind > Count()) ListIndexError(ind);
  auto p = std::make_unique<Tprimitiv>();
  p->P = Pr;
  FItems.insert(FItems.begin() + ind, p.get());
  p.release();
}

void TOblPrimitiv::Del(const Primitiv& Pr) {
  int32_t i = FindEl(Pr);
  if (i < 0) return;
  delete FItems[static_cast<size_t>(i)];
  FItems.erase(FItems.begin() + i);
}

int32_t TOblPrimitiv::FindEl(const Primitiv& Pr) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (SameFound(FItems[i]->P, Pr)) return static_cast<int32_t>(i);
  return -1;
}

// With jrk_swet set this removes P from the list, and a P that is not in it is ignored. Otherwise
// P itself is stamped with its owner and index and appended, without a check for duplicates.
void TOblPrimitiv::AddS(TElement* P, const Primitiv& lod) {
  if (lod.jrk_swet) {
    auto it = std::find(FElements.begin(), FElements.end(), P);
    if (it != FElements.end()) FElements.erase(it);
    return;
  }
  P->AdresObl = lod.OblAdres;
  P->adresEl = lod.adres;
  FElements.push_back(P);
}

// Drops one entry from the front: elements go first, found records only once no element is left.
// Elements are never deleted here, records only when kto is 1.
void TOblPrimitiv::Es_Izmenenie() {
  if (!FElements.empty()) {
    FElements.erase(FElements.begin());
  } else if (!FItems.empty()) {
    if (kto == 1) delete FItems.front();
    FItems.erase(FItems.begin());
  }
}

void TOblPrimitiv::AllClear() {
  if (kto == 1)
    for (Tprimitiv* p : FItems)
      delete p;
  FItems.clear();
  FElements.clear();
}

// ---- markers ----

void TShapePnt::Draw() {
  DrawServices2D().DrawXorPointSquare(Tp);
  ris = true;
}

// Drawing the same square a second time takes it off the screen, so ris must tell truly whether it
// is there; a wrong flag would paint a marker instead of erasing it.
void TShapePnt::Delete() {
  if (!ris) return;
  DrawServices2D().DrawXorPointSquare(Tp);
  ris = false;
}

// Markers count from 1, as nom does, so 0 is out of range here.
TShapePnt& TShapeList::Marker(int32_t i) const {
  if (i < 1 || i > Count()) ListIndexError(i - 1);
  return *FItems[static_cast<size_t>(i - 1)];
}

void TShapeList::Init() {
  // Must come before lod is replaced: Cleer takes the highlight off the element that lod still
  // names.
  Cleer();
  Primitiv& found = Gpr().NajdPrm[1];
  if (found.ins != 0) found.npr = found.ins;
  lod = found;
}

void TShapeList::InitMas(int32_t k) {
  Init();
  for (int32_t i = 1; i <= k; ++i)
    Add(Gpr().TochkiPrm[i]);
}

void TShapeList::Add(const Pnt& P) {
  auto m = std::make_unique<TShapePnt>();
  m->Tp = P;
  TShapePnt* p = m.get();
  FItems.push_back(std::move(m));
  p->Draw();
  // The first marker also highlights the element, which is why lod has to be set by Init
  // beforehand.
  if (FItems.size() == 1 && lod.OblAdres) lod.OblAdres->Zaswet(lod.adres, true);
}

void TShapeList::AddN(const Pnt& P) {
  auto m = std::make_unique<TShapePnt>();
  m->Tp = P;
  FItems.push_back(std::move(m));
}

// For a marker already on the screen: it is flagged as drawn without drawing, so a later Delete
// erases it.
void TShapeList::Copy(const Pnt& P) {
  auto m = std::make_unique<TShapePnt>();
  m->Tp = P;
  m->ris = true;
  FItems.push_back(std::move(m));
}

void TShapeList::DrawAll() {
  for (auto& m : FItems)
    m->Draw();
}

void TShapeList::Unhighlight() {
  if (lod.OblAdres) lod.OblAdres->Zaswet(lod.adres, false);
}

void TShapeList::Cleer() {
  if (FItems.empty()) return;
  for (auto& m : FItems)
    m->Delete();
  FItems.clear();
  nom = 0;
  Unhighlight();
}

// Forgets the markers without erasing their squares, but still removes the highlight, unlike
// Empty. ClrForProp does the reverse: it erases the squares and leaves the highlight.
void TShapeList::Clr() {
  if (FItems.empty()) return;
  FItems.clear();
  nom = 0;
  Unhighlight();
}

void TShapeList::ClrForProp() {
  for (auto& m : FItems)
    m->Delete();
  FItems.clear();
  nom = 0;
}

void TShapeList::Empty() {
  FItems.clear();
  nom = 0;
}

int32_t TShapeList::Best(const Pnt& P, double pixels, int32_t* captured) const {
  double a = PixelsToUnits(pixels);
  double bx = a, by = a;
  int32_t best = -1;
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TShapePnt& m = *FItems[i];
    if (captured && m.es) *captured = static_cast<int32_t>(i);
    double dx = std::fabs(m.Tp.xp - P.xp), dy = std::fabs(m.Tp.yp - P.yp);
    if (dx > a && dy > a) continue;
    // A later marker wins only when it is nearer on both axes. After one at distances (3, 1), one
    // at (2, 2) is passed over because 2 is not below 1.
    if (!(dx < bx && dy < by)) continue;
    best = static_cast<int32_t>(i);
    bx = dx;
    by = dy;
  }
  return best;
}

bool TShapeList::Find(const Pnt& P) {
  int32_t b = Best(P, 4, nullptr);
  nom = b + 1;
  return b >= 0;
}

// On first contact P snaps to the marker and es is set. While es holds, P moves freely within 5
// pixels; once no marker is in reach, the captured one is released and can snap again.
void TShapeList::FindMove(Pnt& P) {
  int32_t captured = -1;
  int32_t b = Best(P, 5, &captured);
  if (b >= 0) {
    TShapePnt& m = *FItems[static_cast<size_t>(b)];
    if (!m.es) P = m.Tp;
    m.es = true;
  } else if (captured >= 0) {
    FItems[static_cast<size_t>(captured)]->es = false;
  }
}

} // namespace orv
