/*
 * Parses panels, assemblies and the furniture header from a drawing's record stream into element
 * lists, and writes that header. RegisterLdwFurniture puts these readers into the hook table of
 * the record loop, and they call the loop again for nested element lists, so reading is recursive
 * and the read context counts its depth. A furniture header must come before the panels of its
 * level, because it settles which of two layouts they are parsed with. Inside a panel the file
 * version decides which lists and fields are present, so the order of the reads is the format
 * itself.
 */
#include "doc2d/LdwFurniture.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/Localization.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Furniture.h"
#include "draw2d/Typebuf.Krepeg.h"
#include "draw2d/geom.h"
#include "draw2d/gprdat.Helpers.h"
#include "formats/OvStreamWrapper.h"
#include "platform/StrUtils.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;

// Four Doubles and three Integers: 4 * 8 + 3 * 4 = 44.
constexpr int32_t FurnHeaderLength = 44;
// A String[255] takes 256 bytes with its length byte, and the Double after it 8: 264.
constexpr int32_t ParamMORecordSize = 264;
constexpr int32_t MaterialRecordSize = 520;
// Integer, Double and String[40] with its length byte: 4 + 8 + 41 = 53.
constexpr int32_t PositionEntrySize = 53;

// The layout chosen by the furniture header of a record level: the older
// one after a header of the older form. The choice lives with the read
// that saw the header: in the name of its drop layer, which every read
// makes afresh and no record names.
std::string LayoutKey(const TLdwReadContext& c) {
  // The closing semicolon keeps depths apart: without it the key of depth 1 would also be found
  // inside the key of depth 12.
  return "\x01old" + std::to_string(c.Depth) + ";";
}
// A read without a drop layer has nowhere to keep the choice and gets the current layout.
bool OldLayout(const TLdwReadContext& c) {
  return c.Scratch && c.Scratch->ImjS.find(LayoutKey(c)) != std::string::npos;
}
void ChooseLayout(TLdwReadContext& c, bool old) {
  if (!c.Scratch) return;
  std::string& mark = c.Scratch->ImjS;
  const std::string key = LayoutKey(c);
  // Earlier marks of this depth go first, so a later header of the current form cancels an older
  // one and marks don't pile up.
  for (size_t at; (at = mark.find(key)) != std::string::npos;)
    mark.erase(at, key.size());
  if (old) mark += key;
}

int64_t Remaining(TLdwReadContext& c) {
  return c.Stream->Stream()->Remaining();
}

// itemSize is the least an item can take, so passing means the count is possible, not that the
// bodies are whole. The product is computed in 64 bits, where a 32-bit count times these sizes
// can't overflow.
void Fits(TLdwReadContext& c, int64_t count, int64_t itemSize) {
  if (count < 0 || count * itemSize > Remaining(c)) throw ELdwStructureError();
}

// count element records into layer (a negative count or one that cannot
// fit the bytes left is a damaged record).
void ReadInto(TLdwReadContext& c, TOblBufer* layer, int32_t count) {
  if (count == 0) return;
  // Fits also refuses negative counts. That matters here because the record loop takes -1 as "read
  // to the end of the stream".
  Fits(c, count, RecHeaderSize(c.Wide));
  if (c.Depth >= LdwMaxNesting) throw ELdwStructureError();
  // The record loop redirects TekStructur while it fills inner lists; the guard keeps the caller's
  // value across the nested read.
  TGprGuard<TOblBufer*> structur(Gpr().TekStructur);
  ++c.Depth;
  ReadRecordsToBufer(layer, count, c);
  --c.Depth;
}

void Drop(TLdwReadContext& c, int32_t count) {
  if (count == 0) return;
  // The list is given as a number of records, not bytes, so it can be passed over only by parsing
  // it. The elements die with this local layer.
  TOblBufer dropped(ScratchLayerNumber);
  ReadInto(c, &dropped, count);
}

// The mild way to report damage: nothing is thrown, the record loop ends the current level and
// what was read so far stays.
void StructureMessage(TLdwReadContext& c) {
  Gpr().TekSoobsh = TranslateStr(LdwStructureErrorText);
  c.EndLevel = true;
}

int32_t AbsNumber(int32_t n) {
  // -INT32_MIN doesn't fit an int32_t, so the nearest value that does is returned.
  if (n == INT32_MIN) return INT32_MAX;
  return n < 0 ? -n : n;
}

