// Feeds arbitrary bytes to the text editing dialog as a text file: the
// lines it opens hold no line break, saving them and opening the saved
// file gives the same lines, and saving those again writes the same bytes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "commands2d/TextEditDialog.h"
#include "platform/FileUtils.h"

namespace {

std::string Folder() {
  static const std::string dir = [] {
    std::string d = "/tmp/fuzz_text_lines_" + std::to_string(::getpid());
    std::filesystem::create_directories(d);
    return d + "/";
  }();
  return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in = Folder() + "in.txt", out = Folder() + "out.txt", again = Folder() + "again.txt";
  std::ofstream(in, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  orv::TFormTextEdit form;
  form.OpenFile(in);
  for (const std::string& line : form.Memo)
    if (line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
  form.SaveFile(out);
  orv::TFormTextEdit back;
  back.OpenFile(out);
  if (back.Memo != form.Memo) __builtin_trap();
  back.SaveFile(again);
  if (orv::ReadFileBytes(again) != orv::ReadFileBytes(out)) __builtin_trap();
  return 0;
}
