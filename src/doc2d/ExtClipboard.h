// The program's own clipboard formats: 2D fragments of drawings and 3D
// objects of models, copied between windows and between running programs
// of the suite.
//
// "Orvel FRW" data ("application/x-orvel-frw"), little-endian:
//   base point      Pnt (two Doubles): the current insertion point
//   furniture flag  Boolean (one byte): panels (20) or assemblies (30) held
//   3D base point   Pnt3: the base point on plane 0, (0, y, x)
//   scale           Double: TekMstb
//   elements        the element records of the drawing files, 6-byte
//                   record headers (version 81), no head, no end record
// "Orvel 3d objects" ("application/x-orvel-3d-objects"): an XBS model
// document (the 3D side, doc2d/forms/ExtClipboard3D.h).
//
// Clipboard data comes from any program: fragments are read with the
// checked record reader, so damaged data gives "Ошибка в структуре файла"
// in TekSoobsh and nothing pasted. Clipboard failures raise EClipboardError
// ("Can not get clipboard data", "Can not get access to clipboard data");
// every public operation shows them as "Ошибка буфера обмена Windows: %s"
// and answers false, leaving the clipboard as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw2d/TypebufOkn.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"

namespace orv {

class T2DElemList;

inline constexpr const char* ClipboardFormatFRWName = "Orvel FRW";
inline constexpr const char* ClipboardFormat3DName = "Orvel 3d objects";
inline constexpr const char* MimeTypeFRW = "application/x-orvel-frw";
inline constexpr const char* MimeType3D = "application/x-orvel-3d-objects";
inline constexpr const char* ClipboardNoDataText = "Can not get clipboard data";
inline constexpr const char* ClipboardNoAccessText = "Can not get access to clipboard data";
inline constexpr const char* ClipboardErrorText = "Ошибка буфера обмена Windows: %s";

class EClipboardError : public Exception {
public:
  using Exception::Exception;
};

// The system clipboard as the program sees it: data by MIME type. The Qt
// side registers QClipboard; the default keeps the data in the process.
class IClipboard2D {
public:
  virtual ~IClipboard2D() = default;
  virtual bool HasFormat(const std::string& mime) = 0;
  // The data of the format; false when there is none. Raises
  // EClipboardError when the clipboard cannot be reached.
  virtual bool GetData(const std::string& mime, std::vector<uint8_t>& data) = 0;
  // Replaces the clipboard's content by the data under the format.
  virtual void SetData(const std::string& mime, const std::vector<uint8_t>& data) = 0;
};

// A clipboard inside the process (the default, and the tests').
class TMemoryClipboard2D : public IClipboard2D {
public:
  bool HasFormat(const std::string& mime) override { return !FMime.empty() && FMime == mime; }
  bool GetData(const std::string& mime, std::vector<uint8_t>& data) override;
  void SetData(const std::string& mime, const std::vector<uint8_t>& data) override;
  void Clear() {
    FMime.clear();
    FData.clear();
  }
  const std::string& Mime() const { return FMime; }
  const std::vector<uint8_t>& Data() const { return FData; }

private:
  std::string FMime;
  std::vector<uint8_t> FData;
};

IClipboard2D& Clipboard2D();
// Registers the clipboard (not owned; null: the process's own); returns
// the previous one (null for the default).
IClipboard2D* SetClipboard2D(IClipboard2D* clipboard);

// The registered formats: the MIME type of each name ("" for 0).
const std::string& ClipboardFormatFRW();
const std::string& ClipboardFormat3D();

class TExtClipboard {
public:
  TExtClipboard() = default;
  ~TExtClipboard();
  TExtClipboard(const TExtClipboard&) = delete;
  TExtClipboard& operator=(const TExtClipboard&) = delete;

  bool Is3DAvailable();
  bool IsFRWAvailable();
  bool Is2DAvailable() { return IsFRWAvailable(); }
  bool IsFRWor3DAvailable() { return IsFRWAvailable() || Is3DAvailable(); }

  // False for an empty list, and when writing failed (nothing handed over).
  bool SaveObjectsFRW(TOblBufer* AOblBufer);
  // True when the fragment was read without an error; on an error the
  // list is left empty and TekSoobsh tells why.
  bool LoadObjectsFRW(TOblBufer* AOblBufer);
  bool SaveObjects2D(const T2DElemList& Root);
  bool LoadObjects2D(T2DElemList& Root);

  // Hands FClipData over under the format (nothing for "" or no data),
  // then frees it.
  void PutClipData(const std::string& format);
  // A fresh FClipData holding the clipboard's data of the format.
  void FetchClipData(const std::string& format);
  static void ShowClipboardError(const std::exception& e);

  TMemoryStream* ClipData() { return FClipData.get(); }
  void NewClipData() { FClipData = std::make_unique<TMemoryStream>(); }
  void DiscardClipData() { FClipData.reset(); }

private:
  std::unique_ptr<TMemoryStream> FClipData;
};

} // namespace orv
