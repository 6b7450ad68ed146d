/*
 * Drawing elements are written to the clipboard as a byte stream under MimeTypeFRW and read back,
 * either from a kernel list or from a layer buffer. Clipboard and Dialogs of the fixture show what
 * was handed over and what the user was asked or told. A failed save must leave the earlier
 * clipboard content in place, while a failed load reports an error. The base point of the
 * fragment, the drawing scale and the text height flag travel through shared state, so the tests
 * set them before each step that depends on them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Child2DTestSupport.h"
#include "doc2d/LdwFile.h"
#include "geometry/Geometry2D.h"

namespace orv::test {
namespace {

class ExtClipboard : public TChild2DTest {};

// The values are copied as raw 8-byte doubles in the byte order of the machine, which is how the
// expected stream holds them.
std::vector<uint8_t> Doubles(std::initializer_list<double> values) {
  std::vector<uint8_t> out;
  for (double v : values) {
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    out.insert(out.end(), b, b + 8);
  }
  return out;
}

void Append(std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
}

TEST_F(ExtClipboard, KernelCircleBytesAndBack) {
  T2DElemList list;
  auto circle = std::make_unique<T2DCircle>(3.0);
  circle->Center = {1, 2};
  list.Add(std::move(circle));
  TExtClipboard clip;
  ASSERT_TRUE(clip.SaveObjects2D(list));
  // The first 49 bytes, 16 + 1 + 32, form the head that stands before the elements. The test with
  // garbage builds the same head to get past it.
  std::vector<uint8_t> want = Doubles({0, 0});
  want.push_back(0);
  Append(want, Doubles({0, 0, 0, 1.0}));
  Append(want, {0x02, 0x00, 0x27, 0x00, 0x00, 0x00, 0x01, 0x00});
  // The width of a circle whose line type is not the custom-width one is
  // -1 in every element (the record stores it as it is).
  Append(want, Doubles({-1.0}));
  Append(want, {0, 0, 0, 0, 0});
  Append(want, Doubles({1, 2, 3}));
  // The parts add up as 16 + 1 + 32 + 8 + 8 + 5 + 24 = 94. The last 24 bytes are the centre (1, 2)
  // and the radius 3.
  ASSERT_EQ(want.size(), 94u);
  EXPECT_EQ(Clipboard.Mime(), MimeTypeFRW);
  EXPECT_EQ(Clipboard.Data(), want);

  T2DElemList back;
  ASSERT_TRUE(clip.LoadObjects2D(back));
  ASSERT_EQ(back.Count(), 1);
  ASSERT_TRUE(back.Objects(0)->IsCircle());
  EXPECT_DOUBLE_EQ(back.Objects(0)->AsCircle().Center.x, 1);
  EXPECT_DOUBLE_EQ(back.Objects(0)->AsCircle().Center.y, 2);
  EXPECT_DOUBLE_EQ(back.Objects(0)->AsCircle().CirRadius, 3);
}

TEST_F(ExtClipboard, GarbageUnderTheTypePastesNothing) {
  TExtClipboard clip;
  std::vector<uint8_t> data = Doubles({0, 0});
  data.push_back(0);
  Append(data, Doubles({0, 0, 0, 1.0}));
  // The head is valid, so reading fails only at the element that follows it.
  Append(data, {0x99, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3});
  Clipboard.SetData(MimeTypeFRW, data);
  TOblBufer list(ScratchLayerNumber);
  AddLine(0, 0, 1, 1);
  // The list starts with one element, so the count of 0 afterwards shows that a failed load leaves
  // it empty.
  list.Wrobl(Layer()->Items(0));
  Gpr().NeRisovat = false;
  EXPECT_FALSE(clip.LoadObjectsFRW(&list));
  EXPECT_EQ(Gpr().TekSoobsh, "Ошибка в структуре файла");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(Gpr().NeRisovat);

  // A head cut short, and a suppressed screen left suppressed.
  Clipboard.SetData(MimeTypeFRW, {1, 2, 3});
  Gpr().NeRisovat = true;
  EXPECT_FALSE(clip.LoadObjectsFRW(&list));
  EXPECT_EQ(Gpr().TekSoobsh, "Ошибка в структуре файла");
  EXPECT_TRUE(Gpr().NeRisovat);
  Gpr().NeRisovat = false;
}

TEST_F(ExtClipboard, NoFragmentOnTheClipboardIsAClipboardError) {
  TExtClipboard clip;
  Clipboard.Clear();
  TOblBufer list(ScratchLayerNumber);
  EXPECT_FALSE(clip.LoadObjectsFRW(&list));
  // Here the failure reaches the user as a dialog, unlike broken data, which sets TekSoobsh.
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Dialogs.Shown[0], "Ошибка буфера обмена Windows: Can not get clipboard data");
  EXPECT_FALSE(clip.IsFRWAvailable());
}

TEST_F(ExtClipboard, EmptyListPutsNothing) {
  TExtClipboard clip;
  // Foreign content put there first makes it visible if a refused save still touches the
  // clipboard.
  Clipboard.SetData("text/plain", {7});
  TOblBufer list(ScratchLayerNumber);
  EXPECT_FALSE(clip.SaveObjectsFRW(&list));
  EXPECT_EQ(Clipboard.Mime(), "text/plain");
}

// An element whose writer fails halfway.
class TFailingElement : public TElement {
public:
  TFailingElement() : TElement(KindLin, TPColor{}, 1, 0, 0, 0) {}
  void SaveToFile(TOvStreamWrapper& Stream) override {
    // A word is already in the stream when the exception comes, so the failure falls in the middle
    // of an element.
    Stream.WriteWord(1);
    throw EWriteError("Stream write error");
  }
};

TEST_F(ExtClipboard, FailedWriteHandsNothingOver) {
  TExtClipboard clip;
  Clipboard.SetData("text/plain", {7});
  TOblBufer list(ScratchLayerNumber);
  AddLine(0, 0, 1, 1);
  list.Wrobl(Layer()->Items(0));
  // The good line comes first, so a complete element has been written before the failing one. Even
  // so, nothing of the stream may reach the clipboard.
  list.Add(std::make_unique<TFailingElement>());
  EXPECT_FALSE(clip.SaveObjectsFRW(&list));
  EXPECT_EQ(Clipboard.Mime(), "text/plain");
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Dialogs.Shown[0], "Ошибка буфера обмена Windows: Stream write error");
}

TEST_F(ExtClipboard, FragmentRoundTripKeepsBaseAndAsksAboutTexts) {
  TExtClipboard clip;
  AddLine(0, 0, 10, 0);
  ASSERT_TRUE(NewTextEl(Layer(), TPColor{}, 90, 0, 5, 1, 0, 0, Pnt{1, 1}, "T"));
  TOblBufer list(ScratchLayerNumber);
  list.Wrobl(Layer()->Items(0));
  list.Wrobl(Layer()->Items(1));
  FragmentInsertionPoint() = {4, 5};
  ASSERT_TRUE(clip.SaveObjectsFRW(&list));
  // The point is cleared so that (4, 5) can only come back from the stream.
  FragmentInsertionPoint() = {};
  TOblBufer back(ScratchLayerNumber);
  ASSERT_TRUE(clip.LoadObjectsFRW(&back));
  EXPECT_EQ(back.Count(), 2);
  EXPECT_DOUBLE_EQ(FragmentInsertionPoint().xp, 4);
  // At an unchanged scale no question appears.
  EXPECT_TRUE(Dialogs.Shown.empty());
  // Pasted into a sheet at another scale: the question; no keeps heights.
  Gpr().TekMstb = 2;
  // The answer is queued before the load, because the dialog is raised inside it. With "no" the
  // text height stays 5.
  Dialogs.Answers = {mrNo};
  ASSERT_TRUE(clip.LoadObjectsFRW(&back));
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Dialogs.Shown[0], "Масштабировать высоту текста?");
  EXPECT_DOUBLE_EQ(dynamic_cast<TText*>(back.Items(1))->Tte.hsim, 5);
  EXPECT_DOUBLE_EQ(FragmentInsertionPoint().yp, 5);
}

TEST_F(ExtClipboard, AYesRescalesTextHeightsForThatPasteOnly) {
  TExtClipboard clip;
  ASSERT_TRUE(NewTextEl(Layer(), TPColor{}, 90, 0, 5, 1, 0, 0, Pnt{1, 1}, "T"));
  TOblBufer list(ScratchLayerNumber);
  list.Wrobl(Layer()->Items(0));
  ASSERT_TRUE(clip.SaveObjectsFRW(&list));
  std::vector<std::pair<double, bool>> calls;
  // The hook notes the flag at the moment of the call. Checking it only after the load would miss
  // the change, since it is false again by then.
  TGprGuard<std::function<void(TOblBufer*, double)>> hook(
      ChangeElemsMstbHook(), [&calls](TOblBufer*, double old) { calls.emplace_back(old, RescaleTextHeight2D()); });
  RescaleTextHeight2D() = false;
  Gpr().TekMstb = 2;
  TOblBufer back(ScratchLayerNumber);
  Dialogs.Answers = {mrYes};
  ASSERT_TRUE(clip.LoadObjectsFRW(&back));
  ASSERT_EQ(calls.size(), 1u);
  // The hook receives the scale at which the fragment was saved, 1, and not the current scale of
  // 2.
  EXPECT_DOUBLE_EQ(calls[0].first, 1);
  EXPECT_TRUE(calls[0].second);
  EXPECT_FALSE(RescaleTextHeight2D());
}

} // namespace
} // namespace orv::test
