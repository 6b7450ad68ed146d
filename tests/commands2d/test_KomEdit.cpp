// The editing commands as the user meets them: their panels (captions,
// images, tags, radio groups, what is shown for the mode and the grip),
// the settings they keep between uses, the modes the auxiliary lines offer
// for the drawing, and the handlers of typed values and toggles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GripsTestSupport.h"
#include "commands2d/KomEdit.h"
#include "commands2d/KomLineTypeChange.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {
namespace {

// Only coordinates are compared with this tolerance; captions, images, tags and stored strings
// have to match exactly.
constexpr double Eps = 1e-3;

// A test puts elements straight into the layer, starts a command by clicks or by its class name,
// then works the panel as a user would. Results are read back from three places: the panel's
// controls, the current command, and the settings node stored under the command's class name.
// Escape ends a command and makes it save those settings, so a test that checks what is kept has
// to press it before looking at the store.
class TKomEditTest : public TGripsTest {
protected:
  void TearDown() override {
    // A test may install a dialog callback that captures its own locals by reference. It has to go
    // before the next test runs, because those locals no longer exist by then.
    SetLineTypeDialog(nullptr);
    TGripsTest::TearDown();
  }
  void Store(const std::string& cls, int32_t sub) {
    // The node is named after the command class, so the value reaches that command alone. It has
    // to be written before the command starts, which is when the stored mode is taken up.
    Host.Storage.NodeByName(cls, true).WriteInteger("SubCommand", sub);
  }
  // Double click on the element, click on the grip: the edit command runs.
  void StartOnGrip(const Pnt& on, const Pnt& grip) {
    DoubleClick(on.xp, on.yp);
    Click(grip.xp, grip.yp);
  }
  TTestDynButton* Button(const std::string& caption) { return Host.Panel.Button(caption); }
  TTestDynFloat* Field(const std::string& caption) { return Host.Panel.Float(caption); }
  // The visible mode buttons of the panel (the finish and cancel ones left
  // out), by image index.
  std::vector<int32_t> VisibleImages() {
    // The images come out in panel order, so comparing the result with an expected list checks the
    // order of the buttons as well as their presence. A hidden button or one with a negative image
    // index is skipped.
    std::vector<int32_t> out;
    for (int i = 0; i < Host.Panel.Count(); ++i)
      if (auto* b = dynamic_cast<TTestDynButton*>(Host.Panel.Item(i)))
        if (b->Kind == TTestDynButton::ikButton && b->Visible && b->ImageIndex >= 0 &&
            b->ImageIndex != FinishButtonImage && b->ImageIndex != CancelButtonImage)
          out.push_back(b->ImageIndex);
    return out;
  }
  std::string Stored(const std::string& cls, const std::string& key) {
    return Host.Storage.NodeByName(cls, true).ReadString(key, "<none>");
  }
  // The result is null when the element at that index is not a segment. An edit puts a new element
  // in the place of the old one, so call this again after an edit instead of keeping the pointer.
  TLin* LineAt(int32_t i) { return dynamic_cast<TLin*>(Layer()->Items(i)); }
};

// ---- segments ----

TEST_F(TKomEditTest, TheLinePanelHasFourModesInOneGroupTheToggleAndTheTwoFields) {
  AddLine(0, 0, 10, 0);
  StartOnGrip({5, 0}, {10, 0});
  ASSERT_EQ(CurrentCommandClass(), cmEditLine);
  struct TMode {
    const char* Caption;
    int32_t Image, Tag;
  };
  // The tag is the mode number that the command holds in SubCommand: the button tagged 3 sets
  // SubCommand to 3, and 3 is also what gets stored.
  const TMode modes[] = {{"Изменениe длины", 229, 1},
                         {"Симметричное изменение длины", 230, 2},
                         {"Изменение угла наклона", 231, 3},
                         {"Изменение длины и угла", 232, 4}};
  // The group number itself is not prescribed. The first button supplies it, and the others must
  // share it, which makes the four modes exclude each other.
  int32_t group = -1;
  for (const TMode& m : modes) {
    TTestDynButton* b = Button(m.Caption);
    ASSERT_NE(b, nullptr) << m.Caption;
    EXPECT_EQ(b->ImageIndex, m.Image) << m.Caption;
    EXPECT_EQ(b->Tag, m.Tag) << m.Caption;
    EXPECT_GT(b->GroupIndex, 0) << m.Caption;
    if (group < 0) group = b->GroupIndex;
    EXPECT_EQ(b->GroupIndex, group) << m.Caption;
  }
  // The first caption ends in a Latin e; the Cyrillic spelling is no button.
  EXPECT_EQ(Button("Изменение длины"), nullptr);
  // Group 0 keeps this toggle apart from the modes, whose group is above 0, so pressing it does
  // not release the chosen mode.
  TTestDynButton* sm = Button("Редактировать смежные элементы");
  ASSERT_NE(sm, nullptr);
  EXPECT_EQ(sm->ImageIndex, 233);
  EXPECT_TRUE(sm->AutoCheck);
  EXPECT_EQ(sm->GroupIndex, 0);
  ASSERT_NE(Field("&L"), nullptr);
  ASSERT_NE(Field("&Fi"), nullptr);
}

TEST_F(TKomEditTest, TheStoredLineModeIsPressedAndDecidesTheFields) {
  struct TCase {
    int32_t Stored;
    const char* Pressed;
    bool Length, Angle;
  };
  // A stored number outside 1 to 4 falls back to the first mode, as 7 and 0 show. The length field
  // belongs to modes 1, 2 and 4, the angle field to modes 3 and 4.
  const TCase cases[] = {
      {7, "Изменениe длины", true, false},
      {0, "Изменениe длины", true, false},
      {2, "Симметричное изменение длины", true, false},
      {3, "Изменение угла наклона", false, true},
      {4, "Изменение длины и угла", true, true},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Stored);
    Layer()->AllClear();
    AddLine(0, 0, 10, 0);
    // The Escape that ended the previous pass saved that pass's mode under the same key, so the
    // value is written after it and before the next start.
    Store(cmEditLine, t.Stored);
    StartOnGrip({5, 0}, {10, 0});
    ASSERT_EQ(CurrentCommandClass(), cmEditLine);
    EXPECT_TRUE(Button(t.Pressed)->Checked);
    EXPECT_EQ(Field("&L")->Visible, t.Length);
    EXPECT_EQ(Field("&Fi")->Visible, t.Angle);
    Key(VK_ESCAPE2D);
  }
}

