/*
 * Converts a folder of old price files into a newly emptied materials database. TImporter first
 * reads the folder into memory, gives each group, record, unit and class the key its row is
 * expected to get, and collects the attendant links. It then drops the links that close cycles and
 * writes the rows step by step. Those keys are computed before the first insert, so reading order,
 * numbering order and insert order must stay in agreement; InsertKeyed stops the run at the first
 * difference. RunImportOldBase turns exceptions into a result, and the ImportOldBase functions add
 * the message boxes.
 */
#include "stoverk/Un_ImportOldBase.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/StrUtils.h"
#include "platform/FileUtils.h"
#include "pricebase/gprdatCena.Files.h"
#include "pricebase/gprdatCena.h"
#include "stoverk/StoverkServices.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_OldBaseFiles.h"
#include "stoverk/Un_TPMaterial.h"

namespace stoverk {

namespace import_sql {
// The statements that end in RETURNING go through InsertKeyed, which compares the new key with the
// precomputed one. The link and attendant statements return nothing and are executed directly.
// Values are bound by position, so a change of column order must be repeated where the statement
// is executed.
const char* const Measure = "INSERT INTO MEASURE (NAME_MEAS) VALUES (?) RETURNING ID_MS";
const char* const GroupMaterial =
    "INSERT INTO GROUP_MATERIAL (NAME_GROUP, ENTRY, ID_TM) VALUES (?, ?, ?) RETURNING ID_GRM";
const char* const Material = "INSERT INTO MATERIAL (ID_GRM, ID_MS, NAME_MAT, ARTICLE, COEF_EXC, PRICE) "
                             "VALUES (?, ?, ?, ?, ?, ?) RETURNING ID_M";
const char* const MaterialEdge =
    "INSERT INTO MATERIAL_ADVANCE (ID_M, OVERHANG, LABEL_EDGE, THICKNESS) VALUES (?, ?, ?, ?)";
const char* const MaterialSheet = "INSERT INTO MATERIAL_ADVANCE (ID_M, THICKNESS, WIDTH) VALUES (?, ?, ?)";
const char* const LinkMaterialClass = "INSERT INTO LINK_MATERIAL_CLASS (ID_M, ID_CM) VALUES (?, ?)";
const char* const GroupOperation = "INSERT INTO GROUP_OPERATION (NAME_GROUP, ENTRY) VALUES (?, ?) RETURNING ID_GRO";
// ID_CP is fixed at 1, the key that step 6 of WriteScript demands for its single hour price row.
// That step therefore has to run before the operations are inserted.
const char* const Operation = "INSERT INTO OPERATION (ID_GRO, ID_PM, ID_MS, NAME_OPER, ARTICLE, OUTPUT_NORM, ID_CP) "
                              "VALUES (?, ?, ?, ?, ?, ?, 1) RETURNING ID_O";
const char* const LinkOperationClass = "INSERT INTO LINK_OPERATION_CLASS (ID_O, ID_CO) VALUES (?, ?)";
const char* const GroupCosts = "INSERT INTO GROUP_COSTS (NAME_GROUP, ENTRY) VALUES (?, ?) RETURNING ID_GRC";
const char* const Costs =
    "INSERT INTO COSTS (ID_GRC, NAME_COST, ARTICLE, FUNC_CALC) VALUES (?, ?, ?, ?) RETURNING ID_C";
const char* const LinkCostsClass = "INSERT INTO LINK_COSTS_CLASS (ID_C, ID_CC) VALUES (?, ?)";
const char* const AttendMatMat = "INSERT INTO ATTEND_MAT_MAT (ID_M, ID_ATT_M, COUNT_ATT) VALUES (?, ?, ?)";
const char* const AttendOperMat = "INSERT INTO ATTEND_OPER_MAT (ID_M, ID_O, ATT_OUT_NORM) VALUES (?, ?, ?)";
const char* const AttendMatOper = "INSERT INTO ATTEND_MAT_OPER (ID_O, ID_M, COUNT_ATT) VALUES (?, ?, ?)";
const char* const AttendOperOper = "INSERT INTO ATTEND_OPER_OPER (ID_O, ID_ATT_O, ATT_OUT_NORM) VALUES (?, ?, ?)";
const char* const ParamTexture =
    "INSERT INTO PARAM_TEXTURE (ID_M, NAME_TEXTURE, PARAM_1, PARAM_2, PARAM_3, PARAM_4, PARAM_5, PARAM_6, PARAM_7, "
    "PARAM_8, PARAM_9, PARAM_10, PARAM_11, PARAM_12, PARAM_13, PARAM_14) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
} // namespace import_sql

namespace {

using orv::TFbQuery;
using orv::TFbTransaction;
using orv::TFbValue;
using orv::TGruppa;
using orv::TZapisMaterial;
using orv::TZapisOperacij;

// Length of the name and code columns.
constexpr size_t NameColumn = 250;

// Holds the replaceable loader in a function-local static, created with LoadTextureList on first
// use. SetTextureListLoader writes through the returned reference, so a replacement stays in force
// for later imports too.
TTextureListLoader& TextureLoader() {
  static TTextureListLoader loader = LoadTextureList;
  return loader;
}

// An old operation parameter number: the id of the new model parameter
// and its unit.
struct TParamMap {
  int32_t Old, New;
  const char* Unit;
};
// Old 27, for example, becomes parameter 2 measured in "м". The units are spelled as in the five
// that ReadFolder registers first, so looking them up adds no further unit rows.
constexpr TParamMap ParamMapping[] = {
    {0, 1, "кв.м"}, {27, 2, "м"},   {23, 3, "м"},   {28, 4, "шт"},  {29, 5, "шт"},  {1, 6, "м"},   {2, 7, "м"},
    {3, 8, "м"},    {4, 9, "м"},    {12, 10, "м"},  {13, 11, "м"},  {22, 12, "шт"}, {6, 13, "шт"}, {5, 14, "шт"},
    {31, 15, "шт"}, {25, 16, "шт"}, {30, 17, "шт"}, {11, 18, "шт"}, {8, 22, "шт"},
};

// A null result means the old number has no counterpart. Number then stores parameter 0, and
// WriteScript writes NULL for both the parameter and the unit.
const TParamMap* MapParam(int32_t old) {
  for (const TParamMap& m : ParamMapping)
    if (m.Old == old) return &m;
  return nullptr;
}

struct TImpGroup {
  // Points into the loaded base and does not own the group. Nomer is the group's own expected key,
  // KodVx the key of its parent, and TipGr is written for material groups alone.
  TGruppa* G = nullptr;
  int32_t Nomer = 0, KodVx = 0, TipGr = 1;
  int32_t Parent = -1; // index of the parent group in the same list, -1 for a top group
};

// A record of one of the three bases with the import's numbers.
struct TImpRecord {
  // Not owned: the record belongs to the loaded base, which has to outlive this list.
  orv::TElGruppa* R = nullptr;
  int32_t Group = -1; // index of its group
  // KodCl stays -1 when the record's class code is unknown, and the writer then adds no class
  // link. KodEdIzm 0 stands for no unit.
  int32_t KodGr = 0, KodEdIzm = 0, KodCl = -1, Nomer = 0;
  int32_t ParamId = 0; // operations: the new parameter id
};

// One attendant entry: who brings what.
struct TLink {
  bool OwnerIsGroup = false;
  int32_t Owner = -1;   // index of the owning record or group in its base's list
  bool Material = true; // the attendant is a material (else an operation)
  int32_t Target = -1;  // index of the attendant record in its base's list
  double Value = 0;     // Kol of a material, Cena of an operation
  // A cut link is marked instead of erased, because BreakCycles holds pointers to links and ranges
  // of their positions while it works.
  bool Dropped = false;
};

// The parts of a base the import works through.
struct TImpBase {
  int32_t Kind = 1; // 1 materials, 2 operations, 3 costs
  std::vector<TImpGroup> Groups;
  std::vector<TImpRecord> Records;
  // Leads from a loaded record to its index in Records, which is how AddLinks turns an attendant's
  // record pointer into a target.
  std::unordered_map<const orv::TElGruppa*, int32_t> RecordIndex;
  // Links owned by groups and by records, in order of their owners.
  std::vector<TLink> GroupLinks, RecordLinks;
};

struct TImporter {
  // The parameters are kept by reference, so the caller's object must outlive the importer.
  explicit TImporter(const TImportOldBaseParams& p) : P(p), BM(1), BO(2), BZ(3) {}

