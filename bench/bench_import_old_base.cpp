// The conversion of an old file price base of 20,000 materials (200 groups,
// each material with an attendant material and operation, every tenth with
// a texture), 3,000 operations and 500 cost items into a materials base,
// embedded engine, same run:
//   BM_ImportOldBase_Orv     RunImportOldBase: the files read, numbered,
//                            checked for attendant cycles and written
//   BM_ImportOldBase_Plain   the base cleared, its first content run and the
//                            same rows inserted
//                            through the same prepared statements from
//                            plain arrays, committed at the same places
#include <benchmark/benchmark.h>

#include <firebird/Interface.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchRun.h"
#include "platform/firebird/FbDatabase.h"
#include "pricebase/gprdatCena.Files.h"
#include "pricebase/gprdatCena.h"
#include "stoverk/Un_ExtEmptyBase.h"
#include "stoverk/Un_ImportOldBase.h"

namespace {

// The group loops use integer division, so kMaterials must stay a multiple of kGroups and
// kOperations of kOpGroups. Otherwise the last rows would fall into no group. Here both give 100
// rows a group.
constexpr int kMaterials = 20000, kGroups = 200, kOperations = 3000, kOpGroups = 30, kCosts = 500;

// Creates the scratch folder on the first call and returns the same path afterwards. The engine's
// lock folder is set here because the database file also lies under this root, so asking for its
// path sets the variable before any attach.
const std::string& Root() {
  static const std::string root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-importbench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    static const std::string r = pattern;
    std::filesystem::create_directories(r + "/lock");
    std::filesystem::create_directories(r + "/old");
    ::setenv("FIREBIRD_LOCK", (r + "/lock").c_str(), 1);
    // The handler reads r, not root: r is built before the handler is registered and so outlives
    // it, while root is finished later and is destroyed first. The engine is shut down before its
    // files are removed, and the error_code form keeps remove_all from throwing during exit.
    std::atexit([] {
      fb_shutdown(0, fb_shutrsn_app_stopped);
      std::error_code ec;
      std::filesystem::remove_all(r, ec);
    });
    return r;
  }();
  return root;
}

// The name is the link between records: attendants and textures refer to a material by this text,
// so OldBase, Textures and the plain arrays must all take it from here.
std::string MatName(int i) {
  return "Материал " + std::to_string(i);
}
std::string OprName(int i) {
  return "Операция " + std::to_string(i);
}

// The old base files, written once.
const std::string& OldBase() {
  static const std::string dir = [] {
    const std::string d = Root() + "/old";
    orv::TBaza m(1), o(2), z(3);
    for (int g = 0; g < kGroups; ++g) {
      m.AddNewGruppa("Группа " + std::to_string(g));
      orv::TGruppa& grp = *m.Groups.back();
      // Group g holds a consecutive run of numbers: group 3 gets materials 300 to 399.
      for (int i = g * (kMaterials / kGroups); i < (g + 1) * (kMaterials / kGroups); ++i) {
        auto r = std::make_unique<orv::TZapisMaterial>();
        r->imj = MatName(i);
        r->kod = std::to_string(100000 + i);
        r->EdIz = i % 3 == 0 ? "кв.м" : i % 3 == 1 ? "м" : "шт";
        r->Cena = i * 0.5;
        r->ParamM.SetZna(0, 16.0);
        // Each material names the next one as its attendant, which makes one chain through all
        // 20,000 without a cycle. The last has none, since its successor does not exist.
        if (i + 1 < kMaterials) {
          auto a = std::make_unique<orv::TZapisMaterial>();
          a->imj = MatName(i + 1);
          a->Kol = 0.5;
          r->SoputM.Add(std::move(a));
        }
        auto ao = std::make_unique<orv::TZapisOperacij>();
        // Operations are reused in turn: material 3000 gets operation 0 again.
        ao->imj = OprName(i % kOperations);
        ao->Cena = 0.1;
        r->SoputO.Add(std::move(ao));
        grp.AddZapis(std::move(r));
      }
    }
    for (int g = 0; g < kOpGroups; ++g) {
      o.AddNewGruppa("Работы " + std::to_string(g));
      for (int i = g * (kOperations / kOpGroups); i < (g + 1) * (kOperations / kOpGroups); ++i) {
        auto r = std::make_unique<orv::TZapisOperacij>();
        r->imj = OprName(i);
        // The two values alternate by parity; the plain side mirrors this with its own pair of
        // numbers for even and odd operations.
        r->ParamPanel = i % 2 == 0 ? 0 : 27;
        r->Cena = 0.2;
        o.Groups.back()->AddZapis(std::move(r));
      }
    }
    z.AddNewGruppa("Затраты");
    for (int i = 0; i < kCosts; ++i) {
      auto r = std::make_unique<orv::TZapisOperacij>();
      r->imj = "Статья " + std::to_string(i);
      r->FF = "M0*0.1";
      z.Groups.back()->AddZapis(std::move(r));
    }
    orv::SaveFileM(m, d + "/OrvCenaM60.dat");
    orv::SaveFileO(o, d + "/OrvCenaO60.dat");
    orv::SaveFileZ(z, d + "/OrvCenaD60.dat");
    // An empty table file: the three general tables.
    const int32_t zero = 0;
    std::FILE* f = std::fopen((d + "/BazaForm.dat").c_str(), "wb");
    std::fwrite(&zero, 4, 1, f);
    std::fclose(f);
    // The list is left empty because the texture rows come from the loader that
    // BM_ImportOldBase_Orv installs.
    std::FILE* t = std::fopen((d + "/Materials.xml").c_str(), "wb");
    std::fputs("<list/>", t);
    std::fclose(t);
    return d;
  }();
  return dir;
}

