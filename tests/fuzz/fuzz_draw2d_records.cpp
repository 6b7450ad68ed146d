// Feeds arbitrary bytes to every record reader of the 2D drawing model and,
// as XML, to the find-and-replace request. A record either reads or ends in
// the stream's read error, leaving the record as it was; a record that was
// read writes the same bytes again. The request reads any XML and keeps
// what it read through a save.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "draw2d/gprdat.Params.h"
#include "draw2d/gprdat.h"
#include "formats/NativeXml.h"
#include "formats/OvStreamWrapper.h"
#include "platform/Classes.h"

namespace {

// exact: the record writes back the very bytes it read (numbers only; a
// text field writes zeros after its text).
template <class R, class Load, class Save>
void Check(const uint8_t* data, size_t size, Load load, Save save, bool exact = true) {
  orv::TMemoryStream in;
  if (size) in.WriteBuffer(data, static_cast<int64_t>(size));
  in.Seek(0, orv::TSeekOrigin::soBeginning);
  orv::TOvStreamWrapper r(&in);
  R rec{};
  R before = rec;
  try {
    load(rec, r);
  } catch (const orv::EReadError&) {
    orv::TMemoryStream a, b;
    orv::TOvStreamWrapper wa(&a), wb(&b);
    save(rec, wa);
    save(before, wb);
    if (a.Bytes() != b.Bytes()) __builtin_trap(); // a failed read changed the record
    return;
  }
  int64_t used = in.Position();
  orv::TMemoryStream out;
  orv::TOvStreamWrapper w(&out);
  save(rec, w);
  if (out.Size() != used) __builtin_trap();
  if (exact && std::memcmp(out.Memory(), data, static_cast<size_t>(used)) != 0) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using W = orv::TOvStreamWrapper;
  Check<orv::Pnt>(
      data, size, [](orv::Pnt& p, W& s) { p.LoadFrom(s); }, [](const orv::Pnt& p, W& s) { p.SaveTo(s); });
  Check<orv::Pnt3>(
      data, size, [](orv::Pnt3& p, W& s) { p.LoadFrom(s); }, [](const orv::Pnt3& p, W& s) { p.SaveTo(s); });
  Check<orv::LIN>(
      data, size, [](orv::LIN& p, W& s) { p.LoadFrom(s); }, [](const orv::LIN& p, W& s) { p.SaveTo(s); });
  Check<orv::OKR>(
      data, size, [](orv::OKR& p, W& s) { p.LoadFrom(s); }, [](const orv::OKR& p, W& s) { p.SaveTo(s); });
  Check<orv::DUGA>(
      data, size, [](orv::DUGA& p, W& s) { p.LoadFrom(s); }, [](const orv::DUGA& p, W& s) { p.SaveTo(s); });
  Check<orv::TPColor>(
      data, size, [](orv::TPColor& c, W& s) { orv::LoadFrom(c, s); },
      [](const orv::TPColor& c, W& s) { orv::SaveTo(c, s); }, false); // PoSloy is written as 0 or 1
  Check<orv::StrTxtOld>(
      data, size, [](orv::StrTxtOld& t, W& s) { t.LoadFrom(s); }, [](const orv::StrTxtOld& t, W& s) { t.SaveTo(s); },
      false);
  Check<orv::StrTxtNew>(
      data, size, [](orv::StrTxtNew& t, W& s) { t.LoadFrom(s); }, [](const orv::StrTxtNew& t, W& s) { t.SaveTo(s); },
      false);
  // The new record read from the old form: 152 bytes read, 327 written.
  {
    orv::TMemoryStream in;
    if (size) in.WriteBuffer(data, static_cast<int64_t>(size));
    in.Seek(0, orv::TSeekOrigin::soBeginning);
    W r(&in);
    orv::StrTxtNew t;
    try {
      t.LoadFrom(r, true);
      if (in.Position() != 152) __builtin_trap();
    } catch (const orv::EReadError&) {
      if (!t.txt.empty()) __builtin_trap();
    }
  }

  // The same bytes as the XML of a find-and-replace request.
  orv::TNativeXml doc;
  try {
    doc.ReadFromString(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const orv::Exception&) {
    return 0;
  }
  orv::TReplaceTextData req;
  req.LoadFrom(doc.Root());
  if (req.ReplaceType < orv::rtCurrent || req.ReplaceType > orv::rtLibrary) __builtin_trap();
  if (req.ReplacedObjects.Byte() > 7) __builtin_trap();
  orv::TNativeXml saved("ReplaceText");
  req.SaveTo(saved.Root());
  orv::TReplaceTextData back;
  back.LoadFrom(saved.Root());
  if (back.ReplaceType != req.ReplaceType || !(back.ReplacedObjects == req.ReplacedObjects)) __builtin_trap();
  return 0;
}
