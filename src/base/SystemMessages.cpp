#include "base/SystemMessages.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/Localization.h"

namespace orv {

namespace {

// The system's reasons of the file errors a user can meet, and what the
// program says instead.
struct TReason {
  int Error;
  const char* Text;
};
const TReason Reasons[] = {
    {ENOENT, "Нет такого файла или каталога"},
    {EACCES, "Нет доступа"},
    {EPERM, "Операция не разрешена"},
    {ENOSPC, "Нет места на диске"},
    {EDQUOT, "Превышена дисковая квота"},
    {EROFS, "Файловая система доступна только для чтения"},
    {EISDIR, "Это каталог"},
    {ENOTDIR, "Не является каталогом"},
    {EEXIST, "Файл уже существует"},
    {ENAMETOOLONG, "Слишком длинное имя файла"},
    {ELOOP, "Слишком много символических ссылок"},
    {EMFILE, "Открыто слишком много файлов"},
    {EBUSY, "Файл занят"},
    {ETXTBSY, "Файл занят"},
    {EIO, "Ошибка ввода-вывода"},
};

// The class library's messages: the English start, the Russian form of the
// catalogue (a path and a reason follow as "%s" ... "%s").
struct TFileMessage {
  const char* Start;
  const char* Russian;
};
const TFileMessage FileMessages[] = {
    {"Cannot create file \"", "Не удалось создать файл \"%s\". %s"},
    {"Cannot open file \"", "Не удалось открыть файл \"%s\". %s"},
    {"Cannot write file \"", "Не удалось записать файл \"%s\". %s"},
};

std::string ReplaceAllOf(std::string text, std::string_view from, const std::string& to) {
  if (from.empty()) return text;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string TranslateReasons(std::string text) {
  for (const TReason& r : Reasons) {
    const char* system = std::strerror(r.Error);
    if (system && *system) text = ReplaceAllOf(text, system, TranslateStr(r.Text));
  }
  return text;
}

} // namespace

std::string TranslateSystemMessage(const std::string& text) {
  if (text == "Stream read error") return TranslateStr("Ошибка чтения потока");
  if (text == "Stream write error") return TranslateStr("Ошибка записи потока");
  for (const TFileMessage& m : FileMessages) {
    const std::string_view start = m.Start;
    if (text.rfind(start, 0) != 0) continue;
    // "<start><path>". <reason>": the path runs to the last quote that a
    // period and a space follow.
    const size_t end = text.rfind("\". ");
    if (end == std::string::npos || end < start.size()) break;
    const std::string path = text.substr(start.size(), end - start.size());
    std::string reason = text.substr(end + 3);
    reason =
        reason == "The file is read-only" ? TranslateStr("Файл доступен только для чтения") : TranslateReasons(reason);
    return TranslateFmt(m.Russian, {path, reason});
  }
  return TranslateReasons(text);
}

} // namespace orv
