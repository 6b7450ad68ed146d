#include <gtest/gtest.h>

#include "BaseTestSupport.h"
#include "base/MessageDialogs.h"

using namespace orv;
using namespace orv::test;

namespace {

class MessageDialogsTest : public ::testing::Test {
protected:
  void SetUp() override { TDialogs::ClearExcludeList(); }
  void TearDown() override { TDialogs::ClearExcludeList(); }
  TScriptedPresenter Shown;
};

} // namespace

TEST_F(MessageDialogsTest, DefaultButtonOkThenYesThenRetry) {
  struct Case {
    TMsgDlgButtons buttons;
    const char* expected;
  } cases[] = {
      {{mbAbort, mbRetry, mbIgnore}, "Повторить"},
      {{mbYes, mbNo}, "Да"},
      {{mbOK, mbCancel}, "ОК"},
      {{mbYes, mbNo, mbOK}, "ОК"},
      {{mbYes, mbNo, mbCancel, mbRetry}, "Да"},
  };
  for (const auto& c : cases) {
    TDialogs::MessageDlg("Вопрос", mtConfirmation, c.buttons);
    EXPECT_EQ(Shown.DefaultCaption(), c.expected);
  }
  // No default among them: the task dialog picks its own.
  TDialogs::MessageDlg("Вопрос", mtConfirmation, {mbSave, mbCancel});
  EXPECT_EQ(Shown.DefaultCaption(), "");
}

TEST_F(MessageDialogsTest, ButtonsInEnumerationOrderWithTheirResults) {
  TDialogs::MessageDlg("Вопрос", mtConfirmation, {mbSaveAs, mbHelp, mbSave, mbCancel});
  const TTaskDialogConfig& c = Shown.Shown.back();
  ASSERT_EQ(c.pButtons.size(), 4u);
  EXPECT_EQ(c.pButtons[0].pszButtonText, "Сохранить");
  EXPECT_EQ(c.pButtons[1].pszButtonText, "Отмена");
  EXPECT_EQ(c.pButtons[2].pszButtonText, "Помощь");
  EXPECT_EQ(c.pButtons[3].pszButtonText, "Сохранить как...");
  EXPECT_EQ(c.dwCommonButtons, 0u);

  struct Case {
    const char* press;
    int32_t result;
  } cases[] = {{"Помощь", -1}, {"Сохранить", 100}, {"Сохранить как...", 101}, {"Отмена", mrCancel}};
  for (const auto& p : cases) {
    Shown.Press = p.press;
    EXPECT_EQ(TDialogs::MessageDlg("Вопрос", mtConfirmation, {mbSaveAs, mbHelp, mbSave, mbCancel}), p.result)
        << p.press;
  }
  Shown.Press = "Нет для всех";
  EXPECT_EQ(TDialogs::MessageDlg("?", mtWarning, {mbYesToAll, mbNoToAll, mbAll}), mrNoToAll);
  Shown.Press = "Нет";
  EXPECT_FALSE(TDialogs::MsgDlgYesNo("?", mtConfirmation));
  Shown.Press = "Да";
  EXPECT_TRUE(TDialogs::MsgDlgYesNo("?", mtConfirmation));
}

