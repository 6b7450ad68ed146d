// The drawing-creation dialog's logic: the header and estimate data, the
// title-block rule, the name templates, the settings sets and closing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../base/BaseTestSupport.h"
#include "../support/FileTestSupport.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawings/Drawings.MainDialog.h"
#include "formats/NativeXml.h"

namespace orv {
namespace {

// The maker as the dialog sees it.
class TMakerDouble : public IDrawingsMainMaker {
public:
  std::string Estimate;
  TDrawingRunArticle Article{"Заказ 5", "Тумба", "T-2"};
  TDrawingMaterialList MaterialsList;
  // Records the set passed at each rebinding, in order. The pointers are not owned and may outlive
  // their sets, so tests compare them and do not read through them.
  std::vector<TCreateDrawingsParamsSet*> Bound;
  // Counts the calls, which lets a test see that adding a set checks the edge bands again.
  int32_t CheckAllCount = 0;

  std::string EstimateData() const override { return Estimate; }
  void SetEstimateData(const std::string& text) override { Estimate = text; }
  TDrawingRunArticle& FurnInfo() override { return Article; }
  TDrawingMaterialList& Materials() override { return MaterialsList; }
  void SetActiveParams(TCreateDrawingsParamsSet* set) override { Bound.push_back(set); }
  void CheckAllButts() override { ++CheckAllCount; }
};

// Output-type dialog that answers as told and counts its calls.
class TCountingDialogs : public TDrawingsSmallDialogsStandIn {
public:
  // Stands for the user's reply to the output form; false means it was cancelled.
  bool Answer = true;
  int32_t OutputInfoCalls = 0;
  bool ShowOutputInfo(IDrawingsMainMaker&) override {
    ++OutputInfoCalls;
    return Answer;
  }
};

class DrawingsMainTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The parameters are shared by the whole process, so sets left by another test have to go
    // before new ones are added.
    FreeDrawingsParams();
    TCreateDrawingsParamsSetList& list = DrawingsParams()->ParamsSetList();
    list.Clear();
    list.Add()->Name = "Стандартная";
    TCreateDrawingsParamsSet* kitchens = list.Add();
    kitchens->Name = "Кухни";
    // The placeholders stand for order (%Z), product (%I), article (%A), position (%P) and name
    // (%N). The text around them is kept as it is.
    kitchens->Drawing().FormatNameDrawing = "%Z.%I.%A.%P.(%N)";
    kitchens->Drawing().FormatNameSpecif = "%I.%P_%N";
    kitchens->Drawing().FormatNameAssembly = "%I.%P_%N";
    kitchens->Drawing().FormatNameLibrary = "%I.%P (%N)";
    // Index 1 is active, so index 0 is free for switching to another set and for name clashes.
    list.SetActiveSetIndex(1);
  }
  void TearDown() override { FreeDrawingsParams(); }

  // Looks the list up on each call, because a reference kept over FreeDrawingsParams would dangle.
  static TCreateDrawingsParamsSetList& Sets() { return DrawingsParams()->ParamsSetList(); }
  // Creates a new dialog and destroys the previous one, so references from an earlier call become
  // invalid. Tests use it again when the dialog has to read changed input.
  TDrawingsMain& Open() {
    Dialog = std::make_unique<TDrawingsMain>(Maker, Pages, Dialogs);
    return *Dialog;
  }

  TMakerDouble Maker;
  TDrawingsMainPagesStandIn Pages;
  TCountingDialogs Dialogs;
  // Declared after the objects the dialog is built from, so it is destroyed before them.
  std::unique_ptr<TDrawingsMain> Dialog;
  test::TScriptedPresenter Boxes;
};

// A preview fills the template with sample words. Name and position depend on the row: drawings
// show 001, specification and assembly 000, each with its own name.
TEST_F(DrawingsMainTest, PreviewsShowEachRowsNameAndPosition) {
  TDrawingsMain& d = Open();
  EXPECT_EQ(d.Caption(), "Создание чертежей и таблиц - [Кухни]");
  EXPECT_EQ(d.Preview(trDrawing), "Заказ.Изделие.Артикул изделия.001.(Горизонтальная)");
  EXPECT_EQ(d.Preview(trSpecif), "Изделие.000_Спецификации");
  EXPECT_EQ(d.Preview(trAssembly), "Изделие.000_СБ");
  // The library row has no sample position or name. "%I.%P (%N)" therefore keeps its dot, space
  // and brackets around nothing.
  EXPECT_EQ(d.Preview(trLibrary), "Изделие. ()");
  d.SetTemplate(trDrawing, "%Z.%A.%P");
  EXPECT_EQ(d.Preview(trDrawing), "Заказ.Артикул изделия.001");
  // Placeholders work in lower case as well.
  d.SetTemplate(trStamp, "%i.%p (%n)");
  EXPECT_EQ(d.Preview(trStamp), "Изделие.001 (Горизонтальная)");
}

