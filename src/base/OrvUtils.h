// Program-wide helpers of the settings unit: the command-line switch test,
// numbers to and from text with the configured decimals ("DigitsCount"),
// the display text of a variant value and of material names, and the calls
// into the sibling libraries Estimate, Stoverk and Mebrin.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/MaterialDB.h"
#include "base/OrvelConnection.h"
#include "formats/Variants.h"

namespace orv {

// The program's command-line parameters, from the first on (read from the
// system unless set).
std::vector<std::string> CommandLineParams();
void SetCommandLineParams(std::vector<std::string> params);

// True when a parameter is "/" followed by the name, without regard to case.
bool IsCmdLineSwitch(const std::string& name);
bool IsCmdLineSwitch(const std::string& name, const std::vector<std::string>& params);

// The "DigitsCount" of the settings (3 without a settings object), limited
// to 0..20.
int DisplayDigits();
// The value rounded to `digits` decimals (halves to even) in the general
// number format: up to 15 significant digits, no trailing zeros.
std::string FloatToStrDigits(double value, int digits);
std::string FloatToStrDigits(double value);
// "." and "," both count as the decimal separator; the result is rounded
// like FloatToStrDigits. False for anything that is not one number.
bool TryTextToFloat(const std::string& text, double& value, int digits);
bool TryTextToFloat(const std::string& text, double& value);
double TextToFloatDef(const std::string& text, double def);

// Empty for null; integers as decimals; floats through FloatToStrDigits;
// Booleans as the translated "Да"/"Нет"; the rest as VarToStr.
std::string VariantToText(const TVariant& value);

// "name" CR "article": with "MaterialNameWithArticul" on (the default) the
// display name with the article, else the name alone.
std::string MaterialCaption(const std::string& storedName);

// ---- the sibling libraries ----
//
// Each library is found in the program folder and bound on the first call;
// a missing library or entry point raises ELibraryLoadError naming it.
// Strings are UTF-8; out strings are written into the caller's buffer.

class IPathInterface;
class TStream;

// The project dialog of a host: asks the user for a project and gives its
// list text (empty: cancelled); the second text is not used.
class IOrvelProjectDialog : public IOrvUnknown {
public:
  virtual void Execute(std::string& listText, uint8_t flag, std::string& second) = 0;
};

// The service a host hands the cost estimate (IEstimate::SetOrvelMaker).
// Its operations in slot order; the path operation of its older base is
// never called by the estimate and is left out.
class IOrvelEstimateInterface : public IOrvUnknown {
public:
  static constexpr const char* IID = "{18FD7A20-E8E7-4788-A396-4EFB47354AEA}";
  // The host's sheet maker (asked for ISheetMaker by its users).
  virtual void GetSheetMaker(IOrvQueryable** maker) = 0;
  virtual void GetProjectDialog(IOrvelProjectDialog** dialog) = 0;
  // The host's folders.
  virtual void GetPathMaker(std::shared_ptr<IPathInterface>& paths) = 0;
  // A ".b3d" model stream of a drawing file written into stream; false
  // when the drawing cannot be converted.
  virtual bool ConvertLDWToStream(const char* fileName, TStream* stream) = 0;
  // The bytes of a recorded picture of the product (empty for none).
  virtual void GetProductPicture(const char* article, std::vector<uint8_t>& picture) = 0;
};

// The cost estimate's interface object (RunEstimate), operations in slot
// order. Texts are UTF-8; out texts are written into the caller's string
// (as the path interface does).
class IEstimate : public IOrvUnknown {
public:
  static constexpr const char* IID = "{B1241770-9D9B-4896-A159-34E0943D8F2F}";
  // Copies the whole stream (from its start, whatever its position).
  virtual void SetModelStream(TStream* stream) = 0;
  virtual void LoadFileProject(const char* fileName) = 0;
  // The estimate window; true when an estimate was written back.
  virtual bool ShowForm() = 0;
  virtual void FreeData() = 0;
  virtual bool ShowTableOper() = 0;
  // The sheet of the operations of the product of that article (null for
  // none).
  virtual void GetOperationTable(const char* article, IOrvQueryable** sheet) = 0;
  // The order price of a ".b3d" model without a window; 0 without a base.
  virtual double GetPriceModel3D(TStream* stream) = 0;
  virtual bool ShowFormOpenBase(std::string& pathBase) = 0;
  virtual void GetDBNameForConnect(std::string& name) = 0;
  virtual void GetPathToBase(std::string& path) = 0;
  virtual void GetEstimateData(std::string& data) = 0;
  // The host's service: the object its query for IOrvelEstimateInterface
  // gave (anything else is taken as none).
  virtual void SetOrvelMaker(IOrvUnknown* maker) = 0;
  virtual void GetPartnerSoftData(TStream* stream, std::string& xml) = 0;
  virtual void GetPartnerSoftDataOper(TStream* stream, std::string& xml) = 0;
};
// The materials library's interface object. Its own operations in slot
// order: the used sheet-materials list (FurnDB), the used edge-facings list
// (ButtDB), the two choosers, the texture parameters (read and write), the
// sheet data of a material, the textures folder. Texts are UTF-8; a
// material is named by its stored name ("name" CR "article"). The later
// slots answer empty unless a library implements them.
class IMebrinDll : public IOrvUnknown {
public:
  virtual void GetMaterialBase(IMebrinerialBase** base) = 0;      // FurnDB
  virtual void GetButtMaterialBase(IButtMaterialBase** base) = 0; // ButtDB
  // The material chooser of the materials base: the chosen material's
  // stored name into the buffer (zero-terminated, cut to its size); its
  // length, 0 when nothing was chosen.
  virtual int32_t SelectBaseMaterial(char* name, int32_t nameSize) {
    if (name && nameSize > 0) name[0] = 0;
    return 0;
  }
  // The groove chooser: a groove parameter's name, as SelectBaseMaterial.
  virtual int32_t GetNameGroove(char* name, int32_t nameSize) {
    if (name && nameSize > 0) name[0] = 0;
    return 0;
  }
  // The texture parameters of a stored material name: an XML text into the
  // buffer, zero-terminated when it fits; its full length, 0 when the
  // material is unknown. A length not below bufferSize asks for a larger
  // buffer.
  virtual int32_t GetTextureParams(const char* materialName, char* xml, int32_t bufferSize) {
    if (xml && bufferSize > 0) xml[0] = 0;
    return 0;
  }
  // Stores the texture parameters (the XML of GetTextureParams).
  virtual void SetTextureParams(const char* /*materialName*/, const char* /*xml*/) {}
  // The sheet data of a material (defaults when unknown); left empty when
  // the library gives none.
  virtual void GetMaterialInfo(const char* /*materialName*/, IMebrinerialInfo** info) {
    if (info) *info = nullptr;
  }
  virtual void SetFolderTexture(const char* /*folder*/) {}

