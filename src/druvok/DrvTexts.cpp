/*
 * Looks up prompts, commands and error messages by number in three replaceable tables. Each getter
 * hands its table and that table's first number to Pick, which turns the number into an index. The
 * tables are shared by the whole process, so LoadCommandTexts and ResetCommandTexts change what
 * every later lookup returns.
 */
#include "druvok/DrvTexts.h"

namespace orv::druvok {

namespace {

const std::vector<std::string> BuiltInPrompts = {
    "Укажите первую габаритную точку", "Укажите вторую габаритную точку",
    "Укажите базовую точку",           "Укажите новое положение базовой точки",
    "Укажите лист принтера",           "Укажите листы, которые не надо печатать",
};

// The position is the number, so a text inserted in the middle would renumber all that follow.
const std::vector<std::string> BuiltInCommands = {
    "Печать документов",
    "ОК",
    "Отмена",
    "Закончить",
    "Ошибка",
    "Сообщение",
    "Вопрос",
    "Неверный ввод числа",
    "Значение должно быть в интервале",
    "Все файлы",
    "Листы",
    "Фрагменты",
    "Библиотеки изображений",
    "Текстовые документы",
    "Шрифты",
    "Схемы размещения",
    "Листы,библиотеки",
    "Типы файлов",
    "Путь",
    "Введите имя файла",
    "Копия",
    "Закончить работу программы ?",
    "Удалить все изображения?",
    "Удалить изображение?",
    "Печать еще не закончена.",
    "Закрытие программы приведет к удалению заданий.",
    "Разрешить поворот изображений на 90\"?",
    "Схемы",
    "Схемы в формате Орвел",
    "Схемы в формате txt",
    "Количество документов в группе",
    "Разместить каждое на отдельном листе?",
    "Продолжить?",
};

// Numbering starts at FirstErrorText: the fourth entry is error 9.
const std::vector<std::string> BuiltInErrors = {
    "Нет информации для работы команды.",
    "Файл не является файлом системы ОРВЕЛ 7.0",
    "Указанного файла нет, либо он не открывается.",
    "Ошибка в структуре файла.",
    "Нет указанного файла.",
    "Нет установленных принтеров.",
    "Драйвер принтера работает некорректно.",
};

// Working copies, so the built-in lists stay unchanged for ResetCommandTexts.
struct TTables {
  std::vector<std::string> Prompts = BuiltInPrompts, Commands = BuiltInCommands, Errors = BuiltInErrors;
};

TTables& Tables() {
  static TTables t;
  return t;
}

std::string Pick(const std::vector<std::string>& list, int32_t n, int32_t first) {
  // Testing against the list's real size keeps a shorter loaded table within bounds. Error 9 gives
  // index 9 - 6 = 3.
  if (n < first || n - first >= static_cast<int32_t>(list.size())) return {};
  return list[static_cast<size_t>(n - first)];
}

} // namespace

std::string GetPromptText(int32_t n) {
  return Pick(Tables().Prompts, n, FirstPrompt);
}
std::string GetCommandText(int32_t n) {
  return Pick(Tables().Commands, n, FirstCommandText);
}
std::string GetErrorText(int32_t n) {
  return Pick(Tables().Errors, n, FirstErrorText);
}

void LoadCommandTexts(const std::vector<std::string>& prompts, const std::vector<std::string>& commands,
                      const std::vector<std::string>& errors) {
  // A list replaces its table as a whole: numbers beyond the end of a shorter one give the empty
  // text, not the built-in one.
  if (!prompts.empty()) Tables().Prompts = prompts;
  if (!commands.empty()) Tables().Commands = commands;
  if (!errors.empty()) Tables().Errors = errors;
}

void ResetCommandTexts() {
  Tables() = TTables();
}

} // namespace orv::druvok
