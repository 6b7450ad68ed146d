// The editors of the drawing-element properties: their control states,
// their value cells painted offscreen, and the line-type list in a small
// grid of our own (a QTreeView edited through the property delegate).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTreeView>

#include "../../base/BaseTestSupport.h"
#include "../../support/WidgetTestApp.h"
#include "base/Draw2DState.h"
#include "doc2d/Doc2DStartup.h"
#include "doc2d/PropertyClasses2D.Drawing.h"
#include "doc2d/forms/Child2D.h"
#include "doc2d/forms/PropertyEditors2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/forms/LineTypeLists.h"
#include "draw2d/gprdat.h"
#include "view3d/PropertyEditors3D.h"
#include "view3d/forms/PropertyEditorDelegate.h"

namespace orv {
namespace {

// Plays the grid for an editor: keys that the editor hands on are recorded in order, while
// requests for focus and repainting are ignored.
class TNoHost : public IPropertyEditorHost {
public:
  void PostKeyDown(int key) override { Keys.push_back(key); }
  void FocusGrid() override {}
  void InvalidateRow(int) override {}
  std::vector<int> Keys;
};

// A horizontal line of ten units in line type tl. Its colour 0x1FFFFFFF is the value that the
// colour list shows as its default item, so the line is drawn in the colour of its type.
std::unique_ptr<TLin> Line(uint16_t tl) {
  return std::make_unique<TLin>(TPColor{0x1FFFFFFF, false}, tl, 0, 0, -1, LIN{0, 0, 10, 0});
}

class PropertyEditors2D : public ::testing::Test {
protected:
  void SetUp() override {
    test::WidgetApp();
    // The program's path: the 2D start-up, then the Qt side of its windows.
    StartUpDoc2D();
    RegisterChild2DQtSide();
    // The line type colours are global, so they are saved here and put back in TearDown; otherwise
    // later tests would see the colours set below.
    FSaved = Draw2D().LineTypeColors;
    // Entries get differing colours, so a painted line type can be told by counting pixels: entry
    // 3 becomes 0x000030. Entries 2 and 4 are then set to stronger colours.
    for (size_t i = 0; i < FSaved.size(); ++i)
      Draw2D().LineTypeColors[i] = TPColor{static_cast<uint32_t>(0x000010 * i), false};
    Draw2D().LineTypeColors[2].Color = 0x0000FF; // red
    Draw2D().LineTypeColors[4].Color = 0xFF0000; // blue
  }
  void TearDown() override { Draw2D().LineTypeColors = FSaved; }

  // An editor of the class over the property, opened as the grid opens it.
  std::unique_ptr<TVTPropertyEditor> Open(TCustomObjectProperty& prop) {
    // The lookup goes by the class of the property, so the start-up in SetUp must have registered
    // the pairs before an editor is opened.
    TPropertyEditorClass cls = RegisteredPropertyEditors().FindEditor(prop.ClassType());
    EXPECT_NE(cls, nullptr) << prop.ClassType()->ClassName();
    // EXPECT_NE records a failure but does not leave the function, so this return keeps a null
    // class from being used.
    if (!cls) return nullptr;
    auto editor = cls->Create(&prop, nullptr);
    editor->PrepareEdit(&Host, 0, 1);
    editor->BeginEdit();
    return editor;
  }

