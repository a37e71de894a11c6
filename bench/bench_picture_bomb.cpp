// Crafted progressive JPEGs against a genuine photo, through the picture
// loader the screens and printing share. Each crafted file is a small picture
// file whose one scan is sent again thousands of times, so that an unbounded
// decoder makes a pass over the whole picture for every copy:
//   - a grey 6400x6400 picture, its last scan (a refinement of every
//     coefficient) sent 20,000 times more (about 1.4 MB);
//   - the same picture, its refinement of the DC coefficients repeated;
//   - a colour 6400x6400 picture, its first scan (all three colours
//     interleaved) repeated.
// The reference is a genuine 30-megapixel colour photo (6708x4472),
// progressive and baseline.
//
//   bench_picture_bomb [--rounds N]
//
// Prints the seconds of each and their ratio to the progressive photo; each
// crafted file must be refused, within a second, and the photos must load.

#include <QImage>
#include <QImageWriter>
#include <QBuffer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "platform/files.h"
#include "toolkit/Toolkit.h"

namespace {

std::string Jpeg(const QImage& image, bool progressive) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(90);
  writer.setProgressiveScanWrite(progressive);
  writer.write(image);
  return bytes.toStdString();
}

// The file with its scan number `which` (0 = first) sent `times` more times
// right after itself.
std::string Repeated(const std::string& jpeg, int which, int times) {
  std::vector<size_t> starts;
  for (size_t at = jpeg.find("\xFF\xDA"); at != std::string::npos; at = jpeg.find("\xFF\xDA", at + 2))
    starts.push_back(at);
  starts.push_back(jpeg.size() - 2);
  const size_t from = starts.at(static_cast<size_t>(which)), to = starts.at(static_cast<size_t>(which) + 1);
  const std::string scan = jpeg.substr(from, to - from);
  std::string out = jpeg.substr(0, to);
  for (int i = 0; i < times; ++i) out += scan;
  return out + jpeg.substr(to);
}

int ScanCount(const std::string& jpeg) {
  int n = 0;
  for (size_t at = jpeg.find("\xFF\xDA"); at != std::string::npos; at = jpeg.find("\xFF\xDA", at + 2)) ++n;
  return n;
}

QImage Photo(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> noise(-10, 10);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const double v = std::sin(x * 0.004) * std::cos(y * 0.006);
      row[x] = qRgb(std::clamp(int(120 + 90 * v) + noise(rng), 0, 255), std::clamp(int(60 + x / 40) + noise(rng), 0, 255),
                    std::clamp(int(220 - y / 25) + noise(rng), 0, 255));
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  toolkit::TApplication app(argc, argv);  // gives every reader the program's limit
  int rounds = 3;
  if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[2]));

  QTemporaryDir dir;
  const auto write = [&](const char* name, const std::string& bytes) {
    const std::string path = dir.filePath(QString::fromUtf8(name)).toStdString();
    platform::WriteFileAtomic(path, bytes);
    return path;
  };
  QImage grey(6400, 6400, QImage::Format_Grayscale8);
  grey.fill(128);
  const std::string greyJpeg = Jpeg(grey, true);
  grey = QImage();
  QImage colour(6400, 6400, QImage::Format_RGB32);
  colour.fill(QColor(90, 140, 200));
  const std::string colourJpeg = Jpeg(colour, true);
  colour = QImage();
  struct Case {
    const char* what;
    std::string path;
    bool refused;
  };
  const QImage photo = Photo(6708, 4472);
  std::vector<Case> cases = {
      {"photo 30 MP, progressive", write("foto_p.jpg", Jpeg(photo, true)), false},
      {"photo 30 MP, baseline", write("foto.jpg", Jpeg(photo, false)), false},
      {"grey 6400x6400, last scan x20000", write("ac.jpg", Repeated(greyJpeg, ScanCount(greyJpeg) - 1, 20000)), true},
      {"grey 6400x6400, DC refinement x1000", write("dc.jpg", Repeated(greyJpeg, 4, 1000)), true},
      {"colour 6400x6400, last scan x20000", write("barvy.jpg", Repeated(colourJpeg, ScanCount(colourJpeg) - 1, 20000)), true},
      {"colour 6400x6400, first scan x300", write("barvy_dc.jpg", Repeated(colourJpeg, 0, 300)), true},
  };

  double reference = 0;
  int faults = 0;
  for (const Case& c : cases) {
    std::string outcome;
    const double seconds = bench::Fastest(rounds, [&] {
      try {
        const QImage image = toolkit::LoadPicture(c.path);
        outcome = "loaded " + std::to_string(image.width()) + "x" + std::to_string(image.height());
      } catch (const std::exception& e) {
        outcome = std::string("refused: ") + e.what();
      }
    });
    if (reference == 0) reference = seconds;
    const bool refused = outcome.rfind("refused", 0) == 0;
    if (refused != c.refused || (c.refused && seconds > 1.0)) ++faults;
    if (c.refused && refused) outcome = outcome.substr(outcome.find(" is ") + 1);
    std::printf("%-40s %8.3f s  %6.2f x photo  (%.1f MB file)  %s\n", c.what, seconds, seconds / reference,
                double(platform::StampOf(c.path)->size) / (1 << 20), outcome.c_str());
  }
  std::printf(faults ? "FAULT: a crafted file loaded or took over a second, or a photo was refused\n"
                     : "every crafted file refused within a second, both photos loaded\n");
  return faults ? 1 : 0;
}