TEST_F(MessageDialogsTest, TitlesIconsAndDetails) {
  struct Case {
    TMsgDlgType type;
    const char* title;
    uint32_t icon;
  } cases[] = {
      {mtWarning, "Предупреждение", TD_WARNING_ICON},
      {mtError, "Ошибка", TD_ERROR_ICON},
      {mtInformation, "Информация", TD_INFORMATION_ICON},
      {mtConfirmation, "Подтверждение", TD_INFORMATION_ICON},
      {mtCustom, "Тесселорн 8", 0},
  };
  TDialogs::SetApplicationTitle("Тесселорн 8");
  for (const auto& c : cases) {
    TDialogs::MessageDlg("Текст", c.type, {mbOK});
    EXPECT_EQ(Shown.Shown.back().pszWindowTitle, c.title);
    EXPECT_EQ(Shown.Shown.back().MainIcon, c.icon);
    EXPECT_EQ(Shown.Shown.back().pszContent, "Текст");
  }
  TDialogs::SetApplicationTitle("");

  TMessageRequest next;
  next.MessageCaption = "Свой заголовок";
  next.MessageDetails = "Стек вызовов";
  TDialogs::ErrBox("Сбой");
  const TTaskDialogConfig& c = Shown.Shown.back();
  EXPECT_EQ(c.pszWindowTitle, "Свой заголовок");
  EXPECT_EQ(c.pszExpandedInformation, "Стек вызовов");
  EXPECT_EQ(c.pszCollapsedControlText, "Подробнее...");
  EXPECT_TRUE(c.pszVerificationText.empty());
  EXPECT_TRUE(c.dwFlags & TDF_ALLOW_DIALOG_CANCELLATION);
  // Used once.
  TDialogs::ErrBox("Сбой");
  EXPECT_EQ(Shown.Shown.back().pszWindowTitle, "Ошибка");
  EXPECT_TRUE(Shown.Shown.back().pszExpandedInformation.empty());
}

TEST_F(MessageDialogsTest, CheckBoxTextDependsOnTheButtons) {
  struct Case {
    TMsgDlgButtons buttons;
    const char* text;
  } cases[] = {
      {{mbOK}, "Больше не показывать"},
      {{mbOK, mbCancel}, "Больше не спрашивать"},
      {{mbYes, mbNo}, "Больше не спрашивать"},
      {{mbCancel}, "Больше не спрашивать"},
  };
  for (const auto& c : cases) {
    TDialogs::MessageDlgCheck("Вопрос", mtConfirmation, c.buttons);
    EXPECT_EQ(Shown.Shown.back().pszVerificationText, c.text);
  }
}

TEST_F(MessageDialogsTest, TickedBoxSilencesTheSameMessage) {
  TDialogs::MsgBoxCheck("Готово");
  EXPECT_EQ(Shown.Shown.size(), 1u);
  EXPECT_TRUE(TDialogs::IsExcludeListEmpty()); // not ticked: shown again
  Shown.Tick = true;
  TDialogs::MsgBoxCheck("Готово");
  EXPECT_EQ(Shown.Shown.size(), 2u);
  TDialogs::MsgBoxCheck("Готово");
  EXPECT_EQ(Shown.Shown.size(), 2u); // nothing shown
  TDialogs::MsgBox("Готово");        // without the box: always shown
  EXPECT_EQ(Shown.Shown.size(), 3u);

  Shown.Press = "Нет";
  EXPECT_FALSE(TDialogs::MsgDlgYesNoCheck("Удалить?", mtConfirmation));
  Shown.Press = "Да";
  EXPECT_FALSE(TDialogs::MsgDlgYesNoCheck("Удалить?", mtConfirmation)); // the remembered "no"
  EXPECT_EQ(Shown.Shown.size(), 4u);
  EXPECT_EQ(TDialogs::ClearExcludeList(), 2);
  EXPECT_TRUE(TDialogs::MsgDlgYesNoCheck("Удалить?", mtConfirmation));
}

TEST_F(MessageDialogsTest, KeysReplaceLineBreaksAndAreUsedOnce) {
  Shown.Tick = true;
  TDialogs::MsgBoxCheck("a\r\nb");
  int32_t v = 0;
  EXPECT_TRUE(TDialogs::ExcludeList().TryGetValue("a__b", v));
  EXPECT_EQ(v, mrOk);
  // Line breaks and underscores share one answer.
  TDialogs::MsgBoxCheck("a_\nb");
  EXPECT_EQ(Shown.Shown.size(), 1u);

  TMessageRequest next;
  next.MessageKey = "SelectFasteners";
  TDialogs::MsgBoxCheck("Выбрано 3 крепежа");
  EXPECT_TRUE(TDialogs::ExcludeList().ContainsKey("SelectFasteners"));
  EXPECT_TRUE(next.MessageKey.empty());
  next.MessageKey = "SelectFasteners";
  TDialogs::MsgBoxCheck("Выбрано 5 крепежей");
  EXPECT_EQ(Shown.Shown.size(), 2u);
  TDialogs::MsgBoxCheck("Выбрано 5 крепежей"); // its own text now
  EXPECT_EQ(Shown.Shown.size(), 3u);
}

