#include "base/OvFileIO.h"

#include "base/LibManager.h"
#include "platform/FileUtils.h"

namespace orv {

TOvFileReader::TOvFileReader(const std::string& FileName) : TOvStreamWrapper(nullptr) {
  FFileStream = GetLibManager().OpenFileStream(FileName, fmOpenRead);
  FStream = FFileStream.get();
}

TOvFileWriter::TOvFileWriter(const std::string& FileName)
    : TOvStreamWrapper(nullptr), FFileName(FileName), FFileStream(std::make_unique<TMemoryStream>()),
      FOwnsStream(true) {
  FStream = FFileStream.get();
}

void TOvFileWriter::Commit() {
  if (!FOwnsStream) return;
  const std::vector<uint8_t>& bytes = FFileStream->Bytes();
  if (!IsLibraryPath(FFileName)) {
    WriteFileAtomically(FFileName, bytes.data(), bytes.size());
    return;
  }
  // The member is written in full, then the library saved: until then the
  // library file on disk holds the old member.
  std::unique_ptr<TStream> member = GetLibManager().OpenFileStream(FFileName, fmCreate);
  member->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  auto* libStream = dynamic_cast<TLibStream*>(member.get());
  ILibraryPtr lib = libStream ? libStream->Library() : nullptr;
  member.reset();
  if (lib) lib->Save();
}

} // namespace orv
