/*
 * Drives the operation card through the queued answers of TModalTurns and checks what comes back
 * in the operation, in the call record and in the caller's transaction. Windows that the card
 * opens get their answers queued inside the card's step, just before the call that opens them. As
 * with materials, a run returns true only when the accepted card changed something.
 */
#include <gtest/gtest.h>

#include "StoverkTestSupport.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_CardOperation.h"

namespace stoverk {
namespace {

using orv::test::TTestMaterialBase;
using test::TModalTurns;
using R = TFrmOper::TCloseResult;

// Op is the in-memory twin of operation 2, with a price class, a series group and a norm already
// set. Operation 1 is there for names to clash with.
class CardOperation : public ::testing::Test {
protected:
  void SetUp() override {
    test::Exec(Base, {"INSERT INTO OPERATION (ID_O, NAME_OPER) VALUES (1, 'РАСПИЛ')",
                      "INSERT INTO OPERATION (ID_O, NAME_OPER) VALUES (2, 'Резка')",
                      "INSERT INTO CLASS_PRICE_OPER (ID_CP, CUR_NUM_REC, PRICE_HOUR_NORM) VALUES (5, 2, 30)",
                      "INSERT INTO GROUP_COEF_SERIA (ID_GCS, NAME_GROUP) VALUES (3, 'Корпуса')"});
    Mdm = test::ConnectTo(Base.FileName());
    Card = std::make_unique<orv::TFbTransaction>(Mdm->db1);
    Call.Transaction = Card.get();
    Call.ClassIds = &Ids;
    Call.Mdm = Mdm.get();
    Call.Rename = true; // operation 2 itself
    Op.SetName("Резка");
    Op.SetID(2);
    Op.SetID_CP(5);
    Op.SetID_GCS(3);
    Op.SetOutNorm(0.25);
  }
  // The card answered with the step and its close test.
  bool Run(std::function<void(TFrmOper&)> step) {
    User.Then<TFrmOper>([step](TFrmOper& c) {
      step(c);
      return c.CloseQuery() == R::Ok;
    });
    return ShowOperationCard(*Mdm, Op, Call);
  }
  // Declared before the connection and the transaction so that it is destroyed after them.
  TTestMaterialBase Base;
  std::unique_ptr<Tmdm> Mdm;
  std::unique_ptr<orv::TFbTransaction> Card;
  TListIDClass Ids;
  TVarCallCardOperation Call;
  TBaseOperation Op{2, 1};
  TModalTurns User;
};

TEST_F(CardOperation, FieldsShowTheOperationAndAnUntouchedCardChangesNothing) {
  User.Then<TFrmOper>([](TFrmOper& c) {
    EXPECT_EQ(c.Name(), "Резка");
    EXPECT_EQ(c.MeasureItems().front(), "");
    EXPECT_EQ(c.MeasureIndex(), 0);
    EXPECT_TRUE(c.MeasureEnabled());
    // The price list shows the class's CUR_NUM_REC, 2, and not its key, 5.
    EXPECT_EQ(c.PriceItems()[c.PriceIndex()], "2");
    EXPECT_EQ(c.SeriesText(), "Корпуса");
    EXPECT_EQ(c.NormText(), "0.25");
    EXPECT_EQ(c.RoundIndex(), 0);
    EXPECT_TRUE(c.FocusOnName());
    return c.CloseQuery() == R::Ok;
  });
  EXPECT_FALSE(ShowOperationCard(*Mdm, Op, Call));
  EXPECT_EQ(Op.ID_CP(), 5);
  EXPECT_EQ(Op.ID_GCS(), 3);
}

// The unit follows the parameter: choosing parameter 19 selects "м" and disables the list, and
// removing it clears the unit and enables the list again.
TEST_F(CardOperation, AModelParameterLocksTheMeasureListToItsMeasure) {
  EXPECT_TRUE(Run([this](TFrmOper& c) {
    User.Then<TFrmParModel>([](TFrmParModel& w) {
      // Both rows must be found for the window to close with OK, the group first and then the
      // parameter in it.
      return w.Groups().Locate("ID_GRPM", int64_t(5)) && w.Params().Locate("ID_PM", int64_t(19));
    });
    EXPECT_TRUE(c.AddParam());
    EXPECT_EQ(c.ParamText(), "Периметр панели");
    EXPECT_EQ(c.MeasureItems()[c.MeasureIndex()], "м");
    EXPECT_FALSE(c.MeasureEnabled());
  }));
  EXPECT_EQ(Op.ID_PM(), 19);
  EXPECT_EQ(Op.ID_MS(), 3);

  EXPECT_TRUE(Run([](TFrmOper& c) {
    EXPECT_FALSE(c.MeasureEnabled()); // the stored parameter locks it too
    c.DeleteParam();
    EXPECT_EQ(c.ParamText(), "");
    EXPECT_EQ(c.MeasureIndex(), 0);
    EXPECT_TRUE(c.MeasureEnabled());
  }));
  EXPECT_EQ(Op.ID_PM(), 0);
  EXPECT_EQ(Op.ID_MS(), 0);
}

// The list has only two entries, so a stored 0.5 appears as entry 0. Left alone it stays 0.5, but
// choosing entry 0 writes 0. Entry 1 writes -1, except that a value already negative, such as -2,
// is kept.
TEST_F(CardOperation, RoundingChangesOnlyByTheUsersChoice) {
  const struct {
    double Stored;
    int32_t Choice; // -1: untouched
    double Expected;
    bool Changed;
  } cases[] = {
      {0.5, -1, 0.5, false}, {0.5, 0, 0, true},      {0.5, 1, -1.0, true}, {0, 1, -1.0, true},
      {-1, -1, -1, false},   {-2.0, 1, -2.0, false}, {-1, 0, 0, true},     {0, 0, 0, false},
  };
  for (const auto& k : cases) {
    Op.SetModeRound(k.Stored);
    EXPECT_EQ(Run([&k](TFrmOper& c) {
                EXPECT_EQ(c.RoundIndex(), k.Stored < 0 ? 1 : 0);
                if (k.Choice >= 0) c.SetRoundIndex(k.Choice);
              }),
              k.Changed)
        << k.Stored << " " << k.Choice;
    EXPECT_EQ(Op.ModeRound(), k.Expected) << k.Stored << " " << k.Choice;
  }
}

TEST_F(CardOperation, TheNormChangesFromOneHundredMillionthOnAndCarriesTheUpdateChoice) {
  // The first norm is 5e-9 away from 0.25 and is ignored; the second is 2e-8 away and counts. The
  // update tick is set both times but reaches the call only along with a changed norm.
  for (auto [norm, changed] : {std::pair{0.25 + 0.5e-8, false}, std::pair{0.25 + 2e-8, true}}) {
    Op.SetOutNorm(0.25);
    Call.UpdateNorm = false;
    EXPECT_EQ(Run([this, norm](TFrmOper& c) {
                User.Then<TFrmNormOut>([norm](TFrmNormOut& n) {
                  // Twelve decimals keep the tiny difference in the text: 0.250000005000 and
                  // 0.250000020000.
                  n.SetHoursText(FormatDecimals(norm, 12));
                  n.LeaveHours();
                  return true;
                });
                c.EditNorm();
                c.SetUpdateNormChecked(true);
              }),
              changed)
        << norm;
    EXPECT_EQ(Call.UpdateNorm, changed);
  }
}

TEST_F(CardOperation, PriceClassAndSeriesGroupComeFromTheirChoosers) {
  EXPECT_TRUE(Run([this](TFrmOper& c) {
    // The first entry of the list stands for price class 1, which the operation receives at the
    // end.
    c.SetPriceIndex(0);
    // The chooser is closed with the group it stands on, so the series just removed comes back.
    User.Then<TFrmCoeffCoef>([](TFrmCoeffCoef& w) { return w.CloseOk(); });
    c.DeleteSeries();
    EXPECT_TRUE(c.AddSeries());
    EXPECT_EQ(c.SeriesText(), "Корпуса");
    c.DeleteSeries();
  }));
  EXPECT_EQ(Op.ID_CP(), 1);
  EXPECT_EQ(Op.ID_GCS(), 0);
}

TEST_F(CardOperation, NamesAreUniqueWithoutApostrophesAndACaseOnlyRenamePasses) {
  const struct {
    bool Rename;
    const char* Typed;
    R Result;
    const char* Stored;
  } cases[] = {
      {false, "Распил", R::StayOpen, ""},  // beside "РАСПИЛ"
      {false, "Рас'пил", R::StayOpen, ""}, // the apostrophe goes first
      {false, "   ", R::StayOpen, ""},     // blank: asked for
      {true, "РЕЗКА", R::Ok, "РЕЗКА"},     // only the case changed
      {true, " Фрезеровка' ", R::Ok, "Фрезеровка"},
      {true, "распил", R::StayOpen, ""},
  };
  for (const auto& k : cases) {
    // A copy for each case keeps the Rename flag and anything the card writes out of the fixture's
    // call.
    TVarCallCardOperation call = Call;
    call.Rename = k.Rename;
    // The card is built directly and not run as a window, so it can still be examined after it has
    // refused to close.
    TFrmOper card(*Mdm, Op, call);
    card.SetName(k.Typed);
    // Messages pile up over the cases, so the count before the close shows that exactly one was
    // added.
    const size_t shown = User.Shown.size();
    EXPECT_EQ(card.CloseQuery(), k.Result) << k.Typed;
    if (k.Result == R::StayOpen) {
      EXPECT_EQ(User.Shown.size(), shown + 1);
      EXPECT_EQ(User.Shown.back(), orv::Trim(k.Typed).empty() ? std::string(EnterValueText) : OperationExistsText);
      EXPECT_TRUE(card.FocusOnName());
    } else if (k.Result == R::Ok) {
      // The result goes into a fresh copy named "Резка", which leaves Op unchanged for the next
      // case.
      TBaseOperation copy(2, 1);
      copy.SetName("Резка");
      EXPECT_TRUE(card.CopyBack(copy, call));
      EXPECT_EQ(copy.Name(), k.Stored);
    }
  }
}

// The class link is written at once, but in the caller's transaction: that transaction counts one
// row while the plain connection still counts none.
TEST_F(CardOperation, ClassesAreLinkedInTheCallersTransaction) {
  EXPECT_TRUE(Run([this](TFrmOper& c) {
    // Two answers are queued in advance, one for each AddClass below.
    for (int i = 0; i < 2; ++i) // the second pick of the same class is no change
      User.Then<TFrmClasses>([](TFrmClasses& w) {
        EXPECT_TRUE(w.Groups().Locate("ID_GR", int64_t(2)));
        return w.HasClasses();
      });
    EXPECT_TRUE(c.AddClass());
    EXPECT_FALSE(c.AddClass());
    EXPECT_EQ(c.ClassText(), "O0");
  }));
  EXPECT_EQ(Op.Classes(), "O0");
  EXPECT_EQ(Ids.size(), 1u);
  EXPECT_EQ(test::One(Mdm->db1, "SELECT COUNT(*) FROM LINK_OPERATION_CLASS"), "0"); // not committed
  orv::TFbQuery q(*Card, "SELECT COUNT(*) AS N FROM LINK_OPERATION_CLASS WHERE ID_O = 2");
  q.Execute();
  ASSERT_TRUE(q.Next());
  EXPECT_EQ(q.AsInteger("N"), 1);
  Card->Rollback();
}

// The window knows only the call record; the registered runner takes the operation from it and
// opens the card.
TEST_F(CardOperation, TheRegisteredRunnerIsTheCard) {
  auto old = TModalForm<TVarCallCardOperation>::SetRunner(nullptr);
  RegisterOperationCard();
  Call.Operation = &Op;
  User.Then<TFrmOper>([](TFrmOper& c) {
    c.SetArticle("A-1");
    return c.CloseQuery() == R::Ok;
  });
  EXPECT_TRUE(TModalForm<TVarCallCardOperation>::Execute(Call));
  EXPECT_EQ(Op.Article(), "A-1");
  TModalForm<TVarCallCardOperation>::SetRunner(std::move(old));
}

} // namespace
} // namespace stoverk
