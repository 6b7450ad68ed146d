// The readers of the legacy fastener-parameter file and hardware file.
#include <algorithm>

#include "base/Localization.h"
#include "base/OvFileIO.h"
#include "furniture/OrvFastenerImport.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

// The smallest stored sizes, by which a count read from a file is checked
// against the bytes left: a text field, a group without records, a record
// without values.
constexpr int64_t TextFieldSize = 256;
// Sums the fixed part of a group in the order ReadGroups takes it: kind 4, flag 1, name 256, axis
// length 8, current index 4, record count 4, so 277 bytes.
constexpr int64_t GroupHeadSize = 4 + 1 + TextFieldSize + 8 + 4 + 4;
// Name, code, stored index and value count make 520 bytes. The values themselves are checked
// separately, at 8 bytes each, once their count has been read.
constexpr int64_t RecordHeadSize = TextFieldSize + TextFieldSize + 4 + 4;

[[noreturn]] void ListIndexError(int32_t index) {
  throw EListError(Format("List index out of bounds (%d)", index));
}

// Reads a count and checks that the rest of the stream can hold that many
// items of at least itemSize bytes.
int32_t ReadCount(TOvStreamWrapper& reader, int64_t itemSize) {
  const int32_t n = reader.ReadInteger();
  reader.Stream()->CheckCount(n, itemSize);
  return n;
}

} // namespace

// The position in this table gives the format version: LoadKrepejDat takes entry i as version i +
// 2, so the order of the strings must be kept.
const char* const KrepejHeaders[4] = {"Параметры крепежа ОРВЕЛ(2)", "Параметры крепежа ОРВЕЛ(3)",
                                      "Параметры крепежа ОРВЕЛ(4)", "Параметры крепежа ОРВЕЛ(5)"};

// Kinds count from 1 and the table from 0, so kind 12 takes Names[11]. A kind outside 1 to 13
// gives an empty name instead of an error.
std::string LegacyFastenerGroupName(int32_t kind) {
  static const char* const Names[13] = {"Уголки",           "Евровинты",     "Полкодержатели", "Шканты",
                                        "Шурупы",           "Гвозди",        "Стяжки",         "Отверстия сквозные",
                                        "Отверстия глухие", "Петли дверные", "Стяжки Blum",    "Петли рояльные",
                                        "Стяжки двойные"};
  if (kind < 1 || kind > 13) return std::string();
  return Names[kind - 1];
}

// Several legacy kinds share one template type, such as 2, 5 and 6 for screws. Kind 12 and unknown
// kinds give pftNone, which the template conversion takes as a sign to skip them.
TParamFastType LegacyFastenerKind(int32_t kind) {
  switch (kind) {
  case 1: return pftLCorner;
  case 2:
  case 5:
  case 6: return pftScrew;
  case 3: return pftShelfPin;
  case 4: return pftPin;
  case 7:
  case 11: return pftMiniFix;
  case 8: return pftHole;
  case 9: return pftBlindHole;
  case 10: return pftHinge;
  case 13: return pftDblMiniFix;
  default: return pftNone;
  }
}

// ---- TTipKrepej ----

TParamKrepej* TTipKrepej::Items(int32_t index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
  return FItems[static_cast<size_t>(index)].get();
}

// An empty group carries TekIndex -1, so asking it for its current record throws, with the group's
// name in the message.
TParamKrepej* TTipKrepej::GetCurrentParamKrepej() const {
  if (TekIndex < 0 || TekIndex >= Count())
    throw EListError(TranslateFmt("Недопустимый индекс параметров крепежа: %s", {UslImjKr}));
  return FItems[static_cast<size_t>(TekIndex)].get();
}

// ---- TSpisokKrepej ----

TSpisokKrepej::TSpisokKrepej(bool DeleteObjectsOnDestroy) : FDeleteObjectsOnDestroy(DeleteObjectsOnDestroy) {}

// When the list does not own its groups, they are released before the vector is destroyed, and
// whoever else holds the pointers must delete them.
TSpisokKrepej::~TSpisokKrepej() {
  if (!FDeleteObjectsOnDestroy)
    for (auto& group : FItems)
      (void)group.release();
}

TTipKrepej* TSpisokKrepej::Items(int32_t index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
  return FItems[static_cast<size_t>(index)].get();
}

// Items is called for its bounds check alone. The move leaves a null slot, which is erased at
// once, so the groups behind it move down by one index.
std::unique_ptr<TTipKrepej> TSpisokKrepej::Extract(int32_t index) {
  Items(index);
  std::unique_ptr<TTipKrepej> group = std::move(FItems[static_cast<size_t>(index)]);
  FItems.erase(FItems.begin() + index);
  return group;
}

