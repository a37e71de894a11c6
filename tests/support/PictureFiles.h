#pragma once
// Picture files made in the tests: encoded by Qt, and the hostile or unusual
// variants that come from outside (a progressive JPEG whose last scan repeats,
// an orientation tag).

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <string>

namespace testsupport {

// The picture encoded in the format ("png", "bmp", "jpeg", ...), progressive
// where the format has it.
inline std::string Encoded(const QImage& image, const char* format, bool progressive = false) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setProgressiveScanWrite(progressive);
  writer.write(image);
  return bytes.toStdString();
}

// A progressive JPEG with its last scan (small, and a pass over every block
// when decoded) sent again `times` more times before the end.
inline std::string WithRepeatedLastScan(const std::string& jpeg, int times) {
  const size_t last = jpeg.rfind("\xFF\xDA");
  const size_t end = jpeg.size() - 2;  // the end marker
  const std::string scan = jpeg.substr(last, end - last);
  std::string out = jpeg.substr(0, end);
  out.reserve(out.size() + scan.size() * static_cast<size_t>(times) + 2);
  for (int i = 0; i < times; ++i) out += scan;
  return out + "\xFF\xD9";
}

// The JPEG with an Exif segment whose orientation tag holds the value, as a
// phone writes it (big-endian, the tag in the first directory).
inline std::string WithOrientation(const std::string& jpeg, int orientation) {
  std::string tiff("MM\0\x2A\0\0\0\x08", 8);
  tiff += std::string("\0\x01", 2);                                          // one entry
  tiff += std::string("\x01\x12\0\x03\0\0\0\x01", 8);                       // orientation, SHORT, 1 value
  tiff += std::string{'\0', static_cast<char>(orientation), '\0', '\0'};  // the value
  tiff += std::string(4, '\0');                                             // no further directory
  const std::string body = std::string("Exif\0\0", 6) + tiff;
  const size_t length = body.size() + 2;
  const std::string segment = std::string("\xFF\xE1") + static_cast<char>(length >> 8) +
                              static_cast<char>(length & 0xFF) + body;
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

}  // namespace testsupport
