// The exports of the materials price base to other programs.
//
// dBase goods table (TBaza::SaveDBF), one row per record, columns by name
// (the host makes the table with its descriptors):
//   ITEMCODE C  the code trimmed, cut to 8 and padded on the left with "0"
//   ITEMNAME C  the first 80 characters of the name
//   GRP_CODE C  the number kodG of the record's group, "0"-padded to 8
//   GRP_NAME C  the first 80 characters of that group's fullimj
//   UNITNAME C  the first 20 characters of the unit
//   PRICE    N  the price rounded to 3 decimals
// dBase price list (TBaza::SaveDBFCena): DDDD D the date and time of the
// export, KKKK C the code, IIII C the name, CCCC N the price x 100 rounded
// to 3 decimals.
//
// Warehouse goods file (TBaza::SaveFileSklad), little-endian through the
// typed stream; a counted text is an Integer L + 1 and then the length byte
// L, L bytes in the ANSI code page and one zero byte:
//   header  text 255 "ОРВЕЛ-БРЕНТАМ", text 255 the base name, text 255
//           "1.2", text 255 empty, ten Integers 0, Boolean true, Boolean
//           automatic codes, Boolean true, today's date twice (Double days
//           from 30 December 1899), Integer 1, counted "1", Integer 0 twice
//   group   Integer 1, counted name, Integer element count, the elements
//   item    Integer 2, Integer running number, Integer 0, counted name,
//           unit, code, seven Doubles 0, counted empty, Boolean false,
//           counted empty, counted unit, Double 1, counted unit twice,
//           Integer 0, Boolean false, Integer 1, counted name, four
//           Integers 0
//   end     seven Integers 0
// Two questions (caption "Вопрос") decide the codes: "Код товара на складе
// вводится вручную?" — No gives automatic codes and asks "Поставить
// соответсвующий код автоматически и в ОРВЕЛе?", whose Yes writes each
// item's running number back into the record's code before it is written.
#pragma once

#include "pricebase/gprdatCena.h"

namespace orv {

// "ITEMCODE" text of a code.
std::string SkladItemCode(const std::string& kod);

} // namespace orv