// ---- fasteners ----

// A fastener of the current form with its records; with full, also its
// hole list and parameter values. False when its parameter count is
// outside 1..20 (the message is then set).
bool ReadFastener(TLdwReadContext& c, TBlockM& panel, bool full, std::unique_ptr<TKrepeg>& out) {
  TOvStreamWrapper& s = *c.Stream;
  TKrepegFile f;
  f.LoadFrom(s);
  auto k = std::make_unique<TKrepeg>(AbsNumber(f.nom), f.TipIz);
  k->tp = f.tp;
  k->tp2 = f.tp2;
  k->Speredi = f.Speredi;
  k->Tipkr = f.Tipkr;
  k->Dlina = f.Dlina;
  k->Diam = f.Diam;
  k->txt = f.txt;
  if (f.Tipkr == 8 || f.Tipkr == 9) {
    const size_t at = k->txt.find("мм)");
    // Cuts the unit but keeps the bracket: "(16мм)" becomes "(16)". The length is taken from a
    // string because erase counts bytes, not letters.
    if (at != std::string::npos) k->txt.erase(at, std::string("мм").size());
  }
  k->Param1 = f.Param1;
  k->Param2 = f.Param2;
  k->ugol = f.ugol;
  // Three record lists follow the fixed part in this order. The first is kept; the other two still
  // have to be consumed, or the next field would be read from the middle of them.
  ReadInto(c, k->OB.get(), f.dlOB);
  Drop(c, f.dlOB1);
  Drop(c, f.dlOB2);
  if (full) {
    k->MasOtw.LoadFile(s.Stream(), k->txt);
    for (int32_t i = 0; i < k->MasOtw.Count(); ++i)
      panel.NewBlockOtw(k->MasOtw[i]);
    const int32_t n = s.ReadInteger();
    // Checked before the resize, so a damaged count can't size the vector. On failure out stays
    // untouched and the fastener is discarded.
    if (n < 1 || n > 20) {
      StructureMessage(c);
      return false;
    }
    k->MasCount = n;
    k->MasParamKr.resize(static_cast<size_t>(n));
    for (double& v : k->MasParamKr)
      v = s.ReadDouble();
  }
  out = std::move(k);
  return true;
}

// The older form carries no text, diameter, holes or parameter values here, so those members keep
// what the constructor gave them.
std::unique_ptr<TKrepeg> ReadFastenerOld(TLdwReadContext& c) {
  TKrepegFileOld f;
  ReadKrepegFileOld(*c.Stream, f);
  auto k = std::make_unique<TKrepeg>(AbsNumber(f.nom), f.kind);
  k->tp = f.tp;
  k->tp2 = f.tp2;
  k->Speredi = f.Speredi;
  k->Dlina = f.Dlina;
  k->ugol = f.ugol;
  ReadInto(c, k->OB.get(), f.dlOB);
  Drop(c, f.dlOB1);
  Drop(c, f.dlOB2);
  return k;
}

void ReadOldFastenerList(TLdwReadContext& c, TBlockM& b, TOblKrep& list, int32_t n) {
  // Tests the fixed parts alone; the records nested in each fastener are tested by ReadInto when
  // their counts are known.
  Fits(c, n, TKrepegFileOld::RecordSize);
  for (int32_t i = 0; i < n; ++i)
    b.AddKindKrep(list, ReadFastenerOld(c));
}

// These fasteners go straight into OblRasklad instead of a list by kind. The older panel layout
// passes numbered as true, which gives them number 1 and the edge text; the current layout keeps
// what the record holds.
void ReadLayoutFasteners(TLdwReadContext& c, TBlockM& b, int32_t n, bool numbered) {
  Fits(c, n, TKrepegFileOld::RecordSize);
  for (int32_t i = 0; i < n; ++i) {
    std::unique_ptr<TKrepeg> k = ReadFastenerOld(c);
    if (numbered) {
      k->SetNomK(1);
      k->txt = TranslateStr("Кромка");
    }
    b.OblRasklad.Add(std::move(k));
  }
}

// ---- fastener texts of old sheets ----

