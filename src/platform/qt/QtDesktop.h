// Desktop services of the window system through Qt: showing a file in the
// file manager and the standard colour, folder and file choosers. Texts are
// UTF-8; colours are TColor values (0x00BBGGRR).
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace orv {

// Opens the folder of the file in the desktop's file manager, with the file
// selected when the file manager offers that (the freedesktop file-manager
// interface), else just the folder. False when nothing could be opened.
bool QtShowInFileManager(const std::string& fileName);

bool QtChooseColor(uint32_t& color, QWidget* parent = nullptr);
// A folder chooser with a new-folder button and an edit field.
bool QtSelectDirectory(const std::string& caption, std::string& directory, QWidget* parent = nullptr);
// `nameFilters` in Qt's form: "Description (*.a *.b);;...".
bool QtGetOpenFileName(const std::string& title, const std::string& nameFilters, const std::string& initialDir,
                       std::string& fileName, QWidget* parent = nullptr);

} // namespace orv
