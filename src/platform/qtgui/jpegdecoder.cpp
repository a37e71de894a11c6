#include "platform/qtgui/jpegdecoder.h"

#include <QImageReader>
#include <QTransform>
#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/files.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace platform {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return.
// It jumps back into the small C-style steps below; they own nothing, so no
// C++ object is skipped by the jump. The caller turns the failure into an
// exception once it is back in ordinary C++.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

extern "C" void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings (such as data that ends early, the rest shown grey) do not end the
// decoding, and nothing is written to the terminal.
extern "C" void OnMessage(j_common_ptr, int) {}

// libjpeg takes any number of scans, each a pass over the blocks of its
// colours (repeated scans only draw a warning), so a small file can ask for
// minutes of work. A real progressive picture passes over each block some
// six times (ten scans for a colour picture); past twice that on average the
// picture is refused, in well under a second at the sizes people print.
constexpr uint64_t kPassesAllowed = 12;

struct ScanBudget {
  jpeg_progress_mgr pub;
  int lastScan = 0;
  uint64_t spent = 0;
};

extern "C" void OnProgress(j_common_ptr common) {
  if (!common->is_decompressor) return;
  auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
  auto* budget = reinterpret_cast<ScanBudget*>(cinfo->progress);
  if (cinfo->input_scan_number == budget->lastScan) return;
  budget->lastScan = cinfo->input_scan_number;
  uint64_t blocks = 0, inScan = 0;
  for (int c = 0; c < cinfo->num_components; ++c)
    blocks += uint64_t(cinfo->comp_info[c].width_in_blocks) * cinfo->comp_info[c].height_in_blocks;
  for (int c = 0; c < cinfo->comps_in_scan; ++c)
    inScan += uint64_t(cinfo->cur_comp_info[c]->width_in_blocks) * cinfo->cur_comp_info[c]->height_in_blocks;
  budget->spent += inScan;
  if (budget->spent > blocks * kPassesAllowed) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "too many scans");
    std::longjmp(err->jump, 1);
  }
}

// The orientation tag (1 to 8) of the file's Exif segment, 1 when it has none.
int ExifOrientation(const std::string& bytes) {
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes[at]); };
  size_t at = 2;
  while (at + 4 <= bytes.size() && byte(at) == 0xFF) {
    const unsigned marker = byte(at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) break;  // the picture's data begins
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    const size_t length = size_t(byte(at + 2)) << 8 | byte(at + 3);
    const size_t end = std::min(bytes.size(), at + 2 + length);
    if (marker == 0xE1 && bytes.compare(at + 4, 6, std::string_view("Exif\0\0", 6)) == 0 && at + 10 < end) {
      const size_t tiff = at + 10;
      const bool big = byte(tiff) == 'M';
      const auto u16 = [&](size_t p) -> unsigned {
        if (p + 2 > end) return 0;
        return big ? (byte(p) << 8 | byte(p + 1)) : (byte(p + 1) << 8 | byte(p));
      };
      const auto u32 = [&](size_t p) -> uint64_t {
        if (p + 4 > end) return 0;
        return big ? (uint64_t(u16(p)) << 16 | u16(p + 2)) : (uint64_t(u16(p + 2)) << 16 | u16(p));
      };
      if (u16(tiff + 2) != 42) return 1;
      const size_t ifd = tiff + static_cast<size_t>(std::min<uint64_t>(u32(tiff + 4), end));
      const unsigned count = u16(ifd);
      for (unsigned i = 0; i < count; ++i) {
        const size_t entry = ifd + 2 + size_t(i) * 12;
        if (entry + 12 > end) break;
        if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
          const unsigned value = u16(entry + 8);
          return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
        }
      }
      return 1;
    }
    at += 2 + length;
  }
  return 1;
}

// The picture turned as the orientation tag says: 2 mirrored, 3 turned half
// round, 4 flipped, 5 flipped and turned right, 6 turned right, 7 mirrored and
// turned right, 8 turned left.
QImage Oriented(QImage image, int orientation) {
  if (orientation == 2 || orientation == 7) image.mirror(true, false);
  if (orientation == 4 || orientation == 5) image.mirror(false, true);
  if (orientation == 3) image.mirror(true, true);
  if (orientation >= 5) {
    image = image.transformed(QTransform().rotate(orientation == 8 ? 270 : 90));
    if (image.isNull()) throw EOutOfMemory();
  }
  return image;
}

bool ReadHeader(j_decompress_ptr cinfo, ErrorManager* err, jpeg_progress_mgr* progress, const unsigned char* data,
                unsigned long size) {
  if (setjmp(err->jump)) return false;
  jpeg_create_decompress(cinfo);
  cinfo->progress = progress;  // creating clears it
  jpeg_mem_src(cinfo, data, size);
  jpeg_read_header(cinfo, TRUE);
  return true;
}

