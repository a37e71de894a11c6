/*
 * These tests check the platform file helpers against a real temporary folder. ReadFileBytes must
 * return exact bytes, or nothing for a missing file. WriteFileAtomic, WriteFileNew and
 * AtomicFileWriter must replace a file whole through a temporary name, and a refused save must
 * throw EInOutError while the old content stays. One test installs a recording hook with
 * SetSyncFunction and clears it with nullptr before it checks anything. The last test forks a
 * child into its own user and mount namespaces so it can remount a tmpfs read-only, and the child
 * reports back through a pipe.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"
#include "platform/errors.h"
#include "platform/files.h"

using namespace platform;
using testsupport::TempDir;

TEST(Files, ReadGivesExactBytesOrNothingForAMissingFile) {
  TempDir dir;
  // The explicit length of 6 keeps the embedded NUL, the CR LF and the 0xFF byte; the char*
  // constructor alone would stop at the NUL.
  const std::string bytes("a\0b\r\n\xff", 6);
  testsupport::WriteBytes(dir.File("x.bin"), bytes);
  EXPECT_EQ(ReadFileBytes(dir.File("x.bin")).value(), bytes);
  // A missing file, and a path under a missing folder, both give an empty optional rather than an
  // exception.
  EXPECT_FALSE(ReadFileBytes(dir.File("none")).has_value());
  EXPECT_FALSE(ReadFileBytes(dir.File("none/deeper")).has_value());
  // A folder in place of the file is an error, not an absence.
  EXPECT_THROW(ReadFileBytes(dir.Path()), EInOutError);
}

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string path = dir.File("t.sst");
  WriteFileAtomic(path, "first, longer content");
  // The shorter second content must leave no tail of the longer first one.
  WriteFileAtomic(path, "second");
  EXPECT_EQ(testsupport::ReadBytes(path), "second");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(Files, ASaveSyncsItsDataBeforeTheRenameAndTheFolderAfterIt) {
  TempDir dir;
  const std::string path = dir.File("test.sst");
  testsupport::WriteBytes(path, "old");
  // Each sync: what the descriptor names, and what the file's name holds at that moment.
  std::vector<std::pair<std::string, std::string>> synced;
  // The hook resolves the descriptor through /proc/self/fd and reads the target's current bytes,
  // then does the real fsync so the save still completes.
  SetSyncFunction([&](int fd) {
    const std::filesystem::path named = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd));
    synced.emplace_back(named.string(), testsupport::ReadBytes(path));
    return ::fsync(fd);
  });
  WriteFileAtomic(path, "new");
  ASSERT_TRUE(WriteFileNew(dir.File("other.sst"), "x"));
  SetSyncFunction(nullptr);

  // Two saves with two syncs each: the data first, then the folder.
  ASSERT_EQ(synced.size(), 4u);
  // canonical matches the resolved form that read_symlink returns for the folder.
  const std::filesystem::path folder = std::filesystem::canonical(dir.Path());
  for (size_t save : {0u, 2u}) {
    // The data, while the file still has its temporary name and the old file stands.
    EXPECT_EQ(std::filesystem::path(synced[save].first).parent_path(), folder);
    EXPECT_NE(std::filesystem::path(synced[save].first).filename(), "test.sst");
    EXPECT_NE(std::filesystem::path(synced[save].first).filename(), "other.sst");
    // Then the folder, once the new name is in it.
    EXPECT_EQ(std::filesystem::path(synced[save + 1].first), folder);
  }
  // At the data sync the old file still stood under the name; by the folder sync the rename had
  // happened.
  EXPECT_EQ(synced[0].second, "old");
  EXPECT_EQ(synced[1].second, "new");
}

TEST(Files, RefusedWriteKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.File("t.sst");
  WriteFileAtomic(path, "kept");
  ::chmod(path.c_str(), 0444);
  EXPECT_THROW(WriteFileAtomic(path, "lost"), EInOutError);
  EXPECT_EQ(testsupport::ReadBytes(path), "kept");

  ::mkdir(dir.File("ro").c_str(), 0555);
  EXPECT_THROW(WriteFileAtomic(dir.File("ro/new.sst"), "x"), EInOutError);
  EXPECT_FALSE(FileExists(dir.File("ro/new.sst")));
}

TEST(Files, CodePagePathsReachTheFileSystemAsUtf8) {
  TempDir dir;
  const std::string cpName = dir.Path() + "P\xF8\xEDklad.sst";  // "Příklad.sst" in code page 1250
  WriteFileAtomic(cpName, "x");
  EXPECT_TRUE(std::filesystem::exists(dir.Path() + "Příklad.sst"));
  EXPECT_TRUE(FileExists(cpName));
}

TEST(Files, WriterInPiecesReplacesOnlyOnCommit) {
  TempDir dir;
  const std::string path = dir.File("inf.dat");
  WriteFileAtomic(path, "old");
  {
    AtomicFileWriter w(path);
    w.Write("new ", 4);
    w.Write("data", 4);
    EXPECT_EQ(testsupport::ReadBytes(path), "old");
  }  // dropped: nothing changes
  EXPECT_EQ(testsupport::ReadBytes(path), "old");
  {
    AtomicFileWriter w(path);
    w.Write("new ", 4);
    w.Write("data", 4);
    w.Commit();
    EXPECT_THROW(w.Write("x", 1), EInOutError);
  }
  EXPECT_EQ(testsupport::ReadBytes(path), "new data");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(Files, ASaveOnAReadOnlyFileSystemGivesTheSystemsReason) {
  // A file system of our own, mounted in a mount namespace of this child only.
  TempDir dir;
  // Assertions in the forked child would not reach the parent's results, so the child sends its
  // findings as text through the pipe.
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(report[0]);
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    // Exit code 77 means the environment cannot give namespaces or mounts; the parent turns it
    // into a skip.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(77);
    // An unprivileged process must deny setgroups before it may write gid_map; mapping its own ids
    // to 0 gives it the right to mount inside.
    testsupport::WriteBytes("/proc/self/setgroups", "deny");
    testsupport::WriteBytes("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    testsupport::WriteBytes("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    // Private propagation keeps the tmpfs and its remount out of the parent's mount namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", dir.Path().c_str(), "tmpfs", 0, nullptr) != 0) {
      ::_exit(77);
    }
    WriteFileAtomic(dir.File("t.sst"), "kept");
    if (::mount(nullptr, dir.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) ::_exit(77);
    std::string seen;
    // One save over an existing file and one to a new name; each appends either "saved" or the
    // exception text.
    for (const char* name : {"t.sst", "new.sst"}) {
      try {
        WriteFileAtomic(dir.File(name), "lost");
        seen += "saved\n";
      } catch (const EInOutError& e) {
        seen += std::string(e.what()) + "\n";
      }
    }
    seen += testsupport::ReadBytes(dir.File("t.sst"));
    // _exit skips destructors, so only the parent's TempDir cleans up the folder.
    if (::write(report[1], seen.data(), seen.size()) < 0) ::_exit(2);
    ::_exit(0);
  }
  ::close(report[1]);
  std::string seen;
  char buf[1024];
  // EOF arrives only once the child has exited, because the parent closed its own write end before
  // reading.
  for (ssize_t n; (n = ::read(report[0], buf, sizeof buf)) > 0;) seen.append(buf, static_cast<size_t>(n));
  ::close(report[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace for a read-only file system here";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(seen, "Cannot access file \"" + dir.File("t.sst") + "\": Read-only file system\n" +
                      "Cannot access file \"" + dir.File("new.sst") + "\": Read-only file system\nkept");
}
