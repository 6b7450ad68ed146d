/*
 * Moves parameters between files, the dialog's working list and the main window's parameters.
 * Composites travel as XML through TComplexParamList, constants as ANSI lines that are UTF-8 in
 * memory. The Replace functions put a finished set into TTavloMain: they delete the old
 * parameters, add the new ones and rebuild the columns last, when the parameters are in place.
 */
#include "tavlo/TavloComplexParams.h"

#include <filesystem>

#include "formats/NativeXml.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "tavlo/TavloText.h"

namespace orv::tavlo {

// The list keeps ownership. The returned pointer survives further additions, as only the owning
// pointers move when the vector grows, but it dies with Delete, Clear or a successful load.
TComplexParam* TComplexParamList::Add(std::unique_ptr<TComplexParam> param) {
  FItems.push_back(std::move(param));
  return FItems.back().get();
}

// An index out of range is ignored, unlike in Items, which does not check it.
void TComplexParamList::Delete(int32_t i) {
  if (i >= 0 && i < Count()) FItems.erase(FItems.begin() + i);
}

void TComplexParamList::LoadFromFile(const std::string& path) {
  std::error_code ec;
  // With the error code given, a path that cannot be examined counts as no regular file instead of
  // raising; a directory is skipped too.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return;
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  LoadFromText(std::string(bytes.begin(), bytes.end()));
}

void TComplexParamList::LoadFromText(const std::string& xml) {
  TNativeXml doc;
  doc.ReadFromString(xml);
  TXmlNode params = doc.Root().NodeByName("ComplexParams");
  if (!params) return;
  // Read into a separate list first: if an element raises while loading, FItems still holds the
  // old composites.
  std::vector<std::unique_ptr<TComplexParam>> items;
  for (TXmlNode node : params.Children()) {
    if (node.Name() != "Param") continue;
    auto p = std::make_unique<TComplexParam>();
    p->LoadFromXML(node);
    items.push_back(std::move(p));
  }
  FItems = std::move(items);
}

std::string TComplexParamList::Text() const {
  TNativeXml doc("Document");
  doc.SetXmlFormat(TXmlFormat::xfReadable);
  TXmlNode params = doc.Root().NodeNew("ComplexParams");
  for (const auto& p : FItems)
    p->SaveToXML(params.NodeNew("Param"));
  return doc.WriteToString();
}

void TComplexParamList::SaveToFile(const std::string& path) const {
  const std::string text = Text();
  WriteFileAtomically(path, text.data(), text.size());
}

std::vector<std::string> LoadConstantsFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  return SplitLines(AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

void SaveConstantsFile(const std::string& path, const std::vector<std::string>& lines) {
  const std::string ansi = Utf8ToAnsi(JoinLines(lines));
  WriteFileAtomically(path, ansi.data(), ansi.size());
}

void ReplaceConstantParams(TTavloMain& main, const std::vector<std::string>& lines) {
  TParamList& params = main.Params();
  // A copy of the list, so that the deletions cannot disturb the loop over it.
  const std::vector<TConstantParam*> old = params.ConstantList();
  for (TConstantParam* c : old)
    params.DeleteParam(c);
  params.SetConstantParamAsText(JoinLines(lines));
  main.RebuildConstantColumns(true);
}

void ReplaceComplexParams(TTavloMain& main, const TComplexParamList& list) {
  TParamList& params = main.Params();
  const std::vector<TComplexParam*> old = params.ComplexList();
  for (TComplexParam* c : old)
    params.DeleteParam(c);
  for (int32_t i = 0; i < list.Count(); ++i) {
    // AddParam takes ownership, so each composite goes in as a new object and the caller's list
    // keeps its own.
    auto copy = std::make_unique<TComplexParam>();
    copy->CopyProperty(*list.Items(i));
    params.AddParam(std::move(copy));
  }
  main.RebuildComplexColumns();
}

} // namespace orv::tavlo
