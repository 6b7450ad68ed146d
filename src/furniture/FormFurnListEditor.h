// The editor of a composite fastener's component list ("Список вложенной
// фурнитуры"): one row per hardware article, rows taken from the materials
// module's hardware chooser or from text files, written back on OK. The
// window (furniture/forms) shows this logic.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "furniture/HelperControls.h"

namespace orv {

class TFrmFurnListEditor {
public:
  static constexpr const char* FormCaption = "Список вложенной фурнитуры";
  static constexpr const char* FileFilter = "Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*";
  static constexpr const char* DefaultExt = "*.txt";

  TFrmFurnListEditor();

  // The entries (stored hardware names) as rows: name and article.
  void Load(const std::vector<std::string>& list);
  // OK: one entry per row with a name, in row order.
  void WriteBack(std::vector<std::string>& list) const;

  // "Добавить": the hardware chooser's answer as a row.
  void AddCommand();
  // A stored name split into name and article, into the last row when it is
  // empty, else a new row.
  void AddStoredName(const std::string& storedName);
  // "Удалить": the current row, when below the header.
  void DeleteCommand();
  // "Открыть": every line of the text file as a row (the display form
  // "name (Артикул code)" turned into the stored form). UTF-8 with or
  // without a byte-order mark, else Windows-1251. EInOutError when the
  // file cannot be read; the rows stay.
  void OpenTextFile(const std::string& path);
  // "Сохранить": rows with a name and an article in the display form, one
  // per line, UTF-8 with a byte-order mark, replacing the file only when
  // complete.
  void SaveTextFile(const std::string& path) const;
  // Column 0 takes half the client width (rounded down), column 1 the rest
  // less one pixel.
  void Resize(int32_t clientWidth);

  TParamStringGrid& Grid() { return FGrid; }
  const TParamStringGrid& Grid() const { return FGrid; }

  // Edits the list through the registered window; on OK the list holds the
  // edited entries, on cancel it is unchanged.
  static bool Edit(std::vector<std::string>& list);

private:
  TParamStringGrid FGrid;
};

// Shows the editor modally; true for OK. Registered by the window library;
// unset, Edit answers false.
using TFurnListEditorRunner = std::function<bool(TFrmFurnListEditor& editor)>;
void SetFurnListEditorRunner(TFurnListEditorRunner runner);

// Text of a file as UTF-8: a UTF-8 byte-order mark is dropped, valid UTF-8
// is taken as it is, anything else is read as Windows-1251.
std::string DecodeTextFile(const std::vector<uint8_t>& bytes);

} // namespace orv
