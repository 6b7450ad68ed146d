/*
 * Builds the whole scene as text in memory and writes it with a single call at the end. The object
 * tree is walked recursively: each visible object becomes a Transform, a mesh splits its triangle
 * lists by material into shapes, and a shape whose material is not shown by colour also pulls in a
 * picture. Pictures go to disk during the walk, so they are there before the scene file that
 * refers to them. The text and the set of used names are shared by all the steps and reset at the
 * start of an export, while the ignored classes persist from one export to the next.
 */
#include "quelvin/VRMLExporter.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "geometry/Geometry3D.Matrix.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.Triangles.h"
#include "platform/BmpFile.h"
#include "platform/FileUtils.h"
#include "view3d/OpenGLRender.Textures.h"

namespace orv::quelvin {

namespace {

struct TTranslit {
  char32_t Char;
  const char* Text;
};

// The Cyrillic letters and the separators of a node name.
constexpr TTranslit Transliteration[] = {
    {U'а', "a"},  {U'б', "b"},  {U'в', "v"},    {U'г', "g"},    {U'д', "d"}, {U'е', "e"}, {U'ё', "yo"}, {U'ж', "zh"},
    {U'з', "z"},  {U'и', "i"},  {U'й', "y"},    {U'к', "k"},    {U'л', "l"}, {U'м', "m"}, {U'н', "n"},  {U'о', "o"},
    {U'п', "p"},  {U'р', "r"},  {U'с', "s"},    {U'т', "t"},    {U'у', "u"}, {U'ф', "f"}, {U'х', "kh"}, {U'ц', "ts"},
    {U'ч', "ch"}, {U'ш', "sh"}, {U'щ', "shch"}, {U'ь', "_"},    {U'ы', "y"}, {U'ъ', "_"}, {U'э', "e"},  {U'ю', "yu"},
    {U'я', "ya"}, {U'А', "A"},  {U'Б', "B"},    {U'В', "V"},    {U'Г', "G"}, {U'Д', "D"}, {U'Е', "E"},  {U'Ё', "Yo"},
    {U'Ж', "Zh"}, {U'З', "Z"},  {U'И', "I"},    {U'Й', "Y"},    {U'К', "K"}, {U'Л', "L"}, {U'М', "M"},  {U'Н', "N"},
    {U'О', "O"},  {U'П', "P"},  {U'Р', "R"},    {U'С', "S"},    {U'Т', "T"}, {U'У', "U"}, {U'Ф', "F"},  {U'Х', "Kh"},
    {U'Ц', "Ts"}, {U'Ч', "Ch"}, {U'Ш', "Sh"},   {U'Щ', "Shch"}, {U'Ь', "_"}, {U'Ы', "Y"}, {U'Ъ', "_"},  {U'Э', "E"},
    {U'Ю', "Yu"}, {U'Я', "Ya"}, {U'\n', "_"},   {U'\r', "_"},   {U'=', "_"}, {U',', "_"}, {U'(', "_"},  {U')', "_"},
};
// 33 letters in two cases plus 6 separators make 72, so a row lost or added by accident stops the
// build.
static_assert(std::size(Transliteration) == 72);

// The next code point of the UTF-8 text and its length in bytes; a byte
// that does not start a valid sequence stands for itself.
char32_t NextChar(const std::string& s, size_t i, size_t& len) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The length test comes first, so a sequence cut off at the end of the string is never read past
  // its last byte.
  auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
  if (b < 0x80) {
    len = 1;
    return b;
  }
  if ((b & 0xE0) == 0xC0 && cont(1)) {
    len = 2;
    // For example the bytes D0 96 give (0x10 << 6) | 0x16 = 0x416, the letter Ж, which the table
    // turns into "Zh".
    return (char32_t(b & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
  }
  if ((b & 0xF0) == 0xE0 && cont(1) && cont(2)) {
    len = 3;
    return (char32_t(b & 0x0F) << 12) | (char32_t(static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) |
           (static_cast<unsigned char>(s[i + 2]) & 0x3F);
  }
  if ((b & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
    len = 4;
    return (char32_t(b & 0x07) << 18) | (char32_t(static_cast<unsigned char>(s[i + 1]) & 0x3F) << 12) |
           (char32_t(static_cast<unsigned char>(s[i + 2]) & 0x3F) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3F);
  }
  // Only one byte is consumed, so decoding resumes at the very next byte and a valid character
  // after a stray byte is kept.
  len = 1;
  return 0xFFFD; // not UTF-8: not allowed in a name either
}

// Line feed and carriage return are not listed here; SafeName replaces them through the table, and
// IsForbidden covers them as well, being below 0x20.
bool IsWhiteSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == 0xA0 || c == 0x2007 || c == 0x202F ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x3000;
}

// Characters VRML never allows in a name.
bool IsForbidden(char32_t c) {
  switch (c) {
  case '"':
  case '#':
  case '\'':
  case ',':
  case '.':
  case '[':
  case '\\':
  case ']':
  case '{':
  case '}':
  case 0x7F:
  case 0xFFFD: return true;
  default: return c < 0x20;
  }
}

std::string Vec(const TVector3d& v) {
  return TVRMLExporter::FormatNumber(v.x) + " " + TVRMLExporter::FormatNumber(v.y) + " " +
         TVRMLExporter::FormatNumber(v.z);
}

} // namespace

TVRMLExporter::TVRMLExporter(std::string fileName) : FFileName(std::move(fileName)) {}

// std::to_chars ignores the locale, so the decimal separator stays a point, which VRML requires.
// At 15 significant digits a sign, a point and an exponent still fit easily in 64 characters,
// which is why the error code is not examined. 128 / 255.0 gives "0.501960784313725".
std::string TVRMLExporter::FormatNumber(double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

// Works on code points rather than bytes, and copies a character without a replacement with all
// its bytes. "Шкаф 2" becomes "Shkaf_2", and "2 ящика" becomes "_2_yashchika". Different object
// names can end up equal here, so uniqueness is left to UniqueName.
std::string TVRMLExporter::SafeName(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    size_t len = 1;
    const char32_t c = NextChar(name, i, len);
    const char* replaced = nullptr;
    if (IsWhiteSpace(c) || IsForbidden(c)) replaced = "_";
    for (const TTranslit& t : Transliteration)
      if (t.Char == c) replaced = t.Text;
    if (replaced)
      out += replaced;
    else
      out.append(name, i, len);
    i += len;
  }
  if (out.empty()) return "Noname";
  // Tested on the finished text, not on the input, because it is the output that must start with a
  // valid character.
  if ((out[0] >= '0' && out[0] <= '9') || out[0] == '+' || out[0] == '-') out.insert(0, "_");
  return out;
}

std::string TVRMLExporter::EncodeUrlName(const std::string& fileName) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : fileName) {
    // The byte has to be unsigned: with a signed char, the bytes of a non-ASCII letter would be
    // negative and the shift below would index outside the digit table. Ж comes out as "%D0%96"
    // and a space as "%20".
    const auto b = static_cast<unsigned char>(ch);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
        b == '_' || b == '~') {
      out += ch;
    } else {
      out += '%';
      out += hex[b >> 4];
      out += hex[b & 15];
    }
  }
  return out;
}

