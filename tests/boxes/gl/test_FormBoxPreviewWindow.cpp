// The preview window on the display of the test run (its 3D view needs a
// real OpenGL context): its toolbar, its view settings, the size check, the
// builds through queued calls, and closing it during a build. Message boxes
// are answered by a presenter that notes them.
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../../support/NotingDialogPresenter.h"
#include "../../view3d/gl/GLControlTestSupport.h"
#include "../BoxBuildTestSupport.h"
#include "base/MessageDialogs.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.Params.h"
#include "boxes/forms/FormBoxPreview.h"
#include "formats/XBSFormat.h"
#include "kernel/Kernel3D.Camera.h"
#include "kernel/Kernel3D.h"
#include "view3d/OpenGLRender.Background.h"
#include "view3d/qt/Control3D.h"

namespace orv {
namespace {

using test::ProcessFor;
using test::ProcessUntil;
using test::QuickDrawer;

using test::TNotingPresenter;

using TGate = test::TBuildGate;

// The outer face of the niche's right panel; -1 without one.
double NicheRight(TDesigner3D* ds) {
  for (TObject3D* obj : test::All<TObject3D>(ds->Model()))
    if (obj->Name() == "Ниша - Правая панель") {
      TVector3d a, b;
      obj->GetGlobalGabarits(a, b);
      // The panel stands 16 beyond the niche width typed in the window: 700 gives 716 and 800
      // gives 816 in the tests below.
      return b.x;
    }
  // No expected position is negative, so a model without the panel fails the comparison.
  return -1;
}

// Each test calls Open itself, so it can prepare a state node first. From then on "Обновить" or
// Enter in a size edit leads, when the sizes pass, to the callback, which counts the request and
// passes Drawer to UpdateBox; the build then runs on a worker and its result arrives through the
// event loop, which the tests must keep running.
class PreviewWindow : public test::GLWindowTest {
protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    if (IsSkipped()) return;
    Main = std::make_unique<QWidget>();
    Main->resize(300, 200);
    Main->show();
    Drawer = QuickDrawer();
  }
  // Main is the parent of Form and would delete it as its child, after which the unique_ptr would
  // delete it again; so Form goes first.
  void TearDown() override {
    Form.reset();
    Main.reset();
  }
  void Open(TXBSNode* node = nullptr) {
    Form = std::make_unique<TFormPreviewBox>(node, Main.get());
    // Drawer is read anew at each request, so a test may change it after Open and before the next
    // build.
    Form->SetOnUpdateView([this] {
      ++Updates;
      Form->UpdateBox(Drawer.get());
    });
    Form->show();
    // Builds are shown in the 3D view, so the tests start once its render context is there.
    ProcessUntil([this] { return Form->Control()->RCAvailable(); });
  }
  // setText does not emit returnPressed, so typing alone does not run the size check; a test
  // applies or emits the signal afterwards.
  void Type(QLineEdit* edit, const char* text) { edit->setText(QString::fromUtf8(text)); }
  // Waits for the builds only. The search for intersections has its own counter, RunningChecks,
  // and may still be running when this returns.
  bool WaitIdle() {
    return ProcessUntil([this] { return Form->Logic().RunningBuilds() == 0; }, 20000);
  }

