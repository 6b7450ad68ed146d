// Saves through WriteFileAtomically under the conditions users meet: killed
// mid-write, files with their own permissions, symbolic links, read-only
// targets and full disks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

using namespace orv;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own and a known umask, so that exact folder listings and
// file modes can be compared.
class FileSaves : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so the template has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/orvsaveXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
    // With mask 022 a new file comes out as 0666 & ~022 = 0644 whatever the user's shell had set.
    // The old mask is kept because the umask belongs to the whole process and would carry over
    // into later tests.
    oldMask = ::umask(022);
  }
  void TearDown() override {
    ::umask(oldMask);
    // The overload with an error code keeps a failed clean-up from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  std::string Read(const std::string& file) {
    auto b = ReadFileBytes(file);
    return std::string(b.begin(), b.end());
  }
  std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    // The iterator leaves out "." and ".." but does give other names that start with a dot, so a
    // forgotten hidden temporary file shows up in the comparisons.
    for (const auto& e : fs::directory_iterator(folder))
      names.insert(e.path().filename().string());
    return names;
  }
  unsigned Mode(const std::string& file) {
    // stat follows symbolic links, so for a link this is the mode of the linked file. The mask
    // 07777 drops the file type bits and keeps the permissions with the set-id and sticky bits.
    struct stat st;
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st.st_mode & 07777;
  }

  std::string dir;
  mode_t oldMask = 022;
};

// The content of save number `generation`: large enough that a kill lands
// in the middle of writing it.
std::string Generation(int generation) {
  // 4 MiB in which the letter changes every 4096 bytes and is shifted by the generation: number 1
  // starts with a block of B, number 2 with a block of C. A mix of two generations therefore
  // equals neither of them. The pattern repeats after 26 generations, far more than the test uses.
  std::string s(4 << 20, '\0');
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<char>('A' + (i / 4096 + generation) % 26);
  return "generation " + std::to_string(generation) + "\n" + s;
}

} // namespace

