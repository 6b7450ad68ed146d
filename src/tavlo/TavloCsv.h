// The CSV export of the label data and its settings file.
//
// Export file: one line per row, the fields separated by the delimiter (no
// delimiter after the last one), every line ended by CR LF, written in the
// ANSI code page without a byte-order mark. A field that holds the
// delimiter, a double quote, a CR or an LF is put in double quotes with its
// inner quotes doubled (RFC 4180); every other field is written as it is,
// so a plain file has no quote at all. A character the code page lacks is
// written as "?" and the line is reported.
//
// Settings file: the root "Document" with the texts "FileFormat" (always
// "CSV Export Settings"), "FieldDelimeter", "ExportFile" and "FiledSettings"
// holding one "Field" per column of the export grid in column order:
// "Name" (the caption), "Visible" ("True"/"False") and "Index" (the
// column's position from 0). The misspelt names are those of the files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tavlo/TavloMain.h"

namespace orv::tavlo {

constexpr const char* CsvExportFileFormat = "CSV Export Settings";
constexpr const char* CsvNotSettingsMessage = "Данный файл не содержит настроек экспорта в CSV";
constexpr const char* CsvCopiesCaption = "Копий";

// A field as the export writes it: quoted only when it holds the
// delimiter, a double quote or a line break.
std::string CsvField(const std::string& value, const std::string& delimiter);

struct TCsvOutput {
  std::vector<uint8_t> Bytes; // ANSI code page, CR LF
  // The lines (from 1) with a character the code page lacks.
  std::vector<int32_t> BadLines;
};

// The file of the lines of fields (UTF-8).
TCsvOutput WriteCsv(const std::vector<std::vector<std::string>>& lines, const std::string& delimiter);

// The value a column with this caption exports for a record: the copy
// count for "Копий", date for "Дата печати", otherwise the value of the
// parameter of that name (transliterated when asked), empty when there is
// no such parameter.
std::string CsvExportValue(const TTavloMain& main, const std::string& caption, int32_t record, bool translate,
                           const std::string& date);

struct TCsvFieldSetting {
  std::string Name;
  std::optional<bool> Visible;  // none: the column keeps its visibility
  std::optional<int32_t> Index; // none: the column keeps its position
};

struct TCsvExportSettings {
  std::string FieldDelimeter = ",";
  std::optional<std::string> ExportFile; // none: the export file stays
  std::vector<TCsvFieldSetting> Fields;
};

// Raises EXmlError for a text that is no XML and ETavloError with
// CsvNotSettingsMessage for a document whose "FileFormat" is another.
TCsvExportSettings ReadCsvExportSettings(const std::string& xml);
TCsvExportSettings LoadCsvExportSettings(const std::string& path);
std::string CsvExportSettingsText(const TCsvExportSettings& settings);
void SaveCsvExportSettings(const std::string& path, const TCsvExportSettings& settings);

} // namespace orv::tavlo
