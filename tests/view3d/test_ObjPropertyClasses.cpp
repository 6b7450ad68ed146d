/*
 * Checks property classes, which read and write one value of a single model object, and the
 * instances they create, which treat several objects as one. An instance merges the objects'
 * values into a common value or null, and passes an assignment on to the class operation of each
 * object between OnChanging and OnChanged. The test classes are constant globals that count their
 * writes, so the fixture resets the counters before each test. The last tests cover the value type
 * itself and the registry that finds classes by name.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "kernel/Kernel3D.h"
#include "platform/CodePages.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {
namespace {

// Property classes of the tests over the fields of plain model objects;
// each counts the writes of its class operation.
class TPosXProperty : public TObjectPropertyClassInfo {
public:
  // The first argument is the name the registry searches by, the second the parent class that
  // InheritsFrom is asked about.
  TPosXProperty() : TObjectPropertyClassInfo("TTestPosXProperty", &CustomObjectPropertyClass) {}
  std::string GetName() const override { return "Позиция X"; }
  // As gives null for an object of another class, so it can serve as a question; the Cast in the
  // value operations throws EInvalidCast instead.
  bool Support(TPropObjectRef obj) const override { return obj.As<TObject3D>() != nullptr; }
  TPropValue GetValue(TPropObjectRef obj) const override { return obj.Cast<TObject3D>().PositionX(); }
  void SetValue(TPropObjectRef obj, const TPropValue& value) const override {
    // Counted before the possible throw, so a failed write counts as well. An object named "bad"
    // is the way a test makes a write fail.
    ++Writes;
    TObject3D& o = obj.Cast<TObject3D>();
    if (o.Name() == "bad") throw std::runtime_error("write failed");
    o.SetPositionX(PropToFloat(value));
  }
  // Mutable because SetValue is const and the class object itself is a constant.
  mutable int Writes = 0;
};

class TNameProperty : public TObjectPropertyClassInfo {
public:
  TNameProperty() : TObjectPropertyClassInfo("TTestNameProperty", &CustomObjectPropertyClass) {}
  bool Support(TPropObjectRef obj) const override { return obj.As<TObject3D>() != nullptr; }
  TPropValue GetValue(TPropObjectRef obj) const override { return obj.Cast<TObject3D>().Name(); }
  void SetValue(TPropObjectRef obj, const TPropValue& value) const override {
    ++Writes;
    obj.Cast<TObject3D>().SetName(PropToStr(value));
  }
  mutable int Writes = 0;
};

// An integer kept in the colour; applies to layers only.
class TLayerColorProperty : public TObjectPropertyClassInfo {
public:
  TLayerColorProperty() : TObjectPropertyClassInfo("TTestLayerColorProperty", &CustomObjectPropertyClass) {}
  bool Support(TPropObjectRef obj) const override { return obj.As<TLayer3D>() != nullptr; }
  // The cast selects the int32_t alternative of the value, and so the type code varInteger.
  TPropValue GetValue(TPropObjectRef obj) const override { return static_cast<int32_t>(obj.Cast<TLayer3D>().Color()); }
  void SetValue(TPropObjectRef obj, const TPropValue& value) const override {
    ++Writes;
    obj.Cast<TLayer3D>().SetColor(static_cast<TColor>(PropToInt(value)));
  }
  mutable int Writes = 0;
};

// The registry keeps pointers to these and the tests compare addresses, so each class is
// represented by exactly one object that lives for the whole run.
const TPosXProperty PosXProperty;
const TNameProperty NameProperty;
const TLayerColorProperty LayerColorProperty;
// A class that provides none of the class operations.
const TObjectPropertyClassInfo AbstractProperty{"TTestAbstractProperty", &CustomObjectPropertyClass};

void RegisterTestProperties() {
  static std::once_flag once;
  // Registering again would add further entries under the same names, so repeated calls do
  // nothing.
  std::call_once(once, [] {
    RegisterObjProperty(&PosXProperty);
    RegisterObjProperty(&NameProperty);
    RegisterObjProperty(&LayerColorProperty);
  });
}

class ObjPropertyTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The class objects outlive the fixture, so counts from an earlier test would otherwise carry
    // over.
    PosXProperty.Writes = NameProperty.Writes = LayerColorProperty.Writes = 0;
    for (int i = 0; i < 3; ++i)
      objs.push_back(T3DObjectList::CreateOwned(ds.Model()));
  }
  // An instance of the class over the first `count` objects; the events
  // append their names to `events`, OnChanging also the first object's
  // value at that moment.
  std::unique_ptr<TCustomObjectProperty> Make(TObjectPropertyClass cls, int count) {
    auto prop = cls->Create();
    for (int i = 0; i < count; ++i)
      prop->Add(objs[static_cast<size_t>(i)]);
    // The handlers capture the fixture, so an instance must not outlive the test that made it.
    prop->SetOnChanging([this](TCustomObjectProperty* p) {
      events.push_back("changing");
      // Read through the class operation of the first object, not through the instance's merged
      // value. An instance without objects has nothing to read.
      if (p->Count() > 0) valueAtChanging = p->ClassType()->GetValue(p->Objects(0));
    });
    prop->SetOnChanged([this](TCustomObjectProperty*) { events.push_back("changed"); });
    return prop;
  }

  TDesigner3D ds;
  // Plain pointers; the objects were created with ds.Model() as their owner.
  std::vector<TObject3D*> objs;
  std::vector<std::string> events;
  TPropValue valueAtChanging;
};

// Numbers count as equal within 0.001, strings only when identical. 7.2508 and 7.25 differ by
// 0.0008 and give the first object's 7.2508, not an average; 7.25 and 7.2515 differ by 0.0015 and
// give null.
TEST_F(ObjPropertyTest, CommonValueIsTheFirstObjectsOrNull) {
  struct Case {
    TPropValue a, b, expected;
  } cases[] = {
      {7.2508, 7.25, 7.2508}, // within 0.001: the first object's value
      {7.25, 7.2515, PropNull},
      {18.0, 18.0005, 18.0},
      {18.0, 18.002, PropNull},
      {std::string("А"), std::string("Б"), PropNull},
      {std::string("А"), std::string("А"), std::string("А")},
  };
  for (const Case& c : cases) {
    const bool isFloat = std::holds_alternative<double>(c.a);
    // The two addresses have unrelated pointer types, so one branch is converted to the common
    // base pointer for the conditional to compile.
    const TObjectPropertyClass cls = isFloat ? TObjectPropertyClass(&PosXProperty) : &NameProperty;
    cls->SetValue(objs[0], c.a);
    cls->SetValue(objs[1], c.b);
    auto prop = Make(cls, 2);
    const TPropValue v = prop->Value();
    // The alternative held is compared first; for an expected null that is the whole check.
    EXPECT_EQ(v.index(), c.expected.index()) << PropToStr(c.a) << " / " << PropToStr(c.b);
    if (!PropIsNull(c.expected)) {
      EXPECT_EQ(v, c.expected) << PropToStr(c.a);
    }
  }
}

// The type code stays varInteger while the merged value is null, so it is taken from the objects
// and not from the common value. Once the second layer is changed to 1, the same instance gives 1:
// the value is worked out on reading, not stored by Add.
TEST_F(ObjPropertyTest, IntegersThatDifferGiveNull) {
  objs[0]->SetColor(1);
  objs[1]->SetColor(2);
  auto* l1 = TLayer3D::CreateOwned(ds.Model());
  auto* l2 = TLayer3D::CreateOwned(ds.Model());
  l1->SetColor(1);
  l2->SetColor(2);
  auto prop = LayerColorProperty.Create();
  prop->Add(l1);
  prop->Add(l2);
  EXPECT_TRUE(PropIsNull(prop->Value()));
  EXPECT_EQ(prop->ValueType(), varInteger);
  l2->SetColor(1);
  EXPECT_EQ(prop->Value(), TPropValue(int32_t{1}));
}

// SetValue compares with the common value first. Both layers hold 3, so assigning 3 returns
// without events or writes.
TEST_F(ObjPropertyTest, AssigningTheCommonValueWritesNothing) {
  auto* l1 = TLayer3D::CreateOwned(ds.Model());
  auto* l2 = TLayer3D::CreateOwned(ds.Model());
  l1->SetColor(3);
  l2->SetColor(3);
  auto prop = LayerColorProperty.Create();
  prop->Add(l1);
  prop->Add(l2);
  prop->SetOnChanging([this](TCustomObjectProperty*) { events.push_back("changing"); });
  prop->SetOnChanged([this](TCustomObjectProperty*) { events.push_back("changed"); });
  LayerColorProperty.Writes = 0;
  prop->SetValue(int32_t{3});
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(LayerColorProperty.Writes, 0);
}

// The values 1, 2, 1 have no common value, so assigning 1.0 is a change even though two objects
// already hold it. All three are written, not just the one that differs.
TEST_F(ObjPropertyTest, ObjectsThatDisagreeAreAllWrittenBetweenTheEvents) {
  objs[0]->SetPositionX(1);
  objs[1]->SetPositionX(2);
  objs[2]->SetPositionX(1);
  auto prop = Make(&PosXProperty, 3);
  PosXProperty.Writes = 0;
  prop->SetValue(1.0);
  EXPECT_EQ(PosXProperty.Writes, 3);
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "changed"}));
  EXPECT_EQ(valueAtChanging, TPropValue(1.0)); // nothing written before OnChanging
  for (TObject3D* o : objs)
    EXPECT_EQ(o->PositionX(), 1.0);
}

// With no objects the value is null and the type code 0, and the class check holds because no
// object contradicts it. An assignment still fires both events, with no write between them.
TEST_F(ObjPropertyTest, AnInstanceWithoutObjects) {
  auto prop = Make(&PosXProperty, 0);
  EXPECT_TRUE(PropIsNull(prop->Value()));
  EXPECT_EQ(prop->ValueType(), 0);
  EXPECT_TRUE(prop->CheckObjClass<TLayer3D>());
  EXPECT_TRUE(prop->CanUndo());
  EXPECT_FALSE(prop->ReadOnly());
  EXPECT_EQ(prop->Name(), "Позиция X");
  prop->SetValue(5.0);
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "changed"}));
  EXPECT_EQ(PosXProperty.Writes, 0);
}

// Objects are written in the order they were added. The first gets 9.0, the second throws, the
// third is never reached, and nothing is rolled back. OnChanged must fire before the exception
// reaches the caller, so that whatever began in OnChanging is closed.
TEST_F(ObjPropertyTest, AFailedWriteStillFiresOnChangedAndPassesOn) {
  objs[1]->SetName("bad");
  objs[0]->SetPositionX(1);
  auto prop = Make(&PosXProperty, 3);
  EXPECT_THROW(prop->SetValue(9.0), std::runtime_error);
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "changed"}));
  EXPECT_EQ(objs[0]->PositionX(), 9.0); // the object before it was written
  EXPECT_EQ(objs[2]->PositionX(), 0.0); // the one after it was not
}

// Unlike SetValue, this makes no comparison with the common value: both objects hold 0.0 and both
// are written again.
TEST_F(ObjPropertyTest, ApplyValueWritesEveryObjectWithoutEvents) {
  auto prop = Make(&PosXProperty, 2);
  prop->ApplyValue(0.0); // already the common value
  EXPECT_EQ(PosXProperty.Writes, 2);
  EXPECT_TRUE(events.empty());
}

// CheckObjClass accepts derived classes and requires a match from every object: the layer alone
// passes as a T3DObjectList too, and adding a plain list makes the TLayer3D check fail while
// TObject3D still holds.
TEST_F(ObjPropertyTest, ObjectClassesAndConversions) {
  auto* layer = TLayer3D::CreateOwned(ds.Model());
  auto prop = NameProperty.Create();
  prop->Add(layer);
  EXPECT_TRUE(prop->CheckObjClass<TLayer3D>());
  EXPECT_TRUE(prop->CheckObjClass(&T3DObjectList::ClassInfo));
  prop->Add(objs[0]);
  EXPECT_FALSE(prop->CheckObjClass<TLayer3D>());
  EXPECT_FALSE(prop->CheckObjClass(&TLayer3D::ClassInfo));
  EXPECT_TRUE(prop->CheckObjClass<TObject3D>());
  EXPECT_FALSE(LayerColorProperty.Support(objs[0]));
  EXPECT_TRUE(LayerColorProperty.Support(layer));
  // An object of the wrong class given to a class operation.
  EXPECT_THROW(LayerColorProperty.GetValue(objs[0]), EInvalidCast);
  // A reference to something outside the model classes converts to null rather than to a wrong
  // pointer.
  int notAModelObject = 0;
  EXPECT_EQ(TPropObjectRef(&notAModelObject).As<TObject3D>(), nullptr);
  EXPECT_THROW(prop->Objects(2), EListError);
  // A class without its class operations.
  EXPECT_THROW(AbstractProperty.Support(objs[0]), EAbstractError);
  EXPECT_THROW(AbstractProperty.GetValue(objs[0]), EAbstractError);
  EXPECT_THROW(AbstractProperty.SetValue(objs[0], 1.0), EAbstractError);
  EXPECT_EQ(AbstractProperty.GetName(), "");
  EXPECT_TRUE(PosXProperty.InheritsFrom(&CustomObjectPropertyClass));
}

// The instance starts with objs[0]. The result is two objects in the list's order, not three, so
// AddList replaces what was there instead of appending.
TEST_F(ObjPropertyTest, AddListCopiesTheList) {
  TList3D list;
  list.Add(objs[2]);
  list.Add(objs[0]);
  auto prop = Make(&PosXProperty, 1);
  prop->AddList(list);
  ASSERT_EQ(prop->Count(), 2);
  EXPECT_EQ(prop->Objects(0).As<TObject3D>(), objs[2]);
  EXPECT_EQ(prop->Objects(1).As<TObject3D>(), objs[0]);
}

// The code depends on the alternative held, not on its value. Empty (0) and null (1) are two
// different states and do not compare equal. Integers of different widths compare by value, so a
// byte 3 equals an int32_t 3, while a string never equals a number here.
TEST(PropValues, TypeCodesAndEquality) {
  struct Case {
    TPropValue v;
    uint16_t code;
  } cases[] = {
      {std::monostate{}, 0}, {PropNull, 1}, {uint8_t{1}, 0x11},        {int8_t{-1}, 0x10}, {uint16_t{1}, 0x12},
      {int32_t{1}, 3},       {1.5, 5},      {std::string("a"), 0x102}, {true, 0x0B},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PropValueType(c.v), c.code) << c.code;
  EXPECT_TRUE(PropValuesEqual(PropNull, PropNull));
  EXPECT_FALSE(PropValuesEqual(PropNull, int32_t{0}));
  EXPECT_FALSE(PropValuesEqual(PropNull, std::monostate{}));
  EXPECT_TRUE(PropValuesEqual(uint8_t{3}, int32_t{3}));
  EXPECT_FALSE(PropValuesEqual(std::string("А"), std::string("Б")));
  EXPECT_FALSE(PropValuesEqual(std::string("x"), int32_t{3}));
}

TEST(PropertyRegistry, FindsByClassNameInAnyCase) {
  RegisterTestProperties();
  EXPECT_EQ(FindObjPropertyClass("TTestPosXProperty"), &PosXProperty);
  EXPECT_EQ(FindObjPropertyClass("ttestposxproperty"), &PosXProperty);
  EXPECT_EQ(FindObjPropertyClass("TTESTNAMEPROPERTY"), &NameProperty);
  EXPECT_EQ(FindObjPropertyClass("TTestNeverRegistered"), nullptr);
  EXPECT_EQ(FindObjPropertyClass(""), nullptr);
}

TEST(PropertyRegistry, KeepsTheRegistrationOrderAndTheFirstOfTwoNames) {
  // A list of its own, so that the count and the order do not depend on what other tests
  // registered.
  TRegisteredPropertiesList list;
  const TObjectPropertyClassInfo second{"TTestPosXProperty", nullptr};
  list.RegisterProperty(&NameProperty);
  list.RegisterProperty(&PosXProperty);
  EXPECT_EQ(list.Find("TTestPosXProperty"), &PosXProperty); // search list built
  // The duplicate name is accepted and takes a place in the list, but Find goes on returning the
  // class registered first. The search list has to be dropped here, or the class registered next
  // would not be found.
  list.RegisterProperty(&second);                           // discards it
  list.RegisterProperty(&LayerColorProperty);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.GetProperties(0), &NameProperty);
  EXPECT_EQ(list.GetProperties(3), &LayerColorProperty);
  EXPECT_THROW(list.GetProperties(4), EListError);
  EXPECT_EQ(list.Find("ttestposxproperty"), &PosXProperty);
  EXPECT_EQ(list.Find("TTestLayerColorProperty"), &LayerColorProperty);
  const auto& search = list.GetSearchList();
  ASSERT_EQ(search.size(), 4u);
  // Neighbours may compare equal, because two entries share a name.
  for (size_t i = 1; i < search.size(); ++i)
    EXPECT_LE(AnsiCompareText(search[i - 1].first, search[i].first), 0);
}

} // namespace
} // namespace orv
