/*
 * Makes drawing elements and structures, places them in a layer, and writes their records to a
 * stream. The New functions for lines, circles and arcs check the geometry first, then add the
 * element and draw it unless Gpr().NeRisovat is set; the Insert functions place it at an index
 * without drawing. The structure makers also leave the new inner layer in Gpr().TekStructur, so
 * the order in which structures are created decides which list is under construction. The writers
 * emit a header and then untagged fields, so the order of the calls is the file format.
 */
#include <algorithm>
#include <cmath>

#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

// NaN fails this comparison as well, so it is refused together with values beyond the limit on
// either side of zero.
bool Valid(double v) {
  return std::fabs(v) <= MaxCoordinate;
}
// RasstPnt(p, q) >= MinLength. The distance is never shorter than the
// larger coordinate difference, so that difference decides most cases
// without the distance itself.
bool FarEnough(const Pnt& p, const Pnt& q) {
  // Points that RawnyPnt holds equal do not pass on the coordinate difference alone. A slanted
  // pair can have both differences under MinLength and still be far enough apart, so failing here
  // is no refusal and the distance decides.
  if (std::max(std::fabs(q.xp - p.xp), std::fabs(q.yp - p.yp)) >= MinLength && !RawnyPnt(p, q)) return true;
  return RasstPnt(p, q) >= MinLength;
}
bool ValidLin(const LIN& L) {
  return Valid(L.xl1) && Valid(L.yl1) && Valid(L.xl2) && Valid(L.yl2) && FarEnough(L.pl1(), L.pl2());
}
bool ValidOkr(const OKR& O) {
  // Valid looks at the absolute value and would accept a negative radius; the lower bound is what
  // sets the smallest radius.
  return Valid(O.XOC) && Valid(O.YOC) && Valid(O.RO) && O.RO >= MinLength;
}
// The distance from pl3 to pl1 is the one CircleOfArc uses as the radius, so the last test asks
// for a radius of at least MinLength. The two ends are not compared here, because NewDug has
// already turned an arc with equal ends into a circle.
bool ValidDug(const DUGA& D) {
  return Valid(D.XD1) && Valid(D.YD1) && Valid(D.XD2) && Valid(D.YD2) && Valid(D.XDC) && Valid(D.YDC) &&
         FarEnough(D.pl1(), D.pl3());
}

// The element is moved into the layer, so drawing has to go through the pointer that Add returns;
// e is empty by then.
void AddAndDraw(TOblBufer* Obl, std::unique_ptr<TElement> e) {
  TElement* added = Obl->Add(std::move(e));
  if (!Gpr().NeRisovat) added->Draw();
}

OKR CircleOfArc(const DUGA& D) {
  return OKR{D.XDC, D.YDC, RasstPnt(D.pl3(), D.pl1())};
}

} // namespace

// The sign of tl carries the Paz flag and its absolute value is the line type: -3 gives type 3
// with Paz set, 3 gives type 3 without it. False means that nothing was added.
bool NewLin(TOblBufer* Obl, const TPColor& color, int32_t tl, uint16_t tns, uint16_t tks, double tolst, const LIN& L) {
  if (!Obl || !ValidLin(L)) return false;
  auto e = std::make_unique<TLin>(color, static_cast<uint16_t>(std::abs(tl)), tns, tks, tolst, L);
  e->Paz = tl < 0;
  AddAndDraw(Obl, std::move(e));
  return true;
}

// Takes an unsigned tl, so there is no sign to set Paz from, and leaves the drawing to the caller.
bool InsertLin(TOblBufer* Obl, int32_t Index, const TPColor& color, uint16_t tl, uint16_t tns, uint16_t tks,
               double tolst, const LIN& L) {
  if (!Obl || !ValidLin(L)) return false;
  Obl->Insert(Index, std::make_unique<TLin>(color, tl, tns, tks, tolst, L));
  return true;
}

// Changes the element in place, so its index and the pointers to it stay good. An index that holds
// another kind is left alone.
void ChangeLin(TOblBufer* Obl, int32_t Index, uint16_t tl, uint16_t tns, uint16_t tks, double tolst, const LIN& L) {
  auto* e = dynamic_cast<TLin*>(Obl->Items(Index));
  if (!e) return;
  // Delete has to run while the fields still describe the old line; after the assignments below
  // the old geometry is gone.
  e->Delete();
  if (RasstPnt(L.pl1(), L.pl2()) < MinLength) return;
  e->Tli = L;
  // tc is derived from the geometry and must be set again whenever Tli changes.
  e->tc = SeredinaLin(L);
  e->tipl = tl, e->tipns = tns, e->tipks = tks, e->tolst = tolst;
  Obl->ElementChanged(Index);
  e->Draw();
}