TEST_F(MessageDialogsTest, ARequestEndsWithTheCallerThatMadeIt) {
  Shown.Tick = true;
  // A caller that sets the settings and leaves without a message, by
  // returning or by an exception, passes nothing on.
  auto returnsEarly = [] {
    TMessageRequest next;
    next.MessageCaption = "Чужой заголовок";
    next.MessageDetails = "Чужие подробности";
    next.MessageKey = "Chosen";
  };
  returnsEarly();
  EXPECT_THROW(
      [] {
        TMessageRequest next;
        next.MessageKey = "Chosen";
        throw Exception("сбой");
      }(),
      Exception);
  EXPECT_EQ(TMessageRequest::Current(), nullptr);
  TDialogs::MsgBoxCheck("Готово");
  const TTaskDialogConfig& c = Shown.Shown.back();
  EXPECT_NE(c.pszWindowTitle, "Чужой заголовок");
  EXPECT_TRUE(c.pszExpandedInformation.empty());
  EXPECT_TRUE(TDialogs::ExcludeList().ContainsKey("Готово"));
  EXPECT_FALSE(TDialogs::ExcludeList().ContainsKey("Chosen"));

  // An inner request stands in for the outer one while it lives.
  TMessageRequest outer;
  outer.MessageKey = "Outer";
  {
    TMessageRequest inner;
    inner.MessageKey = "Inner";
    TDialogs::MsgBoxCheck("Первое");
  }
  TDialogs::MsgBoxCheck("Второе");
  EXPECT_TRUE(TDialogs::ExcludeList().ContainsKey("Inner"));
  EXPECT_TRUE(TDialogs::ExcludeList().ContainsKey("Outer"));
  EXPECT_EQ(TMessageRequest::Current(), &outer);
}

TEST_F(MessageDialogsTest, AFailedBoxGivesZeroAndRemembersNothing) {
  Shown.Tick = true;
  Shown.Result = E_FAIL;
  EXPECT_EQ(TDialogs::MessageDlgCheck("Вопрос", mtConfirmation, {mbYes, mbNo}), 0);
  EXPECT_TRUE(TDialogs::IsExcludeListEmpty());
}

TEST_F(MessageDialogsTest, FormattedBoxes) {
  TDialogs::MsgBoxFmt("Файл %s: %d строк", {"a.txt", 12});
  EXPECT_EQ(Shown.Shown.back().pszContent, "Файл a.txt: 12 строк");
  Shown.Press = "Нет";
  EXPECT_EQ(TDialogs::MessageDlgFmt("Удалить %s?", {"Ящик"}, mtConfirmation, {mbYes, mbNo}), mrNo);
  EXPECT_EQ(Shown.Shown.back().pszContent, "Удалить Ящик?");
}

