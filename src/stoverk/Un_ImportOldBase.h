// Conversion of the older file price base (a folder with "BazaGrupp.dat",
// "BazaForm.dat", "OrvCenaM60.dat", "OrvCenaO60.dat" and "OrvCenaD60.dat")
// into a materials base: units, classes, the hour price, output forms,
// groups, materials with their sizes, operations, cost items, attendant
// links and the texture parameters of the materials a texture list names.
//
// The base files are read with the price base's own classes and left as
// they are; the numbers the new base needs (row ids of groups and records,
// parent ids, material types of groups, unit and class ids) live in the
// import's own tables. Every row is inserted through a prepared statement
// with bound values and returns its key; a key that differs from the number
// the links use fails the conversion instead of linking wrong rows.
//
// What the old data could not carry over as it was is fixed and noted:
//   - an attendant link that closes a cycle of attendants (an item that
//     would bring itself again) is dropped: "Удалено сопутствие, замыкающее
//     цикл: %s -> %s" (owner, attendant);
//   - a text longer than its column is cut to it: "Текст сокращен до %d
//     символов: %s" (the column's length, the text as it was);
//   - the same attendant twice in one list is kept once (silently: the
//     base allows one link of a pair).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stoverk/Un_ExtEmptyBase.h"

namespace stoverk {

// Texture parameters of one material of a texture list.
struct TImportTexture {
  std::string Name; // the material name it is matched by
  std::string Path; // the texture picture, as stored in PARAM_TEXTURE
  int32_t DiffuseColor = 65280;
  bool ColorUse = false, Stretch = false, Retry = false;
  double AmbientLight = 0.5, Mirror = 0, Transparent = 0, Shiness = 64, Bright = 0.7;
  double TexDX = 0, TexDY = 0, TexSX = 1000, TexSY = 1000, Angle = 0;
};

// The texture parameters of the materials of a materials XML file, read as
// the texture material list reads it (TTPMaterialList.LoadFromFileXml of
// Un_TPMaterial.h with the texture folder); none for a file that cannot be
// read or parsed.
std::vector<TImportTexture> LoadTextureList(const std::string& fileName, const std::string& folderTexture);

// Reads the texture list of a materials XML file with the texture folder
// (LoadTextureList unless another is set; an empty one imports no texture
// parameters). Returns the previous loader.
using TTextureListLoader =
    std::function<std::vector<TImportTexture>(const std::string& fileName, const std::string& folderTexture)>;
TTextureListLoader SetTextureListLoader(TTextureListLoader loader);

struct TImportOldBaseParams {
  std::string OldBaseFolder;
  std::string TextureFolder;
  std::string TextureFile; // empty or missing: no texture parameters
  std::string NewBaseFile;
  std::string ClientLibrary; // accepted for the callers; the engine is the platform's
  std::string Language;
  double HourPrice = 0;
};

struct TImportOldBaseResult {
  bool Ok = false;
  // The failure's message (empty when the base creation failed, which has
  // shown its own).
  std::string Error;
  // What was fixed on the way (see the top of this file).
  std::vector<std::string> Notes;
};

// The reading part of the conversion, without a base: the folder's files
// read, numbered and linked, the attendant cycles broken. The notes made
// on the way; the folder's errors raise as in the conversion.
std::vector<std::string> ReadOldBaseFolder(const TImportOldBaseParams& params);

// The conversion without any message; the cursor and the connection are
// released on every path.
TImportOldBaseResult RunImportOldBase(const TImportOldBaseParams& params);

// RunImportOldBase; a failure is shown in an information box as
// "Ошибка при конвертации:", a line break and the message. Notes are
// returned to the caller. Nonzero on success.
int32_t ImportOldBaseWithNotes(const TImportOldBaseParams& params, std::vector<std::string>& notes);

// The export: ImportOldBaseWithNotes, the notes of a successful conversion
// shown in one information box after "Конвертация завершена с
// исправлениями:".
int32_t ImportOldBase(const TImportOldBaseParams& params);

// The statement texts of the import's inserts (for the benchmark, which
// runs the same statements on plain arrays).
namespace import_sql {
extern const char* const Measure;
extern const char* const GroupMaterial;
extern const char* const Material;
extern const char* const MaterialEdge;
extern const char* const MaterialSheet;
extern const char* const LinkMaterialClass;
extern const char* const GroupOperation;
extern const char* const Operation;
extern const char* const LinkOperationClass;
extern const char* const GroupCosts;
extern const char* const Costs;
extern const char* const LinkCostsClass;
extern const char* const AttendMatMat;
extern const char* const AttendOperMat;
extern const char* const AttendMatOper;
extern const char* const AttendOperOper;
extern const char* const ParamTexture;
} // namespace import_sql

} // namespace stoverk
