/*
 * Stamps a file by device, inode, size and change times, and keeps one record per path, reset
 * whenever the stamp differs from the one last seen.
 */
#include "help/viewer/hxchmmemo.h"

#include <sys/stat.h>

#include <utility>

namespace hxviewer {

std::optional<TFileStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  TFileStamp stamp;
  stamp.Device = st.st_dev;
  stamp.Inode = st.st_ino;
  stamp.Size = static_cast<uint64_t>(st.st_size);
  // Seconds and nanoseconds in one count: 2 s and 5 ns give 2000000005.
  stamp.Modified = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  stamp.Changed = int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
  return stamp;
}

TKnownFile& KnownFile(const std::string& path, const TFileStamp& stamp) {
  static std::map<std::string, std::pair<TFileStamp, TKnownFile>> known;
  // A path seen for the first time gets a default stamp and record here.
  auto& [seen, file] = known[path];
  if (!(seen == stamp)) {
    seen = stamp;
    file = TKnownFile{};
  }
  return file;
}

}  // namespace hxviewer
