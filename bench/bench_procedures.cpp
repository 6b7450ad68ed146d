// The group-walking stored procedures of a materials base against the same
// rows read by the client, one plain SELECT per level or node, embedded
// engine, same run (both sides prepare their statements once):
//   BM_Attendants_Orv       PR_GET_ATTENDANT for a material six groups
//                           deep, 20 attendants on each level and 20 on
//                           the material itself
//   BM_Attendants_Client    the parent chain walked from the client: the
//                           attendants of each group, then ENTRY upwards
//   BM_SubGroups_Orv        PR_GROUP_MATERIAL_SUB_GROUP over a tree of
//                           2,000 groups (five sub-groups per group)
//   BM_SubGroups_Client     the tree walked from the client, one SELECT of
//                           the sub-groups per group
// Before timing, each pair checks that both sides give the same rows.
#include <benchmark/benchmark.h>

#include <firebird/Interface.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "platform/firebird/FbDatabase.h"
#include "stoverk/Un_ExtEmptyBase.h"

namespace {

constexpr int kDepth = 6;
constexpr int kAttendantsPerLevel = 20;
constexpr int kTreeGroups = 2000;
constexpr int kFanOut = 5;

constexpr int64_t kChainFirst = 10001; // the chain's groups: 10001..10006
constexpr int64_t kMaterial = 100000;  // in the deepest group of the chain
constexpr int64_t kAttendFirst = 100001;
constexpr int64_t kTreeRoot = 20000; // the tree's groups: 20000..21999

void Fill(const std::string& file) {
  orv::TFbDatabase db;
  db.Params().FileName = file;
  db.Attach();
  orv::TFbTransaction t(db);
  t.ExecuteImmediate("INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY) SELECT 1, 'Root', 1 FROM RDB$DATABASE "
                     "WHERE NOT EXISTS (SELECT 1 FROM GROUP_MATERIAL WHERE ID_GRM = 1)");
  orv::TFbQuery group(t, "INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY) VALUES (?, ?, ?)");
  orv::TFbQuery material(t, "INSERT INTO MATERIAL (ID_M, ID_GRM, ID_MS, NAME_MAT, PRICE) VALUES (?, ?, 1, ?, 1)");
  orv::TFbQuery byGroup(t, "INSERT INTO ATTEND_MAT_GROUP_MAT (ID_GRM, ID_M, COUNT_ATT) VALUES (?, ?, ?)");
  orv::TFbQuery byMaterial(t, "INSERT INTO ATTEND_MAT_MAT (ID_M, ID_ATT_M, COUNT_ATT) VALUES (?, ?, ?)");

  // The chain, the material at its foot and its attendants.
  for (int i = 0; i < kDepth; ++i) {
    const int64_t id = kChainFirst + i;
    group.Execute({id, "Level " + std::to_string(i), i == 0 ? int64_t(1) : id - 1});
  }
  const int64_t deepest = kChainFirst + kDepth - 1;
  material.Execute({kMaterial, deepest, std::string("Carcass board")});
  for (int j = 0; j < kAttendantsPerLevel; ++j)
    material.Execute({kAttendFirst + j, kChainFirst, "Attendant " + std::to_string(j)});
  for (int i = 0; i < kDepth; ++i)
    for (int j = 0; j < kAttendantsPerLevel; ++j)
      byGroup.Execute({kChainFirst + i, kAttendFirst + j, double(i + 1) + 0.25 * j});
  for (int j = 0; j < kAttendantsPerLevel; ++j)
    byMaterial.Execute({kMaterial, kAttendFirst + j, 0.5 * j});

  // The tree: group k (k >= 1) hangs under group (k - 1) / kFanOut.
  group.Execute({kTreeRoot, std::string("Tree"), int64_t(1)});
  for (int k = 1; k < kTreeGroups; ++k)
    group.Execute({kTreeRoot + k, "Node " + std::to_string(k), kTreeRoot + (k - 1) / kFanOut});
  t.Commit();
}

// A private folder (engine locks and the base), removed at exit.
const std::string& BaseFile() {
  static const std::string file = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-fbproc-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    static const std::string root = pattern;
    std::filesystem::create_directories(root + "/lock");
    ::setenv("FIREBIRD_LOCK", (root + "/lock").c_str(), 1);
    std::atexit([] {
      fb_shutdown(0, fb_shutrsn_app_stopped);
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
    });
    const std::string f = root + "/bench.fdb";
    if (stoverk::CreateMaterialBaseWith(f, "ru", {}) != 1) std::abort();
    Fill(f);
    return f;
  }();
  return file;
}