// Entry k belongs to material k * 10. The plain side computes the material's id from that step, so
// the two must change together. Fields not set here keep their defaults, which the plain side
// passes on as they are.
std::vector<stoverk::TImportTexture> Textures() {
  std::vector<stoverk::TImportTexture> out;
  for (int i = 0; i < kMaterials; i += 10) {
    stoverk::TImportTexture t;
    t.Name = MatName(i);
    t.Path = "wood/" + std::to_string(i) + ".jpg";
    out.push_back(t);
  }
  return out;
}

// One base file serves both benchmarks and all their iterations, so a run may find it already
// filled.
const std::string& BaseFile() {
  static const std::string file = [] {
    const std::string f = Root() + "/bench.fdb";
    if (stoverk::CreateMaterialBaseWith(f, "ru", {}) != 1) std::abort();
    return f;
  }();
  return file;
}

void BM_ImportOldBase_Orv(benchmark::State& state) {
  // The loader ignores its arguments and returns the generated list. It is removed again after the
  // loop.
  stoverk::SetTextureListLoader([](const std::string&, const std::string&) { return Textures(); });
  stoverk::TImportOldBaseParams p;
  p.OldBaseFolder = OldBase();
  p.NewBaseFile = BaseFile();
  p.TextureFile = OldBase() + "/Materials.xml";
  p.Language = "ru";
  p.HourPrice = 10;
  for (auto _ : state) {
    if (!stoverk::RunImportOldBase(p).Ok) state.SkipWithError("the import failed");
  }
  stoverk::SetTextureListLoader({});
  // Counts 23,500 main records an iteration; attendants, groups and textures are not included. The
  // plain side uses the same figure, so the rates compare.
  state.SetItemsProcessed(state.iterations() * (kMaterials + kOperations + kCosts));
}

