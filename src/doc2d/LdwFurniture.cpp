#include "doc2d/LdwFurniture.h"

#include "draw2d/Typebuf.Furniture.h"
#include "formats/OvStreamWrapper.h"

namespace orv {

void ReadSborkaRec(TLdwReadContext& c, const TLdwRecHeader& h, TOblBufer* target) {
  TOvStreamWrapper& s = *c.Stream;
  (void)s.ReadInteger(); // vers
  const std::string name = s.ReadShortString();
  const std::string code = s.ReadShortString();
  const double sz = s.ReadDouble(), dl = s.ReadDouble();
  (void)s.ReadInteger(); // quantity
  // t3, t2, fix, fiy, fiz: not restored.
  for (int i = 0; i < 8; ++i)
    (void)s.ReadDouble();
  const int32_t n = h.Length;
  if (n > 0) CheckCountFits(s.Stream(), n, RecHeaderSize(c.Wide));
  if (n < 0) throw ELdwStructureError();
  TGprDat& g = Gpr();
  TOblBufer* saved = g.TekStructur;
  TSborkaM* a = NewSborka(target, name, code, sz, dl);
  if (n > 0) {
    if (c.Depth >= LdwMaxNesting) throw ELdwStructureError();
    ++c.Depth;
    ReadRecordsToBufer(a->Structur.get(), n, c);
    --c.Depth;
  }
  g.TekStructur = saved;
  if (LdwReadVersion() >= 70) a->DopParamSborka.LoadFile(s.Stream());
}

void RegisterLdwFurniture() {
  LdwFurnitureIO().ReadRecord = [](TLdwReadContext& c, const TLdwRecHeader& h, TOblBufer* target) {
    switch (h.Type) {
    case KindOvFurniture: ReadFurniture(*c.Stream, target, true, LdwReadVersion()); return;
    case KindSborkaM: ReadSborkaRec(c, h, target); return;
    default: throw ELdwStructureError();
    }
  };
}

} // namespace orv
