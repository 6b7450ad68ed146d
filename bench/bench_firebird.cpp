// 10,000 parameterised inserts into MATERIAL of a new materials base in one
// transaction (rolled back after each round), embedded engine, same run:
//   BM_MaterialInserts_Orv    TFbQuery prepared once, Execute with three
//                             bound values per row
//   BM_MaterialInserts_FbApi  the bare client interface: one prepared
//                             IStatement and a message buffer filled by hand
#include <benchmark/benchmark.h>

#include <firebird/Interface.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/firebird/FbDatabase.h"
#include "stoverk/Un_ExtEmptyBase.h"

namespace {

constexpr int kRows = 10000;
const char* const kInsert = "INSERT INTO MATERIAL (NAME_MAT, PRICE, ID_MS) VALUES (?, ?, ?)";

// A private folder (engine locks and the base), removed at exit.
const std::string& BaseFile() {
  // The initialiser runs once, on the first call, and both benchmarks then share the same base.
  // Each calls this function before its timed loop, so creating the base is not measured.
  static const std::string file = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-fbbench-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so the final path can be copied only
    // after this call.
    if (!::mkdtemp(pattern.data())) std::abort();
    // Static, because the exit handler below captures nothing and still needs the path when the
    // program ends.
    static const std::string root = pattern;
    // The lock folder and the variable naming it have to be in place before the first engine call,
    // which is the creation of the base.
    std::filesystem::create_directories(root + "/lock");
    ::setenv("FIREBIRD_LOCK", (root + "/lock").c_str(), 1);
    std::atexit([] {
      // The engine is shut down first so that it no longer holds the files when the folder is
      // deleted.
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

std::string Name(int i) {
  return "Material " + std::to_string(i);
}

void BM_MaterialInserts_Orv(benchmark::State& state) {
  orv::TFbDatabase db;
  db.Params().FileName = BaseFile();
  db.Attach();
  for (auto _ : state) {
    // The transaction and the prepared query are made anew in each round, so their cost is timed
    // here as it is on the other side.
    orv::TFbTransaction t(db);
    orv::TFbQuery q(t, kInsert);
    for (int i = 0; i < kRows; ++i)
      q.Execute({Name(i), 1.5 * i, int64_t(1)});
    // Undoing the inserts keeps rows from piling up from round to round.
    t.Rollback();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MaterialInserts_Orv)->Unit(benchmark::kMillisecond);

void BM_MaterialInserts_FbApi(benchmark::State& state) {
  using namespace Firebird;
  IMaster* master = fb_get_master_interface();
  ThrowStatusWrapper st(master->getStatus());
  IProvider* provider = master->getDispatcher();
  IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
  dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
  dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
  // Limits the attachment to the engine loaded into this process, with no network provider tried.
  dpb->insertString(&st, isc_dpb_config, "Providers = Engine12");
  IAttachment* att = provider->attachDatabase(&st, BaseFile().c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
  // The builder owns the bytes passed to the attach call, so it is disposed of only afterwards.
  dpb->dispose();
  for (auto _ : state) {
    IXpbBuilder* tpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    tpb->insertTag(&st, isc_tpb_write);
    tpb->insertTag(&st, isc_tpb_wait);
    ITransaction* tra = att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    tpb->dispose();
    IStatement* stmt = att->prepare(&st, tra, 0, kInsert, 3, 0);
    IMessageMetadata* meta = stmt->getInputMetadata(&st);
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    // Offsets are looked up once per prepare, leaving only copies and the execute call in the row
    // loop.
    const unsigned nameOff = meta->getOffset(&st, 0), nameNull = meta->getNullOffset(&st, 0);
    const unsigned priceOff = meta->getOffset(&st, 1), priceNull = meta->getNullOffset(&st, 1);
    const unsigned msOff = meta->getOffset(&st, 2), msNull = meta->getNullOffset(&st, 2);
    for (int i = 0; i < kRows; ++i) {
      const std::string name = Name(i);
      const uint16_t len = static_cast<uint16_t>(name.size());
      // The text goes in as a two-byte length followed by the bytes without a terminator: for row
      // 42, "Material 42" stores 11 and then 11 bytes.
      std::memcpy(&buf[nameOff], &len, 2);
      std::memcpy(&buf[nameOff + 2], name.data(), len);
      const double price = 1.5 * i;
      std::memcpy(&buf[priceOff], &price, sizeof(price));
      const int32_t ms = 1;
      std::memcpy(&buf[msOff], &ms, sizeof(ms));
      // A zero indicator marks the value as present, not NULL.
      std::memset(&buf[nameNull], 0, 2);
      std::memset(&buf[priceNull], 0, 2);
      std::memset(&buf[msNull], 0, 2);
      stmt->execute(&st, tra, meta, buf.data(), nullptr, nullptr);
    }
    meta->release();
    stmt->free(&st);
    tra->rollback(&st);
  }
  att->detach(&st);
  provider->release();
  st.dispose();
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MaterialInserts_FbApi)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
