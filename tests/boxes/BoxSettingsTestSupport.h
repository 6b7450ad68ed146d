// The settings of the drawer tests that read grooves and edgings: settings
// in a fresh folder of the test whose groove document holds "Паз" (a 6 wide
// rectangle at the given offset), a fragment reader that knows "edge.frw"
// and notes the threads it runs on, and a setup whose side panels are edged
// with a band naming both.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../support/FileTestSupport.h"
#include "base/CutParameters.h"
#include "base/OrvParams.h"
#include "boxes/Boxes.Params.h"
#include "formats/XBSFormat.h"
#include "geometry/FragmentReader.h"

namespace orv::test {

class TBandSettingsTest : public ::testing::Test {
protected:
  // The settings with the groove at grooveOffset, the reader giving what
  // edging writes for "edge.frw", and the setup's defaults with the band.
  void SetUpBand(double grooveOffset, std::function<void(T2DElemList&)> edging) {
    Dir = FreshTestDir(std::string("boxes/") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Settings = std::make_unique<TOvParams>(Dir + "/Settings.xml", false);
    Previous = SetOvParams(Settings.get());
    WriteGrooves(Settings->CutEdgeDoc(), grooveOffset);
    SetFragmentReader([this, edging = std::move(edging)](const std::string& name, T2DElemList& out, bool) {
      std::lock_guard<std::mutex> lock(ReaderMutex);
      ReaderThreads.push_back(std::this_thread::get_id());
      if (name != "edge.frw") return false;
      edging(out);
      return true;
    });
    TXBSDoc defaults("BoxesSetupParams");
    Setup.LoadFrom(&defaults);
    TTempButtMaterial& band = Setup.FMaterials->FPanelSide->ButtMaterial();
    band.FName = "Кромка";
    band.FThickness = 2;
    band.FCutName = "Паз";
    band.FEdging = "edge.frw";
  }
  void TearDown() override {
    SetFragmentReader(nullptr);
    SetOvParams(Previous);
  }
  // The groove document with "Паз" alone, saved to the settings' file.
  void WriteGrooves(TCutEdgeDocument& doc, double offset) {
    doc.Cuts().Clear();
    TCutParams& cut = doc.Cuts().Add();
    cut.FName = "Паз";
    cut.FCutType = ctRectangle;
    cut.FWidth = 6;
    cut.FDepth = 3;
    cut.FOffset = offset;
    doc.SaveToFile(Settings->CutEdgeFileName());
  }

  std::string Dir;
  std::unique_ptr<TOvParams> Settings;
  TOvParams* Previous = nullptr;
  std::mutex ReaderMutex;
  std::vector<std::thread::id> ReaderThreads;
  TBoxesSetupParams Setup;
};

} // namespace orv::test
