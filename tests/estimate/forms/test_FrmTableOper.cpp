/*
 * Calls the operations table through the library's interface object, as a host program would. A
 * stream with two panels is the model; the call is tried without a host service, then with
 * everything present, and last with a base that does not exist. The window is modal, so a timer
 * reads and closes it from inside the blocking call.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QTimer>

#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "../support/EstimateRunSupport.h"
#include "estimate/Un_Estimates.h"
#include "estimate/Un_PartnerSoft.h"
#include "estimate/forms/EstimateForms.h"
#include "estimate/forms/FrmTableOper.h"

namespace estimate {
namespace {

TEST(FrmTableOper, TheOperationsTableNeedsTheHostAndABaseAndListsTheProducts) {
  orv::test::WidgetApp();
  // Runs before the interface object is used, so that ShowTableOper has a window to open.
  ConnectLibraryWindows();
  orv::test::TTestMaterialBase base;
  ASSERT_EQ(base.Isql(test::ReadText(test::FixturePath("priced.sql"))), "");
  test::TSettingsFolder settings(base.FileName());
  orv::test::TNotingPresenter presenter{orv::mrNo};
  auto intf = orv::MakeIntf<TIntfEstimate>(settings.Dir(), "", "ru", uintptr_t(0));
  orv::TDesigner3D ds;
  for (int uid : {5, 6}) {
    orv::TFurnPanel* p = orv::TFurnPanel::CreateOwnedID(ds.Model(), uid);
    p->MakeRectangleContour(500, 300);
    p->SetThickness(16);
    p->SetMaterialName("ЛДСП 16");
    p->SetArtPos(std::to_string(uid));
  }
  orv::TXBS3DFile file(&ds);
  file.WriteHeader();
  file.SaveList(ds.Model(), file.ModelNode());
  orv::TXBSNode* info = file.FindOrCreate("ModelInfo");
  // The ids repeat those of the panels, which ties each product entry to its panel; two entries
  // give the two rows expected later.
  for (int uid : {5, 6})
    info->NodeNew("ObjectInfo")->WriteInteger("ObjectUID", uid);
  orv::TMemoryStream s;
  file.SaveToStream(s);
  intf->SetModelStream(&s);
  EXPECT_FALSE(intf->ShowTableOper()) << "no host service, no window";

  auto host = orv::MakeIntf<test::TRecordingHost>(settings.Dir());
  intf->SetOrvelMaker(host.Get());
  // The starting value of -1 cannot be a row count, so it shows when the timer did not find the
  // window.
  int products = -1;
  QTimer::singleShot(100, [&] {
    auto* w = dynamic_cast<TFrmTableOper*>(QApplication::activeModalWidget());
    if (!w) return;
    products = w->Products()->rowCount();
    w->accept();
  });
  EXPECT_TRUE(intf->ShowTableOper());
  EXPECT_EQ(products, 2);
  ASSERT_NE(TPartnerSoft::KeptList(), nullptr);
  // The kept list is reached through a static call and outlives the window; it holds 3 entries
  // although the window listed 2 rows.
  EXPECT_EQ(TPartnerSoft::KeptList()->Count(), 3) << "the products stay for the host";
  intf->FreeData();

  // This path points into the first settings folder, where no such base was ever created, so
  // connecting must fail although host and model are given.
  test::TSettingsFolder missing(settings.File("none.fdb"));
  auto other = orv::MakeIntf<TIntfEstimate>(missing.Dir(), "", "ru", uintptr_t(0));
  other->SetOrvelMaker(host.Get());
  other->SetModelStream(&s);
  EXPECT_FALSE(other->ShowTableOper()) << "no base, no window";
  // The estimates object is shared by the program, so it is released here and not left to later
  // tests.
  Estimates().Release();
}

} // namespace
} // namespace estimate
