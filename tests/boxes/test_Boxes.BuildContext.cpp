#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BoxSettingsTestSupport.h"
#include "base/CutParameters.h"
#include "base/FurnOptions.h"
#include "base/MaterialDB.h"
#include "base/OrvParams.h"
#include "boxes/Boxes.BoxFurnCustom.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BuildContext.h"
#include "boxes/Boxes.Params.h"
#include "formats/XBSFormat.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "geometry/FragmentReader.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

class TTestBox : public TFurnBoxCustom {
public:
  bool Make() override { return true; }
};

// What a band of a built panel carries: its groove's x extent and the
// number of profile elements.
struct TBandState {
  double GrooveMinX = 0, GrooveMaxX = 0;
  int ProfileCount = 0;
  bool operator==(const TBandState&) const = default;
};

TBandState StateOf(TFurnButt& butt) {
  TBandState state;
  if (butt.CutAssigned()) {
    auto cut = TFurnCut::CreateTemp(nullptr);
    cut->LoadFromXBS(butt.Cut().XBS());
    T2DPoint min, max;
    cut->Contour()->Gabarits(min, max);
    state.GrooveMinX = min.x;
    state.GrooveMaxX = max.x;
  }
  state.ProfileCount = butt.Profile() ? butt.Profile()->Count() : 0;
  return state;
}

// The band settings (see BoxSettingsTestSupport.h) with the groove at
// offset 2 and an edging of two lines, and a standard drawer's defaults.
class BuildContextTest : public test::TBandSettingsTest {
protected:
  void SetUp() override {
    SetUpBand(2, [](T2DElemList& out) {
      out.AddLine(0, 0, 1, 1);
      out.AddLine(1, 1, 0, 1);
    });
    Params.SetDefaults();
  }
  // One drawer panel edged all round on its front face, in a designer of
  // its own.
  std::vector<TBandState> Build(const TBoxBuildContext* context) {
    TDesigner3D ds;
    TTestBox box;
    box.SetSetupParams(&Setup);
    box.SetParamsBase(&Params);
    box.SetBuildContext(context);
    box.SetOwner(ds.Model());
    TFurnPanel* panel = box.CreatePanelXZ(bpkSide, 600, 400);
    box.AddPanelButts(panel, &Setup.FMaterials->FPanelSide->ButtMaterial(), true, 0x33);
    std::vector<TBandState> states;
    for (TFurnButt* butt : *panel->Butts())
      states.push_back(StateOf(*butt));
    return states;
  }

  TBoxParamsStandart Params;
};

TEST_F(BuildContextTest, TheContextHoldsWhatTheBandsOfTheSetupName) {
  TBoxBuildContext context;
  context.Collect(&Setup, &Params);
  ASSERT_NE(context.CutEdge().FindCut("Паз"), nullptr);
  EXPECT_EQ(context.CutEdge().FindCut("Паз")->FOffset, 2);
  ASSERT_NE(context.CutEdge().FindFragment("edge.frw", false), nullptr);
  EXPECT_EQ(context.CutEdge().FindFragment("edge.frw", false)->Count(), 2);
  EXPECT_EQ(context.CutEdge().FindCut("Другой"), nullptr);

  // A front-face band of a 16 mm panel: the groove 2..8 mirrored to 8..14.
  const std::vector<TBandState> states = Build(&context);
  ASSERT_EQ(states.size(), 4u);
  for (const TBandState& s : states)
    EXPECT_EQ(s, (TBandState{8, 14, 2}));

  // A builder without a context finds no groove and no profile.
  for (const TBandState& s : Build(nullptr))
    EXPECT_EQ(s, (TBandState{0, 0, 0}));

  // The drawer's own free-form grooves bring their fragments.
  Params.FCutForBottom->FCutType = ctFreeForm;
  Params.FCutForBottom->FFragment = "edge.frw";
  TBoxBuildContext own;
  own.Collect(nullptr, &Params, nullptr);
  EXPECT_NE(own.CutEdge().FindFragment("edge.frw", true), nullptr);
  EXPECT_EQ(own.CutEdge().FindCut("Паз"), nullptr);
}

TEST_F(BuildContextTest, ABuildOnAWorkerReadsOnlyItsContextWhileTheMainThreadRewritesTheGrooveDocument) {
  TBoxBuildContext context;
  context.Collect(&Setup, &Params);
  ReaderThreads.clear();

  constexpr int Builds = 100;
  std::atomic<bool> done{false};
  std::vector<std::vector<TBandState>> results;
  std::thread worker([&] {
    for (int i = 0; i < Builds; ++i)
      results.push_back(Build(&context));
    done = true;
  });
  // Meanwhile the main thread edits, saves and reloads the groove document
  // and reads the fragment, as the groove chooser does.
  int rewrites = 0;
  TCutEdgeDocument& doc = Settings->CutEdgeDoc();
  while (!done || rewrites == 0) {
    WriteGrooves(doc, 3 + rewrites % 5);
    doc.ReOpen();
    T2DElemList fragment;
    ReadFragmentFile("edge.frw", fragment, false);
    ++rewrites;
  }
  worker.join();

  ASSERT_EQ(results.size(), size_t(Builds));
  for (const std::vector<TBandState>& states : results) {
    ASSERT_EQ(states.size(), 4u);
    for (const TBandState& s : states)
      EXPECT_EQ(s, (TBandState{8, 14, 2}));
  }
  // Every fragment read ran on the main thread.
  std::lock_guard<std::mutex> lock(ReaderMutex);
  EXPECT_EQ(ReaderThreads.size(), size_t(rewrites));
  for (const std::thread::id& id : ReaderThreads)
    EXPECT_EQ(id, std::this_thread::get_id());
}

} // namespace
} // namespace orv