// One attendant row: type, id, its group, the group it is attached to, count, norm.
using TAttendant = std::tuple<int64_t, int64_t, int64_t, int64_t, double, double>;

class TAttendantsByProcedure {
public:
  explicit TAttendantsByProcedure(orv::TFbTransaction& t)
      : FQuery(t, "SELECT AT_TYPEDATA, AT_ID, AT_ID_GR, AT_ID_GR_PAR, AT_COUNT, AT_OUT_NORM "
                  "FROM PR_GET_ATTENDANT(1, ?, ?)") {}
  std::vector<TAttendant> Read(int64_t material, int64_t group) {
    std::vector<TAttendant> rows;
    FQuery.Execute({material, group});
    while (FQuery.Next())
      rows.emplace_back(FQuery.AsInteger("AT_TYPEDATA"), FQuery.AsInteger("AT_ID"), FQuery.AsInteger("AT_ID_GR"),
                        FQuery.AsInteger("AT_ID_GR_PAR"), FQuery.AsDouble("AT_COUNT"), FQuery.AsDouble("AT_OUT_NORM"));
    return rows;
  }

private:
  orv::TFbQuery FQuery;
};

class TAttendantsByClient {
public:
  explicit TAttendantsByClient(orv::TFbTransaction& t)
      : FParent(t, "SELECT ENTRY FROM GROUP_MATERIAL WHERE ID_GRM = ?"),
        FMatByGroup(t, "SELECT A.ID_M AS ID, M.ID_GRM AS GR, A.COUNT_ATT AS CNT FROM ATTEND_MAT_GROUP_MAT A "
                       "JOIN MATERIAL M ON M.ID_M = A.ID_M WHERE A.ID_GRM = ?"),
        FOperByGroup(t, "SELECT A.ID_O AS ID, O.ID_GRO AS GR, A.COUNT_ATT AS CNT, A.ATT_OUT_NORM AS NORM "
                        "FROM ATTEND_OPER_GROUP_MAT A JOIN OPERATION O ON O.ID_O = A.ID_O WHERE A.ID_GRM = ?"),
        FMatByMat(t, "SELECT A.ID_ATT_M AS ID, M.ID_GRM AS GR, A.COUNT_ATT AS CNT FROM ATTEND_MAT_MAT A "
                     "JOIN MATERIAL M ON M.ID_M = A.ID_ATT_M WHERE A.ID_M = ?"),
        FOperByMat(t, "SELECT A.ID_O AS ID, O.ID_GRO AS GR, A.COUNT_ATT AS CNT, A.ATT_OUT_NORM AS NORM "
                      "FROM ATTEND_OPER_MAT A JOIN OPERATION O ON O.ID_O = A.ID_O WHERE A.ID_M = ?") {}

  std::vector<TAttendant> Read(int64_t material, int64_t group) {
    std::vector<TAttendant> rows;
    // The group itself, then its parents up to (not into) the root group 1.
    int64_t cur = group;
    for (int depth = 0; depth <= 1000; ++depth) {
      Level(rows, cur, FMatByGroup, FOperByGroup, cur);
      FParent.Execute({cur});
      int64_t next = 0;
      bool found = false;
      if (FParent.Next()) {
        found = !FParent.IsNull("ENTRY");
        next = FParent.AsInteger("ENTRY");
        FParent.Close();
      }
      if (!found || next == 1 || next == cur) break;
      cur = next;
    }
    Level(rows, material, FMatByMat, FOperByMat, 0);
    return rows;
  }

private:
  static void Level(std::vector<TAttendant>& rows, int64_t key, orv::TFbQuery& mats, orv::TFbQuery& opers,
                    int64_t attachedTo) {
    mats.Execute({key});
    while (mats.Next())
      rows.emplace_back(1, mats.AsInteger("ID"), mats.AsInteger("GR"), attachedTo, mats.AsDouble("CNT"), 0.0);
    opers.Execute({key});
    while (opers.Next())
      rows.emplace_back(2, opers.AsInteger("ID"), opers.AsInteger("GR"), attachedTo, opers.AsDouble("CNT"),
                        opers.AsDouble("NORM"));
  }

  orv::TFbQuery FParent, FMatByGroup, FOperByGroup, FMatByMat, FOperByMat;
};