// The mode outlives a cancelled edit: Escape drops the change to the segment but still saves the
// number, and the next start presses the matching button.
TEST_F(TKomEditTest, AModeButtonChangesTheModeAndTheFieldsAndTheModeIsKept) {
  AddLine(0, 0, 10, 0);
  StartOnGrip({5, 0}, {10, 0});
  Button("Изменение угла наклона")->Click();
  EXPECT_EQ(CurrentCommand().SubCommand, 3);
  EXPECT_FALSE(Field("&L")->Visible);
  EXPECT_TRUE(Field("&Fi")->Visible);
  Key(VK_ESCAPE2D);
  EXPECT_EQ(Stored(cmEditLine, "SubCommand"), "3");
  StartOnGrip({5, 0}, {10, 0});
  EXPECT_TRUE(Button("Изменение угла наклона")->Checked);
}

TEST_F(TKomEditTest, LengthAndAngleModeWaitsForBothValues) {
  AddLine(0, 0, 10, 0);
  StartOnGrip({5, 0}, {10, 0});
  Button("Изменение длины и угла")->Click();
  // With one of the two values missing nothing is built: the command stays current and the end
  // remains at (10, 0).
  Field("&L")->Type(20);
  EXPECT_EQ(CurrentCommandClass(), cmEditLine);
  ASSERT_NE(LineAt(0), nullptr);
  EXPECT_NEAR(LineAt(0)->Tli.xl2, 10, Eps);
  EXPECT_NEAR(LineAt(0)->Tli.yl2, 0, Eps);
  // The second value completes the pair. A length of 20 at 90 degrees from the fixed start (0, 0)
  // puts the end at (0, 20).
  Field("&Fi")->Type(90);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  ASSERT_NE(LineAt(0), nullptr);
  EXPECT_NEAR(LineAt(0)->Tli.xl2, 0, Eps);
  EXPECT_NEAR(LineAt(0)->Tli.yl2, 20, Eps);
}

