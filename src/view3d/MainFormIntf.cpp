/*
 * Keeps the process-wide main form pointer in an atomic, without owning it.
 */
#include "view3d/MainFormIntf.h"

#include <atomic>

namespace orv {

namespace {
std::atomic<IMainForm*> GMainForm{nullptr};
}

IMainForm* MainFormIntf() {
  return GMainForm.load();
}

void SetMainFormIntf(IMainForm* form) {
  GMainForm.store(form);
}

} // namespace orv
