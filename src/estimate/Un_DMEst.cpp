/*
 * Turns database change events into calls of the windows' markers. The listener's handler passes a
 * task to the dispatcher, and the task calls dbEventAlerterEventAlert, which checks the event name
 * and runs the markers that are set. The task holds only a weak link to the data module, so one
 * run after its destruction does nothing.
 */
#include "estimate/Un_DMEst.h"

#include <vector>

namespace estimate {

namespace {
constexpr const char* EventPrefix = "REFRESH_TABLE_";
constexpr int32_t HeardEvents = 6;

std::vector<std::string> HeardEventNames() {
  std::vector<std::string> names;
  for (int32_t i = 1; i <= HeardEvents; ++i)
    names.push_back(EventPrefix + std::to_string(i));
  return names;
}
} // namespace

TdmEst::TdmEst(stoverk::Tmdm& mdm) : TdmEst(mdm, stoverk::EventDispatcher()) {}

TdmEst::TdmEst(stoverk::Tmdm& mdm, stoverk::TEventDispatcher dispatcher)
    : FAlive(std::make_shared<TAlive>(TAlive{this})) {
  // The handler runs on the listener's thread and only queues a task; the
  // task finds its data module only while it still exists.
  FListener = std::make_unique<orv::TFbEventListener>(
      mdm.db1, HeardEventNames(),
      [dispatcher = std::move(dispatcher), alive = std::weak_ptr<TAlive>(FAlive)](const std::string& name,
                                                                                  uint32_t count) {
        if (!dispatcher) return;
        dispatcher([alive, name, count] {
          if (const std::shared_ptr<TAlive> a = alive.lock())
            a->Owner->dbEventAlerterEventAlert(name, static_cast<int32_t>(count));
        });
      });
  FListener->SetAutoRegister(true);
}

TdmEst::~TdmEst() {
  // The listener goes first, while the TAlive record its handler watches still exists; then the
  // record goes, and tasks still queued find nothing to lock.
  FListener.reset();
  FAlive.reset();
}

void TdmEst::dbEventAlerterEventAlert(const std::string& eventName, int32_t /*eventCount*/) {
  const std::string prefix = EventPrefix;
  if (eventName.size() <= prefix.size() || eventName.compare(0, prefix.size(), prefix) != 0) return;
  const std::string digits = eventName.substr(prefix.size());
  // At most 9 digits, since 999999999 still fits int32_t and std::stoi cannot overflow on it.
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return;
  const int32_t n = std::stoi(digits);
  if (n > HeardEvents) return;
  for (std::function<void()>* hook :
       {&OnUpdateEstimate, &OnUpdatePriceMaterial, &OnUpdatePriceOperation, &OnUpdatePriceCosts})
    if (*hook) (*hook)();
}

} // namespace estimate
