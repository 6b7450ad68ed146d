// The exception base of the suite and the run-time's common error classes.
#pragma once

#include <cstdarg>
#include <stdexcept>
#include <string>

namespace orv {

// printf-style formatting into a std::string (UTF-8 in, UTF-8 out).
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list args);

// Base of every exception class of the suite. The message is UTF-8.
class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& msg) : std::runtime_error(msg) {}
  std::string Message() const { return what(); }
};

// Stream errors of the class library.
class EStreamError : public Exception {
public:
  using Exception::Exception;
};
class EReadError : public EStreamError {
public:
  EReadError() : EStreamError("Stream read error") {}
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
  EWriteError() : EStreamError("Stream write error") {}
  using EStreamError::EStreamError;
};
// A file could not be opened or created.
class EFOpenError : public EStreamError {
public:
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
public:
  using EStreamError::EStreamError;
};

// Index and count errors of lists: "List index out of bounds (%d)".
class EListError : public Exception {
public:
  using Exception::Exception;
};

// Conversion of texts to numbers and dates.
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// A value outside the range of its type, or an index outside its table:
// "Range check error".
class ERangeError : public Exception {
public:
  ERangeError() : Exception("Range check error") {}
  using Exception::Exception;
};

// A result outside the range of its integer type: "Integer overflow".
class EIntOverflow : public Exception {
public:
  EIntOverflow() : Exception("Integer overflow") {}
  using Exception::Exception;
};

// Operation not possible in the current state.
class EInvalidOperation : public Exception {
public:
  using Exception::Exception;
};

} // namespace orv
