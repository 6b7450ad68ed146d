// What drawing generation asks of the host main window beyond IMainForm:
// the host that makes drawings implements this side interface beside it
// (found by dynamic_cast). Without it no earlier drawing window is found,
// no program is started on a saved sheet and a run tells nobody of its
// start and end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/OrvInterfaces.h"

namespace orv {

class IMainForm;
class TCustomChild;

// The cost estimate's link to the host ({18FD7A20-E8E7-4788-A396-4EFB47354AEA}).
constexpr const char* IID_IOrvelEstimateInterface = "{18FD7A20-E8E7-4788-A396-4EFB47354AEA}";

// Steps over the host's document windows; freed by the caller.
class IChildEnumerator {
public:
  virtual ~IChildEnumerator() = default;
  virtual bool MoveNext() = 0;
  virtual TCustomChild* Current() const = 0;
};

class IMainFormDrawings {
public:
  virtual ~IMainFormDrawings() = default;
  // The document windows of the host, in its order.
  virtual std::unique_ptr<IChildEnumerator> ChildWindows() = 0;
  // Starts a program on a file (a sheet just saved goes to the print
  // program).
  virtual void RunProgram(const std::string& program, const std::string& fileName, int32_t flags) = 0;
  // A drawing run starts (before the main form is disabled).
  virtual void DrawingRunStarted() = 0;
  // A drawing run ended (after the main form is enabled again): both, in
  // this order.
  virtual void DrawingRunEnding() = 0;
  virtual void DrawingRunEnded() = 0;
  // Another interface of the host by its identifier; empty when it has none.
  virtual TIntf<IOrvUnknown> QueryHostInterface(const std::string& iid) = 0;
};

// The side interface of the host; nil when it has none.
IMainFormDrawings* DrawingsHost(IMainForm* host);

} // namespace orv
