#include <cmath>

#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

bool Valid(double v) {
  return std::fabs(v) <= MaxCoordinate;
}
bool ValidLin(const LIN& L) {
  return Valid(L.xl1) && Valid(L.yl1) && Valid(L.xl2) && Valid(L.yl2) && RasstPnt(L.pl1(), L.pl2()) >= MinLength;
}
bool ValidOkr(const OKR& O) {
  return Valid(O.XOC) && Valid(O.YOC) && Valid(O.RO) && O.RO >= MinLength;
}
bool ValidDug(const DUGA& D) {
  return Valid(D.XD1) && Valid(D.YD1) && Valid(D.XD2) && Valid(D.YD2) && Valid(D.XDC) && Valid(D.YDC) &&
         RasstPnt(D.pl1(), D.pl3()) >= MinLength;
}

void AddAndDraw(TOblBufer* Obl, std::unique_ptr<TElement> e) {
  TElement* added = Obl->Add(std::move(e));
  if (!Gpr().NeRisovat) added->Draw();
}

OKR CircleOfArc(const DUGA& D) {
  return OKR{D.XDC, D.YDC, RasstPnt(D.pl3(), D.pl1())};
}

} // namespace

bool NewLin(TOblBufer* Obl, const TPColor& color, int32_t tl, uint16_t tns, uint16_t tks, double tolst, const LIN& L) {
  if (!Obl || !ValidLin(L)) return false;
  auto e = std::make_unique<TLin>(color, static_cast<uint16_t>(std::abs(tl)), tns, tks, tolst, L);
  e->Paz = tl < 0;
  AddAndDraw(Obl, std::move(e));
  return true;
}

bool InsertLin(TOblBufer* Obl, int32_t Index, const TPColor& color, uint16_t tl, uint16_t tns, uint16_t tks,
               double tolst, const LIN& L) {
  if (!Obl || !ValidLin(L)) return false;
  Obl->Insert(Index, std::make_unique<TLin>(color, tl, tns, tks, tolst, L));
  return true;
}

void ChangeLin(TOblBufer* Obl, int32_t Index, uint16_t tl, uint16_t tns, uint16_t tks, double tolst, const LIN& L) {
  auto* e = dynamic_cast<TLin*>(Obl->Items(Index));
  if (!e) return;
  e->Delete();
  if (RasstPnt(L.pl1(), L.pl2()) < MinLength) return;
  e->Tli = L;
  e->tc = SeredinaLin(L);
  e->tipl = tl, e->tipns = tns, e->tipks = tks, e->tolst = tolst;
  e->Draw();
}

bool NewRect(TOblBufer* Obl, const TPColor& color, int32_t tl, const Pnt& A, const Pnt& B) {
  const Pnt b1{B.xp, A.yp}, b2{A.xp, B.yp};
  NewLin(Obl, color, tl, 0, 0, -1, LIN::Of(A, b1));
  NewLin(Obl, color, tl, 0, 0, -1, LIN::Of(b1, B));
  NewLin(Obl, color, tl, 0, 0, -1, LIN::Of(B, b2));
  return NewLin(Obl, color, tl, 0, 0, -1, LIN::Of(b2, A));
}

bool NewOkr(TOblBufer* Obl, const TPColor& color, uint16_t tl, double tolst, const OKR& O) {
  if (!Obl || !ValidOkr(O)) return false;
  AddAndDraw(Obl, std::make_unique<TOkr>(color, tl, tolst, O));
  return true;
}

bool InsertOkr(TOblBufer* Obl, int32_t Index, const TPColor& color, uint16_t tl, uint16_t tns, uint16_t tks,
               double tolst, const OKR& O) {
  (void)tns, (void)tks;
  if (!Obl || !ValidOkr(O)) return false;
  Obl->Insert(Index, std::make_unique<TOkr>(color, tl, tolst, O));
  return true;
}

bool NewDug(TOblBufer* Obl, const TPColor& color, uint16_t tl, uint16_t tns, uint16_t tks, double tolst,
            const DUGA& D) {
  if (RawnyPnt(D.pl1(), D.pl2())) return NewOkr(Obl, color, tl, tolst, CircleOfArc(D));
  if (!Obl || !ValidDug(D)) return false;
  AddAndDraw(Obl, std::make_unique<TDug>(color, tl, tns, tks, tolst, D));
  return true;
}

bool InsertDug(TOblBufer* Obl, int32_t Index, const TPColor& color, uint16_t tl, uint16_t tns, uint16_t tks,
               double tolst, const DUGA& D) {
  if (RawnyPnt(D.pl1(), D.pl2())) return InsertOkr(Obl, Index, color, tl, tns, tks, tolst, CircleOfArc(D));
  if (!Obl) return false;
  Obl->Insert(Index, std::make_unique<TDug>(color, tl, tns, tks, tolst, D));
  return true;
}

void ChangeDug(TOblBufer* Obl, int32_t Index, uint16_t tl, uint16_t tns, uint16_t tks, double tolst, const DUGA& D) {
  auto* e = dynamic_cast<TDug*>(Obl->Items(Index));
  if (!e) return;
  e->Delete();
  if (RawnyPnt(D.pl1(), D.pl2())) return;
  e->Tdu = D;
  e->tc = SeredinaDug(D);
  e->tipl = tl, e->tipns = tns, e->tipks = tks, e->tolst = tolst;
  e->Draw();
}

void NewPntEl(const Pnt& P) {
  TOblBufer* layer = Gpr().TablSloev[0];
  if (!layer) return;
  TElement* e = layer->Add(std::make_unique<TPnt>(Gpr().TablColor[0], P));
  e->Draw();
}

// ---- record writers ----

void WriteRecHeader(const TRecHeader& header, TOvStreamWrapper& writer) {
  writer.WriteWord(header.Type);
  writer.WriteInteger(header.Length);
}

void WriteElementHeader(TOvStreamWrapper& writer, uint16_t type, int32_t length) {
  WriteRecHeader(TRecHeader{type, length}, writer);
}

void WriteEndRecord(TOvStreamWrapper& writer) {
  WriteElementHeader(writer, 0, 0);
}

namespace {
double StoredWidth(const TElement& e) {
  return e.tipl == 0 ? 0 : e.tolst;
}
} // namespace

void WriteLinRec(TOvStreamWrapper& writer, const TLin& e) {
  WriteElementHeader(writer, KindLin, 51);
  writer.WriteWord(e.tipl);
  writer.WriteWord(e.tipns);
  writer.WriteWord(e.tipks);
  writer.WriteDouble(StoredWidth(e));
  SaveTo(e.ColorEl, writer);
  e.Tli.SaveTo(writer);
}

void WriteOkrRec(TOvStreamWrapper& writer, const TOkr& e) {
  WriteElementHeader(writer, KindOkr, 39);
  writer.WriteWord(e.tipl);
  writer.WriteDouble(StoredWidth(e));
  SaveTo(e.ColorEl, writer);
  e.TOk.SaveTo(writer);
}

void WriteDugRec(TOvStreamWrapper& writer, const TDug& e) {
  WriteElementHeader(writer, KindDug, 68);
  writer.WriteWord(e.tipl);
  writer.WriteWord(e.tipns);
  writer.WriteWord(e.tipks);
  writer.WriteDouble(StoredWidth(e));
  SaveTo(e.ColorEl, writer);
  writer.WriteBoolean(e.Tdu.ORN != 0);
  e.Tdu.SaveTo(writer);
}

} // namespace orv
