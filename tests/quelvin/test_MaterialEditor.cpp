/*
 * Covers the material editor, the drawing of material samples and the cache of sample icons. The
 * editor works straight on the designer's materials: a selection is made first, the setters then
 * write to the selected materials, and Controls reports the state to show, so both sides are
 * checked. Sample pixels are compared with values worked out from the colour and lighting formula.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "quelvin/MaterialEditor.h"
#include "quelvin/MaterialImageCache.h"
#include "view3d/ImportedMesh.h"

namespace orv::quelvin {
namespace {

// A model using "Дуб", "Бук" and "Ясень"; "Клён" and "~$$$Служебный" are
// only in the list.
struct TEditorModel {
  TDesigner3D ds;
  TMaterial *oak, *beech, *ash, *maple;
  TEditorModel() {
    oak = ds.MtList()->AddMaterial("Дуб");
    beech = ds.MtList()->AddMaterial("Бук");
    ash = ds.MtList()->AddMaterial("Ясень");
    maple = ds.MtList()->AddMaterial("Клён");
    // The prefix ~$$$ keeps it off both pages, yet it still counts in MtList: five materials there
    // against four in AllList.
    ds.MtList()->AddMaterial("~$$$Служебный");
    // A material counts as used when a triangle list of the model refers to it, so one mesh with
    // three lists is enough.
    TImportedMesh* mesh = TImportedMesh::CreateOwned(ds.Model());
    for (TMaterial* mt : {oak, beech, ash})
      mesh->AddTriList(std::make_unique<TTriangleList>(mt));
  }
};

TEST(MaterialEditor, ListsAndSelection) {
  TEditorModel m;
  TMaterialEditor editor(&m.ds, "/tmp/textures");
  EXPECT_EQ(m.ds.MtList()->TexPath(), "/tmp/textures");
  EXPECT_EQ(editor.UsedList().size(), 3u);
  ASSERT_EQ(editor.AllList().size(), 4u);
  // Sorted by caption; the service material on neither page.
  EXPECT_EQ(editor.AllList()[0], m.beech);
  EXPECT_EQ(editor.AllList()[1], m.oak);
  EXPECT_EQ(editor.AllList()[2], m.maple);
  EXPECT_EQ(editor.AllList()[3], m.ash);
  EXPECT_EQ(editor.Page(), 0);
  ASSERT_NE(editor.ActiveMt(), nullptr);

  // The model does not use maple, so making it active has to turn to page 1, the page of all
  // materials.
  editor.SetActive(m.maple);
  EXPECT_EQ(editor.Page(), 1);
  EXPECT_EQ(editor.ActiveMt(), m.maple);
  TMaterial* stranger = m.ds.MtList()->AddMaterial("~$$$Другой");
  editor.SetActive(stranger);
  EXPECT_EQ(editor.ActiveMt(), m.maple) << "a material on neither page is ignored";

  // No material used: the first of all on the second page.
  TDesigner3D empty;
  empty.MtList()->AddMaterial("Б");
  // Added in the order Б, А, so getting А shows that the first by caption is taken, not the first
  // added.
  empty.MtList()->AddMaterial("А");
  TMaterialEditor other(&empty, "");
  EXPECT_EQ(other.Page(), 1);
  EXPECT_EQ(other.ActiveMt()->MaterialName(), "А");
  TDesigner3D none;
  TMaterialEditor nothing(&none, "");
  EXPECT_FALSE(nothing.Controls().Enabled);
}

// "Удалить материал" on one used and one unused material removes only the
// unused one, and only from the page of all materials.
TEST(MaterialEditor, DeletingKeepsTheMaterialsTheModelUses) {
  TEditorModel m;
  TMaterialEditor editor(&m.ds, "");
  editor.SetPage(1);
  editor.Select({m.oak, m.maple});
  // Asking for the index stores an icon, which gives the deletion something to drop: the cache
  // count is 0 afterwards.
  editor.Cache().ImageIndex(m.maple);
  EXPECT_EQ(editor.DeleteUnused(), 1);
  EXPECT_EQ(m.ds.MtList()->Find("Клён"), nullptr);
  EXPECT_EQ(m.ds.MtList()->Find("Дуб"), m.oak);
  EXPECT_EQ(editor.AllList().size(), 3u);
  EXPECT_EQ(editor.UsedList().size(), 3u);
  EXPECT_EQ(editor.Page(), 1);
  EXPECT_EQ(editor.Cache().Count(), 0);
  // On the used page nothing goes.
  editor.SetPage(0);
  editor.Select({m.oak});
  EXPECT_EQ(editor.DeleteUnused(), 0);
  EXPECT_EQ(m.ds.MtList()->Count(), 4); // the service material stays too
  TDesigner3D other;
  EXPECT_FALSE(m.ds.MtList()->Remove(other.MtList()->AddMaterial("Клён"))); // not this list's
  EXPECT_EQ(m.ds.MtList()->Count(), 4);
}

TEST(MaterialEditor, TrackBarsApplyToTheWholeSelection) {
  TEditorModel m;
  TMaterialEditor editor(&m.ds, "");
  std::vector<TMaterial*> changed;
  editor.OnMaterialChanging = [&](TMaterial* mt) { changed.push_back(mt); };
  editor.Select({m.oak, m.beech, m.ash});
  // The scales run from 0 to 100. Three values are divided by 100, so 40 becomes 0.4, while
  // sharpness is scaled to 128, so 50 becomes 64.
  editor.SetExtras(40, 75, 50, 100);
  for (TMaterial* mt : {m.oak, m.beech, m.ash}) {
    EXPECT_FLOAT_EQ(mt->TransparentValue(), 0.4f);
    EXPECT_FLOAT_EQ(mt->MirrorValue(), 0.75f);
    EXPECT_FLOAT_EQ(mt->ShinessValue(), 64);
    EXPECT_FLOAT_EQ(mt->BrightValue(), 1);
  }
  EXPECT_EQ(changed, (std::vector<TMaterial*>{m.oak, m.beech, m.ash}));
  EXPECT_FLOAT_EQ(m.maple->MirrorValue(), 0);
  const TMtControls& c = editor.Controls();
  EXPECT_EQ(c.Transparency, 40);
  EXPECT_EQ(c.Reflection, 75);
  EXPECT_EQ(c.Sharpness, 50);
  EXPECT_EQ(c.Brightness, 100);
  // The sharpness scale rounds back: 128 shows as 100.
  m.oak->SetShinessValue(128);
  editor.Select({m.oak});
  EXPECT_EQ(editor.Controls().Sharpness, 100);

  // Text counts when it is one to ten digits, and the value is then capped at 100. 9999999999 has
  // ten digits and gives 100 although it does not fit 32 bits; 12345678901 has eleven and gives
  // nothing.
  struct {
    const char* text;
    std::optional<int32_t> value;
  } texts[] = {{"40", 40},           {"100", 100},         {"101", 100},       {"0", 0},
               {"-5", std::nullopt}, {"5a", std::nullopt}, {"", std::nullopt}, {"12345678901", std::nullopt},
               {"9999999999", 100}};
  for (const auto& t : texts)
    EXPECT_EQ(TMaterialEditor::ExtraTextValue(t.text), t.value) << t.text;
}

TEST(MaterialEditor, PlacementFieldsAndAngle) {
  TEditorModel m;
  TMaterialEditor editor(&m.ds, "");
  editor.Select({m.oak, m.beech});
  // Set past the editor, so that the offset 0 applied further down has a value to overwrite.
  m.oak->SetTexDY(30);

  editor.AngleTextChanged("00090");
  EXPECT_FLOAT_EQ(m.oak->Angle(), 90);
  EXPECT_FLOAT_EQ(m.beech->Angle(), 90);
  EXPECT_EQ(editor.Controls().Angle, 90);
  EXPECT_EQ(editor.Controls().Orientation, 90);
  for (const char* bad : {"1234567890a", "-5", "5a", ""}) {
    editor.AngleTextChanged(bad);
    EXPECT_FLOAT_EQ(m.oak->Angle(), 90) << bad;
  }
  editor.AngleTextChanged("500");
  // 500 is capped at 360. Orientation follows angles such as 90 and 270, and -1 means that no
  // entry fits.
  EXPECT_EQ(editor.Controls().Angle, 360);
  EXPECT_FLOAT_EQ(m.oak->Angle(), 360);
  EXPECT_EQ(editor.Controls().Orientation, -1);
  editor.SetAngle(270);
  EXPECT_EQ(editor.Controls().Orientation, 270);

  // The arguments are the steps in x and y, the offsets in x and y, and the angle. A step of 0 is
  // skipped and TexSY keeps its 1000, while an offset of 0 is a real value and replaces the 30.
  editor.ApplyPlacement("500", "0", "20", "0", "45");
  EXPECT_FLOAT_EQ(m.oak->TexSX(), 500);
  EXPECT_FLOAT_EQ(m.oak->TexSY(), 1000) << "step 0 is ignored";
  EXPECT_FLOAT_EQ(m.oak->TexDX(), 20);
  EXPECT_FLOAT_EQ(m.oak->TexDY(), 0) << "offset 0 is taken";
  EXPECT_FLOAT_EQ(m.beech->TexSX(), 500);
  EXPECT_FLOAT_EQ(m.oak->Angle(), 45);
  // The spin edits' limits.
  editor.ApplyPlacement("99999", "1", "10001", "x", "");
  EXPECT_FLOAT_EQ(m.oak->TexSX(), 10000);
  EXPECT_FLOAT_EQ(m.oak->TexSY(), 1);
  EXPECT_FLOAT_EQ(m.oak->TexDX(), 10000);
  EXPECT_FLOAT_EQ(m.oak->Angle(), 45);

  for (const auto& [text, valid] : std::vector<std::pair<std::string, bool>>{
           {"0", true}, {"1234567890", true}, {"12345678901", false}, {"", false}, {" 1", false}, {"1.5", false}})
    EXPECT_EQ(TMaterialEditor::IsValidNumberText(text), valid) << text;
}

TEST(MaterialEditor, TextureColourAndToggles) {
  TEditorModel m;
  TMaterialEditor editor(&m.ds, "");
  editor.Select({m.oak});
  editor.SetColor(0x123456);
  EXPECT_EQ(m.oak->DiffuseColor(), TColor(0x123456));
  EXPECT_TRUE(m.oak->ColorUse());
  EXPECT_EQ(editor.Controls().ColorUseIndex, 0);
  editor.DeleteColor();
  EXPECT_EQ(m.oak->DiffuseColor(), MtEditorResetColor);
  EXPECT_FALSE(m.oak->ColorUse());
  editor.DeleteColor(); // a texture material: nothing
  EXPECT_EQ(m.oak->DiffuseColor(), MtEditorResetColor);

  editor.AssignTexture("/textures/oak.jpg");
  EXPECT_EQ(m.oak->Path(), "/textures/oak.jpg");
  EXPECT_EQ(editor.Controls().TexturePath, "/textures/oak.jpg");
  // The angle is set first so that its return to 0 is visible; clearing the texture also turns
  // stretching on.
  m.oak->SetAngle(30);
  editor.ClearTexture();
  EXPECT_EQ(m.oak->Path(), "");
  EXPECT_FLOAT_EQ(m.oak->Angle(), 0);
  EXPECT_TRUE(m.oak->Stretch());

  // A stretched material shows "Зеркально" released and loses the flag.
  m.oak->SetRetry(true);
  // The flag was set on the material directly, so the controls have to be brought up to date by a
  // call. The update also writes: Stretch is still on from ClearTexture, so Retry is taken off the
  // material.
  editor.UpdateControlsState();
  EXPECT_TRUE(editor.Controls().Stretch);
  EXPECT_FALSE(editor.Controls().Mirror);
  EXPECT_FALSE(m.oak->Retry());
  // Stretching has to go first, as with it on the next update would drop the mirror flag again.
  editor.SetStretch(false);
  editor.SetMirror(true);
  EXPECT_TRUE(m.oak->Retry());
  EXPECT_TRUE(editor.Controls().Mirror);
}

TEST(MaterialEditor, CopyAndPasteParameters) {
  TEditorModel m;
  TMaterialEditor editor(&m.ds, "");
  m.oak->SetDiffuseColor(0x336699);
  m.oak->SetColorUse(true);
  m.oak->SetTransparentValue(0.25f);
  m.oak->SetMirrorValue(0.5f);
  m.oak->SetShinessValue(32);
  m.oak->SetBrightValue(0.75f);
  m.oak->SetPath("/t/oak.jpg");
  m.oak->SetTexDX(10);
  m.oak->SetTexSY(500);
  m.oak->SetAngle(90);
  m.oak->SetRetry(true);
  editor.Select({m.oak});
  const std::string xml = editor.CopyParams();
  EXPECT_NE(xml.find("<Material Name=\"Дуб\""), std::string::npos) << xml;

  editor.Select({m.beech});
  ASSERT_TRUE(editor.PasteParams(xml));
  // The XML carries the source's name, but pasting leaves the target's own name alone.
  EXPECT_EQ(m.beech->MaterialName(), "Бук");
  EXPECT_EQ(m.beech->DiffuseColor(), TColor(0x336699));
  EXPECT_TRUE(m.beech->ColorUse());
  EXPECT_FLOAT_EQ(m.beech->TransparentValue(), 0.25f);
  EXPECT_FLOAT_EQ(m.beech->MirrorValue(), 0.5f);
  EXPECT_FLOAT_EQ(m.beech->ShinessValue(), 32);
  EXPECT_FLOAT_EQ(m.beech->BrightValue(), 0.75f);
  EXPECT_EQ(m.beech->Path(), "/t/oak.jpg");
  EXPECT_FLOAT_EQ(m.beech->TexDX(), 10);
  EXPECT_FLOAT_EQ(m.beech->TexSY(), 500);
  EXPECT_FLOAT_EQ(m.beech->Angle(), 90);
  EXPECT_TRUE(m.beech->Retry());

  // A declaration without a root, plain text, unclosed elements and an empty string. The colour is
  // still the default after each, so a broken text does not change it before the paste gives up.
  for (const char* bad : {"<?xml version=\"1.0\"?>", "not xml at all", "<Material><Color>", ""}) {
    editor.Select({m.ash});
    EXPECT_FALSE(editor.PasteParams(bad)) << bad;
    EXPECT_EQ(m.ash->DiffuseColor(), TMaterial::DefaultColor) << bad;
  }
  EXPECT_STREQ(TMaterialEditor::BadParamsMessage(), "Неверные параметры материала");
}

TEST(MaterialSample, FlatIconOfAColour) {
  TMaterial mt("Цвет");
  // 8369910 is 0x7FB6F6. R takes the low byte, 0xF6 = 246, G the middle one, 0xB6 = 182, and B the
  // high one, 0x7F = 127.
  mt.SetDiffuseColor(8369910);
  mt.SetColorUse(true);
  TSampleImage img(16, 16);
  RenderMaterialSample(&mt, nullptr, img.Bitmap(), TSampleMode::smFlat);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      ASSERT_EQ(img.R(x, y), 246);
      ASSERT_EQ(img.G(x, y), 182);
      ASSERT_EQ(img.B(x, y), 127);
    }
}

TEST(MaterialSample, SphereOnTheChecker) {
  TMaterial mt("Белый");
  mt.SetDiffuseColor(0xFFFFFF);
  mt.SetColorUse(true);
  TSampleImage img(16, 16);
  RenderMaterialSample(&mt, nullptr, img.Bitmap(), TSampleMode::smSphere);
  // Outside the sphere of radius 7.2 about (8, 8).
  EXPECT_EQ(img.R(0, 0), 102);
  // The sampled pixels, here and inside the transparent sphere, fit a checker of 8-pixel squares:
  // (15, 0) lies in the second square of the first row.
  EXPECT_EQ(img.R(15, 0), 51);
  EXPECT_EQ(img.G(0, 15), 51);
  EXPECT_EQ(img.B(15, 15), 102);
  // Near the light point (9.44, 6.56) the colour saturates: cos 0 + 0.25.
  EXPECT_EQ(img.R(9, 7), 255);
  // The centre: distance 2.036 from the light, I = cos(2.036/7.2 * pi/2).
  const double i = std::cos(std::hypot(1.44, 1.44) / 7.2 * M_PI / 2);
  // The cosine is about 0.903; with the ambient 0.25 it passes 1, so min holds it and the pixel is
  // 255.
  EXPECT_EQ(img.R(8, 8), static_cast<int>(std::nearbyint(std::min(1.0, i + 0.25) * 255)));

  // Fully transparent: the checker inside the sphere too.
  mt.SetTransparentValue(1);
  RenderMaterialSample(&mt, nullptr, img.Bitmap(), TSampleMode::smSphere);
  EXPECT_EQ(img.R(7, 7), 102);
  EXPECT_EQ(img.R(9, 7), 51);
  EXPECT_EQ(img.R(6, 9), 51);

  // A highlight adds I^sharpness x brightness.
  TMaterial dark("Чёрный");
  dark.SetDiffuseColor(0);
  dark.SetColorUse(true);
  dark.SetAmbientLight(0);
  dark.SetBrightValue(0.5f);
  dark.SetShinessValue(1);
  RenderMaterialSample(&dark, nullptr, img.Bitmap(), TSampleMode::smSphere);
  EXPECT_EQ(img.R(8, 8), static_cast<int>(std::nearbyint(i * 0.5 * 255)));
}

TEST(MaterialSample, OtherFormatsAreRefused) {
  TMaterial mt("Цвет");
  // The bytes are 7 beforehand, so the last check shows that a refused bitmap is left as it was.
  std::vector<uint8_t> pixels(16 * 16 * 4, 7);
  TSampleBitmap bitmap{pixels.data(), 16, 16, 64, TSamplePixelFormat::pfOther};
  try {
    RenderMaterialSample(&mt, nullptr, bitmap, TSampleMode::smFlat);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Bitmap.PixelFormat должен быть установлен в pf24bit");
  }
  EXPECT_EQ(pixels, std::vector<uint8_t>(16 * 16 * 4, 7));
}

TEST(MaterialSample, IconCacheKeepsItsListsParallel) {
  TMaterial a("А"), b("Б");
  a.SetColorUse(true);
  a.SetDiffuseColor(255);
  b.SetColorUse(true);
  b.SetDiffuseColor(0xFF0000);
  TMaterialImageCache cache(nullptr);
  EXPECT_EQ(cache.ImageIndex(&a), 0);
  EXPECT_EQ(cache.ImageIndex(&b), 1);
  EXPECT_EQ(cache.ImageIndex(&a), 0);
  EXPECT_EQ(cache.Image(1).B(3, 3), 255);
  // Removing a moves b from index 1 to 0, so an index kept from before a deletion must not be used
  // again. Icon and index have to move together.
  cache.Delete(&a);
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.ImageIndex(&b), 0);
  EXPECT_EQ(cache.Image(0).B(3, 3), 255);
  a.SetDiffuseColor(0x00FF00);
  // The cache no longer knows a, so it gets a new icon at the end, drawn in its present colour.
  EXPECT_EQ(cache.ImageIndex(&a), 1);
  EXPECT_EQ(cache.Image(1).G(0, 0), 255);
  EXPECT_EQ(cache.Image(1).R(0, 0), 0);
}

} // namespace
} // namespace orv::quelvin
