// The used-materials windows and the pickers on the screen: opened by the
// lists' select operations once the library's windows are connected, laid
// out without faults, closed by their buttons, keeping their layout in
// "Mebrinerials.xml".
#include <gtest/gtest.h>

#include <QHeaderView>

#include <QAbstractButton>
#include <QApplication>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <functional>

#include "../../support/FileTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "base/Localization.h"
#include "mebrin/forms/FrmMebrin.h"
#include "mebrin/forms/MebrinForms.h"

namespace mebrin {
namespace {

using orv::test::PyXml;

// Runs the action on the window that the next modal call shows.
template <class W> void OnModal(std::function<void(W&)> action) {
  // A zero timer fires once an event loop runs, here the loop of the modal call made after OnModal
  // returns. So OnModal must come before the call that opens the window. The action is copied into
  // the timer's lambda because the parameter is gone by then, while the locals it captures by
  // reference must live until the window closes.
  QTimer::singleShot(0, [action] {
    auto* w = dynamic_cast<W*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    action(*w);
  });
}

QAbstractButton* ButtonNamed(QWidget& w, const char* name) {
  return w.findChild<QAbstractButton*>(name);
}

class FrmMebrin : public ::testing::Test {
protected:
  // The application object has to exist before a widget is made, and the library's windows must be
  // connected before a list can open one. The directory is named after the running test, so a
  // layout file written by one test is not read by another.
  void SetUp() override {
    orv::test::WidgetApp();
    ConnectLibraryWindows();
    Dir = orv::test::FreshTestDir(std::string("mebrin-frm-") +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
          "/";
  }
  // The entry gets the id and 1 as its key. For id 2 this is the pair {2, 1} that ActiveItem holds
  // after the selection.
  static void Add(TListMaterial& l, int32_t id, const std::string& name, int32_t kind, double t, double w) {
    TIntBaseMaterial& m = l.ListObjectMat.Add(id, 1);
    m.Name = name;
    m.Article = "A" + std::to_string(id);
    m.TypeMaterial = kind;
    m.Thickness = t;
    m.Width = w;
  }
  std::string Dir;
};

// The two entries differ in TypeMaterial, 2 and 3, and the second tab lists just the one of type
// 3. OK there must return that entry, remember tab 1 and write the layout to the file, which is
// read back once the window is closed.
TEST_F(FrmMebrin, TheSheetWindowReturnsTheChosenMaterialAndKeepsItsLayout) {
  auto list = orv::MakeIntf<TListMaterialFurn>(Dir, "/tex/", "ru", nullptr, TGetMaterialInfo(), false);
  Add(*list.Get(), 1, "Лист", 2, 16, 0);
  Add(*list.Get(), 2, "Рейка", 3, 18, 40);
  std::vector<std::string> faults;
  OnModal<TFrmUsedMaterials>([&](TFrmUsedMaterials& w) {
    faults = orv::test::LayoutFaults(&w);
    EXPECT_EQ(w.windowTitle().toStdString(), orv::TranslateStr("Используемый материал"));
    w.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(w.Grid()->model()->rowCount(), 1);
    // Every caption shows whole; a narrowed one is cut at its end.
    QHeaderView* header = w.Grid()->horizontalHeader();
    EXPECT_EQ(header->defaultAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    for (int i = 0; i < header->count(); ++i)
      if (!header->isSectionHidden(i)) EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i)) << i;
    ButtonNamed(w, "OK")->click();
  });
  orv::TIntf<orv::IMebrinerial> m = list->SelectMaterial(true);
  ASSERT_TRUE(m);
  EXPECT_EQ(list->ActiveItem, (TActiveItem{2, 1}));
  EXPECT_EQ(list->CurrentTabSet, 1);
  EXPECT_EQ(faults, std::vector<std::string>{});
  EXPECT_EQ(PyXml(list->DefaultFile(), "s = root.find('PositionTableMebrinerial')\n"
                                       "print(s.find('WindowState').text, s.find('ColumnName_Width').text)"),
            "0 280\n");
}

TEST_F(FrmMebrin, ARefusedOkKeepsTheWindowOpenAndCancelReturnsNothing) {
  // The presenter notes the messages that would be shown as dialogs, so the refusal can be
  // compared as text and no message box waits for an answer.
  orv::test::TNotingPresenter noting;
  auto list = orv::MakeIntf<TListMaterialFurn>(Dir, "/tex/", "ru", nullptr, TGetMaterialInfo(), false);
  Add(*list.Get(), 1, "Рейка", 3, 16, 0);
  bool stillOpen = false;
  OnModal<TFrmUsedMaterials>([&](TFrmUsedMaterials& w) {
    ButtonNamed(w, "OK")->click();
    stillOpen = w.isVisible();
    ButtonNamed(w, "Cancel")->click();
  });
  // Setting the tab after OnModal still works, since the action runs no earlier than the modal
  // loop in SelectMaterial. The window opens on tab 1, where the type 3 entry with width 0 is
  // listed and OK is refused.
  list->CurrentTabSet = 1;
  EXPECT_FALSE(list->SelectMaterial(true));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(noting.Shown, std::vector<std::string>{orv::TranslateStr("Ширина материала не может быть нулевой")});
}

TEST_F(FrmMebrin, TheEdgeWindowsPanelsAndTheirValues) {
  auto list = orv::MakeIntf<TListMaterialButt>(Dir, "/tex/", "ru", nullptr, TGetMaterialInfo(), false);
  Add(*list.Get(), 1, "Кромка", 2, 2, 22);
  list->ListObjectMat[0].LabelMaterial = "К";
  std::vector<std::string> faults;
  OnModal<TFrmUsedMaterials>([&](TFrmUsedMaterials& w) {
    faults = orv::test::LayoutFaults(&w);
    EXPECT_NE(w.findChild<QWidget*>("Params"), nullptr);
    EXPECT_EQ(w.findChild<QWidget*>("Panel"), nullptr);
    // The buttons are found by their translated captions, so the test does not depend on the
    // language in use. Both are clicked before OK, because the returned material carries the state
    // at that moment: not clipped, and an allowance of 0 as no number was typed.
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
      const std::string t = b->text().toStdString();
      if (t == orv::TranslateStr("отменить подрезку") || t == orv::TranslateStr("везде добавить припуск")) b->click();
    }
    ButtonNamed(w, "OK")->click();
  });
  orv::TIntf<orv::IButtMaterial> b = list->SelectMaterial(false, true);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetClipPanel(), orv::bcmNotClip);
  EXPECT_DOUBLE_EQ(b->GetAllowance(), 0);
  EXPECT_EQ(faults, std::vector<std::string>{});
}