  void Run(TImportOldBaseResult& result);
  // Steps 3 to 9: the folder's files read, numbered and linked.
  void ReadFolder();

  std::string OldFile(const char* name) const { return (std::filesystem::path(P.OldBaseFolder) / name).string(); }

  // Text for a column of NameColumn characters, noted when cut.
  std::string Column(const std::string& text) {
    std::string s = RemoveApostrophes(text);
    // The limit counts characters, not bytes: a Cyrillic name of 250 letters takes 500 bytes in
    // UTF-8 and still passes uncut.
    if (orv::Utf8Length(s) <= NameColumn) return s;
    Notes.push_back(orv::TranslateFmt("Текст сокращен до %d символов: %s", {static_cast<int32_t>(NameColumn), s}));
    return orv::Utf8Left(s, NameColumn);
  }

  int32_t UnitId(const std::string& unit, int32_t blank);
  int32_t ClassId(const std::vector<std::string>& codes, const std::string& code) const;
  void Number(TImpBase& base, TGruppa& g, int32_t parentId, int32_t parent, int32_t& groupCounter,
              int32_t& recordCounter);
  void CollectLinks(TImpBase& base);
  void AddLinks(TImpBase& base, std::vector<TLink>& out, bool ownerIsGroup, int32_t owner,
                const orv::TKomplektMaterial& sm, const orv::TKomplektOperacij& so);
  void BreakCycles();
  std::string OwnerName(const TImpBase& base, const TLink& l) const;
  std::string RecordName(const TImpBase& base, int32_t index) const { return base.Records[index].R->imj; }

  // Ends one step and opens the next transaction at once, so the following step can execute
  // directly. Committed steps stay in the database when a later one fails; the rollback in
  // RunImportOldBase reaches back just to the last call of this.
  void Commit() {
    T->Commit();
    T->Start();
  }
  void RunInitialSection(const std::string& data, std::initializer_list<int> sections);
  // Executes q with values and checks that the key it returns is expected.
  void InsertKeyed(TFbQuery& q, const std::vector<TFbValue>& values, const char* key, int64_t expected);
  void WriteScript();
  void WriteGroups(TImpBase& base);
  void WriteAttendants(TImpBase& base, bool groups);