void BM_ImportOldBase_Plain(benchmark::State& state) {
  namespace sql = stoverk::import_sql;
  using V = std::vector<orv::TFbValue>;
  // The same rows as plain arrays.
  struct TMat {
    int64_t Group, Unit;
    std::string Name, Code;
    double Price;
  };
  std::vector<TMat> mats;
  // Ids are worked out ahead instead of being looked up: the first material group is expected to
  // be row 2. Material 250 gets group 4, unit 3 (250 % 3 is 1, the metre) and price 125.
  for (int i = 0; i < kMaterials; ++i)
    mats.push_back({2 + i / (kMaterials / kGroups),
                    i % 3 == 0   ? 2
                    : i % 3 == 1 ? 3
                                 : 1,
                    MatName(i), std::to_string(100000 + i), i * 0.5});
  const std::vector<stoverk::TImportTexture> textures = Textures();
  // Without the administrator and the rights, which the clearing keeps.
  std::string data = stoverk::LoadScriptResource("BASE_DATA");
  // Keeps the script up to its section 11; if the marker were not found, the whole script would
  // stay.
  data = data.substr(0, data.find("# 11."));
  for (auto _ : state) {
    orv::TFbDatabase db;
    db.Params().FileName = BaseFile();
    db.Attach();
    orv::TFbTransaction t(db);
    // Ends one stage and opens the transaction for the next. The queries of a stage live in their
    // own block, so they are gone before the commit.
    auto commit = [&] {
      t.Commit();
      t.Start();
    };
    t.Start();
    // The inserts below rely on literal ids, so every iteration has to start from a cleared base
    // with the numbering at its beginning.
    t.ExecuteImmediate("EXECUTE PROCEDURE PR_BASE_CLEAR_NULLING");
    commit();
    // The first content of a base: types, units, parameters, classes, the
    // root groups.
    stoverk::RunInitialData(t, data);
    {
      // Insertion order decides the ids that later rows refer to, so the groups go in ascending
      // order and before their members.
      orv::TFbQuery gm(t, sql::GroupMaterial), go(t, sql::GroupOperation), gc(t, sql::GroupCosts);
      for (int g = 0; g < kGroups; ++g)
        gm.Execute(V{"Группа " + std::to_string(g), int64_t{1}, int64_t{2}});
      for (int g = 0; g < kOpGroups; ++g)
        go.Execute(V{"Работы " + std::to_string(g), int64_t{1}});
      gc.Execute(V{std::string("Затраты"), int64_t{1}});
    }
    commit();
    {
      orv::TFbQuery q(t, sql::Material), qs(t, sql::MaterialSheet);
      for (size_t i = 0; i < mats.size(); ++i) {
        q.Execute(V{mats[i].Group, mats[i].Unit, mats[i].Name, mats[i].Code, 1.0, mats[i].Price});
        // The sheet row points to the material just inserted: index i is id i + 1. The 16.0 is the
        // value OldBase stores as parameter 0.
        qs.Execute(V{static_cast<int64_t>(i + 1), 16.0, 0.0});
      }
    }
    commit();
    {
      orv::TFbQuery q(t, sql::Operation);
      for (int i = 0; i < kOperations; ++i)
        q.Execute(V{int64_t{3 + i / (kOperations / kOpGroups)}, int64_t{i % 2 == 0 ? 1 : 2},
                    int64_t{i % 2 == 0 ? 2 : 3}, OprName(i), std::string(), 0.2});
    }
    commit();
    {
      orv::TFbQuery q(t, sql::Costs);
      for (int i = 0; i < kCosts; ++i)
        q.Execute(V{int64_t{2}, "Статья " + std::to_string(i), std::string(), std::string("M0*0.1")});
    }
    commit();
    {
      orv::TFbQuery qm(t, sql::AttendMatMat), qo(t, sql::AttendOperMat);
      for (int i = 0; i < kMaterials; ++i) {
        // Ids are one above the indexes: material index 3000 is id 3001 and takes operation id 1.
        if (i + 1 < kMaterials) qm.Execute(V{int64_t{i + 1}, int64_t{i + 2}, 0.5});
        qo.Execute(V{int64_t{i + 1}, int64_t{i % kOperations + 1}, 0.1});
      }
    }
    commit();
    {
      orv::TFbQuery q(t, sql::ParamTexture);
      for (size_t k = 0; k < textures.size(); ++k) {
        const stoverk::TImportTexture& x = textures[k];
        // Texture k = 3 goes to material id 31, which is index 30, as in Textures.
        q.Execute(V{static_cast<int64_t>(k * 10 + 1), x.Path, int64_t{x.DiffuseColor}, int64_t{0}, int64_t{0},
                    int64_t{0}, x.AmbientLight, x.Mirror, x.Transparent, x.Shiness, x.Bright, x.TexDX, x.TexDY, x.TexSX,
                    x.TexSY, x.Angle});
      }
    }
    t.Commit();
  }
  state.SetItemsProcessed(state.iterations() * (kMaterials + kOperations + kCosts));
}

// The iteration count is set explicitly, as a single pass is already a whole conversion.
BENCHMARK(BM_ImportOldBase_Orv)->Unit(benchmark::kMillisecond)->Iterations(orv::bench::BenchIterations(3));
BENCHMARK(BM_ImportOldBase_Plain)->Unit(benchmark::kMillisecond)->Iterations(orv::bench::BenchIterations(3));

} // namespace

BENCHMARK_MAIN();
