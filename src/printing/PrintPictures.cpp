#include "printing/PrintPictures.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>

#include "genlib/GenGraphics.h"
#include "platform/errors.h"

namespace printing {

namespace {

// Scaled pictures kept for the later variants of one action.
constexpr qsizetype kPictureBudget = qsizetype(256) << 20;

// Transparent parts print as the paper shows them: white.
void OntoWhite(QImage& picture) {
  if (!picture.hasAlphaChannel()) return;
  QImage flat(picture.size(), QImage::Format_RGB32);
  if (flat.isNull()) throw std::bad_alloc();
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, picture);
  painter.end();
  picture = std::move(flat);
}

}  // namespace

QSize PrintedSize(QSize picture, int factor, int maxW, int maxH) {
  const int64_t fw = int64_t(picture.width()) * factor, fh = int64_t(picture.height()) * factor;
  const int64_t mw = std::max(maxW, 1), mh = std::max(maxH, 1);
  if (fw <= mw && fh <= mh) return QSize(int(fw), int(fh));
  if (fw * mh >= fh * mw) return QSize(int(mw), int(std::max<int64_t>(1, (fh * mw + fw / 2) / fw)));
  return QSize(int(std::max<int64_t>(1, (fw * mh + fh / 2) / fh)), int(mh));
}

namespace {
platform::Exception Named(const std::string& path, const std::string& reason) {
  if (reason.find(path) != std::string::npos) return platform::Exception(reason);
  return platform::Exception("'" + path + "': " + reason);
}
}  // namespace

const QImage& TPrintPictures::Decoded(const std::string& path) {
  if (decodedPath_ == path) return decoded_;
  decodedPath_.clear();
  try {
    decoded_ = load_(path);
    OntoWhite(decoded_);
  } catch (const std::bad_alloc&) {
    throw Named(path, platform::EOutOfMemory().what());
  } catch (const std::exception& e) {
    throw Named(path, e.what());
  }
  decodedPath_ = path;
  return decoded_;
}

QSize TPrintPictures::Size(const std::string& path) {
  const auto known = sizes_.find(path);
  if (known != sizes_.end()) return known->second;
  const QSize size = Decoded(path).size();
  sizes_.emplace(path, size);
  return size;
}

void TPrintPictures::Prepare(const std::string& path, QSize size) {
  bitmap_ = Decoded(path);
  try {
    genlib::ResampleBitmap(size.width(), size.height(), genlib::rkMitchell, 0, bitmap_);
    // The print system's surface takes 32-bit pixels as they are; a picture
    // in any other format it would copy again for every job.
    bitmap_.convertTo(QImage::Format_RGB32);
    if (bitmap_.isNull()) throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
    throw Named(path, platform::EOutOfMemory().what());
  } catch (const std::exception& e) {
    throw Named(path, e.what());
  }
}

const QImage& TPrintPictures::Get(const std::string& path, QSize size) {
  const auto key = std::make_tuple(path, size.width(), size.height());
  const auto known = scaled_.find(key);
  if (known != scaled_.end()) return known->second;
  Prepare(path, size);
  if (bytes_ + bitmap_.sizeInBytes() > kPictureBudget) return bitmap_;
  bytes_ += bitmap_.sizeInBytes();
  // The same image drawn again is also stored once in each PDF job.
  return scaled_.emplace(key, std::move(bitmap_)).first->second;
}

}  // namespace printing
