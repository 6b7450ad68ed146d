/*
 * Fills a title-block list with the cells of one of four layouts and copies such lists. The
 * constructor runs InitSt, which picks the cell file by kind, takes its cells through a cache held
 * for the whole process and appends copies, so edits to a list do not reach the cache. Cells are
 * read by LoadFrom, whose field order SaveTo mirrors. The name and the kind number are kept in
 * step through SetNom.
 */
#include "doc2d/ListStamp.h"

#include "base/Localization.h"
#include "base/OrvParams.h"
#include "base/OvFileIO.h"
#include "platform/FileUtils.h"

#include <sys/stat.h>

#include <map>

namespace orv {

namespace {

// The cells of a cell file as last read, with the file's size and time of
// change then: a drawing run makes many title blocks, and the files are
// read again only when they changed. A damaged file is not kept.
struct TCellFileCache {
  int64_t Size = -1;
  int64_t ChangedNs = 0;
  std::vector<tGrafa> Cells;
};

bool FileStamp(const std::string& file, int64_t& size, int64_t& changedNs) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) return false;
  size = static_cast<int64_t>(st.st_size);
  // Seconds and nanoseconds go into one number, so 2 s and 5 ns give 2000000005 and two changes
  // within one second can still differ.
  changedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

const std::vector<tGrafa>& CellsOfFile(const std::string& file) {
  static std::map<std::string, TCellFileCache> cache;
  int64_t size = -1, changed = 0;
  // The stamp is taken before the read: if the file changes in between, the stored stamp is the
  // older one and the next call reads again.
  const bool stamped = FileStamp(file, size, changed);
  auto it = cache.find(file);
  if (stamped && it != cache.end() && it->second.Size == size && it->second.ChangedNs == changed)
    return it->second.Cells;
  // Dropped before reading, so a read that throws leaves no outdated cells behind. This also ends
  // the life of references handed out earlier for this file.
  if (it != cache.end()) cache.erase(it);
  std::vector<tGrafa> cells;
  TOvFileReader reader(file);
  while (!reader.Eof()) {
    tGrafa cell;
    cell.LoadFrom(reader);
    cells.push_back(std::move(cell));
  }
  TCellFileCache& entry = cache[file];
  entry.Cells = std::move(cells);
  // Without a stamp Size stays -1, which matches no real file size, so the next call reads the
  // file again.
  if (stamped) {
    entry.Size = size;
    entry.ChangedNs = changed;
  }
  return entry.Cells;
}

} // namespace

// The order and widths are the file format: 8 bytes of rectangle, 3 flags, 2 for kol_str, 24 for
// the heights, 21 for the caption and 3 * 41 for the lines make the 181 of RecordSize. A change
// here needs the same change in SaveTo.
void tGrafa::LoadFrom(TOvStreamWrapper& Stream) {
  Gr.Left = Stream.ReadSmallInt();
  Gr.Top = Stream.ReadSmallInt();
  Gr.Right = Stream.ReadSmallInt();
  Gr.Bottom = Stream.ReadSmallInt();
  fics = Stream.ReadBoolean();
  centr = Stream.ReadBoolean();
  lin = Stream.ReadBoolean();
  kol_str = Stream.ReadWord();
  h1 = Stream.ReadDouble();
  h2 = Stream.ReadDouble();
  h3 = Stream.ReadDouble();
  fics_txt = Stream.ReadString(20);
  for (auto& t : s)
    t = Stream.ReadString40();
}

void tGrafa::SaveTo(TOvStreamWrapper& Stream) const {
  Stream.WriteSmallInt(Gr.Left);
  Stream.WriteSmallInt(Gr.Top);
  Stream.WriteSmallInt(Gr.Right);
  Stream.WriteSmallInt(Gr.Bottom);
  Stream.WriteBoolean(fics);
  Stream.WriteBoolean(centr);
  Stream.WriteBoolean(lin);
  Stream.WriteWord(kol_str);
  Stream.WriteDouble(h1);
  Stream.WriteDouble(h2);
  Stream.WriteDouble(h3);
  Stream.WriteString(fics_txt, 20);
  for (const auto& t : s)
    Stream.WriteString40(t);
}

