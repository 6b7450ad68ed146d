// The whole dialog table: its 74 kinds in order, the dialog each kind's
// folder setting picks, the save dialog without a prompt and the files the
// open dialogs may preview.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "OrvParamsTestSupport.h"
#include "base/FileDialogTable.h"
#include "base/OrvParams.h"

namespace orv {
namespace {

// One expected row of the table. The folder is kept as a name because the address of a setting
// exists only once a fixture has built its Params.
struct TSpecEntry {
  int32_t Kind;
  const char* Folder;
  const char* Caption;
  const char* Filter;
};

// Captions and filters are compared character for character, spacing and closing bars included.
// Neighbouring literals are joined with nothing between them, so a break may fall in the middle of
// a filter. A new kind needs a row here and a higher upper bound in the loop that builds the
// expected list of kinds.
const TSpecEntry kSpec[] = {
    {1, "B3D", "Введите имя файла",
     "Документы (*.b3d,*.f3d,*.ldw,*.blf,*.bln,*.bsl)|*.b3d;*.f3d;*.ldw;*.blf;*.bln;*.bsl|Трехмерные модели "
     "(*.b3d)|*.b3d|Модели фурнитуры (*.f3d)|*.f3d|Чертежи (*.ldw)|*.ldw|Библиотеки документов "
     "(*.bln,*.blf)|*.bln;*.blf|Все файлы (*.*)|*.*"},
    {2, "ImportExport3D", "Открыть изображение",
     "Изображения (*.bmp,*.jpg)|*.bmp;*.jpg|Точечные рисунки (*.bmp)|*.bmp|JPG (*.jpg)|*.jpg"},
    {3, "TEXTUR", "Открыть изображение",
     "Изображения (*.bmp,*.jpg)|*.bmp;*.jpg|Точечные рисунки (*.bmp)|*.bmp|JPG (*.jpg)|*.jpg"},
    {4, "CMT", "Загрузить из DBF", "DBF 3 (dBASE III) (*.dbf)|*.dbf"},
    {5, "ImportExport3D", "Загрузить из DXF", "DXF (*.dxf)|*.dxf"},
    {6, "FRW", "Чтение фрагмента", "Фрагменты (*.frw)|*.frw"},
    {7, "LDW", "Открытие файла", "Трехмерные модели (*.b3d)|*.b3d|Чертежи (*.ldw)|*.ldw"},
    {8, "LDW", "Открытие файла", "Чертежи (*.ldw)|*.ldw|Трехмерные модели (*.b3d)|*.b3d"},
    {9, "ImportExport3D", "Загрузить шаблон DBF", "Файлы шаблонов DBF (*.sdb)|*.sdb"},
    {10, "B3D", "Открытие файла", "Чертежи (*.ldw)|*.ldw|Трехмерные модели (*.b3d)|*.b3d"},
    {11, "B3D", "Открытие файла", "Трехмерные модели (*.bsl)|*.bsl"},
    {12, "BLF", "Введите имя библиотеки чертежей",
     "Библиотеки документов (*.bln,*.blf)|*.bln;*.blf|Библиотеки документов Орвел8 (*.bln)|*.bln|Библиотеки документов "
     "Орвел7 (*.blf)|*.blf|Копии библиотек (*.$$$)|*.$$*|Все файлы (*.*)|*.*"},
    {13, "FRW", "Открытие файла",
     "Фрагменты (*.fr3d,*.frw)|*.fr3d;*.frw|Трехмерные фрагменты (*.fr3d)|*.fr3d|Фрагменты (*.frw)|*.frw"},
    {14, "BOXES", "Открыть библиотеку ящиков",
     "Библиотеки ящиков (*.bb,*.bbb)|*.bb;*.bbb|Библиотеки ящиков (*.bb)|*.bb|Библиотеки ящиков (*.bbb)|*.bbb"},
    {15, "BOXES", "Открыть параметры установки ящиков",
     "Параметры установки ящиков (*.box,*.boxx)|*.box;*.boxx|Параметры установки ящиков (*.box)|*.box|Параметры "
     "установки ящиков (*.boxx)|*.boxx"},
    {16, "BOXES", "Открыть библиотеку дверей", "Библиотеки дверей (*.bdl)|*.bdl"},
    {17, "BOXES", "Открыть параметры установки дверей", "Параметры установки ящиков (*.bdf)|*.bdf"},
    {18, "BLF", "Открытие файла", "Библиотеки документов Орвел8 (*.bln)|*.bln"},
    {19, "TXT", "Открытие файла", "Текстовые файлы (*.txt)|*.txt"},
    {20, "FRW", "Открытие файла", "Фрагменты и изображения (*.frw,*.bmp,*.jpg)|*.frw;*.bmp;*.jpg"},
    {21, "Raskr", "Открытие файла",
     "Модели, библиотеки, заготовки (*.b3d,*.bln,*.obl,*.bsl)|*.b3d;*.bln;*.obl;*.bsl|Трехмерные модели "
     "(*.b3d)|*.b3d|Библиотеки документов Орвел8 (*.bln)|*.bln|Чертежи (*.ldw)|*.ldw|Текстовые файлы "
     "(*.txt)|*.txt|Файлы заготовок (*.obl)|*.obl|Данные проекта bCAD (*.xml)|*.xml|Данные проекта К3 (*.k3bz)|*.k3bz"},
    {22, "Excel", "Открытие файла", "Файлы  Microsoft Excel (*.xls, *.xlsx)|*.xls;*.xlsx"},
    {23, "ImportExport3D", "Открыть документ XLS", "Файлы Microsoft Excel (*.xls)|*.xls"},
    {24, "Raskr", "Открытие файла", "Файлы настройки (*.cfg)|*.cfg"},
    {25, "LDW", "Открытие файла",
     "Модели, чертежи (*.b3d, *.ldw)|*.b3d;*.ldw|Трехмерные модели (*.b3d)|*.b3d|Чертежи (*.ldw)|*.ldw|Данные проекта "
     "bCAD (*.xml)|*.xml|Данные проекта К3 (*.k3bz)|*.k3bz"},
    {26, "PRK", "Открыть проект", "Проекты (*.bprj, *.dbf)|*.bprj;*.dbf"},
    {27, "B3D", "Открытие файла",
     "Документы (*.b3d,*.ldw,*.bln,*.blf,*.bprj,*.obl)|*.b3d;*.ldw;*.bln;*.blf;*.bprj;*.obl|Трехмерные модели "
     "(*.b3d)|*.b3d|Чертежи (*.ldw)|*.ldw|Библиотеки документов Орвел8 (*.bln)|*.bln|Проекты (*.bprj)|*.bprj|Файлы "
     "заготовок (*.obl)|*.obl|"},
    {28, "ImportExport3D", "Введите имя файла", "Приложение (*.exe)|*.exe"},
    {29, "BlumFiles", "Открытие файла", "Корпус Blum Dynalog (*.bxf)|*.bxf"},
    {30, "ImportExport3D", "Импорт файла",
     "3D модели "
     "(*.3ds,*.wrl,*.wrz,*.obj,*.x3d,*.x3dv,*.md3,*.falvis)|*.3ds;*.wrl;*.wrz;*.obj;*.x3d;*.x3dv;*.md3;*.falvis"},
    {31, "FRW", "Открытие файла",
     "Документы (*.b3d,*.f3d,*.ldw,*.blf,*.bln,*.fr3d,*.frw)|*.b3d;*.f3d;*.ldw;*.blf;*.bln;*.fr3d;*.frw"},
    {32, "ImportExport3D", "Введите имя файла", "Данные проекта bCAD (*.xml)|*.xml"},
    {33, "ImportExport3D", "Введите имя файла", "Данные проекта К3 (*.k3bz)|*.k3bz"},
    {34, "B3D", "Сохранение файла", "Все файлы (*.*)|*.*"},
    {35, "ImportExport3D", "Экспорт", "Трехмерные модели VMRL |*.wrl"},
    {36, "BOXES", "Сохранить библиотеку ящиков", "Библиотеки ящиков (*.bbb)|*.bbb"},
    {37, "BOXES", "Сохранить параметры установки ящиков", "Параметры установки ящиков (*.boxx)|*.boxx"},
    {38, "BOXES", "Сохранить библиотеку дверей", "Библиотеки дверей (*.bdl)|*.bdl"},
    {39, "BOXES", "Сохранить параметры установки дверей", "Параметры установки ящиков (*.bdf)|*.bdf"},
    {40, "BLF", "Создание библиотеки", "Библиотеки документов Орвел8 (*.bln)|*.bln"},
    {41, "ImportExport3D", "Сохранение изображения",
     "Изображения (*.bmp,*.jpg)|*.bmp;*.jpg|Точечные рисунки (*.bmp)|*.bmp|JPG (*.jpg)|*.jpg"},
    {42, "TEXTUR", "Сохранение изображения",
     "Изображения (*.bmp,*.jpg)|*.bmp;*.jpg|Точечные рисунки (*.bmp)|*.bmp|JPG (*.jpg)|*.jpg"},
    {43, "CMT", "Сохранение сметы", "Сметы (*.cmt)|*.cmt"},
    {44, "CMT", "Сохранение в DBF", "DBF 3 (dBASE III) (*.dbf)|*.dbf"},
    {45, "ImportExport3D", "Сохранение в DXF", "DXF (*.dxf)|*.dxf"},
    {46, "ImportExport3D", "Сохранение документа в XLS", "Файлы Microsoft Excel (*.xls)|*.xls"},
    {47, "FRW", "Сохранение фрагмента", "Фрагменты (*.frw)|*.frw"},
    {48, "LDW", "Сохранение файла DOS", "Чертежи (*.ldr)|*.ldr"},
    {49, "Raskr", "Сохранение панелей", "Файлы заготовок (*.obl)|*.obl"},
    {50, "PRK", "Сохранение проекта", "Проекты (*.bprj)|*.bprj"},
    {51, "ImportExport3D", "Сохранение шаблона DBF", "Файлы шаблонов DBF (*.sdb)|*.sdb"},
    {52, "SHN", "Открытие файла", "Шкафы и трехмерные модели (*.shn,*.sh,*.b3d)|*.shn;*.sh;*.b3d"},
    {53, "SHN", "Сохранение файла", "Шкафы (*.shn)|*.shn"},
    {54, "ShParams", "Введите имя файла", "Параметры построения шкафа (*.nsh)|*.nsh"},
    {55, "ShParams", "Введите имя файла", "Параметры построения угловой секции (*.ysh)|*.ysh"},
    {56, "ShParams", "Введите имя файла", "Параметры расстановки крепежа (*.ksh)|*.ksh"},
    {57, "ShParams", "Введите имя файла", "Параметры облицовки (*.osh) |*.osh"},
    {58, "ShParams", "Введите имя файла", "Наименования панелей (*.ish)|*.ish"},
    {59, "ShParams", "Введите имя файла", "Параметры построения антресоли (*.ash)|*.ash"},
    {60, "ShParams", "Введите имя файла", "Параметры построения углового шкафа (*.ush)|*.ush"},
    {61, "TXT", "Сохранение документа в TXT", "Текстовые файлы (*.txt)|*.txt"},
    {62, "ImportExport3D", "Сохранение в WMF", "Метафайл Windows (*.wmf)|*.wmf"},
    {63, "BazaZakaz", "Сохранение заявки", "Заявки (*.zkz)|*.zkz"},
    {64, "LDW", "Сохранение файла", "Чертежи (*.ldw)|*.ldw"},
    {65, "B3D", "Сохранение файла", "Трехмерные модели (*.b3d)|*.b3d"},
    {66, "FAST", "Сохранение файла", "Модели фурнитуры (*.f3d)|*.f3d"},
    {67, "FRW", "Сохранение файла", "Трехмерные фрагменты (*.fr3d)|*.fr3d"},
    {68, "Raskr", "Сохранение файла",
     "Файлы заготовок (*.obl)|*.obl|Текстовые файлы (*.txt)|*.txt|Файлы Microsoft Word (*.doc)|*.doc"},
    {69, "Excel", "Сохранение файла", "Файлы  Microsoft Excel (*.xls, *.xlsx)|*.xls;*.xlsx"},
    {70, "Raskr", "Сохранение файла", "Файлы настройки (*.cfg)|*.cfg"},
    {71, "ImportExport3D", "Сохранение файла",
     "Файлы системы Cut Rite |*.pnx|Файлы системы OptiPro (*.csv)|*.csv|DBF 3 (dBASE III) (*.dbf)|*.dbf|Список всех "
     "материалов (*.svm)|*.svm"},
    {72, "PNC", "Сохранение файла", "Multiple programs (*.twn)|*.twn"},
    {73, "PNC", "Сохранение файла", "SCM H800 (*.cnc)|*.cnc"},
    {74, "BLF", "Выбор или создание библиотеки", "Библиотеки документов Орвел8 (*.bln)|*.bln"},
};

// Gives each test settings of its own. The table answers with pointers into whichever settings
// object is installed, so comparing them with Folder() makes sense only while this fixture's
// Params is the installed one.
class DialogTable : public ::testing::Test {
protected:
  test::TSettingsSandbox Box;
  TOvParams Params{"", false};
  TOvParams* Old = nullptr;
  void SetUp() override { Old = SetOvParams(&Params); }
  // Params is destroyed together with the fixture, so the global pointer must be turned back first
  // or it would be left dangling.
  void TearDown() override { SetOvParams(Old); }