TEST_F(TKomEditTest, ALengthTypedInTheLengthModeIsAppliedAtOnce) {
  AddLine(0, 0, 10, 0);
  StartOnGrip({5, 0}, {10, 0});
  // This mode needs a single value, so typing it ends the command without a click in the drawing;
  // the end moves from 10 to 25.
  Field("&L")->Type(25);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  EXPECT_NEAR(LineAt(0)->Tli.xl2, 25, Eps);
}

TEST_F(TKomEditTest, FromAnEmptyStoreTheNeighbourToggleIsOffAndIsKept) {
  AddLine(0, 0, 10, 0);
  StartOnGrip({5, 0}, {10, 0});
  EXPECT_FALSE(Button("Редактировать смежные элементы")->Checked);
  Key(VK_ESCAPE2D);
  EXPECT_EQ(Stored(cmEditLine, "Smezhn_Elems"), "N");
  StartOnGrip({5, 0}, {10, 0});
  Button("Редактировать смежные элементы")->Click();
  Key(VK_ESCAPE2D);
  EXPECT_EQ(Stored(cmEditLine, "Smezhn_Elems"), "Y");
  StartOnGrip({5, 0}, {10, 0});
  EXPECT_TRUE(Button("Редактировать смежные элементы")->Checked);
}

TEST_F(TKomEditTest, TheEditCommandPicksAnElementAndItsGripStartsTheEdit) {
  AddLine(0, 0, 10, 0);
  // Started by name, the command has no element yet. The first click picks one and brings up its
  // two grips, the second takes a grip, and the picking command gives way to the one that edits
  // segments.
  StartCommand(cmEditElem);
  ASSERT_EQ(CurrentCommandClass(), cmEditElem);
  EXPECT_EQ(CommandState2D().PickState, 5);
  EXPECT_EQ(GetStatusText(), "Укажите элемент для редактирования");
  PassClick(5, 0);
  EXPECT_EQ(Grips().size(), 2u);
  EXPECT_EQ(GetStatusText(), "Укажите точку элемента для редактирования");
  EXPECT_EQ(CurrentCommand().CurN(), 1);
  PassClick(10, 0);
  EXPECT_EQ(CurrentCommandClass(), cmEditLine);
}

// ---- circles ----

class TKomEditCircleTest : public TKomEditTest {
protected:
  // The circle has radius 20 about the origin, so (20, 0) lies on it whatever grip is asked for.
  // The returned pointer is borrowed from the command state and is good while that command stays
  // current; it is null if another command was started.
  TcmEditCircle* StartOnCircle(const Pnt& grip) {
    NewOkr(Layer(), TPColor{}, 1, 0, OKR{0, 0, 20});
    StartOnGrip({20, 0}, grip);
    return dynamic_cast<TcmEditCircle*>(CommandState2D().Current.get());
  }
};

