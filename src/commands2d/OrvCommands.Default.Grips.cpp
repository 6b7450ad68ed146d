/*
 * Collects the points by which an element or a sign can be gripped. ElementGrips works from the
 * found record, or from the live element where its points are kept there. SignGrips reads a sign's
 * members through TSignMembers, mostly by position, so the order in which they are stored decides
 * what a grip or a text stands for. A member that is absent or of another class adds nothing, so
 * the number of grips can vary within a kind.
 */
#include "commands2d/OrvCommands.Default.Grips.h"

#include <algorithm>

#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/geom.h"

namespace orv {

namespace {

// ---- the members of a sign ----

class TSignMembers {
public:
  TSignMembers(const TSpecznak& sign, Primitiv& picked, std::array<std::string, 3>& texts)
      : FPicked(picked), FTexts(texts) {
    // The pointers are borrowed from the sign's own list, so the sign must outlive this object.
    // Without a Structur there are no members.
    if (const TOblBufer* inner = sign.Structur.get())
      for (int32_t i = 0; i < inner->Count(); ++i)
        FItems.push_back(inner->Items(i));
  }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // An index outside the range gives null, and the casts below pass null on, so the Add methods
  // then do nothing.
  const TElement* At(int32_t i) const { return i >= 0 && i < Count() ? FItems[static_cast<size_t>(i)] : nullptr; }
  const TLin* Seg(int32_t i) const { return dynamic_cast<const TLin*>(At(i)); }
  const TText* Txt(int32_t i) const { return dynamic_cast<const TText*>(At(i)); }
  const TOkr* Circle(int32_t i) const { return dynamic_cast<const TOkr*>(At(i)); }
  // The index of the first text from i on; -1 when there is none.
  int32_t FirstText(int32_t from = 0) const {
    for (int32_t i = std::max(from, 0); i < Count(); ++i)
      if (Txt(i)) return i;
    return -1;
  }
  // The text goes to the picked record, then to the sign texts 2 to 4.
  void Take(const TText& t) {
    // FTaken chooses the place: the first text goes to the picked record, the second to FTexts[0],
    // the fourth to FTexts[2]; a fifth is counted and dropped.
    if (FTaken == 0)
      FPicked.tt.txt = t.Tte.txt;
    else if (FTaken <= 3)
      FTexts[static_cast<size_t>(FTaken - 1)] = t.Tte.txt;
    ++FTaken;
  }
  // The text goes to sign text Slot + 1 (1 to 3: texts 2 to 4).
  void TakeAs(int32_t Slot, const TText& t) {
    if (Slot >= 1 && Slot <= 3) FTexts[static_cast<size_t>(Slot - 1)] = t.Tte.txt;
  }
  // The whole text record becomes the picked record's text.
  void TakeWhole(const TText& t) {
    FPicked.tt = t.Tte;
    FPicked.pl = t.Tte.tp;
    // Counts as the first text, so the next Take fills FTexts[0].
    ++FTaken;
  }
  void AddP1(int32_t i) {
    if (const TLin* l = Seg(i)) Grips.push_back(l->Tli.pl1());
  }
  void AddP2(int32_t i) {
    if (const TLin* l = Seg(i)) Grips.push_back(l->Tli.pl2());
  }
  // The text's position as a grip, the text taken.
  void AddText(int32_t i) {
    if (const TText* t = Txt(i)) {
      Grips.push_back(t->Tte.tp);
      Take(*t);
    }
  }