void RebuildOldTexts(TBlockM& b, int32_t version) {
  auto rebuild = [version](TKrepeg& k) { return Trim(k.txt).empty() || version < 61; };
  // Brings its own leading space, so callers append it directly. The placeholder comment counts as
  // no comment.
  auto suffix = [](const std::string& old) {
    return old.empty() || old == "Без комментария" ? std::string() : " " + old;
  };
  auto sizes = [](const TKrepeg& k) { return " " + ChisloToStr(k.Diam) + "*" + ChisloToStr(k.Dlina); };
  auto T = [](const char* s) { return TranslateStr(s); };
  for (int32_t i = 0; i < b.OblUgol1.Count(); ++i) {
    TKrepeg& k = b.OblUgol1[i];
    if (rebuild(k) && (k.TipIz == 0 || k.TipIz == 1)) k.txt = T("Уголки") + suffix(k.txt);
  }
  // Type 1 can't use rebuild, which looks at the raw text: "обычные" in a version 65 sheet isn't
  // blank, yet it has to be replaced.
  for (int32_t i = 0; i < b.OblPetli1.Count(); ++i) {
    TKrepeg& k = b.OblPetli1[i];
    if (k.TipIz == 1) {
      // These two old texts count as empty.
      const std::string old = k.txt == "обычные" || k.txt == "По умолчанию" ? std::string() : k.txt;
      if (Trim(old).empty() || version < 61) k.txt = T("Петли дверные") + suffix(old);
      continue;
    }
    if (!rebuild(k)) continue;
    switch (k.TipIz) {
    case 10:
    case 20:
    case 30: {
      std::string sf = suffix(k.txt);
      // Without a comment the type itself supplies the tail, so type 20 gives "Петли дверные 1/2".
      if (sf.empty()) sf = T(k.TipIz == 10 ? " наружные" : k.TipIz == 20 ? " 1/2" : " внутренние");
      k.txt = T("Петли дверные") + sf;
      break;
    }
    case 2: k.txt = T("Петли рояльные") + suffix(k.txt); break;
    default: break;
    }
  }
  for (int32_t i = 0; i < b.OblVint1.Count(); ++i) {
    TKrepeg& k = b.OblVint1[i];
    if (!rebuild(k)) continue;
    std::string head;
    // Types 0 and 1 cover two kinds of fastener, told apart by whether tp2 lies at zero in x and
    // y.
    if (k.TipIz == 0 || k.TipIz == 1)
      head = k.tp2.xp == 0 && k.tp2.yp == 0 ? T("Гвозди") : T("Евровинты");
    else if (k.TipIz == 2 || k.TipIz == 3)
      head = T("Шурупы");
    else if (k.TipIz == 4 || k.TipIz == 5)
      head = T("Гвозди");
    else
      continue;
    k.txt = head + sizes(k) + suffix(k.txt);
  }
  for (int32_t i = 0; i < b.OblSkant1.Count(); ++i) {
    TKrepeg& k = b.OblSkant1[i];
    if (k.TipIz >= 0 && k.TipIz <= 3) {
      const std::string lead = T("Шканты") + sizes(k);
      if (version >= 61 && !Trim(k.txt).empty()) {
        std::string t = Trim(k.txt);
        const std::string cut = lead + " ";
        // The standard lead may stand in front several times: with Diam 8 and Dlina 30, "Шканты
        // 8*30 Шканты 8*30 клей" is cut down to "клей". A text that is just the lead stays, since
        // after Trim it lacks the space that cut ends with.
        while (t.compare(0, cut.size(), cut) == 0)
          t.erase(0, cut.size());
        k.txt = t;
      } else if (rebuild(k)) {
        k.txt = lead + suffix(k.txt);
      }
    } else if (rebuild(k) && (k.TipIz == 5 || k.TipIz == 6)) {
      k.txt = T("Эксцентрики") + suffix(k.txt);
    } else if (rebuild(k) && (k.TipIz == 7 || k.TipIz == 8)) {
      k.txt = T("Стяжки") + suffix(k.txt);
    }
  }
  for (int32_t i = 0; i < b.OblPolkoder1.Count(); ++i) {
    TKrepeg& k = b.OblPolkoder1[i];
    if (!rebuild(k)) continue;
    if (k.TipIz == 1 || k.TipIz == 2)
      k.txt = T("Полкодержатели") + suffix(k.txt);
    else if (k.TipIz == 3)
      k.txt = T("Направляющие") + " " + suffix(k.txt) + " " + ChisloToStr(k.Dlina);
  }
}