  // An editor goes on using the host after Open has returned, for instance to pass Escape on. As a
  // member of the fixture it outlives the editors, which are locals of the tests.
  TNoHost Host;

private:
  std::array<TPColor, LineTypeColorCount> FSaved{};
};

TEST_F(PropertyEditors2D, PairsFollowThe3DPairsOnceInTableOrder) {
  TRegisteredEditorsList& list = RegisteredPropertyEditors();
  const int count = list.Count();
  // SetUp has already registered these pairs, so a second call must leave the count as it was.
  RegisterPropertyEditors2D();
  EXPECT_EQ(list.Count(), count);
  // The 3D step's pairs come first; the colour property of 3D objects is
  // the fifth of them.
  EXPECT_EQ(list.Properties(4), FindObjPropertyClass("TObj3DColorProperty"));
  const std::vector<std::pair<TObjectPropertyClass, std::string>> pairs = {
      {&Obj2DSplineTypePropertyClass, "TVTEditorSplineType"}, {&Obj2DSplinePointPropertyClass, "TVTEditorSplinePoint"},
      {&Obj2DShtrihTypePropertyClass, "TVTEditorShtrihType"}, {&Obj2DLineTypePropertyClass, "TVTEditorLineType"},
      {&Obj2DColorPropertyClass, "TVTEditorColor"},
  };
  // The loop runs to the end and keeps the last match. Finding 16 therefore also shows that the
  // spline type is not registered again further down.
  int first = -1;
  for (int i = 0; i < list.Count(); ++i)
    if (list.Properties(i) == &Obj2DSplineTypePropertyClass) first = i;
  ASSERT_EQ(first, 16);
  // The five pairs must stand side by side, at indices 16 to 20, in the order of the table above.
  for (size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(list.Properties(first + static_cast<int>(i)), pairs[i].first);
    EXPECT_EQ(list.Editors(first + static_cast<int>(i))->ClassName(), pairs[i].second);
  }
  EXPECT_EQ(list.FindEditor(&Obj2DColorPropertyClass), &TVTEditorColor::ClassInfo);
  // Rows without a named editor have none.
  EXPECT_EQ(list.FindEditor(&Obj2DShtrihStepPropertyClass), nullptr);
  EXPECT_EQ(list.FindEditor(&Obj2DSplinePointCountPropertyClass), nullptr);
}

TEST_F(PropertyEditors2D, SplineAndHatchListsWriteTheIndex) {
  // Spline kinds count from 0 and equal the item index: kind 3 opens the list at item 3, and
  // choosing item 1 writes kind 1.
  TSplain spline(TPColor{}, 1, 3);
  auto type = Obj2DSplineTypePropertyClass.Create();
  type->Add(&spline);
  auto editor = Open(*type);
  TEditorControl* box = editor->Control();
  EXPECT_EQ(box->Items,
            (std::vector<std::string>{"Интерполир.", "Сглажив.", "Напряженный", "Кривая Безье", "В-сплайн"}));
  EXPECT_EQ(box->ItemIndex, 3);
  box->UserSelect(1);
  EXPECT_EQ(spline.tipspl, 1);
  const TPropertyEditorClassInfo& spl = TVTEditorSplineType::ClassInfo;
  spline.tipspl = 4;
  EXPECT_EQ(spl.GetItemText(*type), "В-сплайн");
  // The five names cover kinds 0 to 4, so 5 is the first kind past the end and must give an empty
  // text, not a read outside the list.
  spline.tipspl = 5;
  EXPECT_EQ(spl.GetItemText(*type), "");
  spline.tipspl = 4;
  {
    // The name is looked up at each call: the same kind 4 reads differently while the English
    // scope is open.
    test::TLanguageScope english("en");
    EXPECT_EQ(spl.GetItemText(*type), "B-spline");
  }
  spline.tipspl = 5;
  TSplain other(TPColor{}, 1, 0);
  type->Add(&other); // the kinds disagree
  EXPECT_EQ(spl.GetItemText(*type), "");

  // Hatch kinds count from 1, unlike spline kinds, so the item index is one less: kind 3 opens the
  // list at item 2, and choosing item 8 writes kind 9.
  TStrih hatch(TPColor{}, 3, 5, 0);
  auto kind = Obj2DShtrihTypePropertyClass.Create();
  kind->Add(&hatch);
  auto hatchEditor = Open(*kind);
  TEditorControl* list = hatchEditor->Control();
  EXPECT_EQ(list->Items, (std::vector<std::string>{"Металл", "Неметалл", "Камень", "Керамика", "Бетон", "Стекло",
                                                   "Вода", "Грунт", "Дерево"}));
  EXPECT_EQ(list->ItemIndex, 2);
  list->UserSelect(8);
  EXPECT_EQ(hatch.tips, 9);
  const TPropertyEditorClassInfo& sht = TVTEditorShtrihType::ClassInfo;
  EXPECT_EQ(sht.GetItemText(*kind), "Дерево");
  // Kinds 10 and 0 lie just outside the valid 1 to 9. Both ends are checked because the shift by
  // one could turn 0 into index -1.
  hatch.tips = 10;
  EXPECT_EQ(sht.GetItemText(*kind), "");
  hatch.tips = 1;
  EXPECT_EQ(sht.GetItemText(*kind), "Металл");
  hatch.tips = 0;
  EXPECT_EQ(sht.GetItemText(*kind), "");
}

TEST_F(PropertyEditors2D, SplinePointSpinEditChangesNothing) {
  TSplain spline(TPColor{}, 1, 0);
  // Two points and a known x give the test something that a wrong write would alter: the typed 2
  // must reach neither the count nor the coordinate.
  spline.countspl = 2;
  spline.masx[1] = 7;
  auto point = Obj2DSplinePointPropertyClass.Create();
  point->Add(&spline);
  auto editor = Open(*point);
  TEditorControl* spin = editor->Control();
  EXPECT_EQ(spin->Kind, TEditorControlKind::SpinEdit);
  EXPECT_EQ(spin->Position, 0);
  spin->UserSetText("2");
  spin->KeyDown(VK_RETURN);
  EXPECT_EQ(spline.countspl, 2);
  EXPECT_EQ(spline.masx[1], 7);
  // The property has no value to show even with one spline in it, which is why the spin edit
  // opened at 0.
  EXPECT_TRUE(PropIsEmpty(point->Value()));
}

TEST_F(PropertyEditors2D, LineTypeListShowsTenTypesAndWritesAtOnce) {
  auto line = Line(2);
  auto prop = Obj2DLineTypePropertyClass.Create();
  prop->Add(line.get());
  auto editor = Open(*prop);
  TEditorControl* box = editor->Control();
  // The ten items have empty texts, since the list is drawn by its owner and the rows show
  // pictures.
  EXPECT_EQ(box->Items, std::vector<std::string>(10));
  EXPECT_TRUE(box->OwnerDraw);
  EXPECT_EQ(box->ItemHeight, ItemHeightTL());
  EXPECT_EQ(box->DropDownCount, 10);
  // Line types count from 1, so type 2 is item 1, and item 3 chosen below writes type 4.
  EXPECT_EQ(box->ItemIndex, 1);
  // Choosing line type 4 writes it at once, with its default colour.
  box->UserSelect(3);
  EXPECT_EQ(line->tipl, 4);
  // The colour comes from LineTypeColors[4], which SetUp made 0xFF0000. It replaces the 0x1FFFFFFF
  // that the line was built with.
  EXPECT_EQ(line->ColorEl.Color, 0xFF0000u);
  // Enter writes the selection and Escape goes to the grid.
  box->ItemIndex = 1;
  EXPECT_TRUE(box->KeyDown(VK_RETURN));
  EXPECT_EQ(line->tipl, 2);
  EXPECT_EQ(line->ColorEl.Color, 0x0000FFu);
  EXPECT_TRUE(box->KeyDown(VK_ESCAPE));
  EXPECT_EQ(Host.Keys, std::vector<int>{VK_ESCAPE});
}

TEST_F(PropertyEditors2D, LineTypeOfDisagreeingElementsIsNotWrittenWithoutAChoice) {
  auto a = Line(2);
  auto b = Line(3);
  auto prop = Obj2DLineTypePropertyClass.Create();
  prop->Add(a.get());
  prop->Add(b.get());
  auto editor = Open(*prop);
  // Types 2 and 3 have no common item, so nothing is selected. Enter must then keep both lines as
  // they are; writing index -1 as a type would give both of them type 0.
  EXPECT_EQ(editor->Control()->ItemIndex, -1);
  EXPECT_TRUE(editor->Control()->KeyDown(VK_RETURN));
  EXPECT_EQ(a->tipl, 2);
  EXPECT_EQ(b->tipl, 3);
  EXPECT_EQ(a->ColorEl.Color, 0x1FFFFFFFu);
  // A real choice ends the disagreement: item 0 is written as type 1 to both lines.
  editor->Control()->UserSelect(0);
  EXPECT_EQ(a->tipl, 1);
  EXPECT_EQ(b->tipl, 1);
}

// The count of pixels of the colour (a TColor) in the image.
int CountColour(const QImage& img, uint32_t colour) {
  // A TColor keeps red in its lowest byte and blue in its third, so 0xFF0000 becomes QColor(0, 0,
  // 255). The comparison below is exact, so blended edge pixels do not count.
  const QColor c(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                 static_cast<int>((colour >> 16) & 0xFF));
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == c) ++n;
  return n;
}

TEST_F(PropertyEditors2D, LineTypeCellShowsThePictureOfTheCommonType) {
  auto paint = [](const TCustomObjectProperty& prop) {
    QImage img(100, 20, QImage::Format_RGB32);
    // Green is used by neither line type tested here, so green pixels left afterwards show where
    // DrawItem painted nothing.
    img.fill(QColor(0, 255, 0));
    QPainter p(&img);
    TPainterEditorCanvas canvas(&p, QPalette());
    TVTEditorLineType::ClassInfo.DrawItem(canvas, {0, 0, 100, 20}, prop);
    // The painter is ended before the image is returned, so that drawing is complete and no
    // painter is active on the image.
    p.end();
    return img;
  };
  auto line = Line(2);
  auto prop = Obj2DLineTypePropertyClass.Create();
  prop->Add(line.get());
  QImage thick = paint(*prop);
  EXPECT_GT(CountColour(thick, 0x0000FF), 20); // line type 2 in red
  EXPECT_EQ(CountColour(thick, 0x00FF00), 0);  // the cell is filled
  line->tipl = 4;
  EXPECT_GT(CountColour(paint(*prop), 0xFF0000), 10); // line type 4 in blue
  auto other = Line(2);
  prop->Add(other.get());
  QImage none = paint(*prop); // no common value
  // Types 4 and 2 disagree, so DrawItem leaves the cell alone and its 100 * 20 = 2000 pixels stay
  // green.
  EXPECT_EQ(CountColour(none, 0x00FF00), 100 * 20);
}

TEST_F(PropertyEditors2D, ColourOfAnElementThroughTheColourList) {
  auto line = Line(2);
  auto prop = Obj2DColorPropertyClass.Create();
  prop->Add(line.get());
  // The line type's colour is the list's default item.
  EXPECT_EQ(TVTEditorColor::ClassInfo.GetItemText(*prop), "По умолчанию");
  auto editor = Open(*prop);
  // The cast relies on the registered pair of this property class naming TVTEditorColor.
  auto* colours = static_cast<TVTEditorColor*>(editor.get())->ColorBox();
  EXPECT_EQ(colours->Items.front(), "По умолчанию");
  EXPECT_EQ(colours->ItemIndex, 0);
  ASSERT_TRUE(colours->UserChooseItem(9, true)); // "Красный"
  EXPECT_EQ(line->ColorEl.Color, 0x0000FFu);
  ASSERT_TRUE(colours->UserChooseItem(0, true));
  // The default item writes the special value 0x1FFFFFFF back, not the red of line type 2, so the
  // line keeps following the colour of its type.
  EXPECT_EQ(line->ColorEl.Color, 0x1FFFFFFFu);
}

TEST_F(PropertyEditors2D, LineTypeListInAGrid) {
  auto line = Line(2);
  auto prop = Obj2DLineTypePropertyClass.Create();
  prop->Add(line.get());
  QTreeView view;
  QStandardItemModel model(0, 2);
  TPropertyEditorDelegate delegate(&view, nullptr);
  view.setModel(&model);
  view.setItemDelegateForColumn(1, &delegate);
  // With the triggers off, no click or key opens an editor; only the call of edit below does.
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* caption = new QStandardItem(QString::fromStdString(prop->Name()));
  auto* value = new QStandardItem();
  // The model stores only the address of the property. The property is declared before the view
  // and the model, so it outlives both.
  value->setData(QVariant::fromValue(reinterpret_cast<quintptr>(prop.get())), TPropertyEditorDelegate::PropertyRole);
  model.appendRow({caption, value});
  view.show();
  EXPECT_EQ(caption->text(), "Тип линии");

  QModelIndex index = model.index(0, 1);
  view.setCurrentIndex(index);
  view.edit(index);
  auto* box = dynamic_cast<TLineTypeComboBox*>(view.indexWidget(index));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->count(), 10);
  EXPECT_EQ(box->currentIndex(), 1);
  EXPECT_EQ(box->maxVisibleItems(), 10);
  EXPECT_NE(dynamic_cast<TLineTypeDelegate*>(box->itemDelegate()), nullptr);
  box->setCurrentIndex(2);
  // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
  // sends it itself. That signal is the user's choice which writes item 2 as type 3.
  emit box->activated(2);
  EXPECT_EQ(line->tipl, 3);
  // The closed box paints the picture of its line type (type 3 in the
  // colour of entry 3).
  QImage shot(box->size(), QImage::Format_RGB32);
  shot.fill(Qt::white);
  box->render(&shot);
  EXPECT_GT(CountColour(shot, Draw2D().LineTypeColors[3].Color), 10);
}

} // namespace
} // namespace orv
