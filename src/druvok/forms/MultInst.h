// One running print program per user: the instance name "Druvok" names the
// lock and the local socket of TSingleInstance. A later start hands its
// parameters and working folder to the first one and ends; the first one
// restores a minimised main window, or brings it to the front, and then
// interprets what it was handed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/InstanceHandover.h"

class QWidget;

namespace orv {
class TSingleInstance;
}

namespace orv::druvok {

constexpr const char* DruvokInstanceName = "Druvok";

class TDrvSingleInstance {
public:
  // folder: of the lock and the socket; empty: the user's runtime folder.
  explicit TDrvSingleInstance(const std::string& folder = {});
  ~TDrvSingleInstance();

  // True in the first instance (it holds the lock from now on).
  bool CheckSingleInstance();
  // Second instance: hands the parameters over; false when no first
  // instance took them.
  bool HandOver(const std::vector<std::string>& params, const std::string& folder);
  // First instance: the window raised on every hand-over, and what is done
  // with the parameters afterwards.
  void SetReceiver(QWidget* window, std::function<void(const THandover&)> receiver);

  TSingleInstance& Instance() { return *FInstance; }

private:
  std::unique_ptr<TSingleInstance> FInstance;
};

// Restores the window when minimised, else brings it to the front, and
// activates it.
void RaiseAndActivate(QWidget* window);

} // namespace orv::druvok
