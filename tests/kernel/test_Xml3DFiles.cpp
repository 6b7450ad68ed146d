// Model files in the XML form, loaded and saved again as the designer does
// all day: plain and compressed, the text stays well-formed and the bytes
// stay the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PersistSampleModel.h"
#include "PersistTestSupport.h"
#include "kernel/Xml3D.h"
#include "platform/Classes.h"
#include "platform/FileUtils.h"

namespace orv::test {
namespace {

class Xml3DFiles : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterKernelClassesForTests();
    char tmpl[] = "/tmp/orvmodelXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Loads the file into a fresh designer, its objects keeping their stored
  // identifiers, and saves the model back to it.
  void LoadAndSave(const std::string& file, bool compress) {
    TDesigner3D ds;
    TXml3D doc(&ds);
    doc.SetRestoreID(true);
    {
      TFileStream in(file, fmOpenRead);
      doc.LoadFromStream(in);
    }
    doc.LoadModel(ds.Model());
    doc.SaveModel(ds.Model());
    doc.SetCompress(compress);
    WriteFileAtomically(file, [&](TStream& s) { doc.SaveToStream(s); });
  }

  std::string Bytes(const std::string& file) {
    const auto b = ReadFileBytes(file);
    return std::string(b.begin(), b.end());
  }

  std::string dir;
};

// Parses the file with Python's own XML parser; -1 when there is no Python.
int IndependentParse(const std::string& file) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) return -1;
  return std::system(
      ("python3 -c 'import xml.dom.minidom,sys; xml.dom.minidom.parse(sys.argv[1])' '" + file + "'").c_str());
}

} // namespace

TEST_F(Xml3DFiles, AModelLoadedAndSavedThreeTimesIsTheSameWellFormedFile) {
  for (bool compress : {false, true}) {
    const std::string file = dir + (compress ? "packed.xml" : "plain.xml");
    {
      TDesigner3D ds;
      BuildSampleModel(ds);
      TXml3D doc(&ds);
      doc.SaveModel(ds.Model());
      doc.SetCompress(compress);
      WriteFileAtomically(file, [&](TStream& s) { doc.SaveToStream(s); });
    }
    const std::string first = Bytes(file);
    for (int i = 0; i < 3; ++i)
      LoadAndSave(file, compress);
    EXPECT_EQ(Bytes(file), first) << (compress ? "compressed" : "plain");

    TDesigner3D ds;
    TXml3D doc(&ds);
    TFileStream in(file, fmOpenRead);
    const std::string text = doc.GetXMLString(in);
    EXPECT_EQ(text.find("<?xml"), 0u);
    EXPECT_EQ(text.find("<?xml", 1), std::string::npos) << text.substr(0, 200);
    const std::string plain = dir + "text.xml";
    WriteFileAtomically(plain, text.data(), text.size());
    const int parsed = IndependentParse(plain);
    if (parsed == -1) GTEST_SKIP() << "python3 is not installed";
    EXPECT_EQ(parsed, 0) << "the saved model is not well-formed XML";
  }
}

} // namespace orv::test
