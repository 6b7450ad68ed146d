// Making a block from the highlighted elements of the current layer and
// exploding highlighted blocks back into their parts. Every change goes
// through the undo list of the current document, so one undo takes a
// creation or an explosion back; a cancelled name question changes
// nothing and records nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "draw2d/TypebufOkn.h"

namespace orv {

// Asks for the name of the new block ("Создание блока", "Введите имя
// блока") with the default filled in; an empty answer takes the default.
void CreateBlockFromSelection();
// Explodes the block named by the second found-element record (NajdPrm[1]:
// the element at adres of OblAdres). Always true.
bool ExplodeBlock();
// Explodes every highlighted block of the list, at any depth.
void ExplodeSelectedBlocks(TOblBufer* list);
// Shows the blocks window in mode kt (the drafting commands give the
// window; nothing without it).
void ShowBlockForm(int32_t kt);
std::function<void(int32_t)>& ShowBlockFormHook();

} // namespace orv
