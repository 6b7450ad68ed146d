/*
 * Reads and writes whole price bases as binary files, from the header down through groups, nested
 * groups and record blocks. LoadBazaStream recognises the layout from the header and puts it into
 * PriceCtx().Layout, from which the groups and blocks below choose their field sizes, so the
 * header must come first. Field records carry the data between the stream and the price records.
 * SaveFile of a group or record starts with its kind number, while the matching LoadFile expects
 * its caller to have read it. Saving goes through memory and uses layout 61, whichever layout was
 * loaded.
 */
#include "pricebase/gprdatCena.Files.h"

#include "platform/Classes.h"
#include "platform/FileUtils.h"

namespace orv {

// ---------------------------------------------------------------------------
// Field records

namespace {

// The two layouts differ only in their name fields: 40 characters in
// layout 60, a short string of up to 255 in layout 61.
std::string ReadName(TOvStreamWrapper& s, bool layout61) {
  return layout61 ? s.ReadShortString() : s.ReadString40();
}

void WriteName(TOvStreamWrapper& s, const std::string& name, bool layout61) {
  if (layout61)
    s.WriteShortString(name);
  else
    s.WriteString40(name);
}

// The fields a material and an operation record share, from the name to
// the hand quantity, in the order of the file.
template <class TRecord> void ReadRecordFields(TOvStreamWrapper& s, TRecord& r, bool layout61) {
  // Nothing in the stream marks a field, so the order must stay that of WriteRecordFields.
  r.imj = ReadName(s, layout61);
  r.kod = ReadName(s, layout61);
  r.kodG = s.ReadString10();
  r.EdIz = s.ReadString10();
  r.FF = s.ReadShortString();
  r.Cena = s.ReadDouble();
  r.Kol = s.ReadDouble();
  r.KolHand = s.ReadDouble();
}

template <class TRecord> void WriteRecordFields(TOvStreamWrapper& s, const TRecord& r, bool layout61) {
  WriteName(s, r.imj, layout61);
  WriteName(s, r.kod, layout61);
  s.WriteString10(r.kodG);
  s.WriteString10(r.EdIz);
  s.WriteShortString(r.FF);
  s.WriteDouble(r.Cena);
  s.WriteDouble(r.Kol);
  s.WriteDouble(r.KolHand);
}

void ReadMaterial(TOvStreamWrapper& s, TZapisMaterial60& r, bool layout61) {
  ReadRecordFields(s, r, layout61);
  r.Kf = s.ReadDouble();
}

void WriteMaterial(TOvStreamWrapper& s, const TZapisMaterial60& r, bool layout61) {
  WriteRecordFields(s, r, layout61);
  s.WriteDouble(r.Kf);
}

// An operation record starts with the name of its material.
void ReadOperation(TOvStreamWrapper& s, TZapisOperacij60& r, bool layout61) {
  r.imjM = ReadName(s, layout61);
  ReadRecordFields(s, r, layout61);
  r.ParamPanel = s.ReadInteger();
}

void WriteOperation(TOvStreamWrapper& s, const TZapisOperacij60& r, bool layout61) {
  WriteName(s, r.imjM, layout61);
  WriteRecordFields(s, r, layout61);
  s.WriteInteger(r.ParamPanel);
}

} // namespace

void TZapisMaterial60::LoadFromStream(TOvStreamWrapper& s) {
  ReadMaterial(s, *this, false);
}

void TZapisMaterial60::SaveToStream(TOvStreamWrapper& s) const {
  WriteMaterial(s, *this, false);
}

void TZapisMaterial61::LoadFromStream(TOvStreamWrapper& s) {
  ReadMaterial(s, *this, true);
}

void TZapisMaterial61::SaveToStream(TOvStreamWrapper& s) const {
  WriteMaterial(s, *this, true);
}

void TZapisOperacij60::LoadFromStream(TOvStreamWrapper& s) {
  ReadOperation(s, *this, false);
}

void TZapisOperacij60::SaveToStream(TOvStreamWrapper& s) const {
  WriteOperation(s, *this, false);
}

void TZapisOperacij61::LoadFromStream(TOvStreamWrapper& s) {
  ReadOperation(s, *this, true);
}

void TZapisOperacij61::SaveToStream(TOvStreamWrapper& s) const {
  WriteOperation(s, *this, true);
}

// ---------------------------------------------------------------------------
// Blocks

namespace {

// Integer kind, Double value and a text 40 with its length byte: 53 bytes.
constexpr int32_t ParamStoredSize = 4 + 8 + 41;

// Checks the count against the bytes left before the caller's loop starts creating objects.
// elemSize is the least an element takes, so that a valid count passes.
int32_t ReadCount(TOvStreamWrapper& s, int64_t elemSize) {
  const int32_t n = s.ReadInteger();
  s.Stream()->CheckCount(n, elemSize);
  return n;
}

TZapisMaterial60 ReadMaterialFields(TOvStreamWrapper& s, int32_t layout) {
  if (layout == 60) {
    TZapisMaterial60 f;
    f.LoadFromStream(s);
    return f;
  }
  // LoadFromStream is not virtual, so the declared type picks the layout. Returning the layout-60
  // base type loses nothing, as TZapisMaterial61 adds no fields.
  TZapisMaterial61 f;
  f.LoadFromStream(s);
  return f;
}

TZapisOperacij60 ReadOperationFields(TOvStreamWrapper& s, int32_t layout) {
  if (layout == 60) {
    TZapisOperacij60 f;
    f.LoadFromStream(s);
    return f;
  }
  TZapisOperacij61 f;
  f.LoadFromStream(s);
  return f;
}

// Moves the texts out of f. The attendant lists and the parameters of m are left alone; they are
// read after the fields.
void TakeFields(TZapisMaterial& m, TZapisMaterial60&& f) {
  m.imj = std::move(f.imj), m.kod = std::move(f.kod), m.kodG = std::move(f.kodG), m.EdIz = std::move(f.EdIz);
  m.FF = std::move(f.FF);
  m.Cena = f.Cena, m.Kol = f.Kol, m.KolHand = f.KolHand, m.Kf = f.Kf;
}

void TakeFields(TZapisOperacij& o, TZapisOperacij60&& f) {
  o.imjM = std::move(f.imjM), o.imj = std::move(f.imj), o.kod = std::move(f.kod), o.kodG = std::move(f.kodG);
  o.EdIz = std::move(f.EdIz), o.FF = std::move(f.FF);
  o.Cena = f.Cena, o.Kol = f.Kol, o.KolHand = f.KolHand, o.ParamPanel = f.ParamPanel;
}

// The result has the layout-61 type so that SaveToStream writes the names as short strings.
TZapisMaterial61 FieldsOf(const TZapisMaterial& m) {
  TZapisMaterial61 f;
  f.imj = m.imj, f.kod = m.kod, f.kodG = m.kodG, f.EdIz = m.EdIz, f.FF = m.FF;
  f.Cena = m.Cena, f.Kol = m.Kol, f.KolHand = m.KolHand, f.Kf = m.Kf;
  return f;
}

TZapisOperacij61 FieldsOf(const TZapisOperacij& o) {
  TZapisOperacij61 f;
  f.imjM = o.imjM, f.imj = o.imj, f.kod = o.kod, f.kodG = o.kodG, f.EdIz = o.EdIz, f.FF = o.FF;
  f.Cena = o.Cena, f.Kol = o.Kol, f.KolHand = o.KolHand, f.ParamPanel = o.ParamPanel;
  return f;
}

int32_t MaterialFieldsSize(int32_t layout) {
  return layout == 60 ? MaterialFields60Size : MaterialFields61Size;
}
int32_t OperationFieldsSize(int32_t layout) {
  return layout == 60 ? OperationFields60Size : OperationFields61Size;
}

// Only the fields of an attendant are stored: its own attendants and parameters are not written,
// and the block readers expect none.
void WriteAttendants(TOvStreamWrapper& s, const TKomplektMaterial& SM, const TKomplektOperacij& SO) {
  s.WriteInteger(SM.Count());
  for (const auto& m : SM.Items)
    FieldsOf(*m).SaveToStream(s);
  s.WriteInteger(SO.Count());
  for (const auto& o : SO.Items)
    FieldsOf(*o).SaveToStream(s);
}

// Parameters are matched by position, so the record's list must already hold them: a stored value
// is taken only where the index exists and the kind agrees. The three reads come before that test,
// so a dropped parameter still moves the stream on. With five stored and three in the list, the
// last two are read and dropped.
void ReadParams(TOvStreamWrapper& s, TSPM& p) {
  const int32_t c = ReadCount(s, ParamStoredSize);
  for (int32_t i = 0; i < c; ++i) {
    const int32_t kind = s.ReadInteger();
    const double r = s.ReadDouble();
    std::string t = s.ReadString40();
    if (i >= p.Count() || p[i].tip != kind) continue;
    if (kind == 1)
      p[i].znar = r;
    else if (kind == 2)
      p[i].znas = std::move(t);
  }
}

void WriteParams(TOvStreamWrapper& s, const TSPM& p) {
  s.WriteInteger(p.Count());
  for (int32_t i = 0; i < p.Count(); ++i) {
    s.WriteInteger(p[i].tip);
    // The slot the kind does not use is still written, as 0 or an empty text, to keep each
    // parameter at the size ReadParams counts with.
    s.WriteDouble(p[i].tip == 1 ? p[i].znar : 0.0);
    s.WriteString40(p[i].tip == 1 ? std::string() : p[i].znas);
  }
}

void ReadMaterialBlock(TZapisMaterial& m, TOvStreamWrapper& s, int32_t layout) {
  TakeFields(m, ReadMaterialFields(s, layout));
  m.imj = PriceTrim(m.imj);
  // Attendant entries take every field as read.
  const int32_t n = ReadCount(s, MaterialFieldsSize(layout));
  for (int32_t i = 0; i < n; ++i) {
    auto e = std::make_unique<TZapisMaterial>();
    TakeFields(*e, ReadMaterialFields(s, layout));
    m.SoputM.Add(std::move(e));
  }
  const int32_t o = ReadCount(s, OperationFieldsSize(layout));
  for (int32_t i = 0; i < o; ++i) {
    auto e = std::make_unique<TZapisOperacij>();
    TakeFields(*e, ReadOperationFields(s, layout));
    m.SoputO.Add(std::move(e));
  }
  ReadParams(s, m.ParamM);
}

// An operation has no parameters in the file, so whatever follows starts right after its
// attendants.
void ReadOperationBlock(TZapisOperacij& o, TOvStreamWrapper& s, int32_t layout) {
  TakeFields(o, ReadOperationFields(s, layout));
  o.imj = PriceTrim(o.imj);
  const int32_t n = ReadCount(s, MaterialFieldsSize(layout));
  for (int32_t i = 0; i < n; ++i) {
    auto e = std::make_unique<TZapisMaterial>();
    TakeFields(*e, ReadMaterialFields(s, layout));
    // Layout 60 leaves an attendant material's name as read; attendant operations are trimmed in
    // both layouts.
    if (layout != 60) e->imj = PriceTrim(e->imj);
    o.SoputM.Add(std::move(e));
  }
  const int32_t k = ReadCount(s, OperationFieldsSize(layout));
  for (int32_t i = 0; i < k; ++i) {
    auto e = std::make_unique<TZapisOperacij>();
    TakeFields(*e, ReadOperationFields(s, layout));
    e->imj = PriceTrim(e->imj);
    o.SoputO.Add(std::move(e));
  }
}

} // namespace

// The kind Integer that SaveFile puts in front is not read here; the caller has already taken it.
void TZapisMaterial::LoadFile(TOvStreamWrapper& Stream) {
  ReadMaterialBlock(*this, Stream, 60);
}
void TZapisMaterial::LoadFile61(TOvStreamWrapper& Stream) {
  ReadMaterialBlock(*this, Stream, 61);
}

void TZapisMaterial::SaveFile(TOvStreamWrapper& Stream) const {
  Stream.WriteInteger(PriceKindMaterial);
  FieldsOf(*this).SaveToStream(Stream);
  WriteAttendants(Stream, SoputM, SoputO);
  WriteParams(Stream, ParamM);
}

void TZapisOperacij::LoadFile(TOvStreamWrapper& Stream) {
  ReadOperationBlock(*this, Stream, 60);
}
void TZapisOperacij::LoadFile61(TOvStreamWrapper& Stream) {
  ReadOperationBlock(*this, Stream, 61);
}

void TZapisOperacij::SaveFile(TOvStreamWrapper& Stream) const {
  Stream.WriteInteger(PriceKindOperation);
  FieldsOf(*this).SaveToStream(Stream);
  WriteAttendants(Stream, SoputM, SoputO);
}

// ---------------------------------------------------------------------------
// Groups and bases

namespace {

// PriceCtx().Layout must already hold the layout of the stream. Any value but 60 reads layout 61.
void ReadBlock(TZapisMaterial& m, TOvStreamWrapper& s) {
  if (PriceCtx().Layout == 60)
    m.LoadFile(s);
  else
    m.LoadFile61(s);
}

void ReadBlock(TZapisOperacij& o, TOvStreamWrapper& s) {
  if (PriceCtx().Layout == 60)
    o.LoadFile(s);
  else
    o.LoadFile61(s);
}

} // namespace

// Expects the stream just after the group's kind and name, which the caller reads to create the
// group.
void TGruppa::LoadFile(TOvStreamWrapper& Stream) {
  const int32_t layout = PriceCtx().Layout;
  // The extra 4 bytes are the kind Integer in front of each block. It is read and dropped below,
  // as the list already tells the type.
  const int32_t m = ReadCount(Stream, 4 + MaterialFieldsSize(layout));
  for (int32_t i = 0; i < m; ++i) {
    auto e = std::make_unique<TZapisMaterial>();
    (void)Stream.ReadInteger();
    ReadBlock(*e, Stream);
    SoputM.Add(std::move(e));
  }
  const int32_t o = ReadCount(Stream, 4 + OperationFieldsSize(layout));
  for (int32_t i = 0; i < o; ++i) {
    auto e = std::make_unique<TZapisOperacij>();
    (void)Stream.ReadInteger();
    ReadBlock(*e, Stream);
    SoputO.Add(std::move(e));
  }
  const int32_t n = Stream.ReadInteger();
  // Tested before CheckCount, so a stream that ends right after the count closes the group
  // quietly, whatever n says. This is also the normal way out for a last group with no elements.
  if (Stream.Eof()) return;
  // An element is at least its kind Integer, hence 4.
  Stream.Stream()->CheckCount(n, 4);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t kind = Stream.ReadInteger();
    if (kind == PriceKindGroup) {
      const std::string name = Stream.ReadShortString();
      // The recursion reads the nested group to its end before the next element's kind is taken.
      AddGruppaInGruppa(name)->LoadFile(Stream);
    } else if (kind == PriceKindMaterial) {
      auto e = std::make_unique<TZapisMaterial>();
      ReadBlock(*e, Stream);
      AddZapis(std::move(e));
    } else if (kind == PriceKindOperation) {
      auto e = std::make_unique<TZapisOperacij>();
      ReadBlock(*e, Stream);
      AddZapis(std::move(e));
    }
  }
}

