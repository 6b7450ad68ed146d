// The estimate's data module TdmEst: it listens on the estimate's
// connection (Tmdm.db1) for the change events of the materials,
// operations and cost-item tables, "REFRESH_TABLE_1" to "REFRESH_TABLE_6"
// (the output-form table events 7 to 9 are not heard), and tells the open
// estimate windows that their prices may be out of date. It reloads
// nothing itself.
//
// The listener waits on a thread of the database layer; each event is
// handed to the event dispatcher (the application's thread on the Qt side)
// and handled there. An event still queued when the data module is freed
// is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/firebird/FbDatabase.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_MainDM.h"

namespace estimate {

class TdmEst {
public:
  // Takes the process-wide dispatcher of the database units.
  explicit TdmEst(stoverk::Tmdm& mdm);
  TdmEst(stoverk::Tmdm& mdm, stoverk::TEventDispatcher dispatcher);
  ~TdmEst();
  TdmEst(const TdmEst&) = delete;
  TdmEst& operator=(const TdmEst&) = delete;

  orv::TFbEventListener& dbEventAlerter() { return *FListener; }

  // The markers of the main window and of the three price windows, called
  // in this order; each one is set by its window while it is open.
  std::function<void()> OnUpdateEstimate, OnUpdatePriceMaterial, OnUpdatePriceOperation, OnUpdatePriceCosts;

  // A received event (the count is not used): the number after
  // "REFRESH_TABLE_" up to 6 calls the markers; anything else nothing.
  void dbEventAlerterEventAlert(const std::string& eventName, int32_t eventCount);

private:
  struct TAlive {
    TdmEst* Owner;
  };
  std::shared_ptr<TAlive> FAlive;
  std::unique_ptr<orv::TFbEventListener> FListener;
};

} // namespace estimate