// ---- grooves, facings, positions ----

// The side trace of a groove of an older file: from the longest line of
// the outline's first block, through the midpoints of its ends and those
// of every line parallel to it.
void DeriveSideTrace(TPazPanel& pz) {
  // The work needs a block as the first element and more than three lines in it; otherwise the
  // side trace stays empty.
  if (pz.OB->Count() == 0 || pz.OB->Items(0)->nom != KindBlock) return;
  const TOblBufer* inner = pz.OB->Items(0)->InnerLayer();
  if (!inner) return;
  std::vector<const TLin*> lines;
  for (int32_t i = 0; i < inner->Count(); ++i)
    if (inner->Items(i)->nom == KindLin) lines.push_back(static_cast<const TLin*>(inner->Items(i)));
  if (lines.size() <= 3) return;
  const TLin* longest = lines[0];
  auto len = [](const TLin* l) { return RasstPnt(l->Tli.pl1(), l->Tli.pl2()); };
  for (const TLin* l : lines)
    if (len(l) > len(longest)) longest = l;
  const LIN& m = longest->Tli;
  const double am = UglPnt(m.pl1(), m.pl2());
  for (const TLin* l : lines) {
    if (l == longest) continue;
    const double a = UglPnt(l->Tli.pl1(), l->Tli.pl2());
    // Direction doesn't matter for being parallel, so the angle is taken modulo Pi. Rounding can
    // leave an opposite line just below Pi instead of at 0, hence the test at both ends of the
    // range.
    double d = std::fmod(std::fabs(a - am), Pi);
    if (!(d < 1e-6 || Pi - d < 1e-6)) continue;
    Pnt e1 = l->Tli.pl1(), e2 = l->Tli.pl2();
    // Pairs the ends that lie on the same side; with the ends crossed, both midpoints would fall
    // near the middle of the groove.
    if (RasstPnt(m.pl1(), e2) < RasstPnt(m.pl1(), e1)) std::swap(e1, e2);
    if (RawnyPnt(e1, m.pl1()) && RawnyPnt(e2, m.pl2())) continue;
    // For the longest line (0,0)-(100,0) and a parallel one (100,10)-(0,10), the ends are swapped
    // and the trace becomes (0,5)-(100,5).
    NewLin(pz.OBSL.get(), longest->ColorEl, LineTypeAuxiliary, 0, 0, 0,
           LIN::Of(SeredinaPnt(m.pl1(), e1), SeredinaPnt(m.pl2(), e2)));
  }
}

void ReadGrooves(TLdwReadContext& c, TBlockM& b, int32_t version) {
  TOvStreamWrapper& s = *c.Stream;
  const int32_t n = s.ReadInteger();
  // The extra 4 bytes are the outline's record count, which follows the parameters in every
  // version.
  Fits(c, n, TParamPazPanel::RecordSize + 4);
  for (int32_t i = 0; i < n; ++i) {
    auto pz = std::make_unique<TPazPanel>();
    pz->Param.LoadFrom(s);
    // One stored field may hold two names: "A=B" leaves "A" in ImjP and puts "B" into imjO.
    const size_t eq = pz->Param.ImjP.find('=');
    if (eq != std::string::npos) {
      pz->imjO = pz->Param.ImjP.substr(eq + 1);
      pz->Param.ImjP.erase(eq);
    }
    if (version >= 75) pz->Filenka = s.ReadInteger();
    ReadInto(c, pz->OB.get(), s.ReadInteger());
    if (version >= 70) {
      ReadInto(c, pz->OBSL.get(), s.ReadInteger());
      if (version >= 71) ReadInto(c, pz->OBLFR.get(), s.ReadInteger());
    } else {
      // Files below version 70 hold no side trace, so it is worked out from the outline just read;
      // the outline must therefore be filled first.
      DeriveSideTrace(*pz);
      pz->Draw(b.Tip);
    }
    pz->AdrBlock = &b;
    b.OblPaz.Add(std::move(pz));
  }
}