// Kind and name stand first because TBaza::LoadFile and the element loop of TGruppa::LoadFile read
// these two before they call LoadFile on the group.
void TGruppa::SaveFile(TOvStreamWrapper& Stream) const {
  Stream.WriteInteger(PriceKindGroup);
  Stream.WriteShortString(imj);
  Stream.WriteInteger(SoputM.Count());
  for (const auto& m : SoputM.Items)
    m->SaveFile(Stream);
  Stream.WriteInteger(SoputO.Count());
  for (const auto& o : SoputO.Items)
    o->SaveFile(Stream);
  Stream.WriteInteger(static_cast<int32_t>(Structur.size()));
  for (const auto& e : Structur)
    e->SaveFile(Stream);
}

void TBaza::LoadFile(TOvStreamWrapper& Stream) {
  // A group takes at least its kind Integer and a name of 256 bytes, length byte included.
  const int32_t G = ReadCount(Stream, 4 + 256);
  for (int32_t i = 0; i < G; ++i) {
    (void)Stream.ReadInteger();
    const std::string name = Stream.ReadShortString();
    if (Stream.Eof()) return;
    AddNewGruppa(name);
    if (Groups.empty()) return;
    Groups.back()->LoadFile(Stream);
    if (Stream.Eof()) return;
  }
}