const char* StampKindName(int32_t kind) {
  switch (kind) {
  case 1: return "Машиностроительный для чертежей и схем первый лист";
  case 2: return "Машиностроительный для чертежей и схем второй лист";
  case 3: return "Машиностроительный для текстовых документов первый лист";
  case 4: return "Машиностроительный для текстовых документов второй лист";
  default: return "";
  }
}

const char* StampKindFile(int32_t kind) {
  switch (kind) {
  case 1: return "Stampl1.dat";
  case 2:
  case 4: return "Stampl2.dat";
  case 3: return "Stampl1t.dat";
  default: return "";
  }
}

// Returns a reference so that the caller can store a new value; a list takes it over once, at
// construction.
uint8_t& LastStampOrientation() {
  static uint8_t orientation = 0;
  return orientation;
}

// The result of InitSt is not looked at: when it returns false the new list simply starts empty.
TListStamp::TListStamp(int32_t n) : Orienf(LastStampOrientation()) {
  InitSt(n);
}

TListStamp::~TListStamp() {
  AllClear();
}

TMasStamp* TListStamp::Items(int32_t i) const {
  if (i < 0 || i >= Count()) ListIndexError(i);
  return FItems[static_cast<size_t>(i)].get();
}

// Each cell sits in its own allocation, so pointers from Items stay valid while the list grows,
// until AllClear.
void TListStamp::Add(const tGrafa& cell) {
  auto m = std::make_unique<TMasStamp>();
  m->Grafa = cell;
  FItems.push_back(std::move(m));
}

bool TListStamp::InitSt(int32_t n) {
  TOvParams* params = OvParams();
  if (!params) return false;
  AllClear();
  const std::string folder = IncludeTrailingPathDelimiter(params->Paths().EXEDir());
  // Kinds 2 and 4 share a file, so checking 1 to 3 covers all four kinds. All must exist, even
  // those that n does not need.
  for (int32_t k : {1, 2, 3})
    if (!FileExists(folder + StampKindFile(k))) return false;
  if (n < 1 || n > 4) return false;
  SetNom(TranslateStr(StampKindName(n)));
  // Set after SetNom, which takes the first kind with a matching name; if two translated names
  // coincide, the requested kind still wins.
  NomerStamp = n;
  const std::string file = folder + StampKindFile(n);
  try {
    for (const tGrafa& cell : CellsOfFile(file))
      Add(cell);
  } catch (...) {
    // A damaged file: the cells up to the damage, then its error.
    TOvFileReader reader(file);
    while (!reader.Eof()) {
      tGrafa cell;
      cell.LoadFrom(reader);
      Add(cell);
    }
    // Normally the second read has already raised its own error inside the loop; this passes on
    // the first one if the second read went through.
    throw;
  }
  return true;
}

void TListStamp::SetNom(const std::string& name) {
  ims = name;
  NomerStamp = 0;
  for (int32_t k = 1; k <= 4; ++k)
    if (TranslateStr(StampKindName(k)) == name) {
      NomerStamp = k;
      break;
    }
}

void TListStamp::AllClear() {
  FItems.clear();
}

void TListStamp::CopyFrom(const TListStampSlot& Source) {
  if (auto* s = dynamic_cast<const TListStamp*>(&Source)) CopyListStamp(*s, *this);
}

void CopyListStamp(const TListStamp& Source, TListStamp& Target) {
  // Copying onto itself must stop here, since AllClear would empty the source.
  if (&Source == &Target) return;
  Target.AllClear();
  Target.es_stamp1 = Source.es_stamp1;
  Target.Nomf = Source.Nomf;
  Target.Kratf = Source.Kratf;
  Target.Orienf = Source.Orienf;
  Target.SetNom(Source.ims);
  Target.wsp_graf = Source.wsp_graf;
  Target.es_zona = Source.es_zona;
  // Overrides the kind SetNom derived from the name, so a source whose name and number disagree is
  // copied as it is.
  Target.NomerStamp = Source.NomerStamp;
  for (int32_t i = 0; i < Source.Count(); ++i)
    Target.Add(Source.Items(i)->Grafa);
}

void RegisterListStamp() {
  ListStampFactory() = [] { return std::make_unique<TListStamp>(1); };
}

} // namespace orv