void ReadFacings(TLdwReadContext& c, TBlockM& b, int32_t version) {
  TOvStreamWrapper& s = *c.Stream;
  // The facings are an optional block known by its tag. When the tag isn't there the stream goes
  // back to where it stood, because those bytes belong to whatever follows.
  if (Remaining(c) < 5) return;
  const int32_t pos = s.Position();
  if (s.ReadAlf4() != "OVPL") {
    s.Seek(pos);
    return;
  }
  const int32_t n = s.ReadInteger();
  // The fixed part of a facing: side flag, three Doubles, material and kind, 1 + 24 + 520 + 4 =
  // 549 bytes.
  Fits(c, n, 1 + 24 + MaterialRecordSize + 4);
  for (int32_t i = 0; i < n; ++i) {
    const bool side = s.ReadBoolean();
    auto pl = std::make_unique<TPlastik>(side);
    pl->tp.xp = s.ReadDouble();
    pl->tp.yp = s.ReadDouble();
    pl->tp.zp = s.ReadDouble();
    TParamM m;
    m.LoadFrom(s.Stream());
    const int32_t kind = s.ReadInteger();
    pl->Mpl = std::make_unique<draw2d::TMaterial>(m.imj, kind, 0, m.tl, "");
    // Before version 76 a facing has no orientation of its own and takes the panel's.
    const std::string orient = version >= 76 ? s.ReadShortString() : b.GetOrient();
    if (version >= 70) ReadInto(c, pl->OB.get(), s.ReadInteger());
    b.AddNewPL(std::move(pl), orient);
  }
}

// The position list into the parameters; false (message set, level ended)
// for more than ten entries.
bool ReadPositionList(TLdwReadContext& c, TSPM& list) {
  TOvStreamWrapper& s = *c.Stream;
  const int32_t n = s.ReadInteger();
  if (n > PositionListMax) {
    StructureMessage(c);
    return false;
  }
  // A negative count is treated like zero: nothing is read and the result is true.
  if (n > 0) Fits(c, n, PositionEntrySize);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t kind = s.ReadInteger();
    const double value = s.ReadDouble();
    const std::string text = s.ReadString40();
    // The entry's kind is not taken over: a parameter keeps the kind its
    // owner reads it by.
    (void)kind;
    // Entries match parameters by place. Those beyond the end of the list are still read, to keep
    // the stream in step, and then ignored.
    if (i < list.Count()) {
      list[i].znar = value;
      list[i].znas = text;
    }
  }
  return true;
}

// A stored visible count that is no Integer is a damaged record.
template <class T> int32_t CheckedCountVidim(const T& e) {
  try {
    return e.GetCountVidim();
  } catch (const ERangeError&) {
    throw ELdwStructureError();
  }
}

// A blank or "0" position counts as unset and is reset. Versions 70 and 71 reset whatever was
// stored; from 72 on the visible count is taken, after the reset so that it reflects it.
template <class T> void AfterPositions(T& e, int32_t version) {
  const std::string p = e.GetPozicij();
  if (p.empty() || p == "0") e.SbrosPozicij();
  if (version >= 72)
    e.CountVidim = CheckedCountVidim(e);
  else
    e.SbrosPozicij();
}

void ReadMaterials(TLdwReadContext& c, TBlockM& b, int32_t n, int32_t version) {
  TOvStreamWrapper& s = *c.Stream;
  // A panel must end up with at least one material, since ReadPanelCurrent goes on to use
  // ParamM[0] without a test.
  if (n < 1) {
    b.ParamM.AddNew(TranslateStr("МАТЕРИАЛ НЕ ОПРЕДЕЛЕН"), "", 1, 0, 16);
    return;
  }
  Fits(c, n, MaterialRecordSize + (version >= 51 ? 4 : 0));
  for (int32_t i = 0; i < n; ++i) {
    TParamM m;
    m.LoadFrom(s.Stream());
    const int32_t kind = version >= 51 ? s.ReadInteger() : 1;
    std::string name = m.imj;
    // Below version 51 the kind is fixed at 1 and the name is put together from its parts: "ДСП",
    // "белая" and 16 give "ДСП белая 16".
    if (version < 51) name = m.imj + " " + m.komment + " " + ChisloToStr(m.tl);
    b.ParamM.AddNew(name, m.komment, kind, 0, m.tl);
  }
}