// The name argument is ignored: the group is named after its kind. The new group has no records,
// hence the current index of -1.
TTipKrepej* TSpisokKrepej::Add(int32_t Tip, const std::string& /*UslImj*/, double osi) {
  if (Tip < 1 || Tip > 13) throw ERangeError();
  auto group = std::make_unique<TTipKrepej>();
  group->TipKr = Tip;
  group->DlOsi = osi;
  group->TekIndex = -1;
  group->UslImjKr = LegacyFastenerGroupName(Tip);
  FItems.push_back(std::move(group));
  return FItems.back().get();
}

// True when no group holds a record, which includes a list without groups. The empty standard
// groups that ReadGroups adds therefore do not count as content.
bool TSpisokKrepej::Pusto() const {
  return std::none_of(FItems.begin(), FItems.end(), [](const auto& g) { return g->Count() > 0; });
}

// Here tip is a position in the list, not a legacy kind. The call also changes the record: the
// group's axis length overwrites the record's own.
TParamKrepej* TSpisokKrepej::GetTekKrepeg(int32_t tip, int32_t index) {
  TTipKrepej* group = Items(tip);
  TParamKrepej* record = group->Items(index);
  record->DlOsi = group->DlOsi;
  return record;
}

// Searches from the end, so among several groups of one kind the last one is found. Returns
// nullptr when the kind is absent.
TTipKrepej* TSpisokKrepej::GetKrepegTipKr(int32_t index) const {
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if ((*it)->TipKr == index) return it->get();
  return nullptr;
}

TTipKrepej* TSpisokKrepej::GetCurrentKrepej() const {
  if (TekIndexGr < 0 || TekIndexGr >= Count()) throw EListError(TranslateStr("Недопустимый индекс группы крепежей"));
  return FItems[static_cast<size_t>(TekIndexGr)].get();
}

// A missing file leaves the groups as they were. An existing one empties the list before its
// header is checked, so an unknown header returns false with no groups but with EsFile set.
bool TSpisokKrepej::LoadKrepejDat(const std::string& FileName) {
  EsFile = false;
  if (!FileExists(FileName)) return false;
  AllClear();
  EsFile = true;
  TOvFileReader reader(FileName);
  const std::string header = reader.ReadShortString();
  int32_t version = 0;
  for (int32_t i = 0; i < 4; ++i)
    if (header == KrepejHeaders[i]) version = i + 2;
  if (version == 0) return false;
  return ReadGroups(reader, version);
}

// Groups flagged 0 enter the list as they are read. Those flagged 1 wait in added until the list
// has been filled up to 13, so they follow the standard groups.
bool TSpisokKrepej::ReadGroups(TOvStreamWrapper& reader, int32_t version) {
  const int32_t count = reader.ReadInteger();
  if (count < 11) return false;
  reader.Stream()->CheckCount(count, GroupHeadSize);
  std::vector<std::unique_ptr<TTipKrepej>> added;
  for (int32_t i = 1; i <= count; ++i) {
    auto group = std::make_unique<TTipKrepej>();
    group->TipKr = reader.ReadInteger();
    const uint8_t newFlag = reader.ReadByte();
    group->New = newFlag == 1;
    group->UslImjKr = reader.ReadShortString();
    group->DlOsi = reader.ReadDouble();
    group->TekIndex = reader.ReadInteger();
    const int32_t records = ReadCount(reader, RecordHeadSize);
    for (int32_t r = 0; r < records; ++r) {
      // The constructor sizes MasParam by the group's kind, all zeros, so values absent from the
      // file stay 0.
      auto record = std::make_unique<TParamKrepej>(group->TipKr);
      record->imj = reader.ReadShortString();
      record->kod = reader.ReadShortString();
      reader.ReadInteger(); // the stored index is not kept
      const int32_t values = ReadCount(reader, 8);
      for (int32_t j = 0; j < values; ++j) {
        const double v = reader.ReadDouble();
        // Surplus values are still read, to keep the stream in step, but dropped. With kind 3 and
        // five stored values, the first three are kept.
        if (j < record->MasCount) record->MasParam[static_cast<size_t>(j)] = v;
      }
      if (group->TipKr == 10) {
        // Door hinges of older files lack the cup depth and the spacing
        // defaults of their hole pairs.
        std::vector<double>& v = record->MasParam;
        // These indices exist even when fewer values were stored, since a record of kind 10 is
        // created with 12. A value absent from the file is 0 and gets its default too.
        if (v[6] == 0) v[6] = 12.0;
        if (v[1] != 0 && v[7] == 0) v[7] = 2.0;
        if (v[4] != 0 && v[9] == 0) v[9] = 2.0;
      }
      group->Add(std::move(record));
    }
    // Brings the current index into line with the records read: -1 for an empty group, the first
    // record when the index points past the end.
    if (group->Count() == 0)
      group->TekIndex = -1;
    else if (group->TekIndex > group->Count() - 1)
      group->TekIndex = 0;
    // A group with any other flag has been read to advance the stream, but goes into neither list
    // and is destroyed here.
    if (newFlag == 0)
      FItems.push_back(std::move(group));
    else if (newFlag == 1)
      added.push_back(std::move(group));
    // Version 2 files have no group of kind 12, so an empty one is put in after the eleventh. A
    // twelfth stored group then lands at index 12, the place of kind 13.
    if (version == 2 && i == 11) Add(12, std::string(), 2.0);
  }
  // The next kind follows from the number of groups: with 11 present, kinds 12 and 13 are added.
  // The bound also keeps the argument within the range Add accepts.
  while (Count() < 13)
    Add(Count() + 1, std::string(), 2.0);
  for (auto& group : added)
    FItems.push_back(std::move(group));
  return true;
}