bool StartDecoding(j_decompress_ptr cinfo, ErrorManager* err) {
  if (setjmp(err->jump)) return false;
  if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK) {
    cinfo->out_color_space = JCS_CMYK;
  } else {
    cinfo->out_color_space = JCS_EXT_BGR;
  }
  jpeg_start_decompress(cinfo);
  return true;
}

// Reads every row: straight into the image's rows, or for CMYK into one
// four-byte row that is then converted.
bool ReadRows(j_decompress_ptr cinfo, ErrorManager* err, unsigned char* bits, std::ptrdiff_t stride,
              unsigned char* cmykRow) {
  if (setjmp(err->jump)) return false;
  while (cinfo->output_scanline < cinfo->output_height) {
    unsigned char* target = bits + static_cast<std::ptrdiff_t>(cinfo->output_scanline) * stride;
    JSAMPROW row = cmykRow ? cmykRow : target;
    jpeg_read_scanlines(cinfo, &row, 1);
    if (cmykRow) {
      // Files with CMYK data store it inverted (as Adobe's programs write it).
      for (JDIMENSION x = 0; x < cinfo->output_width; ++x) {
        const unsigned k = cmykRow[x * 4 + 3];
        target[x * 3 + 0] = static_cast<unsigned char>(cmykRow[x * 4 + 2] * k / 255);
        target[x * 3 + 1] = static_cast<unsigned char>(cmykRow[x * 4 + 1] * k / 255);
        target[x * 3 + 2] = static_cast<unsigned char>(cmykRow[x * 4 + 0] * k / 255);
      }
    }
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

struct Decompressor {
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  bool created = false;
  ~Decompressor() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

[[noreturn]] void Fail(const std::string& fileName, const char* reason) {
  throw EJPEG("'" + fileName + "' is not a valid JPEG picture (" + reason + ")");
}

}  // namespace

bool WithinPictureLimit(int64_t width, int64_t height, int bytesPerPixel) {
  const int limitMb = QImageReader::allocationLimit();
  if (limitMb <= 0) return true;
  const uint64_t bytesPerLine = (uint64_t(std::clamp<int64_t>(width, 0, INT32_MAX)) * bytesPerPixel * 8 + 31) / 32 * 4;
  uint64_t total = 0;
  if (__builtin_mul_overflow(bytesPerLine, uint64_t(std::max<int64_t>(height, 0)), &total)) return false;
  return total <= (uint64_t(limitMb) << 20);
}

std::string TooLargePicture(const std::string& fileName, int64_t width, int64_t height) {
  return "'" + fileName + "' is too large a picture (" + std::to_string(width) + " x " + std::to_string(height) +
         " pixels)";
}

bool LooksLikeJpeg(const std::string& bytes) { return bytes.size() >= 3 && bytes.compare(0, 3, "\xFF\xD8\xFF") == 0; }

QImage DecodeJpeg(const std::string& bytes, const std::string& fileName) {
  ScanBudget budget{};
  budget.pub.progress_monitor = OnProgress;
  Decompressor d;
  d.cinfo.err = jpeg_std_error(&d.err.pub);
  d.err.pub.error_exit = OnError;
  d.err.pub.emit_message = OnMessage;
  d.created = true;  // jpeg_create_decompress cannot fail before it has set up what destroy frees
  if (!ReadHeader(&d.cinfo, &d.err, &budget.pub, reinterpret_cast<const unsigned char*>(bytes.data()),
                  static_cast<unsigned long>(bytes.size())))
    Fail(fileName, d.err.message);
  // The header may claim any size: nothing is allocated for more than Qt's
  // readers would take, and a progressive picture's buffers come with the start.
  if (!WithinPictureLimit(d.cinfo.image_width, d.cinfo.image_height, 3))
    throw EJPEG(TooLargePicture(fileName, d.cinfo.image_width, d.cinfo.image_height));
  if (!StartDecoding(&d.cinfo, &d.err)) Fail(fileName, d.err.message);

  QImage image(static_cast<int>(d.cinfo.output_width), static_cast<int>(d.cinfo.output_height), QImage::Format_BGR888);
  if (image.isNull()) throw EOutOfMemory();
  std::vector<unsigned char> cmykRow;
  if (d.cinfo.out_color_space == JCS_CMYK) cmykRow.resize(static_cast<size_t>(d.cinfo.output_width) * 4);
  if (!ReadRows(&d.cinfo, &d.err, image.bits(), image.bytesPerLine(), cmykRow.empty() ? nullptr : cmykRow.data()))
    Fail(fileName, d.err.message);
  return Oriented(std::move(image), ExifOrientation(bytes));
}

QImage LoadJpegFile(const std::string& path) {
  const std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) throw EInOutError::FromErrno(path, errno ? errno : ENOENT);
  return DecodeJpeg(*bytes, path);
}

}  // namespace platform
