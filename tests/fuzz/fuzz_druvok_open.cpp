// The print program's texts and its open that guesses a file's kind, on
// arbitrary bytes:
//   - the bytes up to the first zero byte, split at line ends into three
//     lists (a line "|" starts the next list), replace the numbered texts
//     as a language file does: every number then gives its list's line or
//     the empty text, and the built-in texts come back on reset;
//   - the rest is written as a file whose name ends as its first byte
//     chooses (".ldw", ".frw", ".ldr", ".frg", ".bln" or none) and opened
//     as "Добавить" opens it: a ".bln" goes to the library window, a file
//     with the old-library mark to the picker, anything else is read as a
//     sheet, then as DOS files; a read either adds one image with elements
//     or fails with one of the kernel's error texts, and a second read of
//     the file gives the same answer.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "druvok/DrvGlobals.h"
#include "druvok/DrvLayout.h"
#include "druvok/DrvTexts.h"
#include "druvok/OblBufer.h"

using namespace orv::druvok;
namespace fs = std::filesystem;

namespace {

void CheckTexts(const uint8_t* data, size_t size) {
  std::vector<std::string> lists[3];
  size_t list = 0;
  std::string line;
  auto end = [&] {
    if (line == "|") {
      list = std::min<size_t>(list + 1, 2);
    } else {
      lists[list].push_back(line);
    }
    line.clear();
  };
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      end();
    else
      line += char(data[i]);
  }
  if (!line.empty()) end();
  LoadCommandTexts(lists[0], lists[1], lists[2]);
  const struct {
    std::string (*Get)(int32_t);
    int32_t First;
    const std::vector<std::string>* Lines;
  } tables[] = {{&GetPromptText, FirstPrompt, &lists[0]},
                {&GetCommandText, FirstCommandText, &lists[1]},
                {&GetErrorText, FirstErrorText, &lists[2]}};
  for (const auto& t : tables) {
    if (t.Lines->empty()) continue;
    for (int32_t n = t.First - 3; n < t.First + int32_t(t.Lines->size()) + 3; ++n) {
      const size_t k = size_t(n - t.First);
      const std::string want = n >= t.First && k < t.Lines->size() ? (*t.Lines)[k] : std::string();
      if (t.Get(n) != want) std::abort();
    }
  }
  ResetCommandTexts();
  if (GetErrorText(10).empty() || GetCommandText(26).empty()) std::abort();
}

std::string Folder() {
  static const std::string dir = [] {
    std::string d = "/tmp/fuzz_druvok_open." + std::to_string(::getpid());
    fs::create_directories(d);
    return d + "/";
  }();
  return dir;
}

void CheckOpen(const uint8_t* data, size_t size) {
  static const char* const endings[] = {".ldw", ".frw", ".ldr", ".frg", ".bln", ""};
  const char* ending = size > 0 ? endings[data[0] % 6] : "";
  const std::string file = Folder() + "Лист" + ending;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (size > 1) out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  }
  TDrvLayout layout;
  int errors = 0, libraries = 0, pickers = 0;
  layout.ShowError = [&](const std::string& text) {
    if (text.empty()) std::abort();
    ++errors;
  };
  layout.ShowLibraryWindow = [&](const std::string&) { ++libraries; };
  layout.ShowOldLibraryPicker = [&](const std::string&, bool) { ++pickers; };
  using R = TDrvLayout::TOpenRoute;
  const R route = layout.OpenAnyFile(file);
  const int32_t images = layout.ImageCount();
  switch (route) {
  case R::Library:
    if (libraries != 1 || images != 0) std::abort();
    break;
  case R::OldLibrary:
    if (pickers != 1 || images != 0) std::abort();
    break;
  case R::Image:
    if (images != 1 || errors != 0 || !layout.MasOblIzo[0] || layout.MasOblIzo[0]->Count() == 0) std::abort();
    break;
  case R::Failed:
    if (images != 0 || errors > 1) std::abort();
    break;
  case R::Missing: std::abort();
  }
  // A second read of the same file gives the same answer.
  if (route == R::Image || route == R::Failed) {
    TDrvLayout again;
    again.ShowError = [](const std::string&) {};
    if (again.LoadImageFile(file, 0, 0, 0, 1) != (route == R::Image)) std::abort();
  }
  Drv().ErrorCode = 0;
  Drv().TekMstb = 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Drv().ScratchBufer) Drv().ScratchBufer = std::make_unique<TOblBufer>(1000);
  size_t zero = 0;
  while (zero < size && data[zero] != 0)
    ++zero;
  CheckTexts(data, zero);
  if (zero < size) CheckOpen(data + zero + 1, size - zero - 1);
  return 0;
}