TEST_F(DrawingsMainTest, TemplateMenusReplaceTheRowOrInsertAtTheCaret) {
  const std::vector<std::string> captions = TDrawingsMain::TemplateMenuCaptions();
  ASSERT_EQ(captions.size(), 5u);
  EXPECT_EQ(captions[1], "%I.%P [Изделие.Позиция]");
  EXPECT_EQ(captions[4], "%Z.%I.%A.%P.(%N) [Заказ.Изделие.Артикул изделия.Позиция.(Наименование)]");
  EXPECT_EQ(TDrawingsMain::PlaceholderMenuCaptions()[2], "%A [Артикул изделия]");

  TDrawingsMain& d = Open();
  // Menu items count from 0, so 2 is the third template. It replaces the text of its own row; the
  // drawing row keeps its template.
  d.ChooseTemplate(trSpecif, 2);
  EXPECT_EQ(d.Template(trSpecif), "%Z.%A.%P");
  EXPECT_EQ(d.Template(trDrawing), "%Z.%I.%A.%P.(%N)");

  struct Case {
    std::string text;
    int32_t start, length, item;
    std::string result;
    int32_t caret;
  };
  // Positions count characters, so 4 lies behind "Шкаф" although each of its letters takes two
  // bytes in UTF-8. A start past the end is pulled back: 9 in "%P" becomes 2, and the insertion
  // leaves the caret at 4.
  for (const Case& c : std::vector<Case>{
           {"%P", 0, 0, 0, "%Z%P", 2},           // at the start
           {"%I.%P", 5, 0, 4, "%I.%P%N", 7},     // at the end
           {"%I.%P", 4, 1, 4, "%I.%%N", 6},      // over the last character
           {"%I.%P", 2, 3, 1, "%I%I", 4},        // over a selection inside
           {"Шкаф.%P", 4, 0, 0, "Шкаф%Z.%P", 6}, // characters, not bytes
           {"%P", 9, 4, 3, "%P%P", 4},           // a caret past the end
       }) {
    d.SetTemplate(trAssembly, c.text);
    EXPECT_EQ(d.InsertPlaceholder(trAssembly, c.start, c.length, c.item), c.caret) << c.text;
    EXPECT_EQ(d.Template(trAssembly), c.result) << c.text;
  }
}