// ---- Hardware records ----

void TFurnSh::LoadFrom(TOvStreamWrapper& Reader) {
  Nam = Reader.ReadShortString();
  Kod = Reader.ReadShortString();
  Tip = Reader.ReadInteger();
  const int32_t n = ReadCount(Reader, 8);
  MasParam.assign(static_cast<size_t>(n), 0.0);
  // The vector is sized beforehand because ReadDoubleArray is given no separate count.
  if (n > 0) Reader.ReadDoubleArray(MasParam);
  Count = n;
}

// A negative size counts as 0 and new values are 0. Count is taken from the vector, so the two
// stay equal.
void TFurnSh::Resize(int32_t n) {
  MasParam.resize(static_cast<size_t>(std::max(n, 0)), 0.0);
  Count = static_cast<int32_t>(MasParam.size());
}

void TFurnShOld::LoadFrom(TOvStreamWrapper& Reader) {
  Nam = Reader.ReadShortString();
  Kod = Reader.ReadShortString();
  Tip = Reader.ReadInteger();
  Kol = Reader.ReadInteger();
  // The whole fixed array is read whatever Kol says. ReadOldLists later decides how many of the
  // values count.
  Reader.ReadDoubleArray(MP);
}

// A cleared record holds one zero value, not none, and its Count matches that.
void ClearFurnSh(TFurnSh& F) {
  F.Nam.clear();
  F.Kod.clear();
  F.Tip = 0;
  F.MasParam.assign(1, 0.0);
  F.Count = 1;
}

// A source without a name, with a count outside 1 to 100 or with fewer values than its count gives
// a cleared record. Values beyond Count are not copied.
void CopyFurnSh(TFurnSh& Dest, const TFurnSh& Src) {
  if (Src.Nam.empty() || Src.Count < 1 || Src.Count > 100 || static_cast<size_t>(Src.Count) > Src.MasParam.size()) {
    ClearFurnSh(Dest);
    return;
  }
  Dest.Nam = Src.Nam;
  Dest.Kod = Src.Kod;
  Dest.Tip = Src.Tip;
  Dest.Count = Src.Count;
  Dest.MasParam.assign(Src.MasParam.begin(), Src.MasParam.begin() + Src.Count);
}

// Copying through CopyFurnSh means that an unusable record is still appended, as a cleared one
// with Tip 0.
void TListFurnSh::Add(const TFurnSh& TF) {
  auto item = std::make_unique<TSFurnSh>();
  CopyFurnSh(item->Furn, TF);
  FItems.push_back(std::move(item));
}

TSFurnSh* TListFurnSh::Items(int32_t index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
  return FItems[static_cast<size_t>(index)].get();
}

// ---- TFurnReader ----

TListFurnSh& TFurnReader::Lists(int32_t index) {
  // The order matters: ReadOldLists fills the first four or six lists by position, so new lists
  // belong at the end.
  TListFurnSh* lists[ListCount] = {&ListRuka,      &ListNoga,    &ListPodves, &ListPodpat, &ListStanga,
                                   &ListPodswet,   &ListZamok,   &ListPlanka, &ListProfil, &ListNapr,
                                   &ListKomplKupe, &ListStanDer, &ListLift};
  if (index < 0 || index >= ListCount) ListIndexError(index);
  return *lists[index];
}

// Types in the gaps, such as 0 or 101 to 104, have no list. ReadRecords stops at the first such
// type.
TListFurnSh* TFurnReader::ListOfType(int32_t tip) {
  if (tip >= 1 && tip <= 9) return &ListRuka;
  if (tip >= 10 && tip <= 19) return &ListNoga;
  if (tip >= 20 && tip <= 29) return &ListPodves;
  if (tip >= 30 && tip <= 39) return &ListPodpat;
  if (tip >= 40 && tip <= 49) return &ListStanga;
  if (tip >= 50 && tip <= 59) return &ListPodswet;
  if (tip >= 60 && tip <= 65) return &ListZamok;
  if (tip >= 66 && tip <= 69) return &ListPlanka;
  if (tip >= 70 && tip <= 79) return &ListProfil;
  if (tip >= 80 && tip <= 89) return &ListNapr;
  if (tip >= 90 && tip <= 99) return &ListKomplKupe;
  if (tip == 100) return &ListStanDer;
  if (tip >= 105 && tip <= 110) return &ListLift;
  return nullptr;
}