void TBaza::SaveFile(TOvStreamWrapper& Stream) const {
  Stream.WriteInteger(Count());
  for (const auto& g : Groups)
    g->SaveFile(Stream);
}

// ---------------------------------------------------------------------------
// Base files

std::string PriceBaseHeader(int32_t kind, int32_t layout) {
  // Kinds other than 1 and 2 get the costs ending, and layouts other than 60 the 601 form: kind 2
  // with layout 61 gives "Вариант601-операции".
  const char* tail = kind == 1 ? "-материал" : kind == 2 ? "-операции" : "-затраты";
  return std::string(layout == 60 ? "Вариант60" : "Вариант601") + tail;
}

bool LoadBazaStream(TBaza& B, TStream& Stream, int32_t kind) {
  // A file too short for a header is no base either.
  if (Stream.Remaining() >= 0 && Stream.Remaining() < 256) return false;
  TOvStreamWrapper s(&Stream);
  const std::string header = s.ReadShortString();
  int32_t layout = 0;
  if (header == PriceBaseHeader(kind, 60))
    layout = 60;
  else if (header == PriceBaseHeader(kind, 61))
    layout = 61;
  // Returning here leaves B and the layout in the context unchanged.
  if (layout == 0) return false;
  PriceCtx().Layout = layout;
  // An exception from LoadFile leaves EsPath true, NewBaza as it was and the groups read so far in
  // B.
  B.EsPath = true;
  B.LoadFile(s);
  B.NewBaza = false;
  return true;
}

