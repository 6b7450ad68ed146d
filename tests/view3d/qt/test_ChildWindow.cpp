/*
 * Shows a minimal child window in a QMdiArea and checks that its caption reaches the subwindow and
 * that activating it is reported to the host under the child's UID.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>

#include "../ChildTestHost.h"
#include "view3d/qt/ChildWindow.h"

using namespace orv;

namespace {

class TPlainChild : public TCustomChild {
public:
  explicit TPlainChild(IMainForm* form) : TCustomChild(form) {}
  void MakeAutosave() override {}
  bool SaveToFile(bool, const std::string&) override { return true; }
  void InsertFragment() override {}
};

} // namespace

TEST(ChildWindow, ShownInTheMdiAreaAndActivationReachesTheHost) {
  // QApplication keeps a reference to argc, so it is declared outside the block and outlives the
  // application.
  int argc = 0;
  QApplication* app = qApp ? nullptr : new QApplication(argc, nullptr);
  {
    // The inner block destroys the area before the application is deleted, because widgets must
    // not outlive it.
    test::TRecordingHost host;
    QMdiArea area;
    area.resize(400, 300);
    area.show();
    auto* child = TCustomChild::Create<TPlainChild>(&host);
    auto* widget = new TChildWindow(child);
    widget->SetCaption("Модель1");
    QMdiSubWindow* sub = widget->Show(&area);
    EXPECT_TRUE(area.updatesEnabled());
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->windowTitle().toStdString(), "Модель1");
    host.Take();
    // Clears the active window first, since activating one that is already active changes nothing.
    area.setActiveSubWindow(nullptr);
    area.setActiveSubWindow(sub);
    EXPECT_TRUE(host.Called("ChildActivated " + std::to_string(child->UID())));
    child->Free();
  }
  delete app;
}
