/*
 * Checks the fastener templates from creation to disk: CreateNew picks the class for a kind, the
 * sizes decide whether a template is valid, MakeFastener turns it into a TFastener with holes, and
 * groups and the base store templates as XBS or XML. While MakeFastener runs, Build adds holes to
 * the current fastener through AddHole; that working state is cleared afterwards, even when the
 * build throws. The tests of the kinds compare the holes in building order against small tables.
 * They often change a few sizes and build again, so a later expectation also rests on values set
 * earlier in the same test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "base/MessageDialogs.h"
#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/ParamFasteners.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

constexpr double Pi = std::numbers::pi;
namespace fs = std::filesystem;

void ExpectVector(const TVector3d& v, const TVector3d& expected, double tol = 1e-9) {
  EXPECT_NEAR(v.x, expected.x, tol);
  EXPECT_NEAR(v.y, expected.y, tol);
  EXPECT_NEAR(v.z, expected.z, tol);
}

// One expected hole. The tables fill it with braces, so the order of the fields matters, and
// Optional comes last so that rows for ordinary holes can leave it out.
struct THoleRow {
  TVector3d Dir;
  THoleDrillMode Mode;
  TVector3d Pos;
  double Diameter;
  double Depth;
  bool Optional = false;
};

// Compares holes by position in the list, so the building order is part of what is tested. The
// count is asserted first because the loop indexes the fastener by the table's rows.
void ExpectHoles(const TFastener& fast, const std::vector<THoleRow>& rows) {
  ASSERT_EQ(fast.HoleCount(), static_cast<int32_t>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("hole " + std::to_string(i));
    const THole& h = *fast.Holes()[i];
    ExpectVector(h.Direction(), rows[i].Dir);
    EXPECT_EQ(h.DrillMode(), rows[i].Mode);
    ExpectVector(h.Position(), rows[i].Pos);
    EXPECT_NEAR(h.Diameter(), rows[i].Diameter, 1e-9);
    EXPECT_NEAR(h.Depth(), rows[i].Depth, 1e-9);
    EXPECT_EQ(h.Optional(), rows[i].Optional);
  }
}

// Creates a template through the factory and hands it out under its concrete type. Ownership moves
// from the base pointer to the typed one: release follows the cast, so a single owner is left.
template <class T> std::unique_ptr<T> Make(TParamFastType type) {
  std::unique_ptr<TParamFastener> f = TParamFastener::CreateNew(type);
  auto* typed = dynamic_cast<T*>(f.get());
  EXPECT_NE(typed, nullptr);
  f.release();
  return std::unique_ptr<T>(typed);
}

// A template whose building is given by the test.
class TProbeFastener : public TParamFastener {
public:
  std::function<void(TParamFastener&)> OnBuild;
  void Build(TFastener* fast) override {
    // The base part runs first, as it puts the template's name, colour, datum and elements on the
    // fastener before the test's callback adds holes.
    TParamFastener::Build(fast);
    if (OnBuild) OnBuild(*this);
  }
};

// Passes only for an E3DError with exactly this text. An exception of another type is not caught
// here and fails the running test.
void ExpectInvalidType(const std::function<void()>& action) {
  try {
    action();
    FAIL() << "no error";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Invalid param fastener type");
  }
}

// Records the messages shown.
class TRecordingPresenter : public TDialogPresenter {
public:
  std::vector<std::string> Shown;
  // Installs itself on construction and puts the previous presenter back on destruction, so a test
  // only has to keep the object alive.
  TRecordingPresenter() { FOld = TDialogs::SetPresenter(this); }
  ~TRecordingPresenter() override { TDialogs::SetPresenter(FOld); }
  HRESULT ExecuteTaskDialog(const TTaskDialogConfig& c, int32_t& button, int32_t& radio, bool& checked) override {
    // Records the detailed text when there is one and the headline otherwise.
    Shown.push_back(c.pszContent.empty() ? c.pszMainInstruction : c.pszContent);
    // Answers at once with the first button offered, or OK when none is listed, so no dialog
    // blocks the test.
    button = c.pButtons.empty() ? IDOK : c.pButtons.front().nButtonID;
    radio = 0;
    checked = false;
    return S_OK;
  }

private:
  IDialogPresenter* FOld = nullptr;
};

// Gives the running test an empty folder named after it. Clearing it first keeps files of an
// earlier run from counting as backups or leftovers. It must be called inside a test, since the
// name comes from the current test info.
std::string Folder() {
  const fs::path folder =
      fs::path(ORV_TEST_OUTPUT_DIR) / "furniture" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder.string();
}

// Reads in binary so that files can be compared byte for byte. A file that cannot be opened gives
// an empty string.
std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The stream closes on return, so a load right afterwards sees the
// complete contents.
void WriteAll(const std::string& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

// ---- Kinds, creation and the default base ----

TEST(ParamFastDB, DefaultsAreThirteenGroupsInTheirOrderAndUnknownKindsRaise) {
  TParamFastDB db;
  db.LoadDefaults();
  const std::vector<std::pair<std::string, TParamFastType>> expected = {
      {"Уголки", pftLCorner},       {"Евровинты", pftScrew},           {"Шурупы", pftScrew},
      {"Гвозди", pftScrew},         {"Полкодержатели", pftShelfPin},   {"Шканты", pftPin},
      {"Стяжки", pftMiniFix},       {"Отверстия сквозные", pftHole},   {"Отверстия глухие", pftBlindHole},
      {"Петли", pftHinge},          {"Двойные стяжки", pftDblMiniFix}, {"Ручки-кнопки", pftKnobHandle},
      {"Ручки-скобы", pftCabHandle}};
  ASSERT_EQ(db.Count(), 13);
  for (int32_t i = 0; i < db.Count(); ++i) {
    EXPECT_EQ(db.Items(i)->Name(), expected[static_cast<size_t>(i)].first) << i;
    EXPECT_EQ(db.Items(i)->FastType(), expected[static_cast<size_t>(i)].second) << i;
    // The 180 degree hinge is a kind of its own that CreateNew accepts, yet no default group is
    // made for it.
    EXPECT_NE(db.Items(i)->FastType(), pftHinge180);
    EXPECT_EQ(db.Items(i)->Count(), 0);
  }
  // Found regardless of case, with or without the kind.
  EXPECT_EQ(db.FindGroup("ПЕТЛИ"), db.Items(9));
  EXPECT_EQ(db.FindGroup("шурупы", pftScrew), db.Items(2));
  EXPECT_EQ(db.FindGroup("Шурупы", pftPin), nullptr);
  EXPECT_EQ(db.FindGroup("Нет такой"), nullptr);

  ExpectInvalidType([] { TParamFastener::CreateNew(pftNone); });
  ExpectInvalidType([] { TParamFastener::CreateNew(static_cast<TParamFastType>(13)); });
  // This group has a template child but no "Class", so there is no telling which class to create
  // and loading has to raise.
  TXBSDoc doc("Group");
  doc.WriteString("Name", "без вида");
  doc.NodeNew("Fastener")->WriteFloat("d", 5);
  TParamFastGroup group;
  ExpectInvalidType([&] { group.LoadFrom(&doc); });
  ExpectInvalidType([&] { TParamFastener::CreateFromNode(&doc); });
  // A kind this version does not know is no kind.
  doc.WriteInteger("Class", 22);
  ExpectInvalidType([&] { group.LoadFrom(&doc); });
  // The XML reader must refuse an unknown kind in the same way as the XBS reader.
  TNativeXml xml("Fasteners");
  TXmlNode unknown = xml.Root().NodeNew("Group");
  unknown.AttributeAdd("Class", "22");
  unknown.NodeNew("Fastener");
  ExpectInvalidType([&] { group.LoadFromXML(unknown); });
  ExpectInvalidType([&] { TParamFastener::CreateFromNodeXML(unknown); });
  // A group without kind and without templates reads.
  TXBSDoc empty("Group");
  empty.WriteString("Name", "пустая");
  group.LoadFrom(&empty);
  EXPECT_EQ(group.Name(), "пустая");
  EXPECT_EQ(group.Count(), 0);
}

TEST(ParamFastener, EveryKindHasItsClassAndConstructorDefaults) {
  // These are the datum modes a new template starts with. Building may put another on the
  // fastener: a dowel starts at fdmNone but builds with fdmFaceButt.
  struct Row {
    TParamFastType Type;
    TFastenerDatumMode Datum;
  } rows[] = {{pftScrew, fdmFaceButt},   {pftMiniFix, fdmFaceFace}, {pftPin, fdmNone},
              {pftHinge, fdmFaceFace},   {pftHole, fdmFace},        {pftBlindHole, fdmFace},
              {pftLCorner, fdmFaceFace}, {pftShelfPin, fdmNone},    {pftDblMiniFix, fdmFaceEdge},
              {pftKnobHandle, fdmNone},  {pftCabHandle, fdmNone},   {pftHinge180, fdmFaceEdge}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Type);
    std::unique_ptr<TParamFastener> f = TParamFastener::CreateNew(r.Type);
    EXPECT_EQ(f->FastType(), r.Type);
    EXPECT_EQ(f->DatumMode(), r.Datum);
    EXPECT_DOUBLE_EQ(f->InterfacialAngle(), Pi / 2);
    EXPECT_DOUBLE_EQ(f->DefaultThroughDepth(), 1);
    EXPECT_EQ(f->Color(), clNone);
    EXPECT_EQ(f->DefaultMaterial(), "Сталь");
  }
  auto hole = Make<THoleFastener>(pftHole);
  EXPECT_EQ(hole->DrillMode(), hdmThrough);
  EXPECT_DOUBLE_EQ(hole->h, 10);
  EXPECT_EQ(Make<THoleFastener>(pftBlindHole)->DrillMode(), hdmBlind);
  auto shelf = Make<TShelfPinFastener>(pftShelfPin);
  ExpectVector(shelf->HoleDir, {0, 1, 0});
  EXPECT_DOUBLE_EQ(shelf->HoleStep, 32);
  // Both counts start at zero, so a new shelf support makes just its main hole.
  EXPECT_EQ(shelf->TopHoles + shelf->BottomHoles, 0);
  auto corner = Make<TLCornerFastener>(pftLCorner);
  EXPECT_EQ(corner->Plane1Holes().FastType(), pftHole);
  EXPECT_FALSE(corner->IsValid());
  // One hole template on either plate is enough, even before any size is entered.
  corner->Plane2Holes().AddNew();
  EXPECT_TRUE(corner->IsValid());
}

TEST(ParamFastener, ValidityFollowsTheSizesOfEachKind) {
  auto screw = Make<TScrewFastener>(pftScrew);
  EXPECT_FALSE(screw->IsValid());
  screw->d1 = 4;
  // A negative length still counts as given, so the screw is valid; only a missing size makes it
  // invalid.
  screw->h = -0.002;
  EXPECT_TRUE(screw->IsValid());
  auto hole = Make<THoleFastener>(pftBlindHole);
  hole->d = 5;
  // A blind hole needs a depth, while the through hole below is valid with the same zero.
  hole->h = 0;
  EXPECT_FALSE(hole->IsValid());
  auto through = Make<THoleFastener>(pftHole);
  through->d = 5;
  through->h = 0;
  EXPECT_TRUE(through->IsValid());
  auto dbl = Make<TDoubleMiniFixFastener>(pftDblMiniFix);
  // The cam sizes H1 and D1 alone satisfy the double connector.
  dbl->H1 = 10;
  dbl->D1 = 15;
  EXPECT_TRUE(dbl->IsValid());
  auto knob = Make<TKnobHandle>(pftKnobHandle);
  // The knob's defaults are already valid; the bar handle below needs sizes first.
  EXPECT_TRUE(knob->IsValid());
  auto bar = Make<TCabinetHandle>(pftCabHandle);
  EXPECT_FALSE(bar->IsValid());
}

// ---- Adding holes ----

TEST(ParamFastener, AddHoleMakesThroughHolesOfUnknownLengthAndRefusesTinyOnes) {
  TDesigner3D ds;
  // A negative depth means unknown length. A blind or automatic hole then becomes a through hole
  // with the default depth, here 3, but one already marked as through is refused. So are sizes of
  // about a thousandth: a depth of -0.0005 or a diameter of 0.001 makes nothing, while a diameter
  // of 0.0011 still gives a hole of radius 0.00055.
  struct Row {
    double Diameter, Depth;
    THoleDrillMode Mode;
    bool Made;
    double Radius, MadeDepth;
    THoleDrillMode MadeMode;
  } rows[] = {
      {8, -0.5, hdmBlind, true, 4, 3, hdmThrough},
      {8, -1, hdmAutomatic, true, 4, 3, hdmThrough},
      {8, -1, hdmThrough, false, 0, 0, hdmThrough},
      {8, -0.0005, hdmBlind, false, 0, 0, hdmBlind},
      {0.0015, 0.0015, hdmBlind, true, 0.00075, 0.0015, hdmBlind},
      {0.001, 5, hdmBlind, false, 0, 0, hdmBlind},
      {0.0011, 5, hdmAutomatic, true, 0.00055, 5, hdmAutomatic},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.Diameter) + " " + std::to_string(r.Depth));
    TProbeFastener probe;
    // Set to 3 so that a replaced depth is told apart from the constructor default of 1.
    probe.SetDefaultThroughDepth(3);
    THole* made = nullptr;
    // AddHole is called from inside the build because the fastener it adds to is set only while
    // MakeFastener runs. A refused hole comes back as null.
    probe.OnBuild = [&](TParamFastener& f) { made = f.AddHole({0, 0, -1}, r.Mode, 1, 2, 3, r.Diameter, r.Depth); };
    std::unique_ptr<TFastener> fast = probe.MakeFastener(&ds);
    // The template must not keep pointing at a fastener that now belongs to the caller.
    EXPECT_EQ(probe.Fast(), nullptr);
    EXPECT_EQ(probe.BodyList(), nullptr);
    ASSERT_EQ(made != nullptr, r.Made);
    ASSERT_EQ(fast->HoleCount(), r.Made ? 1 : 0);
    // For a refused hole there is nothing more to compare, and made is null.
    if (!r.Made) continue;
    EXPECT_NEAR(made->Radius(), r.Radius, 1e-12);
    EXPECT_NEAR(made->Depth(), r.MadeDepth, 1e-12);
    EXPECT_EQ(made->DrillMode(), r.MadeMode);
    ExpectVector(made->Position(), {1, 2, 3});
  }
}

TEST(ParamFastener, MakeFastenerClearsItsStateWhenTheBuildFails) {
  TDesigner3D ds;
  TProbeFastener probe;
  // Adds a hole before throwing, so the failure comes with a half-built fastener in place. The
  // error has to reach the caller and the state must still be cleared.
  probe.OnBuild = [](TParamFastener& f) {
    f.AddHole({1, 0, 0}, hdmBlind, 0, 0, 0, 5, 5);
    throw E3DError("broken");
  };
  EXPECT_THROW(probe.MakeFastener(&ds), E3DError);
  EXPECT_EQ(probe.Fast(), nullptr);
  EXPECT_EQ(probe.BodyList(), nullptr);
}

TEST(ParamFastener, BaseBuildSetsTheFastenerAndSplitsTheElementNames) {
  TDesigner3D ds;
  TProbeFastener probe;
  probe.SetName("Винт");
  probe.SetColor(0x123456);
  probe.SetDatumMode(fdmFace);
  // The first panel's thickness reaches the fastener as its ParamOffset.
  probe.SetThickness1(18);
  // \v separates the element names. The last one counts even without a \v after it.
  probe.SetElements(std::string("Винт\vШайба\vГайка"));
  std::unique_ptr<TFastener> fast = probe.MakeFastener(&ds);
  EXPECT_EQ(fast->Name(), "Винт");
  EXPECT_EQ(fast->Color(), 0x123456u);
  EXPECT_EQ(fast->DatumMode(), fdmFace);
  EXPECT_DOUBLE_EQ(fast->ParamOffset(), 18);
  std::vector<std::string> elements;
  ASSERT_TRUE(fast->FillElements(elements));
  EXPECT_EQ(elements, (std::vector<std::string>{"Винт", "Шайба", "Гайка"}));
  EXPECT_NE(fast->FastID(), 0) << "MakeFromHoles gives an identifier";
}

// ---- The kinds' holes ----

TEST(ParamFastenerKinds, ScrewMakesAClearanceAndAPilotHoleOrOneHole) {
  TDesigner3D ds;
  // The screw passes through the first panel and bites into the second. With thickness 18 and
  // length 40 the clearance hole is 18 deep and the pilot hole starts at x = 18 with the remaining
  // 22.
  auto screw = Make<TScrewFastener>(pftScrew);
  screw->d1 = 5;
  screw->d2 = 3.5;
  screw->h = 40;
  screw->SetThickness1(18);
  auto fast = screw->MakeFastener(&ds);
  EXPECT_EQ(fast->DatumMode(), fdmFaceButt);
  EXPECT_EQ(fast->ParamType(), pftScrew);
  ExpectHoles(*fast, {{{1, 0, 0}, hdmThrough, {0, 0, 0}, 5, 18}, {{1, 0, 0}, hdmBlind, {18, 0, 0}, 3.5, 22}});
  // The length now equals the thickness, so nothing is left for the second panel and a single
  // automatic hole remains.
  screw->h = 18;
  ExpectHoles(*screw->MakeFastener(&ds), {{{1, 0, 0}, hdmAutomatic, {0, 0, 0}, 5, 18}});
  screw->h = 50;
  // Without a pilot diameter one hole takes the full length of 50, although it is longer than the
  // panel is thick.
  screw->d2 = 0;
  // The screw ignores the datum set on the template and still builds face to butt.
  screw->SetDatumMode(fdmFaceFace);
  fast = screw->MakeFastener(&ds);
  EXPECT_EQ(fast->DatumMode(), fdmFaceButt);
  ExpectHoles(*fast, {{{1, 0, 0}, hdmAutomatic, {0, 0, 0}, 5, 50}});
}

TEST(ParamFastenerKinds, DowelDepthsAndJointPointFollowTheTemplatesDatum) {
  TDesigner3D ds;
  // With neither h1 nor h2 given, the length is halved: 24 gives 12 to both sides of the joint,
  // which lies at x = 18, the far face of the first panel.
  auto pin = Make<TPinFastener>(pftPin);
  pin->d = 6;
  pin->h = 24;
  pin->SetThickness1(18);
  auto fast = pin->MakeFastener(&ds);
  EXPECT_EQ(fast->DatumMode(), fdmFaceButt);
  ExpectHoles(*fast, {{{1, 0, 0}, hdmBlind, {18, 0, 0}, 6, 12}, {{-1, 0, 0}, hdmBlind, {18, 0, 0}, 6, 12}});

  // On an edge the joint point moves to x = 0 and down to half the thickness, z = -9. A given y
  // replaces that half, hence -5 in the next case.
  pin->SetDatumMode(fdmFaceEdge);
  fast = pin->MakeFastener(&ds);
  EXPECT_EQ(fast->DatumMode(), fdmFaceEdge);
  ExpectHoles(*fast, {{{1, 0, 0}, hdmBlind, {0, 0, -9}, 6, 12}, {{-1, 0, 0}, hdmBlind, {0, 0, -9}, 6, 12}});
  pin->y = 5;
  ExpectHoles(*pin->MakeFastener(&ds),
              {{{1, 0, 0}, hdmBlind, {0, 0, -5}, 6, 12}, {{-1, 0, 0}, hdmBlind, {0, 0, -5}, 6, 12}});

  pin->SetDatumMode(fdmFaceButt);
  // h1 is the depth along -X and h2 the one along +X. With both set, h no longer matters.
  pin->h1 = 10;
  pin->h2 = 25;
  ExpectHoles(*pin->MakeFastener(&ds),
              {{{1, 0, 0}, hdmBlind, {18, 0, 0}, 6, 25}, {{-1, 0, 0}, hdmBlind, {18, 0, 0}, 6, 10}});
  // One of the two depths missing: a third and two thirds of h.
  pin->h1 = 0;
  pin->h = 30;
  ExpectHoles(*pin->MakeFastener(&ds),
              {{{1, 0, 0}, hdmBlind, {18, 0, 0}, 6, 20}, {{-1, 0, 0}, hdmBlind, {18, 0, 0}, 6, 10}});
}

TEST(ParamFastenerKinds, HingeCupTurnsWithTheInterfacialAngle) {
  TDesigner3D ds;
  // The cup's distance is reduced by the hinge offset: 22.5 - 2 = 20.5. The thickness of 16 has no
  // part in this result.
  auto hinge = Make<THingeFastener>(pftHinge);
  hinge->D = 35;
  hinge->H = 12;
  hinge->Y = 22.5;
  hinge->D2 = 5;
  hinge->H2 = 10;
  hinge->X1 = 0;
  hinge->X3 = 32;
  hinge->SetHingeOffset(2);
  hinge->SetThickness1(16);
  auto fast = hinge->MakeFastener(&ds);
  EXPECT_EQ(fast->DatumMode(), fdmFaceFace);
  EXPECT_DOUBLE_EQ(fast->ParamOffset(), 2) << "the hinge offset, not the thickness";
  ExpectHoles(*fast, {{{0, -1, 0}, hdmAutomatic, {32, 0, 0}, 5, 10}, {{-1, 0, 0}, hdmAutomatic, {0, 20.5, 0}, 35, 12}});
  // Holes from this index on turn with the angle between the panels. Hole 0 stays with the first
  // panel.
  EXPECT_EQ(fast->FirstRotHole(), 1);
  ASSERT_NE(fast->AdvParamData(), nullptr);
  // The offset also travels in the fastener's extra parameters.
  EXPECT_DOUBLE_EQ(fast->AdvParamData()->ReadFloat("HingeOffset"), 2);

  hinge->SetInterfacialAngle(Pi);
  fast = hinge->MakeFastener(&ds);
  ASSERT_EQ(fast->HoleCount(), 2);
  // The template describes panels at a right angle, so the turn is the difference, Pi - Pi / 2. It
  // carries (0, 20.5, 0) to (-20.5, 0, 0).
  const TMatrix4 turn = CreateRotationMatrixZ(Pi / 2);
  const THole& cup = *fast->Holes()[1];
  ExpectVector(cup.Position(), VectorTransform(TVector3d{0, 20.5, 0}, turn));
  ExpectVector(cup.Direction(), VectorTransformDir(TVector3d{-1, 0, 0}, turn));
  // Opened flat, the second panel continues the first along -X: the cup
  // lies on its face and still drills into it.
  ExpectVector(cup.Position(), {-20.5, 0, 0});
  ExpectVector(cup.Direction(), {0, -1, 0});
  // The hole before FirstRotHole must not move when the angle changes.
  ExpectVector(fast->Holes()[0]->Position(), {32, 0, 0});
  EXPECT_NEAR(fast->RotationAngle(), Pi, 1e-12);
}

TEST(ParamFastenerKinds, ShelfSupportRowsAreOptionalAndTravelWithTheTemplate) {
  TDesigner3D ds;
  // The main hole sits at y = 10 and the rows step away from it by 25: one above at 35, two below
  // at -15 and -40. Only these extra holes are marked optional.
  auto shelf = Make<TShelfPinFastener>(pftShelfPin);
  shelf->d = 5;
  shelf->h = 10;
  shelf->y = 10;
  shelf->HoleStep = 25;
  shelf->TopHoles = 1;
  shelf->BottomHoles = 2;
  auto fast = shelf->MakeFastener(&ds);
  EXPECT_EQ(fast->DatumMode(), fdmFaceFace);
  const TVector3d dir{-1, 0, 0};
  ExpectHoles(*fast, {{dir, hdmAutomatic, {0, 10, 0}, 5, 10},
                      {dir, hdmAutomatic, {0, 35, 0}, 5, 10, true},
                      {dir, hdmAutomatic, {0, -15, 0}, 5, 10, true},
                      {dir, hdmAutomatic, {0, -40, 0}, 5, 10, true}});
  // A new template rebuilds the fastener with the rows kept in "ParData".
  auto other = Make<TShelfPinFastener>(pftShelfPin);
  other->d = 5;
  other->h = 10;
  other->y = 10;
  auto rebuilt = other->MakeFastener(fast.get(), &ds);
  EXPECT_EQ(other->TopHoles, 1);
  EXPECT_EQ(other->BottomHoles, 2);
  EXPECT_DOUBLE_EQ(other->HoleStep, 25);
  EXPECT_EQ(rebuilt->HoleCount(), 4);
  EXPECT_EQ(rebuilt->DatumMode(), fdmFaceFace);
  // A document without rows reads zero rows and no direction.
  TXBSDoc empty("ParData");
  // Missing values overwrite the template with zeros instead of leaving it alone, so even the
  // constructor's step of 32 and direction (0, 1, 0) are lost.
  other->LoadAdvParams(&empty);
  EXPECT_EQ(other->TopHoles, 0);
  EXPECT_DOUBLE_EQ(other->HoleStep, 0);
  ExpectVector(other->HoleDir, {0, 0, 0});
}

TEST(ParamFastenerKinds, CabinetHandleHolesAndBar) {
  TDesigner3D ds;
  // The holes lie half the length to either side of the middle, 96 / 2 = 48. The second pair
  // belongs to the panel behind, starts at z = -16 where the first panel ends, and is optional.
  auto handle = Make<TCabinetHandle>(pftCabHandle);
  handle->SetName("Скоба");
  handle->l = 96;
  handle->d = 4;
  handle->d1 = 3;
  handle->SetThickness1(16);
  handle->SetThickness2(18);
  auto fast = handle->MakeFastener(&ds);
  EXPECT_EQ(fast->DatumMode(), fdmFace);
  const TVector3d down{0, 0, -1};
  ExpectHoles(*fast, {{down, hdmThrough, {-48, 0, 0}, 4, 1},
                      {down, hdmThrough, {48, 0, 0}, 4, 1},
                      {down, hdmThrough, {-48, 0, -16}, 3, 1, true},
                      {down, hdmThrough, {48, 0, -16}, 3, 1, true}});
  // The bar: its top segment from x -60 to 60 at height 25, radius 5.
  EXPECT_GT(fast->TriCount(), 0);
  // The top of the bar is its axis height plus its radius, 25 + 5 = 30.
  EXPECT_NEAR(fast->SizeMax().z, 30, 0.01);
  EXPECT_NEAR(fast->SizeMax().x, 60, 1e-6);
  EXPECT_NEAR(fast->SizeMin().x, -60, 1e-6);
  ASSERT_GT(fast->TriListsCount(), 0);
  // The body's material takes the template's name.
  EXPECT_EQ(fast->GetTriList(0)->Material()->MaterialName(), "Скоба");
  // Without a second panel only the two holes of the first.
  handle->SetThickness2(0);
  EXPECT_EQ(handle->MakeFastener(&ds)->HoleCount(), 2);
}

TEST(ParamFastenerKinds, KnobHandleHolesAndBody) {
  TDesigner3D ds;
  // With one panel the through hole has the default depth of 1, not the panel's thickness.
  auto knob = Make<TKnobHandle>(pftKnobHandle);
  knob->d = 4;
  knob->SetThickness1(16);
  auto fast = knob->MakeFastener(&ds);
  ExpectHoles(*fast, {{{0, 0, -1}, hdmThrough, {0, 0, 0}, 4, 1}});
  EXPECT_GT(fast->TriCount(), 0);
  EXPECT_NEAR(fast->SizeMax().z, 30, 0.01);
  EXPECT_NEAR(fast->SizeMax().x, 15, 0.5);
  // With a diameter and a thickness for a second panel, both holes get real depths: 16 through the
  // first, then 18 starting at z = -16.
  knob->d1 = 3;
  knob->SetThickness2(18);
  ExpectHoles(*knob->MakeFastener(&ds),
              {{{0, 0, -1}, hdmThrough, {0, 0, 0}, 4, 16}, {{0, 0, -1}, hdmThrough, {0, 0, -16}, 3, 18}});
}

TEST(ParamFastenerKinds, CamConnectorsAndCornerBracket) {
  TDesigner3D ds;
  // The third hole's place is derived: A1 - Y = 24 - 9 = 15 on the side opposite the first hole,
  // which lies at -9.
  auto fix = Make<TMiniFixFastener>(pftMiniFix);
  fix->D = 8;
  fix->H = 34;
  fix->Y = 9;
  fix->D1 = 15;
  fix->H1 = 13;
  fix->A1 = 24;
  fix->D2 = 8;
  fix->H2 = 11;
  fix->x2 = 32;
  ExpectHoles(*fix->MakeFastener(&ds), {{{1, 0, 0}, hdmBlind, {0, -9, 0}, 8, 34},
                                        {{0, -1, 0}, hdmBlind, {32, 0, 0}, 8, 11},
                                        {{-1, 0, 0}, hdmBlind, {0, 15, 0}, 15, 13}});

  // With x left at zero the connector is symmetric. The D1 holes lie at half of A, -50 and 50, and
  // the two long holes start at half of H, -20 and 20, drilling towards each other.
  auto dbl = Make<TDoubleMiniFixFastener>(pftDblMiniFix);
  dbl->D = 6;
  dbl->H = 40;
  dbl->Y = 8;
  dbl->D1 = 15;
  dbl->H1 = 12;
  dbl->A = 100;
  auto fast = dbl->MakeFastener(&ds);
  EXPECT_EQ(fast->DatumMode(), fdmFaceEdge);
  ExpectHoles(*fast, {{{1, 0, 0}, hdmAutomatic, {-20, 0, -8}, 6, 40},
                      {{-1, 0, 0}, hdmAutomatic, {20, 0, -8}, 6, 40},
                      {{0, 0, -1}, hdmAutomatic, {-50, 0, 0}, 15, 12},
                      {{0, 0, -1}, hdmAutomatic, {50, 0, 0}, 15, 12}});
  // A given x makes it lopsided: the D1 holes move to -30 and 100 - 30 = 70. H2 splits the length
  // of 40 into 15 and 25, both measured from x = 0.
  dbl->x = 30;
  dbl->H2 = 15;
  ExpectHoles(*dbl->MakeFastener(&ds), {{{-1, 0, 0}, hdmAutomatic, {0, 0, -8}, 6, 15},
                                        {{1, 0, 0}, hdmAutomatic, {0, 0, -8}, 6, 25},
                                        {{0, 0, -1}, hdmAutomatic, {-30, 0, 0}, 15, 12},
                                        {{0, 0, -1}, hdmAutomatic, {70, 0, 0}, 15, 12}});
  // Without a length the long holes become through holes.
  dbl->H = 0;
  EXPECT_EQ(dbl->MakeFastener(&ds)->Holes()[0]->DrillMode(), hdmThrough);

  TDesigner3D limitsDs;
  TModelLimits* limits = TModelLimits::CreateOwned(limitsDs.Model());
  dbl->SetLimitsSize(limits);
  ExpectVector(limits->LimitSize(), {130, 50, 50});
  // Reusing the same limits object shows that a call sets the size anew and keeps nothing of the
  // 130 before.
  Make<TPinFastener>(pftPin)->SetLimitsSize(limits);
  ExpectVector(limits->LimitSize(), {50, 50, 50});
  auto hinge180 = Make<THinge180Fastener>(pftHinge180);
  hinge180->Y = 10;
  hinge180->Y1 = 5;
  hinge180->D = 20;
  hinge180->D2 = 4;
  hinge180->X3 = 40;
  hinge180->SetLimitsSize(limits);
  ExpectVector(limits->LimitSize(), {88, 65, 50});

  // A plate's x runs along that plate and its y becomes z: (10, 5) on the first plate gives (10,
  // 0, 5), and (20, -5) on the second gives (0, 20, -5).
  auto corner = Make<TLCornerFastener>(pftLCorner);
  auto* h1 = static_cast<THoleFastener*>(corner->Plane1Holes().AddNew());
  h1->x = 10;
  h1->y = 5;
  h1->d = 4;
  h1->h = 12;
  auto* h2 = static_cast<THoleFastener*>(corner->Plane2Holes().AddNew());
  h2->x = 20;
  h2->y = -5;
  h2->d = 3;
  h2->h = 8;
  fast = corner->MakeFastener(&ds);
  ExpectHoles(*fast, {{{0, -1, 0}, hdmAutomatic, {10, 0, 5}, 4, 12}, {{-1, 0, 0}, hdmAutomatic, {0, 20, -5}, 3, 8}});
  // The second plate's holes follow the first plate's, so the turning part begins at index 1 here.
  EXPECT_EQ(fast->FirstRotHole(), 1);
}

TEST(ParamFastenerKinds, Hinge180DrillsEverythingFromTheFace) {
  TDesigner3D ds;
  // The cup lies at x = -Y = -15. Its two screw holes are Y1 further out, -(15 + 10) = -25, and
  // half of A1 to either side, y = 15 and -15. The hinge offset of 3 shifts these three holes in
  // z, but not the plate hole at x = 25.
  auto hinge = Make<THinge180Fastener>(pftHinge180);
  hinge->D = 20;
  hinge->H = 10;
  hinge->Y = 15;
  hinge->D1 = 4;
  hinge->H1 = 8;
  hinge->Y1 = 10;
  hinge->A1 = 30;
  hinge->X1 = 25;
  hinge->D2 = 4;
  hinge->H2 = 9;
  hinge->SetHingeOffset(3);
  auto fast = hinge->MakeFastener(&ds);
  EXPECT_EQ(fast->DatumMode(), fdmFaceEdge);
  EXPECT_DOUBLE_EQ(fast->ParamOffset(), 3);
  const TVector3d down{0, 0, -1};
  ExpectHoles(*fast, {{down, hdmAutomatic, {25, 0, 0}, 4, 9},
                      {down, hdmAutomatic, {-15, 0, 3}, 20, 10},
                      {down, hdmAutomatic, {-25, 15, 3}, 4, 8},
                      {down, hdmAutomatic, {-25, -15, 3}, 4, 8}});
  // -1 means that no hole turns with the angle between the panels.
  EXPECT_EQ(fast->FirstRotHole(), -1);
}

TEST(ParamFastenerKinds, HoleTemplatesWithoutNameAreNamedAfterTheHole) {
  TDesigner3D ds;
  auto through = Make<THoleFastener>(pftHole);
  through->d = 6;
  auto fast = through->MakeFastener(&ds);
  // The name is built from the sizes: the diameter for a through hole, "4x10" for a blind one. A
  // fastener with such a made-up name stays out of the estimate, and naming the template brings it
  // back in.
  EXPECT_EQ(fast->Name(), "6");
  EXPECT_FALSE(fast->ForEstimate());
  // The depth of 10 is the constructor's h and not the general through depth of 1.
  ExpectHoles(*fast, {{{0, 0, -1}, hdmThrough, {0, 0, 0}, 6, 10}});
  auto blind = Make<THoleFastener>(pftBlindHole);
  blind->d = 4;
  blind->h = 10;
  fast = blind->MakeFastener(&ds);
  EXPECT_EQ(fast->Name(), "4x10");
  EXPECT_FALSE(fast->ForEstimate());
  blind->SetName("Под ручку");
  fast = blind->MakeFastener(&ds);
  EXPECT_EQ(fast->Name(), "Под ручку");
  EXPECT_TRUE(fast->ForEstimate());
}

// ---- Copies, equality and persistence ----

TEST(ParamFastener, CopiesCarryOnlyThePublishedValues) {
  auto hinge = Make<THingeFastener>(pftHinge);
  hinge->SetName("Петля");
  hinge->D = 35;
  // The offset and the thickness belong to the place where a template is used, so the copy must
  // start again at 0 for both.
  hinge->SetHingeOffset(5);
  hinge->SetThickness1(18);
  std::unique_ptr<TParamFastener> copy = hinge->MakeCopy();
  auto* typed = dynamic_cast<THingeFastener*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->Name(), "Петля");
  EXPECT_DOUBLE_EQ(typed->D, 35);
  EXPECT_DOUBLE_EQ(typed->HingeOffset(), 0);
  EXPECT_DOUBLE_EQ(typed->Thickness1(), 0);

  auto a = Make<TScrewFastener>(pftScrew);
  auto b = Make<TScrewFastener>(pftScrew);
  a->d1 = b->d1 = 5;
  // Thicknesses of 16 and 18 do not make two templates different, but the path to the group does.
  a->SetThickness1(16);
  b->SetThickness1(18);
  EXPECT_TRUE(TParamFastener::FastenerEqual(a.get(), b.get()));
  b->SetPath("Шурупы");
  EXPECT_FALSE(TParamFastener::FastenerEqual(a.get(), b.get()));
  TParamFastGroup group(pftScrew, "Шурупы");
  group.AddNew()->Assign(*b);
  EXPECT_TRUE(group.FindDuplicate(b.get()));
  EXPECT_FALSE(group.FindDuplicate(a.get()));

  // A template node carries its kind for CreateFromNode.
  TXBSDoc doc("T");
  b->SaveToNode(&doc);
  // The kind is saved with the template, which is what lets CreateFromNode choose the class
  // without a group around it.
  EXPECT_EQ(doc.ReadInteger("Class"), pftScrew);
  std::unique_ptr<TParamFastener> read = TParamFastener::CreateFromNode(&doc);
  EXPECT_TRUE(TParamFastener::FastenerEqual(read.get(), b.get()));
  // A null node gives a null template instead of an error.
  EXPECT_EQ(TParamFastener::CreateFromNode(nullptr), nullptr);
}

TEST(ParamFastGroup, EveryChildButClassAndNameIsATemplate) {
  TXBSDoc doc("Group");
  doc.WriteInteger("Class", pftShelfPin);
  doc.WriteString("Name", "Полки");
  // The name of a child node plays no part: "X" becomes a template just as "Fastener" does.
  doc.NodeNew("X")->WriteFloat("d", 5);
  TXBSNode* second = doc.NodeNew("Fastener");
  second->WriteFloat("d", 7);
  second->WriteString("Name", "Семь");
  TParamFastGroup group;
  group.LoadFrom(&doc);
  EXPECT_EQ(group.FastType(), pftShelfPin);
  EXPECT_EQ(group.Name(), "Полки");
  ASSERT_EQ(group.Count(), 2);
  auto* first = dynamic_cast<TShelfPinFastener*>(group.Items(0));
  ASSERT_NE(first, nullptr);
  EXPECT_DOUBLE_EQ(first->d, 5);
  // The path is taken from the group's name while loading.
  EXPECT_EQ(first->Path(), "Полки");
  EXPECT_EQ(group.Items(1)->Name(), "Семь");

  TXBSDoc base("Fasteners");
  TXBSNode* dowels = base.NodeNew("Group");
  dowels->WriteInteger("Class", pftPin);
  // Nodes without contents count as well, so the two empty ones and "Foo" make three dowels with
  // default values.
  dowels->NodeNew("Fastener");
  dowels->NodeNew("Fastener");
  dowels->NodeNew("Foo");
  TParamFastDB db;
  db.LoadFrom(&base);
  ASSERT_EQ(db.Count(), 1);
  EXPECT_EQ(db.Items(0)->Count(), 3);
  EXPECT_EQ(db.Items(0)->Items(2)->FastType(), pftPin);

  // Another kind empties the group; Assign copies the selection too.
  TParamFastGroup copy;
  group.SetSelectedIndex(1);
  copy.Assign(group);
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.SelectedIndex(), 1);
  // A group holds templates of a single kind, so changing the kind drops those it has; copy held
  // two.
  copy.SetFastType(pftPin);
  EXPECT_EQ(copy.Count(), 0);
}

TEST(ParamFastDB, AnXbsBaseWrittenAndReadBackIsTheSame) {
  const std::string folder = Folder();
  TParamFastDB db;
  db.LoadDefaults();
  auto* screw = static_cast<TScrewFastener*>(db.FindGroup("Евровинты")->AddNew());
  screw->SetName("7x50");
  screw->d1 = 7;
  screw->d2 = 5;
  screw->h = 50;
  screw->SetElements(std::string("Евровинт\vЗаглушка"));
  screw->SetColor(0x00AABBCC);
  auto* corner = static_cast<TLCornerFastener*>(db.FindGroup("Уголки")->AddNew());
  static_cast<THoleFastener*>(corner->Plane1Holes().AddNew())->d = 4;
  static_cast<THoleFastener*>(corner->Plane2Holes().AddNew())->d = 5;
  // A hole left at its defaults must survive saving too, hence the count of 2 for this plate after
  // reading.
  corner->Plane2Holes().AddNew();
  const std::string file = folder + "/Fasteners.config";
  db.SaveToFile(file);
  // Saving to a file does not tie the base to it. Loading does, and that is the file Flush writes
  // to later.
  EXPECT_EQ(db.FileName(), "") << "SaveToFile keeps the file name";

  TParamFastDB back;
  back.LoadFromFile(file);
  EXPECT_FALSE(back.LoadFailed());
  // Both bases are written out again and compared as text, which covers every saved value at once.
  TXBSDoc a("Fasteners"), b("Fasteners");
  db.SaveTo(&a);
  back.SaveTo(&b);
  EXPECT_EQ(a.DataString(), b.DataString());
  auto* readCorner = static_cast<TLCornerFastener*>(back.FindGroup("Уголки")->Items(0));
  EXPECT_EQ(readCorner->Plane1Holes().Count(), 1);
  EXPECT_EQ(readCorner->Plane2Holes().Count(), 2);
  EXPECT_EQ(readCorner->Plane2Holes().FastType(), pftHole);
  // Flush writes where the base came from, without any backup.
  back.Flush();
  EXPECT_FALSE(fs::exists(file + ".bak"));
  EXPECT_EQ(ReadAll(file), a.DataString());
}

TEST(ParamFastDB, AnXmlBaseLoadsThroughTheFallback) {
  const std::string folder = Folder();
  const std::string file = folder + "/Fasteners.config";
  // The group keeps its kind and name as attributes, while the template's values are child
  // elements. Class 2 must lead to TMiniFixFastener, and the colour is written in hexadecimal
  // after a dollar sign.
  WriteAll(file, "<?xml version=\"1.0\"?><Fasteners><Group Class=\"2\" Name=\"Стяжки\">"
                 "<Fastener><Name>Минификс</Name><Color>$000000FF</Color><D>8</D><H>34</H>"
                 "<Y>9.5</Y></Fastener></Group></Fasteners>");
  TParamFastDB db;
  db.LoadFromFile(file);
  EXPECT_FALSE(db.LoadFailed());
  ASSERT_EQ(db.Count(), 1);
  EXPECT_EQ(db.Items(0)->FastType(), pftMiniFix);
  EXPECT_EQ(db.Items(0)->Name(), "Стяжки");
  ASSERT_EQ(db.Items(0)->Count(), 1);
  auto* fix = dynamic_cast<TMiniFixFastener*>(db.Items(0)->Items(0));
  ASSERT_NE(fix, nullptr);
  EXPECT_EQ(fix->Name(), "Минификс");
  EXPECT_EQ(fix->Color(), 0x000000FFu);
  EXPECT_DOUBLE_EQ(fix->D, 8);
  EXPECT_DOUBLE_EQ(fix->Y, 9.5);
  // D1 is absent from the file and stays at 0.
  EXPECT_DOUBLE_EQ(fix->D1, 0);

  // The template's XML form round-trips its sizes.
  TNativeXml xml("T");
  fix->SaveToXML(xml.Root());
  TMiniFixFastener again;
  again.LoadFromXML(xml.Root());
  EXPECT_TRUE(TParamFastener::FastenerEqual(fix, &again));
}

TEST(ParamFastDB, AnUnreadableBaseIsMovedAsideBeforeTheFirstWrite) {
  const std::string folder = Folder();
  const std::string file = folder + "/Fasteners.config";
  TParamFastDB source;
  source.LoadDefaults();
  // One dowel in group 5 marks the saved base, so an empty group 5 later proves that the defaults
  // were loaded and not the readable half of the file.
  static_cast<TPinFastener*>(source.FindGroup("Шканты")->AddNew())->d = 8;
  source.SaveToFile(file);
  const std::string whole = ReadAll(file);
  // Half of a good file starts out right and breaks off in the middle, as after an interrupted
  // write.
  const std::string truncated = whole.substr(0, whole.size() / 2);
  WriteAll(file, truncated);

  TRecordingPresenter presenter;
  TParamFastDB db;
  db.LoadFromFile(file);
  EXPECT_TRUE(db.LoadFailed());
  // The name is kept even though reading failed, because Flush needs to know where to write.
  EXPECT_EQ(db.FileName(), file);
  ASSERT_EQ(db.Count(), 13);
  EXPECT_EQ(db.Items(5)->Count(), 0) << "the defaults, not half a base";
  EXPECT_TRUE(presenter.Shown.empty()) << "nothing is said before something is written";
  EXPECT_EQ(ReadAll(file), truncated) << "loading leaves the file alone";

  // The first write moves the unreadable file to ".bak", tells the user where it went, and then
  // writes the defaults in its place.
  db.Flush();
  EXPECT_EQ(ReadAll(file + ".bak"), truncated);
  EXPECT_EQ(db.BackupFileName(), file + ".bak");
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_NE(presenter.Shown[0].find(file + ".bak"), std::string::npos) << presenter.Shown[0];
  EXPECT_NE(presenter.Shown[0].find("Не удалось прочитать базу шаблонов крепежа"), std::string::npos);
  TParamFastDB written;
  written.LoadFromFile(file);
  EXPECT_FALSE(written.LoadFailed());
  EXPECT_EQ(written.Count(), 13);

  // Said once: the next write goes straight to the file.
  db.Flush();
  EXPECT_EQ(presenter.Shown.size(), 1u);
  EXPECT_FALSE(fs::exists(file + ".2.bak"));

  // A second unreadable base finds the first backup taken and numbers its own.
  WriteAll(file, "neither XBS nor XML");
  TParamFastDB next;
  next.LoadFromFile(file);
  EXPECT_EQ(next.Count(), 13);
  // The name ".bak" is taken, so this backup becomes ".2.bak" and the older one keeps its
  // contents.
  next.Flush();
  EXPECT_EQ(ReadAll(file + ".2.bak"), "neither XBS nor XML");
  EXPECT_EQ(ReadAll(file + ".bak"), truncated);
  EXPECT_EQ(presenter.Shown.size(), 2u);
  // Counts the entries of the folder, which would reveal a temporary file left behind by the
  // writing.
  const auto leftovers = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
  EXPECT_EQ(leftovers, 3) << "the base and two backups, no temporary file";
}

TEST(ParamFastDB, AMissingBaseLoadsTheDefaultsAndIsSimplyWritten) {
  const std::string folder = Folder();
  const std::string file = folder + "/Fasteners.config";
  TRecordingPresenter presenter;
  TParamFastDB db;
  // The file does not exist. That is treated as a first start and not as a failure: defaults are
  // loaded and nothing has to be rescued.
  db.LoadFromFile(file);
  EXPECT_EQ(db.Count(), 13);
  EXPECT_FALSE(db.LoadFailed());
  // Writes to the name given to LoadFromFile although nothing was read from it, with no backup and
  // no message.
  db.Flush();
  EXPECT_TRUE(fs::exists(file));
  EXPECT_FALSE(fs::exists(file + ".bak"));
  EXPECT_TRUE(presenter.Shown.empty());
}

} // namespace
} // namespace orv
