/*
 * Walks the group tree of a price base and writes it out in three forms: a dBase goods table, a
 * dBase price list and a binary warehouse goods file. The TBaza methods start an export and hand
 * the table or stream to the groups, which call themselves for nested groups. The dBase exports
 * take materials only, while the warehouse file takes every element. That file needs the running
 * number reset and the export flags set in PriceCtx() before the first group writes.
 */
#include "pricebase/gprdatCena.Export.h"

#include <cmath>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/StrUtils.h"
#include "draw2d/gprdat.Helpers.h"
#include "formats/DbfIII.h"
#include "platform/CodePages.h"
#include "platform/DateTime.h"

namespace orv {

namespace {

std::string PadLeft(std::string s, size_t n) {
  if (s.size() < n) s.insert(0, n - s.size(), '0');
  return s;
}

// A counted text: Integer L + 1, the length byte, the text, a zero byte.
void WriteCounted(TOvStreamWrapper& s, const std::string& utf8) {
  // Cut after the conversion, since the length byte counts ANSI bytes and holds 255 at most. The
  // text "шт" gives Integer 3, byte 2, its two bytes and the zero.
  std::string a = Utf8ToAnsi(utf8);
  if (a.size() > 255) a.resize(255);
  s.WriteInteger(static_cast<int32_t>(a.size()) + 1);
  s.WriteByte(static_cast<uint8_t>(a.size()));
  if (!a.empty()) s.WriteBlock(a.data(), static_cast<int32_t>(a.size()));
  s.WriteByte(0);
}

} // namespace

// "125" gives "00000125", and a blank code gives eight zeros.
std::string SkladItemCode(const std::string& kod) {
  return PadLeft(Utf8Left(PriceTrim(kod), 8), 8);
}

void TGruppa::SaveDBF(TDbfIII& t) {
  for (auto& e : Structur) {
    if (TGruppa* g = AsGroup(e.get())) {
      g->SaveDBF(t);
      continue;
    }
    const TZapisMaterial* m = AsMaterial(e.get());
    if (!m) continue;
    t.WriteFieldSym("ITEMCODE", 0, SkladItemCode(m->kod));
    // The write to row 0 comes first; Count() read after it is the row the other fields share.
    const int32_t row = t.Count();
    t.WriteFieldSym("ITEMNAME", row, Utf8Left(m->imj, 80));
    t.WriteFieldSym("GRP_CODE", row, PadLeft(std::to_string(kodG), 8));
    t.WriteFieldSym("GRP_NAME", row, Utf8Left(fullimj, 80));
    t.WriteFieldSym("UNITNAME", row, Utf8Left(m->EdIz, 20));
    t.WriteFieldNum("PRICE", row, OkruglDo(3, m->Cena));
  }
}

void TGruppa::SaveDBFCena(TDbfIII& t) {
  for (auto& e : Structur) {
    if (TGruppa* g = AsGroup(e.get())) {
      g->SaveDBFCena(t);
      continue;
    }
    const TZapisMaterial* m = AsMaterial(e.get());
    if (!m) continue;
    t.WriteFieldData("DDDD", 0, Now());
    const int32_t row = t.Count();
    t.WriteFieldSym("KKKK", row, m->kod);
    t.WriteFieldSym("IIII", row, m->imj);
    // Multiplied before rounding: 1.23456 gives 123.456, where rounding first would give 123.5.
    t.WriteFieldNum("CCCC", row, OkruglDo(3, m->Cena * 100));
  }
}

void TGruppa::SaveFileSklad(TOvStreamWrapper& s) {
  PriceContext& ctx = PriceCtx();
  s.WriteInteger(1);
  WriteCounted(s, imj);
  s.WriteInteger(static_cast<int32_t>(Structur.size()));
  for (auto& e : Structur) {
    if (TGruppa* g = AsGroup(e.get())) {
      g->SaveFileSklad(s);
      continue;
    }
    TZapisMaterial* m = AsMaterial(e.get());
    TZapisOperacij* o = m ? nullptr : AsOperation(e.get());
    // A reference, so a new code lands in the record itself and is also the one written below.
    std::string& kod = e->kod;
    const std::string unit = m ? m->EdIz : o ? o->EdIz : std::string();
    // Counted across all groups, so the numbers do not restart in a nested group.
    ++ctx.RecordCounter;
    // Write-back: the running number becomes the record's code.
    if (ctx.ExportFlag2) kod = std::to_string(ctx.RecordCounter);
    s.WriteInteger(2);
    s.WriteInteger(ctx.RecordCounter);
    s.WriteInteger(0);
    WriteCounted(s, e->imj);
    WriteCounted(s, unit);
    WriteCounted(s, kod);
    for (int i = 0; i < 7; ++i)
      s.WriteDouble(0);
    WriteCounted(s, "");
    s.WriteBoolean(false);
    WriteCounted(s, "");
    WriteCounted(s, unit);
    s.WriteDouble(1);
    WriteCounted(s, unit);
    WriteCounted(s, unit);
    s.WriteInteger(0);
    s.WriteBoolean(false);
    s.WriteInteger(1);
    WriteCounted(s, e->imj);
    for (int i = 0; i < 4; ++i)
      s.WriteInteger(0);
  }
}

void TBaza::SaveDBF(TDbfIII& t) {
  for (auto& g : Groups)
    g->SaveDBF(t);
}

void TBaza::SaveDBFCena(TDbfIII& t) {
  for (auto& g : Groups)
    g->SaveDBFCena(t);
}

void TBaza::SaveFileSklad(TOvStreamWrapper& s) {
  PriceContext& ctx = PriceCtx();
  ctx.RecordCounter = 0;
  s.WriteShortString("ОРВЕЛ-БРЕНТАМ");
  s.WriteShortString(ImjSklada);
  s.WriteShortString("1.2");
  s.WriteShortString("");
  for (int i = 0; i < 10; ++i)
    s.WriteInteger(0);
  s.WriteBoolean(true);
  auto ask = [](const char* text) {
    TMessageRequest next;
    next.MessageCaption = TranslateStr("Вопрос");
    return TDialogs::MessageDlg(TranslateStr(text), mtConfirmation, {mbYes, mbNo}) == mrYes;
  };
  // The second question comes only after a No to the first. Yes clears both flags, because they
  // live in the shared context and would otherwise keep the answers of an earlier export.
  if (!ask("Код товара на складе вводится вручную?")) {
    ctx.ExportFlag1 = true;
    ctx.ExportFlag2 = ask("Поставить соответсвующий код автоматически и в ОРВЕЛе?");
  } else {
    ctx.ExportFlag1 = false;
    ctx.ExportFlag2 = false;
  }
  s.WriteBoolean(ctx.ExportFlag1);
  s.WriteBoolean(true);
  // Whole days without the time of day, read once so that both dates agree.
  const double today = std::floor(Now());
  s.WriteDouble(today);
  s.WriteDouble(today);
  s.WriteInteger(1);
  WriteCounted(s, "1");
  s.WriteInteger(0);
  s.WriteInteger(0);
  for (auto& g : Groups)
    g->SaveFileSklad(s);
  for (int i = 0; i < 7; ++i)
    s.WriteInteger(0);
}

} // namespace orv
