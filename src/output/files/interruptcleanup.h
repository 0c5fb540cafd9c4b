#pragma once
// Files that must not outlive an interrupted run (a temporary file not yet
// in place, a print job's spool file) are registered here. Once
// StartInterruptCleanup has run, SIGINT, SIGTERM, SIGHUP and SIGQUIT remove
// every registered name, write every registered notice to stderr and then
// end the process by the same signal, so that its status is the usual one
// for it. A signal the process was started
// with ignored (nohup, a background job) stays ignored.

#include <QByteArray>
#include <mutex>

namespace tavolin {

// Blocks those signals and starts the thread that waits for them. Call at
// the start of main, before any other thread exists: threads inherit the
// blocked signals, so that only that thread receives them.
void StartInterruptCleanup();

// Points TMPDIR at a new private folder (0700) inside the one it named, so
// that what libraries keep there for a while (the print service's copy of a
// printer's description) goes when the process ends, by an interrupt or
// normally. Call after StartInterruptCleanup, before any other thread.
void UsePrivateTemporaryFolder();

// While a Hold exists, an interrupt waits before removing anything: making a
// file and registering its name, or renaming a file and forgetting its old
// name, are then one step as far as an interrupt can tell.
class RemovalHold {
public:
  RemovalHold();

private:
  std::unique_lock<std::mutex> lock_;
};

// Registers folder/name (folder a descriptor, or AT_FDCWD for a path) for
// removal on an interrupt; the descriptor must stay open until Forget.
// Returns a key for Forget.
int RemoveOnInterrupt(const RemovalHold &, int folder, const QByteArray &name);
void ForgetRemoval(const RemovalHold &, int key);
void ForgetRemoval(int key);

} // namespace tavolin

namespace tavolin {

// Registers a path (relative to the working folder) for removal on an
// interrupt for as long as it lives. Make the file and construct this under
// one RemovalHold; destroy it after the file has been removed.
class RemovalOnInterrupt {
public:
  RemovalOnInterrupt(const RemovalHold &hold, const QByteArray &path);
  ~RemovalOnInterrupt();
  RemovalOnInterrupt(const RemovalOnInterrupt &) = delete;
  RemovalOnInterrupt &operator=(const RemovalOnInterrupt &) = delete;

private:
  int key_;
};

} // namespace tavolin

namespace tavolin {

// A line written to stderr if an interrupt ends the process while the
// object lives: what the run has set going that outlives it (a print job
// handed over) and how to stop it. `line` is written as it is, in the
// terminal's encoding, ending with its own newline.
class InterruptNotice {
public:
  explicit InterruptNotice(const QByteArray &line);
  ~InterruptNotice();
  InterruptNotice(const InterruptNotice &) = delete;
  InterruptNotice &operator=(const InterruptNotice &) = delete;

private:
  int key_;
};

} // namespace tavolin
