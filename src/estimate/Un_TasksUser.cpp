/*
 * Keeps a list of user programs in an XML settings document and starts them. Loading replaces the
 * list, and saving rewrites one node of the document on disk. The menu hint and the start both
 * take their arguments from SplitTaskParameters, so the hint shows the arguments the program will
 * get.
 */
#include "estimate/Un_TasksUser.h"

#include <filesystem>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "estimate/Un_EstSettings.h"
#include "platform/Processes.h"

namespace estimate {

void TListTasksUser::LoadFromFile(const std::string& fileName) {
  // Cleared before the checks, so a failed load leaves an empty list and not the previous tools.
  FItems.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return;
  orv::TNativeXml doc;
  try {
    doc.LoadFromFile(fileName);
  } catch (const orv::Exception&) {
    return;
  }
  LoadFromRoot(doc.Root());
}

void TListTasksUser::LoadFromRoot(orv::TXmlNode root) {
  FItems.clear();
  orv::TXmlNode list = root ? root.NodeByName("ListCustomTask") : orv::TXmlNode();
  if (!list) return;
  for (orv::TXmlNode c : list.Children()) {
    if (c.Name() != "CustomTask") continue;
    FItems.push_back({c.ReadString("FileName"), c.ReadString("Parameters"), c.ReadString("TaskName")});
  }
}

void TListTasksUser::SaveToFile(const std::string& fileName) const {
  orv::TNativeXml doc("Settings");
  LoadSettingsDocument(doc, fileName);
  SaveToRoot(doc.Root());
  doc.SaveToFile(fileName);
}

void TListTasksUser::SaveToRoot(orv::TXmlNode root) const {
  orv::TXmlNode list = root.NodeFindOrCreate("ListCustomTask");
  // Without this, each save would append the tools to those already stored.
  list.NodesClear();
  for (const TTasksUser& t : FItems) {
    orv::TXmlNode n = list.NodeNew("CustomTask");
    n.NodeNew("FileName").SetValueAsString(t.FileName);
    n.NodeNew("Parameters").SetValueAsString(t.Parameters);
    n.NodeNew("TaskName").SetValueAsString(t.TaskName);
  }
}

std::vector<std::string> SplitTaskParameters(const std::string& parameters) {
  std::vector<std::string> out;
  std::string cur;
  // "any" tells an empty argument from no argument: the text -a "b c" "" gives -a, then b c, then
  // an empty string, while a run of blanks adds nothing.
  bool any = false, quoted = false;
  for (size_t i = 0; i < parameters.size(); ++i) {
    const char c = parameters[i];
    if (c == '"') {
      // Only inside quotes does a doubled quote stand for one: "a""b" gives a"b. An unclosed quote
      // takes the rest of the text, blanks included, into one argument.
      if (quoted && i + 1 < parameters.size() && parameters[i + 1] == '"') {
        cur += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any) out.push_back(cur);
  return out;
}

std::string TaskHint(const TTasksUser& task) {
  std::string hint = task.FileName;
  for (const std::string& a : SplitTaskParameters(task.Parameters)) {
    hint += ' ';
    // An empty argument is quoted too, otherwise it would vanish from the hint.
    if (a.empty() || a.find_first_of(" \t") != std::string::npos)
      hint += '"' + a + '"';
    else
      hint += a;
  }
  return hint;
}

namespace {
std::string StartFailureText(int code) {
  switch (code) {
  case orv::START_OUT_OF_MEMORY: return orv::TranslateStr("Недостаточно ресурсов");
  case orv::START_FILE_NOT_FOUND: return orv::TranslateStr("Файл не найден");
  case orv::START_PATH_NOT_FOUND: return orv::TranslateStr("Путь не найден");
  case orv::START_ACCESS_DENIED: return orv::TranslateStr("Доступ запрещен");
  case orv::START_BAD_FORMAT: return orv::TranslateStr("Файл поврежден");
  default: return orv::TranslateFmt("Код ошибки = %d", {code});
  }
}
} // namespace

bool StartTaskUser(const TTasksUser& task) {
  const orv::TStartResult r = orv::StartProgram(task.FileName, SplitTaskParameters(task.Parameters), "");
  if (r.Ok()) return true;
  orv::TDialogs::ErrBox(orv::TranslateFmt("Ошибка запуска файла %s: %s", {task.FileName, StartFailureText(r.Code)}));
  return false;
}

} // namespace estimate
