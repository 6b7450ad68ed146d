/*
 * Runs an embeddable 3D view with one current tool and one model. A tool is created with the
 * options and the undo history, so the constructor makes those before it starts the default tool;
 * a tool that finishes gives way to the default one again. LoadStream and OpenStream both read
 * through ReadDocument, and OpenFile adds the opening of the file and the reasons for its failure.
 * Saving fills a file object step by step and then writes it to the stream.
 */
#include "view3d/qt/Control3D.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QImage>

#include <filesystem>

#include "base/LibManager.h"
#include "base/Localization.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "kernel/DebugLog.h"
#include "kernel/Kernel3D.h"
#include "view3d/ActionDataStorage.h"
#include "view3d/ActionOptions.h"
#include "view3d/FileFormat3DImport.h"
#include "view3d/ModelDocument.h"
#include "view3d/UndoRedo3D.h"

namespace orv {

TControl3D::TControl3D(QWidget* parent) : TGLControl(parent) {
  RegisterPersistentClasses();
  RegisterQtThumbnailDecoder();
  DS()->SetLineSmooth(false);
  DS()->SetCoordinateSystemVisible(false);
  FArticle = TFurnArticle::Create(DS());
  FWriteThumbnail = true;
  DS()->SetModelAccuracy(0.1);
  FStorage = std::make_unique<TActionDataStorage>();
  // A virtual call made in a constructor reaches this class's version, so an override in a derived
  // class takes no part here.
  FActionOptions = CreateActionOptions();
  FActionOptions->SetMiddleButtonChangeView(true);
  FActionOptions->SetGridEnabled(false);
  FActionOptions->OnPopupMenu = [this](int32_t x, int32_t y) { return ShowContextMenu(x, y); };
  FUndo = std::make_unique<TUndo3D>(DS());
  Background()->SetMode(bmFillColor);
  SetDefaultAction();
}

TControl3D::~TControl3D() {
  FArticle.reset();
  // The tool goes while the history and options it was created with still exist; the storage
  // outlives the options built on it.
  SetActionClass(nullptr);
  FUndo.reset();
  FActionOptions.reset();
  FStorage.reset();
}

std::unique_ptr<TActionOptions> TControl3D::CreateActionOptions() {
  return std::make_unique<TActionOptions>(DS(), FStorage.get());
}

std::unique_ptr<TXBS3DFile> TControl3D::CreateFileObject() {
  if (FDefaultReaderWriter) return FDefaultReaderWriter(DS());
  return std::make_unique<TXBS3DFile>(DS());
}

bool TControl3D::ShowContextMenu(int32_t x, int32_t y) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(x, y), mapToGlobal(QPoint(x, y)));
  QCoreApplication::sendEvent(this, &event);
  return true;
}

// ---- Tools ----

void TControl3D::FreeCurAction() {
  // The view lets go of the tool before it is freed, so no input reaches a dead object. With the
  // finish handler removed too, freeing the tool cannot start the default one through
  // ActionFinished.
  SetAction(nullptr);
  if (TBaseAction* action = FCurAction) {
    FCurAction = nullptr;
    action->SetOnFinish(nullptr);
    TBaseAction::Free(action);
  }
}

void TControl3D::SetActionClass(const TActionClass* value) {
  try {
    FreeCurAction();
    if (!value) return;
    TBaseAction* action = value->Create(this, FParams, FActionOptions.get(), FUndo.get());
    FCurAction = action;
    SetAction(action);
    action->SetOnFinish([this](TBaseAction* sender) { ActionFinished(sender); });
    DS()->Repaint();
  } catch (...) {
    // The default tool itself failing is not retried (it would fail again).
    if (value && value != FDefaultActionClass) SetDefaultAction();
    throw;
  }
}

void TControl3D::SetDefaultAction() {
  SetActionClass(FDefaultActionClass);
}

void TControl3D::ActionFinished(TBaseAction* action) {
  // The finished tool is freed after its own finish call has unwound.
  if (action == FCurAction) {
    SetAction(nullptr);
    FCurAction = nullptr;
    action->SetOnFinish(nullptr);
    TBaseAction::Free(action);
  }
  SetDefaultAction();
  DS()->Repaint();
}

// ---- Documents ----

bool TControl3D::LoadStream(TStream& stream, T3DObjectList* dest) {
  try {
    ReadDocument(stream, dest, {});
    return true;
  } catch (...) {
    return false;
  }
}

void TControl3D::ReadDocument(TStream& stream, T3DObjectList* dest, std::function<void()> beforeLoad) {
  TModelDocumentHooks hooks;
  hooks.MakeFile = [this] { return CreateFileObject(); };
  hooks.AfterLoad = [this](TXBS3DFile& file) { AfterLoadFile(&file); };
  hooks.BeforeLoad = std::move(beforeLoad);
  // The estimate data and the furniture flag change only when the load returns; an exception
  // leaves both as they were.
  FEstimateData = LoadModelDocument(stream, *DS(), dest, *FArticle, dest == Model(), hooks);
  FFurnitureModel = true;
}