TEST_F(MessageDialogsTest, ExcludeListInTheDialogsSection) {
  Shown.Tick = true;
  TDialogs::MsgBoxCheck("Первое");
  Shown.Press = "Нет";
  TDialogs::MessageDlgCheck("Второе", mtConfirmation, {mbYes, mbNo});

  TNativeXml doc("Settings");
  TXmlNode dialogs = doc.Root().NodeNew("Dialogs");
  dialogs.NodeNew("Old");
  TDialogs::SaveToXml(dialogs);
  ASSERT_EQ(dialogs.NodeCount(), 2);
  EXPECT_EQ(dialogs.Nodes(0).Name(), "Exclude");
  EXPECT_EQ(dialogs.Nodes(0).ReadString("Message"), "Первое");
  EXPECT_EQ(dialogs.Nodes(0).ReadInteger("Value"), mrOk);
  EXPECT_EQ(dialogs.Nodes(1).ReadString("Message"), "Второе");
  EXPECT_EQ(dialogs.Nodes(1).ReadInteger("Value"), mrNo);

  TNativeXml loaded;
  loaded.ReadFromString(R"(<Dialogs>
      <Exclude><Message>Вопрос</Message><Value>6</Value></Exclude>
      <Exclude><Message>Вопрос</Message><Value>7</Value></Exclude>
      <Other><Message>Имя не важно</Message></Other>
      <Exclude><Value>2</Value></Exclude>
    </Dialogs>)");
  TDialogs::LoadFromXml(loaded.Root());
  const auto& items = TDialogs::ExcludeList().Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], std::make_pair(std::string("Вопрос"), 6)); // the first one stays
  EXPECT_EQ(items[1], std::make_pair(std::string("Имя не важно"), 0));
  EXPECT_EQ(items[2], std::make_pair(std::string(""), 2));
  Shown.Press = "Нет";
  EXPECT_TRUE(TDialogs::MsgDlgYesNoCheck("Вопрос", mtConfirmation));
}

TEST_F(MessageDialogsTest, MessageBoxThroughTheTaskDialogEmulation) {
  TDialogs::SetPresenter(nullptr); // the default presenter: the emulation
  TScriptedViews views;
  std::vector<int32_t> order;
  bool isDefaultYes = false;
  std::string checkText;
  views.Script = [&](TTaskDialogEmu& d) {
    std::vector<const TTaskControl*> buttons;
    for (const TTaskControl& c : d.Controls())
      if (c.Kind == TTaskControlKind::PushButton) buttons.push_back(&c);
    std::sort(buttons.begin(), buttons.end(), [](auto a, auto b) { return a->Bounds.Left < b->Bounds.Left; });
    for (auto b : buttons)
      order.push_back(b->Id);
    isDefaultYes = d.Controls()[FindButton(d, "Да")].Default;
    checkText = d.Controls()[d.FindControl(TTaskControlKind::CheckBox)].Text;
    d.VerificationClicked(true);
    d.ButtonClicked(d.Controls()[FindButton(d, "Нет")].Id);
  };
  EXPECT_EQ(TDialogs::MessageDlgCheck("Сохранить изменения?", mtConfirmation, {mbYes, mbNo, mbCancel}), mrNo);
  EXPECT_EQ(order, (std::vector<int32_t>{100, 101, 102})); // Yes, No, Cancel from the left
  EXPECT_TRUE(isDefaultYes);
  EXPECT_EQ(checkText, "Больше не спрашивать");
  int32_t v = 0;
  EXPECT_TRUE(TDialogs::ExcludeList().TryGetValue("Сохранить изменения?", v));
  EXPECT_EQ(v, mrNo);

  // Esc closes a box that allows cancellation with Cancel.
  views.Script = [](TTaskDialogEmu& d) { d.EscapePressed(); };
  EXPECT_EQ(TDialogs::MessageDlg("Продолжить?", mtConfirmation, {mbYes, mbNo}), mrCancel);
  // Without a window a box cannot be shown.
  TTaskDialogViewFactory old = SetTaskDialogViewFactory(nullptr);
  EXPECT_EQ(TDialogs::MessageDlg("Продолжить?", mtConfirmation, {mbYes, mbNo}), 0);
  SetTaskDialogViewFactory(std::move(old));
}

TEST(InputQuery, OkOnlyWithTextAndTheValueTrimmed) {
  TInputQuery q("Создание блока", "Введите имя блока", "Блок1", nullptr);
  EXPECT_EQ(q.Text(), "Блок1");
  EXPECT_TRUE(q.OkEnabled());
  for (const char* blank : {"", "   ", "\t \r\n"}) {
    q.SetText(blank);
    EXPECT_FALSE(q.OkEnabled()) << '"' << blank << '"';
    EXPECT_FALSE(q.Accept());
    EXPECT_EQ(q.Value(), "Блок1");
  }
  q.SetText("  Полка  ");
  EXPECT_TRUE(q.Accept());
  EXPECT_EQ(q.Value(), "Полка");
}

