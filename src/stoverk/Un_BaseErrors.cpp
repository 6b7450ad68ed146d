/*
 * Chooses a translated sentence for a database failure. BaseErrorText lets exceptions of other
 * types keep their own text, has FbFailure read the engine's error, and hands that reading to
 * BaseFailureText, which words it by reason. No state is kept between calls.
 */
#include "stoverk/Un_BaseErrors.h"

#include <iostream>

#include "base/Localization.h"
#include "stoverk/Un_DMBaseMat.h"

namespace stoverk {

std::string BaseFailureText(const orv::TFbFailure& f, const std::string& file, const std::string& engineText) {
  using orv::TFbReason;
  // The caller's path wins over the one the engine reports. With both empty the message shows
  // empty quotes.
  const std::string name = file.empty() ? f.File : file;
  switch (f.Reason) {
  case TFbReason::Unavailable: return orv::TranslateStr("Проверьте, запущен ли Firebird 2.5");
  case TFbReason::FileMissing: return orv::TranslateFmt("Файл базы материалов \"%s\" не найден", {name});
  case TFbReason::FileExists: return orv::TranslateFmt("Файл \"%s\" уже существует", {name});
  case TFbReason::NotABase:
    return orv::TranslateFmt("Файл \"%s\"%s не является базой материалов", {name, std::string("\n")});
  case TFbReason::NewerVersion: return orv::TranslateStr("Версия базы материалов более новая. Обновите программу");
  case TFbReason::OlderVersion:
    return orv::TranslateFmt("Файл \"%s\" записан старой версией Firebird и не открывается этой программой", {name});
  case TFbReason::LockedByOther: return orv::TranslateFmt("База материалов \"%s\" занята другой программой", {name});
  case TFbReason::RecordLocked: return orv::TranslateStr(LockedMessageText);
  case TFbReason::NoAccess: return orv::TranslateFmt("Нет доступа к файлу \"%s\"", {name});
  case TFbReason::DiskFull: return orv::TranslateFmt("Недостаточно места на диске для файла \"%s\"", {name});
  // The wording depends on what is known. MaxLength 0 gives the general sentence even when Field
  // is filled; a limit of 50 without a field gives the limit alone; with both, the field and the
  // limit are named.
  case TFbReason::TooLong: {
    const std::string limit = std::to_string(f.MaxLength);
    if (f.MaxLength <= 0) return orv::TranslateStr("Значение длиннее допустимого");
    if (f.Field.empty()) return orv::TranslateFmt("Значение длиннее допустимого: не более %s символов", {limit});
    return orv::TranslateFmt("Значение поля %s длиннее допустимого: не более %s символов", {f.Field, limit});
  }
  case TFbReason::LoginRefused:
  case TFbReason::Other: break;
  }
  return engineText;
}

std::string BaseErrorText(const std::exception& e, const std::string& file) {
  const auto* fb = dynamic_cast<const orv::EFbError*>(&e);
  if (!fb) return e.what();
  const orv::TFbFailure f = orv::FbFailure(*fb);
  // Tested before the log line, so text that is returned to the caller unchanged is not also
  // written to clog.
  if (f.Reason == orv::TFbReason::Other || f.Reason == orv::TFbReason::LoginRefused) return e.what();
  std::clog << "Firebird: " << e.what() << '\n';
  return BaseFailureText(f, file, e.what());
}

} // namespace stoverk