namespace {

// Whether the stream begins as a model document does (the ".b3d" mark, the
// packed or the plain XML form); the position stays.
bool LooksLikeModelDocument(TStream& stream) {
  const int64_t at = stream.Position();
  char head[4] = {};
  const int64_t got = stream.Read(head, sizeof(head));
  stream.SetPosition(at);
  if (got < 1) return false;
  // Only the bytes really read are compared, so a short stream is judged by what it has: "OV"
  // alone matches nothing, while a single "<" is enough.
  const std::string text(head, static_cast<size_t>(got));
  return text.rfind("OV8", 0) == 0 || text[0] == '<' || text.rfind("\xEF\xBB\xBF", 0) == 0;
}

} // namespace

bool TControl3D::OpenStream(TStream& stream, std::string* reason) {
  // Tested before reading moves the stream, and used only to word a failure: a recognised start
  // that cannot be read is Damaged, any other is UnsupportedFormat.
  const bool model = LooksLikeModelDocument(stream);
  bool cleared = false;
  try {
    ReadDocument(stream, Model(), [this, &cleared] {
      ClearModel();
      cleared = true;
    });
  } catch (...) {
    // The user reads the program's own reason; the reader's words go to
    // the debug log.
    std::string detail = "unknown error";
    // Rethrowing inside the handler recovers the text of a standard exception; any other type
    // leaves the default words.
    try {
      throw;
    } catch (const std::exception& e) {
      detail = e.what();
    } catch (...) {
    }
    WriteDebugLog("Reading a model document failed: " + detail);
    if (reason)
      *reason =
          TranslateStr(ImportFailureReason(model ? T3DImportFailure::Damaged : T3DImportFailure::UnsupportedFormat));
    // Once cleared, the model holds at most what was read before the error and is built in that
    // state. Otherwise the shown model was not replaced and needs no build.
    if (cleared) Model()->Build();
    return false;
  }
  Model()->Build();
  return true;
}

bool TControl3D::OpenFile(const std::string& fileName, std::string* reason) {
  std::unique_ptr<TStream> stream;
  try {
    stream = GetLibManager().OpenFileStream(fileName, fmOpenRead);
  } catch (const std::exception& e) {
    WriteDebugLog("Opening " + fileName + " failed: " + e.what());
    // With an error code, exists() returns false instead of throwing, so a path that cannot be
    // tested counts as not found.
    std::error_code error;
    if (reason)
      *reason = TranslateStr(ImportFailureReason(
          std::filesystem::exists(fileName, error) ? T3DImportFailure::CannotOpen : T3DImportFailure::NotFound));
    return false;
  }
  // Answered here because the format test would report an empty stream as an unsupported format.
  if (stream->Size() == 0) {
    if (reason) *reason = TranslateStr(ImportFailureReason(T3DImportFailure::Empty));
    return false;
  }
  return OpenStream(*stream, reason);
}

void TControl3D::SaveStream(TStream& stream, bool selection) {
  std::unique_ptr<TXBS3DFile> file = CreateFileObject();
  file->WriteHeader();
  if (FWriteThumbnail) WritePreview(file->ThumbnailNode(), selection, -1, -1);
  WriteModelDocument(*file, *DS(), *FArticle, FEstimateData, selection);
  // The hook runs when the document is complete but not yet written, so what it adds to the file
  // object is still saved.
  BeforeSaveFile(file.get());
  file->SaveToStream(stream);
}

void TControl3D::SaveFile(const std::string& fileName) {
  // The library manager writes the document in full before it replaces
  // the file (or the library member).
  GetLibManager().WriteFile(fileName, [this](TStream& stream) { SaveStream(stream, false); });
}

void TControl3D::ClearModel() {
  Model()->Clear();
  Model()->Temp()->Clear();
  DS()->UIDGen()->ResetCounter();
  DS()->Repaint();
}

void TControl3D::ViewAll() {
  DS()->ViewAll(-1, false);
}

TProjection3d TControl3D::Projection() const {
  return DS()->Camera()->Projection();
}

void TControl3D::SetProjection(TProjection3d value) {
  DS()->Camera()->SetProjection(value);
}

// ---- Thumbnails ----

void RegisterQtThumbnailDecoder() {
  SetPNGDecoder([](const std::vector<uint8_t>& png, TPictureBitmap& bitmap) {
    QImage image;
    if (!image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG")) return false;
    // The loop below relies on three bytes a pixel, whatever form the PNG had. Rows are fetched
    // singly because QImage pads them to four bytes: five pixels are 15 bytes but take 16.
    image = image.convertToFormat(QImage::Format_RGB888);
    bitmap.SetSize(image.width(), image.height());
    for (int32_t y = 0; y < image.height(); ++y) {
      const uchar* src = image.constScanLine(y);
      uint8_t* dst = bitmap.ScanLine(y);
      for (int32_t x = 0; x < image.width(); ++x) {
        // QImage stores red first and the bitmap blue first, so the source bytes 10, 20, 30 become
        // 30, 20, 10.
        dst[x * 3] = src[x * 3 + 2];
        dst[x * 3 + 1] = src[x * 3 + 1];
        dst[x * 3 + 2] = src[x * 3];
      }
    }
    return true;
  });
}

} // namespace orv