TEST(InputQuery, ThroughTDialogs) {
  TScriptedPresenter presenter;
  std::string value = "старое";
  presenter.Input = [](TInputQuery& q) {
    q.SetText(" новое ");
    return q.Accept();
  };
  EXPECT_TRUE(TDialogs::InputQuery("Имя", "Введите имя", value));
  EXPECT_EQ(value, "новое");

  std::vector<std::string> list = {"а"};
  std::vector<std::string> seen;
  presenter.Input = [&](TInputQuery& q) {
    seen = q.ValueList();
    EXPECT_TRUE(q.HasValueList());
    q.SetText("б");
    return q.Accept();
  };
  EXPECT_TRUE(TDialogs::InputQuery("Имя", "Введите имя", list, value));
  EXPECT_EQ(seen, (std::vector<std::string>{"а"}));
  EXPECT_EQ(list, (std::vector<std::string>{"а", "б"}));

  presenter.Input = [](TInputQuery& q) {
    q.SetText("отменено");
    return false;
  };
  EXPECT_FALSE(TDialogs::InputQuery("Имя", "Введите имя", list, value));
  EXPECT_EQ(value, "б");
  EXPECT_EQ(list.size(), 2u);
}

TEST(InputQuery, LayoutInDialogUnits) {
  // Average character 7 x 16: an h-unit is 7/4, a v-unit 2 pixels.
  TInputQueryLayout l = TInputQuery::Layout(
      {7, 16},
      [](int32_t maxWidth) {
        return TTaskSize{std::min(maxWidth, 600), 32};
      },
      23);
  EXPECT_EQ(l.ClientWidth, 525);
  EXPECT_EQ(l.PromptMaxWidth, 525 - 3 * 14);
  EXPECT_EQ(l.Prompt, (TTaskRect{14, 16, 483, 32}));
  EXPECT_EQ(l.Edit, (TTaskRect{14, 53, 525 - 28, 23}));
  EXPECT_EQ(l.ButtonPanel, (TTaskRect{0, 91, 525, 52}));
  EXPECT_EQ(l.OkButton, (TTaskRect{525 - 2 * 88 - 20, 12, 88, 28}));
  EXPECT_EQ(l.CancelButton, (TTaskRect{525 - 88 - 10, 12, 88, 28}));
  EXPECT_EQ(l.ClientHeight, 143);
  EXPECT_EQ(MulDiv(5, 7, 2), 18);
  EXPECT_EQ(MulDiv(-5, 7, 2), -18);
}

TEST(OpenDialog, FiltersClassAndResult) {
  TScriptedPresenter presenter;
  std::vector<TFileDialogFilter> filters = {{"bbb", "Библиотеки ящиков", "*.bbb", "preview", "", ""},
                                            {"bb", "Старые библиотеки", "*.bb", "preview", "", ""}};
  std::string file = "/tmp/a.bbb";
  presenter.OpenAnswer = "/tmp/b.bbb";
  EXPECT_TRUE(TDialogs::OpenDialog(filters, file, "Открыть библиотеку", "", "/tmp"));
  EXPECT_EQ(file, "/tmp/b.bbb");
  const TOpenDialogRequest& r = presenter.OpenRequests.back();
  EXPECT_EQ(r.Filter, "Библиотеки ящиков (*.bbb)|*.bbb|Старые библиотеки (*.bb)|*.bb|Все файлы (*.*)|*.*");
  EXPECT_EQ(r.DlgClass, "preview"); // every filter names it
  EXPECT_EQ(r.FileName, "/tmp/a.bbb");
  EXPECT_EQ(r.Title, "Открыть библиотеку");
  EXPECT_EQ(r.InitialDir, "/tmp");

  filters[1].DlgClass = "";
  presenter.OpenAnswer.clear();
  EXPECT_FALSE(TDialogs::OpenDialog(filters, file, "Открыть"));
  EXPECT_EQ(presenter.OpenRequests.back().DlgClass, "");
  EXPECT_EQ(file, "/tmp/b.bbb");
  TDialogs::OpenDialog(filters, file, "Открыть", "picture");
  EXPECT_EQ(presenter.OpenRequests.back().DlgClass, "picture");
}