  // Translates a setting's name into its address inside this fixture's Params. The map is built
  // anew on each call because the addresses belong to one particular Params object.
  TOvParamsPath* Folder(const std::string& name) {
    TOvParamsPaths& p = Params.Paths();
    const std::map<std::string, TOvParamsPath*> folders = {{"B3D", &p.B3D},
                                                           {"LDW", &p.LDW},
                                                           {"TEMPLATES", &p.TEMPLATES},
                                                           {"FRW", &p.FRW},
                                                           {"BLF", &p.BLF},
                                                           {"FAST", &p.FAST},
                                                           {"BOXES", &p.BOXES},
                                                           {"TXT", &p.TXT},
                                                           {"PRK", &p.PRK},
                                                           {"TEXTUR", &p.TEXTUR},
                                                           {"BlumFiles", &p.BlumFiles},
                                                           {"ImportExport3D", &p.ImportExport3D},
                                                           {"BazaZakaz", &p.BazaZakaz},
                                                           {"CMT", &p.CMT},
                                                           {"Raskr", &p.Raskr},
                                                           {"PNC", &p.PNC},
                                                           {"Excel", &p.Excel},
                                                           {"SHN", &p.SHN},
                                                           {"ShParams", &p.ShParams}};
    auto it = folders.find(name);
    // An unknown name gives null and not an exception, so the calling test can stop with a message
    // that shows the name.
    return it == folders.end() ? nullptr : it->second;
  }
};

// Records which dialog ran and answers as told.
struct TRecordingRunner {
  // Grows over the whole life of the object, while Dir, Proposed and Filter hold only what the
  // latest dialog was given.
  std::vector<std::string> Calls;
  // An empty answer plays the user's cancel; any other text is confirmed as the chosen file.
  std::string Answer;
  std::string Dir, Proposed, Filter;
  TFileDialogRunner Previous;

