// Reads arbitrary bytes as the alias list a server's registry answers: the
// rows end at a line end or a zero byte, each "key<TAB>name<TAB>path". The
// chooser's list holds every name once with the path of its last row; a
// base chosen by an alias of the list is attached on that server with
// that path, and the choice written into "BaseSettings.xml" reads back as
// it was, the file's other elements kept.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_OpenBase.h"

namespace {

std::string Folder() {
  static const std::string dir = [] {
    std::string d = "/tmp/fuzz_server_aliases." + std::to_string(::getpid());
    std::filesystem::create_directories(d);
    return d + "/";
  }();
  return dir;
}

std::vector<stoverk::TAliasRow> Rows(const uint8_t* data, size_t size) {
  std::vector<stoverk::TAliasRow> rows;
  std::string line;
  auto end = [&] {
    std::vector<std::string> f(1);
    for (char c : line)
      if (c == '\t')
        f.emplace_back();
      else
        f.back() += c;
    if (f.size() >= 3) rows.push_back({int32_t(std::strtol(f[0].c_str(), nullptr, 10)), f[1], f[2]});
    line.clear();
  };
  for (size_t i = 0; i < size; ++i)
    if (data[i] == '\n' || data[i] == 0)
      end();
    else
      line += char(data[i]);
  end();
  return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<stoverk::TAliasRow> rows = Rows(data, size);
  const std::map<std::string, std::string> aliases = stoverk::AliasMap(rows);
  for (const stoverk::TAliasRow& r : rows) {
    auto it = aliases.find(r.Name);
    if (it == aliases.end()) std::abort();
  }
  for (const auto& [name, path] : aliases) {
    const stoverk::TAliasRow* last = nullptr;
    for (const stoverk::TAliasRow& r : rows)
      if (r.Name == name) last = &r;
    if (!last || last->Path != path) std::abort();
  }

  const std::string file = Folder() + stoverk::BaseSettingsFileName;
  {
    std::ofstream out(file, std::ios::trunc);
    out << "<Settings><Other>keep</Other></Settings>";
  }
  int checked = 0;
  for (const auto& [name, path] : aliases) {
    if (++checked > 8) break;
    stoverk::TBaseOption options;
    options.SetServerName("server");
    options.SetAlias(name);
    options.SetBaseName(path);
    const stoverk::TConnectTarget target = options.ConnectTarget();
    if (target.Server != "server/" + std::to_string(options.ServerPort()) || target.FileName != path) std::abort();
    options.SaveToFile(file);
    stoverk::TBaseOption back;
    back.LoadFromFile(file);
    if (back.Alias() != name || back.BaseName() != path || back.ServerName() != "server") std::abort();
    orv::TNativeXml doc;
    doc.LoadFromFile(file);
    if (doc.Root().ReadString("Other") != "keep") std::abort();
  }
  return 0;
}
