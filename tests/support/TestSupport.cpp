/*
 * Gives the tests temporary folders, whole-file reads and writes, and the source and build
 * folders, which environment variables can override. It also extracts a PDF's text by running
 * pdftotext through a pipe.
 */
#include "support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "zorvik-test-XXXXXX").string();
  // mkdtemp replaces the Xs in place with a unique name and creates the folder.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may leave read-only files or folders behind; make them removable first.
  for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec)) {
    std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteBytes(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

namespace {
std::string Folder(const char* variable, const char* built) {
  const char* dir = std::getenv(variable);
  // An empty variable counts as unset.
  return std::string(dir && *dir ? dir : built) + "/";
}
}  // namespace

std::string SourceDir() { return Folder("ZORVIK_SOURCE_DIR", ZORVIK_SOURCE_DIR_BUILT); }
std::string BinDir() { return Folder("ZORVIK_BIN_DIR", ZORVIK_BIN_DIR_BUILT); }

std::string PdfText(const std::string& pdf) {
  const std::string command = "pdftotext -q -enc UTF-8 '" + pdf + "' - 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string text;
  bool blank = false;
  for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f') {
      // blank is only set once text has started, and a space is only added before a following
      // character. So "  a \n\n b \f" becomes "a b", with no blank at either end.
      blank = !text.empty();
      continue;
    }
    if (blank) text += ' ';
    blank = false;
    text += static_cast<char>(c);
  }
  ::pclose(pipe);
  return text;
}

}  // namespace testsupport