std::string TVRMLExporter::TextureFolder(const std::string& sceneFile) {
  return ChangeFileExt(sceneFile, "") + "_Textures";
}

// Compares after SafeName and records the numbered result too, so a generated name cannot clash
// with a later real one. The names "A", "A" and "A_2" come out as "A", "A_2" and "A_2_2".
std::string TVRMLExporter::UniqueName(const std::string& name) {
  const std::string base = SafeName(name);
  std::string result = base;
  for (int32_t n = 2; FUsedNames.count(result); ++n)
    result = base + "_" + std::to_string(n);
  FUsedNames.insert(result);
  return result;
}

void TVRMLExporter::Line(const std::string& indent, const std::string& text) {
  FText += indent;
  FText += text;
  FText += "\r\n";
}

void TVRMLExporter::ExportScene(TDesigner3D* ds) {
  // Without this reset a second export would append to the first scene and number names that are
  // not repeated in it.
  FText.clear();
  FUsedNames.clear();
  Line("", "#VRML V2.0 utf8");
  Line("", "");
  Line("", "# Produced by Orvel 8.0 exporter, Version 8, Revision 0,1");
  Line("", "# Date: Fri Dec 10 15:12:20 2010");
  Line("", "");
  WriteObject(ds->Model(), "");
  // The file is touched only after the whole walk has succeeded, so an exception on the way leaves
  // an existing scene as it was.
  WriteFileAtomically(FFileName, FText.data(), FText.size());
}

