// The formatting commands around their dialogs: the text dialog's stored
// size shared by the text commands, the table command without a table, the
// hatching command's popup item and modes, and the technical requirements
// as a one-shot command.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GripsTestSupport.h"
#include "commands2d/KomOform.h"
#include "commands2d/KomShtrih.h"
#include "commands2d/KomTT.h"
#include "commands2d/KomTable.h"

namespace orv::test {
namespace {

class TKomOformTest : public TGripsTest {
protected:
  void TearDown() override {
    // The handlers are global to the process, so they are removed before the base class takes the
    // host down.
    SetTablicaDialog(nullptr);
    SetHatchDialog(nullptr);
    SetTTDialog(nullptr);
    TGripsTest::TearDown();
  }
  // Looks the node up without the flag that creates it, so a test can tell a missing node from an
  // empty one.
  TXmlNode Sizes() { return Host.Storage.GetRootNode().NodeByName(FormSizesNode); }
};

TEST_F(TKomOformTest, TheTextDialogSizeIsKeptInTheRootForEveryTextCommand) {
  EXPECT_FALSE(Sizes());
  StartCommand(cmOformTextEdit);
  auto* c = dynamic_cast<TcmOformTextEdit*>(CommandState2D().Current.get());
  ASSERT_NE(c, nullptr);
  // With nothing stored yet the command falls back to 270 by 700.
  EXPECT_EQ(c->FormHeight, 270);
  EXPECT_EQ(c->FormWidth, 700);
  EXPECT_EQ(GetStatusText(), "Укажите текст для редактирования");
  EXPECT_EQ(c->CurN(), 1);
  // Leaving the command is what writes the sizes; before the first leave the root has no such
  // node.
  StartDefaultCommand();
  ASSERT_TRUE(Sizes());
  EXPECT_EQ(Sizes().ReadString("FormTextHeight"), "270");
  EXPECT_EQ(Sizes().ReadString("FormTextWidth"), "700");
  // Not in the command's own element.
  EXPECT_FALSE(Host.Storage.NodeByName(cmOformTextEdit, true).NodeByName(FormSizesNode));
  // Changing the stored values stands for a resized dialog. The next start must read 310 and 820
  // and not its defaults.
  Sizes().WriteInteger("FormTextHeight", 310);
  Sizes().WriteInteger("FormTextWidth", 820);
  StartCommand(cmOformTextEdit);
  c = dynamic_cast<TcmOformTextEdit*>(CommandState2D().Current.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->FormHeight, 310);
  EXPECT_EQ(c->FormWidth, 820);
}

TEST_F(TKomOformTest, ACancelledTableDialogReturnsWithoutAPlacingPrompt) {
  int32_t asked = 0;
  SetTablicaDialog([&](TFormTablica&) {
    ++asked;
    return false;
  });
  // Drops the prompts collected so far, so that the loop below sees just those of the table
  // command.
  Host.Statuses.clear();
  StartCommand(cmOformTable);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
  for (const auto& s : Host.Statuses)
    EXPECT_NE(s.first, "Укажите точку привязки таблицы");
}

TEST_F(TKomOformTest, TheHatchingCommandPicksContoursAndOffersItsParameters) {
  int32_t asked = 0;
  SetHatchDialog([&](TForm90&) {
    ++asked;
    // The parameter dialog is cancelled, which must not end the hatching command itself: it is
    // still current after the click.
    return false;
  });
  StartCommand(cmOformShtrih);
  ASSERT_EQ(CurrentCommandClass(), cmOformShtrih);
  EXPECT_EQ(CommandState2D().PickState, 3);
  EXPECT_NE(Host.Panel.Button("Точкой внутри контура"), nullptr);
  EXPECT_NE(Host.Panel.Button("Указанием элементов"), nullptr);
  TTestDynButton* item = Host.Panel.MenuItem("Параметры штриховки");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Kind, TTestDynButton::ikMenuMiddle);
  item->Click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(CurrentCommandClass(), cmOformShtrih);
  // The item goes with the command.
  StartDefaultCommand();
  EXPECT_EQ(Host.Panel.MenuItem("Параметры штриховки"), nullptr);
}

TEST_F(TKomOformTest, TheTechnicalRequirementsAreOneShot) {
  int32_t asked = 0;
  SetTTDialog([&](TFormTT&) {
    ++asked;
    return true;
  });
  // The dialog is run inside the start itself, so the default command is already back when the
  // call returns.
  StartCommand(cmOformTT);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(CurrentCommandClass(), cmDefault);
}

} // namespace
} // namespace orv::test
