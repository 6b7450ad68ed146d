/*
 * Exports small scenes to VRML 2.0 and checks the text, the pictures copied beside it and that the
 * result can be read again. A test fills a TDesigner3D, builds its model and calls Export, which
 * writes the file, lets the outside reader try it and returns the bytes. Lines and Has then look
 * for whole lines, indentation included. The texture tests also set a global picture reader, and
 * one sets the default texture, so they must put these back before they end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <locale>
#include <string>
#include <vector>

#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "geometry/Geometry3D.Matrix.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.h"
#include "platform/FileUtils.h"
#include "quelvin/VRMLExporter.h"
#include "view3d/ImportedMesh.h"
#include "view3d/OpenGLRender.Textures.h"
#include "view3d/VrmlReader.h"

namespace orv::quelvin {
namespace {

// The folder is named after the running test and emptied at the start, so results of an earlier
// run cannot satisfy a check. Call it once in a test, since a second call would delete what was
// written.
std::filesystem::path TestFolder() {
  auto folder = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "quelvin" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Binary mode keeps CR LF as it stands in the file. A file that cannot be opened gives an empty
// string.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The line ends are cut off and empty lines are kept: "a", CR LF, CR LF gives "a" and "". Text
// after the last CR LF is not returned but fails the check.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t p; (p = text.find("\r\n", start)) != std::string::npos; start = p + 2)
    lines.push_back(text.substr(start, p - start));
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

// Compares the whole line with its leading spaces, so a node at the wrong nesting depth is not
// found.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// A triangle list of n triangles shifted along x.
std::unique_ptr<TTriangleList> Triangles(TMaterial* material, int n, double x0) {
  // Neighbouring triangles get their own corners, so n triangles give 3n points. With n = 0 the
  // list is empty, and x0 lets a test recognise the list by its coordinates.
  auto list = std::make_unique<TTriangleList>(material);
  for (int k = 0; k < n; ++k) {
    T3DTriangle* t = list->Add();
    t->Vertex1 = {x0 + k, 0, 0};
    t->Vertex2 = {x0 + k + 1, 0, 0};
    t->Vertex3 = {x0 + k, 1, 0};
    t->Normal1 = t->Normal2 = t->Normal3 = {0, 0, 1};
  }
  return list;
}

// Put into the global C++ locale, this makes streams that take that locale write a decimal comma.
struct TCommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

// What Coin3D writes back of the scene it read from the file (the outside
// check); empty when it could not read it. Without Coin on the machine the
// check is passed over.
std::string LastCoinText;
bool CoinReads(const std::filesystem::path& file) {
  LastCoinText.clear();
#ifdef ORV_VRML_COIN_READ
  const std::string reader = (std::filesystem::path(orv::test::BuildDir()) / "tests" / ORV_VRML_COIN_READ).string();
  // The quotes keep a path with spaces as one argument, and 2>&1 brings the reader's error
  // messages into LastCoinText.
  const std::string cmd = "'" + reader + "' '" + file.string() + "' 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  // The output is read to its end before pclose, which waits for the reader and returns its exit
  // status; 0 counts as read.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    LastCoinText.append(buffer, n);
  return pclose(pipe) == 0;
#else
  (void)file;
  return true;
#endif
}

// The limits class is ignored in each export made here. A failed outside check does not stop the
// test, so the text still comes back for the other checks.
std::string Export(TDesigner3D& ds, const std::filesystem::path& file) {
  TVRMLExporter exporter(file.string());
  exporter.IgnoreClass(&TModelLimits::ClassInfo);
  exporter.ExportScene(&ds);
  EXPECT_TRUE(CoinReads(file)) << "Coin3D cannot read " << file << "\n" << LastCoinText;
  return ReadText(file);
}

TEST(VRMLExporter, NodeNames) {
  // Letters are transliterated, and other unsuitable characters become one underscore each, so a
  // soft sign followed by a space gives two. A name starting with a digit or a minus gets an
  // underscore in front, and an empty one becomes Noname.
  struct {
    const char* name;
    const char* safe;
  } cases[] = {
      {"Щука ёж", "Shchuka_yozh"},
      {"a=b(c)", "a_b_c_"},
      {"Полка 1", "Polka_1"},
      {"ЪЬъь", "____"},
      {"Съешь жёлтых груш", "S_esh__zhyoltykh_grush"},
      {"", "Noname"},
      {"1st", "_1st"},
      {"-x", "_-x"},
      {"a.b#c\"d'e[f]g{h}i\\j,k", "a_b_c_d_e_f_g_h_i_j_k"},
      {"tab\there\nline\rend", "tab_here_line_end"},
      {"Ωmega", "Ωmega"},
      {"x1-y+", "x1-y+"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TVRMLExporter::SafeName(c.name), c.safe) << c.name;
  // Every letter of both alphabets has its replacement.
  const std::string lower = "абвгдеёжзийклмнопрстуфхцчшщьыъэюя";
  EXPECT_EQ(TVRMLExporter::SafeName(lower), "abvgdeyozhziyklmnoprstufkhtschshshch_y_eyuya");
  const std::string upper = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЬЫЪЭЮЯ";
  // A capital that needs several Latin letters has just the first one in upper case.
  EXPECT_EQ(TVRMLExporter::SafeName(upper), "ABVGDEYoZhZIYKLMNOPRSTUFKhTsChShShch_Y_EYuYa");
}

TEST(VRMLExporter, Numbers) {
  // Numbers carry up to 15 significant digits without trailing zeros. Half of pi rounds to
  // 1.57079632679490 and loses its last zero, and a whole number of 16 digits changes to the
  // exponent form.
  struct {
    double value;
    const char* text;
  } cases[] = {
      {12.5, "12.5"},
      {0, "0"},
      {-3, "-3"},
      {M_PI / 2, "1.5707963267949"},
      {static_cast<double>(0.1f), "0.100000001490116"},
      {static_cast<double>(0.3f), "0.300000011920929"},
      {1.0 / 3, "0.333333333333333"},
      {1e-5, "1e-05"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346e+15"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TVRMLExporter::FormatNumber(c.value), c.text) << c.text;
}

TEST(VRMLExporter, EmptyModel) {
  const auto folder = TestFolder();
  TDesigner3D ds;
  const std::string text = Export(ds, folder / "empty.wrl");
  // The header holds a fixed date, so the whole file can be compared. The root Transform and its
  // empty children list are written even without objects.
  EXPECT_EQ(text, "#VRML V2.0 utf8\r\n\r\n# Produced by Orvel 8.0 exporter, Version 8, Revision 0,1\r\n"
                  "# Date: Fri Dec 10 15:12:20 2010\r\n\r\nDEF Model Transform {\r\n  translation 0 0 0\r\n"
                  "  rotation 0 1 0 0\r\n  children[\r\n  ]\r\n  }\r\n");
  // No mesh: no texture folder.
  EXPECT_FALSE(std::filesystem::exists(folder / "empty_Textures"));
}

TEST(VRMLExporter, ObjectsTransformsAndMaterials) {
  const auto folder = TestFolder();
  TDesigner3D ds;
  TFurnBlock* block = TFurnBlock::CreateOwned(ds.Model());
  block->SetName("Щука ёж");
  block->SetPosition({12.5, 0, -3});
  block->SetRotation(QuaternionFromAxisAngle({0, 0, 1}, M_PI / 2));
  TImportedMesh* mesh = TImportedMesh::CreateOwned(block);
  mesh->SetName("a=b(c)");
  TMaterial* red = ds.MtList()->AddMaterial("Красный");
  // Red is in the lowest byte of the colour, so 255 is exported as "1 0 0".
  red->SetDiffuseColor(255);
  // A float value: widened to double it is no longer exactly 0.1, hence the 0.100000001490116
  // expected below.
  red->SetTransparentValue(0.1f);
  mesh->SetMaterial(red);
  mesh->AddTriList(Triangles(red, 1, 0));
  // A hidden object and its child are left out.
  TFurnBlock* hidden = TFurnBlock::CreateOwned(ds.Model());
  hidden->SetName("Скрытый");
  TObject3D::CreateOwned(hidden)->SetName("Внутри");
  hidden->SetVisible(false);
  // The limits box stands as an empty Transform, its content left out.
  TModelLimits* limits = TModelLimits::CreateOwned(ds.Model());
  limits->SetName("Габарит");
  limits->AddTriList(Triangles(red, 1, 0));
  // Repeated names are numbered.
  TObject3D::CreateOwned(ds.Model())->SetName("Лампа");
  TObject3D::CreateOwned(ds.Model())->SetName("Лампа");
  // Names are made unique after transliteration. The second lamp has already taken Lampa_2, so
  // this object becomes Lampa_2_2.
  TObject3D::CreateOwned(ds.Model())->SetName("Lampa_2");
  ds.Model()->Build();

  // A process locale with "," as decimal separator changes nothing (the C
  // locale's where the system has no such locale, and the C++ one always).
  const std::string old = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale returns null for a locale the system lacks, and then the second one is tried.
  std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  // The locale takes ownership of the new facet, so it is not deleted here.
  const std::locale oldCpp = std::locale::global(std::locale(std::locale::classic(), new TCommaPunct));
  const std::string text = Export(ds, folder / "scene.wrl");
  // Both locales are put back before the checks, so these and the later tests run under the usual
  // ones.
  std::locale::global(oldCpp);
  std::setlocale(LC_NUMERIC, old.c_str());

  const auto lines = Lines(text);
  EXPECT_TRUE(Has(lines, "  children[")) << text;
  EXPECT_TRUE(Has(lines, "    DEF Shchuka_yozh Transform {")) << text;
  EXPECT_TRUE(Has(lines, "      translation 12.5 0 -3"));
  // The rotation is written as an axis followed by the angle in radians.
  EXPECT_TRUE(Has(lines, "      rotation 0 0 1 1.5707963267949"));
  EXPECT_TRUE(Has(lines, "        DEF a_b_c_ Transform {"));
  EXPECT_TRUE(Has(lines, "                  diffuseColor 1 0 0"));
  EXPECT_TRUE(Has(lines, "                  ambientIntensity 1"));
  EXPECT_TRUE(Has(lines, "                  transparency 0.100000001490116"));
  EXPECT_TRUE(Has(lines, "    DEF Gabarit Transform {"));
  EXPECT_TRUE(Has(lines, "    DEF Lampa Transform {"));
  EXPECT_TRUE(Has(lines, "    DEF Lampa_2 Transform {"));
  EXPECT_TRUE(Has(lines, "    DEF Lampa_2_2 Transform {"));
  // Searches for the Latin forms, since the Cyrillic names would not be in the file anyway.
  EXPECT_EQ(text.find("Skryt"), std::string::npos);
  EXPECT_EQ(text.find("Vnutri"), std::string::npos);
  // One shape only: the limits box has none.
  size_t shapes = 0;
  for (const auto& l : lines)
    shapes += l.find("Shape {") != std::string::npos;
  EXPECT_EQ(shapes, 1u);
  EXPECT_EQ(text.substr(0, 3), "#VR") << "no byte-order mark";
  EXPECT_EQ(text.find(",0"), std::string::npos) << "no decimal comma";

  // Coin3D read it as written: the names, the points and the material.
#ifdef ORV_VRML_COIN_READ
  for (const char* part : {"DEF Shchuka_yozh VRMLTransform", "DEF a_b_c_ VRMLTransform", "DEF Lampa_2_2 VRMLTransform",
                           "translation 12.5 0 -3", "diffuseColor 1 0 0", "transparency 0.1", "point ["})
    EXPECT_NE(LastCoinText.find(part), std::string::npos) << part << "\n" << LastCoinText;
#endif
  // The project's own reader reads the scene back.
  const auto meshes = ReadVrml(text);
  // Stops the test here if the count is wrong, because the next line takes the first element.
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(meshes[0]->GetTriangleCount(), 1);
}

TEST(VRMLExporter, ShapesOfTriangleLists) {
  const auto folder = TestFolder();
  TDesigner3D ds;
  TImportedMesh* mesh = TImportedMesh::CreateOwned(ds.Model());
  mesh->SetName("Полка");
  TMaterial* own = ds.MtList()->AddMaterial("Кромка");
  own->SetDiffuseColor(0xFF0000);
  TMaterial* body = ds.MtList()->AddMaterial("Дуб");
  mesh->SetMaterial(body);
  mesh->AddTriList(Triangles(body, 2, 0));
  mesh->AddTriList(Triangles(own, 1, 10));
  // A list without a material counts as the mesh's own material and joins the body list: 2 + 1 = 3
  // triangles in one shape.
  mesh->AddTriList(Triangles(nullptr, 1, 20));
  mesh->AddTriList(Triangles(own, 0, 30)); // empty: no shape
  ds.Model()->Build();
  const std::string text = Export(ds, folder / "shelf.wrl");
  const auto lines = Lines(text);

  // Eight spaces is the depth of a shape whose mesh stands directly in the model.
  std::vector<size_t> shapeLines;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == "        Shape {") shapeLines.push_back(i);
  ASSERT_EQ(shapeLines.size(), 2u) << text;
  // The own-material shape first, with its one triangle.
  EXPECT_EQ(lines[shapeLines[0] + 3], "              diffuseColor 0 0 1");
  const std::vector<std::string> first(lines.begin() + shapeLines[0], lines.begin() + shapeLines[1]);
  // Just the end of the shape is compared, from the coordinates on. The lists close differently:
  // points and coordIndex end without a comma before the bracket, normals and normalIndex with
  // one.
  const std::vector<std::string> expected = {
      "            coord Coordinate { point [",
      "              10 0 0, 11 0 0, 10 1 0]",
      "            }",
      "            normal Normal { vector [",
      "              0 0 1, 0 0 1, 0 0 1,]",
      "            }",
      "            normalPerVertex TRUE",
      "            coordIndex [",
      "              0, 1, 2, -1]",
      "            normalIndex [",
      "              0, 1, 2, -1,]",
      "          }",
      "        }",
  };
  // Without this many lines, the step back from the end below would leave the vector.
  ASSERT_GE(first.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(first.end() - expected.size(), first.end()), expected);
  // The rest: three triangles of the mesh's material.
  EXPECT_TRUE(Has(lines, "              0 0 0, 1 0 0, 0 1 0,"));
  EXPECT_TRUE(Has(lines, "              1 0 0, 2 0 0, 1 1 0,"));
  EXPECT_TRUE(Has(lines, "              20 0 0, 21 0 0, 20 1 0]"));
  // Point numbers run on through the joined lists, three to a triangle, so the third triangle has
  // 6, 7 and 8.
  EXPECT_TRUE(Has(lines, "              6, 7, 8, -1]"));
  EXPECT_TRUE(Has(lines, "              6, 7, 8, -1,]"));
  EXPECT_TRUE(Has(lines, "              3, 4, 5, -1,"));
  // A mesh in the scene is enough for the folder, although no material here was given a picture
  // path.
  EXPECT_TRUE(std::filesystem::is_directory(folder / "shelf_Textures"));

  const auto meshes = ReadVrml(text);
  // The reader gives one mesh for each shape, in the order of the file.
  ASSERT_EQ(meshes.size(), 2u);
  EXPECT_EQ(meshes[0]->GetTriangleCount(), 1);
  EXPECT_EQ(meshes[1]->GetTriangleCount(), 3);
}

// Reads every file whose first two bytes are "P6" as a 1 x 1 picture.
bool TinyPicture(const std::string& fileName, TGLBitmap& bitmap) {
  // Goes by the content and not the extension, so a test can call a few bytes a jpg. A file that
  // is missing or too short is refused, with the bitmap untouched.
  const std::string head = ReadText(fileName).substr(0, 2);
  if (head != "P6") return false;
  bitmap.Width = bitmap.Height = 1;
  bitmap.Pixels = {1, 2, 3};
  return true;
}

TEST(VRMLExporter, TexturesBesideTheScene) {
  const auto folder = TestFolder();
  std::filesystem::create_directories(folder / "src");
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // export reads them.
  std::ofstream(folder / "src" / "oak grain.jpg", std::ios::binary) << "P6 picture";
  std::ofstream(folder / "src" / "secret.jpg", std::ios::binary) << "not a picture";
  SetImageFileReader(&TinyPicture);

  TDesigner3D ds;
  TImportedMesh* mesh = TImportedMesh::CreateOwned(ds.Model());
  TMaterial* oak = ds.MtList()->AddMaterial("Дуб");
  oak->SetPath((folder / "src" / "oak grain.jpg").string());
  oak->SetColorUse(false);
  TMaterial* other = ds.MtList()->AddMaterial("Другой");
  other->SetPath((folder / "src" / "secret.jpg").string());
  TMaterial* coloured = ds.MtList()->AddMaterial("Цвет");
  coloured->SetPath((folder / "src" / "oak grain.jpg").string());
  // With colour use on, the material is exported by its colour, although its picture could be
  // read.
  coloured->SetColorUse(true);
  mesh->SetMaterial(oak);
  mesh->AddTriList(Triangles(oak, 1, 0));
  mesh->AddTriList(Triangles(other, 1, 5));
  mesh->AddTriList(Triangles(coloured, 1, 9));
  ds.Model()->Build();

  const std::string text = Export(ds, folder / "shelf.wrl");
  const auto lines = Lines(text);
  // The space is escaped in the url, while the copied file keeps it in its name.
  EXPECT_TRUE(Has(lines, "              url \"shelf_Textures/oak%20grain.jpg\"")) << text;
  // A picture that does not read shows the built-in one in the view (no
  // default picture is set), and so in the scene.
  EXPECT_FALSE(Has(lines, "              url \"shelf_Textures/secret.jpg\""));
  EXPECT_TRUE(Has(lines, "              url \"shelf_Textures/DefTexture.bmp\""));
  EXPECT_TRUE(Has(lines, "              repeatS TRUE"));
  size_t textures = 0;
  for (const auto& l : lines)
    textures += l.find("texture ImageTexture {") != std::string::npos;
  // Three materials give two textures: the oak picture and the built-in one that stands in for the
  // unreadable file.
  EXPECT_EQ(textures, 2u) << "the colour material has no texture";
  EXPECT_EQ(ReadText(folder / "shelf_Textures" / "oak grain.jpg"), "P6 picture");
  EXPECT_FALSE(std::filesystem::exists(folder / "shelf_Textures" / "secret.jpg")) << "not a picture";
  // BM is the signature that opens a BMP file.
  EXPECT_EQ(ReadText(folder / "shelf_Textures" / "DefTexture.bmp").substr(0, 2), "BM");

  // A second export keeps the copied file.
  std::ofstream(folder / "shelf_Textures" / "oak grain.jpg", std::ios::binary | std::ios::trunc) << "P6 kept";
  // If this export copied the picture again, the text would go back to "P6 picture". The changed
  // file still starts with P6, so it remains a readable picture.
  Export(ds, folder / "shelf.wrl");
  EXPECT_EQ(ReadText(folder / "shelf_Textures" / "oak grain.jpg"), "P6 kept");
  SetImageFileReader(nullptr);
}

TEST(VRMLExporter, PanelsAndFacingsCarryThePicturesTheViewShows) {
  const auto folder = TestFolder();
  std::filesystem::create_directories(folder / "src");
  std::ofstream(folder / "src" / "wood.jpg", std::ios::binary) << "P6 wood";
  std::ofstream(folder / "src" / "veneer.jpg", std::ios::binary) << "P6 veneer";
  SetImageFileReader(&TinyPicture);
  TGLTextureCache* cache = TGLTextureCache::Instance();
  // The texture cache is one shared instance, so the old default is saved here and set again at
  // the end.
  const std::string oldDefault = cache->DefaultTexture();
  cache->SetDefaultTexture((folder / "src" / "wood.jpg").string());

  TDesigner3D ds;
  // A board whose material has no picture: the view shows the default
  // wood; its front facing has a veneer picture of its own.
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->SetName("Дверь");
  panel->SetMaterialName("ЛДСП");
  panel->SetThickness(16);
  panel->MakeRectangleContour(400, 700);
  ds.MtList()->AddMaterial("Шпон")->SetPath((folder / "src" / "veneer.jpg").string());
  TFurnPlastic* facing = panel->Plastics()->Add();
  // The facing finds its material by name, so this must match the one added to the material list
  // above.
  facing->SetMaterial("Шпон");
  facing->SetThickness(0.6);
  facing->SetSide(fpfFront);
  ds.Model()->Build();

  const std::string text = Export(ds, folder / "door.wrl");
  const auto lines = Lines(text);
  size_t wood = 0, veneer = 0;
  for (const auto& l : lines) {
    wood += l.find("url \"door_Textures/wood.jpg\"") != std::string::npos;
    veneer += l.find("url \"door_Textures/veneer.jpg\"") != std::string::npos;
  }
  // The number of shapes a panel splits into is left open; what matters is that the default
  // picture is used at least once.
  EXPECT_GE(wood, 1u) << text;
  EXPECT_GE(veneer, 1u) << "the facing: its face and its edges" << text;
  EXPECT_EQ(ReadText(folder / "door_Textures" / "wood.jpg"), "P6 wood");
  EXPECT_EQ(ReadText(folder / "door_Textures" / "veneer.jpg"), "P6 veneer");

  cache->SetDefaultTexture(oldDefault);
  SetImageFileReader(nullptr);
}

TEST(VRMLExporter, UncreatableFileRaisesAndKeepsNothingHalfWritten) {
  const auto folder = TestFolder();
  TDesigner3D ds;
  // The folder "missing" is not created, so the file cannot be either. The exporter is built
  // outside EXPECT_THROW, so the exception has to come from ExportScene.
  TVRMLExporter exporter((folder / "missing" / "x.wrl").string());
  EXPECT_THROW(exporter.ExportScene(&ds), EFCreateError);
}

} // namespace
} // namespace orv::quelvin
