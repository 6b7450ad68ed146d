// A version-7 installation, its old materials folder and the current
// settings folder in a folder of the running test's own, with a converter
// whose log, errors and questions the test sees.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TramselTestSupport.h"
#include "base/OrvParams.h"
#include "tramsel/Converter.h"

namespace orv::tramsel::test {

// Gives each converter test a small installation on disk and a TConverter wired to record what it
// reports. SetUp makes the folders, writes the INI file that points to them, fills the options and
// attaches callbacks that store log lines, errors, questions and import requests in the fixture's
// vectors. A test sets Answer and ImportResult before running the converter to choose what the
// callbacks return.
class ConverterTest : public ::testing::Test {
protected:
  // Must stay the first member: the paths below are built from it, and members are initialised in
  // the order of their declaration.
  std::string Dir = orv::test::FreshTestDir("tramsel");
  std::string Install = Dir + "/Orvel70/";
  std::string OldBase = Dir + "/Base70/";
  std::string Settings = Dir + "/Settings/";
  std::string Fast = Dir + "/Fast/";
  std::string MaterialsXml = Settings + "Materials.xml";
  std::string Textures = Dir + "/Текстуры/";
  std::string Fonts = Dir + "/Шрифты/";
  std::vector<std::string> Log, Errors, Questions;
  bool Answer = true;
  std::vector<TImportBaseArgs> Imports;
  bool ImportResult = true;
  TConverter C;
  TConvertOptions O;

  void SetUp() override {
    // The settings keep only folders that exist.
    for (const std::string& d : {Install, OldBase, Settings, Textures, Fonts, Fast})
      std::filesystem::create_directories(d);
    WriteAnsiLines(Install + "Orvel70.ini", {"[Пути]", "Базы материалов=" + OldBase, "Текстуры=" + Textures,
                                             "Файлы шрифтов=" + Fonts, "[Настройка]", "Интервал автосохранения=7"});
    O.InstallFolder = Install;
    O.OldBaseFolder = OldBase;
    O.NewBaseFile = Dir + "/MtDB.fdb";
    O.HourPrice = 12.5;
    O.FastenerFolder = Fast;
    O.SettingsFolder = Settings;
    // The three conversions start switched off, so a test turns on those it wants to run.
    O.ConvertBase = false;
    O.ConvertFasteners = false;
    O.ConvertFurniture = false;
    C.OnLog = [this](const std::string& s) {
      // An empty line means "clear the log", so Log holds what came after the last one.
      if (s.empty())
        Log.clear();
      else
        Log.push_back(s);
    };
    C.OnError = [this](const std::string& s) { Errors.push_back(s); };
    C.OnAsk = [this](const std::string& s) {
      Questions.push_back(s);
      return Answer;
    };
    C.ImportBase = [this](const TImportBaseArgs& a) {
      Imports.push_back(a);
      return ImportResult;
    };
  }

  bool Logged(const std::string& line) const { return std::find(Log.begin(), Log.end(), line) != Log.end(); }
  std::string LogText() const {
    std::string s;
    for (const std::string& l : Log)
      s += l + "\n";
    return s;
  }
  static bool XmlWellFormed(const std::string& file) {
    // The result is also false when xmllint cannot be run, so tests using this need it installed.
    return std::system(("xmllint --noout '" + file + "' 2>/dev/null").c_str()) == 0;
  }
};

} // namespace orv::tramsel::test
