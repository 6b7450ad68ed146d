/*
 * Connects the library to the host's Qt event loop at most once per process, registering the
 * message forms, the timer factory and then the materials windows.
 */
#include "mebrin/forms/MebrinForms.h"

#include <QApplication>
#include <QTimer>

#include "base/forms/Localization.Forms.h"
#include "mebrin/MebrinDll.h"
#include "mebrin/forms/FrmMebrin.h"

namespace mebrin {

namespace {
// A single-shot timer of the event loop; started only when not running, so
// a running one keeps its time.
class TQtConnectionTimer : public IConnectionTimer {
public:
  TQtConnectionTimer() {
    FTimer.setSingleShot(true);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (FFire) FFire();
    });
  }
  bool IsActive() const override { return FTimer.isActive(); }
  void Start(int32_t milliseconds, std::function<void()> fire) override {
    // A start while the timer runs drops the new callback as well; the one already waiting fires.
    if (FTimer.isActive()) return;
    FFire = std::move(fire);
    FTimer.start(milliseconds);
  }
  void Stop() override { FTimer.stop(); }

private:
  QTimer FTimer;
  std::function<void()> FFire;
};
} // namespace

std::unique_ptr<IConnectionTimer> MakeQtConnectionTimer() {
  return std::make_unique<TQtConnectionTimer>();
}

void ConnectLibraryWindows() {
  static bool done = false;
  // With no application object yet, or one without widget support, done stays false, so a later
  // call can still connect.
  if (done || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  orv::RegisterQtForms();
  SetTimerFactory(MakeQtConnectionTimer);
  RegisterMebrinWindows();
  done = true;
}

} // namespace mebrin
