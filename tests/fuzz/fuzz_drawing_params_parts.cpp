// Feeds arbitrary bytes as an XML document to every element reader of the
// drawing-creation settings parts: the column formats, the scale table, the
// fastener and groove symbols, the assembly-scheme and fastener-table
// groups and the name filter. Each reader takes the child of its element
// name when the root has one, else the root itself. No reader may throw;
// what a reader made is written, parsed and read again, and from then on
// every write must give the same text (the first write may still normalise
// the input, e.g. blank texts or the order of nearly equal scale rows).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "drawings/core/Drawings.Params.Formats.h"
#include "drawings/core/Drawings.Params.Symbols.h"
#include "drawings/core/Drawings.Params.h"
#include "formats/NativeXml.h"
#include "platform/Exceptions.h"
#include "view3d/Startup.h"

namespace {

orv::TXmlNode Element(orv::TNativeXml& doc, const char* name) {
  orv::TXmlNode root = doc.Root();
  orv::TXmlNode child = root.NodeByName(name);
  return child ? child : root;
}

// Reads the part from node, writes it into a document of its own and
// returns that document's text.
template <class Make, class Read, class Write>
std::string Pass(orv::TXmlNode node, const char* name, Make make, Read read, Write write) {
  auto part = make();
  read(*part, node);
  orv::TNativeXml out(name);
  write(*part, out.Root());
  return out.WriteToString();
}

// One part: read from the input, then twice through text.
template <class Make, class Read, class Write>
void Check(orv::TNativeXml& input, const char* name, Make make, Read read, Write write) {
  const std::string first = Pass(Element(input, name), name, make, read, write);
  std::string texts[2];
  std::string previous = first;
  for (std::string& text : texts) {
    orv::TNativeXml doc;
    try {
      doc.ReadFromString(previous);
    } catch (const orv::Exception&) {
      std::abort(); // a writer made XML that does not parse
    }
    text = Pass(doc.Root(), name, make, read, write);
    previous = text;
  }
  if (texts[0] != texts[1]) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    orv::StartUp();
    return true;
  }();
  (void)started;
  orv::TNativeXml input;
  try {
    input.ReadFromString(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const orv::Exception&) {
    return 0;
  }

  auto formatPart = [&](const char* name, auto make) {
    Check(
        input, name, make, [](orv::TOutInfoFormat& f, orv::TXmlNode n) { f.LoadFrom(n); },
        [](const orv::TOutInfoFormat& f, orv::TXmlNode n) { f.SaveTo(n); });
    // The merge never adds or drops a column.
    auto defaults = make();
    auto loaded = make();
    loaded->LoadFrom(Element(input, name));
    if (loaded->Count() != defaults->Count()) std::abort();
    for (int32_t i = 0; i < defaults->Count(); ++i)
      if (!loaded->ItemByColumn(defaults->Item(i)->Column())) std::abort();
  };
  formatPart("OutInfoFormatPanel", [] {
    auto f = std::make_unique<orv::TOutInfoFormatPanel>();
    f->Init();
    return f;
  });
  formatPart("OutInfoFormatAssembly", [] {
    auto f = std::make_unique<orv::TOutInfoFormatAssembly>();
    f->Init();
    return f;
  });
  formatPart("OutInfoFormatButts", [] {
    auto f = std::make_unique<orv::TOutInfoFormatButts>();
    f->Init();
    return f;
  });

  Check(
      input, "Scopes", [] { return std::make_unique<orv::TMstbList>(); },
      [](orv::TMstbList& l, orv::TXmlNode n) {
        l.LoadFrom(n);
        if (l.Count() == 0) std::abort();
        for (double size : {-1.0, 0.0, 250.0, 1e300})
          if (!(l.GetMstbDrawing(size, true, 1) >= orv::TMstbList::MinMstb)) std::abort();
      },
      [](const orv::TMstbList& l, orv::TXmlNode n) { l.SaveTo(n); });

  Check(
      input, "FastSymbols", [] { return std::make_unique<orv::TOvFastSymbols>(); },
      [](orv::TOvFastSymbols& s, orv::TXmlNode n) {
        s.LoadFrom(n);
        for (int32_t i = 0; i < s.Count(); ++i) {
          s.Items(i)->IsEmpty(5);
          for (int32_t k = 0; k < s.Items(i)->Count(); ++k)
            s.Items(i)->Items(k)->GetShortName(3);
        }
      },
      [](const orv::TOvFastSymbols& s, orv::TXmlNode n) { s.SaveTo(n); });

  Check(
      input, "CutSymbols", [] { return std::make_unique<orv::TOvCutSymbols>(); },
      [](orv::TOvCutSymbols& s, orv::TXmlNode n) { s.LoadFrom(n); },
      [](const orv::TOvCutSymbols& s, orv::TXmlNode n) { s.SaveTo(n); });

  Check(
      input, "SchemeAssembly", [] { return std::make_unique<orv::TSchemeAssemblyParams>(); },
      [](orv::TSchemeAssemblyParams& s, orv::TXmlNode n) { s.LoadFrom(n); },
      [](const orv::TSchemeAssemblyParams& s, orv::TXmlNode n) { s.SaveTo(n); });

  Check(
      input, "FastenerTable", [] { return std::make_unique<orv::TFastenerTableParams>(); },
      [](orv::TFastenerTableParams& s, orv::TXmlNode n) { s.LoadFrom(n); },
      [](const orv::TFastenerTableParams& s, orv::TXmlNode n) { s.SaveTo(n); });

  Check(
      input, "FastFilter", [] { return std::make_unique<orv::TCreateDrawingsParamsObjFilter>("Fastener", "Гвоздь*"); },
      [](orv::TCreateDrawingsParamsObjFilter& f, orv::TXmlNode n) {
        f.LoadFrom(n);
        for (const std::string& name : f.UserChecked().Items())
          f.IsUnChecked(name);
        f.IsUnChecked("Шкант 8x30");
      },
      [](const orv::TCreateDrawingsParamsObjFilter& f, orv::TXmlNode n) { f.SaveTo(n); });
  return 0;
}