// The panel's colour from the first element of its main work layer; true
// when that layer holds elements.
bool TakeMainColor(TBlockM& b) {
  TPColor col = Gpr().TablColor[1];
  TOblBufer* main = b.KonturLayer();
  const bool filled = main && main->Count() > 0;
  if (filled) col = main->First()->ColorEl;
  b.ColorEl = col;
  b.Structur->Color = col.Color;
  return filled;
}

// Takes ownership. Without a target the panel is destroyed here; otherwise its drawing is rebuilt
// before it moves into the list.
void Finish(std::unique_ptr<TBlockM> panel, TOblBufer* target) {
  if (!panel || !target) return;
  panel->NewDraw();
  target->Add(std::move(panel));
}

void ReadPanelCurrent(TLdwReadContext& c, TOblBufer* target) {
  TOvStreamWrapper& s = *c.Stream;
  const int32_t version = LdwReadVersion();
  TBlockMRec r;
  ReadBlockMRec(s, r, version);
  std::unique_ptr<TBlockM> panel = ReadBlockM(r, target);
  // A panel with a negative number: its lists are read and discarded.
  std::unique_ptr<TBlockM> discarded;
  if (!panel) discarded = std::make_unique<TBlockM>(3, TPColor{});
  TBlockM& b = panel ? *panel : *discarded;
  // Slots of Counts: 0 materials, 1 to 3 work layers, 4 to 8 fasteners by kind (from version 70
  // one list in slot 4), 9 layout fasteners.
  const auto& n = r.Counts;

  ReadInto(c, b.WorkObl0.get(), n[1]);
  ReadInto(c, b.WorkObl1.get(), n[2]);
  ReadInto(c, b.WorkObl2.get(), n[3]);
  const bool none = b.WorkObl0->Count() == 0 && b.WorkObl1->Count() == 0 && b.WorkObl2->Count() == 0;
  int32_t mainCount = 0;
  // The plane of the panel type tells which work layer is the main one. A panel whose main layer
  // is empty isn't kept, but its record is read to the end so that the next one starts in the
  // right place.
  switch (PlanePaneli(b.Tip)) {
  case 0: mainCount = n[1]; break;
  case 1: mainCount = n[2]; break;
  default: mainCount = n[3]; break;
  }
  const bool filled = TakeMainColor(b);
  const bool drop = none || mainCount == 0 || !filled;

  bool stopped = false;
  if (version >= 70) {
    Fits(c, n[4], TKrepegFile::RecordSize);
    for (int32_t i = 0; i < n[4]; ++i) {
      std::unique_ptr<TKrepeg> k;
      if (!ReadFastener(c, b, true, k)) {
        stopped = true;
        break;
      }
      b.OblKrepPanel.Add(std::move(k));
    }
  } else {
    // The order is that of the lists in the file and of slots 4 to 8; changing it would put
    // fasteners under the wrong kind.
    TOblKrep* lists[5] = {&b.OblUgol1, &b.OblVint1, &b.OblSkant1, &b.OblPetli1, &b.OblPolkoder1};
    for (int32_t li = 0; li < 5; ++li) {
      Fits(c, n[4 + li], TKrepegFile::RecordSize);
      for (int32_t i = 0; i < n[4 + li]; ++i) {
        std::unique_ptr<TKrepeg> k;
        // The result needs no test: without full the parameter count, the one cause of false,
        // isn't read.
        ReadFastener(c, b, false, k);
        b.AddKindKrep(*lists[li], std::move(k));
      }
    }
    RebuildOldTexts(b, version);
  }
  // The message may also come from a nested read. The place in the stream is no longer reliable
  // then, so the remaining lists aren't attempted.
  if (stopped || !Gpr().TekSoobsh.empty()) {
    // The level ends here; the panel keeps what was read.
    c.EndLevel = true;
    if (!drop) Finish(std::move(panel), target);
    return;
  }
  if (n[9] > 0) {
    ReadLayoutFasteners(c, b, n[9], false);
    b.NewKromka();
  }
  ReadMaterials(c, b, n[0], version);
  if (version >= 61) {
    ReadGrooves(c, b, version);
    ReadFacings(c, b, version);
  }
  if (version >= 70) {
    // ReadPositionList has already ended the level when it fails, so here it remains to keep the
    // panel.
    if (!ReadPositionList(c, b.DopParamPanel)) {
      if (!drop) Finish(std::move(panel), target);
      return;
    }
    AfterPositions(b, version);
    draw2d::TMaterial& m = b.ParamM[0];
    if (m.tipM == 2 && m.whM == 0) m.whM = b.DopParamPanel[4].znar;
  } else if (b.ParamM[0].tipM == 2) {
    double h = 0, w = 0;
    b.Dai_HW(h, w);
    draw2d::TMaterial& m = b.ParamM[0];
    // Settled before the orientation may change below. For Tip 1, h 400, w 600 and an orientation
    // other than "W", whM becomes 600 and the panel then turns to "W"; the other way round whM
    // would be 400.
    if (m.whM == 0) m.whM = b.GetOrient() == "W" ? h : w;
    if (!drop && b.Tip >= 1 && b.Tip <= 3) {
      const bool wide = b.Tip == 2 ? h > w : h < w;
      if (wide) b.SetOrient("W");
    }
  }
  if (drop) return;
  Finish(std::move(panel), target);
}