TEST(OpenDialog, FilterInTheWindowLibrarysForm) {
  struct Case {
    const char* filter;
    const char* expected;
  } cases[] = {
      {"Библиотеки ящиков (*.bbb)|*.bbb|Все файлы (*.*)|*.*", "Библиотеки ящиков (*.bbb *.BBB);;Все файлы (*)"},
      {"Изображения (*.bmp,*.jpg)|*.bmp;*.jpg|JPG (*.jpg)|*.jpg",
       "Изображения (*.bmp *.BMP *.jpg *.JPG);;JPG (*.jpg *.JPG)"},
      {"Без шаблона|", ""},
      {"Текст|*.txt|лишнее", "Текст (*.txt *.TXT)"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FileDialogFilterToNameFilters(c.filter), c.expected) << c.filter;
}

TEST(Choosers, DirectoryColourAndFileManager) {
  TScriptedPresenter presenter;
  std::string dir = "/home";
  EXPECT_FALSE(TDialogs::SelectPath("Папка", dir));
  EXPECT_EQ(dir, "/home");
  presenter.DirectoryAnswer = "/tmp/boxes";
  EXPECT_TRUE(TDialogs::SelectPath("Папка", dir));
  EXPECT_EQ(dir, "/tmp/boxes/");
  EXPECT_TRUE(TDialogs::SelectDirectory("Папка", dir));
  EXPECT_EQ(dir, "/tmp/boxes");
  uint32_t color = 0xFF;
  EXPECT_FALSE(TDialogs::ColorDialog(color));
  EXPECT_EQ(color, 0xFFu);
  TDialogs::OpenExplorerOnFile("/tmp/boxes/a.bbb");
  EXPECT_EQ(presenter.ShownFiles, (std::vector<std::string>{"/tmp/boxes/a.bbb"}));
}

TEST(MessageList, DescendantSeesEveryMessage) {
  struct TMirror : TMessageList {
    std::vector<std::string> Seen;
    void Added(const TInfoMessage& m) override { Seen.push_back(m.Text); }
  } list;
  int object = 0;
  list.Msg("Первое", imkWarning);
  list.Msg("Второе", imkError, &object);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0).Data, nullptr);
  EXPECT_EQ(list.Items(1).Kind, imkError);
  EXPECT_EQ(list.Items(1).Data, &object);
  EXPECT_EQ(list.Seen, (std::vector<std::string>{"Первое", "Второе"}));
}

TEST(FormPosition, BoundsOnlyForANormalWindow) {
  TFormPlacement form{TWindowState::wsNormal, 1, 2, 300, 200};
  LoadFormPosition(form, TXmlNode()); // no node: nothing
  EXPECT_EQ(form.Width, 300);

  TNativeXml doc("Form");
  doc.Root().WriteInteger("Left", 50);
  LoadFormPosition(form, doc.Root());
  EXPECT_EQ(form.Left, 50);
  EXPECT_EQ(form.Top, 2); // the current value is the default
  EXPECT_EQ(form.Width, 300);

  SaveFormPosition(TFormPlacement{TWindowState::wsMaximized, 5, 6, 7, 8}, doc.Root());
  EXPECT_EQ(doc.Root().ReadInteger("WindowState"), 2);
  EXPECT_EQ(doc.Root().ReadInteger("Height"), 8);
  LoadFormPosition(form, doc.Root());
  EXPECT_EQ(form.WindowState, TWindowState::wsMaximized);
  EXPECT_EQ(form.Left, 50); // not applied
}
