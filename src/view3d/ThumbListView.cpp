/*
 * Watches a folder, a folder tree or one file on a worker thread and reports changes as calls
 * queued to the main thread. Execute turns the filter into an inotify mask, sets the watches and
 * sleeps in poll on the inotify descriptor and the kill eventfd. Each wake-up drains the waiting
 * events, tests them against the filter and, in file mode, against the last TFileSnapshot, then
 * posts at most one call. The destructor signals the eventfd, joins the thread and only then lets
 * FAlive go, which the worker copies from.
 */
#include "view3d/ThumbListView.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <vector>

#include "view3d/ThreadTimer.h"

namespace orv {

namespace {

std::atomic<int> GLiveThreads{0};

constexpr uint32_t NameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

int64_t Nanoseconds(const struct timespec& t) {
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The folder of a file name: the text before the last "/"; the root keeps
// its "/".
std::string FolderOf(const std::string& fileName) {
  // "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/".
  const size_t slash = fileName.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return fileName.substr(0, slash);
}

// The watched folders of one inotify descriptor.
class TWatches {
public:
  TWatches(int fd, uint32_t mask) : FFd(fd), FMask(mask) {}

  bool Add(const std::string& folder) {
    const int wd = inotify_add_watch(FFd, folder.c_str(), FMask);
    if (wd < 0) return false;
    // For a folder already watched the kernel answers the same descriptor, so adding it again only
    // renews the path.
    FFolders[wd] = folder;
    return true;
  }
  // The folder and every folder below it (those that vanish meanwhile are
  // skipped).
  bool AddTree(const std::string& folder) {
    // Watched before it is listed: a subfolder made in between shows up in the listing, as an
    // event, or both.
    if (!Add(folder)) return false;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code tec;
      // Links are left out, as one that points upwards would lead the recursion in circles.
      if (it->is_directory(tec) && !it->is_symlink(tec)) AddTree(it->path().string());
    }
    return true;
  }
  std::string Folder(int wd) const {
    auto it = FFolders.find(wd);
    return it == FFolders.end() ? std::string() : it->second;
  }
  void Forget(int wd) { FFolders.erase(wd); }

private:
  int FFd;
  uint32_t FMask;
  std::map<int, std::string> FFolders;
};

} // namespace

uint32_t DirNotifyMask(uint32_t notifyFilter) {
  uint32_t mask = 0;
  // Inotify has no separate events for files and folders, so both name flags give the same bits;
  // Execute tells them apart by IN_ISDIR.
  if (notifyFilter & (DirNotifyFileName | DirNotifyDirName)) mask |= NameEvents;
  if (notifyFilter & (DirNotifyAttributes | DirNotifyCreation | DirNotifySecurity)) mask |= IN_ATTRIB;
  if (notifyFilter & (DirNotifySize | DirNotifyLastWrite)) mask |= IN_CLOSE_WRITE;
  if (notifyFilter & DirNotifyLastAccess) mask |= IN_ACCESS;
  return mask;
}

TFileSnapshot TFileSnapshot::Take(const std::string& fileName) {
  TFileSnapshot s;
  struct stat st {};
  // A missing file keeps the zero fields, so two looks at a missing file compare equal.
  if (::stat(fileName.c_str(), &st) != 0) return s;
  s.Exists = true;
  s.Size = st.st_size;
  s.Attributes = st.st_mode;
  s.LastWrite = Nanoseconds(st.st_mtim);
  s.Creation = Nanoseconds(st.st_ctim);
  s.LastAccess = Nanoseconds(st.st_atim);
  return s;
}

bool TFileSnapshot::Changed(const TFileSnapshot& a, const TFileSnapshot& b, uint32_t filter) {
  if (a.Exists != b.Exists) return true;
  return ((filter & DirNotifyAttributes) && a.Attributes != b.Attributes) ||
         ((filter & DirNotifySize) && a.Size != b.Size) ||
         ((filter & DirNotifyLastWrite) && a.LastWrite != b.LastWrite) ||
         ((filter & DirNotifyLastAccess) && a.LastAccess != b.LastAccess) ||
         ((filter & DirNotifyCreation) && a.Creation != b.Creation);
}

TDirThread::TDirThread(const std::string& directory, const std::string& fileName, bool subtree, uint32_t notifyFilter,
                       std::function<void()> event)
    : prDirectory(directory), prFileName(fileName), prSubtree(subtree), prNotifyFilter(notifyFilter),
      prEvent(std::move(event)), FAlive(std::make_shared<int>(0)) {
  prKillEvent = ::eventfd(0, EFD_CLOEXEC);
  ++GLiveThreads;
  FThread = std::thread([this] {
    Execute();
    FReady = true;
    FRunning = false;
    --GLiveThreads;
  });
}

TDirThread::~TDirThread() {
  if (prKillEvent >= 0) {
    const uint64_t one = 1;
    // Nobody reads the eventfd, so it stays readable and the signal holds even when the thread has
    // not reached poll yet.
    [[maybe_unused]] ssize_t n = ::write(prKillEvent, &one, sizeof one);
  }
  if (FThread.joinable()) FThread.join();
  if (prKillEvent >= 0) ::close(prKillEvent);
  FAlive.reset();
}

int TDirThread::LiveCount() {
  return GLiveThreads.load();
}

void TDirThread::Execute() {
  // Without a kill event the destructor could not end the loop, and its join would not return.
  if (prKillEvent < 0) return;
  // Below normal: one step nicer than the process.
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, 0);
  if (errno == 0) ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), nice + 1);

  const bool fileMode = !prFileName.empty();
  uint32_t filter = prNotifyFilter;
  std::string folder = prDirectory;
  if (fileMode) {
    folder = FolderOf(prFileName);
    filter &= ~(DirNotifyDirName | DirNotifySecurity);
  }
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  uint32_t mask = DirNotifyMask(filter);
  const bool subtree = !fileMode && prSubtree;
  // New subfolders must be seen to be watched.
  if (subtree) mask |= IN_CREATE | IN_MOVED_TO;
  // Non-blocking, because the read loop below runs until nothing is left; a blocking read would
  // hang there, deaf to the kill event.
  const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0) return;
  TWatches watches(fd, mask | IN_ONLYDIR);
  const bool ok = subtree ? watches.AddTree(folder) : watches.Add(folder);
  FReady = true;
  if (!ok) {
    ::close(fd);
    return;
  }
  TFileSnapshot snapshot;
  if (fileMode) snapshot = TFileSnapshot::Take(prFileName);
  const std::string fileBase = fileMode ? std::filesystem::path(prFileName).filename().string() : std::string();
  // Holds only what the caller asked for. With filter 0x010 and subtree, a new folder arrives
  // through the added IN_CREATE and gets its watch, but this mask then drops the event without a
  // call.
  const uint32_t userMask = DirNotifyMask(filter);

  std::vector<char> buffer(64 * 1024);
  for (;;) {
    pollfd fds[2] = {{prKillEvent, POLLIN, 0}, {fd, POLLIN, 0}};
    const int r = ::poll(fds, 2, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents) break;
    if (!(fds[1].revents & POLLIN)) {
      if (fds[1].revents) break;
      continue;
    }
    bool changed = false;
    for (;;) {
      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* ev = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        // The kernel has lost events here, so a change is assumed.
        if (ev->mask & IN_Q_OVERFLOW) {
          changed = true;
          continue;
        }
        if (ev->mask & IN_IGNORED) {
          watches.Forget(ev->wd);
          continue;
        }
        const std::string name = ev->len ? std::string(ev->name) : std::string();
        const bool isDir = (ev->mask & IN_ISDIR) != 0;
        // A folder moved in may bring subfolders along, hence the whole tree.
        if (subtree && isDir && (ev->mask & (IN_CREATE | IN_MOVED_TO))) {
          const std::string parent = watches.Folder(ev->wd);
          if (!parent.empty()) watches.AddTree(parent + "/" + name);
        }
        if (!(ev->mask & userMask)) continue;
        if (ev->mask & NameEvents) {
          // With filter 0x001 a new file counts and a new folder does not.
          const uint32_t need = isDir ? DirNotifyDirName : DirNotifyFileName;
          if (!(filter & need)) continue;
        }
        if (fileMode && name != fileBase) continue;
        changed = true;
      }
    }
    if (!changed) continue;
    if (fileMode) {
      TFileSnapshot now = TFileSnapshot::Take(prFileName);
      const bool differs = TFileSnapshot::Changed(snapshot, now, filter);
      // Taken over even when nothing asked for differs, so the next comparison starts from the
      // latest look.
      snapshot = now;
      if (!differs) continue;
    }
    std::weak_ptr<int> alive = FAlive;
    // Copied into the call, so the event may destroy the watcher and still run to its end.
    std::function<void()> event = prEvent;
    MainThreadDispatcher()->Post([alive, event] {
      if (alive.lock() && event) event();
    });
  }
  ::close(fd);
}

} // namespace orv
