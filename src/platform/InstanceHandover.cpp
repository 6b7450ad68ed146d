/*
 * Packs a command line and a working folder into one length-prefixed message, takes it apart
 * again, and finds the per-user folder and the peer's user id for local sockets. A receiver can
 * give HandoverMessageSize the bytes gathered so far until it returns a nonzero length, then
 * gather that many for DecodeHandover. Both refuse bad lengths by exception before reading past
 * the given size. No state is kept between calls.
 */
#include "platform/InstanceHandover.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/CodePages.h"

namespace orv {

namespace {

const char* const InvalidMessage = "Invalid hand-over message";

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Tested before the continuation bytes are read, so a sequence cut off at the end is refused
    // without reading past it.
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

} // namespace

// The single parameter "ab" becomes the bytes 61 00 62 00 0D 00 followed by the zero 00 00, 8 in
// all.
std::vector<uint8_t> HandoverText(const std::vector<std::string>& params) {
  std::u16string text;
  for (const std::string& p : params) {
    text += Utf8ToUtf16(p);
    text += u'\r';
  }
  std::vector<uint8_t> out;
  out.reserve(text.size() * 2 + 2);
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

std::vector<uint8_t> EncodeHandover(const std::vector<std::string>& params, const std::string& folder) {
  const std::vector<uint8_t> text = HandoverText(params);
  if (8 + text.size() + folder.size() > HandoverMaxBytes)
    throw EHandoverError("The command line is too long to hand over");
  std::vector<uint8_t> out;
  out.reserve(8 + text.size() + folder.size());
  PutU32(out, static_cast<uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  PutU32(out, static_cast<uint32_t>(folder.size()));
  out.insert(out.end(), folder.begin(), folder.end());
  return out;
}

size_t HandoverMessageSize(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t textLen = GetU32(data);
  // The text holds at least its terminating zero, hence the minimum of 2 bytes. Bounding it here
  // keeps the sums below small.
  if (textLen < 2 || textLen % 2 != 0 || textLen > HandoverMaxBytes - 8) throw EHandoverError(InvalidMessage);
  // The folder's length lies behind the text, so it cannot be read earlier: with a text of 8
  // bytes, 16 must be there, and a folder of 5 then gives a total of 21.
  if (size < 8 + static_cast<size_t>(textLen)) return 0;
  const uint32_t folderLen = GetU32(data + 4 + textLen);
  const size_t total = 8 + static_cast<size_t>(textLen) + folderLen;
  if (folderLen > HandoverMaxBytes || total > HandoverMaxBytes) throw EHandoverError(InvalidMessage);
  return total;
}

THandover DecodeHandover(const uint8_t* data, size_t size) {
  // A size of 0 needs its own test, because HandoverMessageSize answers 0 for it and the two would
  // match.
  if (size > HandoverMaxBytes || HandoverMessageSize(data, size) != size || size == 0)
    throw EHandoverError(InvalidMessage);
  const uint32_t textLen = GetU32(data);
  const uint8_t* text = data + 4;
  if (text[textLen - 1] != 0 || text[textLen - 2] != 0) throw EHandoverError(InvalidMessage);
  THandover h;
  h.Text.assign(text, text + textLen);
  std::u16string chars;
  // Stops before the terminating zero, so a zero found here is inside the text and is refused.
  for (uint32_t i = 0; i + 2 < textLen; i += 2) {
    const char16_t c = static_cast<char16_t>(text[i] | text[i + 1] << 8);
    if (c == 0) throw EHandoverError(InvalidMessage);
    chars += c;
  }
  // Unpaired surrogates are not a command line.
  for (size_t i = 0; i < chars.size(); ++i) {
    const char16_t c = chars[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= chars.size() || chars[i + 1] < 0xDC00 || chars[i + 1] > 0xDFFF) throw EHandoverError(InvalidMessage);
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      throw EHandoverError(InvalidMessage);
    }
  }
  size_t start = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == u'\r') {
      h.Params.push_back(Utf16ToUtf8(std::u16string_view(chars).substr(start, i - start)));
      start = i + 1;
    }
  }
  // A last parameter without its "\r" is still taken: "a\rb" gives a and b, while "a\r" gives only
  // a.
  if (start < chars.size()) h.Params.push_back(Utf16ToUtf8(std::u16string_view(chars).substr(start)));
  const uint32_t folderLen = GetU32(text + textLen);
  h.Folder.assign(reinterpret_cast<const char*>(text + textLen + 4), folderLen);
  if (!ValidUtf8(h.Folder) || h.Folder.find('\0') != std::string::npos) throw EHandoverError(InvalidMessage);
  return h;
}

// An absolute first parameter ignores the folder. The path is tidied as text, without looking at
// the disk: "../a.txt" sent from "/home/u" becomes "/home/a.txt".
std::string HandoverFirstPath(const THandover& handover) {
  if (handover.Params.empty() || handover.Params[0].empty()) return {};
  std::filesystem::path p = std::filesystem::path(handover.Params[0]);
  if (p.is_relative() && !handover.Folder.empty()) p = std::filesystem::path(handover.Folder) / p;
  return p.lexically_normal().string();
}

uint32_t CurrentUserId() {
  return static_cast<uint32_t>(::getuid());
}

namespace {

// A folder (not a link to one) that belongs to this user and that no one
// else may read, write or enter.
bool IsOwnPrivateFolder(std::string folder) {
  // With a trailing slash lstat would follow a link and report the folder behind it, so the
  // slashes go first.
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  struct stat st {};
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 0077) == 0;
}

} // namespace

std::string UserRuntimeFolder() {
  // The environment names the folder, but any process of the session may
  // have set it: it is used only when it passes the check of our own.
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && xdg[0] == '/' && IsOwnPrivateFolder(xdg)) {
    std::string f = xdg;
    if (f.back() != '/') f += '/';
    return f;
  }
  std::error_code ec;
  std::string folder = std::filesystem::temp_directory_path(ec).string();
  if (ec || folder.empty()) folder = "/tmp";
  if (folder.back() != '/') folder += '/';
  folder += "orvel-" + std::to_string(CurrentUserId());
  // A folder that already exists is no error here; whether it is ours is decided by the check that
  // follows, which also refuses a link or a file of that name.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw EHandoverError("Can not create the folder " + folder);
  if (!IsOwnPrivateFolder(folder)) throw EHandoverError("The folder " + folder + " is not this user's own");
  return folder + "/";
}

std::optional<uint32_t> SocketPeerUid(int fd) {
  struct ucred cred {};
  socklen_t len = sizeof(cred);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred)) return std::nullopt;
  return static_cast<uint32_t>(cred.uid);
}

} // namespace orv
