/*
 * Tests the program file and working folder before spawning, so that usual mistakes come back as
 * start codes. The program then runs with the caller's environment, and a detached thread reaps
 * it.
 */
#include "platform/Processes.h"

#include <cerrno>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace orv {

int StartCodeFromErrno(int err) {
  switch (err) {
  case ENOENT: return START_FILE_NOT_FOUND;
  case ENOTDIR: return START_PATH_NOT_FOUND;
  case EACCES:
  case EPERM: return START_ACCESS_DENIED;
  case ENOMEM:
  case EAGAIN: return START_OUT_OF_MEMORY;
  case ENOEXEC:
  case ELIBBAD: return START_BAD_FORMAT;
  default: return err;
  }
}

TStartResult StartProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingFolder) {
  struct stat st;
  if (::stat(program.c_str(), &st) != 0) return {StartCodeFromErrno(errno)};
  // A folder usually carries the execute bit, so the access() test below would let it through.
  if (S_ISDIR(st.st_mode)) return {START_ACCESS_DENIED};
  if (::access(program.c_str(), X_OK) != 0) return {StartCodeFromErrno(errno)};
  if (!workingFolder.empty()) {
    struct stat wd;
    if (::stat(workingFolder.c_str(), &wd) != 0 || !S_ISDIR(wd.st_mode)) return {START_PATH_NOT_FOUND};
  }

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  // posix_spawn reads the vector up to this null. The entries borrow the strings of program and
  // args.
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The change of folder happens in the child alone; the caller's own working folder stays.
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number instead of setting errno.
  if (rc != 0) return {StartCodeFromErrno(rc)};
  // Collect the program's end so that it leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, which then starts again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

} // namespace orv
