// Opening a local materials base as every exported call does, against a
// bare attach of the same file by the embedded engine, same run:
//   BM_OpenBase_Orv     Tmdm::ConnectionBase (attach, stale lock clearing,
//                       version check) and DisconnectBase
//   BM_OpenBase_FbApi   the client interface's attachDatabase and detach
// and the same while another connection holds the base open (as when a
// second program works on it):
//   BM_OpenSharedBase_Orv, BM_OpenSharedBase_FbApi
// A lone connection refreshes the index statistics only as the first of
// the day: the first iteration pays for it, the others do not. Goal: the
// lone opening at most 2 times the bare attach.
#include <benchmark/benchmark.h>

#include <firebird/Interface.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_ExtEmptyBase.h"
#include "stoverk/Un_MainDM.h"

namespace {

// A private folder (engine locks and the base), removed at exit.
const std::string& BaseFile() {
  static const std::string file = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-fbconn-bench-XXXXXX").string();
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
    return f;
  }();
  return file;
}

void OpenOrv(benchmark::State& state) {
  stoverk::TBaseOption options;
  options.SetBaseName(BaseFile());
  for (auto _ : state) {
    stoverk::Tmdm mdm;
    if (!mdm.ConnectionBase(options, true)) {
      state.SkipWithError("the base did not open");
      break;
    }
    mdm.DisconnectBase();
  }
}

void OpenFbApi(benchmark::State& state) {
  using namespace Firebird;
  IMaster* master = fb_get_master_interface();
  ThrowStatusWrapper st(master->getStatus());
  IProvider* provider = master->getDispatcher();
  const std::string& file = BaseFile();
  for (auto _ : state) {
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    dpb->insertString(&st, isc_dpb_config, "Providers = Engine12");
    IAttachment* att = provider->attachDatabase(&st, file.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    att->detach(&st);
  }
  provider->release();
  st.dispose();
}

// Another connection of this process to the base while it lives.
struct TOtherConnection {
  orv::TFbDatabase Db;
  TOtherConnection() {
    Db.Params().FileName = BaseFile();
    Db.Attach();
  }
};

void BM_OpenBase_Orv(benchmark::State& state) {
  OpenOrv(state);
}
BENCHMARK(BM_OpenBase_Orv)->Unit(benchmark::kMillisecond);

void BM_OpenBase_FbApi(benchmark::State& state) {
  OpenFbApi(state);
}
BENCHMARK(BM_OpenBase_FbApi)->Unit(benchmark::kMillisecond);

void BM_OpenSharedBase_Orv(benchmark::State& state) {
  TOtherConnection other;
  OpenOrv(state);
}
BENCHMARK(BM_OpenSharedBase_Orv)->Unit(benchmark::kMillisecond);

void BM_OpenSharedBase_FbApi(benchmark::State& state) {
  TOtherConnection other;
  OpenFbApi(state);
}
BENCHMARK(BM_OpenSharedBase_FbApi)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
