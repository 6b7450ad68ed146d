/*
 * Runs the estimate window's logic, the price and partner-data interface, the add dialog, the
 * operations table and the user's task list against a real Firebird base copy, with no window
 * shown. The fixture EstimateRun prepares the base, settings and event queue, and its tests open W
 * in the order the window itself uses: prepare, connect, create the lists, begin, then start a
 * mode. The interface works on shared objects instead, Estimates() and TPartnerSoft, which keep
 * their connection between calls until released. Recording doubles for the host, the sheet maker
 * and the message dialogs show what the code asked of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>

#include "../support/NotingDialogPresenter.h"
#include "estimate/Un_DMEst.h"
#include "estimate/Un_EstAddItems.h"
#include "estimate/Un_EstTableOper.h"
#include "estimate/Un_EstTableSave.h"
#include "estimate/Un_Estimates.h"
#include "estimate/Un_PartnerSoft.h"
#include "estimate/Un_TasksUser.h"
#include "estimate/Un_TypeIntfEst.h"
#include "formats/NativeXml.h"
#include "furniture/Fasteners.h"
#include "support/EstimateRunSupport.h"

// The leak suppressions of the embedded engine are given once, in
// test_Un_EstLookups.cpp.

namespace estimate {
namespace {

using namespace std::chrono_literals;
using orv::test::TTestMaterialBase;
using test::One;
using test::TModelSpec;
using test::WriteModel;

// Counts messages equal to the whole text, not ones that merely contain it. The cast to int lets
// the result be compared with plain literals without mixing signed and unsigned.
int Count(const std::vector<std::string>& shown, const std::string& text) {
  return static_cast<int>(std::count(shown.begin(), shown.end(), text));
}

// A base copy with the priced-model rows, a settings folder naming it, and
// the events of the base queued for the test to pump.
class EstimateRun : public ::testing::Test {
protected:
  void SetUp() override {
    // Isql answers with the error text, so an empty answer means the script ran through.
    ASSERT_EQ(Base.Isql(test::ReadText(test::FixturePath("priced.sql"))), "");
    // Has to come before a connection is made, so that base events land in Queue and run only when
    // a test pumps it. The former dispatcher is kept for TearDown.
    OldDispatcher = stoverk::SetEventDispatcher(Queue.Dispatcher());
    Run.DirSetting = Settings.Dir();
    Run.UILanguage = "ru";
  }
  void TearDown() override {
    // W is the fixture's own object, while Estimates() is shared by the whole process and is used
    // by the interface tests. Both are released so that no connection reaches the next test, and
    // the dispatcher is put back last, when nothing here can raise events any more.
    W.EndWindow();
    W.Release();
    Estimates().Release();
    stoverk::SetEventDispatcher(OldDispatcher);
  }
  // What the window's start does before its first message.
  void Open() {
    // Run is handed over here, so a model stream or a host has to be set in it before Open is
    // called. The lists are created after connecting because they are filled from the base.
    W.Prepare(Run);
    ASSERT_TRUE(W.ConnectBase());
    W.CreateLists();
    W.BeginWindow(Run);
  }
  void OpenModel(const TModelSpec& spec) {
    // Run.ModelStream is a bare pointer to the stream Model owns. Opening a second model destroys
    // the first stream, so tests call EndWindow before they open another.
    Model = std::make_unique<orv::TMemoryStream>();
    WriteModel(*Model, spec);
    Run.ModelStream = Model.get();
    Open();
    W.StartModelMode();
  }
  std::string Connection() { return One(W.Mdm()->db1, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE"); }

  TTestMaterialBase Base;
  // Needs the file name of Base and therefore follows it. Members are destroyed in reverse order,
  // so W at the end goes before the stream, the queue and the base it works with.
  test::TSettingsFolder Settings{Base.FileName()};
  // Answers Yes to each question and keeps the shown texts. A test that needs No creates another
  // presenter, which gets the messages while it is in scope.
  orv::test::TNotingPresenter Presenter{orv::mrYes};
  test::TTaskQueue Queue;
  stoverk::TEventDispatcher OldDispatcher;
  std::unique_ptr<orv::TMemoryStream> Model;
  TVariableRunEst Run;
  TEstimates W;
};

TEST_F(EstimateRun, PricedModelReusesItsConnectionUntilTheReleaseTimerFires) {
  auto intf = orv::MakeIntf<TIntfEstimate>(Settings.Dir(), "", "ru", uintptr_t(0));
  orv::TMemoryStream s;
  WriteModel(s, {{{500, 300}}});
  // The stream arrives at its end, so pricing works only if the whole stream is copied from its
  // start; reading on from the position would find nothing.
  ASSERT_EQ(s.Position(), s.Size()) << "handed positioned at its end";
  // 0.5 m by 0.3 m is 0.15 m2, at 100 per m2 gives 15.
  EXPECT_DOUBLE_EQ(intf->GetPriceModel3D(&s), 15.0);
  EXPECT_EQ(intf->StreamData().Size(), s.Size()) << "the whole stream copied";
  EXPECT_EQ(intf->StreamData().Position(), 0);
  EXPECT_TRUE(intf->Timer().Active());
  orv::TFbDatabase& db = Estimates().Mdm()->db1;
  // Firebird gives each attachment its own number, so an equal number later proves the same
  // connection was used, and a different one proves a new connection.
  const std::string first = One(db, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");

  EXPECT_DOUBLE_EQ(intf->GetPriceModel3D(&s), 15.0) << "the estimates cleared before the second load";
  ASSERT_NE(Estimates().Mdm(), nullptr);
  EXPECT_EQ(One(Estimates().Mdm()->db1, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), first);

  // Runs the timer's action at once, without waiting for its interval.
  intf->Timer().Fire();
  EXPECT_FALSE(intf->Timer().Active());
  EXPECT_EQ(Estimates().Mdm(), nullptr);
  EXPECT_EQ(Estimates().ListEstimate(), nullptr);
  EXPECT_DOUBLE_EQ(intf->GetPriceModel3D(&s), 15.0);
  // The connection is fetched anew through Estimates(), because db refers to the module the timer
  // has released.
  EXPECT_NE(One(Estimates().Mdm()->db1, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), first);
}

// Panels of "ЛДСП 16" (width, height, x), the first with a band, and
// screws "Конфирмат" drilling a through hole into the first from above.
void WriteHardwareModel(orv::TMemoryStream& s, const std::vector<std::array<double, 3>>& panels, int screws) {
  orv::TDesigner3D ds;
  std::unique_ptr<orv::TFurnArticle> article = orv::TFurnArticle::Create(&ds);
  for (const auto& [w, h, x] : panels) {
    // CreateOwned gives the object to the model, so the bare pointers here and for the screws are
    // not deleted.
    orv::TFurnPanel* p = orv::TFurnPanel::CreateOwned(ds.Model());
    p->MakeRectangleContour(w, h);
    p->SetThickness(16);
    p->SetMaterialName("ЛДСП 16");
    p->Translate(x, 0, 0);
  }
  // Index 0 is the first panel because only panels have been added by now, so the cast holds;
  // panels must not be empty. Contour element 0 is the side along the width, which is why the band
  // measures 0.5 for a width of 500 and 0.6 for 600.
  orv::TFurnButt* band = static_cast<orv::TFurnPanel*>(ds.Model()->Objects(0))->Butts()->Add();
  band->SetElemIndex(0);
  band->SetMaterial("Кромка 2");
  for (int i = 0; i < screws; ++i) {
    orv::TFastener* f = orv::TFastener::CreateOwned(ds.Model());
    f->SetName("Конфирмат");
    // The screws sit 32 apart at x 50, 82 and 114, so all lie over the first panel; in the test
    // the second panel starts at x 1000 and is not drilled.
    f->Translate(50 + 32 * i, 50, 20);
    orv::THole* hole = f->AddHole();
    hole->SetDirection({0, 0, -1});
    hole->SetRadius(2.5);
    hole->SetDepth(10);
    hole->SetDrillMode(orv::hdmThrough);
  }
  orv::TXBS3DFile file(&ds);
  file.WriteHeader();
  orv::WriteModelDocument(file, ds, *article, "", false);
  file.SaveToStream(s);
}

struct TPricedRow {
  std::string Name;
  double Calculated, Attended, Price;
  // Quantities summed in another order may differ in the last bits.
  bool operator==(const TPricedRow& o) const {
    return Name == o.Name && std::fabs(Calculated - o.Calculated) < 1e-9 && std::fabs(Attended - o.Attended) < 1e-9 &&
           std::fabs(Price - o.Price) < 1e-9;
  }
};

// Reads the shared estimate left by the latest price call. Rows are sorted by name because their
// order in the estimate is not part of the check, so expected lists must be in byte order of the
// UTF-8 names.
std::vector<TPricedRow> PricedRows() {
  std::vector<TPricedRow> rows;
  TListEstimateObject& mats = Estimates().Current()->ListObjectMat();
  for (int32_t i = 0; i < mats.Count(); ++i) {
    const TEstimateObject& m = mats.Items(i);
    rows.push_back({m.Name(), m.CountByCalcul(), m.CountByAttend(), m.PriceEstimate()});
  }
  std::sort(rows.begin(), rows.end(), [](const TPricedRow& a, const TPricedRow& b) { return a.Name < b.Name; });
  return rows;
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of TPricedRow;
// without it a failure would print raw bytes.
void PrintTo(const TPricedRow& r, std::ostream* os) {
  *os << r.Name << " " << r.Calculated << " + " << r.Attended << " = " << r.Price;
}

TEST_F(EstimateRun, PricedHardwareModelsGiveTheirOwnRowsCallAfterCall) {
  ASSERT_EQ(Base.Isql(test::ReadText(test::FixturePath("priced_hardware.sql"))), "");
  auto intf = orv::MakeIntf<TIntfEstimate>(Settings.Dir(), "", "ru", uintptr_t(0));
  // 0.15 + 0.08 m² at 100, two screws at 5 with four caps at 1; the band is
  // no base material and has no price.
  orv::TMemoryStream first, edited;
  WriteHardwareModel(first, {{500, 300, 0}, {400, 200, 1000}}, 2);
  const std::vector<TPricedRow> firstRows = {
      {"Заглушка", 0, 4, 4}, {"Конфирмат", 2, 0, 10}, {"Кромка 2", 0.5, 0, 0}, {"ЛДСП 16", 0.23, 0, 23}};
  // The first panel wider, a third screw, the second panel gone.
  WriteHardwareModel(edited, {{600, 300, 0}}, 3);
  const std::vector<TPricedRow> editedRows = {
      {"Заглушка", 0, 6, 6}, {"Конфирмат", 3, 0, 15}, {"Кромка 2", 0.6, 0, 0}, {"ЛДСП 16", 0.18, 0, 18}};
  // 23 for 0.23 m2 of board, 10 for two screws and 4 for their caps make 37. The edited model
  // gives 18 + 15 + 6 = 39. Swapping the two back and forth shows that no row or quantity of the
  // former model stays in the shared estimate, with or without a timer release in between.
  EXPECT_DOUBLE_EQ(intf->GetPriceModel3D(&first), 37.0);
  EXPECT_EQ(PricedRows(), firstRows);
  EXPECT_DOUBLE_EQ(intf->GetPriceModel3D(&first), 37.0) << "the same model again";
  EXPECT_EQ(PricedRows(), firstRows);
  EXPECT_DOUBLE_EQ(intf->GetPriceModel3D(&edited), 39.0) << "the edited model, within the reuse window";
  EXPECT_EQ(PricedRows(), editedRows);
  EXPECT_DOUBLE_EQ(intf->GetPriceModel3D(&first), 37.0) << "and back";
  EXPECT_EQ(PricedRows(), firstRows);
  intf->Timer().Fire();
  EXPECT_DOUBLE_EQ(intf->GetPriceModel3D(&edited), 39.0) << "the edited model priced afresh";
  EXPECT_EQ(PricedRows(), editedRows);
}

TEST_F(EstimateRun, PricedModelWithoutABaseIsZero) {
  // The settings name a base file that does not exist, and the presenter answers No, so the
  // connection fails and the price is 0 instead of an exception.
  test::TSettingsFolder none(Settings.File("missing.fdb"));
  orv::test::TNotingPresenter noting{orv::mrNo};
  auto intf = orv::MakeIntf<TIntfEstimate>(none.Dir(), "", "ru", uintptr_t(0));
  orv::TMemoryStream s;
  WriteModel(s, {{{500, 300}}});
  EXPECT_EQ(intf->GetPriceModel3D(&s), 0.0);
  EXPECT_FALSE(noting.Shown.empty()) << "the connection says why";
  // Without windows the window answers false and writes nothing back.
  EXPECT_FALSE(intf->ShowForm());
  std::string data = "x";
  intf->GetEstimateData(data);
  EXPECT_EQ(data, "");
}

TEST_F(EstimateRun, ModelModeTakesTheSavedEstimateAndTheModelsArticle) {
  OpenModel({{{500, 300}}});
  TEstimate& first = *W.Current();
  EXPECT_DOUBLE_EQ(first.PriceCosts(), 15.0);
  EXPECT_TRUE(Presenter.Shown.empty());
  auto* mat = first.GetMaterialByName("ЛДСП 16", "");
  ASSERT_NE(mat, nullptr);
  // The hand count, the order count and the old product name are what the saved text carries into
  // the second session. There the first two must survive, while the name must give way to the
  // model's "Комод".
  first.SetCountHandObject(*mat, 2);
  first.SetOrderCount(4);
  first.SetProductName("Старое");
  W.WriteEstimateToModel();
  // SaveEst is read after WriteEstimateToModel, here and at the end of the test; then the text can
  // be handed to the next model. References such as first and mat end with EndWindow and are not
  // used beyond it.
  const std::string saved = W.SaveEst();
  W.EndWindow();

  TModelSpec spec{{{500, 300}}};
  spec.Code = "К-12";
  spec.Name = "Комод";
  spec.Order = "З-5";
  spec.Estimate = saved;
  OpenModel(spec);
  const TEstimate& e = *W.Current();
  EXPECT_EQ(e.OrderCount(), 4) << "from the saved estimate";
  EXPECT_EQ(e.ProductArticle(), "К-12") << "from the model";
  EXPECT_EQ(e.ProductName(), "Комод");
  EXPECT_EQ(e.OrderName(), "З-5");
  EXPECT_EQ(Count(Presenter.Shown, "Учтена сохраненная ранее смета"), 1);
  ASSERT_TRUE(e.HasDataCountHand());
  EXPECT_NEAR(e.GetMaterialByName("ЛДСП 16", "")->CountHand(), 2, 1e-9);
  EXPECT_EQ(Model->Position(), 0) << "the stream rewound";

  // Closing asks while hand counts are there; No keeps the window.
  {
    // This presenter replaces the fixture's for the block only, so its list holds just the closing
    // question, and its No makes CanCancel answer false.
    orv::test::TNotingPresenter no{orv::mrNo};
    EXPECT_FALSE(W.CanCancel());
    EXPECT_EQ(no.Shown, std::vector<std::string>{"Данные, введенные пользователем, могут быть потеряны. Продолжить?"});
  }
  W.WriteEstimateToModel();
  orv::TNativeXml doc;
  doc.ReadFromString(W.SaveEst());
  EXPECT_EQ(doc.Root().Name(), "Estimate");
}

TEST_F(EstimateRun, HeaderCountAndCoefficientEdits) {
  OpenModel({{{500, 300}}});
  // Header fields are addressed by number, 1 for the order name and 4 for the customer. Blanks
  // around the text are cut off.
  W.SetHeaderText(1, "  З-7 ");
  W.SetHeaderText(4, "Иванов");
  EXPECT_EQ(W.Current()->OrderName(), "З-7");
  EXPECT_EQ(W.Current()->CustomerName(), "Иванов");
  struct Case {
    const char* Text;
    const char* Shown;
  } cases[] = {{"3", "3"}, {"", "3"}, {"0", "3"}, {"abc", "3"}, {"-2", "3"}, {" 5 ", "5"}};
  // The cases build on each other: "3" is accepted first, and each refused entry must then answer
  // with that 3 and leave the estimate at it. Only whole numbers above zero get through, with
  // blanks around them allowed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(W.SetOrderCountText(c.Text), c.Shown);
    EXPECT_EQ(std::to_string(W.Current()->OrderCount()), c.Shown);
  }
  // Five products at 15 each.
  EXPECT_DOUBLE_EQ(W.Current()->PriceCosts(), 75.0);
  EXPECT_EQ(W.SetCoefText(""), "1");
  EXPECT_EQ(W.SetCoefText("0"), "1");
  // The decimal comma is accepted and shown again as typed, and the estimate holds 1.5. Refused
  // entries before it fell back to the coefficient in force, 1.
  EXPECT_EQ(W.SetCoefText("1,5"), "1,5");
  EXPECT_DOUBLE_EQ(W.Current()->HandCoefSeria(), 1.5);
  W.SetHandCoefMode(false);
  EXPECT_TRUE(W.Current()->AutoCoefSeria());
}

TEST_F(EstimateRun, ExportToXmlWritesTheOrderAndTheRoundedMaterials) {
  TModelSpec spec{{{500, 300}, {333, 333}}};
  spec.Code = "К-1";
  spec.Name = "Шкаф";
  OpenModel(spec);
  W.SetHeaderText(4, "Петров");
  W.SetOrderCountText("3");
  const std::string file = Settings.File("order.xml");
  // The count is 0.260889 * 3 = 0.782667, and the sum 78.2667 is rounded to 78.27. The date is
  // checked by its length of 19 alone, because its text changes with the clock.
  W.ExportOrderXml(file);
  const std::string out =
      test::PyXml(file, "o = root.find('Order')\n"
                        "print(root.tag, [c.tag for c in root], [c.tag for c in o])\n"
                        "print([o.find(n).text for n in ('Order_Count', 'Product_Name', 'Product_Article', "
                        "'Customer_Name')])\n"
                        "print(len(o.find('Order_Date').text))\n"
                        "m = root.find('Materials/Material')\n"
                        "print([m.find(n).text for n in ('Name', 'Price', 'Count', 'Summa')])");
  // 0.15 + 0.110889 m2 for each of 3 products; the price digits are 2.
  EXPECT_EQ(out, "Document ['Order', 'Materials'] ['Order_Date', 'Order_Name', 'Order_Count', 'Product_Name', "
                 "'Product_Article', 'Customer_Name']\n"
                 "['3', 'Шкаф', 'К-1', 'Петров']\n"
                 "19\n"
                 "['ЛДСП 16', '100', '0.782667', '78.27']\n");
}

TEST_F(EstimateRun, FileModeCountsEachFileOnceAndKeepsCountsOverARecalculation) {
  OpenModel({{{500, 300}}});
  const std::string a = Settings.File("a.est"), b = Settings.File("b.est"), bad = Settings.File("bad.est");
  W.SaveEstimateAs(a);
  W.EndWindow();
  OpenModel({{{500, 300}, {500, 300}}});
  W.SaveEstimateAs(b);
  test::WriteText(bad, "<Document><Other/></Document>");

  // The first file costs 15 and the second, with two such panels, 30. Opening a again adds no row
  // but raises its count to 2, so both rows come to 30 and the total to 60. The model open before
  // does not enter the total.
  W.OpenEstimateFiles({a, b});
  W.OpenEstimateFiles({a});
  EXPECT_EQ(W.Mode(), TModeEstimate::meFileEstimate);
  std::vector<TEstimateGridRow> rows = W.GridRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].FileName, a);
  EXPECT_EQ(rows[0].Count, 2);
  EXPECT_EQ(rows[1].Count, 1);
  EXPECT_DOUBLE_EQ(rows[0].SumPrice, 30.0);
  EXPECT_DOUBLE_EQ(W.ListEstimate()->Items(0).PriceCosts(), rows[0].SumPrice + rows[1].SumPrice);
  EXPECT_TRUE(W.CanRecalcEstimates());

  // A file that cannot be read is reported once and leaves the rows already loaded as they were.
  W.OpenEstimateFiles({bad});
  EXPECT_EQ(Count(Presenter.Shown, "Ошибка в структуре файла " + bad), 1);
  EXPECT_EQ(W.GridRows().size(), 2u);

  for (const char* text : {"0", "abc", "-1", ""})
    EXPECT_FALSE(W.SetFileCount(0, text)) << text;
  EXPECT_EQ(W.GridRows()[0].Count, 2);
  // Three times 30 is 90, and the total follows at once. The refused texts before it left the
  // count of the first row at 2.
  EXPECT_TRUE(W.SetFileCount(1, "3"));
  EXPECT_DOUBLE_EQ(W.ListEstimate()->Items(0).PriceCosts(), 30.0 + 90.0);

  // Items(0) holds the total of all files, so grid row n belongs to Items(n + 1): row 1 shows
  // Items(2) and row 0 shows Items(1).
  W.ShowFileEstimate(1);
  EXPECT_EQ(W.Current(), &W.ListEstimate()->Items(2));
  W.FocusRow(0);
  EXPECT_EQ(W.Current(), &W.ListEstimate()->Items(1)) << "the focused file's estimate follows the focus";
  W.ShowAllEstimate();
  EXPECT_EQ(W.Current(), &W.ListEstimate()->Items(0));

  // Called directly in place of an event from the base. It only marks the window; the files are
  // loaded again by RecalculateAfterBaseChange, which also clears the mark.
  W.EventUpdateEstimate();
  EXPECT_TRUE(W.BaseChanged());
  EXPECT_TRUE(W.RecalculateAfterBaseChange());
  EXPECT_FALSE(W.BaseChanged());
  // GridRows returns a copy, so the rows have to be fetched again after the reload.
  rows = W.GridRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Count, 2) << "reloaded with the count it had";
  EXPECT_EQ(rows[1].Count, 3);

  EXPECT_TRUE(W.DeleteFile(0));
  EXPECT_EQ(Count(Presenter.Shown, "Удалить из расчетов файл \"" + a + "\"?"), 1);
  EXPECT_EQ(W.GridRows().size(), 1u);
  EXPECT_TRUE(W.DeleteAllFiles());
  EXPECT_TRUE(W.GridRows().empty());
  EXPECT_EQ(W.Mode(), TModeEstimate::meEstimate);
}

TEST_F(EstimateRun, TheMaterialTablesOfTheLoadedFilesGoOntoOneSheetOfTheHost) {
  OpenModel({{{500, 300}}});
  const std::string a = Settings.File("a.est"), empty = Settings.File("empty.est");
  W.SaveEstimateAs(a);
  W.EndWindow();
  // A model without panels gives an estimate file with no materials, whose table has to vanish
  // from the sheet later.
  OpenModel({});
  W.SaveEstimateAs(empty);
  EXPECT_FALSE(W.HasSheetMaker());
  EXPECT_FALSE(W.SaveMaterialTablesOfFiles()) << "nothing without the host's sheet maker";
  W.EndWindow();

  auto host = orv::MakeIntf<test::TRecordingHost>(Settings.Dir());
  host->SheetMaker = orv::MakeIntf<test::TRecordingSheetMaker>();
  Run.OrvelMaker = orv::TIntf<orv::IOrvelEstimateInterface>(host.Get());
  // The host now has two holders, the local variable and Run.OrvelMaker; this counts the reference
  // for the second.
  host->AddRef();
  OpenModel({});
  ASSERT_TRUE(W.HasSheetMaker());
  W.OpenEstimateFiles({a, empty});
  ASSERT_TRUE(W.SaveMaterialTablesOfFiles());
  std::vector<std::string> calls;
  // Leaves out the calls that fill cells, captions and columns, so that the comparison is about
  // sheets and tables alone.
  for (const std::string& c : *host->SheetMaker->Log)
    if (c.rfind("SetCells", 0) != 0 && c.rfind("MergeCells", 0) != 0 && c.rfind("Caption", 0) != 0 &&
        c.rfind("Header", 0) != 0 && c.rfind("SetColCount", 0) != 0)
      calls.push_back(c);
  // Both files start a table on the one sheet, but the second has no rows and is deleted by its
  // index, 1, before the sheet is drawn. The title starts with an underscore because the product
  // name in front of it is blank.
  EXPECT_EQ(calls, (std::vector<std::string>{"NewSheet(_Расчет стоимости заказа)", "SetHorizOrientation(true)",
                                             "NewTable", "NewTable", "DeleteTable(1)", "DrawSheet"}));
}

TEST_F(EstimateRun, ProjectModeLoadsModelsAndDrawingsAndLeavesOutWhatCannotBePriced) {
  auto host = orv::MakeIntf<test::TRecordingHost>(Settings.Dir());
  host->LdwModel = {{{500, 300}}};
  // The four entries cover a model that can be priced, a drawing the host converts, a file type
  // that cannot be opened and a model without content. Only the first two become rows, and the
  // other two each give one message.
  host->ProjectText = test::ProjectText({{"Стол.b3d", 2}, {"План.LDW", 1}, {"Схема.dxf", 1}, {"Пусто.b3d", 1}});
  test::WriteModelFile(Settings.File("Стол.b3d"), {{{500, 300}}});
  test::WriteModelFile(Settings.File("Пусто.b3d"), {});
  // The project lists only files that exist; the drawing is the host's to
  // convert.
  test::WriteText(Settings.File("План.LDW"), "drawing");
  test::WriteText(Settings.File("Схема.dxf"), "0\nEOF\n");
  // Has to be set before Open, which passes Run to the window; the project text and the converted
  // drawing both come from this host.
  Run.OrvelMaker = orv::TIntf<orv::IOrvelEstimateInterface>(host.Get());
  host->AddRef();
  Open();
  W.StartModelMode();
  ASSERT_TRUE(W.OpenProject());
  EXPECT_EQ(W.Mode(), TModeEstimate::meFileProject);
  const std::vector<TEstimateGridRow> rows = W.GridRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].FileName, Settings.File("Стол.b3d"));
  EXPECT_EQ(rows[0].Count, 2);
  EXPECT_EQ(rows[1].FileName, Settings.File("План.LDW"));
  EXPECT_EQ(rows[1].Count, 1);
  EXPECT_EQ(host->Converted, std::vector<std::string>{Settings.File("План.LDW")});
  EXPECT_EQ(Count(Presenter.Shown, "Невозможно открыть файл \"" + Settings.File("Схема.dxf") +
                                       "\".\rФайл отсутствует или занят другим приложением"),
            1);
  EXPECT_EQ(Count(Presenter.Shown, "Файл \"" + Settings.File("Пусто.b3d") + "\" не содержит модель"), 1);
  // Two tables at 15 and one converted drawing at 15 give 45.
  EXPECT_DOUBLE_EQ(W.ListEstimate()->Items(0).PriceCosts(), 45.0);
  EXPECT_FALSE(W.CountEditable());
}

TEST_F(EstimateRun, AChangeOfTheBaseByAnotherConnectionMarksTheOpenWindow) {
  OpenModel({{{500, 300}}});
  int marked = 0;
  W.OnBaseChanged = [&] { ++marked; };
  // A second connection to the same base file plays another user, since the window has to hear
  // changes it did not make itself.
  auto other = std::make_unique<stoverk::Tmdm>();
  stoverk::TBaseOption o;
  o.SetBaseName(Base.FileName());
  ASSERT_TRUE(other->ConnectionBase(o, false));
  // Several tables can share an event number, so the search posts for the first match and stops.
  // Firebird delivers events when the transaction commits, so without the commit nothing would
  // arrive.
  const auto post = [&](int32_t number) {
    for (int32_t k = 0; k < stoverk::BaseTableCount; ++k) {
      const auto kind = static_cast<stoverk::TBaseTable>(k);
      if (stoverk::BaseTableLockNumber(kind) != number) continue;
      EXPECT_TRUE(stoverk::PostChange(*other, kind));
      other->tr2.Commit();
      return;
    }
    ADD_FAILURE() << "no table of event " << number;
  };
  post(7);
  // Event 7 goes first and is given half a second to arrive, since silence can only be shown by
  // waiting. Event 4 then has up to five seconds, but the wait ends as soon as its task is queued.
  EXPECT_FALSE(Queue.WaitForTask(500ms));
  Queue.Pump();
  EXPECT_EQ(marked, 0) << "output-form tables are not heard";
  EXPECT_FALSE(W.BaseChanged());
  post(4);
  ASSERT_TRUE(Queue.WaitForTask(5s));
  // The callback runs here, on the test's thread; until the queue is pumped the counter does not
  // move.
  Queue.Pump();
  EXPECT_EQ(marked, 1);
  EXPECT_TRUE(W.BaseChanged());
}

TEST(DMEst, TheFirstSixEventsCallEveryMarkerInOrder) {
  stoverk::Tmdm mdm;
  // No base is connected: the test passes event names straight to the handler.
  TdmEst dm(mdm, nullptr);
  std::string calls;
  dm.OnUpdateEstimate = [&] { calls += 'E'; };
  dm.OnUpdatePriceMaterial = [&] { calls += 'M'; };
  dm.OnUpdatePriceOperation = [&] { calls += 'O'; };
  dm.OnUpdatePriceCosts = [&] { calls += 'C'; };
  struct Case {
    const char* Name;
    const char* Calls;
  } cases[] = {
      {"REFRESH_TABLE_1", "EMOC"}, {"REFRESH_TABLE_6", "EMOC"}, {"REFRESH_TABLE_7", ""},  {"REFRESH_TABLE_9", ""},
      {"REFRESH_TABLE_", ""},      {"REFRESH_TABLE_x", ""},     {"REFRESH_TABLE_66", ""}, {"OTHER_1", ""}};
  for (const Case& c : cases) {
    calls.clear();
    dm.dbEventAlerterEventAlert(c.Name, 1);
    EXPECT_EQ(calls, c.Calls) << c.Name;
  }
  EXPECT_EQ(dm.dbEventAlerter().Names().size(), 6u);
}

TEST(TasksUser, ParametersSplitAtBlanksWithQuotesGrouping) {
  struct Case {
    const char* Text;
    // Quotes group blanks and may begin inside a word, so c"d e" becomes one argument. A doubled
    // quote within quotes stands for a quote character, and an empty pair still yields one empty
    // argument. The semicolon has no special meaning.
    std::vector<std::string> Args;
  } cases[] = {{"\"Заказ 7\" --x", {"Заказ 7", "--x"}},   {"  a   b ", {"a", "b"}},     {"", {}}, {"\"\"", {""}},
               {"\"a\"\"b\" c\"d e\"", {"a\"b", "cd e"}}, {"x;rm -rf", {"x;rm", "-rf"}}};
  for (const Case& c : cases)
    EXPECT_EQ(SplitTaskParameters(c.Text), c.Args) << c.Text;
  // The hint joins the program and its parameters as typed, quotes included, and leaves out the
  // task's name.
  EXPECT_EQ(TaskHint({"/usr/bin/arc", "\"Заказ 7\" --x", "Архив"}), "/usr/bin/arc \"Заказ 7\" --x");
}

TEST(TasksUser, AToolStartsWithExactlyItsArgumentsAndNoShell) {
  test::TSettingsFolder dir("");
  const std::string out = dir.File("args.txt");
  const std::string program = dir.File("record.sh");
  // The script writes to a temporary name and renames it when done, so the file the test waits for
  // appears only with its full content.
  test::WriteText(program, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + out + ".tmp'\nmv '" +
                               out + ".tmp' '" + out + "'\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  // "$HOME" must arrive as these five characters; a shell in between would have replaced it with a
  // path.
  ASSERT_TRUE(StartTaskUser({program, "\"Заказ 7\" --x $HOME", "Архив"}));
  // The tool runs on its own after StartTaskUser returns, so its result is polled for, up to 200
  // times 20 ms, or about four seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(test::ReadText(out), "[Заказ 7]\n[--x]\n[$HOME]\n");

  orv::test::TNotingPresenter noting;
  EXPECT_FALSE(StartTaskUser({dir.File("none"), "", "Нет"}));
  ASSERT_EQ(noting.Shown.size(), 1u);
  EXPECT_NE(noting.Shown[0].find(dir.File("none")), std::string::npos);
}

TEST(TasksUser, TheListIsItsOwnNodeOfTheSettingsFile) {
  test::TSettingsFolder dir("");
  const std::string file = dir.File("EstimateSettings.xml");
  test::WriteText(file,
                  "<Settings><Options><Decimal_Price>3</Decimal_Price></Options>"
                  "<ListCustomTask><CustomTask><FileName>old</FileName></CustomTask></ListCustomTask></Settings>");
  TListTasksUser list;
  list.LoadFromFile(file);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0).FileName, "old");
  list.Clear();
  list.Add({"/bin/a", "-x", "A"});
  list.Add({"/bin/b", "", "B"});
  // Replaces the "ListCustomTask" node alone: "Options" must still be there afterwards, and the
  // old task must be gone. Python reports an element without text as None, as seen for the second
  // task's parameters.
  list.SaveToFile(file);
  EXPECT_EQ(test::PyXml(file, "print([c.tag for c in root])\n"
                              "print([[t.find(n).text for n in ('FileName', 'Parameters', 'TaskName')] "
                              "for t in root.find('ListCustomTask')])"),
            "['Options', 'ListCustomTask']\n[['/bin/a', '-x', 'A'], ['/bin/b', None, 'B']]\n");
  TListTasksUser back;
  back.LoadFromFile(file);
  EXPECT_EQ(back.List(), list.List());
  test::WriteText(file, "not xml");
  // The list held two tasks before, so a count of 0 shows that loading clears it even when the
  // file cannot be parsed.
  back.LoadFromFile(file);
  EXPECT_EQ(back.Count(), 0);
}

} // namespace
} // namespace estimate

namespace estimate {
namespace {

// A model document whose "ModelInfo" lists the panels as one product.
void WritePartnerStream(orv::TMemoryStream& s, bool withInfo) {
  orv::TDesigner3D ds;
  // The product entry below refers to the panel by UID, so the panel is created with a known one.
  // The article position "12" is what the operations table is later asked for.
  orv::TFurnPanel* p = orv::TFurnPanel::CreateOwnedID(ds.Model(), 5);
  p->MakeRectangleContour(500, 300);
  p->SetThickness(16);
  p->SetMaterialName("ЛДСП 16");
  p->SetArtPos("12");
  orv::TXBS3DFile file(&ds);
  file.WriteHeader();
  file.SaveList(ds.Model(), file.ModelNode());
  if (withInfo) {
    orv::TXBSNode* info = file.FindOrCreate("ModelInfo");
    info->WriteString("FurnInfoName", "Шкаф");
    orv::TXBSNode* n = info->NodeNew("ObjectInfo");
    n->WriteInteger("ObjectUID", p->UID());
    // Two pieces of the panel, each 0.15 m2, account for the material quantity of 0.3 in the
    // partner data.
    n->WriteInteger("PositionCount", 2);
    n->WriteString("ObjectFullName", "Боковина");
    n->NodeNew("DrilledHoleList");
  }
  file.SaveToStream(s);
}

// Joins each child's element name with its name field, so that one comparison covers the kind, the
// name and the order of the entries.
std::vector<std::string> Names(orv::TXmlNode list) {
  std::vector<std::string> out;
  for (orv::TXmlNode n : list.Children())
    out.push_back(n.Name() + ":" + n.ReadString("Наименование"));
  return out;
}

TEST_F(EstimateRun, PartnerDataGivesTheProductsOperationsAndMaterials) {
  ASSERT_EQ(
      Base.Isql("INSERT INTO OPERATION (ID_O, ID_GRO, NAME_OPER, ID_PM, ID_CP, OUTPUT_NORM) "
                "VALUES (10, 2, 'Упаковка', 5, 1, 1);\n"
                "INSERT INTO OPERATION (ID_O, ID_GRO, NAME_OPER, ID_PM, ID_CP, OUTPUT_NORM) "
                "VALUES (11, 2, 'Маркировка', 5, 1, 1);\n"
                "INSERT INTO GROUP_OPERATION (ID_GRO, NAME_GROUP, ENTRY, TYPE_GROUP) VALUES (5, 'Работы', 1, 0);\n"
                "INSERT INTO OPERATION (ID_O, ID_GRO, NAME_OPER, ID_CP) VALUES (12, 5, 'Распил', 1);\n"
                "INSERT INTO ATTEND_OPER_MAT (ID_M, ID_O, ATT_OUT_NORM, COUNT_ATT) VALUES (100, 12, 0.5, 1);\n"
                "COMMIT;"),
      "");
  auto intf = orv::MakeIntf<TIntfEstimate>(Settings.Dir(), "", "ru", uintptr_t(0));
  orv::TMemoryStream s;
  WritePartnerStream(s, true);
  std::string xml;
  // This call lists the operations "Упаковка" and "Маркировка" from the base and leaves the
  // material nodes empty. GetPartnerSoftData, called later, gives the operation that attends the
  // panel's material and the material itself.
  intf->GetPartnerSoftDataOper(&s, xml);
  ASSERT_FALSE(xml.empty());
  orv::TNativeXml doc;
  doc.ReadFromString(xml);
  EXPECT_EQ(doc.Root().Name(), "PSDataExchange");
  EXPECT_EQ(Names(doc.Root().NodeByName("Opers")),
            (std::vector<std::string>{"СдельнаяОперация:Упаковка", "СдельнаяОперация:Маркировка"}));
  EXPECT_TRUE(doc.Root().NodeByName("Materials").Children().empty());
  EXPECT_TRUE(doc.Root().NodeByName("Material").Children().empty());
  const std::string connection = One(TPartnerSoft::Mdm()->db1, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");

  intf->GetPartnerSoftData(&s, xml);
  // The connection belongs to TPartnerSoft and not to one call, so the second call must find it
  // still open.
  EXPECT_EQ(One(TPartnerSoft::Mdm()->db1, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), connection);
  ASSERT_EQ(TPartnerSoft::KeptList()->Count(), 2) << "the list cleared before the second call";
  doc.ReadFromString(xml);
  EXPECT_EQ(Names(doc.Root().NodeByName("Opers")), (std::vector<std::string>{"СдельнаяОперация:Распил"}));
  EXPECT_EQ(doc.Root().NodeByName("Material").ReadString("Наименование"), "ЛДСП 16");
  EXPECT_EQ(doc.Root().NodeByName("Material").ReadString("ID"), "100");
  EXPECT_EQ(doc.Root().NodeByName("Material").ReadString("Количество"), "0.3") << "two of 0.15 m2";

  // The operations table of the product through the host's sheet maker.
  auto host = orv::MakeIntf<test::TRecordingHost>(Settings.Dir());
  host->SheetMaker = orv::MakeIntf<test::TRecordingSheetMaker>();
  intf->SetOrvelMaker(host.Get());
  orv::TIntf<orv::IOrvQueryable> sheet;
  intf->GetOperationTable("9", sheet.Out());
  EXPECT_FALSE(sheet);
  EXPECT_TRUE(host->SheetMaker->Log->empty()) << "no product of that article, no sheet";
  // The table is built from the products kept by the latest data call, so GetPartnerSoftData has
  // to come first. An unknown article leaves the result empty and starts no sheet.
  intf->GetOperationTable("12", sheet.Out());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(host->SheetMaker->Log->front(), "NewSheet(Боковина_Таблица операций)");
  EXPECT_EQ((*host->SheetMaker->Log)[2], "Caption(Список операций для панели Боковина)");

  orv::TMemoryStream none;
  WritePartnerStream(none, false);
  intf->GetPartnerSoftData(&none, xml);
  EXPECT_EQ(xml, "") << "no product";
  intf->FreeData();
  EXPECT_EQ(TPartnerSoft::Mdm(), nullptr);
  // sheet still held the earlier table, so its being empty afterwards shows that the call resets
  // the result as well as finding no product.
  intf->GetOperationTable("12", sheet.Out());
  EXPECT_FALSE(sheet) << "nothing kept after FreeData";

  test::TSettingsFolder missing(Settings.File("missing.fdb"));
  orv::test::TNotingPresenter noting{orv::mrNo};
  auto other = orv::MakeIntf<TIntfEstimate>(missing.Dir(), "", "ru", uintptr_t(0));
  other->GetPartnerSoftData(&s, xml);
  EXPECT_EQ(xml, "") << "no base";
  // TPartnerSoft keeps its state beyond the life of the interfaces, and TearDown does not touch
  // it, so it is released here.
  TPartnerSoft::FreeData();
}

} // namespace
} // namespace estimate

namespace estimate {
namespace {

// Keeps the calls that start, delete or draw a sheet or table, and drops the rest, so the tests do
// not depend on cell contents.
std::vector<std::string> SheetCalls(const test::TRecordingSheetMaker& maker) {
  std::vector<std::string> out;
  for (const std::string& c : *maker.Log)
    if (c.rfind("NewSheet", 0) == 0 || c == "NewTable" || c.rfind("DeleteTable", 0) == 0 || c == "DrawSheet")
      out.push_back(c);
  return out;
}

TEST_F(EstimateRun, OutputFormTablesGoOntoSheetsOrIntoOneWorkbook) {
  auto host = orv::MakeIntf<test::TRecordingHost>(Settings.Dir());
  host->SheetMaker = orv::MakeIntf<test::TRecordingSheetMaker>();
  Run.OrvelMaker = orv::TIntf<orv::IOrvelEstimateInterface>(host.Get());
  host->AddRef();
  TModelSpec spec{{{500, 300}}};
  spec.Name = "Шкаф";
  OpenModel(spec);
  std::vector<TTableOutForm> tables = LoadTablesOutForm(*W.Mdm());
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[0].Type, 1);
  EXPECT_EQ(tables[0].Name, "Общая");
  EXPECT_EQ(tables[0].Classes, "M0 ");
  EXPECT_EQ(tables[0].SheetName(), "Общая Мат");
  EXPECT_EQ(tables[2].SheetName(), "Общая Зат");

  TTableSaveChoice choice;
  choice.SaveAllDifferentFile = true;
  // The selection is given in reverse on purpose: saving puts it into the order of the table list,
  // and it does so in the choice passed in.
  choice.ListSelect = {tables[1].ID, tables[0].ID};
  ASSERT_TRUE(SaveTablesToSheets(*W.Current(), tables, choice, W.Options()));
  EXPECT_EQ(choice.ListSelect, (std::vector<int32_t>{tables[0].ID, tables[1].ID})) << "in the list's order";
  // One sheet is drawn for each table. The operations table turns out empty and is deleted, yet
  // its sheet is still drawn.
  EXPECT_EQ(
      SheetCalls(*host->SheetMaker.Get()),
      (std::vector<std::string>{"NewSheet(Шкаф_Таблицы материалов_Общая)", "NewTable", "DrawSheet",
                                "NewSheet(Шкаф_Таблицы операций_Общая)", "NewTable", "DeleteTable(0)", "DrawSheet"}));

  host->SheetMaker->Log->clear();
  // No material has the class "M9 ", so the second table stays empty. With a single sheet for all
  // tables it is the one at index 1 that gets deleted.
  std::vector<TTableOutForm> withEmpty = {tables[0], {99, 1, "Пусто", "П", "M9 "}};
  choice.SaveAllDifferentFile = false;
  choice.ListSelect = {tables[0].ID, 99};
  ASSERT_TRUE(SaveTablesToSheets(*W.Current(), withEmpty, choice, W.Options()));
  EXPECT_EQ(SheetCalls(*host->SheetMaker.Get()),
            (std::vector<std::string>{"NewSheet(Шкаф_Расчет стоимости заказа)", "NewTable", "NewTable",
                                      "DeleteTable(1)", "DrawSheet"}));

  const std::string file = Settings.File("EstimateSettings.xml");
  test::WriteText(file, "<Settings><TableCustomer><Customer><Name>А</Name></Customer></TableCustomer>"
                        "<TablesOutForm><Old/></TablesOutForm></Settings>");
  // Writes its own "TablesOutForm" node in place of the old one and leaves "TableCustomer" alone;
  // the false flag is stored as "N".
  choice.SaveToFile(file);
  EXPECT_EQ(test::PyXml(file, "print([c.tag for c in root])\n"
                              "t = root.find('TablesOutForm')\n"
                              "print([c.tag for c in t], t.find('SaveAllDifferentFile').text,\n"
                              "  [x.find('ID_Table').text for x in t.find('ListTable')])"),
            "['TableCustomer', 'TablesOutForm']\n['SaveAllDifferentFile', 'ListTable'] N ['" +
                std::to_string(tables[0].ID) + "', '99']\n");
  TTableSaveChoice back;
  back.LoadFromFile(file);
  EXPECT_EQ(back.ListSelect, choice.ListSelect);

  const std::string xls = Settings.File("tables.xls");
  choice.ListSelect = {};
  EXPECT_FALSE(SaveTablesToWorkbook(*W.Current(), tables, choice, xls, W.Options()));
  EXPECT_FALSE(std::filesystem::exists(xls)) << "no workbook without sheets";
  // Again given in reverse; the sheets of the workbook come out in the list's order, materials
  // before costs.
  choice.ListSelect = {tables[2].ID, tables[0].ID};
  ASSERT_TRUE(SaveTablesToWorkbook(*W.Current(), tables, choice, xls, W.Options()));
  const std::string script = Settings.File("read.py");
  test::WriteText(script, "import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                          "print([s.name for s in b.sheets()], b.sheet_by_index(0).cell(0, 0).value[:6])\n");
  // Error output is merged in, so if Python or its module fails, the reason appears in the failed
  // comparison.
  EXPECT_EQ(orv::test::RunCommand("/usr/bin/python3 '" + script + "' '" + xls + "' 2>&1"),
            "['Общая Мат', 'Общая Зат'] Расчет\n");

  // Without the host's sheet maker nothing is written.
  W.Options().NullInterface();
  EXPECT_FALSE(SaveTablesToSheets(*W.Current(), tables, choice, W.Options()));
}

} // namespace
} // namespace estimate

namespace estimate {
namespace {

TEST_F(EstimateRun, TheAddDialogsWorkChoosesBaseItemsAndAddsThemOnOk) {
  ASSERT_EQ(Base.Isql("INSERT INTO GROUP_MATERIAL (ID_GRM, NAME_GROUP, ENTRY, ID_TM) VALUES (4, 'Кромки', 3, 3);\n"
                      "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, ARTICLE, COEF_EXC, PRICE) "
                      "VALUES (101, 4, 'Кромка 2', 'К-2', 1, 3);\n"
                      "INSERT INTO MATERIAL (ID_M, ID_GRM, NAME_MAT, COEF_EXC, PRICE) VALUES (102, 3, 'МДФ', 1, 50);\n"
                      "COMMIT;"),
            "");
  OpenModel({{{500, 300}}});
  W.Current()->SetOrderCount(3);
  TAddItemsWork add(TAddKind::akMaterial, *W.Mdm(), *W.ListEstimate());
  add.LoadGroups();
  ASSERT_FALSE(add.Groups().empty());
  // Group 4 lies under group 3, so its "Кромка 2" shows up only while subgroups are included,
  // which is the setting at the start.
  add.SetGroup(3);
  const auto names = [&] {
    std::vector<std::string> out;
    // Visible holds indexes into Items, not IDs of the base, so each has to be looked up there.
    // Sorting makes the comparison independent of the order shown.
    for (int32_t i : add.Visible())
      out.push_back(add.Items()[static_cast<size_t>(i)].Name);
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Кромка 2", "ЛДСП 16", "МДФ"})) << "with the subgroups";
  add.SetWithSubgroups(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"ЛДСП 16", "МДФ"}));
  add.SetWithSubgroups(true);
  // The filter finds the text anywhere in the name and ignores case: "дсп" matches "ЛДСП 16" but
  // not "МДФ".
  add.Filter().Enter("дсп");
  EXPECT_EQ(names(), std::vector<std::string>{"ЛДСП 16"});
  const int32_t used = add.Visible()[0];
  // The model already uses this material, so choosing it is refused with a message and nothing is
  // added to the chosen list.
  EXPECT_FALSE(add.Choose(used));
  EXPECT_EQ(Presenter.Shown.back(), "Данный материал уже используется в расчетах");
  EXPECT_FALSE(add.Apply()) << "nothing chosen, nothing changed";
  add.Filter().Enter("");
  int32_t mdf = -1;
  for (int32_t i : add.Visible())
    if (add.Items()[static_cast<size_t>(i)].Name == "МДФ") mdf = i;
  // Stops the test if the item was not found, before -1 could be used as an index.
  ASSERT_GE(mdf, 0);
  EXPECT_TRUE(add.Choose(mdf));
  EXPECT_FALSE(add.Choose(mdf)) << "the same item once";
  ASSERT_EQ(add.Chosen().size(), 1u);
  EXPECT_EQ(add.SetHandCountText(0, "abc"), 0);
  EXPECT_EQ(add.SetHandCountText(0, "2"), 2);
  // The chosen item becomes a line of the current estimate, with the typed hand count of 2 and the
  // estimate's order count of 3.
  ASSERT_TRUE(add.Apply());
  const TEstimateObject* line = W.Current()->GetMaterialByName("МДФ", "");
  ASSERT_NE(line, nullptr);
  EXPECT_DOUBLE_EQ(line->CountHand(), 2);
  EXPECT_EQ(line->OrderCount(), 3);
}

} // namespace
} // namespace estimate

namespace estimate {
namespace {

// Two products, the panels of positions "1" and "2".
void WriteTwoProducts(orv::TMemoryStream& s) {
  orv::TDesigner3D ds;
  for (int uid : {5, 6}) {
    orv::TFurnPanel* p = orv::TFurnPanel::CreateOwnedID(ds.Model(), uid);
    p->MakeRectangleContour(500, 300);
    p->SetThickness(16);
    p->SetMaterialName("ЛДСП 16");
    // UIDs 5 and 6 give the positions "1" and "2". The product entries below use the same UIDs, so
    // both loops must stay in step.
    p->SetArtPos(std::to_string(uid - 4));
    p->SetName("Панель " + std::to_string(uid - 4));
  }
  orv::TXBS3DFile file(&ds);
  file.WriteHeader();
  file.SaveList(ds.Model(), file.ModelNode());
  orv::TXBSNode* info = file.FindOrCreate("ModelInfo");
  info->WriteString("FurnInfoName", "Шкаф");
  for (int uid : {5, 6}) {
    orv::TXBSNode* n = info->NodeNew("ObjectInfo");
    n->WriteInteger("ObjectUID", uid);
    n->WriteString("ObjectFullName", "Деталь");
    n->NodeNew("DrilledHoleList");
  }
  file.SaveToStream(s);
}

TEST_F(EstimateRun, TheOperationsTableAsksForEachPictureOnceAndExportsEveryProduct) {
  ASSERT_EQ(
      Base.Isql("INSERT INTO GROUP_OPERATION (ID_GRO, NAME_GROUP, ENTRY, TYPE_GROUP) VALUES (5, 'Работы', 1, 0);\n"
                "INSERT INTO OPERATION (ID_O, ID_GRO, NAME_OPER, ID_CP) VALUES (12, 5, 'Распил', 1);\n"
                "INSERT INTO ATTEND_OPER_MAT (ID_M, ID_O, ATT_OUT_NORM, COUNT_ATT) VALUES (100, 12, 0.5, 1);\n"
                "COMMIT;"),
      "");
  auto host = orv::MakeIntf<test::TRecordingHost>(Settings.Dir());
  // The host has a picture for position "1" only, which lets the test see what happens when none
  // is delivered for "2".
  host->Pictures["1"] = {1, 2, 3};
  Run.OrvelMaker = orv::TIntf<orv::IOrvelEstimateInterface>(host.Get());
  host->AddRef();
  W.Prepare(Run);
  ASSERT_TRUE(W.ConnectBase());
  W.CreateLists();
  TListEstimate& list = *W.ListEstimate();
  TTableOperWork work(Run, list, W.Options());
  orv::TMemoryStream none;
  WritePartnerStream(none, false);
  // A load that finds no product answers false, and the same object can then load another stream.
  EXPECT_FALSE(work.Load(&none)) << "no product";
  orv::TMemoryStream s;
  WriteTwoProducts(s);
  ASSERT_TRUE(work.Load(&s));
  ASSERT_EQ(work.ProductCount(), 2);
  EXPECT_EQ(work.ProductArticle(0), "1");
  EXPECT_EQ(work.FocusProduct(0), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(work.FocusProduct(1), (std::vector<uint8_t>{1, 2, 3})) << "no picture keeps the one shown";
  work.FocusProduct(0);
  // Product 0 was focused twice but asked for once, so its picture is remembered. Position "2" was
  // asked for too, although no picture came.
  EXPECT_EQ(host->PicturesAsked, (std::vector<std::string>{"1", "2"}));
  ASSERT_EQ(work.Rows().size(), 1u);
  // A row's volume is addressed by its parent's ID together with the operation's ID, here 12. Text
  // that is no number answers 0.
  EXPECT_EQ(work.SetVolume(work.Rows()[0].ParentID, 12, "abc"), 0);
  EXPECT_EQ(work.SetVolume(work.Rows()[0].ParentID, 12, "3"), 3);
  EXPECT_DOUBLE_EQ(work.Rows()[0].Volume, 3);
  const std::string f = Settings.File("ops.dbf");
  ASSERT_TRUE(work.ExportDBF(f));
  // The export covers both products, not just the focused one: the first carries the volume 3
  // typed by hand, the second the calculated area of one panel, 0.15. The Cyrillic code page has
  // to be named to read the file.
  EXPECT_EQ(orv::test::RunCommand("/usr/bin/python3 -c \"import dbfread; print([(r['POZ'], r['KOL']) for r in "
                                  "dbfread.DBF('" +
                                  f + "', encoding='cp866')])\""),
            "[('1', 3.0), ('2', 0.15)]\n");
}

} // namespace
} // namespace estimate