class TSubGroupsByProcedure {
public:
  explicit TSubGroupsByProcedure(orv::TFbTransaction& t)
      : FQuery(t, "SELECT ID_SUB FROM PR_GROUP_MATERIAL_SUB_GROUP(?)") {}
  std::vector<int64_t> Read(int64_t group) {
    std::vector<int64_t> rows;
    FQuery.Execute({group});
    while (FQuery.Next())
      rows.push_back(FQuery.AsInteger("ID_SUB"));
    return rows;
  }

private:
  orv::TFbQuery FQuery;
};

class TSubGroupsByClient {
public:
  explicit TSubGroupsByClient(orv::TFbTransaction& t)
      : FSelf(t, "SELECT ID_GRM FROM GROUP_MATERIAL WHERE ID_GRM = ?"),
        FChildren(t, "SELECT ID_GRM FROM GROUP_MATERIAL WHERE ENTRY = ? AND ID_GRM <> ENTRY") {}
  std::vector<int64_t> Read(int64_t group) {
    std::vector<int64_t> rows;
    FSelf.Execute({group});
    if (FSelf.Next()) {
      rows.push_back(FSelf.AsInteger("ID_GRM"));
      FSelf.Close();
    }
    // Every group before its sub-groups, one SELECT per group.
    for (size_t i = 0; i < rows.size(); ++i) {
      FChildren.Execute({rows[i]});
      while (FChildren.Next())
        rows.push_back(FChildren.AsInteger("ID_GRM"));
    }
    return rows;
  }

private:
  orv::TFbQuery FSelf, FChildren;
};

template <class T> std::vector<T> Sorted(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The same rows from both sides, order aside, and as many as were filled in.
bool SameAttendants(orv::TFbTransaction& t) {
  const int64_t deepest = kChainFirst + kDepth - 1;
  TAttendantsByProcedure proc(t);
  TAttendantsByClient client(t);
  const auto a = Sorted(proc.Read(kMaterial, deepest));
  const auto b = Sorted(client.Read(kMaterial, deepest));
  return a == b && a.size() == size_t((kDepth + 1) * kAttendantsPerLevel);
}

bool SameSubGroups(orv::TFbTransaction& t) {
  TSubGroupsByProcedure proc(t);
  TSubGroupsByClient client(t);
  const auto a = Sorted(proc.Read(kTreeRoot));
  const auto b = Sorted(client.Read(kTreeRoot));
  return a == b && a.size() == size_t(kTreeGroups);
}

template <class TReader, bool (*Same)(orv::TFbTransaction&), class... TArgs>
void Run(benchmark::State& state, size_t perRound, TArgs... args) {
  orv::TFbDatabase db;
  db.Params().FileName = BaseFile();
  db.Attach();
  orv::TFbTransaction t(db, orv::TFbTransactionKind::Read);
  if (!Same(t)) {
    state.SkipWithError("the procedure and the client walk give different rows");
    return;
  }
  TReader reader(t);
  for (auto _ : state) {
    auto rows = reader.Read(args...);
    if (rows.size() != perRound) {
      state.SkipWithError("unexpected row count");
      break;
    }
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(perRound));
}

constexpr size_t kAttendantRows = (kDepth + 1) * kAttendantsPerLevel;

void BM_Attendants_Orv(benchmark::State& state) {
  Run<TAttendantsByProcedure, SameAttendants>(state, kAttendantRows, kMaterial, kChainFirst + kDepth - 1);
}
BENCHMARK(BM_Attendants_Orv)->Unit(benchmark::kMicrosecond);

void BM_Attendants_Client(benchmark::State& state) {
  Run<TAttendantsByClient, SameAttendants>(state, kAttendantRows, kMaterial, kChainFirst + kDepth - 1);
}
BENCHMARK(BM_Attendants_Client)->Unit(benchmark::kMicrosecond);

void BM_SubGroups_Orv(benchmark::State& state) {
  Run<TSubGroupsByProcedure, SameSubGroups>(state, kTreeGroups, kTreeRoot);
}
BENCHMARK(BM_SubGroups_Orv)->Unit(benchmark::kMillisecond);

void BM_SubGroups_Client(benchmark::State& state) {
  Run<TSubGroupsByClient, SameSubGroups>(state, kTreeGroups, kTreeRoot);
}
BENCHMARK(BM_SubGroups_Client)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
