// Feeds arbitrary bytes to the item-list reader of the tree control as the
// lines of a text file: it either builds a tree or raises the level error
// with the nodes read so far; a tree read writes out and reads back alike
// (unless a top node's text is the end mark itself, which ends the list
// when read again).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/CodePages.h"
#include "pricebase/HETreeViev.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = orv::AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  orv::TPriceTree tree;
  try {
    orv::SetItemList(tree, orv::ItemListLines(text));
  } catch (const orv::ETreeLevelError&) {
  }
  const std::vector<std::string> saved = orv::GetItemList(tree);
  for (const std::string& line : saved)
    if (line == "\x1A") return 0;
  orv::TPriceTree again;
  orv::SetItemList(again, saved);
  if (orv::GetItemList(again) != saved) std::abort();
  return 0;
}
