/*
 * Wraps TSingleInstance for the print program: parameters are encoded and sent by a later start,
 * and the first instance raises its window and then runs its receiver.
 */
#include "druvok/forms/MultInst.h"

#include <QPointer>
#include <QWidget>

#include "platform/qt/QtSingleInstance.h"

namespace orv::druvok {

TDrvSingleInstance::TDrvSingleInstance(const std::string& folder)
    : FInstance(std::make_unique<TSingleInstance>(DruvokInstanceName, folder)) {}

// Defined here because the unique_ptr needs the complete TSingleInstance, which the header only
// declares.
TDrvSingleInstance::~TDrvSingleInstance() = default;

bool TDrvSingleInstance::CheckSingleInstance() {
  return FInstance->CheckSingleInstance();
}

bool TDrvSingleInstance::HandOver(const std::vector<std::string>& params, const std::string& folder) {
  return FInstance->SendHandover(EncodeHandover(params, folder));
}

void TDrvSingleInstance::SetReceiver(QWidget* window, std::function<void(const THandover&)> receiver) {
  // A null window removes the receiver.
  if (!window) {
    FInstance->SetReceiver({});
    return;
  }
  // QPointer turns null when the window is destroyed, so a late hand-over skips the raising but
  // still reaches the receiver.
  QPointer<QWidget> w(window);
  FInstance->SetReceiver([w, receiver = std::move(receiver)](const THandover& h) {
    if (w) RaiseAndActivate(w);
    if (receiver) receiver(h);
  });
}

void RaiseAndActivate(QWidget* window) {
  if (window->isMinimized()) window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window->show();
  window->raise();
  window->activateWindow();
}

} // namespace orv::druvok