// The count is read from the estimate text when the dialog opens. Saving spreads the header over
// three places: the estimate, the shared parameters and the maker's article.
TEST_F(DrawingsMainTest, HeaderReadsTheOrderCountAndWritesTheEstimateNode) {
  // The count stays between 1 and 10000: 0 rises to 1 and 99999 drops to 10000. A missing node or
  // unreadable text gives 1.
  struct Case {
    std::string estimate;
    int32_t count;
  } cases[] = {
      {"<Estimate><Order><OrderCount>4</OrderCount></Order></Estimate>", 4},
      {"<Estimate><Total>12</Total></Estimate>", 1},
      {"", 1},
      {"<Estimate><Order>", 1}, // cut off: read as empty
      {"<Estimate><Order><OrderCount>0</OrderCount></Order></Estimate>", 1},
      {"<Estimate><Order><OrderCount>99999</OrderCount></Order></Estimate>", 10000},
  };
  for (const Case& c : cases) {
    Maker.Estimate = c.estimate;
    // Opened anew for each text, since the count is read on opening.
    EXPECT_EQ(Open().CopyCount, c.count) << c.estimate;
  }
  // A text one byte over the size limit also gives the default count.
  EXPECT_EQ(TEstimateOrder::ReadOrderCount(std::string(MaxEstimateDataSize + 1, ' ')), 1);

  // Another root name and a node the dialog does not use: saving renames the root to "Estimate"
  // but has to keep Total.
  Maker.Estimate = "<Smeta><Total>12</Total></Smeta>";
  TDrawingsMain& d = Open();
  EXPECT_EQ(d.Izdelie, "Тумба");
  EXPECT_EQ(d.KodIzd, "T-2");
  EXPECT_EQ(d.Zakaz, "Заказ 5");
  d.Zakaz = "З-7";
  d.Izdelie = "Шкаф";
  d.KodIzd = "Ш-3";
  d.CopyCount = 3;
  bool canClose = true;
  d.SaveControls(canClose);
  TNativeXml doc;
  doc.ReadFromString(Maker.Estimate);
  EXPECT_EQ(doc.Root().Name(), "Estimate");
  EXPECT_EQ(doc.Root().ReadInteger("Total"), 12);
  EXPECT_EQ(doc.Root().NodeByName("Order").ReadString("OrderName"), "З-7");
  EXPECT_EQ(doc.Root().NodeByName("Order").ReadString("OrderCount"), "3");
  EXPECT_EQ(DrawingsParams()->CountInZakaz, 3);
  EXPECT_EQ(Maker.Article.Name, "Шкаф");
  EXPECT_EQ(Maker.Article.Code, "Ш-3");
  EXPECT_EQ(Maker.Article.OrderName, "З-7");

  // A text that does not read is saved as a fresh node.
  Maker.Estimate = "not xml <";
  Open().SaveControls(canClose);
  doc.ReadFromString(Maker.Estimate);
  // Nothing of the broken text is carried over: Order is the sole node, with the default count of
  // 1.
  EXPECT_EQ(doc.Root().NodeCount(), 1);
  EXPECT_EQ(doc.Root().NodeByName("Order").ReadInteger("OrderCount"), 1);
}

// The developer field is open for each type but shtNone, the stamp fields for shtA4, the frame box
// for shtUser. The scale is closed for shtA4, and for shtUser once the frame is switched on.
TEST_F(DrawingsMainTest, TitleBlockKindsEnableTheirControls) {
  struct Case {
    TShtampType type;
    bool frame;
    bool developer, fields, frameBox, scale;
  } cases[] = {
      {shtNone, false, false, false, false, true}, {shtMebShtamp, false, true, false, false, true},
      {shtA4, false, true, true, false, false},    {shtUser, false, true, false, true, true},
      {shtUser, true, true, false, true, false},   {shtMebShtamp, true, true, false, false, true},
  };
  TDrawingsMain& d = Open();
  for (const Case& c : cases) {
    d.SetShtampType(c.type);
    // The frame flag matters for shtUser alone: the two shtMebShtamp rows differ in it and expect
    // the same controls.
    d.SetWriteToGabarits(c.frame);
    SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.frame);
    EXPECT_EQ(d.DeveloperEnabled(), c.developer);
    EXPECT_EQ(d.ShtampFieldsEnabled(), c.fields);
    EXPECT_EQ(d.WriteToGabaritsEnabled(), c.frameBox);
    EXPECT_EQ(d.OpenFormatEnabled(), c.frameBox);
    EXPECT_EQ(d.ScaleControlsEnabled(), c.scale);
    // The dialog also passes the scale rule on to the pages, where the scale controls are.
    EXPECT_EQ(Pages.ScaleControlsEnabled, c.scale);
  }
  d.SetShtampType(shtA4);
  d.Developer = "  Петров ";
  bool canClose = true;
  d.SaveControls(canClose);
  EXPECT_EQ(Sets().ActiveSet()->Shtamp().ShtampType, shtA4);
  // Spaces around the name are trimmed on saving.
  EXPECT_EQ(Sets().ActiveSet()->Shtamp().ValRazrab, "Петров");
}