// RezbaOkr is 0 for no thread, 1 for the outer and 2 for the inner one. The two toggles exclude
// each other, but unlike the mode buttons of a segment both may be released.
TEST_F(TKomEditCircleTest, TheThreadKindFollowsThePressedToggles) {
  TcmEditCircle* c = StartOnCircle({0, 20});
  ASSERT_NE(c, nullptr);
  TTestDynButton* inner = Button("Построить внутреннюю резьбу");
  TTestDynButton* outer = Button("Построить наружную резьбу");
  TTestDynButton* axes = Button("Построить оси");
  EXPECT_EQ(inner->ImageIndex, 204);
  EXPECT_EQ(outer->ImageIndex, 203);
  EXPECT_EQ(axes->ImageIndex, 205);
  EXPECT_EQ(c->RezbaOkr, 0);
  inner->Click();
  EXPECT_EQ(c->RezbaOkr, 2);
  outer->Click();
  EXPECT_EQ(c->RezbaOkr, 1);
  EXPECT_FALSE(inner->Checked);
  // The centre lines leave the pressed thread as it is.
  axes->Click();
  EXPECT_EQ(c->RezbaOkr, 1);
  // Releasing the thread toggle leaves no thread.
  outer->Click();
  EXPECT_FALSE(outer->Checked);
  EXPECT_EQ(c->RezbaOkr, 0);
  // Two clicks on the same toggle press and release it, so the kind goes from 0 to 2 and back to
  // 0.
  inner->Click();
  inner->Click();
  EXPECT_EQ(c->RezbaOkr, 0);
}

TEST_F(TKomEditCircleTest, TheFieldsFollowTheGrip) {
  struct TCase {
    Pnt Grip;
    bool Diameter, Offsets;
  };
  // The centre grip moves the circle and shows the two offsets; a grip on the circumference
  // resizes it and shows the diameter. The two sets of fields are not shown together.
  for (const TCase& t : {TCase{{0, 0}, false, true}, TCase{{20, 0}, true, false}, TCase{{0, -20}, true, false}}) {
    Layer()->AllClear();
    ASSERT_NE(StartOnCircle(t.Grip), nullptr) << t.Grip.xp << "," << t.Grip.yp;
    EXPECT_EQ(Field("&D")->Visible, t.Diameter);
    EXPECT_EQ(Field("D&x")->Visible, t.Offsets);
    EXPECT_EQ(Field("D&y")->Visible, t.Offsets);
    Key(VK_ESCAPE2D);
  }
}

// ---- arcs ----

TEST_F(TKomEditTest, TheArcButtonsShownAreThoseOfTheGrip) {
  struct TCase {
    int Grip;
    std::vector<int32_t> Images;
    bool Radius, Offsets;
  };
  // About 7.071, the coordinate of the point at 45 degrees on an arc of radius 10, which is the
  // middle of the quarter arc built below.
  const double h = 10 / std::sqrt(2.0);
  // Grips are numbered from 1, so entry 0 is a filler: 1 is the centre, 2 the start, 3 the end and
  // 4 the middle of the arc.
  const Pnt grips[5] = {{}, {0, 0}, {10, 0}, {0, 10}, {h, h}};
  // Image 237 is shown at all four grips, 234 only at the middle, 235 and 236 only at the two
  // ends.
  const TCase cases[] = {{4, {234, 237}, true, false},
                         {2, {235, 236, 237}, false, false},
                         {3, {235, 236, 237}, false, false},
                         {1, {237}, false, true}};
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Grip);
    Layer()->AllClear();
    DUGA d;
    // With this value the arc runs counterclockwise from (10, 0) to (0, 10), so the point at 45
    // degrees lies on it and the double click finds it.
    d.ORN = 1;
    d.SetPl3({0, 0});
    d.SetPl1({10, 0});
    d.SetPl2({0, 10});
    NewDug(Layer(), TPColor{}, 1, 0, 0, 0, d);
    StartOnGrip({h, h}, grips[t.Grip]);
    ASSERT_EQ(CurrentCommandClass(), cmEditDug);
    EXPECT_EQ(VisibleImages(), t.Images);
    EXPECT_EQ(Field("&R")->Visible, t.Radius);
    EXPECT_EQ(Field("D&x")->Visible, t.Offsets);
    // The sweep field starts hidden at the end grips too; it appears once an angle mode is chosen.
    EXPECT_FALSE(Field("&Fi")->Visible);
    if (t.Grip == 2) {
      // The angle buttons release each other and show the sweep.
      Button("Редактирование угла")->Click();
      EXPECT_EQ(CurrentCommand().SubCommand, 2);
      EXPECT_TRUE(Field("&Fi")->Visible);
      Button("Симметричное редактирование угла")->Click();
      EXPECT_EQ(CurrentCommand().SubCommand, 3);
      EXPECT_FALSE(Button("Редактирование угла")->Checked);
    }
    Key(VK_ESCAPE2D);
  }
}

