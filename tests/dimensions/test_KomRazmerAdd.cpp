// The inscription dialog's model: its opening by kind, the closing of the
// angle fields, the star, the form buttons, the focus on Enter, the quality
// lookup and the result written into the dimension.
#include <gtest/gtest.h>

#include <string>

#include "../support/NotingDialogPresenter.h"
#include "DopuskTestSupport.h"
#include "dimensions/KomRazmerAdd.h"
#include "dimensions/RazmEdit.h"
#include "dimensions/RazmSeries.h"
#include "dimensions/RazmerState.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/gprdat.h"

namespace orv::test {
namespace {

using F = TForm81;

// Drives the inscription dialog's model without a window. The model reads and writes global state
// (Gpr().TekParRaz, RazmPrim(), the RazmTxt records), so SetUp gives all of it known values;
// otherwise a test would depend on the one before it.
class TForm81Test : public TDopuskTest {
protected:
  void SetUp() override {
    TDopuskTest::SetUp();
    ResetRazmerState();
    TGprDat& g = Gpr();
    g.ParRazRis.RazmStrel = 5;
    g.ParRazRis.VysTxt = 5;
    g.ParRazRis.NaklSim = 75;
    g.TekParRaz = Tparraz{};
    g.TekParRaz.TochnLin = 1;
    RazmTxt1().tt.txt.clear();
    RazmTxt2().tt.txt.clear();
    RazmPrev().tt.txt.clear();
  }
  void TearDown() override {
    // The hook is global and may still hold a reference into the finished test.
    SetForm81Dialog(nullptr);
    ResetRazmerState();
    TDopuskTest::TearDown();
  }
  // Opens the model for a dimension of the kind with the value.
  void Open(int kind, double value, int podtip = 0, bool underEdit = false) {
    Gpr().TipRazm = static_cast<uint8_t>(kind);
    Gpr().PodtipRazm = static_cast<uint8_t>(podtip);
    RazmPrim().MIN = value;
    Form.UnderEdit = underEdit;
    Form.FormActivate();
  }
  // Acts like a real toggle button: the state changes first, then Click reacts to it. Passing
  // false releases the button.
  void Press(F::TId id, bool down = true) {
    Form[id].Down = down;
    Form.Click(id);
  }
  // Runs the dialog with the edits made by Fill and closed with OK.
  bool Run(TRazmer& R, const std::function<void(F&)>& Fill) {
    SetForm81Dialog([&Fill](F& f) {
      Fill(f);
      return true;
    });
    return RunRazmerTextDialog(R);
  }
  F Form;
};

TEST_F(TForm81Test, AngularOpeningByPrecision) {
  struct Case {
    int precision;
    double deg, min;
    bool minShown, secShown;
  };
  // 12.75 degrees are 12 degrees 45 minutes. With precision 0 only whole degrees are shown, so the
  // value is rounded to 13.
  for (const Case& c : {Case{2, 12, 45, true, true}, Case{1, 12, 45, true, false}, Case{0, 13, 0, false, false}}) {
    SCOPED_TRACE(c.precision);
    // A fresh model for each case, so that no visibility carries over from the previous precision.
    Form = F{};
    Gpr().TekParRaz.TochnUgl = static_cast<int16_t>(c.precision);
    Open(2, 12.75);
    EXPECT_DOUBLE_EQ(Form.Number(F::ZnaGra), c.deg);
    // The minutes are compared only where they are shown.
    if (c.minShown) {
      EXPECT_DOUBLE_EQ(Form.Number(F::ZnaMin), c.min);
    }
    EXPECT_TRUE(Form[F::ZnaGra].Visible);
    EXPECT_EQ(Form[F::ZnaMin].Visible, c.minShown);
    EXPECT_EQ(Form[F::ZnaSec].Visible, c.secShown);
    EXPECT_FALSE(Form[F::NumZna].Visible);
    EXPECT_FALSE(Form[F::EditKv].Visible);
    EXPECT_FALSE(Form[F::NumEditVd].Visible);
    EXPECT_FALSE(Form[F::NumEditNd].Visible);
    EXPECT_FALSE(Form[F::CBTosLRaz].Visible);
    EXPECT_TRUE(Form[F::CBTosURaz].Visible);
    EXPECT_EQ(Form[F::CBTosURaz].Index, c.precision);
    EXPECT_TRUE(Form[F::VdGra].Visible);
    EXPECT_EQ(Form.Focus, F::ZnaGra);
  }
}

TEST_F(TForm81Test, AngularOpeningMovesTheDeviations) {
  Tparraz& par = Gpr().TekParRaz;
  par.vdop = 0.5, par.ndop = -0.25, par.diametr = true, par.rezba = true;
  Open(2, 30, 0, true);
  // The deviations arrive in the linear fields vdop and ndop and are moved to the angular ones.
  // The linear pair is cleared, so the same value never stands in both.
  EXPECT_DOUBLE_EQ(par.vUdop, 0.5);
  EXPECT_DOUBLE_EQ(par.nUdop, -0.25);
  EXPECT_DOUBLE_EQ(par.vdop, 0);
  EXPECT_DOUBLE_EQ(par.ndop, 0);
  EXPECT_FALSE(par.diametr || par.rezba);
  for (F::TId b : {F::SBDiam, F::SBRezba, F::SBFaska}) {
    EXPECT_FALSE(Form[b].Enabled);
    EXPECT_FALSE(Form[b].Down);
  }
  // Outside the edit command the deviations start at 0.
  Form = F{};
  // vUdop still holds 0.5 from the first opening, so the 0 below proves that it is reset and not
  // merely left untouched.
  par.vdop = 0.5;
  Open(2, 30);
  EXPECT_DOUBLE_EQ(par.vUdop, 0);
}

TEST_F(TForm81Test, LinearAndRadialOpening) {
  Tparraz& par = Gpr().TekParRaz;
  par.diametr = par.rezba = par.faska = true;
  // Subkind 2 of a linear dimension allows none of the three forms. Their buttons are disabled and
  // the flags set beforehand are cleared as well, not just hidden.
  Open(1, 25, 2);
  for (F::TId b : {F::SBDiam, F::SBRezba, F::SBFaska}) {
    EXPECT_FALSE(Form[b].Enabled);
    EXPECT_FALSE(Form[b].Down);
  }
  EXPECT_FALSE(par.diametr || par.rezba || par.faska);
  EXPECT_TRUE(Form[F::CheckAvto].Enabled);
  EXPECT_TRUE(Form[F::CheckAvto].Down);
  EXPECT_EQ(Form.Focus, F::NumZna);
  EXPECT_FALSE(Form[F::ZnaGra].Visible);
  EXPECT_FALSE(Form[F::CBTosURaz].Visible);

  // Kinds 3 and 4 have no automatic placement and no diameter button, but the thread stays
  // available.
  for (int kind : {3, 4}) {
    Form = F{};
    Open(kind, 10);
    EXPECT_FALSE(Form[F::CheckAvto].Down) << kind;
    EXPECT_FALSE(Form[F::CheckAvto].Enabled) << kind;
    EXPECT_FALSE(Form[F::SBDiam].Enabled) << kind;
    EXPECT_TRUE(Form[F::SBRezba].Enabled) << kind;
  }
}

TEST_F(TForm81Test, OpeningPressesTheSetForms) {
  Tparraz& par = Gpr().TekParRaz;
  par.rezba = true;
  // On a thread vdop holds the pitch rather than an upper deviation. The upper field therefore
  // shows 1.5 under another label, while the lower field and the quality choice are hidden.
  par.vdop = 1.5;
  Open(1, 20, 0, true);
  EXPECT_TRUE(Form[F::SBRezba].Down);
  EXPECT_EQ(Form[F::LVd].Text, "Шаг резьбы");
  EXPECT_EQ(Form[F::NumEditVd].Text, "1.5");
  EXPECT_FALSE(Form[F::NumEditNd].Visible);
  EXPECT_FALSE(Form[F::SpeedButton1].Visible);
}

TEST_F(TForm81Test, ClosingTheAngleFields) {
  Open(2, 10);
  Form.UserEdit(F::ZnaGra, "30");
  Form.UserEdit(F::ZnaMin, "30");
  Form.UserEdit(F::ZnaSec, "0");
  Form.UserEdit(F::VdGra, "1");
  // A minus in any one of the three fields makes the whole angle negative: 1 degree and -15
  // minutes give -(1 + 15/60) = -1.25, not -0.75 or 0.75.
  Form.UserEdit(F::VdMin, "-15");
  Form.UserEdit(F::VdSec, "0");
  Form.UserEdit(F::NdGra, "0");
  Form.UserEdit(F::NdMin, "0");
  Form.UserEdit(F::NdSec, "45");
  Form.FormClose();
  EXPECT_DOUBLE_EQ(RazmZna(), 30.5);
  EXPECT_DOUBLE_EQ(Gpr().TekParRaz.vUdop, -1.25);
  // 45 seconds are 45 / 3600 = 0.0125 degrees.
  EXPECT_DOUBLE_EQ(Gpr().TekParRaz.nUdop, 0.0125);
  // With 0 degrees the sign can stand only at the minutes, so -30 has to give -0.5.
  Form.UserEdit(F::VdMin, "-30");
  Form.UserEdit(F::VdGra, "0");
  Form.FormClose();
  EXPECT_DOUBLE_EQ(Gpr().TekParRaz.vUdop, -0.5);
}

TEST_F(TForm81Test, StarNumber) {
  // Collects the messages, so the test can count them.
  TNotingPresenter messages;
  Open(1, 25);
  Form.UserEdit(F::EditZvezda, "7");
  EXPECT_TRUE(Form.Exit(F::EditZvezda));
  EXPECT_EQ(Gpr().TekParRaz.zwezda, 7);
  Form.UserEdit(F::EditZvezda, "");
  Form.Exit(F::EditZvezda);
  // An empty field means no star, kept as -1, and is accepted without a message.
  EXPECT_EQ(Gpr().TekParRaz.zwezda, -1);
  EXPECT_TRUE(messages.Shown.empty());
  for (const char* bad : {"ab", "10"}) {
    // The focus is set by hand so that the check below shows the refused Exit leaving it in the
    // field. The bad text is emptied as well.
    Form.Focus = F::EditZvezda;
    Form.UserEdit(F::EditZvezda, bad);
    EXPECT_FALSE(Form.Exit(F::EditZvezda)) << bad;
    EXPECT_EQ(Form[F::EditZvezda].Text, "");
    EXPECT_EQ(Form.Focus, F::EditZvezda);
  }
  ASSERT_EQ(messages.Shown.size(), 2u);
  EXPECT_EQ(messages.Shown[0], MsgZvezdaInterval);
  // Letters never get in by typing.
  EXPECT_EQ(Form.KeyPress(F::EditZvezda, U'a'), 0u);
  EXPECT_EQ(Form.KeyPress(F::EditZvezda, U'5'), U'5');
}

TEST_F(TForm81Test, KeysOfTheAngleFields) {
  Open(2, 10);
  // Degrees, minutes and seconds are whole numbers, so both separators are refused. The minus
  // passes only in a deviation field, not in the value.
  EXPECT_EQ(Form.KeyPress(F::ZnaGra, U'.'), 0u);
  EXPECT_EQ(Form.KeyPress(F::ZnaGra, U','), 0u);
  EXPECT_EQ(Form.KeyPress(F::VdMin, U'-'), U'-');
  EXPECT_EQ(Form.KeyPress(F::ZnaGra, U'-'), 0u);
  EXPECT_EQ(Form.KeyPress(F::ZnaGra, U'4'), U'4');
}

TEST_F(TForm81Test, ThreadButton) {
  Tparraz& par = Gpr().TekParRaz;
  Open(1, 20);
  Press(F::SBRezba);
  EXPECT_TRUE(par.rezba);
  EXPECT_EQ(Form[F::LVd].Text, "Шаг резьбы");
  // Outside the edit command a new thread starts with pitch 0.
  EXPECT_DOUBLE_EQ(Form.Number(F::NumEditVd), 0);
  EXPECT_FALSE(Form[F::NumEditVd].ReadOnly);
  EXPECT_FALSE(Form[F::SpeedButton1].Visible);
  EXPECT_TRUE(Form[F::EditKv].Visible);
  EXPECT_FALSE(Form[F::NumEditNd].Visible);
  // On a thread the position tolerance empties the quality, pitch 0.
  Form[F::EditKv].Text = "h7";
  par.Kwalitet = "h7";
  Press(F::SBPozDop);
  EXPECT_EQ(Form[F::EditKv].Text, "");
  EXPECT_DOUBLE_EQ(Form.Number(F::NumEditVd), 0);
  EXPECT_EQ(Form[F::LVd].Text, "Шаг резьбы");

  Form = F{};
  // par refers to the global record, so this assignment resets the settings themselves.
  par = Tparraz{};
  par.vdop = 1.25;
  Open(1, 20, 0, true);
  Press(F::SBRezba);
  // In the edit command the stored vdop is kept and shown as the pitch.
  EXPECT_EQ(Form[F::NumEditVd].Text, "1.25");
  // Releasing the thread brings back the label, the lower deviation and the quality choice.
  Press(F::SBRezba, false);
  EXPECT_FALSE(par.rezba);
  EXPECT_EQ(Form[F::LVd].Text, "Верхний допуск");
  EXPECT_TRUE(Form[F::NumEditNd].Visible);
  EXPECT_TRUE(Form[F::SpeedButton1].Visible);
}

TEST_F(TForm81Test, ChamferAndDiameterButtons) {
  Tparraz& par = Gpr().TekParRaz;
  par.ndop = -0.3;
  Open(1, 20, 0, true);
  Press(F::SBDiam);
  // The chamfer and the diameter exclude each other, so this press releases the diameter button
  // and clears its flag. The lower deviation, which a chamfer does not have, goes to 0.
  Press(F::SBFaska);
  EXPECT_TRUE(par.faska);
  EXPECT_FALSE(par.diametr);
  EXPECT_FALSE(Form[F::SBDiam].Down);
  EXPECT_FALSE(Form[F::EditKv].Visible);
  EXPECT_DOUBLE_EQ(par.ndop, 0);
  Press(F::SBFaska, false);
  // The upper field held the chamfer angle. It must not remain as a deviation once the chamfer is
  // released.
  EXPECT_DOUBLE_EQ(par.vdop, 0);
  EXPECT_DOUBLE_EQ(par.ndop, 0);
  EXPECT_TRUE(Form[F::EditKv].Visible);

  Form = F{};
  Open(1, 20);
  Press(F::SBFaska);
  EXPECT_EQ(Form[F::LVd].Text, "Угол фаски");
  // A new chamfer starts at 45 degrees.
  EXPECT_DOUBLE_EQ(Form.Number(F::NumEditVd), 45);
  EXPECT_DOUBLE_EQ(par.ndop, 0);
  // The diameter with a position tolerance hides quality and deviations.
  Press(F::SBPozDop);
  // The position tolerance drops the chamfer, so the diameter pressed next is combined with the
  // tolerance alone.
  EXPECT_FALSE(par.faska);
  Press(F::SBDiam);
  EXPECT_FALSE(Form[F::EditKv].Visible);
  EXPECT_FALSE(Form[F::NumEditVd].Visible);
  EXPECT_FALSE(Form[F::NumEditNd].Visible);
}

TEST_F(TForm81Test, AngularPositionTolerance) {
  Gpr().TekParRaz.vdop = 0.5;
  Open(2, 30, 0, true);
  Press(F::SBPozDop);
  EXPECT_FALSE(Form[F::VdGra].Visible);
  EXPECT_FALSE(Form[F::NdGra].Visible);
  EXPECT_FALSE(Form[F::LVd].Visible);
  Press(F::SBPozDop, false);
  EXPECT_TRUE(Form[F::VdGra].Visible);
  // The fields are filled again from the stored deviation when they return: 0.5 degrees are 30
  // minutes.
  EXPECT_DOUBLE_EQ(Form.Number(F::VdMin), 30);
}

TEST_F(TForm81Test, AutoPlacementAndShelfNeverBoth) {
  Open(1, 20);
  Press(F::CheckPolka);
  EXPECT_FALSE(Form[F::CheckAvto].Down);
  Press(F::CheckAvto);
  EXPECT_FALSE(Form[F::CheckPolka].Down);
  // The two may both be off: releasing one does not press the other.
  Press(F::CheckAvto, false);
  EXPECT_FALSE(Form[F::CheckPolka].Down);
}

TEST_F(TForm81Test, EnterWalksTheFields) {
  Open(1, 20);
  Form.NextRazmField(F::NumZna);
  // The walk follows the order of the fields and passes over those that are hidden or read-only.
  EXPECT_EQ(Form.Focus, F::EditKv);
  Form.NextRazmField(F::EditKv);
  EXPECT_EQ(Form.Focus, F::NumEditVd);
  Form.NextRazmField(F::NumEditNd);
  EXPECT_EQ(Form.Focus, F::EditTPered);
  // A field that does not hold a number keeps the focus.
  Form.Focus = F::NumEditVd;
  Form.UserEdit(F::NumEditVd, "1-");
  // Key 13 is Enter. It is swallowed whether or not the focus moves on.
  EXPECT_EQ(Form.KeyPress(F::NumEditVd, 13), 0u);
  EXPECT_EQ(Form.Focus, F::NumEditVd);
  // Read-only (looked-up) deviations are passed over.
  Form[F::NumEditVd].ReadOnly = Form[F::NumEditNd].ReadOnly = true;
  Form.NextRazmField(F::EditKv);
  EXPECT_EQ(Form.Focus, F::EditTPered);
  // Nothing writable after the sender: the search stops at OK.
  for (F::TId id : {F::CheckAvto, F::CheckPolka, F::CBTosLRaz, F::CBTosURaz})
    Form[id].Visible = false;
  Form.KeyPress(F::EditZvezda, 13);
  EXPECT_EQ(Form.Focus, F::BitBtn1);
}

TEST_F(TForm81Test, QualityLookup) {
  WriteFixture();
  Tparraz& par = Gpr().TekParRaz;
  Open(1, 25);
  EXPECT_TRUE(Form[F::SpeedButton1].Visible);
  EXPECT_TRUE(Form[F::SpeedButton1].Enabled);
  // The blanks are trimmed before the name is stored, both in the record and in the field.
  Form.UserEdit(F::EditKv, "  h7 ");
  EXPECT_EQ(Form.KeyPress(F::EditKv, 13), 0u);
  EXPECT_EQ(par.Kwalitet, "h7");
  EXPECT_EQ(Form[F::EditKv].Text, "h7");
  double upper = 0, lower = 0;
  FindDopusk("h7", upper, lower, 25);
  EXPECT_DOUBLE_EQ(par.vdop, upper);
  EXPECT_DOUBLE_EQ(par.ndop, lower);
  // Looked-up deviations are locked and grey, so Enter goes past them straight to EditTPered.
  EXPECT_TRUE(Form[F::NumEditVd].ReadOnly);
  EXPECT_TRUE(Form[F::NumEditNd].Grey);
  EXPECT_EQ(Form.Focus, F::EditTPered);
}

TEST_F(TForm81Test, FailedLookupThenEditableDeviations) {
  Tparraz& par = Gpr().TekParRaz;
  Open(1, 25);
  // Without the tolerance file the choice is shown but disabled.
  EXPECT_TRUE(Form[F::SpeedButton1].Visible);
  EXPECT_FALSE(Form[F::SpeedButton1].Enabled);
  Form.UserEdit(F::EditKv, "h7");
  // The first entry fails with a message and leaves the deviations locked. Entering the same
  // quality again clears the message and unlocks them, so the user can type the deviations by
  // hand.
  Form.KvEntered();
  EXPECT_FALSE(Gpr().TekSoobsh.empty());
  EXPECT_TRUE(Form[F::NumEditVd].ReadOnly);
  Form.KvEntered();
  EXPECT_TRUE(Gpr().TekSoobsh.empty());
  EXPECT_FALSE(Form[F::NumEditVd].ReadOnly);
  EXPECT_FALSE(Form[F::NumEditVd].Grey);
  EXPECT_DOUBLE_EQ(par.vdop, 0);
}

TEST_F(TForm81Test, ResultOfALinearDimension) {
  TRazmer R(TPColor{});
  Gpr().TipRazm = 1;
  RazmPrim().MIN = 25;
  Gpr().TekParRaz.TochnLin = 2;
  ASSERT_TRUE(Run(R, [](F& f) {
    f.UserEdit(F::NumEditVd, "0.1");
    f.UserEdit(F::NumEditNd, "-0.05");
  }));
  // The deviations carry their sign and the two decimals of TochnLin, while the value is written
  // as it stands in its field, without trailing zeros.
  EXPECT_EQ(RazmTxt1().tt.txt, "25#+0.10$-0.05$");
  EXPECT_DOUBLE_EQ(R.vd, 0.1);
  EXPECT_DOUBLE_EQ(R.nd, -0.05);
  EXPECT_DOUBLE_EQ(R.Zna, 25);
  EXPECT_DOUBLE_EQ(R.strmm, 5);
  EXPECT_FALSE(R.paral);
  EXPECT_EQ(R.tiprazm, 1);
  EXPECT_GT(RazmTxt1().MIN, 0);
}

TEST_F(TForm81Test, ResultKeepsTheMeasuredValue) {
  TRazmer R(TPColor{});
  Gpr().TipRazm = 1;
  Gpr().TekParRaz.TochnLin = 0;
  RazmPrim().MIN = 7.46;
  std::string shown;
  ASSERT_TRUE(Run(R, [&shown](F& f) {
    shown = f[F::NumZna].Text;
    // Leaving the field without typing must not turn the rounded 7 into the dimension's value. The
    // text shows 7, while R.Zna keeps the measured 7.46.
    f.Exit(F::NumZna);
  }));
  EXPECT_EQ(shown, "7");
  EXPECT_DOUBLE_EQ(R.Zna, 7.46);
  EXPECT_EQ(RazmTxt1().tt.txt, "7");
  // A typed value replaces it.
  ASSERT_TRUE(Run(R, [](F& f) { f.UserEdit(F::NumZna, "8.2"); }));
  EXPECT_DOUBLE_EQ(R.Zna, 8.2);
}

TEST_F(TForm81Test, ResultAttributesAndPlacement) {
  Tparraz& par = Gpr().TekParRaz;
  TRazmer R(TPColor{});
  // A radial dimension on a shelf: the disabled automatic placement counts
  // as not ticked.
  Gpr().TipRazm = 3;
  RazmPrim().MIN = 10;
  ASSERT_TRUE(Run(R, [](F& f) {
    f[F::CheckPolka].Down = true;
    f[F::CheckAvto].Down = true;
  }));
  EXPECT_TRUE(par.polka);
  // Automatic placement counts as off here, so the dimension is marked as placed by hand.
  EXPECT_TRUE(par.Handrn);

  // The diameter wins over the thread.
  Gpr().TipRazm = 1;
  ASSERT_TRUE(Run(R, [&par](F&) { par.diametr = par.rezba = true; }));
  // The form is stored as a number: 1 for the diameter, 2 for the thread.
  EXPECT_EQ(R.atrrazm, 1);
  ASSERT_TRUE(Run(R, [&par](F&) { par.diametr = false, par.rezba = true; }));
  EXPECT_EQ(R.atrrazm, 2);

  // On a common dimension line the text under goes.
  Gpr().PodtipRazm = 3;
  // Only the drawn text is emptied. R.txtpod keeps what was typed, so it is not lost with the
  // dimension.
  ASSERT_TRUE(Run(R, [](F& f) { f.UserEdit(F::EditTPod, "под"); }));
  EXPECT_EQ(RazmTxt2().tt.txt, "");
  EXPECT_EQ(R.txtpod, "под");
  Gpr().PodtipRazm = 0;
  ASSERT_TRUE(Run(R, [](F& f) { f.UserEdit(F::EditTPod, "под"); }));
  EXPECT_EQ(RazmTxt2().tt.txt, "под");
  EXPECT_GT(RazmTxt2().MIN, 0);
}

TEST_F(TForm81Test, AngularResultTakesTheAngularDeviations) {
  Tparraz& par = Gpr().TekParRaz;
  TRazmer R(TPColor{});
  Gpr().TipRazm = 2;
  RazmPrim().MIN = 30;
  ASSERT_TRUE(Run(R, [](F& f) { f.UserEdit(F::VdGra, "1"); }));
  // For an angle the dimension takes vUdop, which the three angle fields give, and the linear vdop
  // stays at 0.
  EXPECT_DOUBLE_EQ(R.vd, 1);
  EXPECT_DOUBLE_EQ(par.vdop, 0);
  EXPECT_EQ(R.atrrazm, 0);
}

TEST_F(TForm81Test, WithoutADialogNothingChanges) {
  TRazmer R(TPColor{});
  R.Zna = 3;
  Gpr().TipRazm = 1;
  RazmPrim().MIN = 25;
  // A missing dialog and a cancelled one have the same result: false, and the dimension keeps its
  // old value instead of the 25 just measured.
  SetForm81Dialog(nullptr);
  EXPECT_FALSE(RunRazmerTextDialog(R));
  SetForm81Dialog([](F&) { return false; });
  EXPECT_FALSE(RunRazmerTextDialog(R));
  EXPECT_DOUBLE_EQ(R.Zna, 3);
}

} // namespace
} // namespace orv::test
