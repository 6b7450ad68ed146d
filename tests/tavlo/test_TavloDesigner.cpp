// The label designer without its window: grid steps and scales, the names
// in use, the dropped name's two texts, conversion between texts and
// barcodes with the submenu "Редактор", the inspector's names, lists and
// orders, and the edits a template saved afterwards keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>

#include "tavlo/TavloDesigner.h"

namespace orv::tavlo {
namespace {

namespace fs = std::filesystem;

// The defaults, 11 and 23 with a size of 97 by 19, lie off every grid step used here, so a test
// that finds them unchanged knows that nothing snapped or rescaled the object. Tests that need a
// position on the grid pass their own left and top.
TReportObject Text(const std::string& name, const std::string& text, double left = 11, double top = 23) {
  TReportObject o;
  o.Kind = TObjectKind::okText;
  o.Name = name;
  o.Text = text;
  o.Left = left;
  o.Top = top;
  o.Width = 97;
  o.Height = 19;
  return o;
}

// The expression and the fixed text are separate fields, and a test fills the one it is about.
// BarType is left at its default, which the inspector test later reads as "bcCodeEAN13".
TReportObject Barcode(const std::string& name, const std::string& expression, const std::string& text = {}) {
  TReportObject o;
  o.Kind = TObjectKind::okBarcode;
  o.Name = name;
  o.Expression = expression;
  o.Text = text;
  o.Left = 31;
  o.Top = 47;
  o.Width = 150;
  o.Height = 60;
  return o;
}

// T is declared before D because D is built on it, and members are constructed in the order of
// declaration. D works on T itself rather than on a copy, so the tests can change T's objects
// directly and then ask D about them.
class LabelDesigner : public testing::Test {
protected:
  TTavloTemplate T;
  TLabelDesigner D{T};
  int Changes = 0;
  // The new template has to exist before a test body runs, since Objects() dereferences the label
  // page without a check.
  void SetUp() override {
    T.NewTemplate();
    D.OnChanged = [this] { ++Changes; };
  }
  // Assigning through this reference goes past the designer and leaves its modified flag alone, so
  // a flag found set afterwards comes from a designer call. An element reference taken from the
  // vector must not be used after a call that adds objects, as the vector may have moved.
  std::vector<TReportObject>& Objects() { return T.LabelPage()->Objects; }
  // Keeps the rows of level 0, so the order of the main properties can be compared without the
  // nested rows of Font and Frame.
  std::vector<std::string> Paths() const {
    std::vector<std::string> p;
    for (const TInspectorRow& r : D.InspectorRows())
      if (r.Level == 0) p.push_back(r.Path);
    return p;
  }
  // The rows are asked for again at each call, so an edit made just before shows in the result.
  // The row is returned as a copy. Tests use -> on it directly, which needs the path to be present
  // under the current selection.
  std::optional<TInspectorRow> Row(const std::string& path) const {
    for (const TInspectorRow& r : D.InspectorRows())
      if (r.Path == path) return r;
    return std::nullopt;
  }
};

TEST(DesignerChoices, GridStepsGiveMillimetresTimesTheUnitAndScalesTheirFactor) {
  ASSERT_EQ(GridStepChoices(), (std::vector<std::string>{"0.25 мм", "0.5 мм", "1 мм", "2 мм", "5 мм", "10 мм"}));
  ASSERT_EQ(ScaleChoices(), (std::vector<std::string>{"100%", "150%", "200%"}));
  TTavloTemplate t;
  TLabelDesigner d(t);
  // Both indexes start at 2, but they count in different lists: the third grid step is 1 mm and
  // the third scale is 200%.
  EXPECT_EQ(d.GridStepIndex(), 2);
  EXPECT_EQ(d.ScaleIndex(), 2);
  EXPECT_DOUBLE_EQ(d.GridStepMm(), 1) << "1 mm until a choice is applied";
  // Units are millimetres times 3.77953, for example 0.25 * 3.77953 = 0.9448825. The indexes
  // follow the order of GridStepChoices, so a step inserted into that list shifts the rows below
  // it.
  const struct {
    int32_t index;
    double mm, units;
  } steps[] = {{0, 0.25, 0.9448825}, {1, 0.5, 1.889765}, {2, 1, 3.77953},
               {3, 2, 7.55906},      {4, 5, 18.89765},   {5, 10, 37.7953}};
  for (const auto& s : steps) {
    d.SetGridStepIndex(s.index);
    EXPECT_DOUBLE_EQ(d.GridStepMm(), s.mm) << s.index;
    EXPECT_NEAR(d.Grid(), s.units, 1e-9) << s.index;
  }
  d.SetGridStepIndex(0);
  EXPECT_NEAR(d.Grid(), 0.945, 0.001);
  // The valid indexes are 0 to 5, so 6 and -1 are the nearest ones outside. Index 0 was set just
  // before and must still be there after both calls.
  d.SetGridStepIndex(6);
  d.SetGridStepIndex(-1);
  EXPECT_EQ(d.GridStepIndex(), 0) << "a choice out of range keeps the current one";
  const double scales[] = {1, 1.5, 2};
  for (int32_t i = 0; i < 3; ++i) {
    d.SetScaleIndex(i);
    EXPECT_DOUBLE_EQ(d.Scale(), scales[i]);
  }
  // The number is read with a point or a comma, whatever the text of the choice uses. A text
  // without a number gives 0 instead of failing.
  EXPECT_DOUBLE_EQ(GridStepOfChoice("0.5 мм"), 0.5);
  EXPECT_DOUBLE_EQ(GridStepOfChoice("0,5 мм"), 0.5);
  EXPECT_EQ(GridStepOfChoice("мм"), 0);
  EXPECT_EQ(ScaleOfChoice("x%"), 0);
}

TEST_F(LabelDesigner, SnappingAndTheInsertionFrameFollowTheGrid) {
  // Snapping goes to the nearest multiple of the step, not to the one below: 11 / 7.55906 = 1.46
  // gives one step, 11.4 / 7.55906 = 1.51 gives two, and 3.7 / 7.55906 = 0.49 gives none.
  D.SetGridStepIndex(3); // 7.55906
  EXPECT_NEAR(D.Snap(11), 7.55906, 1e-9);
  EXPECT_NEAR(D.Snap(11.4), 15.11812, 1e-9);
  EXPECT_NEAR(D.Snap(3.7), 0, 1e-9);
  // The unit widths in the rows fit 8 units for each letter plus 8 more: five letters give 48,
  // twelve give 104. Letters count, not bytes, since a Cyrillic letter takes two bytes in UTF-8.
  // The width is then rounded to whole steps, and "Ш" with 16 / 37.7953 = 0.42 would become zero
  // without the minimum of one step.
  const struct {
    const char* name;
    int32_t step;
    double width;
  } frames[] = {
      {"Длина", 2, 13 * 3.77953},         // 48 units: 12.7 steps
      {"Длина", 3, 6 * 7.55906},          // 6.35 steps
      {"Кол-во", 5, 1 * 37.7953},         // 56 units: 1.48 steps
      {"Ш", 5, 1 * 37.7953},              // 16 units: at least one step
      {"Номер заказа", 2, 28 * 3.77953},  // 104 units: 27.52 steps
      {"Дата печати", 0, 102 * 0.9448825} // 96 units: 101.6 steps
  };
  // The step column is an index into the choices. Its text is turned into millimetres and then
  // into units here, so the grid set on D plays no part in these rows.
  for (const auto& f : frames)
    EXPECT_NEAR(InsertFrameWidth(f.name, GridStepOfChoice(GridStepChoices()[f.step]) * UnitsPerMm), f.width, 1e-6)
        << f.name << " " << f.step;
}

TEST_F(LabelDesigner, ANameIsInUseWhileATextOrABarcodeHoldsItInBrackets) {
  Objects() = {Text("Memo1", "Длина: [Длина] мм"), Text("Memo2", "Ширина"), Barcode("BarCode1", "[Артикул]"),
               Barcode("BarCode2", "Номер заказа"), Barcode("BarCode3", "", "[Цех]")};
  // A text needs the brackets, so the plain "Ширина" does not count. A barcode's expression counts
  // with or without them, but its fixed text does not, which leaves "Цех" unused. The whole name
  // must match: "Номер" is just a part of "Номер заказа".
  const struct {
    const char* name;
    bool used;
  } cases[] = {{"Длина", true}, {"Ширина", false}, {"Артикул", true},     {"Номер заказа", true},
               {"Цех", false},  {"Номер", false},  {"Дата печати", false}};
  for (const auto& c : cases)
    EXPECT_EQ(D.IsParamUsed(c.name), c.used) << c.name;
  // Index 2 is BarCode1, the one object that holds "Артикул". The answer must therefore follow the
  // objects as they are now and not a list collected earlier.
  D.Select({2});
  D.DeleteSelection();
  EXPECT_FALSE(D.IsParamUsed("Артикул")) << "the barcode that used it is gone";
  EXPECT_TRUE(D.Modified());
}

TEST_F(LabelDesigner, ADroppedNameGivesItsCaptionAndItsBracketedValueSelected) {
  D.SetGridStepIndex(2);
  Objects() = {Text("Memo1", "x")};
  // With a step of 3.77953 the point snaps to 5 steps across (20 / 3.77953 = 5.29) and 11 down (41
  // / 3.77953 = 10.85). The width is 48 units, 12.7 steps, rounded to 13.
  D.DropParam("Длина", 20, 41);
  ASSERT_EQ(Objects().size(), 3u);
  // The references are taken after the drop, because adding two objects can move the vector's
  // elements.
  const TReportObject& caption = Objects()[1];
  const TReportObject& value = Objects()[2];
  const double w = 13 * UnitsPerMm;
  EXPECT_EQ(caption.Kind, TObjectKind::okText);
  EXPECT_EQ(caption.Text, "Длина");
  EXPECT_EQ(caption.Name, "Memo2");
  EXPECT_NEAR(caption.Left, 5 * UnitsPerMm, 1e-9);
  EXPECT_NEAR(caption.Top, 11 * UnitsPerMm, 1e-9);
  EXPECT_NEAR(caption.Width, w, 1e-9);
  EXPECT_EQ(value.Kind, TObjectKind::okText);
  EXPECT_EQ(value.Text, "[Длина]");
  EXPECT_EQ(value.Name, "Memo3");
  EXPECT_NEAR(value.Left, caption.Left + w, 1e-9) << "right of the caption";
  EXPECT_NEAR(value.Top, caption.Top, 1e-9);
  // The value is 2 units wider than the caption, so its right edge does not lie on the grid
  // although its left one does.
  EXPECT_NEAR(value.Width, w + 2, 1e-9);
  EXPECT_EQ(value.Height, caption.Height);
  // Just the value is selected, not the caption, so an edit that follows the drop acts on the
  // bracketed text.
  EXPECT_EQ(D.Selection(), std::vector<int32_t>{2});
  EXPECT_TRUE(D.IsParamUsed("Длина"));
  EXPECT_TRUE(D.Modified());
}

TEST_F(LabelDesigner, TextsAndBarcodesConvertInPlace) {
  // The first bracketed name found becomes the expression and the barcode gets the text "000000".
  // Whatever stood around the name is lost, so "Арт.: [Артикул] шт" comes back as "[Артикул]". A
  // missing closing bracket is accepted and the way back adds it. A text without a bracket stays a
  // fixed text in both directions.
  const struct {
    const char* text;
    const char* expression; // of the barcode
    const char* barcodeText;
    const char* back; // the text converted back
  } cases[] = {
      {"[Номер заказа]", "Номер заказа", "000000", "[Номер заказа]"},
      {"Приветствие", "", "Приветствие", "Приветствие"},
      {"[Артикул", "Артикул", "000000", "[Артикул]"},
      {"Арт.: [Артикул] шт", "Артикул", "000000", "[Артикул]"},
  };
  for (const auto& c : cases) {
    // The neighbours take the names "Memo1" and "BarCode1", so the converted barcode must become
    // "BarCode2". On the way back "Memo2" is free again, as the conversion gave it up.
    Objects() = {Text("Memo1", "[Цех]", 3, 5), Text("Memo2", c.text), Barcode("BarCode1", "Цех")};
    D.Select({1});
    D.ConvertToBarcode();
    ASSERT_EQ(Objects().size(), 3u) << c.text;
    const TReportObject& b = Objects()[1];
    EXPECT_EQ(b.Kind, TObjectKind::okBarcode) << c.text;
    EXPECT_EQ(b.Expression, c.expression) << c.text;
    EXPECT_EQ(b.Text, c.barcodeText) << c.text;
    EXPECT_EQ(b.Name, "BarCode2") << c.text;
    // The comparison is exact on purpose: 11 and 23 are off the grid, and a conversion that
    // snapped or resized the object would fail here.
    EXPECT_EQ(std::tie(b.Left, b.Top, b.Width, b.Height), std::make_tuple(11.0, 23.0, 97.0, 19.0)) << c.text;
    EXPECT_EQ(Objects()[0].Text, "[Цех]") << "the other objects stay";
    // The object stays selected at the same index, which is why ConvertToText can follow without
    // another Select.
    EXPECT_EQ(D.Selection(), std::vector<int32_t>{1});
    D.ConvertToText();
    // The slot is read again after the second conversion, so the check does not depend on whether
    // the object was changed in place or replaced.
    const TReportObject& t = Objects()[1];
    EXPECT_EQ(t.Kind, TObjectKind::okText) << c.text;
    EXPECT_EQ(t.Text, c.back) << c.text;
    EXPECT_EQ(t.Name, "Memo2") << c.text;
    EXPECT_EQ(std::tie(t.Left, t.Top, t.Width, t.Height), std::make_tuple(11.0, 23.0, 97.0, 19.0)) << c.text;
  }
  // A barcode with the expression "Артикул" is a text "[Артикул]"; several
  // selected convert together, other kinds stay.
  Objects() = {Barcode("BarCode1", "Артикул"), Text("Memo1", "t"), Barcode("BarCode2", "", "4601234567893")};
  // The loop above left the flag set. Without clearing it, the check at the end would hold even if
  // this conversion did not report a change.
  D.SetModified(false);
  D.Select({0, 1, 2});
  D.ConvertToText();
  EXPECT_EQ(Objects()[0].Text, "[Артикул]");
  EXPECT_EQ(Objects()[1].Text, "t");
  // With an empty expression the barcode's own text is taken over, without brackets.
  EXPECT_EQ(Objects()[2].Text, "4601234567893");
  EXPECT_EQ(Objects()[2].Kind, TObjectKind::okText);
  // "Memo1" belongs to the text that was selected but not converted, so the two barcodes get the
  // next free numbers in turn.
  EXPECT_EQ(Objects()[0].Name, "Memo2");
  EXPECT_EQ(Objects()[2].Name, "Memo3");
  EXPECT_TRUE(D.Modified());
}

TEST_F(LabelDesigner, TheEditorSubmenuHoldsTheFirstSelectedObjectsItemsReversed) {
  TReportObject t = Text("Memo1", "[Длина]");
  // The marks expected below come from these settings: word wrap off gives an unmarked item, the
  // check sum on gives the "+", and the hidden text gives an unmarked one.
  t.WordWrap = false;
  TReportObject b = Barcode("BarCode1", "Длина");
  b.CalcCheckSum = true;
  b.ShowText = false;
  TReportObject shape;
  shape.Kind = TObjectKind::okShape;
  shape.Name = "Shape1";
  Objects() = {t, b, shape};
  // The items depend on the selection and on the object's current values, so the lambda asks for
  // them at each call. A "+" after the caption stands for the check mark.
  auto captions = [this] {
    std::vector<std::string> c;
    for (const TEditorItem& i : D.EditorItems())
      c.push_back(i.Caption + (i.Checked ? "+" : ""));
    return c;
  };
  EXPECT_TRUE(captions().empty()) << "nothing selected";
  D.Select({0, 1});
  EXPECT_EQ(captions(), (std::vector<std::string>{ConvertToBarcodeCaption, "Переносить по словам", "Автоширина"}));
  EXPECT_EQ(D.EditorItems().front().Name, ConvertToBarcodeName);
  // The same two objects in the other order give the barcode's items: the first in the selection
  // decides, not the lowest index.
  D.Select({1, 0});
  EXPECT_EQ(captions(), (std::vector<std::string>{ConvertToTextCaption, "Показывать текст", "Контрольная сумма+"}));
  D.Select({2});
  EXPECT_TRUE(captions().empty()) << "a shape offers none: the submenu is hidden";

  // A check item runs with its mark inverted, on the selected objects of
  // the first one's kind.
  Objects().push_back(Text("Memo2", "x"));
  // The selection is a text without word wrap, a text that has it, and a barcode. Both texts end
  // up with it on: the new value is the inverse of the first object's mark, and is not toggled for
  // each object, which would have switched Memo2 off.
  D.Select({0, 3, 1});
  D.SetModified(false);
  TEditorItem wrap = D.EditorItems()[1];
  EXPECT_TRUE(D.RunEditorItem(wrap));
  EXPECT_TRUE(Objects()[0].WordWrap);
  EXPECT_TRUE(Objects()[3].WordWrap) << "was on already";
  EXPECT_TRUE(D.Modified());
  // The items are fetched again, because a copy taken earlier carries the mark from before the
  // run.
  TEditorItem autoWidth = D.EditorItems()[2];
  EXPECT_TRUE(D.RunEditorItem(autoWidth));
  EXPECT_TRUE(D.EditorItems()[2].Checked);
  // The automatic width is checked in the object's source attributes rather than in a field of its
  // own. The value is the text "True".
  EXPECT_EQ(*Objects()[0].Source.Attr("AutoWidth"), "True");
  // Both conversions through the submenu.
  D.Select({0});
  // The conversion is the first item and replaces the object's kind, so the next call to
  // EditorItems offers the opposite conversion in the same place. The text is a single bracketed
  // name, so nothing is lost on the round trip.
  EXPECT_TRUE(D.RunEditorItem(D.EditorItems()[0]));
  EXPECT_EQ(Objects()[0].Kind, TObjectKind::okBarcode);
  EXPECT_EQ(Objects()[0].Expression, "Длина");
  EXPECT_EQ(D.EditorItems()[0].Name, ConvertToTextName);
  EXPECT_TRUE(D.RunEditorItem(D.EditorItems()[0]));
  EXPECT_EQ(Objects()[0].Kind, TObjectKind::okText);
  EXPECT_EQ(Objects()[0].Text, "[Длина]");
}

TEST(DesignerInspector, DisplayNamesOfTheWholeTable) {
  // Several names share a caption, such as "Memo" and "Text", or "Width" and "PaperWidth". A
  // caption therefore cannot identify a property, and edits go by the path.
  const std::pair<const char*, const char*> names[] = {
      {"Align", "Выравнивание"},
      {"Color", "Цвет"},
      {"Font", "Шрифт"},
      {"Frame", "Рамка"},
      {"HAlign", "По горизонтали"},
      {"Height", "Высота"},
      {"Hide Zeros", "Скрывать нули"},
      {"Left", "X"},
      {"Memo", "Текст"},
      {"Rotation", "Поворот"},
      {"Top", "Y"},
      {"Name", "Имя"},
      {"Size", "Размер"},
      {"Style", "Стиль"},
      {"fsBold", "Жирный"},
      {"BarType", "Тип"},
      {"BrushStyle", "Тип заливки"},
      {"CalcCheckSum", "Контрольная сумма"},
      {"ShowText", "Показывать текст"},
      {"Text", "Текст"},
      {"Zoom", "Масштаб"},
      {"AutoSize", "Авторазмер"},
      {"Transparent", "Прозрачность"},
      {"Width", "Ширина"},
      {"KeepAspectRatio", "Сохранять пропорции"},
      {"Center", "Центрировать"},
      {"Picture", "Изображение"},
      {"WordWrap", "Переносить по словам"},
      {"VAlign", "По вертикали"},
      {"Charset", "Кодировка"},
      {"fsItalic", "Курсив"},
      {"fsUnderline", "Подчеркнутый"},
      {"fsStrikeOut", "Зачеркнутый"},
      {"BottomLine", "Нижная линия"},
      {"TopLine", "Верхная линия"},
      {"LeftLine", "Левая линия"},
      {"RightLine", "Правая линия"},
      {"Orientation", "Ориентация"},
      {"Typ", "Тип"},
      {"ftLeft", "Левая"},
      {"ftRight", "Правая"},
      {"ftTop", "Верхная"},
      {"ftBottom", "Нижная"},
      {"Stretch", "Растягивать"},
      {"Shape", "Тип фигуры"},
      {"ArrowEnd", "Стрелка в конце"},
      {"ArrowStart", "Стрелка в начале"},
      {"ArrowWidth", "Ширина стрелки"},
      {"ArrowSolid", "Сплошная стрелка"},
      {"ArrowLength", "Длина стрелок"},
      {"Diagonal", "Диагональная"},
      {"BackPicture", "Фоновый рисунок"},
      {"PaperHeight", "Высота"},
      {"PaperWidth", "Ширина"},
      {"Expression", "Выражение"},
      {"TransparentColor", "Прозрачный цвет"},
      {"AutoWidth", "Автоширина"},
      {"StretchMode", "Растяжение"},
      {"WideBarRatio", "Ширина штрихов"},
  };
  for (const auto& [name, shown] : names)
    EXPECT_EQ(PropertyDisplayName(name), shown) << name;
  // A name the table does not hold is shown as it is, the empty one included. The lookup is exact
  // in case and blanks: "memo" is not "Memo", and "HideZeros" is not the table's "Hide Zeros".
  for (const char* same : {"Visible", "HideZeros", "Pitch", "DropShadow", "", "memo", "Quality"})
    EXPECT_EQ(PropertyDisplayName(same), same);
}

TEST(DesignerInspector, EachKindShowsItsListInItsOrder) {
  using N = std::vector<std::string>;
  // The engine's properties as it lists them, with some no list names.
  const N all = {"Align",       "AllowExpressions",
                 "ArrowEnd",    "AutoWidth",
                 "BarType",     "BrushStyle",
                 "Color",       "Cursor",
                 "Diagonal",    "Expression",
                 "Font",        "Frame",
                 "HAlign",      "Height",
                 "HideZeros",   "Left",
                 "Memo",        "Name",
                 "Picture",     "Rotation",
                 "Shape",       "ShowText",
                 "StretchMode", "Tag",
                 "Text",        "Top",
                 "VAlign",      "Visible",
                 "Width",       "WordWrap"};
  // With one object selected, the properties its kind puts first come in that order and the rest
  // follow as in the input. The text row with two selected uses the common order instead, starting
  // at "Left", and "Name" falls back among the rest. Properties the kind does not list are
  // dropped, except for TInspected::Other, which returns the input unchanged.
  const struct {
    TInspected kind;
    int32_t selected;
    N want;
  } cases[] = {
      {TInspected::Text,
       1,
       {"Name", "Memo", "HAlign", "VAlign", "Height", "Width", "Left", "Top", "Rotation", "StretchMode", "WordWrap",
        "AutoWidth", "Font", "Color", "Frame", "Align"}},
      {TInspected::Text,
       2,
       {"Left", "Top", "Width", "Height", "Color", "Font", "Frame", "Align", "AutoWidth", "HAlign", "Memo", "Name",
        "Rotation", "StretchMode", "VAlign", "WordWrap"}},
      {TInspected::Barcode,
       1,
       // HAlign is left out of the barcode's list: it goes.
       {"Name", "Expression", "BarType", "ShowText", "Text", "Left", "Top", "Width", "Height", "Color", "Font", "Frame",
        "Align", "Rotation", "VAlign"}},
      {TInspected::Shape,
       1,
       {"Name", "Shape", "Left", "Top", "Width", "Height", "Color", "BrushStyle", "Align", "HAlign", "Rotation",
        "VAlign"}},
      {TInspected::Line, 1, {"Name", "Left", "Top", "ArrowEnd", "Diagonal", "Width", "Height", "Color", "Rotation"}},
      {TInspected::Picture,
       1,
       {"Name", "Picture", "Left", "Top", "Width", "Height", "Frame", "Align", "Color", "Font", "HAlign", "Rotation",
        "VAlign"}},
      // "Picture" occurs in "BackPicture"; no reordering.
      {TInspected::Page,
       0,
       {"Align", "Color", "Frame", "HAlign", "Height", "Left", "Name", "Picture", "Rotation", "Top", "VAlign",
        "Width"}},
      {TInspected::Other, 1, all},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InspectorProperties(all, c.kind, c.selected), c.want)
        << static_cast<int>(c.kind) << " with " << c.selected;
  // A line keeps "Frame" out, though "Frame" is in the common list.
  const N lineAll = {"Frame", "Name"};
  EXPECT_EQ(InspectorProperties(lineAll, TInspected::Line, 1), N{"Name"});
  // "Orientation" and "Quality" are filtered out and the input order stays. The frame's list below
  // also drops the shadow properties, and moves the four lines to the front as left, right, top,
  // bottom.
  EXPECT_EQ(
      FontSubProperties({"Charset", "Color", "Height", "Name", "Orientation", "Pitch", "Quality", "Size", "Style"}),
      (N{"Charset", "Color", "Height", "Name", "Pitch", "Size", "Style"}));
  EXPECT_EQ(FrameSubProperties({"BottomLine", "Color", "DropShadow", "LeftLine", "RightLine", "ShadowColor",
                                "ShadowWidth", "Style", "TopLine", "Typ", "Width"}),
            (N{"LeftLine", "RightLine", "TopLine", "BottomLine", "Color", "Style", "Typ", "Width"}));
}

TEST_F(LabelDesigner, InspectorRowsShowAndEditTheSelection) {
  Objects() = {Text("Memo1", "[Длина]"), Barcode("BarCode1", "Длина"), Text("Memo2", "b")};
  // The label page when nothing is selected, without reordering.
  EXPECT_EQ(Paths(), (std::vector<std::string>{"BackPicture", "Color", "Frame", "Name", "PaperHeight", "PaperWidth"}));
  // The page's paper size is held in millimetres and shown as it is, while an object's position is
  // held in units and converted, as the row "Left" below shows.
  EXPECT_EQ(Row("PaperWidth")->Value, "80");
  EXPECT_EQ(Row("PaperWidth")->Caption, "Ширина");
  // A comma is accepted as the decimal separator, so "95,5" is stored as 95.5.
  EXPECT_TRUE(D.SetProperty("PaperWidth", "95,5"));
  EXPECT_DOUBLE_EQ(T.LabelPage()->PaperWidth, 95.5);
  EXPECT_TRUE(D.Modified());

  D.Select({0});
  const std::vector<std::string> text = {"Name", "Memo",  "HAlign",   "VAlign",      "Height",   "Width",
                                         "Left", "Top",   "Rotation", "StretchMode", "WordWrap", "AutoWidth",
                                         "Font", "Color", "Frame",    "Align"};
  EXPECT_EQ(Paths(), text);
  // Font and frame with their sub-properties.
  std::vector<std::string> font, frame;
  // The prefix alone is not enough: "Font.Style.fsBold" starts with "Font." too but has level 2,
  // so the level is compared as well.
  for (const TInspectorRow& r : D.InspectorRows()) {
    if (r.Path.rfind("Font.", 0) == 0 && r.Level == 1) font.push_back(r.Caption);
    if (r.Path.rfind("Frame.", 0) == 0 && r.Level == 1) frame.push_back(r.Caption);
  }
  EXPECT_EQ(font, (std::vector<std::string>{"Кодировка", "Цвет", "Высота", "Имя", "Pitch", "Размер", "Стиль"}));
  EXPECT_EQ(frame, (std::vector<std::string>{"Левая линия", "Правая линия", "Верхная линия", "Нижная линия", "Цвет",
                                             "Стиль", "Тип", "Ширина"}));
  EXPECT_EQ(Row("Font.Style.fsBold")->Caption, "Жирный");
  EXPECT_EQ(Row("Font.Style.fsBold")->Level, 2);
  EXPECT_EQ(Row("Frame.Typ.ftBottom")->Caption, "Нижная");
  EXPECT_EQ(Row("Left")->Value, "2.91") << "millimetres: 11 units";
  EXPECT_EQ(Row("HAlign")->Choices.size(), 4u);

  // The rows run in this order on the same object, so a refused edit must keep what an earlier one
  // set: "center" leaves haCenter, and 101 leaves the frame width at 1.5. "BarCode1" is refused
  // because another object has that name. For "Top" the limit of 10000 mm is itself allowed, and
  // 10000.5 is not.
  const struct {
    const char* path;
    const char* value;
    bool ok;
  } edits[] = {{"Left", "10", true},
               {"Width", "-1", false},
               {"Memo", "[Ширина]", true},
               {"HAlign", "haCenter", true},
               {"HAlign", "center", false},
               {"Font.Size", "12", true},
               {"Font.Style.fsBold", "True", true},
               {"Frame.Typ.ftTop", "True", true},
               {"Frame.Width", "1.5", true},
               {"Color", "#FF0000", true},
               {"Color", "red", false},
               {"StretchMode", "smMaxHeight", true},
               {"Name", "BarCode1", false},
               {"Name", "Caption", true},
               {"Top", "x", false},
               {"Top", "10000", true},
               {"Top", "10000.5", false},
               {"Frame.Width", "101", false}};
  for (const auto& e : edits)
    EXPECT_EQ(D.SetProperty(e.path, e.value), e.ok) << e.path << " = " << e.value;
  // A reference, so the checks after the later edits see the new values. It stays valid because no
  // object is added or removed in this test.
  const TReportObject& o = Objects()[0];
  EXPECT_NEAR(o.Left, 10 * UnitsPerMm, 1e-9);
  EXPECT_EQ(o.Width, 97);
  EXPECT_EQ(o.Text, "[Ширина]");
  EXPECT_EQ(o.HAlign, THAlign::haCenter);
  // The size in points becomes a negative height in pixels at 96 per inch: 12 * 96 / 72 = 16. For
  // the barcode below, 8 * 96 / 72 = 10.67 is rounded to 11, and reading it back gives 8 again.
  EXPECT_EQ(o.FontHeight, -16);
  EXPECT_EQ(o.FontStyle, 1);
  EXPECT_EQ(o.Frame.Typ, ftTop);
  EXPECT_DOUBLE_EQ(o.Frame.Width, 1.5);
  EXPECT_EQ(o.Color, 0x0000FFu) << "TColor is BGR";
  EXPECT_EQ(o.Name, "Caption");
  EXPECT_EQ(*o.Source.Attr("StretchMode"), "smMaxHeight");
  EXPECT_EQ(Row("Font")->Value, "Arial, 12");
  // A line of the frame is drawn as the whole frame: its width is the
  // frame's.
  EXPECT_EQ(Row("Frame.LeftLine.Width")->Value, "1.5");
  // The width set on one line lands in the frame's single width, so the bottom line shows 2 as
  // well.
  EXPECT_TRUE(D.SetProperty("Frame.TopLine.Width", "2"));
  EXPECT_DOUBLE_EQ(o.Frame.Width, 2);
  EXPECT_EQ(Row("Frame.BottomLine.Width")->Value, "2");
  EXPECT_TRUE(D.SetProperty("Frame.RightLine.Color", "clWhite"));
  EXPECT_EQ(o.Frame.Color, clWhite);
  EXPECT_FALSE(Row("Memo")->ReadOnly);
  Objects()[0].Text = "Длина:\r\n[Длина]";
  EXPECT_TRUE(Row("Memo")->ReadOnly) << "several lines: the text editor's";
  // The font's own row is a summary such as "Arial, 12". It is changed through its sub-rows.
  EXPECT_TRUE(Row("Font")->ReadOnly);

  // Several selected: their order, and a value for all of them.
  D.Select({0, 2});
  EXPECT_EQ(Paths().front(), "Left");
  EXPECT_TRUE(D.SetProperty("Top", "20"));
  EXPECT_NEAR(Objects()[0].Top, 20 * UnitsPerMm, 1e-9);
  EXPECT_NEAR(Objects()[2].Top, 20 * UnitsPerMm, 1e-9);
  EXPECT_EQ(Objects()[1].Top, 47);

  D.Select({1});
  EXPECT_EQ(Paths().front(), "Name");
  EXPECT_EQ(Paths()[1], "Expression");
  EXPECT_EQ(Row("BarType")->Value, "bcCodeEAN13");
  EXPECT_EQ(Row("BarType")->Choices.size(), static_cast<size_t>(BarcodeTypeCount));
  EXPECT_TRUE(D.SetProperty("BarType", "bcCode128B"));
  EXPECT_FALSE(D.SetProperty("BarType", "bcNothing"));
  EXPECT_EQ(Objects()[1].BarType, bcCode128B);
  // A text keeps its font height in a field, but for a barcode the same path writes the source
  // attribute "Font.Height". The row must read it back from there.
  EXPECT_TRUE(D.SetProperty("Font.Size", "8")) << "a barcode's font is kept among its attributes";
  EXPECT_EQ(*Objects()[1].Source.Attr("Font.Height"), "-11");
  EXPECT_EQ(Row("Font.Size")->Value, "8");
}

TEST_F(LabelDesigner, MovingResizingAndInsertingLandOnTheGrid) {
  D.SetGridStepIndex(3); // 2 mm: 7.55906
  const double g = 7.55906;
  // The first object lies on the grid. The second is 1 unit off it, to show whether a move snaps
  // each object or shifts them together.
  Objects() = {Text("Memo1", "a", 2 * g, 3 * g), Text("Memo2", "b", 5 * g + 1, 1 * g)};
  D.Select({0, 1});
  EXPECT_FALSE(D.MoveSelection(3, -3)) << "less than half a step: nothing moves";
  EXPECT_FALSE(D.Modified());
  // The first selected object snaps: 2 steps plus 4 units is 2.53 steps, so 3, and 3 steps plus 12
  // units is 4.59 steps, so 5. The shift that results, one step and two, is applied to the others,
  // so the second keeps its odd unit.
  EXPECT_TRUE(D.MoveSelection(4, 12));
  EXPECT_NEAR(Objects()[0].Left, 3 * g, 1e-9);
  EXPECT_NEAR(Objects()[0].Top, 5 * g, 1e-9);
  EXPECT_NEAR(Objects()[1].Left, 6 * g + 1, 1e-9) << "the others keep their distance to the first";
  EXPECT_TRUE(D.Modified());
  D.Select({1});
  // 97 - 200 is negative, so the width stops at one step instead of turning the object inside out.
  EXPECT_TRUE(D.ResizeSelection(-200, 10));
  EXPECT_NEAR(Objects()[1].Width, g, 1e-9) << "never less than a step";
  EXPECT_EQ(D.ObjectAt(6 * g + 2, 3 * g + 10), 1);
  EXPECT_EQ(D.ObjectAt(500, 500), -1);
  // A rectangle touching the second object only, drawn either way round;
  // one exactly on the first one's edge touches it too.
  EXPECT_EQ(D.ObjectsIn(6 * g + 2, 3 * g + 2, 6 * g + 5, 3 * g + 5), std::vector<int32_t>{1});
  EXPECT_EQ(D.ObjectsIn(6 * g + 5, 3 * g + 5, 6 * g + 2, 3 * g + 2), std::vector<int32_t>{1});
  EXPECT_EQ(D.ObjectsIn(0, 0, 3 * g, 5 * g), std::vector<int32_t>{0});
  EXPECT_EQ(D.ObjectsIn(0, 0, 3 * g - 0.01, 5 * g), std::vector<int32_t>{});
  EXPECT_EQ(D.ObjectsIn(0, 0, 1000, 1000), (std::vector<int32_t>{0, 1}));
  // The left top corner: the right bottom one stays.
  const double right = Objects()[1].Left + Objects()[1].Width, bottom = Objects()[1].Top + Objects()[1].Height;
  // The point snaps to 4 and 2 steps. Left and top move there and the size makes up the
  // difference, so the opposite corner is fixed even though it is off the grid.
  EXPECT_TRUE(D.MoveCorner(0, 4 * g + 1, 2 * g - 1));
  EXPECT_NEAR(Objects()[1].Left, 4 * g, 1e-9);
  EXPECT_NEAR(Objects()[1].Top, 2 * g, 1e-9);
  EXPECT_NEAR(Objects()[1].Left + Objects()[1].Width, right, 1e-9);
  EXPECT_NEAR(Objects()[1].Top + Objects()[1].Height, bottom, 1e-9);
  EXPECT_TRUE(D.MoveCorner(1, 0, bottom + 50)) << "the right top corner past the left one";
  EXPECT_NEAR(Objects()[1].Width, g, 1e-9);
  EXPECT_NEAR(Objects()[1].Top, bottom - g, 1e-9) << "past the bottom: a step above it";
  EXPECT_FALSE(D.MoveCorner(4, 0, 0));
  // The height of 3 units is 0.4 of a step and snaps to 0, which a line may have, unlike the
  // minimum of one step when resizing. InsertObject returns an index, which stays usable when the
  // next insertion moves the vector.
  const int32_t line = D.InsertObject(TObjectKind::okLine, 10, 20, 50, 3);
  EXPECT_EQ(Objects()[line].Name, "Line1");
  EXPECT_NEAR(Objects()[line].Left, g, 1e-9);
  EXPECT_EQ(Objects()[line].Height, 0);
  EXPECT_EQ(D.Selection(), std::vector<int32_t>{line});
  const int32_t bar = D.InsertObject(TObjectKind::okBarcode, 0, 0, 100, 40);
  EXPECT_EQ(Objects()[bar].Name, "BarCode1");
  D.Reloaded();
  EXPECT_FALSE(D.Modified());
  EXPECT_TRUE(D.Selection().empty());
}

TEST_F(LabelDesigner, CopiedObjectsArePastedAStepAwayUnderNewNamesWithTheirConditions) {
  D.SetGridStepIndex(3); // 2 mm
  const double g = 2 * UnitsPerMm;
  TReportObject t = Text("Memo1", "[Длина]");
  t.FrameConditions.Add("[Длина] > 500", 1.5);
  Objects() = {t, Barcode("BarCode1", "Артикул"), Text("Memo7", "x")};
  EXPECT_FALSE(D.CanPaste());
  D.Paste();
  EXPECT_EQ(Objects().size(), 3u) << "nothing copied: nothing pasted";
  // The pasted objects follow the order of the selection, not that of the page, so the barcode
  // comes first, at index 3, and the text at index 4.
  D.Select({1, 0});
  D.CopySelection();
  // The copied objects must be held as copies: the paste below still brings the old text.
  Objects()[0].Text = "changed after the copy";
  D.Paste();
  ASSERT_EQ(Objects().size(), 5u);
  EXPECT_EQ(Objects()[3].Name, "BarCode2");
  EXPECT_EQ(Objects()[3].Expression, "Артикул");
  EXPECT_NEAR(Objects()[3].Left, 31 + g, 1e-9);
  EXPECT_NEAR(Objects()[3].Top, 47 + g, 1e-9);
  EXPECT_EQ(Objects()[4].Name, "Memo2") << "the first free number";
  EXPECT_EQ(Objects()[4].Text, "[Длина]") << "as it was copied";
  EXPECT_EQ(Objects()[4].FrameConditions, t.FrameConditions);
  EXPECT_EQ(Objects()[4].FrameConditions.Count(), 1);
  EXPECT_EQ(D.Selection(), (std::vector<int32_t>{3, 4}));
  EXPECT_TRUE(D.Modified());
  // A second paste goes one step further, to 11 + 2 * g, instead of covering the first one.
  // "Memo2" is taken by now, so the text becomes "Memo3".
  D.Paste();
  ASSERT_EQ(Objects().size(), 7u);
  EXPECT_EQ(Objects()[6].Name, "Memo3");
  EXPECT_NEAR(Objects()[6].Left, 11 + 2 * g, 1e-9);
}

TEST_F(LabelDesigner, EditsSurviveSavingAsWellFormedXml) {
  // The text and the dropped name contain &, <, > and double quotes, the characters that would
  // break an attribute if written without escaping.
  Objects() = {Text("Memo1", "[Длина] & <мм>")};
  D.Select({0});
  ASSERT_TRUE(D.SetProperty("AutoWidth", "True"));
  ASSERT_TRUE(D.SetProperty("StretchMode", "smActualHeight"));
  D.DropParam("Ширина \"внутр.\"", 0, 40);
  const std::string dir = std::string(ORV_TEST_OUTPUT_DIR) + "/tavlo_designer/";
  fs::create_directories(dir);
  const std::string file = dir + "designed.tv";
  T.SaveTemplate(file);
  // This needs xmllint on the path. The single quotes keep blanks in the output directory from
  // splitting the argument.
  EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0);
  // A fresh template and a second designer, so the values read below can come only from the file.
  TTavloTemplate back;
  ASSERT_TRUE(back.LoadTemplate(file));
  ASSERT_EQ(back.LabelPage()->Objects.size(), 3u);
  TLabelDesigner d(back);
  d.Select({0});
  EXPECT_EQ(back.LabelPage()->Objects[0].Text, "[Длина] & <мм>");
  // Looking up a path that has no row gives an empty string, so a lost property fails its
  // comparison instead of stopping the test.
  std::map<std::string, std::string> values;
  for (const TInspectorRow& r : d.InspectorRows())
    values[r.Path] = r.Value;
  EXPECT_EQ(values["AutoWidth"], "True");
  EXPECT_EQ(values["StretchMode"], "smActualHeight");
  EXPECT_EQ(back.LabelPage()->Objects[2].Text, "[Ширина \"внутр.\"]");
  EXPECT_TRUE(d.IsParamUsed("Ширина \"внутр.\""));
}

} // namespace
} // namespace orv::tavlo