  const TImportOldBaseParams& P;
  std::vector<std::string> Notes;
  // The loaded bases own the groups and records that IM, IO and IZ point at, so they must stay
  // loaded and unchanged until the rows are written.
  orv::TBaza BM, BO, BZ;
  TImpBase IM, IO, IZ;
  std::vector<TGruppTabl> Classes;
  std::vector<TFormTabl> Tables;
  // A unit's key is its position plus one. Entries are only appended, since reordering would break
  // the keys already stored in the records.
  std::vector<std::string> Units;
  std::unordered_map<std::string, int32_t> UnitIndex;
  std::vector<std::string> CodesM, CodesO, CodesS;
  std::unordered_map<std::string, int32_t> CodeIndexM, CodeIndexO, CodeIndexS;
  std::vector<TImportTexture> Textures;
  // Declared before the transaction on purpose: members are destroyed in reverse order, so the
  // transaction goes before the connection it refers to.
  std::unique_ptr<orv::TFbDatabase> Db;
  std::unique_ptr<TFbTransaction> T;
};

// Returns the key of a unit and registers a new one on first sight. An empty text gives the
// caller's default: materials pass 1, which is "шт", while operations and costs pass 0 for no
// unit. With five units known, a sixth spelling gets key 6 and becomes the sixth row of MEASURE.
int32_t TImporter::UnitId(const std::string& unitText, int32_t blank) {
  const std::string unit = orv::PriceTrim(RemoveApostrophes(unitText));
  if (unit.empty()) return blank;
  auto it = UnitIndex.find(unit);
  if (it != UnitIndex.end()) return it->second;
  Units.push_back(unit);
  const int32_t id = static_cast<int32_t>(Units.size());
  UnitIndex.emplace(unit, id);
  return id;
}

int32_t TImporter::ClassId(const std::vector<std::string>& codes, const std::string& codeText) const {
  const std::string code = RemoveApostrophes(codeText);
  // The index is picked by comparing addresses, so callers must pass the member list itself. A
  // copy of CodesM would be taken for the cost codes.
  const auto& index = &codes == &CodesM ? CodeIndexM : &codes == &CodesO ? CodeIndexO : CodeIndexS;
  auto it = index.find(code);
  return it == index.end() ? -1 : it->second;
}

// Walks a group depth first and appends it before its contents, so a parent precedes its subgroups
// in the list and gets the lower key. Both counters are shared by the whole base and hold the last
// key given.
void TImporter::Number(TImpBase& base, TGruppa& g, int32_t parentId, int32_t parent, int32_t& groupCounter,
                       int32_t& recordCounter) {
  const int32_t self = static_cast<int32_t>(base.Groups.size());
  base.Groups.push_back({&g, ++groupCounter, parentId, 1, parent});
  for (auto& e : g.Structur) {
    if (TGruppa* sub = orv::AsGroup(e.get())) {
      // The subgroup's index is fixed before the call, because the recursion appends the subgroup
      // first and then everything below it. Indexes are used instead of references since the
      // growing vector may move its elements.
      const int32_t subIndex = static_cast<int32_t>(base.Groups.size());
      Number(base, *sub, base.Groups[self].Nomer, self, groupCounter, recordCounter);
      // A type other than 1 rises to the parent, and through it to the top. The last such element
      // in order decides: a group with a thickness record followed by a labelled one ends as 3,
      // the reverse order gives 2.
      if (base.Groups[subIndex].TipGr != 1) base.Groups[self].TipGr = base.Groups[subIndex].TipGr;
      continue;
    }
    TImpRecord r;
    r.R = e.get();
    r.Group = self;
    r.KodGr = base.Groups[self].Nomer;
    if (base.Kind == 1) {
      TZapisMaterial* m = orv::AsMaterial(e.get());
      if (!m) continue; // a record of a kind this base does not hold
      // Looked up after the kind check, so a skipped record neither registers a unit nor uses up a
      // key.
      r.KodEdIzm = UnitId(m->EdIz, 1);
      r.KodCl = ClassId(CodesM, m->kodG);
      const std::string label = m->ParamM.Count() > 1 ? m->ParamM[1].znas : std::string();
      const double thickness = m->ParamM.Count() > 0 ? m->ParamM[0].znar : 0.0;
      // The label is tested first, so a material with both a label and a thickness counts as 3.
      // WriteScript uses the same precedence when it chooses between the two MATERIAL_ADVANCE
      // statements.
      if (!orv::PriceTrim(label).empty())
        base.Groups[self].TipGr = 3;
      else if (thickness != 0)
        base.Groups[self].TipGr = 2;
    } else {
      TZapisOperacij* o = orv::AsOperation(e.get());
      if (!o) continue;
      if (base.Kind == 2) {
        // The old parameter gives the new one and the unit.
        const TParamMap* map = MapParam(o->ParamPanel);
        // The operation's own unit text is not read here: the unit follows from the mapped
        // parameter, and without a mapping both stay 0.
        r.ParamId = map ? map->New : 0;
        r.KodEdIzm = map ? UnitId(map->Unit, 0) : 0;
        r.KodCl = ClassId(CodesO, o->kodG);
      } else {
        r.KodEdIzm = UnitId(o->EdIz, 0);
        r.KodCl = ClassId(CodesS, o->kodG);
      }
    }
    // Record counters start at 0, so the key is the record's index plus one. It is taken only
    // here, after the skips, which keeps the sequence free of gaps.
    r.Nomer = ++recordCounter;
    base.RecordIndex.emplace(e.get(), static_cast<int32_t>(base.Records.size()));
    base.Records.push_back(r);
  }
}

// Turns the attendant lists of one owner into links by index. Entries without a base record, or
// whose record was not numbered, are left out. An attendant listed twice keeps its first entry and
// that entry's value.
void TImporter::AddLinks(TImpBase& base, std::vector<TLink>& out, bool ownerIsGroup, int32_t owner,
                         const orv::TKomplektMaterial& sm, const orv::TKomplektOperacij& so) {
  (void)base;
  std::unordered_set<int32_t> seen;
  for (const auto& m : sm.Items) {
    auto it = m->InBM ? IM.RecordIndex.find(m->InBM) : IM.RecordIndex.end();
    if (it == IM.RecordIndex.end() || !seen.insert(it->second).second) continue;
    out.push_back({ownerIsGroup, owner, true, it->second, m->Kol, false});
  }
  // Materials and operations are indexed separately, so material 3 and operation 3 are different
  // attendants and must not hide each other.
  seen.clear();
  for (const auto& o : so.Items) {
    auto it = o->InBO ? IO.RecordIndex.find(o->InBO) : IO.RecordIndex.end();
    if (it == IO.RecordIndex.end() || !seen.insert(it->second).second) continue;
    out.push_back({ownerIsGroup, owner, false, it->second, o->Cena, false});
  }
}

// Needs both the materials and the operations numbered beforehand, because a link may lead from
// either base into the other. Links are appended in ascending owner order, so the links of one
// owner lie side by side; the ranges in BreakCycles depend on this.
void TImporter::CollectLinks(TImpBase& base) {
  for (int32_t i = 0; i < static_cast<int32_t>(base.Groups.size()); ++i)
    AddLinks(base, base.GroupLinks, true, i, base.Groups[i].G->SoputM, base.Groups[i].G->SoputO);
  for (int32_t i = 0; i < static_cast<int32_t>(base.Records.size()); ++i) {
    if (TZapisMaterial* m = orv::AsMaterial(base.Records[i].R))
      AddLinks(base, base.RecordLinks, false, i, m->SoputM, m->SoputO);
    else if (TZapisOperacij* o = orv::AsOperation(base.Records[i].R))
      AddLinks(base, base.RecordLinks, false, i, o->SoputM, o->SoputO);
  }
}

std::string TImporter::OwnerName(const TImpBase& base, const TLink& l) const {
  return l.OwnerIsGroup ? base.Groups[l.Owner].G->fullimj : RecordName(base, l.Owner);
}

// Every material and operation is expanded depth first, in numbering
// order, through the attendants of its groups (its own group up to the
// top) and its own. An attendant that is already being expanded above
// closes a cycle: its link is dropped. Every link left then leads to an
// item finished before its owner, so the links left hold no cycle.
void TImporter::BreakCycles() {
  // Materials and operations share one node numbering, materials first. With 100 materials,
  // operation index 5 is node 105.
  const int32_t nm = static_cast<int32_t>(IM.Records.size());
  const int32_t n = nm + static_cast<int32_t>(IO.Records.size());
  // The links of each group and record, by owner.
  auto index = [](const std::vector<TLink>& links, size_t owners) {
    // Builds the start of each owner's range, with one extra entry for the end of the list. Three
    // owners whose links belong to 0, 0 and 2 first give 0, 3, 2, 3.
    std::vector<int32_t> first(owners + 1, static_cast<int32_t>(links.size()));
    for (int32_t i = static_cast<int32_t>(links.size()) - 1; i >= 0; --i)
      first[static_cast<size_t>(links[static_cast<size_t>(i)].Owner)] = i;
    // An owner without links takes the start of the next one, which makes its range empty. The
    // example becomes 0, 2, 2, 3: owner 0 has links 0 and 1, owner 1 none, owner 2 link 2.
    for (int32_t o = static_cast<int32_t>(owners) - 1; o >= 0; --o)
      if (first[static_cast<size_t>(o)] > first[static_cast<size_t>(o) + 1])
        first[static_cast<size_t>(o)] = first[static_cast<size_t>(o) + 1];
    return first;
  };
  const auto gm = index(IM.GroupLinks, IM.Groups.size()), rm = index(IM.RecordLinks, IM.Records.size());
  const auto go = index(IO.GroupLinks, IO.Groups.size()), ro = index(IO.RecordLinks, IO.Records.size());

  // Collects the links that apply to one node: those of its group and of each group above it, then
  // its own. The pointers stay valid because no link is added while cycles are being searched.
  auto edges = [&](int32_t node, std::vector<TLink*>& out) {
    out.clear();
    const bool mat = node < nm;
    TImpBase& base = mat ? IM : IO;
    const int32_t rec = mat ? node : node - nm;
    const auto& gi = mat ? gm : go;
    const auto& ri = mat ? rm : ro;
    for (int32_t g = base.Records[static_cast<size_t>(rec)].Group; g >= 0;
         g = base.Groups[static_cast<size_t>(g)].Parent)
      for (int32_t k = gi[static_cast<size_t>(g)]; k < gi[static_cast<size_t>(g) + 1]; ++k)
        out.push_back(&base.GroupLinks[static_cast<size_t>(k)]);
    for (int32_t k = ri[static_cast<size_t>(rec)]; k < ri[static_cast<size_t>(rec) + 1]; ++k)
      out.push_back(&base.RecordLinks[static_cast<size_t>(k)]);
  };

  std::vector<uint8_t> state(static_cast<size_t>(n), 0); // 0 new, 1 being expanded, 2 done
  struct TFrame {
    int32_t Node;
    std::vector<TLink*> Edges;
    size_t Next = 0;
  };
  // An explicit stack replaces recursion, so a long chain of attendants does not use up the call
  // stack.
  std::vector<TFrame> stack;
  for (int32_t start = 0; start < n; ++start) {
    if (state[static_cast<size_t>(start)]) continue;
    stack.push_back({start, {}, 0});
    edges(start, stack.back().Edges);
    state[static_cast<size_t>(start)] = 1;
    while (!stack.empty()) {
      TFrame& f = stack.back();
      if (f.Next >= f.Edges.size()) {
        state[static_cast<size_t>(f.Node)] = 2;
        stack.pop_back();
        continue;
      }
      TLink* l = f.Edges[f.Next++];
      // A group's link appears in the edge lists of many records and may have been cut after this
      // list was built, so the mark is tested again at the moment of use.
      if (l->Dropped) continue;
      const int32_t v = l->Material ? l->Target : nm + l->Target;
      // With A -> B and B -> A, the walk starts at A and enters B, where the link back finds A
      // still in state 1. B -> A is cut and A -> B stays. An item attending itself is caught the
      // same way. Cutting a group's link removes it for all records below that group.
      if (state[static_cast<size_t>(v)] == 1) {
        l->Dropped = true;
        const TImpBase& owner = f.Node < nm ? IM : IO;
        Notes.push_back(orv::TranslateFmt("Удалено сопутствие, замыкающее цикл: %s -> %s",
                                          {OwnerName(owner, *l), RecordName(l->Material ? IM : IO, l->Target)}));
      } else if (state[static_cast<size_t>(v)] == 0) {
        // State 2 needs no action, as an attendant shared by several owners is no cycle. For a new
        // node, the push may move the frames, so the reference f must not be used after it; the
        // loop fetches it again.
        state[static_cast<size_t>(v)] = 1;
        TFrame next{v, {}, 0};
        edges(v, next.Edges);
        stack.push_back(std::move(next));
      }
    }
  }
}

// Runs the chosen numbered sections of the initial data in the current transaction. The text keeps
// the order of the data, whatever the order of the list, and lines before the first section
// heading belong to section 0.
void TImporter::RunInitialSection(const std::string& data, std::initializer_list<int> sections) {
  std::istringstream in(data);
  std::string line, text;
  int current = 0;
  while (std::getline(in, line)) {
    if (line.size() > 2 && line[0] == '#' && line[1] == ' ' && std::isdigit(static_cast<unsigned char>(line[2]))) {
      size_t e = 2;
      while (e < line.size() && std::isdigit(static_cast<unsigned char>(line[e])))
        ++e;
      // The heading needs a dot right after its number: "# 10. Text" opens section 10, while "# 10
      // Text" stays an ordinary line of the section being read.
      if (e < line.size() && line[e] == '.') current = std::stoi(line.substr(2, e - 2));
    }
    for (int s : sections)
      if (s == current) {
        text += line;
        text += '\n';
      }
  }
  RunInitialData(*T, text);
}

// The other rows already carry the precomputed key as a reference, so a different key from the
// database would attach them to the wrong row. Throwing here ends the import before such rows are
// written.
void TImporter::InsertKeyed(TFbQuery& q, const std::vector<TFbValue>& values, const char* key, int64_t expected) {
  q.Execute(values);
  const int64_t got = q.AsInteger(key);
  if (got != expected)
    throw orv::EFbError(orv::TranslateFmt("Ключ %s новой записи (%d) не совпадает с ожидаемым (%d)",
                                          {std::string(key), got, expected}));
}

void TImporter::WriteGroups(TImpBase& base) {
  const char* sql = base.Kind == 1   ? import_sql::GroupMaterial
                    : base.Kind == 2 ? import_sql::GroupOperation
                                     : import_sql::GroupCosts;
  const char* key = base.Kind == 1 ? "ID_GRM" : base.Kind == 2 ? "ID_GRO" : "ID_GRC";
  TFbQuery q(*T, sql);
  // List order puts parents first, so the parent key in ENTRY belongs to a row inserted earlier in
  // this loop or to a root group from the initial data.
  for (const TImpGroup& g : base.Groups) {
    std::vector<TFbValue> v{Column(g.G->imj), int64_t{g.KodVx}};
    // The group statement for materials alone has a third placeholder, the material type.
    if (base.Kind == 1) v.push_back(int64_t{g.TipGr});
    InsertKeyed(q, v, key, g.Nomer);
  }
}

// Writes the links owned by groups or by records of one base. It serves materials and operations,
// the two bases whose links are collected. Owner and target keys must both exist already, so it
// runs after all groups, materials and operations are in.
void TImporter::WriteAttendants(TImpBase& base, bool groups) {
  // Material attendants, then operation attendants, of each owner.
  const char* mat = nullptr;
  const char* opr = nullptr;
  if (base.Kind == 1) {
    mat = groups ? "INSERT INTO ATTEND_MAT_GROUP_MAT (ID_GRM, ID_M, COUNT_ATT) VALUES (?, ?, ?)"
                 : import_sql::AttendMatMat;
    opr = groups ? "INSERT INTO ATTEND_OPER_GROUP_MAT (ID_GRM, ID_O, ATT_OUT_NORM) VALUES (?, ?, ?)"
                 : import_sql::AttendOperMat;
  } else {
    mat = groups ? "INSERT INTO ATTEND_MAT_GROUP_OPER (ID_GRO, ID_M, COUNT_ATT) VALUES (?, ?, ?)"
                 : import_sql::AttendMatOper;
    opr = groups ? "INSERT INTO ATTEND_OPER_GROUP_OPER (ID_GRO, ID_O, ATT_OUT_NORM) VALUES (?, ?, ?)"
                 : import_sql::AttendOperOper;
  }
  TFbQuery qm(*T, mat), qo(*T, opr);
  for (const TLink& l : groups ? base.GroupLinks : base.RecordLinks) {
    if (l.Dropped) continue;
    const int64_t owner =
        groups ? base.Groups[static_cast<size_t>(l.Owner)].Nomer : base.Records[static_cast<size_t>(l.Owner)].Nomer;
    // The target is looked up by the attendant's kind, not by the owner's base: a material may
    // bring an operation and the reverse.
    const int64_t target = (l.Material ? IM : IO).Records[static_cast<size_t>(l.Target)].Nomer;
    (l.Material ? qm : qo).Execute({owner, target, l.Value});
  }
}

// Writes the whole database in dependency order: units, classes and the hour price before the
// records that name them, groups before their contents, attendants after both ends exist. The
// first step empties the database, so an existing file loses its contents and a repeated run
// begins again from nothing.
void TImporter::WriteScript() {
  const std::string data = LoadScriptResource("BASE_DATA");
  // 1. The base emptied, its generators restarted.
  T->ExecuteImmediate("EXECUTE PROCEDURE PR_BASE_CLEAR_NULLING");
  Commit();
  // 2. Material types.
  RunInitialSection(data, {2});
  // 3. Units.
  {
    TFbQuery q(*T, import_sql::Measure);
    // Row i must get key i + 1, the number UnitId handed out while the records were read.
    for (size_t i = 0; i < Units.size(); ++i)
      InsertKeyed(q, {Units[i]}, "ID_MS", static_cast<int64_t>(i + 1));
  }
  Commit();
  // 4. Model parameter groups, model parameters and class groups.
  RunInitialSection(data, {4, 5, 6});
  // 5. Classes, each kind in the sorted order.
  {
    TFbQuery qm(*T, "INSERT INTO CLASS_MATERIAL (ID_GRCM, NAME_CLASS, CUR_NUM_REC) VALUES (2, ?, ?) RETURNING ID_CM");
    TFbQuery qo(*T, "INSERT INTO CLASS_OPERATION (ID_GRCO, NAME_CLASS, CUR_NUM_REC) VALUES (2, ?, ?) RETURNING ID_CO");
    TFbQuery qs(*T, "INSERT INTO CLASS_COSTS (ID_GRCC, NAME_CLASS, CUR_NUM_REC) VALUES (2, ?, ?) RETURNING ID_CC");
    int64_t nm = 0, no = 0, ns = 0;
    // Each kind counts its own keys from 1. Walking the same list with the same three kinds as
    // ReadFolder makes them equal to the positions ClassId returns. A repeated code still gets its
    // row here, just as it took a position there.
    for (const TGruppTabl& c : Classes) {
      const std::vector<TFbValue> v{Column(c.komment), int64_t{c.Nomer}};
      if (c.Tip == 1)
        InsertKeyed(qm, v, "ID_CM", ++nm);
      else if (c.Tip == 2)
        InsertKeyed(qo, v, "ID_CO", ++no);
      else if (c.Tip == 3)
        InsertKeyed(qs, v, "ID_CC", ++ns);
    }
  }
  Commit();
  // 6. The hour price.
  {
    TFbQuery q(*T, "INSERT INTO CLASS_PRICE_OPER (CUR_NUM_REC, PRICE_HOUR_NORM) VALUES (1, ?) RETURNING ID_CP");
    InsertKeyed(q, {P.HourPrice}, "ID_CP", 1);
  }
  Commit();
  // 7. Output-form groups.
  RunInitialSection(data, {8});
  // 8. Output-form tables, then their classes.
  {
    TFbQuery q(*T, "INSERT INTO TABLE_OUT_FORM (ID_GROF, TYPE_TABLE, NAME_TABLE, ABBREVIAT, CUR_NUM_REC) "
                   "VALUES (?, ?, ?, ?, ?) RETURNING ID_TOF");
    for (size_t i = 0; i < Tables.size(); ++i) {
      const TFormTabl& t = Tables[i];
      // Tables of tip 1, 2 and 3 go under groups 2, 4 and 6, any other tip under group 1. These
      // keys must exist after section 8 has run.
      const int64_t group = t.tip == 1 ? 2 : t.tip == 2 ? 4 : t.tip == 3 ? 6 : 1;
      InsertKeyed(q, {group, int64_t{t.tip}, Column(t.imjFull), Column(t.imjMin), int64_t{t.CurNom}}, "ID_TOF",
                  static_cast<int64_t>(i + 1));
    }
  }
  Commit();
  {
    TFbQuery qm(*T, "INSERT INTO LINK_OUT_FORM_MAT_CLASS (ID_TOF, ID_CM) VALUES (?, ?)");
    TFbQuery qo(*T, "INSERT INTO LINK_OUT_FORM_OPER_CLASS (ID_TOF, ID_CO) VALUES (?, ?)");
    TFbQuery qs(*T, "INSERT INTO LINK_OUT_FORM_COSTS_CLASS (ID_TOF, ID_CC) VALUES (?, ?)");
    for (size_t i = 0; i < Tables.size(); ++i) {
      const TFormTabl& t = Tables[i];
      if (t.tip < 1 || t.tip > 3) continue;
      const auto& codes = t.tip == 1 ? CodesM : t.tip == 2 ? CodesO : CodesS;
      std::unordered_set<int32_t> seen;
      for (const std::string& code : SplitClassCodes(t.nomera)) {
        const int32_t id = ClassId(codes, code);
        // Unknown codes come back as -1 and are passed over. The set keeps a code repeated in one
        // table's list from producing the same link twice.
        if (id < 1 || !seen.insert(id).second) continue;
        (t.tip == 1 ? qm : t.tip == 2 ? qo : qs).Execute({static_cast<int64_t>(i + 1), int64_t{id}});
      }
    }
  }
  Commit();
  // 9. Root groups of the three bases.
  RunInitialSection(data, {10});
  // 10. Groups.
  WriteGroups(IM);
  // Section 10 has to leave the next free group key at 2 for materials, 3 for operations and 2 for
  // costs, matching the counters in ReadFolder.
  WriteGroups(IO);
  WriteGroups(IZ);
  Commit();
  // 11. Materials with their sizes and classes.
  std::unordered_map<std::string, int64_t> materialByName;
  {
    TFbQuery q(*T, import_sql::Material), qe(*T, import_sql::MaterialEdge), qs(*T, import_sql::MaterialSheet),
        qc(*T, import_sql::LinkMaterialClass);
    for (const TImpRecord& r : IM.Records) {
      const TZapisMaterial& m = *orv::AsMaterial(r.R);
      const std::string name = Column(orv::PriceTrim(m.imj));
      InsertKeyed(q,
                  {int64_t{r.KodGr}, r.KodEdIzm ? TFbValue(int64_t{r.KodEdIzm}) : TFbValue(), name, Column(m.kod), m.Kf,
                   m.Cena},
                  "ID_M", r.Nomer);
      // When several materials share a name, the first one keeps the entry, so a texture of that
      // name goes to it.
      materialByName.emplace(name, r.Nomer);
      // Parameters are read by position, and one beyond the end of a short list counts as 0.
      // Position 0 is written as thickness, 2 as width and 3 as overhang; position 1 holds the
      // label text.
      auto real = [&](int32_t i) { return m.ParamM.Count() > i ? m.ParamM[i].znar : 0.0; };
      const std::string label =
          orv::PriceTrim(RemoveApostrophes(m.ParamM.Count() > 1 ? m.ParamM[1].znas : std::string()));
      // A material gets at most one MATERIAL_ADVANCE row: the edge form when it has a label, the
      // sheet form when it has just a thickness, none otherwise.
      if (!label.empty())
        qe.Execute({int64_t{r.Nomer}, real(3), label, real(0)});
      else if (real(0) != 0)
        qs.Execute({int64_t{r.Nomer}, real(0), real(2)});
      if (r.KodCl > 0) qc.Execute({int64_t{r.Nomer}, int64_t{r.KodCl}});
    }
  }
  Commit();
  // 12. Operations.
  {
    TFbQuery q(*T, import_sql::Operation), qc(*T, import_sql::LinkOperationClass);
    for (const TImpRecord& r : IO.Records) {
      const TZapisOperacij& o = *orv::AsOperation(r.R);
      const TFbValue pm = r.ParamId ? TFbValue(int64_t{r.ParamId}) : TFbValue();
      // The unit is written only together with a parameter; an unmapped operation has NULL in both
      // columns.
      const TFbValue ms = r.ParamId && r.KodEdIzm ? TFbValue(int64_t{r.KodEdIzm}) : TFbValue();
      InsertKeyed(q, {int64_t{r.KodGr}, pm, ms, Column(orv::PriceTrim(o.imj)), Column(o.kod), o.Cena}, "ID_O", r.Nomer);
      if (r.KodCl > 0) qc.Execute({int64_t{r.Nomer}, int64_t{r.KodCl}});
    }
  }
  Commit();
  // 13. Cost items.
  {
    TFbQuery q(*T, import_sql::Costs), qc(*T, import_sql::LinkCostsClass);
    for (const TImpRecord& r : IZ.Records) {
      const TZapisOperacij& o = *orv::AsOperation(r.R);
      InsertKeyed(q, {int64_t{r.KodGr}, Column(orv::PriceTrim(o.imj)), Column(o.kod), RemoveApostrophes(o.FF)}, "ID_C",
                  r.Nomer);
      if (r.KodCl > 0) qc.Execute({int64_t{r.Nomer}, int64_t{r.KodCl}});
    }
  }
  Commit();
  // 14 to 17. Attendants of material groups, operation groups, materials
  // and operations.
  WriteAttendants(IM, true);
  Commit();
  WriteAttendants(IO, true);
  Commit();
  WriteAttendants(IM, false);
  Commit();
  WriteAttendants(IO, false);
  Commit();
  // 18. Texture parameters of the materials the texture list names.
  if (!Textures.empty()) {
    TFbQuery q(*T, import_sql::ParamTexture);
    std::unordered_set<int64_t> done;
    for (const TImportTexture& tx : Textures) {
      auto it = materialByName.find(tx.Name);
      // Textures naming no imported material are ignored, and of several for one material the
      // first is used. The rows are committed by Run, since no Commit follows this step.
      if (it == materialByName.end() || !done.insert(it->second).second) continue;
      q.Execute({it->second, Column(tx.Path), int64_t{tx.DiffuseColor}, int64_t{tx.ColorUse ? 1 : 0},
                 int64_t{tx.Stretch ? 1 : 0}, int64_t{tx.Retry ? 1 : 0}, tx.AmbientLight, tx.Mirror, tx.Transparent,
                 tx.Shiness, tx.Bright, tx.TexDX, tx.TexDY, tx.TexSX, tx.TexSY, tx.Angle});
    }
  }
}

// Creates the database file if it is absent, connects, reads the old folder and writes the rows.
// Exceptions pass through to RunImportOldBase, so Ok is set on the last line alone.
void TImporter::Run(TImportOldBaseResult& result) {
  // The server and login of the connection settings ("" the embedded
  // engine on the plain path).
  const TBaseOption& options = BaseOption();
  const std::string server = options.ConnectTarget().Server;
  // 1. The new base file.
  if (!std::filesystem::exists(P.NewBaseFile)) {
    const int32_t made =
        server.empty()
            ? CreateMaterialBase(P.NewBaseFile, P.ClientLibrary, P.Language)
            : CreateMaterialBaseWith(P.NewBaseFile, P.Language, {server, options.AdminUser(), options.AdminPassword()});
    // The creation reported 0: the run ends without an exception and leaves the error text empty.
    if (made == 0) {
      result.Error.clear();
      return;
    }
  }
  SetLibraryLanguage(P.Language);
  // 2. The connection.
  Db = std::make_unique<orv::TFbDatabase>();
  Db->Params().Server = server;
  Db->Params().FileName = P.NewBaseFile;
  Db->Params().User = options.AdminUser();
  Db->Params().Password = options.AdminPassword();
  Db->Params().CharSet = "UTF8";
  Db->Attach();
  T = std::make_unique<TFbTransaction>(*Db);
  // Reading needs no transaction, so it is finished before one starts. A folder that fails to load
  // with an exception therefore ends the run before the target database is emptied.
  ReadFolder();
  // 10. The rows.
  T->Start();
  WriteScript();
  if (T->Active()) T->Commit();
  result.Ok = true;
}

// Fills the in-memory lists without touching the connection, which lets ReadOldBaseFolder use it
// alone. The class codes must be ready before numbering, numbering before links, and links before
// the cycle search.
void TImporter::ReadFolder() {
  // 3, 4. Classes and output tables.
  Classes = LoadClassList(OldFile("BazaGrupp.dat"));
  Tables = LoadFormList(OldFile("BazaForm.dat"));
  // 5. The three bases, linked with each other.
  orv::LoadFileM(BM, OldFile("OrvCenaM60.dat"), true);
  orv::LoadFileO(BO, OldFile("OrvCenaO60.dat"), true);
  orv::LoadFileZ(BZ, OldFile("OrvCenaD60.dat"), true);
  BM.UstanowkaPointerM(&BO);
  BO.UstanowkaPointerO(&BM);
  // 6. Class codes by kind.
  for (const TGruppTabl& c : Classes) {
    auto& codes = c.Tip == 1 ? CodesM : c.Tip == 2 ? CodesO : CodesS;
    auto& index = c.Tip == 1 ? CodeIndexM : c.Tip == 2 ? CodeIndexO : CodeIndexS;
    // The references above fall back to the cost lists for an unknown kind, so this test has to
    // come before anything is added.
    if (c.Tip < 1 || c.Tip > 3) continue;
    codes.push_back(c.kod);
    // The key is the position after the append. For a repeated code emplace keeps the first key,
    // while the list still grows and later classes keep their proper positions.
    index.emplace(c.kod, static_cast<int32_t>(codes.size()));
  }
  // 7. Numbering: the five units first, then what the records name.
  for (const char* u : {"шт", "кв.м", "м", "куб.м", "кг"})
    UnitId(u, 0);
  IM.Kind = 1;
  IO.Kind = 2;
  IZ.Kind = 3;
  // The counters are copies local to one base but run on across its top groups. Each top group
  // gets parent key 1 and parent index -1, which ends the climb in BreakCycles.
  auto number = [&](TImpBase& base, orv::TBaza& b, int32_t groupCounter, int32_t recordCounter) {
    for (auto& g : b.Groups)
      Number(base, *g, 1, -1, groupCounter, recordCounter);
  };
  // Keys are increased before use, so the first material group becomes 2, the first operation
  // group 3 and the first cost group 2, while records start at 1.
  number(IM, BM, 1, 0);
  number(IO, BO, 2, 0);
  number(IZ, BZ, 1, 0);
  // 8. Attendant entries carry their base records; cycles are broken.
  BM.ProwerkaSoputForM(&BO);
  BO.ProwerkaSoputForO(&BM);
  CollectLinks(IM);
  CollectLinks(IO);
  BreakCycles();
  // 9. Textures.
  if (!P.TextureFile.empty() && orv::FileExists(P.TextureFile) && TextureLoader())
    Textures = TextureLoader()(P.TextureFile, P.TextureFolder);
}

} // namespace

// Copies the texture list into plain import structures. A list that cannot be loaded gives an
// empty result instead of an error, and the import then writes no texture rows.
std::vector<TImportTexture> LoadTextureList(const std::string& fileName, const std::string& folderTexture) {
  std::vector<TImportTexture> out;
  TTPMaterialList list;
  if (!list.LoadFromFileXml(fileName, folderTexture)) return out;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TTPMaterial& m = list.Items(i);
    TImportTexture t;
    t.Name = m.Name();
    t.Path = m.Path();
    t.DiffuseColor = m.DiffuseColor();
    t.ColorUse = m.ColorUse();
    t.Stretch = m.Stretch();
    t.Retry = m.Retry();
    t.AmbientLight = m.AmbientLight();
    t.Mirror = m.Mirror();
    t.Transparent = m.Transparent();
    t.Shiness = m.Shiness();
    t.Bright = m.Bright();
    t.TexDX = m.TexDX();
    t.TexDY = m.TexDY();
    t.TexSX = m.TexSX();
    t.TexSY = m.TexSY();
    t.Angle = m.Angle();
    out.push_back(std::move(t));
  }
  return out;
}

