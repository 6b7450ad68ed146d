// Fixtures of the tests that use Firebird's embedded engine.
//
// Every test program keeps its bases and the engine's lock files in one
// private folder (FIREBIRD_LOCK points there, set before the first
// attachment), removed when the program ends. TTestMaterialBase gives each
// test its own copy of one template materials base, which CreateMaterialBase
// makes once per program. An embedded base is opened by one process at a
// time, so Isql() detaches this process before the outside reader runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <ibase.h>

#include "platform/firebird/FbDatabase.h"
#include "FileTestSupport.h"

namespace orv::test {

// The program's private folder for bases and lock files.
inline const std::filesystem::path& FirebirdTestRoot() {
  static const std::filesystem::path root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-fbtest-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make the test folder");
    const std::filesystem::path p(pattern);
    std::filesystem::create_directories(p / "lock");
    ::setenv("FIREBIRD_LOCK", (p / "lock").c_str(), 1);
    static const std::string saved = p.string();
    std::atexit([] {
      fb_shutdown(0, fb_shutrsn_app_stopped);
      std::error_code ec;
      std::filesystem::remove_all(saved, ec);
    });
    return p;
  }();
  return root;
}

// A new file name in the private folder (the file itself is not made).
inline std::string NewTestBaseName(const std::string& stem) {
  static int counter = 0;
  return (FirebirdTestRoot() / (stem + "-" + std::to_string(++counter) + ".fdb")).string();
}

// An embedded attachment to file, connected.
inline std::unique_ptr<TFbDatabase> AttachEmbedded(const std::string& file, const std::string& user = "SYSDBA",
                                                   const std::string& role = "") {
  auto db = std::make_unique<TFbDatabase>();
  db->Params().FileName = file;
  db->Params().User = user;
  db->Params().Role = role;
  db->Attach();
  return db;
}

// What isql-fb prints for the statements in sql, run on file (embedded,
// as SYSDBA, UTF-8), standard error included.
inline std::string IsqlOnFile(const std::string& file, const std::string& sql) {
  const std::string input = file + ".isql.sql";
  {
    std::ofstream f(input, std::ios::binary);
    f << sql << "\n";
  }
  std::string out = RunCommand("isql-fb -q -u SYSDBA -ch UTF8 -i '" + input + "' '" + file + "' 2>&1");
  std::filesystem::remove(input);
  return out;
}

// The first word isql-fb prints after the column heading of a one-value
// query run with "SET LIST ON": the value of "NAME  value" lines.
inline std::string IsqlValue(const std::string& output, const std::string& name) {
  size_t p = 0;
  while ((p = output.find(name, p)) != std::string::npos) {
    const bool startOfLine = p == 0 || output[p - 1] == '\n';
    const size_t after = p + name.size();
    if (startOfLine && after < output.size() && output[after] == ' ') {
      size_t b = output.find_first_not_of(' ', after);
      size_t e = output.find('\n', b);
      return output.substr(b, e == std::string::npos ? std::string::npos : e - b);
    }
    p = after;
  }
  return {};
}

} // namespace orv::test

// Programs that link the Stoverk library (its use only, below, needs it).
#include "stoverk/Un_ExtEmptyBase.h"

namespace orv::test {

// A materials base of its own for one test: a copy of the closed template
// file, attached on first use through Db(), removed with the fixture.
class TTestMaterialBase {
public:
  TTestMaterialBase() : FFile(NewTestBaseName("base")) { std::filesystem::copy_file(TemplateFile(), FFile); }
  ~TTestMaterialBase() {
    FDb.reset();
    std::error_code ec;
    std::filesystem::remove(FFile, ec);
  }
  TTestMaterialBase(const TTestMaterialBase&) = delete;
  TTestMaterialBase& operator=(const TTestMaterialBase&) = delete;

  const std::string& FileName() const { return FFile; }
  TFbDatabase& Db() {
    if (!FDb) FDb = AttachEmbedded(FFile);
    return *FDb;
  }
  // One more attachment of this process to the same base.
  std::unique_ptr<TFbDatabase> SecondAttachment(const std::string& user = "SYSDBA", const std::string& role = "") {
    return AttachEmbedded(FFile, user, role);
  }
  // Detaches Db() (the outside reader is another process) and runs isql-fb.
  std::string Isql(const std::string& sql) {
    FDb.reset();
    return IsqlOnFile(FFile, sql);
  }

  // The template: made by CreateMaterialBase in "ru" once per program.
  static const std::string& TemplateFile() {
    static const std::string file = [] {
      const std::string f = (FirebirdTestRoot() / "template.fdb").string();
      std::string message;
      if (stoverk::CreateMaterialBaseWith(f, "ru", stoverk::TCreateBaseConnection{}, &message) != 1)
        throw std::runtime_error("the template base was not made: " + message);
      return f;
    }();
    return file;
  }

private:
  std::string FFile;
  std::unique_ptr<TFbDatabase> FDb;
};

} // namespace orv::test
