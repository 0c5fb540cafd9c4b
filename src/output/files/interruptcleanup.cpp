#include "interruptcleanup.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace tavolin {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

struct Entry {
  int folder;
  QByteArray name;
  bool isFolder = false; // a folder of ours: emptied, then removed
};

// Removes a folder of ours and what lies in it, folders a few levels deep
// included (the libraries make some there: a runtime folder, for one).
void RemoveFolder(int at, const QByteArray &name, int depth = 0) {
  const int fd = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    if (DIR *dir = ::fdopendir(fd)) {
      while (const dirent *e = ::readdir(dir)) {
        const QByteArray entry(e->d_name);
        if (entry == "." || entry == "..")
          continue;
        if (::unlinkat(fd, e->d_name, 0) != 0 && errno == EISDIR && depth < 4)
          RemoveFolder(fd, entry, depth + 1);
      }
      ::closedir(dir); // closes fd
    } else {
      ::close(fd);
    }
  }
  (void)::unlinkat(at, name.constData(), AT_REMOVEDIR);
}

struct Registry {
  std::mutex mutex;
  std::map<int, Entry> entries;
  std::map<int, QByteArray> notices;
  int next = 0;
  sigset_t blocked;
  sigset_t original;
};

Registry &TheRegistry() {
  static Registry *registry = new Registry;
  return *registry;
}

[[noreturn]] void Watch() {
  Registry &r = TheRegistry();
  for (;;) {
    int signal = 0;
    if (::sigwait(&r.blocked, &signal) != 0)
      continue;
    // Holding the lock to the end: nothing new is made after the removal.
    r.mutex.lock();
    for (const auto &[key, entry] : r.entries)
      if (!entry.isFolder)
        (void)::unlinkat(entry.folder, entry.name.constData(), 0);
    for (const auto &[key, entry] : r.entries)
      if (entry.isFolder)
        RemoveFolder(entry.folder, entry.name);
    for (const auto &[key, line] : r.notices)
      for (qsizetype done = 0; done < line.size();) {
        const ssize_t n = ::write(STDERR_FILENO, line.constData() + done, size_t(line.size() - done));
        if (n <= 0)
          break;
        done += n;
      }
    std::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(signal);
    ::_exit(128 + signal); // not reached: the signal ends the process
  }
}

// A child process starts with the signals its parent started with.
void RestoreInChild() {
  ::pthread_sigmask(SIG_SETMASK, &TheRegistry().original, nullptr);
}

} // namespace

void StartInterruptCleanup() {
  Registry &r = TheRegistry();
  sigemptyset(&r.blocked);
  for (const int signal : kSignals) {
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN)
      continue;
    sigaddset(&r.blocked, signal);
  }
  if (sigisemptyset(&r.blocked))
    return;
  ::pthread_sigmask(SIG_BLOCK, &r.blocked, &r.original);
  try {
    std::thread(Watch).detach();
  } catch (const std::system_error &) {
    // No thread to be had: the signals keep their usual effect.
    ::pthread_sigmask(SIG_SETMASK, &r.original, nullptr);
    return;
  }
  ::pthread_atfork(nullptr, nullptr, RestoreInChild);
}

void UsePrivateTemporaryFolder() {
  static QByteArray folder; // for the removal at exit
  QByteArray base = qgetenv("TMPDIR");
  if (base.isEmpty() || !base.startsWith('/'))
    base = "/tmp";
  QByteArray path = base + "/tavolin-XXXXXX";
  if (!::mkdtemp(path.data()))
    return; // the libraries' own temporary files go where they always did
  {
    const RemovalHold hold;
    TheRegistry().entries.emplace(TheRegistry().next++, Entry{AT_FDCWD, path, true});
  }
  folder = path;
  ::setenv("TMPDIR", path.constData(), 1);
  std::atexit([] { RemoveFolder(AT_FDCWD, folder); });
}

RemovalHold::RemovalHold() : lock_(TheRegistry().mutex) {}

int RemoveOnInterrupt(const RemovalHold &, int folder, const QByteArray &name) {
  Registry &r = TheRegistry();
  const int key = r.next++;
  r.entries.emplace(key, Entry{folder, name});
  return key;
}

void ForgetRemoval(const RemovalHold &, int key) { TheRegistry().entries.erase(key); }

void ForgetRemoval(int key) {
  const RemovalHold hold;
  ForgetRemoval(hold, key);
}

} // namespace tavolin

namespace tavolin {

RemovalOnInterrupt::RemovalOnInterrupt(const RemovalHold &hold, const QByteArray &path)
    : key_(RemoveOnInterrupt(hold, AT_FDCWD, path)) {}

RemovalOnInterrupt::~RemovalOnInterrupt() { ForgetRemoval(key_); }

} // namespace tavolin

namespace tavolin {

InterruptNotice::InterruptNotice(const QByteArray &line) {
  const RemovalHold hold;
  Registry &r = TheRegistry();
  key_ = r.next++;
  r.notices.emplace(key_, line);
}

InterruptNotice::~InterruptNotice() {
  const RemovalHold hold;
  TheRegistry().notices.erase(key_);
}

} // namespace tavolin
