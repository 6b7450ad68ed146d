/*
 * Writes and reads the bitmap part of a raster record, converting between the pixels in memory and
 * the bytes of a bitmap file.
 */
#include "draw2d/Typebuf.RastrFile.h"

#include <algorithm>

#include "platform/BmpFile.h"

namespace orv {

void TRastr::SaveToFile(TOvStreamWrapper& Stream) {
  WriteRastrRec(Stream, *this);
}

void WriteRastrRec(TOvStreamWrapper& writer, const TRastr& e) {
  TBmpImage img;
  img.Width = e.Bit.Width();
  img.Height = e.Bit.Height();
  img.Pixels.assign(e.Bit.Pixels(), e.Bit.Pixels() + static_cast<size_t>(img.Width) * img.Height);
  // Encoded before anything is written, because the byte count stands ahead of the factors and the
  // data.
  const std::vector<uint8_t> bytes = WriteBmp(img);
  WriteElementHeader(writer, 24, 0);
  e.Tp.SaveTo(writer);
  writer.WriteInteger(static_cast<int32_t>(bytes.size()));
  writer.WriteDouble(e.kx);
  writer.WriteDouble(e.ky);
  writer.WriteBlock(bytes.data(), static_cast<int32_t>(bytes.size()));
}

TBitmap2D ReadRastrBitmap(TOvStreamWrapper& reader, int32_t size) {
  if (size < 0 || size > MaxRastrBytes) throw EReadError();
  // Checked before the buffer is allocated, so a damaged size fails without claiming up to 256 MB.
  reader.Stream()->CheckAvailable(size);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size) reader.ReadBlock(bytes.data(), size);
  const TBmpImage img = ReadBmp(bytes);
  TBitmap2D bmp(img.Width, img.Height);
  std::copy(img.Pixels.begin(), img.Pixels.end(), bmp.Pixels());
  return bmp;
}

} // namespace orv
