#include "interruptcleanup.h"

#include <csignal>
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
};

// Never destroyed: an interrupt may come while the process exits.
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
      (void)::unlinkat(entry.folder, entry.name.constData(), 0);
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
