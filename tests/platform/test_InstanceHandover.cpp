/*
 * Checks the message by which one program instance passes its parameters and current folder to
 * another, and the choice of the private folder for the user's runtime files. A message is a
 * 4-byte little-endian size, the parameters as UTF-16 text, another such size and the sender's
 * folder in UTF-8. Encoding and decoding are tested against each other and against messages put
 * together by hand. The folder tests change environment variables of the whole process, so their
 * fixture saves and restores them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/InstanceHandover.h"

namespace orv {
namespace {

// Builds a message without any checks, so that the tests can make ones EncodeHandover would not
// produce.
std::vector<uint8_t> WithPrefix(const std::vector<uint8_t>& text, const std::string& folder) {
  std::vector<uint8_t> m;
  // Lowest byte first: 42 becomes the bytes 42, 0, 0, 0.
  auto put = [&m](uint32_t v) {
    for (int i = 0; i < 4; ++i)
      m.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put(static_cast<uint32_t>(text.size()));
  m.insert(m.end(), text.begin(), text.end());
  put(static_cast<uint32_t>(folder.size()));
  m.insert(m.end(), folder.begin(), folder.end());
  return m;
}

TEST(InstanceHandover, TextIsEachParameterFollowedByCrInUtf16WithItsZero) {
  const std::vector<uint8_t> text = HandoverText({"Кухня 2.bbb", "/nologo"});
  // The characters are 11 + 1 for the first parameter with its CR and 7 + 1 for the second.
  ASSERT_EQ(text.size(), 42u); // 2 x 20 characters + 2
  EXPECT_EQ(text[0], 0x1A);    // "К" U+041A, little-endian
  EXPECT_EQ(text[1], 0x04);
  // The first CR follows 11 characters of two bytes each, so it stands at byte 22.
  EXPECT_EQ(text[22], '\r');
  EXPECT_EQ(text[23], 0);
  EXPECT_EQ(text[40], 0);
  EXPECT_EQ(text[41], 0);
  EXPECT_EQ(HandoverText({}).size(), 2u);
}

TEST(InstanceHandover, RoundTripKeepsTheTextTheParametersAndTheFolder) {
  const std::vector<uint8_t> m = EncodeHandover({"Кухня 2.bbb", "/nologo"}, "/home/u/Проекты");
  // Folder sizes count bytes and not letters: this one has 8 ASCII bytes and 7 Cyrillic letters of
  // two bytes, 22 in all, which makes the message 72 bytes long.
  EXPECT_EQ(m.size(), 4 + 42 + 4 + std::string("/home/u/Проекты").size());
  EXPECT_EQ(HandoverMessageSize(m.data(), m.size()), m.size());
  const THandover h = DecodeHandover(m.data(), m.size());
  EXPECT_EQ(h.Text, HandoverText({"Кухня 2.bbb", "/nologo"}));
  EXPECT_EQ(h.Params, (std::vector<std::string>{"Кухня 2.bbb", "/nologo"}));
  EXPECT_EQ(h.Folder, "/home/u/Проекты");
  EXPECT_EQ(HandoverFirstPath(h), "/home/u/Проекты/Кухня 2.bbb");

  const std::vector<uint8_t> empty = EncodeHandover({}, "/x");
  const THandover e = DecodeHandover(empty.data(), empty.size());
  EXPECT_EQ(e.Text.size(), 2u);
  EXPECT_TRUE(e.Params.empty());
  EXPECT_EQ(HandoverFirstPath(e), "");
}

TEST(InstanceHandover, FirstPathIsResolvedAgainstTheSendersFolderOnlyWhenRelative) {
  // Parent steps are folded away, so ../b/a.bbb from /w/x gives /w/b/a.bbb. An empty first
  // parameter gives an empty path; the second one is not tried in its place.
  struct {
    std::vector<std::string> params;
    std::string folder, expected;
  } cases[] = {
      {{"a.bbb"}, "/w", "/w/a.bbb"},
      {{"../b/a.bbb"}, "/w/x", "/w/b/a.bbb"},
      {{"/abs/a.bbb"}, "/w", "/abs/a.bbb"},
      {{"", "second"}, "/w", ""},
      {{"with space.bbb", "x"}, "/w", "/w/with space.bbb"},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> m = EncodeHandover(c.params, c.folder);
    EXPECT_EQ(HandoverFirstPath(DecodeHandover(m.data(), m.size())), c.expected) << c.params[0];
  }
}

TEST(InstanceHandover, MalformedMessagesAreRefused) {
  // The six bytes 'a', 0, CR, 0, 0, 0. The variants below each damage a copy of a well-formed
  // text.
  const std::vector<uint8_t> good = HandoverText({"a"});
  std::vector<uint8_t> odd = good;
  odd.push_back('x');
  std::vector<uint8_t> noZero = good;
  // The low byte of the closing zero character, so the text no longer ends with one.
  noZero[noZero.size() - 2] = 'b';
  std::vector<uint8_t> innerZero = HandoverText({"ab"});
  // Bytes 2 and 3 hold the 'b' of "ab", which becomes a zero before the end.
  innerZero[2] = 0;
  innerZero[3] = 0;
  std::vector<uint8_t> lone = HandoverText({"a"});
  lone[0] = 0x00;
  lone[1] = 0xD8; // a high surrogate with nothing after it
  // The text alone uses up the whole limit, so its prefixes and the folder take the message over
  // it.
  std::vector<uint8_t> big(HandoverMaxBytes, 'a');
  big[big.size() - 1] = big[big.size() - 2] = 0;
  struct {
    const char* what;
    std::vector<uint8_t> message;
  } cases[] = {
      {"odd text length", WithPrefix(odd, "/w")},
      {"no terminating zero", WithPrefix(noZero, "/w")},
      {"zero inside the text", WithPrefix(innerZero, "/w")},
      {"unpaired surrogate", WithPrefix(lone, "/w")},
      {"empty text", WithPrefix({}, "/w")},
      {"over 64 KiB", WithPrefix(big, "/w")},
      {"folder not UTF-8", WithPrefix(good, "\xff\xfe")},
  };
  for (const auto& c : cases)
    EXPECT_THROW(DecodeHandover(c.message.data(), c.message.size()), EHandoverError) << c.what;

  // The given size must match the message exactly: one byte less and one byte more are both
  // refused.
  std::vector<uint8_t> m = WithPrefix(good, "/w");
  EXPECT_THROW(DecodeHandover(m.data(), m.size() - 1), EHandoverError) << "truncated";
  m.push_back('z');
  EXPECT_THROW(DecodeHandover(m.data(), m.size()), EHandoverError) << "bytes after the message";
  EXPECT_THROW(DecodeHandover(m.data(), 0), EHandoverError);
}

TEST(InstanceHandover, MessageSizeTellsEarlyAndRefusesBadPrefixes) {
  const std::vector<uint8_t> m = EncodeHandover({"a"}, "/w");
  // Zero means that the size can't be told yet. Here the text takes 6 bytes, so the folder's
  // prefix ends at byte 14, and the whole message has 4 + 6 + 4 + 2 = 16.
  EXPECT_EQ(HandoverMessageSize(m.data(), 3), 0u);
  EXPECT_EQ(HandoverMessageSize(m.data(), 6), 0u); // the folder's prefix not there yet
  EXPECT_EQ(HandoverMessageSize(m.data(), m.size()), m.size());
  // An odd size can't be UTF-16 text, so four bytes are enough to refuse the message without
  // waiting for the rest.
  const uint8_t oddPrefix[] = {3, 0, 0, 0};
  EXPECT_THROW(HandoverMessageSize(oddPrefix, 4), EHandoverError);
  const uint8_t hugePrefix[] = {0, 0, 1, 0}; // 65536 bytes of text: over the limit with its prefixes
  EXPECT_THROW(HandoverMessageSize(hugePrefix, 4), EHandoverError);
  // 40000 letters would fit under the limit as single bytes, but in UTF-16 with the CR and the
  // zero they take 80004.
  EXPECT_THROW(EncodeHandover({std::string(40000, 'a')}, "/w"), EHandoverError);
}

// Points TMPDIR at a folder of the test's own and clears XDG_RUNTIME_DIR, so the user's real
// runtime folder is not touched.
class RuntimeFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // This must come before TMPDIR is changed, because temp_directory_path reads that variable.
    FTmp = std::filesystem::temp_directory_path() / ("orv-rt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(FTmp);
    // The value is copied, since the pointer getenv returns may not outlive a later change of the
    // environment.
    if (const char* x = std::getenv("XDG_RUNTIME_DIR")) FOldXdg = x;
    if (const char* t = std::getenv("TMPDIR")) FOldTmp = t;
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", FTmp.c_str(), 1);
  }
  void TearDown() override {
    if (FOldXdg) ::setenv("XDG_RUNTIME_DIR", FOldXdg->c_str(), 1);
    if (FOldTmp)
      ::setenv("TMPDIR", FOldTmp->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    std::filesystem::remove_all(FTmp);
  }
  // The mode is set by a separate chmod because the umask would cut bits from the one given at
  // creation.
  std::string Folder(const std::string& name, mode_t mode) {
    const std::filesystem::path f = FTmp / name;
    std::filesystem::create_directories(f);
    ::chmod(f.c_str(), mode);
    return f.string();
  }
  std::filesystem::path FTmp;
  std::optional<std::string> FOldXdg, FOldTmp;
};

TEST_F(RuntimeFolderTest, WithoutXdgRuntimeDirAPrivateFolderUnderTempIsUsedAndAnOpenOneRefused) {
  const std::string folder = UserRuntimeFolder();
  EXPECT_EQ(folder, (FTmp / ("orvel-" + std::to_string(::getuid()))).string() + "/");
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Another user could have made it, or opened it: it is not used then.
  ::chmod(folder.c_str(), 0755);
  EXPECT_THROW(UserRuntimeFolder(), EHandoverError);
}

TEST_F(RuntimeFolderTest, XdgRuntimeDirIsUsedOnlyWhenItIsThisUsersPrivateFolder) {
  const std::string fallback = (FTmp / ("orvel-" + std::to_string(::getuid()))).string() + "/";
  const std::filesystem::path own = FTmp / "own";
  std::filesystem::create_directories(own);
  ::chmod(own.c_str(), 0700);
  ::setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
  EXPECT_EQ(UserRuntimeFolder(), own.string() + "/");
  ::setenv("XDG_RUNTIME_DIR", (own.string() + "/").c_str(), 1);
  EXPECT_EQ(UserRuntimeFolder(), own.string() + "/");

  // The cases run in order, and the last one uses the link made by the case before it. With a
  // trailing slash the system follows the link, so a plain look at the name would see a proper
  // private folder.
  struct TCase {
    const char* what;
    std::function<std::string()> make; // the folder to name, made as the case needs
  };
  const TCase cases[] = {
      {"open to others", [&] { return Folder("open", 0755); }},
      {"entered by the group", [&] { return Folder("group", 0710); }},
      {"written by others", [&] { return Folder("others", 0702); }},
      {"missing", [&] { return (FTmp / "missing").string(); }},
      {"relative", [] { return std::string("relative/run"); }},
      {"a file",
       [&] {
         // Mode 0600 opens nothing to others, so the refusal has to rest on this not being a
         // folder.
         std::ofstream((FTmp / "file").string()) << "x";
         ::chmod((FTmp / "file").c_str(), 0600);
         return (FTmp / "file").string();
       }},
      {"a link to a private folder",
       [&] {
         std::filesystem::create_symlink(own, FTmp / "link");
         return (FTmp / "link").string();
       }},
      {"a link with a trailing delimiter", [&] { return (FTmp / "link").string() + "/"; }},
  };
  for (const TCase& c : cases) {
    ::setenv("XDG_RUNTIME_DIR", c.make().c_str(), 1);
    EXPECT_EQ(UserRuntimeFolder(), fallback) << c.what;
  }
  // Another user's folder of mode 0700; only the administrator can make one.
  if (::getuid() == 0) {
    // The mode is right here and only the owner is wrong, so the owner has to be checked as well.
    const std::string foreign = Folder("foreign", 0700);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    ::setenv("XDG_RUNTIME_DIR", foreign.c_str(), 1);
    EXPECT_EQ(UserRuntimeFolder(), fallback) << "another user's";
  }
}

} // namespace
} // namespace orv
