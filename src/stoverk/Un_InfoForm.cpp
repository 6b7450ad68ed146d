#include "stoverk/Un_InfoForm.h"

#include <filesystem>

#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "stoverk/Un_ModalForms.h"

namespace stoverk {

std::string TInfoForm::Text() const {
  std::string text;
  for (const auto& line : FLines)
    text += line + "\n";
  return text;
}

std::string TInfoForm::TextFileName(const std::string& fileName) {
  if (fileName.empty()) return fileName;
  std::filesystem::path p(fileName);
  if (!p.has_extension()) p += ".txt";
  return p.string();
}

bool TInfoForm::SaveAs(const std::string& fileName) const {
  const std::string target = TextFileName(fileName);
  if (target.empty()) return false;
  // Lines ended by CR LF, as the other text files of the base; a failed
  // write keeps the old file.
  std::string text;
  for (const auto& line : FLines)
    text += line + "\r\n";
  const std::string ansi = orv::Utf8ToAnsi(text);
  try {
    orv::WriteFileAtomically(target, ansi.data(), ansi.size());
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void TInfoForm::InfoShow(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  TInfoForm form(lines);
  TModalForm<TInfoForm>::Execute(form);
}

} // namespace stoverk
