/*
 * Checks the value classes of the materials base in memory, with no database: materials,
 * operations, costs, and the texture and parameter list that a material owns. The tests first pin
 * what a new item holds, then how a texture turns its numbered double slots into typed answers and
 * how a list answers bad indexes. The last two follow records through Copy and CopyCreation, which
 * differ in whether the key and group travel along.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Exceptions.h"
#include "stoverk/Un_TypeBaseData.h"

namespace stoverk {
namespace {

TEST(TypeBaseData, NewItemsHaveTheirDefaults) {
  TBaseMaterial m(-1, 7);
  EXPECT_EQ(m.TypeObject(), TTypeBaseObject::tbMaterial);
  EXPECT_EQ(m.ID(), -1);
  EXPECT_EQ(m.ID_GR(), 7);
  EXPECT_EQ(m.Coef(), 1.0);
  EXPECT_EQ(m.TypeMaterial(), 1);
  EXPECT_EQ(m.ID_MS(), 0);
  EXPECT_FALSE(m.HasTexture());
  const TBaseTexture& t = m.ParamTexture();
  EXPECT_EQ(t.Color(), 8369910);
  EXPECT_TRUE(t.HasColor());
  EXPECT_FALSE(t.Stretch());
  EXPECT_FALSE(t.Retry());
  EXPECT_EQ(t.AmbientLight(), 0.5);
  EXPECT_EQ(t.DimensX(), 1000);
  EXPECT_EQ(t.DimensY(), 1000);
  // Slots 1 to 4 are left out because the getters above already read them as the colour and the
  // three flags.
  for (int32_t i : {6, 7, 8, 9, 10, 11, 14})
    EXPECT_EQ(t.ValueParam(i), 0) << i;
  EXPECT_EQ(m.ParamModel().Count(), 0);

  TBaseOperation o(3, 4);
  EXPECT_EQ(o.TypeObject(), TTypeBaseObject::tbOperation);
  EXPECT_EQ(o.Price(), 0);
  EXPECT_FALSE(o.IsModelOper());
  TBaseCosts c(5, 6);
  EXPECT_EQ(c.TypeObject(), TTypeBaseObject::tbCosts);
  EXPECT_EQ(c.Func(), "");
}

TEST(TypeBaseData, TextureEntriesReadAsStored) {
  TBaseTexture t;
  // The fraction is cut toward zero, not rounded down: 8369910.9 reads as 8369910 and -8.9 as -8,
  // not -9.
  t.AddValueParam(1, 8369910.9);
  EXPECT_EQ(t.Color(), 8369910);
  t.AddValueParam(1, -8.9);
  EXPECT_EQ(t.Color(), -8);
  // The range applies after the cut, so a value just past the 32-bit limit still reads as the
  // limit itself.
  t.AddValueParam(1, 2147483647.9);
  EXPECT_EQ(t.Color(), 2147483647);
  t.AddValueParam(1, -2147483648.9);
  EXPECT_EQ(t.Color(), -2147483647 - 1);
  // Storing such a value succeeds; only reading it as a colour throws. 4294967296 would become 0
  // if just its low 32 bits were kept, and NaN fails every ordered comparison, so a check has to
  // reject it deliberately.
  for (double outside : {2147483648.0, 4294967296.0, -2147483649.0, std::nan("")}) {
    t.AddValueParam(1, outside);
    EXPECT_THROW(t.Color(), orv::ERangeError) << outside;
  }
  // A flag is true only when its value is exactly 1.
  t.AddValueParam(3, 0.5);
  EXPECT_FALSE(t.Stretch());
  t.AddValueParam(3, 1);
  EXPECT_TRUE(t.Stretch());
  t.AddValueParam(2, 2);
  EXPECT_FALSE(t.HasColor());
  // The setter writes the same slot that ValueParam(4) reads, as exactly 1.0 or 0.0.
  t.SetRetry(true);
  EXPECT_EQ(t.ValueParam(4), 1.0);
  t.SetRetry(false);
  EXPECT_EQ(t.ValueParam(4), 0.0);
  t.AddValueParam(14, 45);
  EXPECT_EQ(t.Angle(), 45);
  // Slot numbers run from 1 to 14; 0 and 15 are the nearest ones outside.
  EXPECT_THROW(t.AddValueParam(0, 1), orv::ERangeError);
  EXPECT_THROW(t.AddValueParam(15, 1), orv::ERangeError);
}

TEST(TypeBaseData, ParameterListAnswersZeroAndEmptyOutsideItsRange) {
  TListMatParamModel l;
  EXPECT_EQ(l.Key(0), 0);
  EXPECT_EQ(l.Value(0), "");
  l.Add(12, "Длина 600");
  l.Add(13, "Ширина 400");
  EXPECT_EQ(l.Key(1), 13);
  EXPECT_EQ(l.Value(1), "Ширина 400");
  EXPECT_EQ(l.Key(2), 0);
  EXPECT_EQ(l.Key(-1), 0);
  EXPECT_EQ(l.Value(2), "");
  EXPECT_EQ(l.Value(-1), "");
  TListMatParamModel other;
  other.Add(99, "old");
  // Copy runs from the object it is called on into its argument, so other ends with two entries
  // and its 99 is gone.
  l.Copy(other); // cleared first
  ASSERT_EQ(other.Count(), 2);
  EXPECT_EQ(other.Key(0), 12);
}

TEST(TypeBaseData, CopyCreationOfAMaterialOwnsItsTextureAndParameters) {
  TBaseMaterial m(10, 2);
  m.SetName("ДСП");
  m.SetArticle("A-1");
  m.SetClasses("M1 M2 ");
  m.SetPrice(12.5);
  m.SetWeight(3);
  m.SetProfile_Edge("p.frw");
  m.SetGroove_Edge(14);
  m.SetHasTexture(true);
  m.ParamTexture().SetNameTexture("oak.jpg");
  m.ParamTexture().SetAngle(90);
  m.ParamModel().Add(1, "Площадь 2");

  auto copy = m.CopyCreation();
  // This pointer only views the object; copy keeps ownership, so it must outlive every use of c.
  auto* c = dynamic_cast<TBaseMaterial*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->ID(), 10);
  EXPECT_EQ(c->ID_GR(), 2);
  EXPECT_EQ(c->Name(), "ДСП");
  EXPECT_EQ(c->Classes(), "M1 M2 ");
  EXPECT_EQ(c->Price(), 12.5);
  EXPECT_EQ(c->Weight(), 3);
  EXPECT_EQ(c->Profile_Edge(), "p.frw");
  EXPECT_EQ(c->Groove_Edge(), 14);
  EXPECT_TRUE(c->HasTexture());
  EXPECT_EQ(c->ParamTexture().NameTexture(), "oak.jpg");
  EXPECT_EQ(c->ParamTexture().Angle(), 90);
  ASSERT_EQ(c->ParamModel().Count(), 1);

  // Changing the copy and then reading the original would reveal a texture or list shared by both.
  c->ParamTexture().SetNameTexture("pine.jpg");
  c->ParamTexture().SetAngle(0);
  c->ParamModel().Add(2, "Длина 1");
  EXPECT_EQ(m.ParamTexture().NameTexture(), "oak.jpg");
  EXPECT_EQ(m.ParamTexture().Angle(), 90);
  EXPECT_EQ(m.ParamModel().Count(), 1);

  // Copy keeps the target's own key and group.
  TBaseMaterial target(77, 8);
  m.Copy(target);
  EXPECT_EQ(target.ID(), 77);
  EXPECT_EQ(target.ID_GR(), 8);
  EXPECT_EQ(target.Article(), "A-1");
  EXPECT_EQ(target.ParamTexture().NameTexture(), "oak.jpg");
}

TEST(TypeBaseData, CopyCreationOfOperationsAndCostsCarriesTheRecord) {
  TBaseOperation o(5, 3);
  o.SetName("Распил");
  o.SetParameter("Длина резов 1");
  o.SetMeasure("м");
  o.SetID_PM(6);
  o.SetID_MS(3);
  o.SetID_GCS(2);
  o.SetID_CP(1);
  o.SetPrice(4.5);
  o.SetOutNorm(2);
  o.SetModeRound(-1);
  o.SetIsModelOper(true);
  auto copy = o.CopyCreation();
  auto* c = dynamic_cast<TBaseOperation*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->ID(), 5);
  EXPECT_EQ(c->Name(), "Распил");
  EXPECT_EQ(c->Parameter(), "Длина резов 1");
  EXPECT_EQ(c->Measure(), "м");
  EXPECT_EQ(c->ID_PM(), 6);
  EXPECT_EQ(c->ID_MS(), 3);
  EXPECT_EQ(c->ID_GCS(), 2);
  EXPECT_EQ(c->ID_CP(), 1);
  EXPECT_EQ(c->Price(), 4.5);
  EXPECT_EQ(c->OutNorm(), 2);
  EXPECT_EQ(c->ModeRound(), -1);
  // Of the fields set above, this flag alone is not carried over: it is true in o and false in its
  // copy.
  EXPECT_FALSE(c->IsModelOper());

  TBaseCosts k(9, 1);
  k.SetName("Накладные");
  k.SetFunc("[M1]*0.1");
  auto kc = k.CopyCreation();
  auto* ck = dynamic_cast<TBaseCosts*>(kc.get());
  ASSERT_NE(ck, nullptr);
  EXPECT_EQ(ck->Func(), "[M1]*0.1");
  EXPECT_EQ(ck->Name(), "Накладные");
}

} // namespace
} // namespace stoverk