// Names are compared without regard to case, Cyrillic letters included. When renaming, the set's
// current name counts as taken too, so accepting it unchanged brings up the same box.
TEST_F(DrawingsMainTest, RenamingAndAddingRefuseEmptyAndTakenNames) {
  TDrawingsMain& d = Open();
  const std::string taken = "Настройка с таким наименованием уже существует, введите новое название";
  struct Case {
    bool add;
    std::string name, box;
  } cases[] = {{false, "СТАНДАРТНАЯ", taken}, {false, "Кухни", taken}, {true, "стандартная", taken}};
  for (const Case& c : cases) {
    Boxes.Shown.clear();
    // Plays the user in the input form: types the name and presses OK. It captures c by reference
    // and is replaced in each round.
    Boxes.Input = [&](TInputQuery& q) {
      q.SetText(c.name);
      return q.Accept();
    };
    c.add ? d.AddSet() : d.RenameSet();
    ASSERT_EQ(Boxes.Shown.size(), 1u) << c.name;
    EXPECT_EQ(Boxes.Shown[0].pszContent, c.box);
    // A refusal leaves the number of sets and the active name as they were.
    EXPECT_EQ(Sets().Count(), 2);
    EXPECT_EQ(Sets().ActiveSet()->Name, "Кухни");
  }
  // The input form itself refuses an empty name (its OK is disabled).
  Boxes.Shown.clear();
  // Accept fails on a blank text, so the dialog sees a cancelled form and shows no box of its own.
  Boxes.Input = [](TInputQuery& q) {
    q.SetText("  ");
    return q.Accept();
  };
  d.AddSet();
  EXPECT_TRUE(Boxes.Shown.empty());
  EXPECT_EQ(Sets().Count(), 2);
  Boxes.Input = [](TInputQuery& q) {
    EXPECT_EQ(q.Caption(), "Переименование настройки");
    EXPECT_EQ(q.Text(), "Кухни");
    q.SetText("Кухни 2");
    return q.Accept();
  };
  d.RenameSet();
  EXPECT_EQ(Sets().ActiveSet()->Name, "Кухни 2");
  EXPECT_EQ(d.Caption(), "Создание чертежей и таблиц - [Кухни 2]");
}

// Switching sets follows one order: the controls are saved into the set being left, the other set
// becomes active, its values are loaded and the maker is bound to it. Deleting goes without the
// save.
TEST_F(DrawingsMainTest, AddingDeletingAndChoosingSetsRebindTheMaker) {
  TDrawingsMain& d = Open();
  d.SetTemplate(trDrawing, "%I.%P");
  Boxes.Input = [](TInputQuery& q) {
    EXPECT_EQ(q.Caption(), "Новая настройка");
    EXPECT_EQ(q.Prompt(), "Введите название новой настройки");
    q.SetText("Шкафы");
    return q.Accept();
  };
  d.AddSet();
  ASSERT_EQ(Sets().Count(), 3);
  EXPECT_EQ(Sets().Items(1)->Drawing().FormatNameDrawing, "%I.%P"); // the controls went into "Кухни"
  EXPECT_EQ(Sets().ActiveSetIndex(), 2);
  EXPECT_EQ(Sets().ActiveSet()->Name, "Шкафы");
  // The new set starts with the values of the set that was active, not with defaults.
  EXPECT_EQ(Sets().ActiveSet()->Drawing().FormatNameDrawing, "%I.%P");
  EXPECT_EQ(d.SetNames(), (std::vector<std::string>{"Стандартная", "Кухни", "Шкафы"}));
  EXPECT_EQ(d.SetIndex(), 2);
  // One entry means that opening the dialog bound nothing; the binding came with AddSet.
  ASSERT_EQ(Maker.Bound.size(), 1u);
  EXPECT_EQ(Maker.Bound.back(), Sets().ActiveSet());
  EXPECT_EQ(Maker.CheckAllCount, 1);

  // The deleted set was the last in the list, so the one before it, at index 1, becomes active and
  // is bound.
  d.DeleteSet();
  EXPECT_EQ(Sets().ActiveSet()->Name, "Кухни");
  EXPECT_EQ(d.Caption(), "Создание чертежей и таблиц - [Кухни]");
  EXPECT_EQ(Maker.Bound.back(), Sets().ActiveSet());

  // The active set again: nothing saved, nothing reloaded.
  const int32_t loads = Pages.Loads, saves = Pages.Saves;
  d.SetTemplate(trDrawing, "%N");
  d.ChooseSet(1);
  EXPECT_EQ(Pages.Loads, loads);
  EXPECT_EQ(Pages.Saves, saves);
  // "%N" is still in the control alone, and the set keeps the older template until something saves
  // it.
  EXPECT_EQ(Sets().ActiveSet()->Drawing().FormatNameDrawing, "%I.%P");
  EXPECT_EQ(d.Template(trDrawing), "%N");

  d.ChooseSet(0);
  EXPECT_EQ(Pages.Saves, saves + 1);
  // Now the edit made before the ignored choice reaches "Кухни", because leaving a set saves it.
  EXPECT_EQ(Sets().Items(1)->Drawing().FormatNameDrawing, "%N");
  EXPECT_EQ(Sets().ActiveSetIndex(), 0);
  EXPECT_EQ(d.Caption(), "Создание чертежей и таблиц - [Стандартная]");
  EXPECT_EQ(d.Template(trDrawing), Sets().Items(0)->Drawing().FormatNameDrawing);

  // With the first set deleted the following one takes its place, so "Кухни" is active at index 0.
  d.DeleteSet();
  EXPECT_EQ(Sets().Count(), 1);
  EXPECT_EQ(Sets().ActiveSet()->Name, "Кухни");
  Boxes.Shown.clear();
  // The list must keep at least one set, so the last one is refused with a box.
  d.DeleteSet();
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].pszContent, "Нельзя удалить единственную настройку");
  EXPECT_EQ(Sets().Count(), 1);
}

