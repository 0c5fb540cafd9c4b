// Output files by the kind of target: a regular file or a new name is
// replaced when complete, keeping what it was (mode, owner, links); a FIFO or
// character device is written into; anything else is refused with a reason.
// File names are the exact bytes given, whatever the locale makes of them.

#include "output/files/atomicfile.h"
#include "output/files/interruptcleanup.h"
#include "output/outputerror.h"
#include "settings/nativetext.h"
#include "settings/quotedtext.h"

#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <grp.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace tavolin {
namespace {

// Root can make device nodes and give files away, and ignores permission bits, so tests use this
// to skip or to choose their cases.
bool IsRoot() { return ::geteuid() == 0; }

// Gives each test a scratch folder of its own, removed with dir_. The helpers use plain system
// calls, so what they report does not depend on AtomicFile.
class AtomicFileTest : public ::testing::Test {
protected:
  // The path of a name in the scratch folder, as bytes and as the text that
  // carries them.
  std::string Raw(const std::string &name) const {
    return dir_.path().toStdString() + "/" + name;
  }
  QString Path(const std::string &name) const {
    return DecodeNative(QByteArray::fromStdString(Raw(name)));
  }
  std::string Read(const std::string &name) const {
    std::string out;
    const int fd = ::open(Raw(name).c_str(), O_RDONLY);
    // The marker lets a test expect a missing file by comparison, and keeps it apart from an empty
    // one.
    if (fd < 0)
      return "<missing>";
    char buf[256];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
      out.append(buf, size_t(n));
    ::close(fd);
    return out;
  }
  void Put(const std::string &name, const std::string &bytes, mode_t mode = 0644) {
    const int fd = ::open(Raw(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(fd);
    // open() reduces the mode by the umask, and ignores it for an existing file. With a umask of
    // 022, 0664 would come out as 0644.
    ASSERT_EQ(::chmod(Raw(name).c_str(), mode), 0);
  }
  // Every name in the folder, hidden ones included, as raw bytes.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    DIR *d = ::opendir(dir_.path().toStdString().c_str());
    while (const dirent *e = ::readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        names.insert(e->d_name);
    ::closedir(d);
    return names;
  }
  // lstat() describes a link itself and not its target, which the tests that expect a link to
  // survive depend on.
  struct stat Stat(const std::string &name) const {
    struct stat st {};
    EXPECT_EQ(::lstat(Raw(name).c_str(), &st), 0) << name;
    return st;
  }
  // One complete save. Without Commit() a regular file would keep its old contents.
  static void WriteWhole(const QString &path, const std::string &bytes) {
    AtomicFile file(path);
    file.Write(bytes.data(), qint64(bytes.size()));
    file.Commit();
  }

  QTemporaryDir dir_;
};

TEST_F(AtomicFileTest, NewNameIsCreatedWithTheUsualModeAndNothingElse) {
  // Fixes the umask so that the expected mode does not depend on the environment: 0666 less 022 is
  // 0644. The old mask is put back right after the write.
  const mode_t mask = ::umask(022);
  WriteWhole(Path("new.bmp"), "new sheet");
  ::umask(mask);
  EXPECT_EQ(Read("new.bmp"), "new sheet");
  EXPECT_EQ(Stat("new.bmp").st_mode & 07777, 0644u);
  // The exact set of names also shows that no temporary file is left over.
  EXPECT_EQ(Names(), std::set<std::string>({"new.bmp"}));
}

TEST_F(AtomicFileTest, ExistingFileIsReplacedOnlyOnCommitAndKeepsItsMode) {
  Put("keep.bmp", "old sheet", 0640);
  {
    AtomicFile file(Path("keep.bmp"));
    EXPECT_FALSE(file.IsStream());
    // Written but not committed: the old contents must survive both while the object lives and
    // after it is destroyed.
    file.Write("half", 4);
    EXPECT_EQ(Read("keep.bmp"), "old sheet"); // not before the commit
  } // abandoned
  EXPECT_EQ(Read("keep.bmp"), "old sheet");
  EXPECT_EQ(Names(), std::set<std::string>({"keep.bmp"}));

  WriteWhole(Path("keep.bmp"), "new sheet");
  EXPECT_EQ(Read("keep.bmp"), "new sheet");
  EXPECT_EQ(Stat("keep.bmp").st_mode & 07777, 0640u);
  EXPECT_EQ(Names(), std::set<std::string>({"keep.bmp"}));
}

TEST_F(AtomicFileTest, ReplacedFileKeepsItsOwnerAndGroup) {
  if (!IsRoot())
    GTEST_SKIP() << "giving a file to another user needs root";
  // 0664 differs from what a umask of 022 would give a new file, so the mode check below can tell
  // a kept mode from a fresh one.
  Put("theirs.bmp", "their sheet", 0664);
  ASSERT_EQ(::chown(Raw("theirs.bmp").c_str(), 65534, 65534), 0);
  WriteWhole(Path("theirs.bmp"), "new sheet");
  const struct stat st = Stat("theirs.bmp");
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_EQ(Read("theirs.bmp"), "new sheet");
}

TEST_F(AtomicFileTest, SymbolicLinkStaysALinkAndItsFileIsReplaced) {
  ASSERT_EQ(::mkdir(Raw("real").c_str(), 0755), 0);
  Put("real/sheet.bmp", "old sheet");
  // A relative target is resolved from the folder that holds the link, not from the current
  // directory.
  ASSERT_EQ(::symlink("real/sheet.bmp", Raw("link.bmp").c_str()), 0);
  // The target does not exist yet; saving through this link has to create it in "real".
  ASSERT_EQ(::symlink("real/later.bmp", Raw("dangling.bmp").c_str()), 0);

  WriteWhole(Path("link.bmp"), "through the link");
  WriteWhole(Path("dangling.bmp"), "made through the link");

  EXPECT_TRUE(S_ISLNK(Stat("link.bmp").st_mode));
  EXPECT_TRUE(S_ISLNK(Stat("dangling.bmp").st_mode));
  EXPECT_EQ(Read("real/sheet.bmp"), "through the link");
  EXPECT_EQ(Read("real/later.bmp"), "made through the link");
  EXPECT_EQ(Names(), std::set<std::string>({"real", "link.bmp", "dangling.bmp"}));
}

TEST_F(AtomicFileTest, FifoIsWrittenIntoInOrder) {
  ASSERT_EQ(::mkfifo(Raw("pipe").c_str(), 0600), 0);
  std::string received;
  // The reader needs its own thread: the main thread cannot finish writing until somebody drains
  // the pipe.
  std::thread reader([&] {
    const int fd = ::open(Raw("pipe").c_str(), O_RDONLY);
    char buf[4096];
    ssize_t n;
    // read() returns 0 once the last writer has closed its end, which ends the loop.
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
      received.append(buf, size_t(n));
    ::close(fd);
  });
  // More than a pipe holds, so that writing waits for the reader.
  std::string bytes;
  // The running alphabet makes lost or swapped blocks visible. The second write starts at byte
  // 100000, which is an "e", not an "a".
  for (int i = 0; i < 200000; ++i)
    bytes += char('a' + i % 26);
  {
    AtomicFile file(Path("pipe"));
    EXPECT_TRUE(file.IsStream());
    file.Write(bytes.data(), 100000);
    file.Write(bytes.data() + 100000, qint64(bytes.size()) - 100000);
    file.Commit();
  }
  // Joined after the AtomicFile is destroyed, so that the reader is not waited for while the pipe
  // is still held open for writing.
  reader.join();
  EXPECT_EQ(received, bytes);
  EXPECT_TRUE(S_ISFIFO(Stat("pipe").st_mode));
  EXPECT_EQ(Names(), std::set<std::string>({"pipe"}));
}

TEST_F(AtomicFileTest, CharacterDeviceIsWrittenIntoAndItsFailuresSayWhy) {
  if (!IsRoot())
    GTEST_SKIP() << "making device nodes needs root";
  // Copies of /dev/null and /dev/full, never the system's own nodes.
  ASSERT_EQ(::mknod(Raw("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(::mknod(Raw("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  WriteWhole(Path("null"), "gone");
  EXPECT_TRUE(S_ISCHR(Stat("null").st_mode));
  try {
    // The try covers construction, writing and commit, so the test does not fix which of them
    // reports the full device.
    WriteWhole(Path("full"), "no room");
    ADD_FAILURE() << "a full device took the bytes";
  } catch (const OutputError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("ファイル %1 を作成できません（%2）")
                               .arg(Path("full"), SystemReason(ENOSPC)));
  }
  EXPECT_TRUE(S_ISCHR(Stat("full").st_mode));
  EXPECT_EQ(Names(), std::set<std::string>({"null", "full"}));
}

// Makes a listening Unix socket's node; returns false when it cannot.
bool MakeSocket(const std::string &path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path and its terminating zero must both fit in sun_path. A long temporary folder name
  // makes this fail, and the caller then leaves the socket case out.
  if (fd < 0 || path.size() >= sizeof address.sun_path)
    return false;
  path.copy(address.sun_path, path.size());
  // bind() creates the node in the folder, and the node stays after the descriptor is closed.
  const bool made = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  ::close(fd);
  return made;
}

TEST_F(AtomicFileTest, TargetsThatCannotTakeAFileAreRefusedAndKept) {
  struct Case {
    std::string name;
    QString reason;
  };
  // Cases that need a privilege or a short path are added only if their node could be made; the
  // others run everywhere.
  std::vector<Case> cases;
  ASSERT_EQ(::mkdir(Raw("folder").c_str(), 0755), 0);
  cases.push_back({"folder", QStringLiteral("フォルダです")});
  if (MakeSocket(Raw("socket")))
    cases.push_back({"socket", QStringLiteral("ソケットには書き込めません")});
  // A node of a block device no driver serves.
  if (IsRoot() && ::mknod(Raw("block").c_str(), S_IFBLK | 0600, makedev(240, 0)) == 0)
    cases.push_back({"block", QStringLiteral("ブロックデバイスには書き込みません")});
  // The parent folder is missing, and it must not be created on the way.
  cases.push_back({"folder/missing/x.bmp", SystemReason(ENOENT)});
  cases.push_back({"", SystemReason(ENOENT)});
  // Root could write to a 0444 file all the same, so this case has meaning for other users only.
  if (!IsRoot()) {
    Put("readonly.bmp", "kept", 0444);
    cases.push_back({"readonly.bmp", SystemReason(EACCES)});
  }
  const std::set<std::string> before = Names();
  for (const Case &c : cases) {
    // The empty case needs a truly empty text, as Path("") would name the scratch folder with a
    // slash after it.
    const QString path = c.name.empty() ? QString() : Path(c.name);
    // Takes the mode of the first part of the name: "folder" for "folder/missing/x.bmp", and the
    // whole name when it has no slash.
    const mode_t kind = c.name.empty() ? 0 : Stat(c.name.substr(0, c.name.find('/'))).st_mode;
    try {
      // The refusal has to come from the constructor, before a byte is written.
      AtomicFile file(path);
      ADD_FAILURE() << c.name << " was taken";
    } catch (const OutputError &e) {
      EXPECT_EQ(e.Message(),
                QStringLiteral("ファイル %1 を作成できません（%2）").arg(path, c.reason));
    }
    if (!c.name.empty()) {
      EXPECT_EQ(Stat(c.name.substr(0, c.name.find('/'))).st_mode, kind) << c.name;
    }
  }
  EXPECT_EQ(Names(), before);
}

TEST_F(AtomicFileTest, NameThatStandsForNoBytesIsRefused) {
  // Half of a surrogate pair has no UTF-8 form, so no bytes can stand for this name and EILSEQ is
  // expected.
  const QString name = dir_.path() + u'/' + QChar(char16_t(0xD800)) + QStringLiteral(".bmp");
  try {
    AtomicFile file(name);
    ADD_FAILURE() << "a lone high surrogate was taken as a name";
  } catch (const OutputError &e) {
    EXPECT_TRUE(e.Message().endsWith(QStringLiteral("（%1）").arg(SystemReason(EILSEQ))));
  }
  // Nor may a file appear under a substitute name.
  EXPECT_TRUE(Names().empty());
}

TEST_F(AtomicFileTest, NamesInvalidInUtf8AreWrittenUnderTheirOwnBytes) {
  // Latin-1 "café", the same in UTF-8, Latin-1 "cafè", and Shift-JIS
  // "ヘックス" (whose second bytes are no UTF-8).
  const std::vector<std::string> names = {"caf\xe9.bmp", "caf\xc3\xa9.bmp", "caf\xe8.bmp",
                                          "\x83\x77\x83\x62\x83\x4e\x83\x58.bmp"};
  // Each file holds its own name, so two names that were folded into one would show in the
  // contents as well as in the count.
  for (const std::string &name : names)
    WriteWhole(Path(name), name);
  EXPECT_EQ(Names(), std::set<std::string>(names.begin(), names.end()));
  for (const std::string &name : names)
    EXPECT_EQ(Read(name), name);
}

// The bytes of an access list: owner, one named user, group, mask, others.
std::string AccessList(int user, int named, int group, int mask, int other) {
  // The attribute's binary form is a 4-byte version followed by entries of 8 bytes: tag,
  // permissions and id in 2, 2 and 4 bytes. Five entries make 44 bytes. Permissions are the usual
  // digits, so 6 is read and write.
  std::string bytes;
  // Writes the low byte first, as the format requires on any machine: put(2, 4) gives 02 00 00 00.
  auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
      bytes += char((value >> (8 * i)) & 0xff);
  };
  put(2, 4); // version
  // The id of entries that name no particular user or group.
  const std::uint32_t none = 0xffffffffu;
  put(0x01, 2), put(std::uint32_t(user), 2), put(none, 4);       // owner
  put(0x02, 2), put(std::uint32_t(named), 2), put(65534, 4);     // user nobody
  put(0x04, 2), put(std::uint32_t(group), 2), put(none, 4);      // group
  put(0x10, 2), put(std::uint32_t(mask), 2), put(none, 4);       // mask
  put(0x20, 2), put(std::uint32_t(other), 2), put(none, 4);      // others
  return bytes;
}

std::string Attribute(const std::string &path, const char *name) {
  char value[256];
  const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
  return n < 0 ? "<none>" : std::string(value, size_t(n));
}

TEST_F(AtomicFileTest, ReplacementTakesOverTheAccessListAndAttributes) {
  Put("listed.bmp", "old sheet", 0640);
  // This list agrees with mode 0640: the owner reads and writes, others get nothing, and the group
  // digit shows the mask, which is 4.
  const std::string list = AccessList(6, 4, 4, 4, 0);
  // Not every file system supports access lists, so a failure here skips the test.
  if (::setxattr(Raw("listed.bmp").c_str(), "system.posix_acl_access", list.data(),
                 list.size(), 0) != 0)
    GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
  // The length of 6 leaves out the terminating zero, so the value read back compares equal to the
  // plain text.
  ASSERT_EQ(::setxattr(Raw("listed.bmp").c_str(), "user.scenario", "ambush", 6, 0), 0);

  WriteWhole(Path("listed.bmp"), "new sheet");
  EXPECT_EQ(Read("listed.bmp"), "new sheet");
  EXPECT_EQ(Attribute(Raw("listed.bmp"), "system.posix_acl_access"), list);
  EXPECT_EQ(Attribute(Raw("listed.bmp"), "user.scenario"), "ambush");
  EXPECT_EQ(Stat("listed.bmp").st_mode & 07777, 0640u);
}

TEST_F(AtomicFileTest, FolderDefaultListDoesNotWidenAReplacement) {
  // The folder gives new files group and others read and write; the file
  // replaced was its owner's alone, and stays so.
  ASSERT_EQ(::mkdir(Raw("shared").c_str(), 0755), 0);
  std::string defaults = AccessList(7, 0, 7, 7, 6);
  // Skips the version (4 bytes) and the owner entry (8 bytes), then removes the 8 bytes of the
  // named user, leaving 36.
  defaults.erase(4 + 8, 8); // no named user
  if (::setxattr(Raw("shared").c_str(), "system.posix_acl_default", defaults.data(),
                 defaults.size(), 0) != 0)
    GTEST_SKIP() << "no default lists here: " << std::strerror(errno);
  // Made after the folder's default list is set, so the file inherits an access list that the next
  // step can take away.
  Put("shared/private.bmp", "old sheet", 0600);
  ASSERT_EQ(::removexattr(Raw("shared/private.bmp").c_str(), "system.posix_acl_access"), 0)
      << "the fixture's file should have inherited a list";

  WriteWhole(Path("shared/private.bmp"), "new sheet");
  EXPECT_EQ(Read("shared/private.bmp"), "new sheet");
  // The folder would hand its default list to a newly made file, so a replacement that merely kept
  // the mode digits could still carry a list the old file did not have.
  EXPECT_EQ(Attribute(Raw("shared/private.bmp"), "system.posix_acl_access"), "<none>");
  EXPECT_EQ(Stat("shared/private.bmp").st_mode & 07777, 0600u);
}

// The scratch folder is opened to 0711 because user 4242 must be able to pass through it to reach
// "home".
TEST_F(AtomicFileTest, GroupThatCannotBeKeptGetsNoMoreThanOthers) {
  if (!IsRoot())
    GTEST_SKIP() << "a file of a group the writer is not in needs root to make";
  // User 4242, not in group 65534, replaces its own file of that group: the
  // replacement gets the user's group, which must not inherit "rw".
  ASSERT_EQ(::chmod(dir_.path().toStdString().c_str(), 0711), 0);
  ASSERT_EQ(::mkdir(Raw("home").c_str(), 0755), 0);
  ASSERT_EQ(::chown(Raw("home").c_str(), 4242, 4242), 0);
  Put("home/sheet.bmp", "old sheet", 02664);
  ASSERT_EQ(::chown(Raw("home/sheet.bmp").c_str(), 4242, 65534), 0);
  // Changing the owner can clear the set-group bit, so the mode is set once more afterwards.
  ASSERT_EQ(::chmod(Raw("home/sheet.bmp").c_str(), 02664), 0);
  // Root is given up in a child process, since the test process could not get it back for the
  // tests that follow.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The order matters: groups first, then the group id, then the user id, because the first two
    // need the privilege that the last one gives up.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(4242, 4242, 4242) != 0 ||
        ::setresuid(4242, 4242, 4242) != 0)
      ::_exit(2);
    // An exception must not escape into the test framework's copy in the child. _exit() also keeps
    // the child from running destructors that would remove the shared scratch folder. Exit code 2
    // means the identity change failed, 3 that the write did.
    try {
      WriteWhole(Path("home/sheet.bmp"), "new sheet");
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const struct stat st = Stat("home/sheet.bmp");
  EXPECT_EQ(Read("home/sheet.bmp"), "new sheet");
  EXPECT_EQ(st.st_gid, 4242u);
  // From 02664 the group digit drops from 6 to the 4 that others have, giving 0644.
  EXPECT_EQ(st.st_mode & 07777, 0644u); // no set-group bit, group as others
}

TEST_F(AtomicFileTest, NameThatChangesWhileWritingIsNotReplaced) {
  // Replaced by another file: that one stays.
  Put("sheet.bmp", "checked");
  {
    // The constructor sees the first file; the rename then puts a different file under the same
    // name before the commit.
    AtomicFile file(Path("sheet.bmp"));
    file.Write("ours", 4);
    Put("other", "someone else's");
    ASSERT_EQ(::rename(Raw("other").c_str(), Raw("sheet.bmp").c_str()), 0);
    EXPECT_THROW(file.Commit(), OutputError);
  }
  EXPECT_EQ(Read("sheet.bmp"), "someone else's");
  // A new name taken meanwhile: not put over.
  {
    AtomicFile file(Path("new.bmp"));
    file.Write("ours", 4);
    // The name was free when the AtomicFile was made, and is taken before the commit.
    Put("new.bmp", "came first");
    EXPECT_THROW(file.Commit(), OutputError);
  }
  EXPECT_EQ(Read("new.bmp"), "came first");
  // Failed commits must clean up too: just the two files of the other writer remain.
  EXPECT_EQ(Names(), std::set<std::string>({"sheet.bmp", "new.bmp"}));
}

TEST_F(AtomicFileTest, LinkOfAnotherUserInASharedStickyFolderIsNotFollowed) {
  if (!IsRoot())
    GTEST_SKIP() << "a link of another user's needs root";
  ASSERT_EQ(::mkdir(Raw("tmp").c_str(), 0755), 0);
  // mkdir() reduces its mode by the umask, so chmod() sets the shared, sticky 01777 exactly.
  ASSERT_EQ(::chmod(Raw("tmp").c_str(), 01777), 0);
  Put("victim", "root's own", 0644);
  ASSERT_EQ(::symlink(Raw("victim").c_str(), Raw("tmp/theirs.bmp").c_str()), 0);
  // lchown() changes the owner of the link itself; chown() would follow it and give away "victim".
  ASSERT_EQ(::lchown(Raw("tmp/theirs.bmp").c_str(), 65534, 65534), 0);
  // Same folder and same target as the other link, so the owner is the only difference between
  // refusal and success.
  ASSERT_EQ(::symlink(Raw("victim").c_str(), Raw("tmp/mine.bmp").c_str()), 0);

  try {
    WriteWhole(Path("tmp/theirs.bmp"), "given away");
    ADD_FAILURE() << "another user's link was followed";
  } catch (const OutputError &e) {
    EXPECT_TRUE(e.Message().endsWith(QStringLiteral("（%1）").arg(SystemReason(EACCES))))
        << e.Message().toStdString();
  }
  EXPECT_EQ(Read("victim"), "root's own");
  // The caller's own link there is followed as ever.
  WriteWhole(Path("tmp/mine.bmp"), "mine");
  EXPECT_EQ(Read("victim"), "mine");
  EXPECT_TRUE(S_ISLNK(Stat("tmp/mine.bmp").st_mode));
}

// The rule holds for every link on the way, not only the last name: a link
// to a folder planted among the folders of the path leads nowhere either.
TEST_F(AtomicFileTest, AnotherUsersLinkAnywhereOnTheWayThroughASharedFolderIsRefused) {
  if (!IsRoot())
    GTEST_SKIP() << "a link of another user's needs root";
  ASSERT_EQ(::mkdir(Raw("tmp").c_str(), 01777), 0);
  ASSERT_EQ(::chmod(Raw("tmp").c_str(), 01777), 0);
  ASSERT_EQ(::mkdir(Raw("victim").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(Raw("victim/sub").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(Raw("maps").c_str(), 0755), 0);
  ASSERT_EQ(::symlink(Raw("victim").c_str(), Raw("tmp/d").c_str()), 0);
  ASSERT_EQ(::lchown(Raw("tmp/d").c_str(), 65534, 65534), 0);
  ASSERT_EQ(::symlink(Raw("victim").c_str(), Raw("tmp/mine").c_str()), 0);
  // The forbidden link is followed by ".", by a subfolder, by ".." and by nothing but a slash, so
  // that no spelling slips past the check.
  const std::string cases[] = {"tmp/d/./sheet.bmp", "tmp/d/sub/sheet.bmp",
                               "tmp/d/../maps/sheet.bmp", "tmp/d/"};
  for (const std::string &name : cases) {
    SCOPED_TRACE(name);
    EXPECT_THROW(WriteWhole(Path(name), "given away"), OutputError);
  }
  // These are the places the first three names would have reached. The third leads from "victim"
  // up by ".." and into "maps".
  EXPECT_EQ(Read("victim/sheet.bmp"), "<missing>");
  EXPECT_EQ(Read("victim/sub/sheet.bmp"), "<missing>");
  EXPECT_EQ(Read("maps/sheet.bmp"), "<missing>");
  // The caller's own link is followed on the way as at the end, ".." from
  // where the link leads as the kernel does.
  WriteWhole(Path("tmp/mine/sub/sheet.bmp"), "mine");
  // Shortened as text, this would be "tmp/maps", which does not exist. Going up from where the
  // link leads gives the scratch folder, and so "maps/sheet.bmp".
  WriteWhole(Path("tmp/mine/../maps/sheet.bmp"), "mine too");
  EXPECT_EQ(Read("victim/sub/sheet.bmp"), "mine");
  EXPECT_EQ(Read("maps/sheet.bmp"), "mine too");
}

// A FIFO or device in a shared folder is written into only when it is the
// caller's or the folder owner's, as fs.protected_fifos=2 would have it.
TEST_F(AtomicFileTest, AnotherUsersFifoInASharedFolderIsRefusedAndNoReaderIsWaitedForLong) {
  ASSERT_EQ(::mkdir(Raw("tmp").c_str(), 01777), 0);
  ASSERT_EQ(::chmod(Raw("tmp").c_str(), 01777), 0);
  ASSERT_EQ(::mkfifo(Raw("tmp/mine").c_str(), 0666), 0);
  // No reader: given up when the time is up, with the reason.
  const auto start = std::chrono::steady_clock::now();
  try {
    // A wait of 300 ms keeps the test short, since no reader will come.
    AtomicFile file(Path("tmp/mine"), std::chrono::milliseconds(300));
    EXPECT_TRUE(file.IsStream());
    file.Write("x", 1);
    ADD_FAILURE() << "written with no reader";
  } catch (const OutputError &e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("FIFO"))) << e.Message().toStdString();
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  // The lower bound shows that a reader was really waited for, the upper one that the wait ended.
  // It is generous so that a busy machine does not fail the test.
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_LT(waited, std::chrono::seconds(5));
  // The rest needs a FIFO owned by somebody else.
  if (!IsRoot())
    return;
  // The FIFO now belongs to 65534 while the folder is still the caller's, so it is neither the
  // caller's nor the folder owner's.
  ASSERT_EQ(::lchown(Raw("tmp/mine").c_str(), 65534, 65534), 0);
  try {
    AtomicFile file(Path("tmp/mine"));
    ADD_FAILURE() << "another user's FIFO was taken";
  } catch (const OutputError &e) {
    EXPECT_TRUE(e.Message().endsWith(QStringLiteral("（%1）").arg(SystemReason(EACCES))))
        << e.Message().toStdString();
  }
  // The folder owner's is trusted as the kernel trusts it.
  ASSERT_EQ(::chown(Raw("tmp").c_str(), 65534, 65534), 0);
  // Reads until the writer closes, and throws the bytes away: it is there so that the write finds
  // a reader. Folder and FIFO have the same owner by now.
  std::thread reader([&] {
    const int fd = ::open(Raw("tmp/mine").c_str(), O_RDONLY);
    char buf[8];
    while (::read(fd, buf, sizeof buf) > 0) {
    }
    ::close(fd);
  });
  EXPECT_NO_THROW(WriteWhole(Path("tmp/mine"), "to the owner's reader"));
  reader.join();
}

TEST_F(AtomicFileTest, DescriptorOfADeletedFileIsWrittenThroughNotRecreated) {
  Put("gone.bmp", "old sheet and more");
  const int fd = ::open(Raw("gone.bmp").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // The file has lost its name but lives on through fd, and is reachable through the /proc path
  // alone.
  ASSERT_EQ(::unlink(Raw("gone.bmp").c_str()), 0);
  const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
  // This temporary is destroyed uncommitted; it only asks how such a path is classified.
  EXPECT_TRUE(AtomicFile(path).IsStream());
  WriteWhole(path, "new");
  char buf[32] = {};
  // A count of 3 shows that the old contents were cut off first. Without that, 18 bytes would come
  // back, starting with "new".
  EXPECT_EQ(::pread(fd, buf, sizeof buf, 0), 3);
  EXPECT_STREQ(buf, "new");
  ::close(fd);
  // Saving must not bring the deleted name back.
  EXPECT_TRUE(Names().empty());
}

TEST(FileNameInMessage, ControlCharactersAreQuotedAsAShellReadsThem) {
  // Text without control characters stays unquoted, even with a space. Otherwise the plain parts
  // stand in '...' and each control character in $'...', so a leading escape has an empty ''
  // before it. An apostrophe closes the quotes, stands as \' and opens them again. The control
  // character 0x9b appears as its two UTF-8 bytes, \302\233.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("/tmp/ヘックス 1.bmp"), QStringLiteral("/tmp/ヘックス 1.bmp")},
      {QStringLiteral("a\nb.bmp"), QStringLiteral("'a'$'\\n''b.bmp'")},
      {QStringLiteral("\x1b[31mred\t.bmp"), QStringLiteral("''$'\\033''[31mred'$'\\t''.bmp'")},
      {QStringLiteral("it's\r"), QStringLiteral("'it'\\''s'$'\\r'")},
      {QString(QChar(char16_t(0x9b))) + QStringLiteral("x"), QStringLiteral("''$'\\302\\233''x'")},
  };
  for (const auto &[name, shown] : cases)
    EXPECT_EQ(QuotedText(name), shown) << name.toStdString();
  EXPECT_EQ(FileCreateError(QStringLiteral("a\nb"), QStringLiteral("x")).Message(),
            QStringLiteral("ファイル 'a'$'\\n''b' を作成できません（x）"));
}

// In a child process: registers a file, then waits for a signal.
[[noreturn]] void AwaitInterrupt(const std::string &file, int ignored) {
  // SIGQUIT normally dumps core; a limit of zero keeps the child from leaving a core file.
  const struct rlimit noCore {0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  // Set before StartInterruptCleanup(), as if the process had been started with the signal
  // ignored. Zero means that none is.
  if (ignored)
    std::signal(ignored, SIG_IGN);
  StartInterruptCleanup();
  {
    // One hold spans both the creation and the registration, and is released before the wait
    // below.
    const RemovalHold hold;
    ::close(::open(file.c_str(), O_WRONLY | O_CREAT, 0600));
    RemoveOnInterrupt(hold, AT_FDCWD, QByteArray::fromStdString(file));
  }
  // pause() returns after a handled signal, so it is called again.
  for (;;)
    ::pause();
}

TEST_F(AtomicFileTest, InterruptRemovesRegisteredFilesAndEndsByItsSignal) {
  // Every signal gets a fresh child and a file named after it, such as "pending.2" for SIGINT.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    const std::string file = Raw("pending." + std::to_string(signal));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
      AwaitInterrupt(file, signal == SIGHUP ? SIGQUIT : 0);
    // The file appears only after the child has started the cleanup, so its existence tells the
    // parent that signals can be sent.
    while (::access(file.c_str(), F_OK) != 0)
      ::usleep(1000);
    if (signal == SIGHUP) // SIGQUIT was ignored at the start and stays so
      ::kill(child, SIGQUIT);
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must die from the signal itself and not exit with a code. In the SIGHUP round this
    // also proves that the SIGQUIT sent first did not end it.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
    EXPECT_NE(::access(file.c_str(), F_OK), 0) << "left behind after signal " << signal;
  }
}

} // namespace
} // namespace tavolin
