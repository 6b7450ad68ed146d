// The typed reader and writer of the older flat record formats over a file
// that they open themselves: a plain file, or a member of a furniture
// library named by the library's path, two backslashes and the path inside
// it ("kitchen.bln\\Кухня\a.dat"), through the global library manager.
//
// Opening a missing plain file raises EFOpenError; a missing library
// "Библиотека %s не найдена" and a missing member "Неправильно указан путь в
// библиотеке" (ELibraryError).
#pragma once

#include <memory>
#include <string>

#include "formats/OvStreamWrapper.h"
#include "platform/Classes.h"

namespace orv {

class TOvFileReader : public TOvStreamWrapper {
public:
  // Opens the file or library member for reading; the reader owns the
  // stream (and so keeps the member's library open while it lives).
  explicit TOvFileReader(const std::string& FileName);
  // Wraps a given stream, not owned.
  explicit TOvFileReader(TStream* AStream) : TOvStreamWrapper(AStream) {}

  // A message slot that the format readers fill to report what went wrong;
  // the reader itself never sets it.
  const std::string& ReadError() const { return FReadError; }
  void SetReadError(const std::string& Value) { FReadError = Value; }

private:
  std::unique_ptr<TStream> FFileStream;
  std::string FReadError;
};

// The bytes written to a file writer are collected in memory; Commit writes
// them: a plain file atomically (an existing file is replaced only when the
// whole new one is written), a library member through its library, which is
// then saved. A writer destroyed without Commit leaves the file as it was.
class TOvFileWriter : public TOvStreamWrapper {
public:
  explicit TOvFileWriter(const std::string& FileName);
  // Wraps a given stream, not owned; Commit does nothing then.
  explicit TOvFileWriter(TStream* AStream) : TOvStreamWrapper(AStream) {}

  // Writes the file (see above). Raises the errors of the atomic writer
  // (EFCreateError, EWriteError) or of the library (ELibraryError); the old
  // file or member is then kept.
  void Commit();
  const std::string& FileName() const { return FFileName; }
  bool OwnsStream() const { return FOwnsStream; }

private:
  std::string FFileName;
  std::unique_ptr<TMemoryStream> FFileStream;
  bool FOwnsStream = false;
};

} // namespace orv