// ---- dimensions and signs without the dimensions library ----

TEST_F(TKomEditTest, WithoutTheirRoutinesTheDimensionAndSignEditsEndAtOnce) {
  // The accessors return references to shared hooks, so copies are kept and put back at the end
  // for the tests that follow. The loop uses EXPECT, which lets a failed check carry on to that
  // restoring.
  const TRazmEditCommandHooks razm = RazmEditPickHook();
  const TSpecznakEditHooks sign = SpecznakEditHook();
  RazmEditPickHook() = {};
  SpecznakEditHook() = {};
  for (const char* cls : {cmRazmEdit, cmEditSpecznak}) {
    StartCommand(cls);
    EXPECT_EQ(CurrentCommandClass(), cmDefault) << cls;
  }
  // The ortho toggle is kept pressed by default.
  EXPECT_EQ(Stored(cmRazmEdit, "Size_Orto"), "Y");
  RazmEditPickHook() = razm;
  SpecznakEditHook() = sign;
}

TEST_F(TKomEditTest, TheDimensionEditWaitsForADimensionAndEndsItsEditOnce) {
  const TRazmEditCommandHooks old = RazmEditPickHook();
  std::vector<std::string> calls;
  RazmEditPickHook().Pick = [&](int32_t draw) { calls.push_back("pick " + std::to_string(draw)); };
  RazmEditPickHook().End = [&] { calls.push_back("end"); };
  StartCommand(cmRazmEdit);
  ASSERT_EQ(CurrentCommandClass(), cmRazmEdit);
  EXPECT_EQ(CommandState2D().PickState, 10);
  EXPECT_EQ(GetStatusText(), "Укажите размер для редактирования");
  // Calls recorded while the command was starting are dropped, so the count below covers the
  // Escape alone and a second end would be noticed.
  calls.clear();
  Key(VK_ESCAPE2D);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "end"), 1);
  RazmEditPickHook() = old;
}

// ---- auxiliary construction lines ----

class TVspomModesTest : public TKomEditTest {
protected:
  // The mode is stored first because the command chooses its pressed button while starting. No
  // element has to be picked, so starting it by name is enough.
  TcmStrVspomPostr* Start(int32_t stored) {
    Store(cmStrVspomPostr, stored);
    StartCommand(cmStrVspomPostr);
    return dynamic_cast<TcmStrVspomPostr*>(CommandState2D().Current.get());
  }
};