// A hidden object returns before UniqueName is called, so it uses up no name. A parent takes its
// name before its children do, which makes the numbering follow the order of the nodes in the
// file.
void TVRMLExporter::WriteObject(const TObject3D* obj, const std::string& indent) {
  if (!obj->Visible()) return;
  const std::string inner = indent + "  ";
  Line(indent, "DEF " + UniqueName(obj->Name()) + " Transform {");
  Line(inner, "translation " + Vec(obj->Position()));
  TVector3d axis;
  double angle = 0;
  // VRML's rotation field takes an axis and an angle, so the quaternion cannot be written
  // directly.
  QuaternionToAxisAngle(obj->Rotation(), axis, angle);
  Line(inner, "rotation " + Vec(axis) + " " + FormatNumber(angle));
  Line(inner, "children[");
  // An ignored object still gets its Transform and its name, but with an empty children list. The
  // same happens to an object that is neither a list nor a mesh.
  if (!FIgnoredClasses.count(obj->ClassType())) {
    if (auto* list = dynamic_cast<const T3DObjectList*>(obj)) {
      for (int32_t i = 0; i < list->Count(); ++i)
        WriteObject(list->Objects(i), inner + "  ");
    } else if (auto* mesh = dynamic_cast<const TTriMesh*>(obj)) {
      WriteMesh(mesh, inner + "  ");
    }
  }
  Line(inner, "]");
  Line(inner, "}");
}

void TVRMLExporter::WriteMesh(const TTriMesh* mesh, const std::string& indent) {
  std::error_code ec;
  // The error is dropped on purpose of the call's form: if the folder cannot be made, the scene is
  // still written. This runs for each mesh, and creating a folder that exists is not an error.
  std::filesystem::create_directories(TextureFolder(FFileName), ec);
  std::vector<const TTriangleList*> rest;
  for (int32_t i = 0; i < mesh->TriListsCount(); ++i) {
    const TTriangleList* list = mesh->TriLists(i);
    // With mesh material M and lists carrying K, M and none, K gets a shape of its own first, then
    // one shape with M holds the other two lists.
    if (list->Material() && list->Material() != mesh->Material())
      WriteShape(list->Material(), {list}, indent);
    else
      rest.push_back(list);
  }
  WriteShape(mesh->Material(), rest, indent);
}

void TVRMLExporter::WriteTexture(const TMaterial* material, const std::string& indent) {
  // The picture the view shows the material with: its own when it reads,
  // else the renderer's default picture, else the built-in one.
  const std::string folder = TextureFolder(FFileName);
  // The picture is decoded into this bitmap only to prove that it can be read; what reaches the
  // folder is an unchanged copy of the file.
  TGLBitmap probe;
  const auto readable = [&probe](const std::string& file) {
    return !file.empty() && FileExists(file) && ReadImageFile(file, probe);
  };
  std::string source = material->Path();
  if (!readable(source)) {
    const std::string fallback = TGLTextureCache::Instance()->DefaultTexture();
    source = readable(fallback) ? fallback : std::string();
  }
  const std::string fileName = source.empty() ? std::string(BuiltInTextureName) : ExtractFileName(source);
  const std::string target = IncludeTrailingPathDelimiter(folder) + fileName;
  // Only pictures are copied, so that a model cannot place any other local
  // file beside a scene that is handed on; a picture there stays.
  if (!FileExists(target)) {
    // A failed copy is ignored like a failed write below: the url is still written and the export
    // goes on.
    std::error_code ec;
    if (!source.empty()) {
      std::filesystem::copy_file(source, target, ec);
    } else {
      const TGLBitmap picture = TGLTexture::SourcePicture(std::string(), std::string());
      TBmpImage image;
      image.Width = picture.Width;
      image.Height = picture.Height;
      image.Pixels.reserve(picture.Pixels.size() / 3);
      // Packs three bytes into one pixel with the first in the highest place: 1, 2, 3 gives
      // 0x010203. The test on k + 2 leaves out an incomplete group at the end.
      for (size_t k = 0; k + 2 < picture.Pixels.size(); k += 3)
        image.Pixels.push_back(uint32_t(picture.Pixels[k]) << 16 | uint32_t(picture.Pixels[k + 1]) << 8 |
                               picture.Pixels[k + 2]);
      const std::vector<uint8_t> bytes = WriteBmp(image);
      try {
        WriteFileAtomically(target, bytes.data(), bytes.size());
      } catch (const std::exception&) {
        // a picture that cannot be written leaves the reference alone
      }
    }
  }
  Line(indent, "texture ImageTexture {");
  // The address is relative, so the scene and its folder can be moved together. The two parts are
  // encoded separately because EncodeUrlName would turn the slash into "%2F". "Room 1.wrl" with
  // "oak.bmp" gives "Room%201_Textures/oak.bmp".
  Line(indent + "  ", "url \"" + EncodeUrlName(ExtractFileName(folder)) + "/" + EncodeUrlName(fileName) + "\"");
  Line(indent + "  ", "repeatS TRUE");
  Line(indent + "  ", "repeatT TRUE");
  Line(indent, "}");
}

