// Typed reader and writer of the older flat record formats: fixed-size
// binary fields read and written one after another over any stream.
//
// Every value is little-endian and moves the position by its size:
//   Byte, ShortInt, Boolean (0 is false; written as 0 or 1)  1 byte
//   Word, SmallInt                                           2 bytes
//   Integer, Color (a TColor as a 32-bit integer)            4 bytes
//   Double (IEEE 754)                                        8 bytes
//   DoubleArray: 8 bytes per element, index 0 first; the element count is
//                the length of the array passed, it is not stored.
//
// A text field of capacity N (1 to 255) takes N + 1 bytes: byte 0 is the
// text length L (0 <= L <= N), bytes 1..L the text in the ANSI code page and
// bytes L+1..N zero. A longer text is cut to its first N bytes; a stored
// length above N reads as the N text bytes.
//   ShortString 255, Alf3 3, Alf4 4, AlfKW 6, String10 10, Alf15 15,
//   String40 40, AlfOld 80, KommentF 80.
// ReadStringNL(N) reads N bytes of text without a length byte, zero bytes
// and blanks included.
//
// Reading past the end raises EReadError ("Stream read error"); a failed
// write EWriteError. The wrapper catches nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/Classes.h"
#include "platform/Exceptions.h"

namespace orv {

class TOvStreamWrapper {
public:
  // The stream is not owned and must outlive the wrapper.
  explicit TOvStreamWrapper(TStream* AStream) : FStream(AStream) {}
  virtual ~TOvStreamWrapper() = default;
  TOvStreamWrapper(const TOvStreamWrapper&) = delete;
  TOvStreamWrapper& operator=(const TOvStreamWrapper&) = delete;

  TStream* Stream() const { return FStream; }
  // The stream position; ERangeError when it does not fit into 32 bits.
  int32_t Position();
  // Moves to the absolute position.
  void Seek(int32_t Offset);
  // True when the position is at or beyond the end of the stream.
  bool Eof();
  // Empties the whole stream, whatever the position.
  void TrunCate();

  uint8_t ReadByte();
  void WriteByte(uint8_t Value);
  int8_t ReadShortInt();
  void WriteShortInt(int8_t Value);
  bool ReadBoolean();
  void WriteBoolean(bool Value);
  uint16_t ReadWord();
  void WriteWord(uint16_t Value);
  int16_t ReadSmallInt();
  void WriteSmallInt(int16_t Value);
  int32_t ReadInteger();
  void WriteInteger(int32_t Value);
  uint32_t ReadColor();
  void WriteColor(uint32_t Value);
  double ReadDouble();
  void WriteDouble(double Value);
  void ReadDoubleArray(std::span<double> Values);
  void WriteDoubleArray(std::span<const double> Values);
  void ReadBlock(void* Buffer, int32_t Count);
  void WriteBlock(const void* Buffer, int32_t Count);

  // Text field of capacity Length (1 to 255, else ERangeError).
  std::string ReadString(int32_t Length);
  void WriteString(std::string_view Value, int32_t Length);
  std::string ReadShortString() { return ReadString(255); }
  void WriteShortString(std::string_view Value) { WriteString(Value, 255); }
  std::string ReadAlf3() { return ReadString(3); }
  void WriteAlf3(std::string_view Value) { WriteString(Value, 3); }
  std::string ReadAlf4() { return ReadString(4); }
  void WriteAlf4(std::string_view Value) { WriteString(Value, 4); }
  std::string ReadAlfKW() { return ReadString(6); }
  void WriteAlfKW(std::string_view Value) { WriteString(Value, 6); }
  std::string ReadString10() { return ReadString(10); }
  void WriteString10(std::string_view Value) { WriteString(Value, 10); }
  std::string ReadAlf15() { return ReadString(15); }
  void WriteAlf15(std::string_view Value) { WriteString(Value, 15); }
  std::string ReadString40() { return ReadString(40); }
  void WriteString40(std::string_view Value) { WriteString(Value, 40); }
  std::string ReadAlfOld() { return ReadString(80); }
  void WriteAlfOld(std::string_view Value) { WriteString(Value, 80); }
  std::string ReadKommentF() { return ReadString(80); }
  void WriteKommentF(std::string_view Value) { WriteString(Value, 80); }

  // Length bytes of text without a length byte (Length >= 0, else
  // ERangeError); the result has exactly Length characters.
  std::string ReadStringNL(int32_t Length);
  std::string ReadStringNL6() { return ReadStringNL(6); }

protected:
  TStream* FStream;
};

} // namespace orv
