/*
 * Drives the text editing command and its helper functions, and checks where an edited line, a set
 * of picked lines or a text block ends up. Tests reach the code in two ways: they fill SpisNajd
 * through Find and call RebuildEditedLine directly, or they go through StepAt, where true is a
 * click and false a mere pass. The dialog is answered by a callback, handed to Dialog before the
 * step that opens it. Results are read back from the layer by index, so a rebuilt element has to
 * keep its place.
 */
#include <cmath>

#include "TextEditTestSupport.h"

namespace orv::test {
namespace {

double Len(const StrTxtNew& t) {
  return GetTextLength(t.naksim, t.txt, t.sug, t.hsim);
}
// Goes half the length from the start along the line's direction; nakstr is passed straight to cos
// and sin, so it is in radians. The text height plays no part.
Pnt Middle(const StrTxtNew& t) {
  return {t.tp.xp + Len(t) / 2 * std::cos(t.nakstr), t.tp.yp + Len(t) / 2 * std::sin(t.nakstr)};
}

class KomTextEditTest : public TTextEditTest {
protected:
  void SetUp() override {
    TTextEditTest::SetUp();
    StartCommand(cmOformTextEdit);
  }
};

// The old alignment says which point is held, the new one where that point sits in the rebuilt
// line. Changing 0 to 1 turns the old start (10, 0) into the new middle; staying at 2 holds the
// right end, staying at 1 the middle.
TEST_F(KomTextEditTest, AnEditedLineIsAnchoredByItsOldAndNewAlignment) {
  AddText({"Вал", {10, 0}, 5, 0});
  AddText({"Ось", {40, 0}, 5, 2});
  AddText({"АБ", {80, 0}, 5, 1});
  // Both reference points are taken before the rebuild, because the longer texts change the
  // lengths they are derived from.
  const double rightEnd = 40 + Len(TextAt(1)->Tte);
  const Pnt oldMiddle = Middle(TextAt(2)->Tte);
  for (int32_t i = 0; i < 3; ++i)
    Find(i);
  Gpr().SpisNajd->Items(0)->P.tt.gde_tp = 1;
  Gpr().SpisNajd->Items(1)->P.tt.txt = "Длинная ось";
  Gpr().SpisNajd->Items(2)->P.tt.txt = "АБВГ";
  for (int32_t i = 0; i < 3; ++i)
    RebuildEditedLine(Gpr().SpisNajd->Items(i)->P);
  ASSERT_EQ(Layer()->Count(), 3);
  const Pnt mid = Middle(TextAt(0)->Tte);
  EXPECT_NEAR(mid.xp, 10, 1e-9);
  EXPECT_NEAR(mid.yp, 0, 1e-9);
  EXPECT_EQ(TextAt(1)->Tte.txt, "Длинная ось");
  EXPECT_NEAR(TextAt(1)->Tte.tp.xp + Len(TextAt(1)->Tte), rightEnd, 1e-9);
  EXPECT_NEAR(Middle(TextAt(2)->Tte).xp, oldMiddle.xp, 1e-9);
}

// Height 5 counts as the lower side: 5 to 5.5 crosses upwards and takes entry 1, 6 to 4 crosses
// downwards and takes entry 2, while 6 to 8 and 5 to 4 stay on one side and keep the old colour.
TEST_F(KomTextEditTest, AnEmptiedLineStaysAtItsStartAndTheColourFollowsTheHeightAcross5) {
  struct TCase {
    double From, To;
    int Entry; // -1: the old colour
  };
  TGprDat& g = Gpr();
  g.TablColor[1].Color = 0x111111;
  g.TablColor[2].Color = 0x222222;
  const TPColor old{0x333333, false};
  for (const TCase& c : {TCase{5, 5.5, 1}, TCase{6, 4, 2}, TCase{6, 8, -1}, TCase{5, 4, -1}, TCase{3.5, 7, 1}}) {
    const TPColor got = EditedTextColor(old, c.From, c.To);
    EXPECT_EQ(got.Color, c.Entry < 0 ? old.Color : g.TablColor[c.Entry].Color) << c.From << " -> " << c.To;
  }
  // Holding the right end, as alignment 2 does elsewhere, would start a text of no length at 10
  // plus the old length. An emptied line is held at its start instead.
  AddText({"Вал", {10, 3}, 5, 2});
  Find(0);
  Gpr().SpisNajd->Items(0)->P.tt.txt.clear();
  RebuildEditedLine(Gpr().SpisNajd->Items(0)->P);
  ASSERT_EQ(Layer()->Count(), 1);
  EXPECT_EQ(TextAt(0)->Tte.txt, "");
  EXPECT_NEAR(TextAt(0)->Tte.tp.xp, 10, 1e-9);
}

TEST_F(KomTextEditTest, PickedLinesAreEditedTogetherAndOneUndoTakesThemBack) {
  AddText({"Вал", {0, 0}, 5});
  AddText({"Ось", {0, 30}, 5});
  StepAt(1, 1, true);
  StepAt(1, 31, true);
  EXPECT_EQ(Gpr().SpisNajd->Count(), 2);
  EXPECT_EQ(CommandState2D().CountSpl, 2);
  Dialog([](TFormTextEdit& f) {
    f.Memo = {"Шкаф", "Полка"};
    f.EditHsim = "3.5";
  });
  // Ends the picking; the next pass, without a click, opens the one dialog for both lines.
  CurrentCommand().CmdFinish = true;
  StepAt(50, 50, false);
  EXPECT_EQ(Shown, 1);
  EXPECT_EQ(Texts(Layer()), (std::vector<std::string>{"Шкаф", "Полка"}));
  EXPECT_DOUBLE_EQ(TextAt(1)->Tte.hsim, 3.5);
  EXPECT_EQ(Gpr().SpisNajd->Count(), 0);
  GetTekOtkat()->Get();
  EXPECT_EQ(Texts(Layer()), (std::vector<std::string>{"Вал", "Ось"}));
}

TEST_F(KomTextEditTest, ALinePickedTwiceLeavesThePickAndABlockCanNoLongerBeAdded) {
  AddText({"Вал", {0, 0}, 5});
  StepAt(1, 1, true);
  EXPECT_TRUE(TextAt(0)->jrk);
  StepAt(1, 1, true);
  EXPECT_FALSE(TextAt(0)->jrk);
  EXPECT_EQ(Gpr().SpisNajd->Count(), 0);
  // The count stands at 1 although the pick is empty again, and the block clicked below is neither
  // taken nor opened in the dialog.
  EXPECT_EQ(CommandState2D().CountSpl, 1);
  Layer()->Delete(0);
  AddBlock({0, 0}, {100, 0}, 8, {"Блок"});
  StepAt(1, 1, true);
  EXPECT_EQ(Gpr().SpisNajd->Count(), 0);
  EXPECT_EQ(Shown, 0);
}

TEST_F(KomTextEditTest, TheSecondGripStretchesTheLineUnlessTooNearOrTheTextMeasuresNothing) {
  StrTxtNew t;
  t.txt = "Вал";
  t.hsim = 5;
  t.naksim = 90;
  t.sug = 1.2;
  t.tp = {0, 0};
  // Measured at width factor 1, so the grip distance divided by L is the new factor itself and
  // replaces the old 1.2 instead of multiplying it.
  const double L = GetTextLength(90, "Вал", 1, 5);
  EXPECT_NEAR(GripWidthFactor(t, {1.5 * L, 0}), 1.5, 1e-9);
  // The grip is 4 from the start, less than the height of 5, so the old factor stays. Blank and
  // empty texts keep it too, as they have no length to divide by.
  EXPECT_DOUBLE_EQ(GripWidthFactor(t, {0, 4}), 1.2);
  t.txt = "   ";
  EXPECT_DOUBLE_EQ(GripWidthFactor(t, {50, 0}), 1.2);
  t.txt.clear();
  EXPECT_DOUBLE_EQ(GripWidthFactor(t, {50, 0}), 1.2);
}

TEST_F(KomTextEditTest, DraggedGripsMoveOrStretchTheLineInPlace) {
  AddText({"Вал", {0, 0}, 5});
  // A second element behind the text: if the rebuilt text were appended at the end, it would no
  // longer be found at index 0.
  AddLine(0, 50, 10, 50);
  const double L = GetTextLength(90, "Вал", 1, 5);
  TShapeList& grips = *Gpr().SpisMarkerov;
  for (int nom : {1, 2}) {
    grips.lod = Primitiv{};
    Layer()->dai_lod(0, grips.lod);
    grips.lod.OblAdres = Layer();
    grips.lod.adres = 0;
    grips.lod.ins = 0;
    grips.Add(TextAt(0)->Tte.tp);
    grips.Add({L, 5});
    grips.Add({L / 2, 2.5});
    grips.nom = nom;
    // Makes the same command object begin afresh for the second grip.
    CurrentCommand().CmdFirstRun = true;
    StepAt(5, 5, false);
    StepAt(nom == 1 ? 20 : 2 * L, nom == 1 ? 10 : 0, true);
    EXPECT_EQ(grips.Count(), 0);
    ASSERT_EQ(Layer()->Count(), 2);
    ASSERT_NE(TextAt(0), nullptr);
  }
  EXPECT_NEAR(TextAt(0)->Tte.tp.xp, 20, 1e-9);
  EXPECT_NEAR(TextAt(0)->Tte.tp.yp, 10, 1e-9);
  // The first round left the start at (20, 10), so the grip dropped at (2L, 0) is hypot(2L - 20,
  // 10) away from it.
  EXPECT_NEAR(TextAt(0)->Tte.sug, std::hypot(2 * L - 20, 10) / L, 1e-9);
}

TEST_F(KomTextEditTest, TheThirdGripOpensTheDialogForItsLine) {
  AddText({"Вал", {0, 0}, 5});
  AddText({"Ось", {0, 30}, 5});
  TShapeList& grips = *Gpr().SpisMarkerov;
  Layer()->dai_lod(1, grips.lod);
  grips.lod.OblAdres = Layer();
  grips.lod.adres = 1;
  grips.lod.ins = 0;
  grips.Add({0, 30});
  grips.Add({10, 35});
  grips.Add({5, 32.5});
  grips.nom = 3;
  Dialog([](TFormTextEdit& f) {
    EXPECT_EQ(f.Memo, std::vector<std::string>{"Ось"});
    f.Memo = {"Стойка"};
  });
  // A pass without a click is enough here, since the third grip leads straight to the dialog.
  StepAt(5, 32.5, false);
  EXPECT_EQ(Shown, 1);
  EXPECT_EQ(grips.Count(), 0);
  EXPECT_EQ(Texts(Layer()), (std::vector<std::string>{"Вал", "Стойка"}));
  EXPECT_TRUE(CurrentCommand().CmdFinish);
}

TEST_F(KomTextEditTest, ABlockIsLaidOutByItsAlignmentAndStep) {
  TBlokTxt* block = AddBlock({0, 0}, {100, 0}, 8, {});
  Settings().Napravlen = 1;
  TOblBufer* inner = block->InnerLayer();
  // One paragraph broken into lines centred on the middle, one step apart.
  const std::string para = "Шкаф для книг с тремя полками Шкаф для книг с тремя полками Шкаф для книг с тремя полками";
  ASSERT_TRUE(BuildTextBlock(*block, inner, {para}, 90, 1, 0, 5, 8, {100, 0}, {0, 0}));
  ASSERT_GE(inner->Count(), 3);
  for (int32_t i = 0; i < inner->Count(); ++i) {
    const StrTxtNew& t = static_cast<TText*>(inner->Items(i))->Tte;
    EXPECT_NEAR(Middle(t).xp, 50, 1e-9) << t.txt;
    EXPECT_NEAR(t.tp.yp, -8.0 * i, 1e-9) << t.txt;
    EXPECT_LE(Len(t), 100 + 1e-9);
  }
  // An empty line leaves its step and no element.
  inner->AllClear();
  ASSERT_TRUE(BuildTextBlock(*block, inner, {"Один", "", "Три"}, 90, 1, 0, 5, 8, {100, 0}, {0, 0}));
  ASSERT_EQ(inner->Count(), 2);
  EXPECT_NEAR(static_cast<TText*>(inner->Items(1))->Tte.tp.yp, -16, 1e-9);
  EXPECT_DOUBLE_EQ(block->step, 8);

  inner->AllClear();
  // A negative step stacks the lines upwards; the empty line still counts, so the third one lies
  // at 2 * 8 = 16.
  ASSERT_TRUE(BuildTextBlock(*block, inner, {"Один", "", "Два"}, 90, 1, 0, 5, -8, {100, 0}, {0, 0}));
  EXPECT_NEAR(static_cast<TText*>(inner->Items(1))->Tte.tp.yp, 16, 1e-9);

  inner->AllClear();
  const std::string longLine = "очень длинная строка которая не переносится без ширины блока";
  // Zero width turns wrapping off instead of counting as too narrow, and lines are then centred on
  // the base point. The second line at -8 shows that the long one took a single step.
  ASSERT_TRUE(BuildTextBlock(*block, inner, {longLine, "Два"}, 90, 1, 0, 5, 8, {0, 0}, {0, 0}));
  ASSERT_EQ(inner->Count(), 2);
  const StrTxtNew& first = static_cast<TText*>(inner->Items(0))->Tte;
  EXPECT_EQ(first.txt, longLine);
  EXPECT_NEAR(Middle(first).xp, 0, 1e-9);
  EXPECT_NEAR(static_cast<TText*>(inner->Items(1))->Tte.tp.yp, -8, 1e-9);

  inner->AllClear();
  // A width of 4 is less than the height of 5, so the build is refused and the cleared layer stays
  // empty.
  EXPECT_FALSE(BuildTextBlock(*block, inner, {"Один"}, 90, 1, 0, 5, 8, {4, 0}, {0, 0}));
  EXPECT_EQ(inner->Count(), 0);
}

TEST_F(KomTextEditTest, EditingABlockKeepsItsStepForZeroAndTakesTheFirstLinesAttributes) {
  TBlokTxt* block = AddBlock({0, 0}, {100, 0}, 8, {"Один", "Два"});
  Dialog([](TFormTextEdit& f) {
    EXPECT_TRUE(f.CountStr);
    EXPECT_EQ(f.StepStr, "8");
    f.Memo = {"Первый", "Второй", "Третий"};
    f.EditHsim = "3.5";
    f.EditNakSim = "75";
    f.StepStr = "0";
  });
  StepAt(1, 1, true);
  EXPECT_EQ(Shown, 1);
  EXPECT_EQ(Captions.back(), "редактирование текстового блока");
  // One paragraph, reflowed to the block's width.
  EXPECT_EQ(Texts(block->InnerLayer()), (std::vector<std::string>{"Первый Второй Третий"}));
  EXPECT_DOUBLE_EQ(block->step, 8);
  EXPECT_DOUBLE_EQ(Settings().HSimStr, 3.5);
  EXPECT_EQ(Settings().NakSimStr, 75);
  EXPECT_TRUE(CurrentCommand().CmdFinish);
  GetTekOtkat()->Get();
  // Undo puts an element back into the layer, so the block is looked up again rather than reached
  // through the earlier pointer.
  auto* back = dynamic_cast<TBlokTxt*>(Layer()->Items(0));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Texts(back->InnerLayer()), (std::vector<std::string>{"Один", "Два"}));
}

TEST_F(KomTextEditTest, ABlockNarrowerThanTheHeightKeepsItsLinesAndReportsIt) {
  TBlokTxt* block = AddBlock({0, 0}, {4, 0}, 8, {"Один", "Два"});
  // Taken after the block is made, so an equal count later shows that the refused edit left no
  // undo step.
  const int32_t undo = GetTekOtkat()->Count();
  Dialog([](TFormTextEdit& f) { f.Memo = {"Новый"}; });
  StepAt(1, 1, true);
  EXPECT_EQ(Shown, 1);
  EXPECT_EQ(Texts(block->InnerLayer()), (std::vector<std::string>{"Один", "Два"}));
  EXPECT_EQ(GetTekOtkat()->Count(), undo);
  EXPECT_EQ(Host.Status, "Ширина текстового блока меньше высоты символов");
  EXPECT_EQ(Host.StatusKind, imkError);
}

} // namespace
} // namespace orv::test
