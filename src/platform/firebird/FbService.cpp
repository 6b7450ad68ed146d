/*
 * Runs backups and restores of a base through the engine's services manager. A start call attaches
 * on demand, packs its request into a parameter block and starts the service; WaitForEnd then
 * pulls the output over the same attachment. FService ties them together, so it must not be
 * detached before the output has been read.
 */
#include "platform/firebird/FbService.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include "platform/firebird/FbCall.h"

namespace orv {

using namespace Firebird;
using namespace fbcall;

TFbService::TFbService(TFbServiceParams params) : FParams(std::move(params)) {}

TFbService::~TFbService() {
  // An exception leaving a destructor would end the program, so a failed detach is dropped here.
  try {
    Detach();
  } catch (const EFbError&) {
  }
}

void TFbService::Attach() {
  // An existing attachment is kept as it is: changes made through Params take effect only after
  // Detach and a new Attach.
  if (FService) return;
  const std::string name = FParams.Server.empty() ? "service_mgr" : FParams.Server + ":service_mgr";
  FService = Call([&](ThrowStatusWrapper& st) {
    TXpb spb(st, IXpbBuilder::SPB_ATTACH);
    if (!FParams.User.empty()) spb->insertString(&st, isc_spb_user_name, FParams.User.c_str());
    if (!FParams.Password.empty()) spb->insertString(&st, isc_spb_password, FParams.Password.c_str());
    spb->insertTag(&st, isc_spb_utf8_filename);
    if (FParams.Server.empty()) {
      const std::string config = "Providers = " + FParams.Providers;
      spb->insertString(&st, isc_spb_config, config.c_str());
    }
    IProvider* provider = Master()->getDispatcher();
    IService* s = nullptr;
    try {
      TUtf8FileNames utf8;
      s = provider->attachServiceManager(&st, name.c_str(), spb.Length(), spb.Buffer());
    } catch (...) {
      provider->release();
      throw;
    }
    provider->release();
    return s;
  });
}

void TFbService::Detach() {
  if (!FService) return;
  IService* s = FService;
  // Cleared before the call, so a detach that throws still leaves the object unattached and a
  // second Detach does nothing. After a failure the interface is still held, and release gives it
  // back.
  FService = nullptr;
  try {
    Call([&](ThrowStatusWrapper& st) { s->detach(&st); });
  } catch (const EFbError&) {
    s->release();
    throw;
  }
}

void TFbService::StartBackup(const std::string& baseFile, const std::string& backupFile, bool verbose) {
  Attach();
  Call([&](ThrowStatusWrapper& st) {
    TXpb spb(st, IXpbBuilder::SPB_START);
    spb->insertTag(&st, isc_action_svc_backup);
    spb->insertString(&st, isc_spb_dbname, baseFile.c_str());
    spb->insertString(&st, isc_spb_bkp_file, backupFile.c_str());
    if (verbose) spb->insertTag(&st, isc_spb_verbose);
    // Has to live through start, since its destructor puts the thread's former locale back.
    TUtf8FileNames utf8;
    FService->start(&st, spb.Length(), spb.Buffer());
  });
}

void TFbService::StartRestore(const std::string& backupFile, const std::string& baseFile, bool verbose, bool replace,
                              int32_t pageBuffers, int32_t pageSize) {
  Attach();
  Call([&](ThrowStatusWrapper& st) {
    TXpb spb(st, IXpbBuilder::SPB_START);
    spb->insertTag(&st, isc_action_svc_restore);
    spb->insertString(&st, isc_spb_bkp_file, backupFile.c_str());
    spb->insertString(&st, isc_spb_dbname, baseFile.c_str());
    if (verbose) spb->insertTag(&st, isc_spb_verbose);
    spb->insertInt(&st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
    // Zero or a negative value leaves the item out of the request, and the same holds for the page
    // size.
    if (pageBuffers > 0) spb->insertInt(&st, isc_spb_res_buffers, pageBuffers);
    if (pageSize > 0) spb->insertInt(&st, isc_spb_res_page_size, pageSize);
    TUtf8FileNames utf8;
    FService->start(&st, spb.Length(), spb.Buffer());
  });
}

std::vector<std::string> TFbService::WaitForEnd() {
  // There is no attach on demand here: a new attachment would have no started service to read
  // from.
  if (!FService) throw EFbError("The service is not attached");
  std::vector<std::string> lines;
  const unsigned char request[] = {isc_info_svc_line};
  // The length of a service answer is a 16-bit number.
  std::vector<unsigned char> buffer(32 * 1024);
  for (;;) {
    Call([&](ThrowStatusWrapper& st) {
      FService->query(&st, 0, nullptr, sizeof(request), request, static_cast<unsigned>(buffer.size()), buffer.data());
    });
    // isc_info_svc_line, a two-byte length and the line; an empty line
    // ends the output.
    const unsigned char* p = buffer.data();
    const unsigned char* end = buffer.data() + buffer.size();
    // Set by a line with text, a truncated answer or data not yet ready, each of which leads to
    // another query. An answer with just an empty line leaves it false and ends the loop.
    bool more = false;
    while (p < end && *p != isc_info_end) {
      const unsigned char item = *p++;
      if (item == isc_info_truncated || item == isc_info_data_not_ready) {
        more = true;
        continue;
      }
      if (end - p < 2) break;
      // Low byte first: 0x2C, 0x01 is 0x012C, a line of 300 bytes.
      const unsigned length = static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8);
      p += 2;
      if (static_cast<size_t>(end - p) < length) break;
      if (item == isc_info_svc_line) {
        if (length > 0) {
          lines.emplace_back(reinterpret_cast<const char*>(p), length);
          more = true;
        }
      }
      p += length;
    }
    if (!more) break;
  }
  return lines;
}

} // namespace orv