// Gathers the triangles of all the lists into one face set. Vertices are not shared: each triangle
// writes three points and three normals of its own, so the index lists are plain runs of numbers.
void TVRMLExporter::WriteShape(const TMaterial* material, const std::vector<const TTriangleList*>& lists,
                               const std::string& indent) {
  std::vector<const T3DTriangle*> triangles;
  for (const TTriangleList* list : lists)
    for (int32_t k = 0; k < list->Count(); ++k)
      triangles.push_back(list->Triangles(k));
  // Happens for instance when every list of a mesh has its own material, which leaves nothing for
  // the mesh's own shape.
  if (triangles.empty()) return;
  // A mesh without material shows the defaults of a new material.
  static const TMaterial fallback("");
  // From here on the pointer is never null, and its address tells further down whether the mesh
  // came without a material.
  if (!material) material = &fallback;

  const std::string i2 = indent + "  ", i4 = i2 + "  ", i6 = i4 + "  ";
  Line(indent, "Shape {");
  Line(i2, "appearance Appearance {");
  Line(i4, "material Material {");
  // The lowest byte is red, then green, then blue: 0x0080FF is written as "1 0.501960784313725 0".
  const TColor c = material->DiffuseColor();
  Line(i6, "diffuseColor " + FormatNumber((c & 0xFF) / 255.0) + " " + FormatNumber(((c >> 8) & 0xFF) / 255.0) + " " +
               FormatNumber(((c >> 16) & 0xFF) / 255.0));
  Line(i6, "ambientIntensity 1");
  Line(i6, "transparency " + FormatNumber(static_cast<double>(material->TransparentValue())));
  Line(i4, "}");
  // A material not shown in its colour is textured in the view, with its
  // own picture or the renderer's default one; a mesh without material is
  // drawn in the fallback's colour.
  if (material != &fallback && !material->ColorUse()) WriteTexture(material, i4);
  Line(i2, "}");
  Line(i2, "geometry IndexedFaceSet {");
  Line(i4, "ccw TRUE");
  // "solid TRUE" lets a VRML browser skip back faces, so together with "ccw TRUE" the vertices
  // must run counterclockwise as seen from outside.
  Line(i4, "solid TRUE");
  const size_t n = triangles.size();
  Line(i4, "coord Coordinate { point [");
  for (size_t k = 0; k < n; ++k) {
    const T3DTriangle* t = triangles[k];
    Line(i6, Vec(t->Vertex1) + ", " + Vec(t->Vertex2) + ", " + Vec(t->Vertex3) + (k + 1 < n ? "," : "]"));
  }
  Line(i4, "}");
  Line(i4, "normal Normal { vector [");
  for (size_t k = 0; k < n; ++k) {
    const T3DTriangle* t = triangles[k];
    // The comma before the closing bracket is valid, since VRML treats commas as white space.
    Line(i6, Vec(t->Normal1) + ", " + Vec(t->Normal2) + ", " + Vec(t->Normal3) + (k + 1 < n ? "," : ",]"));
  }
  Line(i4, "}");
  Line(i4, "normalPerVertex TRUE");
  // Triangle k owns the entries 3k to 3k + 2, and -1 ends a face: two triangles give "0, 1, 2,
  // -1," and "3, 4, 5, -1". Points and normals are written in the same order above, so one pattern
  // serves both lists.
  auto indices = [&](const char* head, const char* last) {
    Line(i4, head);
    for (size_t k = 0; k < n; ++k) {
      const std::string a = std::to_string(3 * k), b = std::to_string(3 * k + 1), d = std::to_string(3 * k + 2);
      Line(i6, a + ", " + b + ", " + d + ", -1" + (k + 1 < n ? "," : last));
    }
  };
  indices("coordIndex [", "]");
  indices("normalIndex [", ",]");
  Line(i2, "}");
  Line(indent, "}");
}

} // namespace orv::quelvin