// PressOk does the checks and saves; CloseQuery(true) then reports whether the form may close.
TEST_F(DrawingsMainTest, OkNeedsAProductAndAsksForOutputOnlyWithMaterials) {
  TDrawingsMain& d = Open();
  d.Izdelie.clear();
  d.SetTemplate(trDrawing, "%P");
  d.PressOk();
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].pszWindowTitle, "Ошибка");
  EXPECT_EQ(Boxes.Shown[0].pszContent, "Введите название изделия");
  EXPECT_TRUE(d.FocusProduct);
  // The refusal holds for one attempt: after this call CanCloseForm is true again, so the next OK
  // is judged afresh.
  EXPECT_FALSE(d.CloseQuery(true));
  EXPECT_EQ(Sets().ActiveSet()->Drawing().FormatNameDrawing, "%P"); // saved all the same
  EXPECT_TRUE(d.CanCloseForm());

  d.Izdelie = "Тумба";
  d.PressOk();
  // With no materials there is nothing to output, so the output form is not shown.
  EXPECT_EQ(Dialogs.OutputInfoCalls, 0);
  EXPECT_TRUE(d.CloseQuery(true));

  Maker.MaterialsList.AllMaterialList().AddName("ДСП");
  Dialogs.Answer = false;
  // Cancelling the output form keeps the dialog open, although the product name is valid.
  d.PressOk();
  EXPECT_EQ(Dialogs.OutputInfoCalls, 1);
  EXPECT_FALSE(d.CloseQuery(true));
  Dialogs.Answer = true;
  d.PressOk();
  EXPECT_TRUE(d.CloseQuery(true));
}

TEST_F(DrawingsMainTest, CancelClosesWithoutSaving) {
  TDrawingsMain& d = Open();
  d.SetTemplate(trDrawing, "%P");
  d.Zakaz = "Другой";
  // False means closing without OK: the set, the maker's article and the estimate all keep their
  // old values.
  EXPECT_TRUE(d.CloseQuery(false));
  EXPECT_EQ(Sets().ActiveSet()->Drawing().FormatNameDrawing, "%Z.%I.%A.%P.(%N)");
  EXPECT_EQ(Maker.Article.OrderName, "Заказ 5");
  EXPECT_TRUE(Maker.Estimate.empty());
}

