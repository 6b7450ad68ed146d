/*
 * Checks the dialog emulation in two ways: by laying a dialog out without showing it and comparing
 * control positions, and by running it to the end through a scripted view that plays the user.
 * Expected sizes rest on a fixed text measure of 6 pixels per character and 13 per line, so they
 * can be worked out by hand. Callbacks record the notifications and may answer or steer the
 * dialog. Results arrive through pointers to button, radio button and check box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "BaseTestSupport.h"
#include "base/TaskDialogs.h"

using namespace orv;
using namespace orv::test;

namespace {

// Holds the scripted views and the variables that receive a dialog's results, and offers helpers
// to build a dialog and pick out its controls.
class TaskDialogEmuTest : public ::testing::Test {
protected:
  TScriptedViews Views;

  // The emulation laid out for the configuration, not shown.
  std::unique_ptr<TTaskDialogEmu> Build(const TTaskDialogConfig& config) {
    // The dialog gets the addresses of the fixture's fields, so it must not outlive the test.
    auto emu = std::make_unique<TTaskDialogEmu>(config, &Button, &Radio, &Checked);
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    EXPECT_EQ(emu->BuildForm(), S_OK);
    return emu;
  }

  // The pointers lead into the dialog's own control list, so they are good only while that dialog
  // lives and the list keeps its place.
  static std::vector<const TTaskControl*> Of(const TTaskDialogEmu& d, TTaskControlKind kind) {
    std::vector<const TTaskControl*> r;
    for (const TTaskControl& c : d.Controls())
      if (c.Kind == kind) r.push_back(&c);
    return r;
  }

  // Push buttons from left to right.
  static std::vector<const TTaskControl*> PushButtons(const TTaskDialogEmu& d) {
    auto r = Of(d, TTaskControlKind::PushButton);
    // Controls are listed in order of creation, which need not be the order on screen, so the
    // position decides.
    std::sort(r.begin(), r.end(), [](auto a, auto b) { return a->Bounds.Left < b->Bounds.Left; });
    return r;
  }

  // -1 is neither a button id nor the 0 that stands for no result, so an untouched output can be
  // told apart.
  int32_t Button = -1, Radio = -1;
  bool Checked = false;
};

} // namespace

TEST_F(TaskDialogEmuTest, WithoutButtonsOneDefaultOkInTheStandardWidth) {
  auto d = Build(TTaskDialogConfig{});
  EXPECT_EQ(d->ClientWidth(), 454);
  auto buttons = PushButtons(*d);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]->Id, IDOK);
  EXPECT_EQ(buttons[0]->Text, "ОК");
  EXPECT_TRUE(buttons[0]->Default);
  // Placed from the right: 454 - 75 - 10 = 369, with a margin of 10 beside and above.
  EXPECT_EQ(buttons[0]->Bounds, (TTaskRect{454 - 75 - 10, 10, 75, 25}));
  // ActiveControl is an index; subtracting the start of the control list turns the pointer into
  // one.
  EXPECT_EQ(d->ActiveControl(), static_cast<int>(buttons[0] - d->Controls().data()));
  EXPECT_TRUE(d->ButtonPanel().Visible);
  // The button's 25 with 10 above and 10 below.
  EXPECT_EQ(d->ButtonPanel().Height, 45);
  EXPECT_EQ(d->ClientHeight(), 80); // the minimum
  EXPECT_FALSE(d->CanClose());      // no Cancel, no cancellation flag

  TTaskDialogConfig wide;
  wide.cxWidth = 600;
  EXPECT_EQ(Build(wide)->ClientWidth(), 600);
}

TEST_F(TaskDialogEmuTest, CommonButtonsLeftToRightAndEscapeThroughCancel) {
  TTaskDialogConfig c;
  // The flags are named in another order on purpose: the screen order is fixed as Yes, No, Cancel
  // whatever the combination.
  c.dwCommonButtons = TDCBF_CANCEL_BUTTON | TDCBF_NO_BUTTON | TDCBF_YES_BUTTON;
  c.nDefaultButton = IDNO;
  std::vector<std::pair<uint32_t, intptr_t>> notes;
  c.pfCallback = [&](ITaskDialogHandle&, uint32_t n, intptr_t v, const std::string&) {
    notes.emplace_back(n, v);
    // S_OK lets the click close the dialog; another answer would keep it open.
    return S_OK;
  };
  auto d = Build(c);
  auto buttons = PushButtons(*d);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0]->Id, IDYES);
  EXPECT_EQ(buttons[1]->Id, IDNO);
  EXPECT_EQ(buttons[2]->Id, IDCANCEL);
  EXPECT_TRUE(buttons[1]->Default);
  EXPECT_FALSE(buttons[0]->Default);
  EXPECT_TRUE(buttons[2]->Cancel);
  EXPECT_TRUE(d->CanClose()); // only because Cancel exists
  EXPECT_LT(buttons[0]->Bounds.Right(), buttons[1]->Bounds.Left);

  // Escape acts as a click on Cancel, so the callback hears of it like any button and could
  // refuse.
  d->EscapePressed();
  EXPECT_TRUE(d->Closed());
  EXPECT_EQ(d->ModalResult(), IDCANCEL);
  EXPECT_EQ(notes.back(), std::make_pair(TDN_BUTTON_CLICKED, static_cast<intptr_t>(IDCANCEL)));
}

TEST_F(TaskDialogEmuTest, EscapeAndCloseBoxNeedCancellation) {
  TTaskDialogConfig c;
  c.dwCommonButtons = TDCBF_YES_BUTTON | TDCBF_NO_BUTTON;
  auto d = Build(c);
  // With neither a Cancel button nor the cancellation flag, Escape and the close box have no
  // effect.
  d->EscapePressed();
  EXPECT_FALSE(d->Closed());
  EXPECT_FALSE(d->CloseRequested());

  c.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
  auto e = Build(c);
  e->EscapePressed();
  EXPECT_TRUE(e->Closed());
  // The flag alone is enough: the result is IDCANCEL although no such button exists.
  EXPECT_EQ(e->ModalResult(), IDCANCEL);
  EXPECT_TRUE(Build(c)->CloseRequested());
}

TEST_F(TaskDialogEmuTest, CustomButtonsRightOfCommonOnesAndLeftMostDefault) {
  TTaskDialogConfig c;
  c.dwCommonButtons = TDCBF_CLOSE_BUTTON;
  // Custom buttons keep their given order and stand left of the common ones.
  c.pButtons = {{100, "Первая"}, {101, "Вторая кнопка с длинной надписью"}};
  auto d = Build(c);
  auto buttons = PushButtons(*d);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0]->Id, 100);
  EXPECT_EQ(buttons[1]->Id, 101);
  EXPECT_EQ(buttons[2]->Id, IDCLOSE);
  EXPECT_EQ(buttons[2]->Text, "Закрыть");
  EXPECT_TRUE(buttons[0]->Default); // none named: the last created, left-most
  // The caption has 32 characters, counted as characters and not as bytes: 32 × 6 = 192, plus 16
  // and 20 gives 228 pixels.
  EXPECT_EQ(buttons[1]->Bounds.Width, 32 * TFakeMeasurer::CharWidth + 16 + 20);
}

TEST_F(TaskDialogEmuTest, LongVerificationTextWidensTheFormAndShiftsTheButtons) {
  TTaskDialogConfig c;
  c.dwCommonButtons = TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON;
  c.pszVerificationText = std::string(70, 'x'); // 420 pixels
  auto d = Build(c);
  auto box = Of(*d, TTaskControlKind::CheckBox);
  ASSERT_EQ(box.size(), 1u);
  // Beside the buttons: as high as their row, 10 from the left.
  EXPECT_EQ(box[0]->Bounds, (TTaskRect{10, 10, 420 + 25 + 10, 25}));
  auto buttons = PushButtons(*d);
  // Two buttons take 85 each, 75 and a gap of 10, so their row would start at 454 - 170 = 284. The
  // box ends at 10 + 455 = 465, so the form must grow by 181 to 635.
  const int32_t delta = box[0]->Bounds.Right() - (454 - 2 * 85);
  EXPECT_EQ(d->ClientWidth(), 454 + delta);
  EXPECT_EQ(buttons[0]->Bounds.Left, box[0]->Bounds.Right());
  EXPECT_EQ(buttons[1]->Bounds.Right(), d->ClientWidth() - 10);

  // Seven characters need 42 + 35 = 77 pixels and end at 87, well before 284, so the standard
  // width stays.
  c.pszVerificationText = "Коротко";
  auto narrow = Build(c);
  EXPECT_EQ(narrow->ClientWidth(), 454);
}

TEST_F(TaskDialogEmuTest, OnlyCommandLinksHideTheButtonPanel) {
  TTaskDialogConfig c;
  c.dwFlags = TDF_USE_COMMAND_LINKS;
  c.pszContent = "Что сделать?";
  // The first line break divides a link's caption from its note, and the blanks around the note
  // are dropped.
  c.pButtons = {{100, "Сохранить\n  в файл  "}, {101, "Выйти"}};
  c.nDefaultButton = 101;
  auto d = Build(c);
  EXPECT_TRUE(Of(*d, TTaskControlKind::PushButton).empty());
  EXPECT_FALSE(d->ButtonPanel().Visible);
  auto links = Of(*d, TTaskControlKind::CommandLink);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0]->Text, "Сохранить");
  EXPECT_EQ(links[0]->Note, "в файл");
  EXPECT_EQ(links[0]->Bounds.Height, 48); // what the platform needs for the note
  EXPECT_EQ(links[1]->Bounds.Height, 35);
  // The links stand at 38 and 86: 38 + 48 = 86, and 86 + 35 = 121 is where the second ends.
  EXPECT_EQ(links[1]->Bounds.Top, links[0]->Bounds.Bottom()); // no gap
  EXPECT_TRUE(links[1]->Default);
  // Content at 15, 13 high; links from 38 to 121; 10 + 5 below.
  EXPECT_EQ(d->ClientHeight(), 121 + 10 + 5);
  // The hidden button panel takes no height, so the work area fills the whole form.
  EXPECT_EQ(d->PanelRect(TTaskPanel::WorkArea).Height, d->ClientHeight());
}

TEST_F(TaskDialogEmuTest, WorkAreaLayoutBesideTheIcon) {
  TTaskDialogConfig c;
  c.MainIcon = TD_WARNING_ICON;
  c.pszMainInstruction = "Внимание";
  c.pszContent = "Текст";
  c.dwFlags = TDF_SHOW_PROGRESS_BAR;
  c.pRadioButtons = {{200, "Один"}, {201, "Два"}};
  auto d = Build(c);
  // The texts start right of the icon with a gap of 10: x = 52, which leaves w = 454 - 52 - 10 =
  // 392.
  const int32_t x = 10 + 32 + 10, w = 454 - x - 10;
  EXPECT_EQ(Of(*d, TTaskControlKind::MainIcon)[0]->Bounds, (TTaskRect{10, 10, 32, 32}));
  EXPECT_EQ(Of(*d, TTaskControlKind::MainInstruction)[0]->Bounds, (TTaskRect{x, 10, w, 13}));
  EXPECT_EQ(Of(*d, TTaskControlKind::MainInstruction)[0]->Font, TTaskFont::Title);
  // The title ends at 23 and is followed by a gap of 15; the later gaps are 10: 38 + 13 + 10 = 61,
  // 61 + 17 + 10 = 88, 88 + 17 + 10 = 115.
  EXPECT_EQ(Of(*d, TTaskControlKind::Content)[0]->Bounds, (TTaskRect{x, 38, w, 13}));
  EXPECT_EQ(Of(*d, TTaskControlKind::ProgressBar)[0]->Bounds, (TTaskRect{x, 61, w, 17}));
  auto radios = Of(*d, TTaskControlKind::RadioButton);
  EXPECT_EQ(radios[0]->Bounds, (TTaskRect{x, 88, w, 17}));
  EXPECT_EQ(radios[1]->Bounds.Top, 115);
  // After the last radio button its gap and 10 more, then 5 and the button panel.
  EXPECT_EQ(d->ClientHeight(), 132 + 10 + 10 + 5 + 45);
}

TEST_F(TaskDialogEmuTest, DefaultRadioButton) {
  TTaskDialogConfig c;
  c.pRadioButtons = {{200, "Один"}, {201, "Два"}};
  c.nDefaultRadioButton = 201;
  auto d = Build(c);
  auto radios = Of(*d, TTaskControlKind::RadioButton);
  EXPECT_FALSE(radios[0]->Checked);
  EXPECT_TRUE(radios[1]->Checked);
  EXPECT_EQ(d->RadioButtonResult(), 201);

  // Zero names no button, so the first one is checked.
  c.nDefaultRadioButton = 0;
  // The temporary dialog lives to the end of the full expression, so the pointer may be used here
  // but not stored.
  EXPECT_TRUE(Of(*Build(c), TTaskControlKind::RadioButton)[0]->Checked);
  c.dwFlags = TDF_NO_DEFAULT_RADIO_BUTTON;
  auto none = Build(c);
  for (auto r : Of(*none, TTaskControlKind::RadioButton))
    EXPECT_FALSE(r->Checked);
  // With the flag nothing is checked and the result stays 0 until a click sets both.
  EXPECT_EQ(none->RadioButtonResult(), 0);
  none->ClickRadioButton(201);
  EXPECT_TRUE(Of(*none, TTaskControlKind::RadioButton)[1]->Checked);
  EXPECT_EQ(none->RadioButtonResult(), 201);
}

TEST_F(TaskDialogEmuTest, LongerContentGrowsTheFormAndMovesWhatIsBelow) {
  TTaskDialogConfig c;
  c.pszContent = "Коротко";
  c.pRadioButtons = {{200, "Один"}};
  c.dwFlags = TDF_USE_COMMAND_LINKS;
  c.pButtons = {{100, "Дальше"}};
  c.pszFooter = "Сноска";
  auto d = Build(c);
  // The positions are saved before the change, so the checks below measure only the shift.
  const int32_t height = d->ClientHeight();
  const int32_t radioTop = Of(*d, TTaskControlKind::RadioButton)[0]->Bounds.Top;
  const int32_t linkTop = Of(*d, TTaskControlKind::CommandLink)[0]->Bounds.Top;
  const int32_t panel = d->ButtonPanel().Height;

  // 72 characters of 6 pixels fill one line of 432, so 216 need three lines. The text grows from
  // 13 to 39, and everything below moves by 26.
  d->SetElementText(TDE_CONTENT, std::string(3 * 72, 'x')); // three lines at 432 pixels
  EXPECT_EQ(Of(*d, TTaskControlKind::Content)[0]->Bounds.Height, 39);
  EXPECT_EQ(d->ClientHeight(), height + 26);
  EXPECT_EQ(Of(*d, TTaskControlKind::RadioButton)[0]->Bounds.Top, radioTop + 26);
  EXPECT_EQ(Of(*d, TTaskControlKind::CommandLink)[0]->Bounds.Top, linkTop + 26);
  EXPECT_EQ(d->ButtonPanel().Height, panel);

  // The footer lies in the button panel, so its second line makes that panel 13 higher, and the
  // form with it.
  d->SetElementText(TDE_FOOTER, "Сноска\nв две строки");
  EXPECT_EQ(d->ButtonPanel().Height, panel + 13);
  EXPECT_EQ(d->ClientHeight(), height + 26 + 13);

  d->UpdateElementText(TDE_CONTENT, "x"); // no new layout
  EXPECT_EQ(d->ClientHeight(), height + 26 + 13);
  d->SetElementText(TDE_MAIN_INSTRUCTION, "нет такой надписи"); // ignored
  EXPECT_EQ(d->ClientHeight(), height + 26 + 13);
}

TEST_F(TaskDialogEmuTest, ExpanderShowsAndHidesTheDetails) {
  // Both placements of the details run through the same steps; they differ in which panel holds
  // them and so in which one grows.
  for (bool inFooter : {false, true}) {
    TTaskDialogConfig c;
    c.pszContent = "Текст";
    c.pszExpandedInformation = "Подробности\nв две строки";
    c.pszCollapsedControlText = "Подробнее...";
    c.dwFlags = inFooter ? TDF_EXPAND_FOOTER_AREA : 0;
    std::vector<intptr_t> expanded;
    c.pfCallback = [&](ITaskDialogHandle&, uint32_t n, intptr_t v, const std::string&) {
      if (n == TDN_EXPANDO_BUTTON_CLICKED) expanded.push_back(v);
      return S_OK;
    };
    auto d = Build(c);
    int chevron = d->FindControl(TTaskControlKind::Expander);
    ASSERT_GE(chevron, 0);
    EXPECT_EQ(d->Controls()[chevron].Bounds, (TTaskRect{10, 10, 25, 25}));
    const TTaskControl& label = d->Controls()[d->FindControl(TTaskControlKind::ExpandLabel)];
    EXPECT_EQ(label.Text, "Подробнее..."); // the missing expanded text takes the collapsed one
    // Right of the 25-pixel chevron: 10 + 25 + 10 = 45.
    EXPECT_EQ(label.Bounds.Left, 45);
    const TTaskControl& details = d->Controls()[d->FindControl(TTaskControlKind::ExpandedText)];
    EXPECT_EQ(details.Bounds.Left, 10);
    // In the footer the details need a top margin of their own; under the content the work area
    // has already left the space.
    EXPECT_EQ(details.Bounds.Top, inFooter ? 10 : 0);
    EXPECT_FALSE(d->ExpandPanel().Visible);
    // The height is worked out while the panel is still hidden, so a click only has to add or take
    // away this amount.
    EXPECT_EQ(d->ExpandPanel().Height, details.Bounds.Bottom() + 10);

    const int32_t height = d->ClientHeight(), panel = d->ButtonPanel().Height;
    d->ExpanderClicked();
    EXPECT_TRUE(d->Expanded());
    EXPECT_TRUE(d->ExpandPanel().Visible);
    EXPECT_EQ(d->Controls()[chevron].Text, "/\\");
    EXPECT_EQ(d->ClientHeight(), height + d->ExpandPanel().Height);
    // In the footer the details are part of the button panel, which grows by their height;
    // otherwise they stand between the work area and an unchanged button panel.
    EXPECT_EQ(d->ButtonPanel().Height, inFooter ? panel + d->ExpandPanel().Height : panel);
    TTaskRect ep = d->PanelRect(TTaskPanel::ExpandPanel);
    if (inFooter) {
      EXPECT_EQ(ep.Bottom(), d->ButtonPanel().Height);
    } else {
      EXPECT_EQ(ep.Top, d->PanelRect(TTaskPanel::WorkArea).Bottom());
      EXPECT_EQ(ep.Bottom(), d->PanelRect(TTaskPanel::ButtonPanel).Top);
    }
    d->ExpanderClicked();
    EXPECT_EQ(d->ClientHeight(), height);
    EXPECT_EQ(d->Controls()[chevron].Text, "\\/");
    // The notification carries the state after the click: 1 for open, 0 for closed.
    EXPECT_EQ(expanded, (std::vector<intptr_t>{1, 0}));
  }
}

TEST_F(TaskDialogEmuTest, ExpandedByDefault) {
  TTaskDialogConfig c;
  c.pszExpandedInformation = "Подробности";
  c.pszExpandedControlText = "Скрыть";
  c.pszCollapsedControlText = "Показать";
  c.dwFlags = TDF_EXPANDED_BY_DEFAULT;
  auto d = Build(c);
  EXPECT_TRUE(d->Expanded());
  // The label follows the state, so a dialog that starts open shows the text meant for the
  // expanded one.
  EXPECT_EQ(d->Controls()[d->FindControl(TTaskControlKind::ExpandLabel)].Text, "Скрыть");
}

TEST_F(TaskDialogEmuTest, SoundOfTheMainIcon) {
  // Each row gives an icon, the flags and the sound expected. The shield and a missing icon are
  // silent, and the last row shows the flag winning over a standard icon.
  const struct {
    uint32_t icon, flags;
    TTaskSound sound;
  } cases[] = {
      {TD_WARNING_ICON, 0, TTaskSound::Exclamation},
      {TD_ERROR_ICON, 0, TTaskSound::Hand},
      {TD_INFORMATION_ICON, 0, TTaskSound::Asterisk},
      {TD_SHIELD_ICON, 0, TTaskSound::None},
      {0, 0, TTaskSound::None},
      {TD_ERROR_ICON, TDF_USE_HICON_MAIN, TTaskSound::None}, // the caller's own icon
  };
  for (const auto& t : cases) {
    TTaskDialogConfig c;
    c.MainIcon = t.icon;
    c.dwFlags = t.flags;
    // The hexadecimal icon and flags tell which row failed.
    EXPECT_EQ(Build(c)->Sound(), t.sound) << std::hex << t.icon << " " << t.flags;
  }
}

TEST_F(TaskDialogEmuTest, ExecuteReportsTheResultsAndTheNotifications) {
  TTaskDialogConfig c;
  c.dwCommonButtons = TDCBF_YES_BUTTON | TDCBF_NO_BUTTON;
  c.pRadioButtons = {{200, "Один"}, {201, "Два"}};
  c.pszVerificationText = "Запомнить";
  c.dwFlags = TDF_VERIFICATION_FLAG_CHECKED;
  std::vector<uint32_t> notes;
  int clicks = 0;
  c.pfCallback = [&](ITaskDialogHandle&, uint32_t n, intptr_t, const std::string&) -> HRESULT {
    notes.push_back(n);
    // The first click is answered non-zero: the dialog stays open.
    return n == TDN_BUTTON_CLICKED && ++clicks == 1 ? 1 : S_OK;
  };
  Views.Script = [](TTaskDialogEmu& d) {
    // The box starts ticked because of the flag and is unticked here, so the reported state must
    // be false.
    d.ClickVerification(false, true);
    d.RadioButtonClicked(201);
    // The callback refuses this first click, so the dialog stays open and only the second one, on
    // Yes, sets the result. Both clicks appear in the notifications.
    d.ButtonClicked(IDNO);
    EXPECT_FALSE(d.Closed());
    d.ButtonClicked(IDYES);
    EXPECT_TRUE(d.Closed());
  };
  EXPECT_EQ(TaskDialogIndirectDispatch(c, &Button, &Radio, &Checked), S_OK);
  EXPECT_EQ(Button, IDYES);
  EXPECT_EQ(Radio, 201);
  EXPECT_FALSE(Checked);
  // The order matters as much as the content: construction comes before creation, and destruction
  // is the last notice.
  EXPECT_EQ(notes,
            (std::vector<uint32_t>{TDN_DIALOG_CONSTRUCTED, TDN_CREATED, TDN_VERIFICATION_CLICKED,
                                   TDN_RADIO_BUTTON_CLICKED, TDN_BUTTON_CLICKED, TDN_BUTTON_CLICKED, TDN_DESTROYED}));
}

TEST_F(TaskDialogEmuTest, CallbackDrivesTheDialogThroughItsMessages) {
  TTaskDialogConfig c;
  c.dwCommonButtons = TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON;
  c.dwFlags = TDF_SHOW_PROGRESS_BAR | TDF_CALLBACK_TIMER;
  uint32_t oldRange = 0;
  int32_t oldPos = -1;
  int timers = 0;
  c.pfCallback = [&](ITaskDialogHandle& h, uint32_t n, intptr_t, const std::string&) -> HRESULT {
    if (n == TDN_CREATED) {
      // Each setter returns the previous value. The old range packs the maximum into the high word
      // and the minimum into the low one, so 0 to 100 gives 100 << 16.
      oldRange = h.SetProgressBarRange(10, 50);
      h.SetProgressBarPos(20);
      // The call returns the earlier 20, while 99 lies outside 10 to 50 and is held at 50.
      oldPos = h.SetProgressBarPos(99);
      h.EnableButton(IDOK, false);
    }
    // The second tick clicks Cancel from inside the callback; this is what ends the loop in the
    // script below.
    if (n == TDN_TIMER && ++timers == 2) h.ClickButton(IDCANCEL);
    return S_OK;
  };
  // The script runs after the creation notice, so it already sees the range, position and disabled
  // button set there.
  Views.Script = [](TTaskDialogEmu& d) {
    EXPECT_EQ(d.ProgressMin(), 10);
    EXPECT_EQ(d.ProgressPos(), 50); // kept in the range
    EXPECT_FALSE(d.Controls()[FindButton(d, "ОК")].Enabled);
    while (!d.Closed())
      d.TimerTick();
  };
  // The radio button and check box outputs may be null when the caller does not want them.
  EXPECT_EQ(TaskDialogIndirectDispatch(c, &Button, nullptr, nullptr), S_OK);
  EXPECT_EQ(oldRange, 100u << 16);
  EXPECT_EQ(oldPos, 20);
  EXPECT_EQ(timers, 2);
  EXPECT_EQ(Button, IDCANCEL);
}

TEST_F(TaskDialogEmuTest, FailuresBecomeResults) {
  TTaskDialogConfig c;
  // A size other than TaskDialogConfigSize is refused as an invalid argument.
  c.cbSize = 95;
  Button = 7;
  EXPECT_EQ(TaskDialogIndirectDispatch(c, &Button, &Radio, &Checked), E_INVALIDARG);

  c.cbSize = TaskDialogConfigSize;
  // An exception from the callback does not leave the dispatch call; it becomes E_UNEXPECTED, and
  // the button result is cleared from 7 to 0.
  c.pfCallback = [](ITaskDialogHandle&, uint32_t n, intptr_t, const std::string&) -> HRESULT {
    if (n == TDN_CREATED) throw std::runtime_error("callback failed");
    return S_OK;
  };
  EXPECT_EQ(TaskDialogIndirectDispatch(c, &Button, &Radio, &Checked), E_UNEXPECTED);
  EXPECT_EQ(Button, 0);

  // Without a view factory there is nothing to show the dialog with, so the call reports
  // E_NOTIMPL. The old factory is kept and put back for the fixture.
  TTaskDialogViewFactory views = SetTaskDialogViewFactory(nullptr);
  EXPECT_EQ(TaskDialogIndirectDispatch(TTaskDialogConfig{}, &Button, &Radio, &Checked), E_NOTIMPL);
  SetTaskDialogViewFactory(std::move(views));
}

TEST(TaskDialogText, LinkMarksAreNotShown) {
  // Anchor tags vanish in upper or lower case along with their addresses, while the text between
  // them stays.
  EXPECT_EQ(TaskDialogPlainText(R"(См. <a href="http://x">справку</a> и <A HREF="y">ещё</A>.)"), "См. справку и ещё.");
  // Other angle brackets are ordinary text, even a word that merely begins with the letter a.
  EXPECT_EQ(TaskDialogPlainText("a < b <abc>"), "a < b <abc>");
}
