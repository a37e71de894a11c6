#pragma once
// What the viewer remembers of help files between requests, for as long as
// each file stays as it was: that it is damaged, so that asking again answers
// at once instead of reading it again, and the popup topic files read from
// it, so that a popup does not read the whole help file each time.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace hxviewer {

// A file as it stands: which file it is, its length and its times. A file
// written again, replaced or touched has another stamp.
struct TFileStamp {
  uint64_t Device = 0, Inode = 0, Size = 0;
  int64_t Modified = 0, Changed = 0;  // in nanoseconds
  bool operator==(const TFileStamp&) const = default;
};
// nullopt when the file cannot be looked at.
std::optional<TFileStamp> StampOf(const std::string& path);

struct TKnownFile {
  bool Damaged = false;
  // Popup topic files by their path inside the help file; nullopt for one the
  // help file does not hold.
  std::map<std::string, std::optional<std::string>> Topics;
};

// What is known of the file at path as stamped: a fresh record when the file
// was not seen before or has changed since.
TKnownFile& KnownFile(const std::string& path, const TFileStamp& stamp);

}  // namespace hxviewer