// MakeForSelected is read on opening and enables the choice. Three materials lists take part: all,
// selected, and MaterialList, which gives the one in use.
TEST_F(DrawingsMainTest, TheSelectionRuleOfMakingDrawings) {
  Maker.MaterialsList.AllMaterialList().AddName("ДСП");
  Maker.MaterialsList.AllMaterialList().AddName("МДФ");
  Maker.MaterialsList.SelectedMaterialList().AddName("МДФ");

  DrawingsParams()->MakeForSelected = false;
  TDrawingsMain& none = Open();
  EXPECT_FALSE(none.PanelChoiceEnabled());
  EXPECT_FALSE(none.OnlySelected());
  none.SetOnlySelected(true); // the disabled group cannot switch
  EXPECT_FALSE(none.OnlySelected());

  DrawingsParams()->MakeForSelected = true;
  // Opened again so that the changed parameter is read; the reference none is invalid from here
  // on.
  TDrawingsMain& d = Open();
  EXPECT_TRUE(d.PanelChoiceEnabled());
  // The choice is enabled but starts switched off, even though the parameter is true.
  EXPECT_FALSE(d.OnlySelected());
  EXPECT_FALSE(Pages.AssemblySelectedEnabled);
  d.SetOnlySelected(true);
  EXPECT_TRUE(Pages.AssemblySelectedEnabled);
  // MaterialList now stands for the selected materials, which is just "МДФ". Switching the choice
  // off below brings back both.
  ASSERT_EQ(Maker.MaterialsList.MaterialList().Count(), 1);
  EXPECT_EQ(Maker.MaterialsList.MaterialList()[0]->Name, "МДФ");
  d.PressOk();
  EXPECT_TRUE(d.CloseQuery(true));
  EXPECT_TRUE(DrawingsParams()->MakeForSelected);
  d.SetOnlySelected(false);
  EXPECT_EQ(Maker.MaterialsList.MaterialList().Count(), 2);
  d.PressOk();
  EXPECT_TRUE(d.CloseQuery(true));
  // OK stores the choice in the same parameter that enables it, so after this save a dialog opened
  // anew would have the choice disabled.
  EXPECT_FALSE(DrawingsParams()->MakeForSelected);
}

// The steps build on each other: the file saved first is the one loaded at the end, after a failed
// load and a failed save in between.
TEST_F(DrawingsMainTest, SavingAndLoadingSettingsFiles) {
  const std::string dir = test::FreshTestDir("drawings_main");
  const std::string good = dir + "/kitchens.pdrw";
  TDrawingsMain& d = Open();
  // Replaces the file dialog: it fills in the path and returns true, as if the user had picked a
  // file.
  d.ChooseSaveFile = [&](std::string& f) {
    f = good;
    return true;
  };
  d.SaveSet();
  ASSERT_TRUE(std::filesystem::exists(good));
  EXPECT_TRUE(Boxes.Shown.empty());

  // A file that does not read leaves every set and the controls.
  const std::string bad = dir + "/bad.pdrw";
  test::WriteText(bad, "this is no settings file");
  // Kept to show that a failed load leaves the same parameters object in place and not an equal
  // copy.
  TCreateDrawingsParams* before = DrawingsParams();
  d.SetTemplate(trDrawing, "%N");
  d.ChooseOpenFile = [&](std::string& f) {
    f = bad;
    return true;
  };
  d.LoadSet();
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  // Searching from position 0 for a match at 0 tests the beginning of the text. What follows the
  // colon comes from the reader and is left open.
  EXPECT_EQ(Boxes.Shown[0].pszContent.rfind("Ошибка чтения файла " + bad + ": ", 0), 0u) << Boxes.Shown[0].pszContent;
  EXPECT_EQ(DrawingsParams(), before);
  EXPECT_EQ(Sets().Count(), 2);
  EXPECT_EQ(Sets().ActiveSet()->Name, "Кухни");
  EXPECT_EQ(d.Template(trDrawing), "%N");
  EXPECT_TRUE(Maker.Bound.empty());

  // A save that fails names the file and keeps the file there.
  d.ChooseSaveFile = [&](std::string& f) {
    // The folder does not exist, so the file cannot be created.
    f = dir + "/missing/folder/x.pdrw";
    return true;
  };
  Boxes.Shown.clear();
  d.SaveSet();
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].pszContent, "Ошибка записи в файл " + dir + "/missing/folder/x.pdrw");

  // The saved file, loaded: every set back, the active one rebound.
  Sets().Add()->Name = "Лишняя";
  d.ChooseOpenFile = [&](std::string& f) {
    f = good;
    return true;
  };
  d.LoadSet();
  EXPECT_EQ(Sets().Count(), 2);
  EXPECT_EQ(d.Caption(), "Создание чертежей и таблиц - [Кухни]");
  // The unsaved "%N" is gone as well: loading fills the controls from the file and does not save
  // them first.
  EXPECT_EQ(d.Template(trDrawing), "%Z.%I.%A.%P.(%N)");
  // The first binding in this test, as the failed load made none.
  ASSERT_EQ(Maker.Bound.size(), 1u);
  EXPECT_EQ(Maker.Bound[0], Sets().ActiveSet());
}

} // namespace
} // namespace orv
