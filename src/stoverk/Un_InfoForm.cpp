#include "stoverk/Un_InfoForm.h"

#include <filesystem>
#include <fstream>

#include "platform/CodePages.h"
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
  // Written beside the target first, so a failed write keeps the old file.
  const std::string temp = target + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::string text = orv::Utf8ToAnsi(Text());
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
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