  TRecordingRunner() {
    // Makes one handler for each label, so the three open dialogs differ only in the word they
    // record. The label is a pointer to a string literal, which outlives the handler. The captured
    // this means that the recorder must not be copied or moved while it is installed.
    auto open = [this](const char* which) {
      return [this, which](const std::string&, const std::string& f, const std::string& d, std::string& name, bool) {
        return Answer_(which, f, d, name);
      };
    };
    TFileDialogRunner r;
    r.Open = open("plain");
    r.OpenPreview = open("preview");
    r.OpenPicture = open("picture");
    r.Save = [this](const std::string&, const std::string& f, const std::string& d, std::string& name, int32_t) {
      return Answer_("save", f, d, name);
    };
    r.SaveNoPrompt = [this](const std::string&, const std::string& f, const std::string& d, std::string& name) {
      return Answer_("save-no-prompt", f, d, name);
    };
    // SetRunner hands back the runner it replaces; keeping it lets the destructor undo the change
    // even when an ASSERT leaves the test early.
    Previous = TFileDialogTable::SetRunner(r);
  }
  ~TRecordingRunner() { TFileDialogTable::SetRunner(Previous); }
  // Common end of all five handlers. The call is recorded before the answer is looked at, so
  // cancelled dialogs are counted too, and the proposed name is saved before it can be
  // overwritten.
  bool Answer_(const char* which, const std::string& f, const std::string& d, std::string& name) {
    Calls.push_back(which);
    Filter = f;
    Dir = d;
    Proposed = name;
    // The name is left untouched on a cancel, so a test that finds it empty afterwards has seen
    // the table's code clear it.
    if (Answer.empty()) return false;
    name = Answer;
    return true;
  }
};

TEST_F(DialogTable, EveryKindAnswersInRegistrationOrder) {
  std::vector<int32_t> expected;
  for (int32_t k = 1; k <= 74; ++k)
    expected.push_back(k);
  // Comparing whole lists catches a kind that is missing, repeated or out of place, which looking
  // kinds up one at a time would not show.
  EXPECT_EQ(TFileDialogTable::Kinds(), expected);
  for (const TSpecEntry& e : kSpec) {
    // Adds the kind's number to any failure in this pass; without it only the differing texts
    // would be printed.
    SCOPED_TRACE(e.Kind);
    const TFileDialogKind k = TFileDialogTable::GetDialogProperty(e.Kind);
    EXPECT_EQ(k.Kind, e.Kind);
    EXPECT_EQ(k.Caption, e.Caption);
    EXPECT_EQ(k.Filter, e.Filter);
    // Has to come before the pointer comparison: a misspelt folder name gives null, and null would
    // match a kind that has no path.
    ASSERT_NE(Folder(e.Folder), nullptr) << e.Folder;
    // The same object is required, not just equal text, because a dialog also writes the chosen
    // folder back into its setting.
    EXPECT_EQ(k.Path, Folder(e.Folder));
  }
  // The loop above works with bare numbers. These lines tie the named constants to the texts of
  // their rows: SBLNDr to row 74 and STXT to row 61.
  const TFileDialogKind library = TFileDialogTable::GetDialogProperty(SBLNDr);
  EXPECT_EQ(library.Caption, "Выбор или создание библиотеки");
  EXPECT_EQ(library.Filter, "Библиотеки документов Орвел8 (*.bln)|*.bln");
  EXPECT_EQ(library.Path, &Params.Paths().BLF);
  EXPECT_EQ(TFileDialogTable::GetDialogProperty(STXT).Caption, "Сохранение документа в TXT");
  // Covers the numbers just below and just above the table, a negative one and a larger one. A try
  // block is used because the message is checked as well as the exception's type.
  for (int32_t missing : {0, 75, -1, 255}) {
    try {
      TFileDialogTable::GetDialogProperty(missing);
      // Reached only when nothing was thrown; it records the failure and lets the loop go on with
      // the remaining numbers.
      ADD_FAILURE() << missing;
    } catch (const EDialogKindError& e) {
      EXPECT_STREQ(e.what(), "Не найден тип диалога");
    }
  }
}

TEST_F(DialogTable, TheFolderSettingPicksTheOpenDialog) {
  TRecordingRunner runner;
  // One answer serves all the calls, so each dialog is confirmed and the differences in Calls come
  // from the kind alone, not from the chosen file's extension.
  runner.Answer = "/x/a.bmp";
  std::string name;
  ASSERT_TRUE(TFileDialogTable::ExecuteOpenDialog(OPictureTexture, name)); // TEXTUR: dtPicture
  ASSERT_TRUE(TFileDialogTable::ExecuteOpenDialog(O3DFormat, name));       // ImportExport3D: dtPreview
  ASSERT_TRUE(TFileDialogTable::ExecuteOpenDialog(OTXT, name));            // TXT: dtDefault
  ASSERT_TRUE(TFileDialogTable::ExecuteOpenDialog(OLDW, name));            // LDW: dtPreview
  // The kind of dialog belongs to the folder setting: two kinds that share a setting open the same
  // sort of dialog whatever their filters are.
  EXPECT_EQ(runner.Calls, (std::vector<std::string>{"picture", "preview", "plain", "preview"}));

  // A runner without the special dialogs shows the plain one.
  TFileDialogRunner plainOnly = TFileDialogTable::SetRunner({});
  plainOnly.OpenPreview = nullptr;
  plainOnly.OpenPicture = nullptr;
  // The returned value is only the empty runner from above and can be dropped; the one from before
  // the test is still held by the recorder.
  TFileDialogTable::SetRunner(plainOnly);
  ASSERT_TRUE(TFileDialogTable::ExecuteOpenDialog(OPictureTexture, name));
  ASSERT_TRUE(TFileDialogTable::ExecuteOpenDialog(O3DFormat, name));
  EXPECT_EQ(runner.Calls.back(), "plain");
  // Four earlier calls plus two. Together with the last label this shows that both dialogs ran and
  // were recorded, though only the sixth label is compared.
  EXPECT_EQ(runner.Calls.size(), 6u);
}

TEST_F(DialogTable, DefaultExtensionsOfTheSaveKinds) {
  const std::string vrml = TFileDialogTable::GetDialogProperty(S3SM).Filter;
  // This filter's caption names no mask, so the extension can only come from the part after the
  // bar.
  EXPECT_EQ(DefaultExtOfFilter(vrml, 1), "wrl");
  const std::string pictures = TFileDialogTable::GetDialogProperty(SPictureIE).Filter;
  // Pair 1 is *.bmp;*.jpg, where the first mask counts, and pair 2 is *.bmp alone, so both give
  // bmp; only pair 3 gives jpg.
  EXPECT_EQ(DefaultExtOfFilter(pictures, 1), "bmp");
  EXPECT_EQ(DefaultExtOfFilter(pictures, 2), "bmp");
  EXPECT_EQ(DefaultExtOfFilter(pictures, 3), "jpg");
  // With index 2 the extension comes from the second pair, *.txt, and not from *.obl at the start
  // of the filter.
  EXPECT_EQ(DefaultExtOfFilter(TFileDialogTable::GetDialogProperty(SRaskr).Filter, 2), "txt");
  EXPECT_EQ(DefaultExtOfFilter(TFileDialogTable::GetDialogProperty(SB3D).Filter, 1), "b3d");
  EXPECT_EQ(DefaultExtOfFilter(TFileDialogTable::GetDialogProperty(SRasrkExprort).Filter, 1), "pnx");
}

TEST_F(DialogTable, TheSaveDialogWithoutAPromptRunsItsOwnDialog) {
  Params.Paths().BLF.SetPath(Box.Root + "libs/");
  TRecordingRunner runner;
  runner.Answer = Box.Root + "chosen/Чертежи.bln";
  // Has a foreign folder and two characters that must be replaced: the folder is dropped and
  // "a:b?.bln" is proposed as "a_b_.bln".
  std::string name = "/elsewhere/a:b?.bln";
  ASSERT_TRUE(TFileDialogTable::ExecuteSaveDialogNoPrompt(SBLNDr, name));
  EXPECT_EQ(name, runner.Answer);
  // Exactly one call with this label shows that the ordinary save dialog was not used, neither
  // instead of this one nor in addition.
  EXPECT_EQ(runner.Calls, (std::vector<std::string>{"save-no-prompt"}));
  EXPECT_EQ(runner.Proposed, "a_b_.bln");
  // The setting ends in a slash, but the dialog is given the folder without it.
  EXPECT_EQ(runner.Dir, Box.Root + "libs");
  // The remembered folder is taken from the confirmed file and stored with its closing slash.
  EXPECT_EQ(Params.Paths().BLF.SavePath, Box.Root + "chosen/");

  // From here on the same runner cancels. The name still holds the file chosen before, so finding
  // it empty shows that the cancel cleared it.
  runner.Answer.clear();
  EXPECT_FALSE(TFileDialogTable::ExecuteSaveDialogNoPrompt(SBLNDr, name));
  EXPECT_EQ(name, "");
  EXPECT_EQ(runner.Dir, Box.Root + "chosen"); // remembered

  // Here none keeps the recording runner that was just taken out. A missing runner must act like a
  // cancel: false is returned and the name is emptied.
  TFileDialogRunner none = TFileDialogTable::SetRunner({});
  name = "x.bln";
  EXPECT_FALSE(TFileDialogTable::ExecuteSaveDialogNoPrompt(SBLNDr, name));
  EXPECT_EQ(name, "");
  // Puts the recorder's handlers back before its destructor installs the runner that was there
  // before the test.
  TFileDialogTable::SetRunner(none);
}

TEST_F(DialogTable, OnlySmallRegularFilesArePreviewed) {
  namespace fs = std::filesystem;
  const std::string dir = Box.Root + "preview/";
  fs::create_directories(dir);
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // file is checked.
  std::ofstream(dir + "a.obj") << "v 0 0 0\n";
  EXPECT_TRUE(MayPreviewFile(dir + "a.obj"));
  // A directory exists but is not a regular file, while the next path does not exist at all; both
  // must give a plain false.
  EXPECT_FALSE(MayPreviewFile(dir));
  EXPECT_FALSE(MayPreviewFile(dir + "missing.obj"));
  // The device exists and can be opened, yet reading it never reaches an end, so it has to be
  // refused by its file type.
  EXPECT_FALSE(MayPreviewFile("/dev/zero"));
  {
    // resize_file needs an existing file, so an empty one is created and closed first. Growing it
    // then sets the length without writing the content.
    std::ofstream(dir + "limit.b3d").close();
    fs::resize_file(dir + "limit.b3d", MaxPreviewFileSize); // sparse
    std::ofstream(dir + "over.b3d").close();
    // One byte more than the limit. With the file above it fixes the border: a file of exactly
    // MaxPreviewFileSize is still allowed.
    fs::resize_file(dir + "over.b3d", MaxPreviewFileSize + 1);
  }
  EXPECT_TRUE(MayPreviewFile(dir + "limit.b3d"));
  EXPECT_FALSE(MayPreviewFile(dir + "over.b3d"));
  // The link has an ordinary model file's name but leads to the device, so neither its extension
  // nor its place in a normal folder may decide.
  fs::create_symlink("/dev/zero", dir + "zero.obj");
  EXPECT_FALSE(MayPreviewFile(dir + "zero.obj"));
}

} // namespace
} // namespace orv