// A base of one sheet group with two materials.
class TFakeSource : public IPickerSource {
public:
  std::vector<TPickerGroup> Groups(bool, int32_t) override { return {{1, "Корень", -1, 0}, {10, "Плиты", 1, 2}}; }
  std::vector<TPickerMaterial> Materials(const TPickerGroup& g, int32_t, bool, bool, const TMaterialOrder&) override {
    // The root group has no materials of its own; the picker gets a row only when group 10 is
    // focused.
    if (g.ID_GRM != 10) return {};
    TPickerMaterial a;
    a.ID_M = 101;
    a.ID_GRM = 10;
    a.Name = "ДСП 16";
    a.Article = "Д-16";
    a.Thickness = 16;
    return {a};
  }
  bool Connected() override { return true; }
};

TEST_F(FrmMebrin, ChangeOpensThePickerAndItsAdditionShowsInTheList) {
  // The connector is shared by the whole program, so the former one is kept and put back at the
  // end.
  const TPickerConnector old = SetPickerConnector(
      [](TListMaterial&) -> std::unique_ptr<IPickerSource> { return std::make_unique<TFakeSource>(); });
  auto list = orv::MakeIntf<TListMaterialFurn>(Dir, "/tex/", "ru", nullptr, TGetMaterialInfo(), false);
  Add(*list.Get(), 1, "Лист", 2, 16, 0);
  TUsedMaterialsWindow model(*list.Get(), TUsedMaterialsWindow::TMode::SheetChange);
  std::vector<std::string> faults;
  int rows = 0;
  OnModal<TFrmAddMaterials>([&](TFrmAddMaterials& p) {
    faults = orv::test::LayoutFaults(&p);
    // FocusGroup takes a position in the group list, not an id: 1 is the second group, "Плиты"
    // with id 10. The model is changed directly here, past the tree, so ShowModel brings the
    // controls up to date before Add is clicked.
    p.Model().FocusGroup(1);
    p.ShowModel();
    ButtonNamed(p, "Add")->click();
    rows = p.findChild<QTableView*>("Used")->model()->rowCount();
    ButtonNamed(p, "OK")->click();
  });
  EXPECT_TRUE(
      model.Change([](TListMaterial& l, int32_t tab) { return ShowAddFurn(static_cast<TListMaterialFurn&>(l), tab); }));
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(faults, std::vector<std::string>{});
  // One entry was in the list and one came from the picker, so the model has reread the list after
  // the change: row 0 is "Лист" and row 1 the added "ДСП 16".
  ASSERT_EQ(model.Rows.size(), 2u);
  EXPECT_EQ(model.CellText(1, TUsedColumn::Name), "ДСП 16");
  SetPickerConnector(old);
}

} // namespace
} // namespace mebrin
