/*
 * Holds the estimate of a sheet and moves it to and from the stream. The head of names and numbers
 * is handled here, while list entries go through the shared hook, so records with entries need it
 * connected first. Without it, empty estimates in the current layouts can still be written and
 * read back.
 */
#include "draw2d/Typebuf.Smeta.h"

#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"

namespace orv {

// The hook is created on the first call, so it can be connected at any point of the start-up;
// callers get the one shared object and assign to it directly.
TSmetaEntriesIO& EstimateEntriesHook() {
  static TSmetaEntriesIO hook;
  return hook;
}

std::unique_ptr<TSmetaMaterialData> TSmetaMaterialData::Clone() const {
  auto c = std::make_unique<TSmetaMaterialData>();
  c->imj = imj, c->kod = kod, c->kodG = kodG, c->EdIz = EdIz, c->FF = FF;
  c->Cena = Cena, c->Kol = Kol, c->KolHand = KolHand, c->Kf = Kf;
  return c;
}

std::unique_ptr<TSmetaOperationData> TSmetaOperationData::Clone() const {
  auto c = std::make_unique<TSmetaOperationData>();
  c->imj = imj, c->kod = kod, c->imjM = imjM, c->kodG = kodG, c->EdIz = EdIz, c->FF = FF;
  c->Cena = Cena, c->Kol = Kol, c->KolHand = KolHand;
  return c;
}

TSmeta::TSmeta() : TElement(KindSmeta, TPColor{}, 1, 0, 0, 0) {}

void TSmeta::AllClear() {
  KolZak = 1;
  Kf = 1.0;
  Material.clear();
  Operacij.clear();
  DopZatrat.clear();
}

void TSmeta::Copy(std::unique_ptr<TElement>& p1) const {
  auto c = std::make_unique<TSmeta>();
  c->ImjIzd = ImjIzd;
  c->ImjZak = ImjZak;
  c->KolZak = KolZak;
  c->Kf = Kf;
  for (const auto& m : Material)
    c->Material.push_back(m->Clone());
  for (const auto& o : Operacij)
    c->Operacij.push_back(o->Clone());
  for (const auto& o : DopZatrat)
    c->DopZatrat.push_back(o->Clone());
  p1 = std::move(c);
  TElement::Copy(p1);
}

void TSmeta::SaveToFile(TOvStreamWrapper& Stream) {
  // The names are stored in the estimate itself, so they stay changed after saving; without a
  // current document the old ones are written.
  if (TOblOkn* okn = Gpr().TekOkn) {
    ImjZak = okn->SaveNameZakaz;
    ImjIzd = okn->SaveNameIzdelie;
  }
  WriteRecord(Stream);
}

void TSmeta::WriteRecord(TOvStreamWrapper& Stream) const {
  WriteElementHeader(Stream, KindSmeta, 0);
  Stream.WriteShortString(SmetaMark);
  Stream.WriteInteger(KolZak);
  Stream.WriteShortString(ImjZak);
  Stream.WriteShortString(ImjIzd);
  Stream.WriteDouble(Kf);
  if (DaiSm()) {
    if (!EstimateEntriesHook().Save) throw EWriteError();
    EstimateEntriesHook().Save(Stream, *this);
    return;
  }
  // Three zero counts stand for the empty lists, just what LoadSmetaRecord accepts without a hook.
  for (int i = 0; i < 3; ++i)
    Stream.WriteInteger(0);
}

void LoadSmetaRecord(TOvStreamWrapper& reader, TSmeta& smeta) {
  const std::string mark = reader.ReadShortString();
  const std::string current = "Вариант60";
  int32_t layout = 0;
  // The mark must begin with the text: "Вариант60" alone gives 60, the longer "Вариант601" that
  // WriteRecord puts out gives 61, and anything else stays 0.
  if (mark.rfind(current, 0) == 0) layout = mark.size() == current.size() ? 60 : 61;
  auto& hook = EstimateEntriesHook();
  if (layout == 0) {
    if (!hook.Load) throw EReadError();
    hook.Load(reader, smeta, 0);
    return;
  }
  smeta.KolZak = reader.ReadInteger();
  smeta.ImjZak = reader.ReadShortString();
  smeta.ImjIzd = reader.ReadShortString();
  smeta.Kf = reader.ReadDouble();
  if (hook.Load) {
    hook.Load(reader, smeta, layout);
    return;
  }
  // Without the price base only empty lists can be read.
  for (int i = 0; i < 3; ++i)
    if (reader.ReadInteger() != 0) throw EReadError();
}

void WriteEmptySmeta(TOvStreamWrapper& writer, const std::string& text) {
  (void)text;
  TSmeta smeta;
  // SaveToFile rather than WriteRecord, since only the former fetches the document's names.
  smeta.SaveToFile(writer);
}

} // namespace orv