  TIntf<IMebrinerialBase> FurnDB() {
    TIntf<IMebrinerialBase> b;
    GetMaterialBase(b.Out());
    return b;
  }
  TIntf<IButtMaterialBase> ButtDB() {
    TIntf<IButtMaterialBase> b;
    GetButtMaterialBase(b.Out());
    return b;
  }
};

// The entry points (extern "C").
extern "C" {
using TRunEstimateProc = void (*)(IEstimate** intf, const char* dirSetting, const char* dirTexture,
                                  const char* language, void* appHandle);
using TInitMebrinDllProc = void (*)(IMebrinDll** intf, const char* folderSetting, const char* dirTexture,
                                    const char* language, void* appHandle);
using TShowFormOpenBaseProc = int32_t (*)(const char* folderSetting, const char* language, void* appHandle,
                                          char* pathBase, int32_t pathBaseSize);
using TGetCutNameProc = void (*)(char* name, int32_t nameSize, const char* folderSetting, const char* language,
                                 void* appHandle);
}

// Finds an entry point of a library ("Estimate", "Stoverk", "Mebrin").
using TLibraryResolver = std::function<void*(const std::string& library, const std::string& procedure)>;
// Replaces how entry points are found (tests); an empty resolver restores
// the libraries of the program folder. Returns the previous one.
TLibraryResolver SetLibraryResolver(TLibraryResolver resolver);

// The main window handed to the libraries (their windows are modal to it).
void SetApplicationHandle(void* handle);

void RunEstimateModule(TIntf<IEstimate>& estimate);
// The interface is obtained once per process and cached.
void GetMebrinDll(TIntf<IMebrinDll>& dll);
void GetMebrinerialBase(TIntf<IMebrinerialBase>& base);
void GetButtMaterialBase(TIntf<IButtMaterialBase>& base);
// Releases the cached interface (at the end of the program).
void ReleaseMebrinDll();
// The materials library's hardware chooser: the stored name, "" when
// nothing was chosen.
std::string SelectBaseHardware();
// The materials library's texture parameters of a stored material name (an
// XML text), "" when it knows none.
std::string GetMaterialTextureParams(const std::string& materialName);
bool ShowMaterialBaseForm(std::string& pathBase);
std::string GetCutNameFromBase();

// A new settings interface of the kernel library from its entry point
// "InitOrvel" of "Korvanel", found like the other entry points (the library
// is loaded on the first call; ELibraryLoadError when it or the entry point
// is missing); intf is left empty when the library hands out none. Callers
// keep the interface they got (TBaseOption does) instead of asking again.
void GetOrvelInterface(TIntf<IOrvelInterface>& intf);

} // namespace orv