void ReadPanelOld(TLdwReadContext& c, TOblBufer* target) {
  TblockMFileO r;
  r.LoadFrom(*c.Stream);
  std::unique_ptr<TBlockM> panel = ReadBlockMOld(r, target);
  std::unique_ptr<TBlockM> discarded;
  if (!panel) discarded = std::make_unique<TBlockM>(3, TPColor{});
  TBlockM& b = panel ? *panel : *discarded;
  // Unlike the current layout, a panel with empty work layers is still added, and no materials,
  // grooves, facings or positions follow.
  ReadInto(c, b.WorkObl0.get(), r.dlina0);
  ReadInto(c, b.WorkObl1.get(), r.dlina1);
  ReadInto(c, b.WorkObl2.get(), r.dlina2);
  TakeMainColor(b);
  ReadOldFastenerList(c, b, b.OblUgol1, r.dlOblUgol);
  ReadOldFastenerList(c, b, b.OblVint1, r.dlOblVint);
  ReadOldFastenerList(c, b, b.OblSkant1, r.dlOblSkant);
  ReadOldFastenerList(c, b, b.OblPetli1, r.dlOblPetli);
  ReadOldFastenerList(c, b, b.OblPolkoder1, r.dlOblPolkoder);
  ReadLayoutFasteners(c, b, r.dlOblRasklad, true);
  if (r.dlOblRasklad > 0) b.NewKromka();
  Finish(std::move(panel), target);
}

void ReadFurnHeader(TLdwReadContext& c, const TLdwRecHeader& h) {
  TOvStreamWrapper& s = *c.Stream;
  TGprDat& g = Gpr();
  if (!c.daiLDW) {
    // The fragment form: skipped by the length its record header carries.
    if (h.Length < 0 || h.Length > Remaining(c)) throw ELdwStructureError();
    s.Stream()->Seek(h.Length, TSeekOrigin::soCurrent);
    g.NeRisovat = true;
    return;
  }
  double gab[4];
  for (double& v : gab)
    v = s.ReadDouble();
  (void)s.ReadInteger();
  (void)s.ReadInteger();
  const int32_t pos = s.Position();
  (void)s.ReadInteger();
  bool current = true;
  // The two forms are told apart by looking past the third Integer: a panel or end record there
  // means the current form, anything else the older one. With too few bytes left for a record
  // header the current form is assumed.
  if (Remaining(c) >= RecHeaderSize(c.Wide)) {
    TLdwRecHeader next;
    ReadRecHeader(next, s, c.Wide);
    current = next.Type == 20 || next.Type == 200;
  }
  // The look-ahead has moved the stream, so it returns to the third Integer, which is now read
  // with its meaning known.
  s.Seek(pos);
  ChooseLayout(c, !current);
  const int32_t third = s.ReadInteger();
  if (current) {
    if (c.Document) c.Document->NomPa = third;
  } else {
    // The count sits in the low 16 bits: 0x00010003 means 3 records. They are read just to get
    // past them.
    const int32_t count = third & 0xFFFF;
    Fits(c, count, ParamMORecordSize);
    for (int32_t i = 0; i < count; ++i) {
      (void)s.ReadShortString();
      (void)s.ReadDouble();
    }
  }
  if (c.Document) {
    c.Document->GabX = gab[0];
    c.Document->GabY = gab[1];
    c.Document->GabZ = gab[2];
    c.Document->GabS = gab[3];
  }
  g.NeRisovat = true;
}