namespace {

// Without flag the base stays as it is. With it, the base is emptied first because LoadBazaStream
// adds its groups to those already there.
void OpenBase(TBaza& B, const std::string& FileName, bool flag, int32_t kind) {
  if (!flag) return;
  B.ClearBaza();
  bool read = false;
  if (FileExists(FileName)) {
    // The file is read whole first: the reader checks every count against
    // the bytes left, which a file stream would ask the system for each time.
    TMemoryStream file;
    file.LoadFromFile(FileName);
    read = LoadBazaStream(B, file, kind);
  }
  // Reached for a missing file and for a refused header. A file read with a group count of 0
  // leaves the base empty, since read is true then.
  if (!read) B.AddNewGruppa("Noname");
  B.EsPath = read;
}

void SaveBase(const TBaza& B, const std::string& FileName, int32_t kind) {
  // Written into memory first, then to a temporary file that replaces the
  // old one.
  TMemoryStream mem;
  TOvStreamWrapper s(&mem);
  // The header must say 61, as the SaveFile methods write no other layout.
  s.WriteShortString(PriceBaseHeader(kind, 61));
  B.SaveFile(s);
  WriteFileAtomically(FileName, mem.Memory(), mem.Bytes().size());
}

} // namespace

// The kinds 1, 2 and 3 here must agree with those of SaveFileM, SaveFileO and SaveFileZ, or a base
// would refuse the file it saved.
void LoadFileM(TBaza& B, const std::string& FileName, bool flag) {
  OpenBase(B, FileName, flag, 1);
}
void LoadFileO(TBaza& B, const std::string& FileName, bool flag) {
  OpenBase(B, FileName, flag, 2);
}
void LoadFileZ(TBaza& B, const std::string& FileName, bool flag) {
  OpenBase(B, FileName, flag, 3);
}
void SaveFileM(const TBaza& B, const std::string& FileName) {
  SaveBase(B, FileName, 1);
}
void SaveFileO(const TBaza& B, const std::string& FileName) {
  SaveBase(B, FileName, 2);
}
void SaveFileZ(const TBaza& B, const std::string& FileName) {
  SaveBase(B, FileName, 3);
}

} // namespace orv