TEST_F(FileSaves, SavesKilledMidWriteLeaveTheOldOrTheNewFileAndTheNextSaveTidiesUp) {
  const std::string file = dir + "model.xbs";
  WriteFileAtomically(file, Generation(0).data(), Generation(0).size());
  // Files that only look alike stay: another target's temporary file, a
  // name of another form, and a temporary file of a process still running.
  for (const char* other : {".other.xbs.saving-99999999", "model.xbs.tmpA1b2C3", ".model.xbs.saving-1",
                            ".model.xbs.saving-12x", "model.xbs.saving-99999999"})
    WriteFileAtomically(dir + other, "x", 1);
  // The snapshot holds the model and its five lookalikes. Any entry beyond these is the temporary
  // file of an interrupted save.
  const std::set<std::string> before = Entries(dir);

  // A fixed seed gives the same delays in each run, though where a kill lands still depends on
  // scheduling.
  std::mt19937 random(7);
  int current = 0;
  int killedMidWrite = 0;
  for (int generation = 1; generation <= 6; ++generation) {
    // The child sends one byte here once its first chunk is written, so the parent can't kill it
    // before the save has begun.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      const std::string data = Generation(generation);
      // Both ways out of the child go through _exit, so it doesn't return into the test runner,
      // run TearDown or delete the folder the parent is still using.
      try {
        WriteFileAtomically(file, [&](TStream& s) {
          constexpr size_t kChunk = 64 << 10;
          for (size_t done = 0; done < data.size(); done += kChunk) {
            // 4 MiB in 64 KiB chunks makes 64 writes and one more for the rest, each followed by a
            // sleep of at least 300 microseconds. A save thus lasts about 20 ms or longer, and
            // delays of up to 25 ms spread the kills over it.
            s.WriteBuffer(data.data() + done, static_cast<int64_t>(std::min(kChunk, data.size() - done)));
            if (done == 0) (void)!::write(ready[1], "w", 1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
          }
        });
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    char c;
    // The parent has closed its own writing end, so a child that dies early makes this read return
    // 0 and fail the test instead of blocking forever.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    // The first kill comes at once, the others at random points of the write.
    if (generation > 1) std::this_thread::sleep_for(std::chrono::microseconds(random() % 25000));
    ::kill(child, SIGKILL);
    int status = 0;
    // The child has to be gone before the folder is looked at, or the file could still change
    // between the checks.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string now = Read(file);
    // The save may finish before the signal arrives. Then nothing but the complete new content
    // will do.
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
      ASSERT_TRUE(now == Generation(generation)) << "save " << generation << " completed but the file differs";
      current = generation;
    } else {
      ASSERT_TRUE(now == Generation(current) || now == Generation(generation))
          << "save " << generation << " left a torn file of " << now.size() << " bytes";
      // A kill can also land after the new file is in place but before the child exits. The new
      // content is then what the next round must find as the old one.
      if (now == Generation(generation)) current = generation;
      if (Entries(dir).size() > before.size()) ++killedMidWrite;
    }
  }
  // Without this the test could pass with kills that all missed the write and so prove nothing.
  EXPECT_GE(killedMidWrite, 1) << "no save was killed while writing";

  WriteFileAtomically(file, "final", 5);
  EXPECT_EQ(Read(file), "final");
  // Equality works in both directions: the leftovers of killed saves are gone, and none of the
  // lookalike files was removed with them.
  EXPECT_EQ(Entries(dir), before);
}

TEST_F(FileSaves, PermissionsOfTheReplacedFileAreKeptAndNewFilesFollowTheUmask) {
  const std::string file = dir + "settings.xml";
  WriteFileAtomically(file, "a", 1);
  EXPECT_EQ(Mode(file), 0644u);
  ::chmod(file.c_str(), 0600);
  WriteFileAtomically(file, "b", 1);
  // The umask alone would give 0644 here, so 0600 can only come from the file that was replaced.
  EXPECT_EQ(Mode(file), 0600u);
  ::chmod(file.c_str(), 0640);
  WriteFileAtomically(file, "c", 1);
  EXPECT_EQ(Mode(file), 0640u);
  EXPECT_EQ(Read(file), "c");

  // Each expected mode is 0666 with the mask's bits taken away, for example 0666 & ~027 = 0640.
  struct Case {
    mode_t mask;
    unsigned mode;
  } cases[] = {{077, 0600}, {027, 0640}, {0, 0666}, {002, 0664}};
  for (const auto& c : cases) {
    ::umask(c.mask);
    // The mask appears in decimal, 077 as new-63. The names differ, so no case replaces a file of
    // an earlier one and inherits its mode.
    const std::string fresh = dir + "new-" + std::to_string(c.mask);
    WriteFileAtomically(fresh, "n", 1);
    EXPECT_EQ(Mode(fresh), c.mode) << "umask " << std::oct << c.mask;
  }
}

TEST_F(FileSaves, TheOwnerOfTheReplacedFileIsKeptWhereAllowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs the superuser";
  const std::string file = dir + "shared.xml";
  WriteFileAtomically(file, "a", 1);
  ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
  // This save runs as the superuser, so a replacement file would belong to the superuser unless
  // the former owner is put back on it.
  WriteFileAtomically(file, "b", 1);
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
}

TEST_F(FileSaves, SavesThroughSymbolicLinksChangeTheLinkedFileAndKeepTheLinks) {
  fs::create_directories(dir + "library/models");
  const std::string real = dir + "library/models/kitchen.xml";
  WriteFileAtomically(real, "old", 3);
  ::chmod(real.c_str(), 0600);
  // A relative link to the file, and a link to that link.
  ASSERT_EQ(::symlink("library/models/kitchen.xml", (dir + "kitchen.xml").c_str()), 0);
  // The first link's target is relative and counts from the folder the link lies in; this one is
  // absolute and leads to the first, so a save through it has two links to follow.
  ASSERT_EQ(::symlink((dir + "kitchen.xml").c_str(), (dir + "latest.xml").c_str()), 0);

  WriteFileAtomically(dir + "kitchen.xml", "new", 3);
  EXPECT_EQ(Read(real), "new");
  WriteFileAtomically(dir + "latest.xml", "newer", 5);
  EXPECT_EQ(Read(real), "newer");
  for (const char* link : {"kitchen.xml", "latest.xml"}) {
    // lstat looks at the link itself. Had a save put a regular file in the link's place, reading
    // through the name would still succeed and only this check would notice.
    struct stat st;
    ASSERT_EQ(::lstat((dir + link).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << link << " is no longer a link";
  }
  EXPECT_EQ(Mode(real), 0600u);
  // Nothing but the model may remain next to the real file, so the temporary file is gone from
  // there too.
  EXPECT_EQ(Entries(dir + "library/models"), std::set<std::string>{"kitchen.xml"});
  // The extra parentheses keep the macro from taking the commas in the braces as separators of its
  // arguments.
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"kitchen.xml", "latest.xml", "library"}));

  // A link to a file not made yet: the file is made, the link stays.
  ASSERT_EQ(::symlink("library/models/hall.xml", (dir + "hall.xml").c_str()), 0);
  WriteFileAtomically(dir + "hall.xml", "hall", 4);
  EXPECT_EQ(Read(dir + "library/models/hall.xml"), "hall");
  struct stat st;
  ASSERT_EQ(::lstat((dir + "hall.xml").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(FileSaves, ReadOnlyTargetsAreRefusedByName) {
  // Mode 0444 by itself stops neither a rename over the file, which needs rights to the folder
  // only, nor a write by the superuser. The refusal has to come from a look at the target's mode.
  const std::string file = dir + "catalogue.xml";
  WriteFileAtomically(file, "kept", 4);
  ::chmod(file.c_str(), 0444);
  try {
    WriteFileAtomically(file, "lost", 4);
    FAIL() << "a read-only file was replaced";
  } catch (const EFCreateError& e) {
    EXPECT_NE(e.Message().find(file), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("read-only"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(Read(file), "kept");
  EXPECT_EQ(Mode(file), 0444u);
  // A refused save leaves no temporary file behind either.
  EXPECT_EQ(Entries(dir), std::set<std::string>{"catalogue.xml"});
  // Through a link the linked file's protection counts.
  ASSERT_EQ(::symlink(file.c_str(), (dir + "link.xml").c_str()), 0);
  EXPECT_THROW(WriteFileAtomically(dir + "link.xml", "lost", 4), EFCreateError);
  EXPECT_EQ(Read(file), "kept");
}

TEST_F(FileSaves, AFolderThatCannotBeWrittenGivesTheSystemsReason) {
  try {
    // Missing folders on the way are not created; the save fails, and the message carries both the
    // full path and the system's own text.
    WriteFileAtomically(dir + "no/such/folder/doc.xml", "x", 1);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_NE(e.Message().find("Cannot create file \"" + dir + "no/such/folder/doc.xml\""), std::string::npos)
        << e.Message();
    EXPECT_NE(e.Message().find("No such file or directory"), std::string::npos) << e.Message();
  }
}

namespace {

// Runs `body` in a child process that has a private tmpfs of `kilobytes`
// mounted on `mountPoint`; what the body writes to the descriptor it is
// given comes back. False when no such mount can be made here.
bool RunOnSmallFileSystem(const std::string& mountPoint, int kilobytes, const std::function<void(int)>& body,
                          std::string& output) {
  int out[2];
  if (::pipe(out) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::close(out[0]);
    // In a mount namespace of its own the child's tmpfs is invisible to other processes and goes
    // away when the child ends, so nobody has to unmount it.
    bool own = ::unshare(CLONE_NEWNS) == 0;
    if (!own) {
      // Without privileges: a user namespace of our own may mount.
      const uid_t uid = ::geteuid();
      // Both ids must be read before the new user namespace is entered, because until the maps are
      // written the process no longer sees its real ids there.
      const gid_t gid = ::getegid();
      own = ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
      auto put = [](const char* file, const std::string& text) {
        int fd = ::open(file, O_WRONLY);
        // The kernel takes an id map in a single write, so a short write counts as failure and is
        // not continued.
        bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) ::close(fd);
        return ok;
      };
      // The order matters: an unprivileged process may write gid_map only after setgroups is
      // denied. A map such as "0 1000 1" makes the outer user 1000 appear as user 0 inside, for
      // one id.
      own = own && put("/proc/self/setgroups", "deny") &&
            put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
            put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    // Mounts are first made private all the way down, or the tmpfs could spread back to the
    // namespace the child came from. Code 77 reaches the parent as a plain false.
    if (!own || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, ("size=" + std::to_string(kilobytes) + "k").c_str()) != 0)
      ::_exit(77);
    // The body runs in the child's copy of memory, so variables it changes stay unchanged in the
    // parent. What it writes to the descriptor is all that comes back.
    body(out[1]);
    ::_exit(0);
  }
  ::close(out[1]);
  // The pipe is drained before waiting, since a child with much output would block on a full pipe
  // and not exit. The loop ends when the last writing end is closed, which is why the parent
  // closed its own.
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
    output.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST_F(FileSaves, AFullDiskIsReportedWithTheFileAndTheReasonAndKeepsTheOldFile) {
  const std::string disk = dir + "disk";
  fs::create_directory(disk);
  const std::string file = disk + "/model.xml";
  std::string report;
  // The old content of 11 bytes fits on the 256 KiB disk, while the 1 MiB of the second save
  // can't, so that write fails partway.
  const bool ran = RunOnSmallFileSystem(
      disk, 256,
      [&](int out) {
        std::string lines;
        try {
          WriteFileAtomically(file, "old content", 11);
          const std::string big(1 << 20, 'x');
          WriteFileAtomically(file, big.data(), big.size());
          lines = "no error\n";
        } catch (const EWriteError& e) {
          lines = "write error: " + e.Message() + "\n";
        } catch (const Exception& e) {
          lines = "other error: " + e.Message() + "\n";
        }
        const auto kept = ReadFileBytes(file);
        lines += std::string(kept.begin(), kept.end()) + "\n";
        // The entry count tells whether the failed save removed its partial temporary file: 1
        // means only the model is left on the disk.
        lines += std::to_string(std::distance(fs::directory_iterator(disk), fs::directory_iterator())) + "\n";
        (void)!::write(out, lines.data(), lines.size());
      },
      report);
  if (!ran) GTEST_SKIP() << "no small file system can be mounted here";
  EXPECT_EQ(report, "write error: Cannot write file \"" + file + "\". No space left on device\nold content\n1\n");
}