// False means an empty file. An unknown version reads no records yet returns true. The lists are
// not emptied first, so a second load adds to them.
bool TFurnReader::LoadOrvShFurnDat(const std::string& FileName) {
  TOvFileReader reader(FileName);
  if (reader.Stream()->Size() == 0) return false;
  const int32_t version = reader.ReadInteger();
  switch (version) {
  case 5210: ReadOldLists(reader, 4); break;
  case 5211:
  case 5212: ReadOldLists(reader, 6); break;
  case 5300:
  case 5310:
  case 5400: ReadRecords(reader); break;
  default: break;
  }
  Normalize();
  return true;
}

void TFurnReader::ReadOldLists(TOvStreamWrapper& reader, int32_t lists) {
  // Handles, legs, hangers, glides, then rails and lights.
  for (int32_t l = 0; l < lists; ++l) {
    TListFurnSh& list = Lists(l);
    const int32_t count = ReadCount(reader, TFurnShOld::RecordSize);
    for (int32_t i = 0; i < count; ++i) {
      TFurnShOld old;
      old.LoadFrom(reader);
      // An old record holds ten values only.
      if (old.Kol > 10) throw ERangeError();
      TFurnSh furn;
      furn.Nam = old.Nam;
      furn.Kod = old.Kod;
      furn.Tip = old.Tip;
      // A negative Kol gives no values, and Add then turns the record into a cleared one.
      furn.MasParam.assign(old.MP, old.MP + std::max(old.Kol, 0));
      furn.Count = static_cast<int32_t>(furn.MasParam.size());
      list.Add(furn);
    }
  }
}

void TFurnReader::ReadRecords(TOvStreamWrapper& reader) {
  TStream* stream = reader.Stream();
  // These versions carry no record count, so records are read until the stream ends.
  while (stream->Position() < stream->Size()) {
    TFurnSh furn;
    furn.LoadFrom(reader);
    TListFurnSh* list = ListOfType(furn.Tip);
    if (!list) return; // an unknown type ends the records
    // Later code can rely on a longer record: 11 values become 13, with index 11 set to 1.0 and
    // index 12 left 0. Shorter leg records are left to Normalize.
    if (list == &ListNoga && furn.Count == 11) {
      furn.Resize(13);
      furn.MasParam[11] = 1.0;
    } else if (list == &ListPodves && furn.Count <= 10) {
      furn.Resize(11);
    } else if (list == &ListPodpat && furn.Count < 4) {
      furn.Resize(4);
    } else if (furn.Tip == 73) {
      furn.Tip = 72;
    }
    list->Add(furn);
  }
}

// Runs after either reader and changes the stored records in place, so the conversion finds the
// values it asks for.
void TFurnReader::Normalize() {
  for (int32_t i = 0; i < ListNoga.Count(); ++i) {
    TFurnSh& f = ListNoga.Items(i)->Furn;
    if (f.Count <= 10) f.Resize(11);
  }
  for (int32_t i = 0; i < ListProfil.Count(); ++i) {
    TFurnSh& f = ListProfil.Items(i)->Furn;
    if (f.Count == 6) f.Resize(7);
  }
  for (int32_t i = 0; i < ListRuka.Count(); ++i) {
    TFurnSh& f = ListRuka.Items(i)->Furn;
    // For example {10, 128} becomes {10, 128, 10, 0}. An unnamed handle was cleared to Tip 0 by
    // Add and passes by, while a named one with a single value ends the load with ERangeError.
    if (f.Tip == 1 && f.Count < 4) {
      // Two values are diameter and length: the fixing distance is the
      // diameter. Three carry it; fewer than two cannot be completed.
      double fixing;
      if (f.Count == 2)
        fixing = f.MasParam[0];
      else if (f.Count == 3)
        fixing = f.MasParam[2];
      else
        throw ERangeError();
      f.Resize(4);
      f.MasParam[2] = fixing;
      f.MasParam[3] = 0.0;
    } else if (f.Tip == 2 && f.Count == 1) {
      // A single value serves for both diameters: {30} becomes {30, 30}. ConvertParamFurn reads
      // the second one as d1.
      f.Resize(2);
      f.MasParam[1] = f.MasParam[0];
    } else if (f.Tip == 4 && f.Count == 3) {
      f.Resize(4);
    }
  }
}

} // namespace orv
