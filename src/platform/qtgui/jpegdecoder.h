#pragma once
// JPEG pictures decoded with libjpeg into 24-bit bitmaps (three bytes a pixel,
// blue, green, red: the resampler's format), and the size limit that every
// picture reader of the program keeps.

#include <QImage>
#include <cstdint>
#include <string>

#include "platform/errors.h"

namespace platform {

// The most a picture may take once decoded, in megabytes. The application
// gives it to Qt's image readers as their allocation limit; every check below
// reads that limit, so all readers refuse the same pictures.
constexpr int kPictureLimitMb = 256;

// Whether a picture of width x height pixels at bytesPerPixel stays within
// Qt's image allocation limit (always, when there is none).
bool WithinPictureLimit(int64_t width, int64_t height, int bytesPerPixel);
// "'fileName' is too large a picture (W x H pixels)".
std::string TooLargePicture(const std::string& fileName, int64_t width, int64_t height);

// A JPEG picture that libjpeg refused; the message names the file and
// libjpeg's reason.
class EJPEG : public Exception {
 public:
  using Exception::Exception;
};

// True when the bytes begin as every JPEG file does.
bool LooksLikeJpeg(const std::string& bytes);

// Decodes JPEG data at full size into a Format_BGR888 image, turned the way
// the file's orientation tag says it is to be seen. fileName (code page 1250)
// only names the picture in an error. Grey, colour and CMYK pictures are
// taken. A header claiming more pixels than Qt's image allocation limit allows
// raises EJPEG before anything is allocated; so does a progressive picture
// whose scans ask for far more work than any real picture of its size needs;
// a picture within it that memory cannot hold raises EOutOfMemory.
QImage DecodeJpeg(const std::string& bytes, const std::string& fileName);

// Reads the file and decodes it; a file that cannot be read raises EInOutError.
QImage LoadJpegFile(const std::string& path);

}  // namespace platform
