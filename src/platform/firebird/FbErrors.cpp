/*
 * Turns the decoded status items of a failed engine call into one reason a window can tell the
 * user, with the file, column or length where the items give them. FbFailure tests the codes in a
 * fixed order and the first match decides, so moving a test can change the answer. The helpers
 * only search the item list, and FromOsError sorts the system's error numbers.
 */
#include "platform/firebird/FbErrors.h"

#include <ibase.h>

#include <cerrno>

namespace orv {

namespace {

bool HasCode(const std::vector<TFbStatusArg>& v, int64_t code) {
  for (const TFbStatusArg& a : v)
    if (a.Kind == TFbStatusArg::Code && a.Value == code) return true;
  return false;
}

// The text arguments following the first appearance of code.
std::vector<std::string> TextsAfter(const std::vector<TFbStatusArg>& v, int64_t code) {
  // Arguments belong to the code before them, so collecting starts at the wanted code and stops at
  // the next code of any kind. Code A, "open", "x.fdb", code B, "y" gives "open" and "x.fdb" for
  // A.
  std::vector<std::string> texts;
  bool in = false;
  for (const TFbStatusArg& a : v) {
    if (a.Kind == TFbStatusArg::Code) {
      if (in) break;
      in = a.Value == code;
    } else if (in && a.Kind == TFbStatusArg::Text) {
      texts.push_back(a.Str);
    }
  }
  return texts;
}

std::vector<int64_t> NumbersAfter(const std::vector<TFbStatusArg>& v, int64_t code) {
  std::vector<int64_t> numbers;
  bool in = false;
  for (const TFbStatusArg& a : v) {
    if (a.Kind == TFbStatusArg::Code) {
      if (in) break;
      in = a.Value == code;
    } else if (in && a.Kind == TFbStatusArg::Number) {
      numbers.push_back(a.Value);
    }
  }
  return numbers;
}

int64_t OsError(const std::vector<TFbStatusArg>& v) {
  for (const TFbStatusArg& a : v)
    if (a.Kind == TFbStatusArg::OsError) return a.Value;
  // Zero means that the items hold no system error number; FromOsError relies on it to recognise a
  // short read.
  return 0;
}

TFbReason FromOsError(int64_t error, const std::string& operation) {
  switch (error) {
  case ENOENT:
  case ENOTDIR: return TFbReason::FileMissing;
  case EEXIST: return TFbReason::FileExists;
  case EACCES:
  case EPERM:
  case EROFS: return TFbReason::NoAccess;
  case ENOSPC:
  case EDQUOT:
  case EFBIG: return TFbReason::DiskFull;
  case EAGAIN:
  case EBUSY:
  case ETXTBSY: return TFbReason::LockedByOther;
  default: break;
  }
  // Reached only for numbers not sorted above; a failed "lock" then counts as another holder
  // whatever the number.
  if (operation == "lock") return TFbReason::LockedByOther;
  // A read that found less than a page (a cut or foreign file).
  if (operation == "read" && error == 0) return TFbReason::NotABase;
  return TFbReason::Other;
}

} // namespace

TFbFailure FbFailure(const EFbError& e) {
  TFbFailure f;
  const std::vector<TFbStatusArg>& v = e.Status();
  if (v.empty()) {
    if (e.Code() == isc_unavailable) f.Reason = TFbReason::Unavailable;
    if (e.Code() == isc_login) f.Reason = TFbReason::LoginRefused;
    return f;
  }
  if (HasCode(v, isc_io_error)) {
    const std::vector<std::string> texts = TextsAfter(v, isc_io_error); // operation, file
    const std::string operation = texts.empty() ? std::string() : texts[0];
    if (texts.size() > 1) f.File = texts[1];
    // isc_already_opened outranks the system's number, so it gives LockedByOther even beside
    // EACCES.
    f.Reason = HasCode(v, isc_already_opened) ? TFbReason::LockedByOther : FromOsError(OsError(v), operation);
    return f;
  }
  if (HasCode(v, isc_bad_db_format)) {
    f.Reason = TFbReason::NotABase;
    const auto texts = TextsAfter(v, isc_bad_db_format);
    if (!texts.empty()) f.File = texts[0];
    return f;
  }
  if (HasCode(v, isc_wrong_ods)) {
    // The file, the structure found (major, minor) and the one supported.
    const auto texts = TextsAfter(v, isc_wrong_ods);
    if (!texts.empty()) f.File = texts[0];
    const auto n = NumbersAfter(v, isc_wrong_ods);
    // Major numbers are compared first, then minor: 12, 0, 12, 2 (found 12.0, supported 12.2)
    // gives OlderVersion, while a found 13.0 gives NewerVersion. Fewer than four numbers also end
    // in NewerVersion.
    f.Reason = n.size() >= 4 && (n[0] < n[2] || (n[0] == n[2] && n[1] < n[3])) ? TFbReason::OlderVersion
                                                                               : TFbReason::NewerVersion;
    return f;
  }
  if (HasCode(v, isc_already_opened) || HasCode(v, isc_shutdown)) {
    f.Reason = TFbReason::LockedByOther;
    return f;
  }
  if (HasCode(v, isc_deadlock) || HasCode(v, isc_update_conflict) || HasCode(v, isc_lock_conflict) ||
      HasCode(v, isc_lock_timeout)) {
    f.Reason = TFbReason::RecordLocked;
    return f;
  }
  if (HasCode(v, isc_string_truncation)) {
    f.Reason = TFbReason::TooLong;
    f.Field = e.Field();
    const auto n = NumbersAfter(v, isc_trunc_limits);
    // The first number is the limit: 10 and 15 give MaxLength 10. Without numbers it stays 0.
    if (!n.empty()) f.MaxLength = n[0];
    return f;
  }
  // Only the leading item counts here, so isc_unavailable further down does not hide the login
  // test below.
  if (v.front().Kind == TFbStatusArg::Code && v.front().Value == isc_unavailable) {
    f.Reason = TFbReason::Unavailable;
    return f;
  }
  if (HasCode(v, isc_login)) {
    f.Reason = TFbReason::LoginRefused;
    return f;
  }
  if (const int64_t os = OsError(v); os == ENOSPC || os == EDQUOT) f.Reason = TFbReason::DiskFull;
  return f;
}

} // namespace orv
