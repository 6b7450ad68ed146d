// Projects: the files that make up an order (models, members of document
// libraries, cutting files and further projects), each with a count, a
// designation (the sign), a note and a comment.
//
// Project file ".bprj" (XML, UTF-8): root "Document", child "DataProject",
// its child "ListFiles" with one "File" per entry, in list order, holding
// "Type" (0 model, 1 library, 2 cutting, 3 project), "Name", "SubName",
// "Sign", "Note", "Comment" and "Count". Nested projects are entries of type
// 3 naming another ".bprj" file; their contents are not stored here.
//
// Older project list (dBase III, character fields in code page 866): one
// record per entry, "NameFile" (full name), "PathBlf" (library member; empty
// for a model), "Kol" (count, rounded), "Obozn" (sign), "Prim" (note),
// "Komment" (comment). A library's file must lie in the libraries folder, a
// model's in the models folder.
//
// Names of entries are relative to the folder of their type; the full name
// of a library member is the library's full name, two backslashes and the
// member's name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/OrvParams.Paths.h"
#include "formats/NativeXml.h"
#include "platform/Exceptions.h"

namespace estimate {

enum class TProjectFileType : uint8_t { pftModel = 0, pftLibrary = 1, pftCutting = 2, pftProject = 3 };

// A project file that cannot be read, in the words shown to the user.
class EProjectFileError : public orv::Exception {
public:
  using orv::Exception::Exception;
};

class TProjectFile {
public:
  // The folders come from path (not owned); entries added get the same.
  explicit TProjectFile(orv::IPathInterface* path);
  ~TProjectFile();
  TProjectFile(const TProjectFile&) = delete;
  TProjectFile& operator=(const TProjectFile&) = delete;

  orv::IPathInterface* PathInterface() const { return FIPathInterface; }
  TProjectFileType FileType() const { return FFileType; }
  void SetFileType(TProjectFileType v) { FFileType = v; }
  const std::string& ProjectName() const { return FProjectName; }
  std::string Name, SubName, Sign, Note, Comment;
  int32_t CountFile() const { return FCountFile; }
  // A value of 0 or below is stored as 1.
  void SetCountFile(int32_t v) { FCountFile = v < 1 ? 1 : v; }

  // The folder of the entry's type, and folder + Name (+ "\\" + SubName for
  // a library member).
  std::string Folder() const;
  std::string FullName() const;

  // The entries (a project's only).
  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  // Null outside the list or for an entry that is not a project.
  TProjectFile* Items(int32_t index) const;
  void Delete(int32_t index);
  // Empties the list and the project name.
  void Clear();
  // A new entry typed by the lower-case extension of name: ".bln", ".blf"
  // a library, ".ldw", ".b3d" a model, ".obl" a cutting file, anything else
  // a project; its position.
  int32_t AddItem(const std::string& name, const std::string& subName, const std::string& sign);
  // The first entry of that name and sub-name, compared in upper case.
  TProjectFile* FindItem(const std::string& name, const std::string& subName) const;
  void SortByName();
  void SortBySign();
  void SortByCountFile();

  // Whether fileName lies inside srcFolder (both taken as normalised paths,
  // the folder a prefix of whole components, the rest not climbing out);
  // fileName then becomes the part inside the folder.
  static bool ContainsFolder(const std::string& srcFolder, std::string& fileName);

  // By the extension: ".DBF" the older list (EProjectFileError on its
  // errors), ".BPRJ" the XML file; anything else false. On success the
  // project name is the file's.
  bool LoadFromFile(const std::string& fileName);
  // XML text; false when empty or not a project ("DataProject"/"ListFiles"
  // missing); an entry that cannot be read stops with false, the entries
  // read so far kept.
  bool LoadFromString(const std::string& value);
  // Into the existing document when the file holds one (its other content
  // kept), written atomically; the project name becomes the file's.
  void SaveToFile(const std::string& fileName);
  std::string SateToString() const;

  // Expands every nested project into its entries: with hasSignPrj the
  // entries of a project with a sign get sign + sepSign + their own, with
  // isIncCount their counts are multiplied by the project's. A missing file
  // or a cycle shows one message (translated) and gives false; the list is
  // then partly expanded.
  bool CreateListAllFiles(bool hasSignPrj, const std::string& sepSign, bool isIncCount);

  // The walk over every file, depth first through the projects.
  void FirstFile();
  void NextFile();
  TProjectFile* CurrentFile() const;
  bool EofFiles() const;

private:
  struct TExpand;
  bool Expand(TExpand& st, bool hasSignPrj, const std::string& sepSign, bool isIncCount);
  void ReadListFiles(orv::TXmlNode listFiles, bool& ok);
  void WriteListFiles(orv::TXmlNode listFiles) const;
  void LoadFromDbf(const std::string& fileName);
  bool FileExistsOfEntry() const;
  void SkipFinishedProjects();

  std::vector<std::unique_ptr<TProjectFile>> FList;
  TProjectFileType FFileType = TProjectFileType::pftProject;
  std::string FProjectName;
  orv::IPathInterface* FIPathInterface;
  int32_t FCountFile = 1;
  int32_t FCurrentItem = -1;
};

// The cutting parameters of materials.
struct TCutParam {
  std::string MaterialName;
  double SquarePlates = 0, SquareBandsRotate = 0, LengthCuts = 0, CountRotatePanel = 0, CountSizes = 0, CountCuts = 0;
};

class TCuttingParamEstimate {
public:
  void Add(const TCutParam& p) { FItems.push_back(p); }
  void Assign(const TCuttingParamEstimate& src) { FItems = src.FItems; }
  void Clear() { FItems.clear(); }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TCutParam& Items(int32_t i) const { return FItems.at(i); }
  // One record per child; any error empties the list.
  void LoadFromNode(orv::TXmlNode node);
  // The node cleared, one child "Parameter" per record.
  void SaveToNode(orv::TXmlNode node) const;

private:
  std::vector<TCutParam> FItems;
};

struct TItemProject {
  std::string FileName;  // full name
  std::string LabelName; // the sign
  int32_t Count = 0;
};

// The flat list of a project's files the estimate loads: nested projects
// expanded with multiplied counts; the same full name and sign (upper case)
// once, with the counts summed.
class TListProjects {
public:
  explicit TListProjects(orv::IPathInterface* bzPath) : FPath(bzPath) {}
  bool LoadFromFile(const std::string& fileName);
  bool LoadFromString(const std::string& source);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TItemProject& Items(int32_t i) { return FItems.at(i); }

private:
  bool Fill(TProjectFile& project);
  orv::IPathInterface* FPath;
  std::vector<TItemProject> FItems;
};

} // namespace estimate