void WriteFurnHeader(TOvStreamWrapper& w, const TOblOkn& doc) {
  WriteElementHeader(w, 21, FurnHeaderLength);
  w.WriteDouble(doc.GabX);
  w.WriteDouble(doc.GabY);
  w.WriteDouble(doc.GabZ);
  w.WriteDouble(doc.GabS);
  w.WriteInteger(0);
  w.WriteInteger(1);
  w.WriteInteger(doc.NomPa);
  // This end record is what ReadFurnHeader finds when it looks ahead, and it marks the header as
  // the current form even if no panel follows.
  WriteElementHeader(w, 200, 0);
}

} // namespace

void ReadSborkaRec(TLdwReadContext& c, const TLdwRecHeader& h, TOblBufer* target) {
  TOvStreamWrapper& s = *c.Stream;
  (void)s.ReadInteger(); // vers
  const std::string name = s.ReadShortString();
  const std::string code = s.ReadShortString();
  const double sz = s.ReadDouble(), dl = s.ReadDouble();
  (void)s.ReadInteger(); // quantity
  // t3, t2, fix, fiy, fiz: not restored.
  for (int i = 0; i < 8; ++i)
    (void)s.ReadDouble();
  // For an assembly the record's length field holds the number of inner records, not bytes. It is
  // tested before the assembly is created, so a damaged count leaves none behind in target.
  const int32_t n = h.Length;
  if (n > 0) CheckCountFits(s.Stream(), n, RecHeaderSize(c.Wide));
  if (n < 0) throw ELdwStructureError();
  TGprDat& g = Gpr();
  TOblBufer* saved = g.TekStructur;
  TSborkaM* a = NewSborka(target, name, code, sz, dl);
  if (n > 0) {
    if (c.Depth >= LdwMaxNesting) throw ELdwStructureError();
    ++c.Depth;
    ReadRecordsToBufer(a->Structur.get(), n, c);
    --c.Depth;
  }
  // Restored by hand, as creating the assembly and reading its inner records may leave TekStructur
  // pointing inside it.
  g.TekStructur = saved;
  const int32_t version = LdwReadVersion();
  if (version >= 70 && ReadPositionList(c, a->DopParamSborka)) AfterPositions(*a, version);
}

void ReadBlockMRecord(TLdwReadContext& c, TOblBufer* target) {
  // The key is built from the current depth, so this sees the choice made by a header at the same
  // depth.
  if (OldLayout(c))
    ReadPanelOld(c, target);
  else
    ReadPanelCurrent(c, target);
}

void RegisterLdwFurniture() {
  LdwFurnitureIO().ReadRecord = [](TLdwReadContext& c, const TLdwRecHeader& h, TOblBufer* target) {
    switch (h.Type) {
    case KindBlockM: ReadBlockMRecord(c, target); return;
    case 21: ReadFurnHeader(c, h); return;
    case KindOvFurniture: ReadFurniture(*c.Stream, target, true, LdwReadVersion()); return;
    case KindSborkaM: ReadSborkaRec(c, h, target); return;
    default: throw ELdwStructureError();
    }
  };
  LdwFurnitureIO().WriteHeader = WriteFurnHeader;
  LdwFurnitureIO().AfterSheetRead = [](TOblOkn& okn, bool preview, int32_t version) {
    int32_t counter = 0;
    // A preview draws the document next, rebuilding every panel's drawing
    // there; it needs no fastener groups.
    NumerISoberiKrepeg(okn, counter, !preview, version);
  };
  LdwFurnitureIO().AfterFragmentRead = [](TOblBufer& layer, int32_t version) {
    SoberiKrepeg(version < 70, nullptr, &layer, version);
  };
  PazFragmentReader() = [](const std::string& fileName, TOblBufer* list, Pnt& base) {
    double mm = 1;
    if (!TRWFiles::ReadFrgFromFileMstb(fileName, list, mm)) return false;
    // The insertion point is shared by all fragment reads, so it is copied straight after this
    // one. When the read fails base stays untouched.
    base = FragmentInsertionPoint();
    return true;
  };
}

} // namespace orv