TEST_F(TVspomModesTest, TheModesOfferedFollowTheDrawing) {
  struct TCase {
    const char* Drawing;
    int32_t Stored;
    const char* Pressed;
    bool Bisectors, Parallel;
  };
  // A stored mode the drawing cannot serve falls back to mode 1. Mode 4 needs two segments: with
  // one it becomes 1, with two it stays 4. Modes 2 and 5 need a segment, mode 3 any element. A
  // stored 6 is not resumed either, even with circles to work on.
  const TCase cases[] = {
      {"circles", 3, "Нормаль к элементу", false, false},       {"circles", 2, "Линия под углом", false, false},
      {"circles", 6, "Линия под углом", false, false},          {"one segment", 4, "Линия под углом", false, true},
      {"two segments", 4, "Построение биссектрис", true, true}, {"nothing", 5, "Линия под углом", false, false},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(std::string(t.Drawing) + " " + std::to_string(t.Stored));
    Layer()->AllClear();
    const std::string d = t.Drawing;
    if (d == "circles") {
      AddCircle(0, 0, 5);
      AddCircle(20, 0, 5);
    }
    if (d == "one segment" || d == "two segments") AddLine(0, 0, 10, 0);
    if (d == "two segments") AddLine(0, 5, 10, 8);
    // The elements went into the layer directly, so the window is told before the command starts
    // and decides which modes the drawing allows.
    Window->InvalidateDrawingState();
    TcmStrVspomPostr* c = Start(t.Stored);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(Button(t.Pressed)->Checked);
    EXPECT_EQ(Button(t.Pressed)->Tag, c->SubCommand);
    EXPECT_EQ(Button("Построение биссектрис")->Enabled, t.Bisectors);
    EXPECT_EQ(Button("Параллельные линии")->Enabled, t.Parallel);
    EXPECT_EQ(Button("Линия под углом к отрезку")->Enabled, t.Parallel);
    EXPECT_EQ(Button("Нормаль к элементу")->Enabled, d != "nothing");
    Key(VK_ESCAPE2D);
  }
}

TEST_F(TVspomModesTest, TheImagesAndTagsOfTheModes) {
  const char* captions[6] = {"Линия под углом",    "Линия под углом к отрезку",
                             "Нормаль к элементу", "Построение биссектрис",
                             "Параллельные линии", "Изменение типа линий указанных элементов"};
  ASSERT_NE(Start(1), nullptr);
  for (int32_t i = 0; i < 6; ++i) {
    TTestDynButton* b = Button(captions[i]);
    ASSERT_NE(b, nullptr) << captions[i];
    // Images and tags run in step with the captions, so the order of the array matters: index 3,
    // the bisectors, has image 193 and tag 4.
    EXPECT_EQ(b->ImageIndex, 190 + i);
    EXPECT_EQ(b->Tag, i + 1);
  }
}

TEST_F(TVspomModesTest, AnAngleToASegmentPromptsForTheSegmentThePointAndTheAngle) {
  // Without a segment the stored mode 2 would fall back to 1 and the prompts below would belong to
  // another mode.
  AddLine(0, 0, 10, 0);
  Window->InvalidateDrawingState();
  TcmStrVspomPostr* c = Start(2);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->SubCommand, 2);
  const char* prompts[3] = {"Укажите отрезок, относительно которого задавать угол",
                            "Укажите точку, через которую провести линию", "Введите угол наклона линии"};
  const int32_t cursors[3] = {1, 3, 3};
  for (int32_t step = 1; step <= 3; ++step) {
    // The step is set directly, without the clicks that lead to it, so prompts and cursors are
    // checked apart from the picking. Steps count from 1, the arrays from 0.
    SetCommandStep(step);
    EXPECT_EQ(GetStatusText(), prompts[step - 1]) << step;
    EXPECT_EQ(c->CurN(), cursors[step - 1]) << step;
  }
}

TEST_F(TVspomModesTest, ACancelledLineTypeDialogLeavesNoMode) {
  AddLine(0, 0, 10, 0);
  Window->InvalidateDrawingState();
  TcmStrVspomPostr* c = Start(1);
  ASSERT_NE(c, nullptr);
  int32_t asked = 0;
  // Refusing the dialog leaves SubCommand at 0, so the command neither returns to the mode 1 it
  // started with nor enters mode 6.
  SetLineTypeDialog([&](TFormTLChange&) {
    ++asked;
    return false;
  });
  Button("Изменение типа линий указанных элементов")->Click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(c->SubCommand, 0);
  // The second callback accepts, and the same button now leads to mode 6 and its prompt, so an
  // earlier refusal does not block the mode.
  SetLineTypeDialog([&](TFormTLChange&) { return true; });
  Button("Изменение типа линий указанных элементов")->Click();
  EXPECT_EQ(c->SubCommand, 6);
  EXPECT_EQ(GetStatusText(), "Укажите элемент для редактирования типа линии");
}

} // namespace
} // namespace orv::test