  TNotingPresenter Presenter;
  std::unique_ptr<QWidget> Main;
  std::unique_ptr<TFormPreviewBox> Form;
  std::unique_ptr<TBoxParamsStandart> Drawer;
  int Updates = 0;
};

TEST_F(PreviewWindow, IsAToolWindowOfTheMainWindowWithItsToolbarAndView) {
  Open();
  EXPECT_EQ(Form->windowTitle().toStdString(), "Предварительный просмотр ящиков");
  EXPECT_EQ(Form->parentWidget(), Main.get());
  EXPECT_TRUE(Form->windowFlags().testFlag(Qt::Tool));

  std::vector<std::string> captions;
  // actions() lists invisible actions too, so the captions cover the whole tool bars, not just
  // what the user sees at first.
  for (QToolBar* bar : {Form->ToolBar(), Form->SizeBar()})
    for (QAction* a : bar->actions())
      if (!a->isSeparator() && !a->text().isEmpty()) captions.push_back(a->text().toStdString());
  EXPECT_EQ(captions, (std::vector<std::string>{"В текстурах", "В текстурах с линиями", "Без невидимых",
                                                "Невидимые тонкие", "Каркас", "Параметры предпросмотра",
                                                "Показывать нишу", "Обновить", "Сохранить модель"}));
  EXPECT_TRUE(Form->BtnView(1)->isChecked());
  for (int32_t style = 1; style <= 5; ++style) {
    EXPECT_TRUE(Form->BtnView(style)->isCheckable());
    EXPECT_EQ(Form->BtnView(style)->actionGroup(), Form->BtnView(1)->actionGroup());
  }
  EXPECT_TRUE(Form->BtnView(1)->actionGroup()->isExclusive());
  // The item stays disabled until a first update is requested; the build test finds it enabled
  // right after "Обновить".
  EXPECT_FALSE(Form->ItemSetupParams()->isEnabled());
  EXPECT_TRUE(Form->ItemNisheVisible()->isChecked());
  EXPECT_FALSE(Form->ItemNisheVisible()->isVisible());
  EXPECT_FALSE(Form->ItemSave()->isVisible());
  EXPECT_EQ(Form->EditWidth()->text().toStdString(), "600");
  EXPECT_EQ(Form->EditHeight()->text().toStdString(), "500");
  EXPECT_EQ(Form->Logic().Width(), 600);
  EXPECT_EQ(Form->Logic().Height(), 500);
  EXPECT_EQ(Form->ProgressBar()->minimum(), 0);
  EXPECT_EQ(Form->ProgressBar()->maximum(), 100);
  EXPECT_EQ(Form->ProgressBar()->value(), 0);
  EXPECT_EQ(Updates, 0);

  TControl3D* c = Form->Control();
  EXPECT_EQ(c->Background()->Color(), 0xFFFFFFu);
  EXPECT_EQ(c->Background()->TopColor(), 0xFFFFFFu);
  EXPECT_EQ(c->Background()->Mode(), bmFillColor);
  EXPECT_FALSE(c->DS()->Perspective());
  EXPECT_TRUE(c->DS()->LineSmooth());
  EXPECT_EQ(TGLControl::DefaultFSAALevel(), fsaa2x);
  EXPECT_DOUBLE_EQ(c->DS()->AngleX(), 20);
  EXPECT_DOUBLE_EQ(c->DS()->AngleY(), -20);
  EXPECT_TRUE(Presenter.Shown.empty());
}

TEST_F(PreviewWindow, TheSizeEditsAreCheckedOnApplyAndOnEnter) {
  Open();
  const std::string message = "Значение должно быть больше 100 мм";
  Type(Form->EditWidth(), "1200");
  Form->ButtonApply()->trigger();
  EXPECT_TRUE(Presenter.Shown.empty());
  EXPECT_EQ(Form->Logic().Width(), 1200);
  EXPECT_EQ(Updates, 1);
  ASSERT_TRUE(WaitIdle());

  Type(Form->EditWidth(), "99");
  Type(Form->EditHeight(), "750");
  // The signal is emitted directly, so the test needs no keyboard focus. The 99 is refused and
  // leaves Width at 0, while the 750 beside it is still taken over; one bad edit is enough to hold
  // back the update.
  emit Form->EditHeight()->returnPressed();
  EXPECT_EQ(Presenter.Shown, std::vector<std::string>{message});
  EXPECT_EQ(Form->Logic().Width(), 0);
  EXPECT_EQ(Form->Logic().Height(), 750);
  EXPECT_EQ(Updates, 1);

  Presenter.Shown.clear();
  Type(Form->EditWidth(), "0");
  Type(Form->EditHeight(), "0");
  Form->ButtonApply()->trigger();
  // Both edits are checked even when the first fails, hence one message for each.
  EXPECT_EQ(Presenter.Shown, (std::vector<std::string>{message, message}));
  EXPECT_EQ(Updates, 1);
  EXPECT_EQ(Form->Logic().RunningBuilds(), 0);
}

TEST_F(PreviewWindow, ABuildReachesTheViewAndTheViewItemsDoNotRebuild) {
  Open();
  Form->BoxesSetupParams().FBoxCount = 2;
  // The tests keep this list as long as FBoxCount, one entry for each drawer.
  Form->BoxesSetupParams().FFacade->FFacadeHeights->FHeights.assign(2, 0);
  Type(Form->EditWidth(), "700");
  Form->ButtonApply()->trigger();
  EXPECT_TRUE(Form->ItemSetupParams()->isEnabled());
  ASSERT_TRUE(WaitIdle());
  TDesigner3D* ds = Form->Control()->DS();
  ASSERT_GT(ds->Model()->Count(), 0);
  // Objects that come out of a build must belong to the view's own designer once they are shown.
  for (TObject3D* obj : test::All<TObject3D>(ds->Model()))
    EXPECT_EQ(obj->DS(), ds);
  EXPECT_NEAR(NicheRight(ds), 716, 1e-6);
  EXPECT_EQ(Form->ProgressBar()->value(), 0);
  EXPECT_NE(ds->MtList()->Find("MatKorob"), nullptr);
  ProcessFor(50);

  const int updates = Updates;
  const TModelDrawMode modes[] = {dmShade, dmShadeAndLines, dmVisibleLine, dmVisibleAndHideLine, dmLines};
  // The window opens in style 1, so going down from 5 makes every step a real change. Styles count
  // from 1 and the array from 0: style 5 is modes[4], dmLines.
  for (int32_t style = 5; style >= 1; --style) {
    Form->BtnView(style)->trigger();
    EXPECT_EQ(ds->DrawMode(), modes[style - 1]);
    EXPECT_EQ(Form->Logic().ViewIndex(), style);
  }
  EXPECT_EQ(Updates, updates);
  EXPECT_EQ(Form->Logic().RunningBuilds(), 0);

  // A definition whose build fails: an empty view, the bar at 0.
  TBoxParamsCustom unknown;
  unknown.SetDefaults();
  // Calling UpdateBox directly goes past the callback. The model of the previous build must
  // vanish, and the failure is told as a single entry of the error list.
  Form->UpdateBox(&unknown);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(ds->Model()->Count(), 0);
  EXPECT_EQ(Form->ProgressBar()->value(), 0);
  ASSERT_EQ(Form->SetupErrorList().Count(), 1);
}

// A build that cannot keep its clearances and crosses its drawers tells a
// long list: it scrolls in at most a quarter of the window, and the view
// keeps the rest. The bar shows the build's progress while it runs and is
// hidden afterwards. Each new size of the window fits the drawers to the
// view again.
TEST_F(PreviewWindow, TheMessagesScrollInAQuarterOfTheWindowTheBarShowsOnlyABuildAndResizesRefit) {
  Open();
  Form->resize(640, 520);
  Form->BoxesSetupParams().FBoxCount = 3;
  Form->BoxesSetupParams().FFacade->FFacadeHeights->FHeights.assign(3, 0);
  Form->BoxesSetupParams().FBox->FSetupSelectType = bsstLineLine;
  Form->BoxesSetupParams().FBox->FOffsetsAddOnFacade->FZ2 = -150; // the drawers overlap
  // Offsets this large cannot be kept, which adds messages to those of the overlapping drawers.
  Drawer->FOffsetTop = 99999999;
  Drawer->FOffsetBottomFast = 99999999;
  std::vector<int> bar;
  QObject::connect(Form->ProgressBar(), &QProgressBar::valueChanged, [&](int v) { bar.push_back(v); });
  Form->ButtonApply()->trigger();
  ASSERT_TRUE(WaitIdle());
  // The messages about crossing drawers come from checks that can outlast the build, so the list
  // is complete only when both counters are at 0.
  ASSERT_TRUE(ProcessUntil([this] { return Form->Logic().RunningChecks() == 0; }, 120000));
  ProcessFor(100);
  ASSERT_GT(Form->SetupErrorList().Count(), 4);
  QScrollArea* area = Form->SetupErrorsArea();
  ASSERT_TRUE(area->isVisible());
  // At a window height of 520 the limit is 130; after the resize to 800 it is 200.
  EXPECT_LE(area->height(), Form->height() / 4);
  EXPECT_GT(area->verticalScrollBar()->maximum(), 0) << "the list scrolls";
  EXPECT_GE(Form->Control()->height(), Form->height() / 2);
  ASSERT_FALSE(bar.empty());
  // The bar is back at 0 after a build, so only the recorded values can show that it moved.
  EXPECT_GT(*std::max_element(bar.begin(), bar.end()), 0) << "the build's progress was shown";
  EXPECT_TRUE(Form->ProgressBar()->isHidden()) << "no build runs";
  Form->grab().save(QString::fromStdString(std::string(ORV_TEST_OUTPUT_DIR) + "/preview_messages.png"));

  // A larger window: the camera is the one a fit gives for the new size.
  TCamera3D* camera = Form->Control()->DS()->Camera();
  const double before = camera->Scale();
  Form->resize(1000, 800);
  // The window system may deliver the new size later, so the test waits until the view itself has
  // grown.
  ASSERT_TRUE(ProcessUntil([this] { return Form->Control()->width() > 900; }, 5000));
  ProcessFor(200);
  // The scale is taken before ViewAll is called. If that explicit fit then changes nothing, the
  // resize had already fitted the view.
  const double after = camera->Scale();
  EXPECT_NE(after, before);
  Form->Control()->ViewAll();
  EXPECT_NEAR(after, camera->Scale(), 1e-9 * std::max(1.0, std::abs(after)));
  EXPECT_LE(area->height(), Form->height() / 4);
}

TEST_F(PreviewWindow, OnlyTheLatestOfThreeRequestsIsShownThroughTheQueuedCalls) {
  Open();
  Form->BoxesSetupParams().FBoxCount = 2;
  Form->BoxesSetupParams().FFacade->FFacadeHeights->FHeights.assign(2, 0);
  TGate gate;
  Form->Logic().OnWorkerStart = [&](int32_t request) {
    // Requests 1 and 2 (widths 300 and 400) wait at the gate while request 3 (width 800) passes
    // and overtakes them.
    if (request <= 2) gate.Hold();
  };
  std::vector<int> bar;
  QObject::connect(Form->ProgressBar(), &QProgressBar::valueChanged, [&](int v) { bar.push_back(v); });
  for (const char* width : {"300", "400", "800"}) {
    Type(Form->EditWidth(), width);
    Form->ButtonApply()->trigger();
  }
  ASSERT_TRUE(gate.WaitStarted(2));
  // Two running builds and a filled model mean that the third build has ended and is on view while
  // both older ones are still held.
  ASSERT_TRUE(
      ProcessUntil([&] { return Form->Logic().RunningBuilds() == 2 && Form->Control()->Model()->Count() > 0; }, 20000));
  TDesigner3D* ds = Form->Control()->DS();
  EXPECT_NEAR(NicheRight(ds), 816, 1e-6);
  EXPECT_EQ(Form->ProgressBar()->value(), 0);
  const std::vector<int> shown = bar;

  gate.Open();
  ASSERT_TRUE(WaitIdle());
  ProcessFor(50);
  // The outdated builds now run to their end, yet they may neither move the bar nor replace the
  // model of width 800.
  EXPECT_EQ(bar, shown);
  EXPECT_NEAR(NicheRight(ds), 816, 1e-6);
}

TEST_F(PreviewWindow, ClosingDuringABuildNeitherCrashesNorShowsIt) {
  Open();
  Form->BoxesSetupParams().FBoxCount = 3;
  Form->BoxesSetupParams().FFacade->FFacadeHeights->FHeights.assign(3, 0);
  TGate gate;
  // Atomic because the worker raises it while the test reads it on the main thread.
  std::atomic<int> started{0};
  Form->Logic().OnWorkerStart = [&](int32_t) {
    ++started;
    gate.Hold();
  };
  Form->ButtonApply()->trigger();
  ASSERT_TRUE(gate.WaitStarted(1));
  // The worker is let go just before the window is destroyed, so the build may still be under way
  // at that moment.
  gate.Open();
  Form.reset();
  // Gives calls still queued by the build a chance to arrive after the window is gone.
  ProcessFor(100);
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(Presenter.Shown.empty());

  // A new window on the same main window works as before.
  Open();
  Form->ButtonApply()->trigger();
  ASSERT_TRUE(WaitIdle());
  EXPECT_GT(Form->Control()->Model()->Count(), 0);
}

TEST_F(PreviewWindow, ThePreviewParametersItemPlacesBetweenPanelsAndOpensTheDialog) {
  Open();
  // A placement other than the expected bsstPanPan, so that the change made by the item can be
  // seen.
  Form->BoxesSetupParams().FBox->FSetupSelectType = bsstLineLine;
  Form->ButtonApply()->trigger();
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(Form->ItemSetupParams()->isEnabled());

  // Without the dialog the item only sets the placement.
  const int updates = Updates;
  Form->ItemSetupParams()->trigger();
  EXPECT_EQ(Form->BoxesSetupParams().FBox->FSetupSelectType, bsstPanPan);
  EXPECT_EQ(Updates, updates);

  TBoxesSetupParams* seenSetup = nullptr;
  TBoxParamsCustom* seenBox = nullptr;
  bool answer = false;
  Form->OnEditPreviewParams = [&](TBoxesSetupParams& setup, TBoxParamsCustom* box, const TNotifyEvent& updateView) {
    seenSetup = &setup;
    seenBox = box;
    updateView(); // "Применить"
    return answer;
  };
  Form->ItemSetupParams()->trigger();
  // Comparing addresses shows that the dialog works on the window's own parameters and not on a
  // copy.
  EXPECT_EQ(seenSetup, &Form->BoxesSetupParams());
  EXPECT_EQ(seenBox, Drawer.get());
  EXPECT_EQ(Updates, updates + 1);
  answer = true;
  Form->ItemSetupParams()->trigger();
  // The refused run added 1 through updateView. The accepted one adds 2, one through updateView
  // and one by the window for the true answer, which makes 3.
  EXPECT_EQ(Updates, updates + 3);
  ASSERT_TRUE(WaitIdle());
}

TEST_F(PreviewWindow, TheStateNodeRoundTripsThroughTheWindow) {
  TXBSDoc doc("PreviewParams");
  doc.WriteFloat("Width", 800);
  doc.WriteInteger("ViewStyle", 3);
  doc.OverwriteBool("NisheVisible", false);
  // Height is missing from the node, so it keeps its default of 500 while the three written values
  // replace theirs.
  Open(&doc);
  EXPECT_EQ(Form->EditWidth()->text().toStdString(), "800");
  EXPECT_EQ(Form->EditHeight()->text().toStdString(), "500");
  EXPECT_TRUE(Form->BtnView(3)->isChecked());
  EXPECT_EQ(Form->Control()->DS()->DrawMode(), dmVisibleLine);
  EXPECT_FALSE(Form->ItemNisheVisible()->isChecked());
  TXBSDoc saved("PreviewParams");
  Form->SaveToRoot(&saved);
  // The defaults passed to these reads differ from the expected values, so a value that was not
  // saved fails the test.
  EXPECT_EQ(saved.ReadFloat("Width", 0), 800);
  EXPECT_EQ(saved.ReadInteger("ViewStyle", 0), 3);
  EXPECT_FALSE(saved.ReadBool("NisheVisible", true));
  EXPECT_NE(saved.FindNode("BoxesSetupParams"), nullptr);
}

} // namespace
} // namespace orv