// Installs another loader and hands back the previous one, so that a caller can restore it
// afterwards. ReadFolder tests the loader before calling it; an empty one switches the texture
// step off.
TTextureListLoader SetTextureListLoader(TTextureListLoader loader) {
  TTextureListLoader old = std::move(TextureLoader());
  TextureLoader() = std::move(loader);
  return old;
}

// Reads and links the folder without opening a database. The notes list the attendant links cut as
// cycles; notes about shortened texts arise during writing and do not appear here.
std::vector<std::string> ReadOldBaseFolder(const TImportOldBaseParams& params) {
  TImporter importer(params);
  importer.ReadFolder();
  return importer.Notes;
}

// Runs the import and reports a standard exception from it as Ok false with its text. The notes
// gathered up to that point are returned in either case.
TImportOldBaseResult RunImportOldBase(const TImportOldBaseParams& params) {
  TImportOldBaseResult result;
  auto importer = std::make_unique<TImporter>(params);
  try {
    importer->Run(result);
  } catch (const std::exception& e) {
    result.Ok = false;
    result.Error = e.what();
    try {
      // A failing rollback is swallowed, so Error keeps the reason that stopped the import. The
      // transaction is still null if the failure came before the connection was made.
      if (importer->T && importer->T->Active()) importer->T->Rollback();
    } catch (const std::exception&) {
    }
  }
  // Taken before the importer is destroyed, since the notes live inside it.
  result.Notes = std::move(importer->Notes);
  // 13. The connection and the bases go with the importer.
  try {
    importer.reset();
  } catch (const std::exception&) {
  }
  return result;
}

// Returns 1 on success and 0 after showing the error. The notes are handed over both ways, leaving
// it to the caller whether to display them.
int32_t ImportOldBaseWithNotes(const TImportOldBaseParams& params, std::vector<std::string>& notes) {
  TImportOldBaseResult r = RunImportOldBase(params);
  notes = r.Notes;
  if (!r.Ok) {
    orv::TDialogs::MessageDlg(orv::TranslateStr("Ошибка при конвертации:") + "\n" + r.Error, orv::mtInformation,
                              {orv::mbOK});
    return 0;
  }
  return 1;
}

int32_t ImportOldBase(const TImportOldBaseParams& params) {
  std::vector<std::string> notes;
  const int32_t ok = ImportOldBaseWithNotes(params, notes);
  // Corrections are shown after a successful run only; a failed one has already shown its error
  // message.
  if (ok && !notes.empty()) {
    std::string text = orv::TranslateStr("Конвертация завершена с исправлениями:");
    for (const std::string& n : notes)
      text += "\n" + n;
    orv::TDialogs::MessageDlg(text, orv::mtInformation, {orv::mbOK});
  }
  return ok;
}

} // namespace stoverk
