#pragma once
// The pictures of one print action: each question's picture decoded, laid on
// white, scaled for the page, and kept for the later variants of the same
// action (up to a memory budget), so that every job draws the same image.

#include <QImage>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace printing {

// Reads a picture file (a code page 1250 path) into an image, or raises the
// error that says why not. The print screen gives the loader the screens
// share, so that whatever the test-taking screen shows also prints.
using TPictureLoader = std::function<QImage(const std::string& path)>;

// The size a picture of the given size prints at: the size factor times its
// own, scaled down with its aspect kept where that would not fit within
// maxW x maxH printer pixels; never below one pixel.
QSize PrintedSize(QSize picture, int factor, int maxW, int maxH);

class TPrintPictures {
 public:
  explicit TPrintPictures(TPictureLoader load) : load_(std::move(load)) {}

  // The file's picture size in its own pixels.
  QSize Size(const std::string& path);
  // The file's picture scaled to the size given. Any failure raises
  // platform::Exception with a message that names the file.
  const QImage& Get(const std::string& path, QSize size);

 private:
  // The file's picture as decoded, laid on white: the last one is kept.
  const QImage& Decoded(const std::string& path);
  void Prepare(const std::string& path, QSize size);

  TPictureLoader load_;
  std::map<std::string, QSize> sizes_;
  std::map<std::tuple<std::string, int, int>, QImage> scaled_;
  qsizetype bytes_ = 0;
  std::string decodedPath_;
  QImage decoded_;
  QImage bitmap_;  // the last picture, when it no longer fits the budget
};

}  // namespace printing
