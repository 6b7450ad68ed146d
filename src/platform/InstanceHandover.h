// The hand-over of a second instance's command line to the first one: the
// text (every parameter followed by "\r", UTF-16LE with its terminating
// zero, so 2 x characters + 2 bytes) behind a length prefix, then the
// sender's working folder. What arrives is outside input: a message is at
// most HandoverMaxBytes long and is read only when it is well formed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Exceptions.h"

namespace orv {

class EHandoverError : public Exception {
public:
  using Exception::Exception;
};

// The largest message accepted, prefixes included.
constexpr size_t HandoverMaxBytes = 64 * 1024;

struct THandover {
  std::vector<uint8_t> Text;       // the text as sent: UTF-16LE, zero included
  std::vector<std::string> Params; // the text split at "\r", UTF-8
  std::string Folder;              // the sender's working folder, UTF-8
};

// The text of the parameters: each followed by "\r", UTF-16LE, terminated
// by a zero character.
std::vector<uint8_t> HandoverText(const std::vector<std::string>& params);

// The whole message: the text's length (32 bits, little-endian), the text,
// the folder's length and the folder (UTF-8). Raises EHandoverError when it
// would be longer than HandoverMaxBytes.
std::vector<uint8_t> EncodeHandover(const std::vector<std::string>& params, const std::string& folder);

// How many bytes the message whose first bytes are given has in all, once
// both length prefixes are known; 0 while more bytes are needed to tell.
// Raises EHandoverError as soon as the prefixes show a bad message (odd or
// empty text length, a message over the limit).
size_t HandoverMessageSize(const uint8_t* data, size_t size);

// Reads a whole message; raises EHandoverError "Invalid hand-over message"
// for anything not well formed (odd text length, no terminating zero,
// lengths that do not match, over the limit, bad UTF-8 or UTF-16).
THandover DecodeHandover(const uint8_t* data, size_t size);

// The first parameter resolved against the sender's folder; empty when
// there is none or it is empty.
std::string HandoverFirstPath(const THandover& handover);

// The per-user folder of sockets and locks: $XDG_RUNTIME_DIR when it is set
// to an absolute folder that is this user's own (a folder, not a link,
// owned by the user, with no access for group or others), else
// "orvel-<uid>" under the temp folder, created with mode 0700 and refused
// (EHandoverError) when it fails the same check. With a trailing delimiter.
std::string UserRuntimeFolder();

// The user id of the process at the other end of a local socket; empty when
// the system does not tell.
std::optional<uint32_t> SocketPeerUid(int fd);
uint32_t CurrentUserId();

} // namespace orv
