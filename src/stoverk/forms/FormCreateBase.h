// The progress of a new materials base on the screen: a busy cursor and
// the window "Создание базы материалов" naming the step under way.
#pragma once

namespace stoverk {

// Makes the window the watcher of every creation of the process.
void RegisterCreateBaseProgress();

} // namespace stoverk