bool NewRect(TOblBufer* Obl, const TPColor& color, int32_t tl, const Pnt& A, const Pnt& B) {
  // The two missing corners: for A (0, 0) and B (4, 3), b1 is (4, 0) and b2 is (0, 3). The sides
  // run A, b1, B, b2 and back to A as four separate lines, so a negative tl sets Paz on each side
  // that is added.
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

// tns and tks are accepted so that InsertDug can pass its arguments straight on; a TOkr is built
// from the line type and width alone.
bool InsertOkr(TOblBufer* Obl, int32_t Index, const TPColor& color, uint16_t tl, uint16_t tns, uint16_t tks,
               double tolst, const OKR& O) {
  (void)tns, (void)tks;
  if (!Obl || !ValidOkr(O)) return false;
  Obl->Insert(Index, std::make_unique<TOkr>(color, tl, tolst, O));
  return true;
}

bool NewDug(TOblBufer* Obl, const TPColor& color, uint16_t tl, uint16_t tns, uint16_t tks, double tolst,
            const DUGA& D) {
  // This may come before the null test because NewOkr makes its own. A closed arc is then judged
  // by the circle's rules, not by ValidDug.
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
  // The layer is told after all fields are set and before the redraw, so whatever it works out
  // from the element sees the new arc.
  Obl->ElementChanged(Index);
  e->Draw();
}

// The point always goes to entry 0 of the layer table with entry 0 of the colour table. Draw is
// called whatever NeRisovat holds.
void NewPntEl(const Pnt& P) {
  TOblBufer* layer = Gpr().TablSloev[0];
  if (!layer) return;
  TElement* e = layer->Add(std::make_unique<TPnt>(Gpr().TablColor[0], P));
  e->Draw();
}

// ---- structures ----

namespace {

// Obl must not be null here; the callers test it first.
TPColor LayerColor(const TOblBufer* Obl) {
  return TPColor{Obl->Color, true};
}

// The new structure's inner layer becomes the list under construction,
// then the structure joins the layer.
template <class T> T* AddStructure(TOblBufer* Obl, std::unique_ptr<T> s) {
  // The raw pointer is taken before the move. The layer owns the structure afterwards, and the
  // returned pointer is only a reference to it.
  T* p = s.get();
  Gpr().TekStructur = p->Structur.get();
  Obl->Add(std::move(s));
  return p;
}

template <class T> T* InsertStructure(TOblBufer* Obl, int32_t Index, std::unique_ptr<T> s) {
  T* p = s.get();
  Gpr().TekStructur = p->Structur.get();
  Obl->Insert(Index, std::move(s));
  return p;
}

std::unique_ptr<TSplain> MakeSplain(const TPColor& color, uint16_t tl, uint16_t tipspl, int32_t count,
                                    std::span<const double> X, std::span<const double> Y) {
  auto s = std::make_unique<TSplain>(color, tl, tipspl);
  const int32_t given = static_cast<int32_t>(std::min(X.size(), Y.size()));
  // The node count is the smallest of count and both span sizes, held within 0 and MaxSplainNodes.
  // A count of 5 with 4 X values and 6 Y values gives 4 nodes, and a negative count gives none.
  const int32_t n = std::clamp(std::min(count, given), 0, MaxSplainNodes);
  s->countspl = static_cast<uint16_t>(n);
  // Nodes are numbered from 1 while the spans start at 0, so X[0] lands in masx[1] and slot 0 is
  // not filled here.
  for (int32_t i = 1; i <= n; ++i) {
    s->masx[i] = X[static_cast<size_t>(i - 1)];
    s->masy[i] = Y[static_cast<size_t>(i - 1)];
  }
  return s;
}

} // namespace

TStrih* NewStrih(TOblBufer* Obl, const TPColor& color, uint16_t tips, double steps, int16_t naks) {
  if (!Obl) return nullptr;
  auto s = std::make_unique<TStrih>(Gpr().TablColor[0], tips, steps, naks);
  s->ColorEl = color;
  return AddStructure(Obl, std::move(s));
}

TSpecznak* NewSpecznak(TOblBufer* Obl, int32_t nomspc, const Pnt& P) {
  if (!Obl) return nullptr;
  return AddStructure(Obl, std::make_unique<TSpecznak>(LayerColor(Obl), static_cast<uint16_t>(nomspc), P));
}

TStamp* NewStamp(TOblBufer* Obl, const TStampFormat& format) {
  if (!Obl) return nullptr;
  // Portrait sheet sizes in millimetres, A0 to A4, indexed by Nomf. A larger Nomf leaves width and
  // height at 0.
  static const double sheets[5][2] = {{841, 1189}, {594, 841}, {420, 594}, {297, 420}, {210, 297}};
  auto s = std::make_unique<TStamp>(LayerColor(Obl));
  s->nomf = format.Nomf, s->kratf = format.Kratf, s->orienf = format.Orienf, s->wsp_graf = format.WspGraf;
  double w = 0, h = 0;
  if (format.Nomf < 5) w = sheets[format.Nomf][0], h = sheets[format.Nomf][1];
  // The multiple stretches the short side before the orientation is settled, and the swap compares
  // the stretched sizes. Nomf 3 with Kratf 2 gives 594 by 420; Orienf 1 then swaps them to 420 by
  // 594, while Orienf 0 keeps them.
  w *= format.Kratf;
  if ((format.Orienf == 1 && w > h) || (format.Orienf == 0 && w < h)) std::swap(w, h);
  s->Width = w, s->Height = h;
  return AddStructure(Obl, std::move(s));
}

TBlokTxt* NewBlokTxt(TOblBufer* Obl, const Pnt& Tp, const Pnt& tk, double step) {
  if (!Obl) return nullptr;
  return AddStructure(Obl, std::make_unique<TBlokTxt>(LayerColor(Obl), Tp, tk, step));
}

TBlock* NewBlock(TOblBufer* Obl, const std::string& heading, bool fix) {
  if (!Obl) return nullptr;
  return AddStructure(Obl, std::make_unique<TBlock>(LayerColor(Obl), heading, fix));
}

TRazmer* NewRazmer(TOblBufer* Obl) {
  if (!Obl) return nullptr;
  return AddStructure(Obl, std::make_unique<TRazmer>(LayerColor(Obl)));
}

TTextrb* NewTextrb(TOblBufer* Obl) {
  if (!Obl) return nullptr;
  return AddStructure(Obl, std::make_unique<TTextrb>(LayerColor(Obl)));
}

TSplain* NewSplain(TOblBufer* Obl, const TPColor& color, uint16_t tl, uint16_t tipspl, int32_t count,
                   std::span<const double> X, std::span<const double> Y) {
  if (!Obl) return nullptr;
  return AddStructure(Obl, MakeSplain(color, tl, tipspl, count, X, Y));
}

TSplain* InsertSplain(TOblBufer* Obl, int32_t Index, const TPColor& color, uint16_t tl, uint16_t tipspl, int32_t count,
                      std::span<const double> X, std::span<const double> Y) {
  if (!Obl) return nullptr;
  return InsertStructure(Obl, Index, MakeSplain(color, tl, tipspl, count, X, Y));
}

// ---- record writers ----

void WriteRecHeader(const TRecHeader& header, TOvStreamWrapper& writer) {
  // For lines, circles and arcs Length is the size of the body in bytes; for structures it is the
  // number of member records that follow. A reader has to know the type before it can use the
  // number.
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
// Line type 0 is written with width 0 whatever tolst holds in memory, so the width of such an
// element does not survive saving.
double StoredWidth(const TElement& e) {
  return e.tipl == 0 ? 0 : e.tolst;
}
} // namespace

void WriteLinRec(TOvStreamWrapper& writer, const TLin& e) {
  // 51 bytes: three words (6), the width (8), the colour (5) and four coordinates (32). A change
  // to the fields below must change this number too; the 39 and 68 of the circle and the arc are
  // built the same way.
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

namespace {
// The records a member writes at its structure's level: none for points,
// lights, the frame block and an empty assembly, two for an empty structure
// other than a block (its head and an end record), else one; the count in
// the head must match what follows or a reader takes the wrong records into
// the structure.
int32_t RecordsAtLevel(const TElement& e) {
  if (e.nom == KindPnt || e.nom == KindOvLight || IsRamka(&e)) return 0;
  if (const TOblBufer* inner = e.InnerLayer(); inner && inner->Count() == 0) {
    if (e.nom == KindSborkaM) return 0;
    if (e.nom != KindBlock) return 2;
  }
  return 1;
}
// Two lines, a point and an empty TTextrb give 1 + 1 + 0 + 2 = 4. Members nested deeper are not
// added, since each structure counts its own level.
int32_t MemberCount(const TStructurs& e) {
  int32_t n = 0;
  for (int32_t i = 0; i < e.Structur->Count(); ++i)
    n += RecordsAtLevel(*e.Structur->Items(i));
  return n;
}
} // namespace

int32_t StructureMemberRecords(const TStructurs& e) {
  return MemberCount(e);
}

void WriteStrihRec(TOvStreamWrapper& writer, const TStrih& e) {
  WriteElementHeader(writer, KindStrih, MemberCount(e));
  writer.WriteWord(e.tips);
  writer.WriteDouble(e.steps);
  SaveTo(e.ColorEl, writer);
  writer.WriteSmallInt(e.naks);
}

void WriteSpecznakRec(TOvStreamWrapper& writer, const TSpecznak& e) {
  WriteElementHeader(writer, KindSpecznak, MemberCount(e));
  writer.WriteWord(static_cast<uint16_t>(e.nomspc));
  e.Tp.SaveTo(writer);
}

void WriteStampRec(TOvStreamWrapper& writer, const TStamp& e) {
  WriteElementHeader(writer, KindStamp, MemberCount(e));
  // Width and Height are not written: NewStamp derives them from nomf, kratf and orienf.
  for (uint8_t b : {e.tip_stampa, e.nomf, e.nstamp, e.forma, e.kratf, e.orienf})
    writer.WriteByte(b);
  writer.WriteBoolean(e.wsp_graf);
}

void WriteTextrbRec(TOvStreamWrapper& writer, const TTextrb& e) {
  WriteElementHeader(writer, KindTextrb, MemberCount(e));
}

void WriteSplainRec(TOvStreamWrapper& writer, const TSplain& e) {
  WriteElementHeader(writer, KindSplain, MemberCount(e));
  writer.WriteWord(e.tipl);
  writer.WriteDouble(StoredWidth(e));
  SaveTo(e.ColorEl, writer);
  writer.WriteWord(e.tipspl);
  writer.WriteWord(e.countspl);
  // The whole arrays are written, unused slots included; countspl tells how many nodes count.
  writer.WriteDoubleArray(std::span<const double>(e.masx.begin(), e.masx.end()));
  writer.WriteDoubleArray(std::span<const double>(e.masy.begin(), e.masy.end()));
}

void WriteBlockRec(TOvStreamWrapper& writer, const TBlock& e) {
  // A frame block gets no head, which agrees with the 0 that RecordsAtLevel counts for it.
  if (e.IsFrame() || e.Structur->Count() == 0) return;
  WriteElementHeader(writer, 115, MemberCount(e));
  writer.WriteShortString(e.zagolowok);
}

void WriteBlokTxtRec(TOvStreamWrapper& writer, const TBlokTxt& e) {
  WriteElementHeader(writer, KindBlokTxt, MemberCount(e));
  e.Tp.SaveTo(writer);
  e.tk.SaveTo(writer);
  writer.WriteDouble(e.step);
}

void WriteRazmerRec(TOvStreamWrapper& writer, const TRazmer& e) {
  WriteElementHeader(writer, 29, MemberCount(e));
  // The placement is stored as a byte (0..255 in memory).
  writer.WriteByte(static_cast<uint8_t>(e.gde_nadp));
  writer.WriteDouble(e.strmm);
  writer.WriteByte(e.tiprazm);
  writer.WriteByte(e.podtip);
  writer.WriteBoolean(e.paral);
  writer.WriteByte(e.atrrazm);
  writer.WriteBoolean(e.pdop);
  writer.WriteShortInt(e.nzw);
  writer.WriteSmallInt(e.KakWrKw);
  writer.WriteAlf4(e.Kw);
  writer.WriteDouble(e.Zna);
  writer.WriteDouble(e.vd);
  writer.WriteDouble(e.nd);
  writer.WriteShortString(e.txtdo);
  writer.WriteShortString(e.txtpo);
  writer.WriteShortString(e.txtpod);
}

} // namespace orv