  std::vector<Pnt> Grips;
  Primitiv& FPicked;

private:
  std::array<std::string, 3>& FTexts;
  std::vector<const TElement*> FItems;
  int32_t FTaken = 0;
};

bool HasStartCap(const TLin* l) {
  return l && l->tipns != 0;
}
bool HasEndCap(const TLin* l) {
  return l && l->tipks != 0;
}

// The cells' builder writes the leader, then the four outline lines of the
// frame, then the cell texts each followed by its separator. Grips: the
// leader's vertices (the sign's base point when it has no leader), the first
// cell's text, and the frame corner opposite the leader's end. The cells go
// to the picked record and to the fourth, third and second sign texts.
void FrameSignGrips(TSignMembers& m, const Pnt& base) {
  // Separators come after the first text, so the segments before it are leader and frame alone.
  const int32_t first = m.FirstText();
  std::vector<int32_t> segs;
  for (int32_t i = 0; i < (first < 0 ? m.Count() : first); ++i)
    if (m.Seg(i)) segs.push_back(i);
  // The last four segments before the text are the frame: of seven, three form the leader and give
  // four vertices.
  const size_t frame = first < 0 ? 0 : std::min<size_t>(4, segs.size());
  const size_t leader = segs.size() - frame;
  if (leader == 0 && first < 0) return;
  if (leader == 0)
    m.Grips.push_back(base);
  else
    m.AddP1(segs[0]);
  for (size_t i = 0; i < leader; ++i)
    m.AddP2(segs[i]);
  // A copy, since the push_back calls below may move the vector's storage.
  const Pnt end = m.Grips.back();
  if (first < 0) {
    // No cells: the frame grip lies along the last segment.
    const LIN& l = m.Seg(segs[leader - 1])->Tli;
    // leader is at least 1 here, because the case without segments has returned above. A last
    // segment from (0, 0) to (10, 5) puts the grip at (20, 10).
    m.Grips.push_back({end.xp + l.xl2 - l.xl1, end.yp + l.yl2 - l.yl1});
    return;
  }
  m.AddText(first);
  // Slots run down, so the second text goes to FTexts[2], the third to FTexts[1] and the fourth to
  // FTexts[0].
  int32_t slot = 3;
  for (int32_t i = first + 1; i < m.Count() && slot >= 1; ++i)
    if (const TText* t = m.Txt(i)) m.TakeAs(slot--, *t);
  Pnt corner = end;
  // Lower than a distance can be, so the first point tried is accepted; of equally far points the
  // earlier one stays.
  double far = -1;
  for (size_t i = leader; i < segs.size(); ++i)
    for (const Pnt& p : {m.Seg(segs[i])->Tli.pl1(), m.Seg(segs[i])->Tli.pl2()})
      if (const double d = RasstPnt(p, end); d > far) {
        far = d;
        corner = p;
      }
  m.Grips.push_back(corner);
}

} // namespace

std::vector<Pnt> ElementGrips(const Primitiv& lod, TElement* top) {
  std::vector<Pnt> points;
  switch (lod.ins) {
  case 0:
    switch (lod.npr) {
    case KindLin: points = {lod.L.pl1(), lod.L.pl2()}; break;
    case KindOkr: {
      const OKR& o = lod.O;
      points = {o.pl1(), {o.XOC + o.RO, o.YOC}, {o.XOC, o.YOC + o.RO}, {o.XOC - o.RO, o.YOC}, {o.XOC, o.YOC - o.RO}};
      break;
    }
    case KindDug: points = {lod.D.pl3(), lod.D.pl1(), lod.D.pl2(), SeredinaDug(lod.D)}; break;
    case KindText: {
      std::array<Pnt, 4> c;
      CalcTextFramePoints(lod.tt, c);
      points = {c[0], c[2], (c[0] + c[2]) / 2};
      break;
    }
    case KindRastr:
      // A null top or another class gives no points. The corners are refreshed before they are
      // read.
      if (auto* r = dynamic_cast<TRastr*>(top)) {
        r->RefreshCorners();
        points = {r->Tp, r->Tp1, r->tk, r->Tp2};
      }
      break;
    default: break;
    }
    break;
  case KindSplain:
    // Nodes are numbered from 1 to NodeCount inclusive.
    if (auto* sp = dynamic_cast<TSplain*>(top))
      for (int32_t i = 1; i <= sp->NodeCount(); ++i)
        points.push_back({sp->masx[i], sp->masy[i]});
    break;
  case KindBlokTxt:
    if (auto* b = dynamic_cast<TBlokTxt*>(top)) points = {b->Tp};
    break;
  default: break;
  }
  return points;
}

std::vector<Pnt> SignGrips(const TSpecznak& sign, Primitiv& picked, std::array<std::string, 3>& texts, Pnt* arrowEnd) {
  TSignMembers m(sign, picked, texts);
  const int32_t kind = sign.nomspc;
  const int32_t n = m.Count();
  const Pnt base = sign.Tp;
  std::vector<Pnt>& g = m.Grips;
  if (kind >= 1 && kind <= 18) {
    g.push_back(base);
    m.AddP2(0);
    if (n >= 2) m.AddP2(1);
    if (n >= 3) m.AddText(2);
  } else if (kind == 19 || kind == 39) {
    g.push_back(base);
    m.AddP2(0);
    if (n >= 2) m.AddText(1);
  } else if (kind >= 20 && kind <= 22) {
    if (kind == 22) g.push_back(base);
    // The last four members are left out: of seven, members 0 to 2 are read. With four or fewer
    // the loop adds nothing.
    for (int32_t i = 0; i < n - 4; ++i) {
      if (m.Seg(i)) {
        if (i == 0) m.AddP1(0);
        m.AddP2(i);
      } else {
        m.AddText(i);
      }
    }
  } else if (kind >= 23 && kind <= 30) {
    FrameSignGrips(m, base);
  } else if (kind == 31) {
    g.push_back(base);
    for (int32_t i = 0; i < n; ++i) {
      if (m.Seg(i))
        m.AddP2(i);
      else if (const TOkr* c = m.Circle(i))
        g.push_back({c->TOk.XOC + c->TOk.RO, c->TOk.YOC});
      else
        m.AddText(i);
    }
  } else if (kind == 32 || kind == 33) {
    g.push_back(base);
    // Members 0, 1 and 3 give no grip.
    m.AddP1(2);
    for (int32_t i = 4; i < n; ++i) {
      if (m.Seg(i))
        m.AddP2(i);
      else
        m.AddText(i);
    }
  } else if (kind >= 35 && kind <= 38) {
    for (int32_t i = 0; i < n; ++i)
      if (HasStartCap(m.Seg(i))) {
        m.AddP1(i);
        m.AddP2(i);
        break;
      }
    const int32_t first = m.FirstText();
    if (first >= 0) {
      m.AddText(first);
      for (int32_t i = first + 1; i < n; ++i)
        if (const TText* t = m.Txt(i)) m.Take(*t);
    }
  } else if (kind >= 41 && kind <= 46) {
    g.push_back(base);
    m.AddP2(0);
    const int32_t first = m.FirstText();
    if (first >= 0) {
      m.TakeWhole(*m.Txt(first));
      g.push_back(m.Txt(first)->Tte.tp);
      for (int32_t i = first + 1; i < n; ++i)
        if (const TText* t = m.Txt(i)) m.Take(*t);
    }
    // The second grip is replaced by the end of the first segment that starts at the base point.
    // The size test covers a list that holds the base alone.
    for (int32_t i = 0; i < n; ++i)
      if (const TLin* l = m.Seg(i); l && RawnyPnt(l->Tli.pl1(), base)) {
        if (g.size() >= 2) g[1] = l->Tli.pl2();
        break;
      }
  } else if (kind == 40) {
    g.push_back(base);
    bool capSeen = false;
    // Uncapped segments of this length are passed over below (5 when TekMstb is 2), and so is a
    // segment starting at the grip added last, which would repeat a vertex. Of the capped segments
    // the first alone counts; without one, *arrowEnd stays as it was.
    const double arrowLength = 10 / Gpr().TekMstb;
    for (int32_t i = 0; i < n; ++i) {
      const TLin* l = m.Seg(i);
      if (!l || RawnyPnt(l->Tli.pl1(), g.back())) continue;
      if (!HasStartCap(l)) {
        if (!RawnyChisla(RasstPnt(l->Tli.pl1(), l->Tli.pl2()), arrowLength)) g.push_back(l->Tli.pl1());
      } else if (!capSeen) {
        capSeen = true;
        g.push_back(l->Tli.pl1());
        if (arrowEnd) *arrowEnd = l->Tli.pl2();
      }
    }
    for (int32_t i = 0; i < n; ++i)
      m.AddText(i);
  } else if (kind == 47) {
    for (int32_t i = 0; i < n; ++i)
      if (const TLin* l = m.Seg(i); l && !HasStartCap(l) && !HasEndCap(l)) {
        m.AddP1(i);
        m.AddP2(i);
        break;
      }
    // A capped segment is gripped at its capped end; with caps on both ends, at its start alone.
    for (int32_t i = 0; i < n; ++i) {
      const TLin* l = m.Seg(i);
      if (HasStartCap(l))
        m.AddP1(i);
      else if (HasEndCap(l))
        m.AddP2(i);
    }
    const int32_t first = m.FirstText();
    if (first >= 0) {
      m.AddText(first);
      picked.pl = m.Txt(first)->Tte.tp;
      if (const TText* next = m.Txt(first + 1)) m.Take(*next);
    }
  } else if (kind == 52) {
    g.push_back(base);
    // Member 1 supplies the one text taken, while the position of each text becomes a grip.
    if (const TText* t = m.Txt(1)) m.Take(*t);
    for (int32_t i = 0; i < n; ++i)
      if (const TText* t = m.Txt(i)) g.push_back(t->Tte.tp);
  } else if (kind == 50 || kind == 51 || kind > 52) {
    g.push_back(base);
    // With no members the index is -1, which At answers with null, so the base point is the only
    // grip.
    m.AddP2(n - 1);
  }
  // 34, 48, 49 and anything else: no grips.
  return g;
}

} // namespace orv
