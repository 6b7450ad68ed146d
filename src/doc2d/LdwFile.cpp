/*
 * Reads and writes the binary records of a drawing, and writes the file heads of drawings and
 * fragments. A file head is a mark, a title, a version and a sized block of doubles; after it come
 * records made of a type, a length and a body that depends on the type. ReadRecordsToBufer drives
 * the reading: it takes runs of lines, circles and arcs straight from memory and passes other
 * records to ReadOne, which calls itself back through ReadSub for nested ones. TLdwReadContext
 * carries the stream, document, depth and flags between them, while Gpr() holds the current view
 * and the structure that nested records go into. A layer record redirects the records that follow
 * it, so order in the file matters.
 */
#include "doc2d/LdwFile.h"

#include <cmath>
#include <cstring>

#include "base/Localization.h"
#include "doc2d/ListStamp.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.RastrFile.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Smeta.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/geom.h"
#include "platform/StrUtils.h"

namespace orv {

// ---- head ----

void TZagLdw::LoadFrom(TOvStreamWrapper& Stream, int32_t ASize) {
  // Values missing from a shorter head stay zero.
  p.fill(0);
  // The head tells how many doubles it has: a size of 40 gives 5, and anything from 80 up gives
  // 10, the capacity of the array.
  const int32_t n = ASize < 88 ? ASize / 8 : 10;
  for (int32_t i = 0; i < n; ++i)
    p[static_cast<size_t>(i)] = Stream.ReadDouble();
  // Exactly 80 bytes means the ten doubles alone, so the two strings are looked for only above
  // that size.
  if (ASize > 80) {
    // A password and a product code that no writer produces: read over.
    (void)Stream.ReadShortString();
    (void)Stream.ReadShortString();
  }
}

void TZagLdw::SaveTo(TOvStreamWrapper& Stream, int32_t ASize) const {
  (void)ASize;
  for (double v : p)
    Stream.WriteDouble(v);
}

// The stream must stand at the start of the head and is left at the first record. HeaderLength has
// to be read before the block, since it decides how much LoadFrom takes.
TLdwHead ReadLdwHead(TOvStreamWrapper& reader) {
  TLdwHead head;
  head.Mark = reader.ReadAlfOld();
  (void)reader.ReadAlfOld();
  head.Version = reader.ReadWord();
  head.HeaderLength = reader.ReadWord();
  head.Zag.LoadFrom(reader, head.HeaderLength);
  return head;
}

// One point shared by the whole program. WriteFrwHeader stores whatever it holds at that moment,
// so it has to be set before a fragment is saved.
Pnt& FragmentInsertionPoint() {
  static Pnt point;
  return point;
}

// Also shared by the whole program; it starts at the version this code writes and keeps the last
// value assigned through the reference.
int32_t& LdwReadVersion() {
  static int32_t version = LdwVersion;
  return version;
}

namespace {
// The order of the fields mirrors ReadLdwHead, and the length written is the one LoadFrom later
// uses to size its read. Change both sides together.
void WriteHead(TOvStreamWrapper& writer, const char* mark, const char* title, const TZagLdw& zag) {
  writer.WriteAlfOld(mark);
  writer.WriteAlfOld(title);
  writer.WriteWord(LdwVersion);
  writer.WriteWord(TZagLdw::Size);
  zag.SaveTo(writer);
}
} // namespace

void WriteLdwHeader(TOvStreamWrapper& writer, const TOblOkn& document) {
  const TGprDat& g = Gpr();
  TZagLdw zag;
  // The meaning of a value is its position alone. The scale TekMstb is sixth here but third in a
  // fragment head, so the mark must be known before the block is interpreted.
  zag.p = {g.KFokno, g.Xsk, g.Ysk, g.Xokno, g.Yokno, g.TekMstb, g.ParRazRis.RazmStrel, document.EsRamka ? 0.0 : -1.0,
           0,        0};
  WriteHead(writer, LdwMark, LdwTitle, zag);
}

void WriteFrwHeader(TOvStreamWrapper& writer) {
  const TGprDat& g = Gpr();
  TZagLdw zag;
  const Pnt& b = FragmentInsertionPoint();
  zag.p = {b.xp, b.yp, g.TekMstb, g.ParRazRis.RazmStrel, 0, 0, 0, 0, 0, 0};
  WriteHead(writer, FrwMark, FrwTitle, zag);
}

// Narrow is a Word type and a Word length; wide has a four-byte length instead.
int32_t RecHeaderSize(bool wide) {
  return wide ? 6 : 4;
}

void ReadRecHeader(TLdwRecHeader& header, TOvStreamWrapper& reader, bool wide) {
  uint16_t type = reader.ReadWord();
  header.Length = wide ? reader.ReadInteger() : reader.ReadWord();
  const int32_t shift = Gpr().SdwigTipa;
  // Types are stored raised by SdwigTipa. With a shift of 100, a stored 101 becomes 1, and a
  // stored 50 becomes 0, which ReadOne ignores, instead of wrapping round to a large unsigned
  // number.
  if (shift > 0) type = type < shift ? 0 : static_cast<uint16_t>(type - shift);
  header.Type = type;
}

// ---- document-level writers ----

void WriteBuferRec(TOvStreamWrapper& writer, const TOblBufer& layer) {
  WriteElementHeader(writer, 110, 0);
  writer.WriteWord(layer.Nomsl);
  writer.WriteWord(layer.SostS);
  writer.WriteInteger(static_cast<int32_t>(layer.Color));
  writer.WriteShortString(layer.ImjS);
}

// The field sizes must match ReadViewRec byte for byte, fillers included. The index is ignored on
// reading, where views are numbered by their order in the file, so views have to be written in
// order.
void WriteWidRec(TOvStreamWrapper& writer, const TOblWid& view, uint16_t index) {
  WriteElementHeader(writer, 1111, 0);
  writer.WriteWord(index);
  writer.WriteByte(view.SostW);
  writer.WriteDouble(view.MstbW);
  writer.WriteDouble(view.XskW);
  writer.WriteDouble(view.YskW);
  writer.WriteDouble(0);  // ugol
  writer.WriteInteger(0); // color
  const uint8_t sostsl[257] = {};
  writer.WriteBlock(sostsl, sizeof sostsl);
  writer.WriteShortString(view.ImjW);
}

void WriteStampListRec(TOvStreamWrapper& writer, const TListStamp& list) {
  // The length field holds one less than the number of cells, so an empty list has no record of
  // its own. Three cells are written with length 2, and ReadOne adds the one back.
  if (list.Count() == 0) return;
  WriteElementHeader(writer, 18, list.Count() - 1);
  writer.WriteShortString(list.ims);
  for (int32_t i = 0; i < list.Count(); ++i)
    list.Items(i)->Grafa.SaveTo(writer);
}

// A shared table of hooks. ReadRecord must be set before a file with records 20, 21, 22 or 30 is
// read, or ReadOne reports a structure error.
TLdwFurnitureIO& LdwFurnitureIO() {
  static TLdwFurnitureIO io;
  return io;
}

// ---- the record loop ----

namespace {

[[noreturn]] void StructureError() {
  throw ELdwStructureError();
}

int64_t Remaining(TLdwReadContext& c) {
  return c.Stream->Stream()->Remaining();
}

// A count of items of at least itemSize bytes each must fit in what is left.
void CheckCount(TLdwReadContext& c, int64_t count, int64_t itemSize, int64_t maximum) {
  // The maximum is tested before the multiplication, which keeps the product small enough for 64
  // bits. Checking against the bytes left stops a damaged count before anything is looped over or
  // allocated for it.
  if (count < 0 || count > maximum || count * itemSize > Remaining(c)) StructureError();
}

// With PoSloy set, the element takes the colour the layer has now; without a target the stored
// colour stays.
TPColor RecColor(TPColor c, const TOblBufer* target) {
  if (c.PoSloy && target) c.Color = target->Color;
  return c;
}

// The fixed body of a primitive record taken apart field by field
// (little-endian, as the wrapper reads them).
class TRecBody {
public:
  explicit TRecBody(const uint8_t* bytes) : FAt(bytes) {}
  uint16_t Word() { return Take<uint16_t>(); }
  bool Boolean() { return Take<uint8_t>() != 0; }
  double Double() { return Take<double>(); }
  double Width(uint16_t tipl) {
    // Line type 0 carries a negative width: a stored 0.5 becomes -1, while a width that is already
    // negative is kept as it is.
    const double w = Double();
    return tipl == 0 && w >= 0 ? -1.0 : w;
  }
  TPColor Color() {
    TPColor c;
    c.Color = Take<uint32_t>();
    c.PoSloy = Boolean();
    return c;
  }

private:
  // Copying avoids a misaligned read, as the fields are packed without padding. There is no bounds
  // check here: the caller guarantees that the full body is present.
  template <class T> T Take() {
    T v;
    std::memcpy(&v, FAt, sizeof v);
    FAt += sizeof v;
    return v;
  }
  const uint8_t* FAt;
};

// Bodies: line types (3 Words), width, colour (Color, Boolean), geometry.
constexpr int64_t LinBodySize = 6 + 8 + 5 + 32;
// These sizes must equal the sum of what the matching Make function takes: 39 bytes for a circle,
// 51 for a line and 68 for an arc. ReadPrimitivesInPlace also steps by them, so a wrong one shifts
// every later record.
constexpr int64_t OkrBodySize = 2 + 8 + 5 + 24;
constexpr int64_t DugBodySize = 6 + 8 + 5 + 1 + 48;

// The body has already been taken out of the stream or is stepped over by its size, so returning
// early drops the line without disturbing the records after it.
void MakeLin(TLdwReadContext& c, TOblBufer* target, const uint8_t* body) {
  TRecBody b(body);
  const uint16_t tipl = b.Word(), tipns = b.Word(), tipks = b.Word();
  const double w = b.Width(tipl);
  const TPColor color = b.Color();
  LIN l;
  l.xl1 = b.Double();
  l.yl1 = b.Double();
  l.xl2 = b.Double();
  l.yl2 = b.Double();
  if (c.NotDrawVspom && tipl == 0) return;
  // A line whose two ends coincide is not created.
  if (l.pl1().Equals(l.pl2())) return;
  NewLin(target, RecColor(color, target), tipl, tipns, tipks, w, l);
}

void MakeOkr(TLdwReadContext& c, TOblBufer* target, const uint8_t* body) {
  TRecBody b(body);
  const uint16_t tipl = b.Word();
  const double w = b.Width(tipl);
  const TPColor color = b.Color();
  OKR o;
  o.XOC = b.Double();
  o.YOC = b.Double();
  o.RO = b.Double();
  if (c.NotDrawVspom && tipl == 0) return;
  NewOkr(target, RecColor(color, target), tipl, w, o);
}

void MakeDug(TLdwReadContext& c, TOblBufer* target, const uint8_t* body) {
  TRecBody b(body);
  const uint16_t tipl = b.Word(), tipns = b.Word(), tipks = b.Word();
  const double w = b.Width(tipl);
  const TPColor color = b.Color();
  DUGA d;
  d.ORN = b.Boolean() ? 1 : 0;
  d.XD1 = b.Double();
  d.YD1 = b.Double();
  d.XD2 = b.Double();
  d.YD2 = b.Double();
  d.XDC = b.Double();
  d.YDC = b.Double();
  if (c.NotDrawVspom && tipl == 0) return;
  NewDug(target, RecColor(color, target), tipl, tipns, tipks, w, d);
}

// A primitive body read from the stream in one piece.
template <int64_t N>
void ReadPrimitive(TLdwReadContext& c, TOblBufer* target, void (*make)(TLdwReadContext&, TOblBufer*, const uint8_t*)) {
  uint8_t body[N];
  c.Stream->ReadBlock(body, static_cast<int32_t>(N));
  make(c, target, body);
}

// The line, circle and arc records from the position on, taken straight
// from the memory of the stream (the reader's own copy of the file): up to
// limit records, the first record of another kind or the first one cut
// short (those go the general way). The position moves behind them;
// returns the records read.
int32_t ReadPrimitivesInPlace(TMemoryStream& mem, TOblBufer* target, TLdwReadContext& c, int32_t limit, int32_t shift) {
  const uint8_t* data = mem.Memory();
  const int64_t size = mem.Size();
  const int64_t hdr = c.Wide ? 6 : 4;
  int64_t pos = mem.Position();
  int32_t n = 0;
  // The limit is tested first, so that a nested level never eats records belonging to its parent.
  while (n < limit && size - pos >= hdr) {
    uint16_t type;
    std::memcpy(&type, data + pos, 2);
    if (shift > 0) type = type < shift ? 0 : static_cast<uint16_t>(type - shift);
    // The bytes left exclude this record's header. A narrow line needs 4 + 51 = 55 bytes from its
    // start; with fewer, the run ends in front of it.
    const int64_t left = size - pos - hdr;
    const uint8_t* body = data + pos + hdr;
    if (type == 1 && left >= LinBodySize) {
      MakeLin(c, target, body);
      pos += hdr + LinBodySize;
    } else if (type == 2 && left >= OkrBodySize) {
      MakeOkr(c, target, body);
      pos += hdr + OkrBodySize;
    } else if (type == 3 && left >= DugBodySize) {
      MakeDug(c, target, body);
      pos += hdr + DugBodySize;
    } else {
      // A layer record also ends the run, which is why one target and its colour hold for the
      // whole of it.
      break;
    }
    // Dropped primitives count too, because the parent's count is of records in the file and not
    // of elements created.
    ++n;
  }
  if (n > 0) mem.SetPosition(pos);
  return n;
}

void ReadTextRec(TLdwReadContext& c, TOblBufer* target, uint16_t type) {
  TOvStreamWrapper& s = *c.Stream;
  TPColor color;
  LoadFrom(color, s);
  StrTxtNew t;
  t.LoadFrom(s, type == 5);
  NewTextEl(target, RecColor(color, target), t.naksim, t.nakstr, t.hsim, t.sug, t.gde_tp, t.zerk, t.tp, t.txt);
}

// The layer 1 of view 0 of the document being read, else the target.
TOblBufer* BaseLayer(TLdwReadContext& c, TOblBufer* target) {
  // More than one layer is required because index 1 is used.
  if (c.Document && c.Document->Count() > 0 && c.Document->Items(0)->Count() > 1) return c.Document->Items(0)->Items(1);
  return target;
}

// The view becomes the current view of the drawing state.
void MakeCurrentView(TOblWid* view) {
  TGprDat& g = Gpr();
  g.TekWid = view;
  // Cleared first, so that no layer of the previous view remains in the slots this view does not
  // fill.
  g.TablSloev.Fill(nullptr);
  for (int32_t i = 0; i < view->Count() && i <= 255; ++i)
    g.TablSloev[i] = view->Items(i);
}

void ReadSub(TLdwReadContext& c, int32_t n) {
  // These values must not reach ReadRecordsToBufer: -1 there means read to the end of the stream,
  // and 0 would still take one record.
  if (n <= 0) return;
  // Nesting is real recursion, so a limit keeps a damaged file from exhausting the stack.
  if (c.Depth >= LdwMaxNesting) StructureError();
  ++c.Depth;
  // The target is whatever TekStructur holds now, so the container must be created immediately
  // before this call, with no other element made in between.
  ReadRecordsToBufer(Gpr().TekStructur, n, c);
  --c.Depth;
}

// A structure's sub-record count: each sub-record takes at least a header.
int32_t SubCount(TLdwReadContext& c, const TLdwRecHeader& h) {
  // Call this after the fixed fields are read, because the check compares with the bytes left in
  // the stream. For 100 narrow sub-records at least 400 bytes must remain. Zero or negative
  // lengths are passed back, and callers take them as no sub-records.
  if (h.Length > 0) CheckCount(c, h.Length, RecHeaderSize(c.Wide), INT32_MAX);
  return h.Length;
}

void ReadViewRec(TLdwReadContext& c, uint16_t type) {
  TOvStreamWrapper& s = *c.Stream;
  (void)s.ReadWord(); // nomer
  const uint8_t sost = s.ReadByte();
  const double ms = s.ReadDouble(), xsk = s.ReadDouble(), ysk = s.ReadDouble();
  (void)s.ReadDouble();  // ugol
  (void)s.ReadInteger(); // color
  uint8_t sostsl[257];
  s.ReadBlock(sostsl, sizeof sostsl);
  // Record 11 stores its name in another string form than 111 and 1111.
  const std::string name = type == 11 ? s.ReadKommentF() : s.ReadShortString();
  TOblOkn* doc = c.Document;
  // The body is read in full before this test, so without a document the view is skipped and the
  // stream stands at the next record.
  if (!doc) return;
  const int32_t k = c.ViewCounter;
  if (k > 1000) StructureError();
  // A view that the document already has at this position is reused and overwritten; otherwise one
  // is appended.
  TOblWid* view = k < doc->Count() ? doc->Items(k) : doc->AddWid(ms);
  MakeCurrentView(view);
  view->SetParamWid(ms, xsk, ysk, name, sost);
  // View 0 never becomes the current one through its state, even if it is marked.
  if (sost == 1 && k > 0) doc->Vtekwid = static_cast<uint16_t>(k);
  ++c.ViewCounter;
}

// The target is passed by reference so the caller's following records land in the chosen layer.
// Inside a nested level that is the level's own variable, so the parent keeps its layer.
void ReadLayerRec(TLdwReadContext& c, uint16_t type, TOblBufer*& target) {
  TOvStreamWrapper& s = *c.Stream;
  const uint16_t nomer = s.ReadWord();
  const uint16_t sost = s.ReadWord();
  const uint32_t color = static_cast<uint32_t>(s.ReadInteger());
  const std::string name = type == 10 ? s.ReadKommentF() : s.ReadShortString();
  // Records after these two layer numbers go to the scratch buffer instead of the view.
  if (nomer == 254 || nomer == 255) {
    target = c.Scratch;
    return;
  }
  TOblWid* view = Gpr().TekWid;
  if (!c.Document || !view) return;
  TOblBufer* layer;
  if (nomer >= view->Count()) {
    // Checked only when a layer would be added; an existing number is reused.
    if (view->Count() >= LdwMaxLayers) StructureError();
    layer = view->AddS(nomer, Trim(name), true);
  } else {
    layer = view->Items(nomer);
  }
  target = layer;
  layer->SostS = static_cast<uint8_t>(sost);
  // Layer 0 takes the first palette colour, whatever the file says.
  layer->Color = layer->Nomsl == 0 ? Gpr().TablColor[0].Color : color;
  const std::string trimmed = Trim(name);
  // A name of blanks counts as empty, so layer 3 is then called "Слой3".
  layer->ImjS = trimmed.empty() ? TranslateStr("Слой") + std::to_string(layer->Nomsl) : trimmed;
}

void ReadStampRec(TLdwReadContext& c, const TLdwRecHeader& h, TOblBufer* target) {
  TOvStreamWrapper& s = *c.Stream;
  uint8_t b[6];
  for (uint8_t& v : b)
    v = s.ReadByte();
  const bool wsp = s.ReadBoolean();
  const int32_t n = SubCount(c, h);
  // Leaves before the document's stamp list is touched, so a stamp without contents does not wipe
  // it.
  if (n <= 0) return;
  const uint8_t tip = b[0], nomf = b[1], nstamp = b[2], forma = b[3], kratf = b[4], orienf = b[5];
  TOblBufer* into = BaseLayer(c, target);
  TStampFormat format;
  // Format number 5 is stored as 0; others pass unchanged.
  format.Nomf = nomf == 5 ? 0 : nomf;
  format.Kratf = kratf;
  format.Orienf = orienf;
  format.WspGraf = wsp;
  if (c.Document) {
    if (auto* list = dynamic_cast<TListStamp*>(c.Document->ListStampOkn.get())) {
      const int32_t f = forma <= 1 ? 1 : 2;
      // Two forms times two stamp numbers give four kinds: forma 0 with nstamp 1 is kind 1, forma
      // 1 with nstamp 2 is kind 2, and forma 2 with nstamp 3 is kind 4.
      const int32_t kind = f == 1 ? (nstamp == 1 ? 1 : 2) : (nstamp == 1 ? 3 : 4);
      list->SetNom(TranslateStr(StampKindName(kind)));
      list->Nomf = format.Nomf;
      list->Kratf = kratf;
      list->Orienf = orienf;
      list->wsp_graf = wsp;
      list->es_zona = false;
      // The list is emptied here so that cell records read afterwards do not add to those of an
      // earlier stamp.
      list->AllClear();
    }
  }
  TStamp* st = NewStamp(into, format);
  if (!st) return;
  st->tip_stampa = tip;
  st->nstamp = nstamp;
  st->forma = forma;
  ReadSub(c, n);
}

void ReadRazmerRec(TLdwReadContext& c, const TLdwRecHeader& h, TOblBufer* target) {
  TOvStreamWrapper& s = *c.Stream;
  const uint8_t gde = s.ReadByte();
  const double strmm = s.ReadDouble();
  const uint8_t tiprazm = s.ReadByte(), podtip = s.ReadByte();
  const bool paral = s.ReadBoolean();
  const uint8_t atrrazm = s.ReadByte();
  const bool pdop = s.ReadBoolean();
  const int8_t nzw = s.ReadShortInt();
  const int16_t kak = s.ReadSmallInt();
  const std::string kw = s.ReadAlf4();
  const double zna = s.ReadDouble(), vd = s.ReadDouble(), nd = s.ReadDouble();
  // Only the three texts differ between records 9 and 29; the fields before them are laid out
  // alike.
  const bool old = h.Type == 9;
  const std::string t1 = old ? s.ReadAlfOld() : s.ReadShortString();
  const std::string t2 = old ? s.ReadAlfOld() : s.ReadShortString();
  const std::string t3 = old ? s.ReadAlfOld() : s.ReadShortString();
  const int32_t n = SubCount(c, h);
  if (n <= 0) return;
  TRazmer* r = NewRazmer(target);
  if (!r) return;
  SetParamRazmer(r, tiprazm, atrrazm, pdop, nzw, static_cast<uint8_t>(kak), kw, zna, vd, nd, t1, t2, t3);
  r->gde_nadp = gde;
  r->podtip = podtip;
  r->paral = paral;
  // A size that is zero or negative falls back to the current drawing setting.
  r->strmm = strmm > 0 ? strmm : Gpr().ParRazRis.RazmStrel;
  ReadSub(c, n);
  // A dimension whose sub-records produced no elements is taken out again. It is looked up by
  // pointer because its index is not kept, and r must not be used after this.
  if (r->Structur->Count() == 0) {
    const int32_t i = target->IndexOf(r);
    if (i >= 0) target->Delete(i);
  }
}

void ReadRastrRec(TLdwReadContext& c, uint16_t type, TOblBufer* target) {
  TOvStreamWrapper& s = *c.Stream;
  Pnt tp;
  tp.LoadFrom(s);
  const int32_t size = s.ReadInteger();
  // Record 17 has no scale factors and keeps 1; record 24 stores both after the size.
  double kx = 1, ky = 1;
  if (type == 24) {
    kx = s.ReadDouble();
    ky = s.ReadDouble();
  }
  // Must come before the bitmap is read, as the size is taken from the file.
  if (size < 0 || size > Remaining(c)) StructureError();
  TBitmap2D bmp;
  try {
    bmp = ReadRastrBitmap(s, size);
  } catch (const EReadError&) {
    // Callers see a broken picture as the same error as any other malformed record.
    StructureError();
  }
  NewRastr(target, tp, bmp, kx, ky);
}

TListStamp* DocumentStampList(TLdwReadContext& c) {
  return c.Document ? dynamic_cast<TListStamp*>(c.Document->ListStampOkn.get()) : nullptr;
}

void ReadCells(TLdwReadContext& c, int64_t count, TListStamp* list) {
  CheckCount(c, count, tGrafa::RecordSize, LdwMaxStampCells);
  for (int64_t i = 0; i < count; ++i) {
    tGrafa cell;
    cell.LoadFrom(*c.Stream);
    // Cells are read even without a list, since the stream has to move past them.
    if (list) list->Add(cell);
  }
}

void ReadSmetaRec(TLdwReadContext& c, TOblBufer* target) {
  TOblBufer* into = BaseLayer(c, target);
  if (!c.Document) {
    // The record is still parsed, into a throwaway object, to reach the next one.
    TSmeta dropped;
    LoadSmetaRecord(*c.Stream, dropped);
    return;
  }
  TSmeta* smeta = nullptr;
  // The search runs from the end, so the last one in the layer is loaded over; a new one is added
  // only if none exists.
  for (int32_t i = into->Count() - 1; i >= 0 && !smeta; --i)
    if (into->Items(i)->nom == KindSmeta) smeta = dynamic_cast<TSmeta*>(into->Items(i));
  if (!smeta) smeta = static_cast<TSmeta*>(into->Add(std::make_unique<TSmeta>()));
  LoadSmetaRecord(*c.Stream, *smeta);
  // The names are copied before the test below, which may destroy the object they come from.
  c.Document->SaveNameIzdelie = smeta->ImjIzd;
  c.Document->SaveNameZakaz = smeta->ImjZak;
  if (!smeta->DaiSm()) {
    const int32_t i = into->IndexOf(smeta);
    if (i >= 0) {
      // Delete hands over ownership, so the object dies at the end of this block and smeta dangles
      // from then on.
      std::unique_ptr<TElement> kept = into->Delete(i);
      (void)kept;
    }
  }
}

void ReadLightRec(TLdwReadContext& c, TOblBufer* target) {
  TOvStreamWrapper& s = *c.Stream;
  auto light = std::make_unique<TOvLight>();
  light->LightStyle = s.ReadByte();
  light->Name = s.ReadShortString();
  light->PosX = s.ReadDouble();
  light->PosY = s.ReadDouble();
  light->PosZ = s.ReadDouble();
  // The values skipped here and below still have to be consumed one by one, or the direction and
  // the next record would be read from the wrong place.
  for (int i = 0; i < 6; ++i)
    (void)s.ReadDouble();
  light->DirX = s.ReadDouble();
  light->DirY = s.ReadDouble();
  light->DirZ = s.ReadDouble();
  for (int i = 0; i < 4; ++i)
    (void)s.ReadInteger();
  for (int i = 0; i < 6; ++i)
    (void)s.ReadDouble();
  light->ColorEl = Gpr().TablColor[0];
  target->Add(std::move(light));
}

// ReadRecHeader in one read of the stream.
void ReadHeaderBlock(TLdwRecHeader& header, TOvStreamWrapper& reader, bool wide, int32_t shift) {
  uint8_t b[6];
  reader.ReadBlock(b, wide ? 6 : 4);
  uint16_t type;
  std::memcpy(&type, b, 2);
  if (wide) {
    std::memcpy(&header.Length, b + 2, 4);
  } else {
    uint16_t length;
    std::memcpy(&length, b + 2, 2);
    header.Length = length;
  }
  if (shift > 0) type = type < shift ? 0 : static_cast<uint16_t>(type - shift);
  header.Type = type;
}

// One record.
void ReadOne(TLdwReadContext& c, const TLdwRecHeader& h, TOblBufer*& target) {
  TOvStreamWrapper& s = *c.Stream;
  TGprDat& g = Gpr();
  switch (h.Type) {
  case 0:
  // Nothing beyond the header is consumed.
  case 200: return;
  case 1: ReadPrimitive<LinBodySize>(c, target, MakeLin); return;
  case 2: ReadPrimitive<OkrBodySize>(c, target, MakeOkr); return;
  case 3: ReadPrimitive<DugBodySize>(c, target, MakeDug); return;
  case 5:
  case 25: ReadTextRec(c, target, h.Type); return;
  case 6: {
    const uint16_t tips = s.ReadWord();
    const double steps = s.ReadDouble();
    TPColor color;
    LoadFrom(color, s);
    const int16_t naks = s.ReadSmallInt();
    const int32_t n = SubCount(c, h);
    if (n > 0 && NewStrih(target, RecColor(color, target), tips, steps, naks)) ReadSub(c, n);
    return;
  }
  case 7: {
    const uint16_t nom = s.ReadWord();
    Pnt p;
    p.LoadFrom(s);
    const int32_t n = SubCount(c, h);
    if (n > 0 && NewSpecznak(target, nom, p)) ReadSub(c, n);
    return;
  }
  case 8: ReadStampRec(c, h, target); return;
  case 9:
  case 29: ReadRazmerRec(c, h, target); return;
  case 10:
  case 110: ReadLayerRec(c, h.Type, target); return;
  case 11:
  case 111:
  case 1111: ReadViewRec(c, h.Type); return;
  case 12: {
    const int32_t n = SubCount(c, h);
    if (n > 0 && NewTextrb(BaseLayer(c, target))) ReadSub(c, n);
    return;
  }
  case 13: {
    const uint16_t tipl = s.ReadWord();
    const double w = s.ReadDouble();
    TPColor color;
    LoadFrom(color, s);
    const uint16_t tipspl = s.ReadWord(), count = s.ReadWord();
    // The file stores 50 x and 50 y values whatever the count says, so both arrays are read whole.
    std::array<double, 50> x{}, y{};
    s.ReadDoubleArray(x);
    s.ReadDoubleArray(y);
    const int32_t n = SubCount(c, h);
    if (n <= 0) return;
    if (TSplain* sp = NewSplain(target, RecColor(color, target), tipl, tipspl, count, x, y)) {
      // The stored width is applied for this one line type; with others it is read and dropped.
      if (tipl == LineTypeCustomWidth) sp->tolst = w;
      ReadSub(c, n);
    }
    return;
  }
  case 15:
  case 115: {
    const std::string name = h.Type == 15 ? s.ReadAlfOld() : s.ReadShortString();
    const int32_t n = SubCount(c, h);
    if (n > 0 && NewBlock(target, name, false)) ReadSub(c, n);
    return;
  }
  case 16: {
    const uint16_t index = s.ReadWord();
    std::array<int32_t, 10> marks{};
    for (int32_t& m : marks)
      m = s.ReadInteger();
    // Index 0 would have no mark before it, and there are ten marks, so 1 to 9 are the usable
    // values.
    if (index < 1 || index > 9) return;
    // Marks are running totals. With marks 12 and 30 at places 1 and 2, index 2 gives 30 - 12 = 18
    // cells. The 64-bit subtraction cannot overflow on extreme values.
    const int64_t count = int64_t(marks[index]) - marks[index - 1];
    if (count <= 0) return;
    ReadCells(c, count, DocumentStampList(c));
    return;
  }
  case 17:
  case 24: ReadRastrRec(c, h.Type, target); return;
  case 18: {
    const std::string name = s.ReadShortString();
    TListStamp* list = DocumentStampList(c);
    if (list) list->SetNom(name);
    // Adding one undoes the count stored by WriteStampListRec; widening first keeps the largest
    // length from overflowing.
    ReadCells(c, int64_t(h.Length) + 1, list);
    return;
  }
  case 19: {
    Pnt tp, tk;
    tp.LoadFrom(s);
    tk.LoadFrom(s);
    const double step = s.ReadDouble();
    const int32_t n = SubCount(c, h);
    if (n <= 0) return;
    TBlokTxt* b = NewBlokTxt(target, tp, tk, step);
    if (!b) return;
    ReadSub(c, n);
    // The block takes its colour from its last sub-element, so this has to wait until the
    // sub-records are read.
    if (b->Structur->Count() > 0) {
      b->ColorEl = b->Structur->Last()->ColorEl;
      b->Structur->Color = b->ColorEl.Color;
    }
    return;
  }
  case 20:
  case 21:
  case 22:
  case 30:
    if (!LdwFurnitureIO().ReadRecord) StructureError();
    c.Furniture = true;
    LdwFurnitureIO().ReadRecord(c, h, target);
    return;
  case 23: ReadSmetaRec(c, target); return;
  case 31: ReadLightRec(c, target); return;
  // Length counts sub-records or cells, not bytes, so a record of unknown type cannot be skipped
  // and reading has to stop.
  default: StructureError();
  }
  (void)g;
}

} // namespace

// Reads count records into the target, or with -1 as many as the stream holds. Nested records are
// counted by their own level, so a container is one record here however much it contains.
void ReadRecordsToBufer(TOblBufer* target, int32_t count, TLdwReadContext& context) {
  TGprDat& g = Gpr();
  TGprGuard<TOblBufer*> structur(g.TekStructur);
  const int32_t hdr = RecHeaderSize(context.Wide);
  const int32_t shift = g.SdwigTipa;
  TOvStreamWrapper& s = *context.Stream;
  if (s.Eof()) return;
  // The reader's own copy of the file: runs of primitives are read in
  // place.
  auto* mem = dynamic_cast<TMemoryStream*>(s.Stream());
  for (;;) {
    if (mem) {
      const int32_t done = ReadPrimitivesInPlace(*mem, target, context, count == -1 ? INT32_MAX : count, shift);
      if (done > 0) {
        // The run may satisfy the whole count. With 5 wanted and 3 taken, 2 remain and the general
        // path below reads the next one.
        if (count != -1 && (count -= done) <= 0) return;
        if (s.Eof()) return;
      }
    }
    const int64_t left = Remaining(context);
    if (left < hdr) {
      // One to hdr - 1 stray bytes cannot form a header: the flag reports a truncated file, and
      // the stream is moved to its end so that outer levels stop too.
      if (left > 0) context.CutShort = true;
      s.Stream()->Seek(0, TSeekOrigin::soEnd);
      return;
    }
    TLdwRecHeader h;
    ReadHeaderBlock(h, s, context.Wide, shift);
    ReadOne(context, h, target);
    // The flag is cleared as it is obeyed, so it ends this level only and the parent goes on with
    // its own records.
    if (context.EndLevel) {
      context.EndLevel = false;
      return;
    }
    if (count == -1) {
      if (s.Eof()) return;
    } else {
      if (--count <= 0 || s.Eof()) return;
    }
  }
}

} // namespace orv
