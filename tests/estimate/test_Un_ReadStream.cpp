/*
 * Builds small furniture models, saves them as XBS documents with an optional ModelInfo node, and
 * checks the estimates that loading such a stream adds to a list. Stream makes the bytes, the
 * fixture's Read loads them back, and the results are looked up in L, whose item 0 is there from
 * the start and stays without materials. With all false, the rows of ModelInfo decide which
 * objects become estimates; with all true, the whole model becomes one product.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "estimate/Un_ReadStream.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "support/EstimateLookupsDouble.h"
#include "view3d/FileFormatX3D.h"

namespace estimate {
namespace {

using namespace orv;
using test::TLookupsDouble;

// A row for one ObjectInfo node. UID has to equal the number given to AddPanel, or the row refers
// to no object of the model.
struct TInfo {
  int32_t UID;
  int32_t Count; // 0: not written
  std::string FullName;
};

// A model document of the designer's model with a "ModelInfo" node.
std::vector<uint8_t> Stream(TDesigner3D& ds, const std::string& product, const std::vector<TInfo>& infos,
                            bool withInfo = true) {
  TXBS3DFile file(&ds);
  file.WriteHeader();
  file.SaveList(ds.Model(), file.ModelNode());
  if (withInfo) {
    TXBSNode* info = file.FindOrCreate("ModelInfo");
    info->WriteString("FurnInfoName", product);
    // A node of another name that carries a listed UID. The number of estimates must not change
    // because of it.
    info->NodeNew("Other")->WriteInteger("ObjectUID", 5);
    for (const TInfo& i : infos) {
      TXBSNode* n = info->NodeNew("ObjectInfo");
      n->WriteInteger("ObjectUID", i.UID);
      // A zero count leaves PositionCount out of the node, and the reader is then expected to give
      // an order count of 1.
      if (i.Count) n->WriteInteger("PositionCount", i.Count);
      n->WriteString("ObjectFullName", i.FullName);
      TXBSNode* holes = n->NodeNew("DrilledHoleList");
      if (i.Count == 3) {
        // One through hole for the object counted three times.
        TDrillHoleList list;
        TDrilledHole* h = list.Add(std::make_unique<TDrilledHole>(nullptr, nullptr));
        h->SetDirection({0, 0, -1});
        h->SetDiameter(5);
        h->SetDrillMode(hdmThrough);
        list.SaveToXBS(holes);
      }
    }
  }
  TMemoryStream out;
  file.SaveToStream(out);
  // Saving leaves the position at the end, so without this step Read would have nothing left to
  // copy.
  out.SetPosition(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(out.Size()));
  out.Read(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

// Streams the tests write are also the seeds of the fuzz target.
void KeepSeed(const std::string& name, const std::vector<uint8_t>& bytes) {
  const char* dir = std::getenv("ORV_WRITE_SEEDS");
  // Without the variable nothing is written. The folder it names must already exist, because
  // ofstream creates none.
  if (!dir) return;
  std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ReadStream : public ::testing::Test {
protected:
  void SetUp() override { D.AddMaterial(12, 1, "ЛДСП 16"); }
  // The contour of 500 by 300 is counted as 0.5 * 0.3 = 0.15 of the material, the figure the
  // estimates are compared with.
  TFurnPanel* AddPanel(int32_t uid, const std::string& name, const std::string& pos, double z = 0) {
    TFurnPanel* p = TFurnPanel::CreateOwnedID(ds.Model(), uid);
    p->SetName(name);
    p->SetArtPos(pos);
    p->MakeRectangleContour(500, 300);
    p->SetThickness(16);
    p->SetMaterialName("ЛДСП 16");
    p->Translate(0, 0, z);
    return p;
  }
  TEstimate& NewEst() {
    L.Add(std::make_unique<TEstimate>(&D));
    L.SetEstimateCurrent(L.Count() - 1);
    return *L.EstimateCurrent();
  }
  bool Read(const std::vector<uint8_t>& bytes, bool all) {
    TMemoryStream in(bytes);
    return TReadStream::Load(in, L, all);
  }

  // D comes before L, which is built with its address: members are constructed in this order and
  // destroyed in reverse.
  TLookupsDouble D;
  TListEstimate L{&D};
  TDesigner3D ds;
};

TEST_F(ReadStream, OneEstimatePerListedObject) {
  AddPanel(5, "Тумба Л", "1.1");
  AddPanel(9, "Тумба П", "1.2");
  // UID 77 matches no panel, and the last row repeats 5, so neither adds an estimate and the first
  // row keeps its count 3 and its name. Two products and item 0 make three.
  const auto bytes =
      Stream(ds, "Кухня К-1", {{5, 3, "Тумба левая"}, {9, 0, "Тумба правая"}, {77, 2, "Нет"}, {5, 4, "Снова"}});
  KeepSeed("per_object.b3d", bytes);
  EXPECT_TRUE(Read(bytes, false));
  ASSERT_EQ(L.Count(), 3);
  const struct {
    const char* order;
    const char* article;
    int32_t count;
    const char* customer;
  } expected[] = {{"Тумба Л", "1.1", 3, "Тумба левая"}, {"Тумба П", "1.2", 1, "Тумба правая"}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    TEstimate& e = L.Items(i + 1);
    EXPECT_EQ(e.OrderName(), expected[i].order);
    EXPECT_EQ(e.ProductName(), "Кухня К-1");
    EXPECT_EQ(e.ProductArticle(), expected[i].article);
    EXPECT_EQ(e.OrderCount(), expected[i].count);
    EXPECT_EQ(e.CustomerName(), expected[i].customer);
    ASSERT_TRUE(e.GetMaterialByName("ЛДСП 16", ""));
    EXPECT_NEAR(e.GetMaterialByName("ЛДСП 16", "")->CountByCalcul(), 0.15, 1e-9);
    // Only the row with count 3 had a hole written into its DrilledHoleList, so the second
    // estimate gets 0.
    EXPECT_NEAR(ParamValueAsDouble(e.ListParamModel().GetValueParam(13)), i == 0 ? 1 : 0, 1e-12);
  }
  EXPECT_EQ(L.Items(0).ListObjectMat().Count(), 0);
}

TEST_F(ReadStream, NoProductsAndBadStreams) {
  AddPanel(5, "Тумба", "1");
  const auto noInfo = Stream(ds, "", {}, false);
  KeepSeed("no_info.b3d", noInfo);
  EXPECT_FALSE(Read(noInfo, false));
  EXPECT_EQ(L.Count(), 1);
  const auto noObjects = Stream(ds, "Кухня", {});
  EXPECT_FALSE(Read(noObjects, false));
  EXPECT_EQ(L.Count(), 1);

  // Four bytes that are no valid header: the error must come before an estimate has been added to
  // the list.
  TMemoryStream bad("ABCD", 4);
  try {
    TReadStream::Load(bad, L);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid XBS file header");
  }
  EXPECT_EQ(L.Count(), 1);
}

TEST_F(ReadStream, WholeModelBuiltAndDrilled) {
  AddPanel(1, "Бок", "1");
  AddPanel(2, "Полка", "2", 16);
  // One hole down into each panel.
  TFastener* f = TFastener::CreateOwned(ds.Model());
  f->SetName("Шкант");
  f->SetForEstimate(false);
  f->Translate(100, 100, 16);
  // The fastener stands at z = 16, where the two panels meet. A depth of 10 stays inside the
  // thickness of 16, so each direction drills one panel.
  for (double dz : {-1.0, 1.0}) {
    THole* h = f->AddHole();
    h->SetPosition({0, 0, 0});
    h->SetDirection({0, 0, dz});
    h->SetRadius(4);
    h->SetDepth(10);
    h->SetDrillMode(hdmBlind);
  }
  f->ReCalcGabarits();
  f->SizeChanged();
  const auto bytes = Stream(ds, "Стеллаж", {});
  KeepSeed("whole_model.b3d", bytes);
  EXPECT_TRUE(Read(bytes, true));
  ASSERT_EQ(L.Count(), 2);
  const TListParamModel& product = L.Items(1).ListParamModel();
  EXPECT_NEAR(ParamValueAsDouble(product.GetValueParam(13)), 2, 1e-12);
  EXPECT_NEAR(ParamValueAsDouble(product.GetValueParam(5)), 2, 1e-12);
  EXPECT_NEAR(L.Items(1).GetMaterialByName("ЛДСП 16", "")->CountByCalcul(), 0.3, 1e-9);
}

TEST_F(ReadStream, CompletionMovesOperationCountsIntoHandCounts) {
  D.AddOperation(7, 3, "Раскрой", 100, 1);
  TEstimate& e = NewEst();
  auto op = L.GetEstimateOperation("Раскрой", 0);
  op->SetCountByCalcul(2);
  op->SetCountByAttend(0.5);
  e.ListObjectOpr().Add(std::move(op));
  // Completion adds the computed 2 and the attendant 0.5 into a hand count of 2.5 and zeroes both
  // sources, so that a later calculation cannot count them twice.
  TReadStream::CompleteEstimates(L);
  TEstimateObject* o = e.GetOperationByName("Раскрой");
  ASSERT_TRUE(o);
  EXPECT_NEAR(o->CountHand(), 2.5, 1e-12);
  EXPECT_EQ(o->CountByCalcul(), 0);
  EXPECT_EQ(o->CountByAttend(), 0);
  const double price = o->PriceEstimate();
  EXPECT_NEAR(price, 250, 1e-9);
  // PriceEstimate is the price of one product, 2.5 * 100 = 250, so an order count of 4 must leave
  // it alone.
  e.SetOrderCount(4);
  e.CalculateEstimate();
  EXPECT_NEAR(e.GetOperationByName("Раскрой")->PriceEstimate(), price, 1e-9);
}

} // namespace
} // namespace estimate
