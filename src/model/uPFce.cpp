#include "model/uPFce.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/appdir.h"
#include "platform/connection.h"
#include "platform/convert.h"
#include "platform/cp1250.h"
#include "platform/download.h"
#include "platform/errors.h"
#include "platform/fileversion.h"
#include "platform/files.h"
#include "platform/userdirs.h"

bool GetFileVersion(const std::string& fileName, uint16_t& major, uint16_t& minor, uint16_t& release, uint16_t& build) {
  const auto v = platform::ReadFileVersion(fileName);
  if (!v) return false;
  major = v->major;
  minor = v->minor;
  release = v->release;
  build = v->build;
  return true;
}

std::string FileVersionText(const std::string& fileName) {
  uint16_t major, minor, release, build;
  if (!GetFileVersion(fileName, major, minor, release, build)) {
    return "Version information not included in this file";
  }
  return std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(release) + '.' +
         std::to_string(build);
}

int32_t FileBuildNumber(const std::string& fileName) {
  uint16_t major, minor, release, build;
  if (!GetFileVersion(fileName, major, minor, release, build)) return 0;
  return build;
}

bool IsOnline() { return platform::ConnectionAvailable(); }

bool DownloadFile(const std::string& url, const std::string& fileName, const platform::DownloadLimits& limits,
                  bool* notStored) {
  std::string reason;
  if (platform::DownloadUrlToFile(url, fileName, limits, &reason, notStored)) return true;
  // The user is told whether the download or the storing failed; the details
  // go to standard error, which the desktop session keeps, for whoever looks
  // after the computer.
  std::fprintf(stderr, "Zorvik: download of %s into %s failed: %s\n", platform::Cp1250ToUtf8(url).c_str(),
               platform::Cp1250ToUtf8(fileName).c_str(), platform::Cp1250ToUtf8(reason).c_str());
  return false;
}

void ReadVersionFile(const std::string& fileName, int32_t& number, std::string& notes) {
  const auto bytes = platform::ReadFileBytes(fileName, nullptr, kVersionFileMaxBytes);
  if (!bytes) throw platform::EInOutError::FromErrno(fileName, ENOENT);
  // Lines end with LF, CR LF or at the end of the file.
  const std::vector<std::string_view> lines = platform::SplitLines(*bytes, false);
  const int32_t newest = platform::StrToInt(std::string(lines.empty() ? std::string_view() : lines[0]));
  std::string rest;
  for (size_t i = 1; i < lines.size(); ++i) (rest += lines[i]) += "\r\n";
  number = newest;
  notes = std::move(rest);
}

bool TryReadVersionFile(const std::string& fileName, int32_t& number, std::string& notes) {
  try {
    ReadVersionFile(fileName, number, notes);
    return true;
  } catch (const platform::Exception& e) {
    // A login portal's page, a byte-order mark or a blank before the number:
    // the user hears of a failed download, the reason goes where a download's goes.
    std::fprintf(stderr, "Zorvik: version file %s could not be read: %s\n", platform::Cp1250ToUtf8(fileName).c_str(),
                 platform::Cp1250ToUtf8(e.what()).c_str());
    return false;
  }
}

namespace {

// Whether a file can be put in place at the path: the check a download makes
// before it fetches anything.
bool TakesFile(const std::string& path) {
  try {
    platform::AtomicFileWriter probe(path);
    return true;
  } catch (const platform::Exception&) {
    return false;
  }
}

}  // namespace

std::string VersionFilePath(bool inUserCache) {
  if (!inUserCache) {
    const std::string beside = platform::ProgramDir() + kVersionFileName;
    return TakesFile(beside) ? beside : std::string();
  }
  // A program installed where its user may not write still learns of updates.
  const std::string cache = platform::UserCacheHome();
  if (cache.empty()) return {};
  const std::string folder = cache + "/zorvik";
  std::error_code ignored;  // a folder that cannot be made fails the probe
  // A cache folder made here is the user's alone, as the desktop's rules ask.
  if (!std::filesystem::exists(cache, ignored) && std::filesystem::create_directories(cache, ignored)) {
    std::filesystem::permissions(cache, std::filesystem::perms::owner_all, ignored);
  }
  std::filesystem::create_directory(folder, ignored);
  const std::string there = platform::PathText(folder) + "/" + kVersionFileName;
  return TakesFile(there) ? there : std::string();
}
