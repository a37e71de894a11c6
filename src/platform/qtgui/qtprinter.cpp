/*
 * Implements the device hooks of TPrinter with Qt's printing classes, either on the default print
 * queue or, when built with a file name, into numbered PDF files. printer_ stands for the device
 * and supplies the page size, resolution and layout. Each job draws into its own PDF QPrinter
 * (job_), which writes to a temporary file (file_). HandOver then renames that file to the next
 * numbered PDF or sends it to the queue through CUPS. Any failure removes the temporary file and
 * raises EPrinter. painter_ exists only from StartJob to FinishJob or DropJob.
 */
#include "platform/qtgui/qtprinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QTextDocument>

#include <cups/cups.h>

#include "platform/cp1250.h"

namespace platform {

TQtPrinter::TQtPrinter() = default;

TQtPrinter::TQtPrinter(const QString& pdfFile) : pdfFile_(pdfFile) {}

TQtPrinter::~TQtPrinter() {
  if (painter_ && painter_->isActive()) painter_->end();
}

bool TQtPrinter::Available() {
  if (!pdfFile_.isEmpty()) {
    if (!printer_) {
      printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer_->setOutputFormat(QPrinter::PdfFormat);
      printer_->setPageSize(QPageSize(QPageSize::A4));
    }
    return true;
  }
  // While a job is being drawn, printer_ stays as it is, so a change of default printer cannot
  // replace the device under the painter.
  if (painter_) return true;
  // Between jobs the default printer may have changed, been added or gone.
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    printer_.reset();
    return false;
  }
  // The device is rebuilt only when the default printer's name differs from the current one.
  if (!printer_ || printer_->printerName() != info.printerName())
    printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  return true;
}

// Called only after Available said yes, so printer_ is set here and in Dpi and Measure.
QSize TQtPrinter::PrintableSize() { return {printer_->width(), printer_->height()}; }

int TQtPrinter::Dpi() { return printer_->resolution(); }

QSize TQtPrinter::Measure(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font, printer_.get());
  return {metrics.horizontalAdvance(text), metrics.height()};
}

// Example: "out/report.pdf" with n 3 gives "out/report-003.pdf". "dir/.hidden" counts as having no
// extension (dot 4 is not past slash 3 + 1) and gives "dir/.hidden-003.pdf".
QString TQtPrinter::JobFile(int n) const {
  const int dot = pdfFile_.lastIndexOf(QLatin1Char('.'));
  const int slash = pdfFile_.lastIndexOf(QLatin1Char('/'));
  const bool extension = dot > slash + 1;
  const QString stem = extension ? pdfFile_.left(dot) : pdfFile_;
  const QString suffix = extension ? pdfFile_.mid(dot) : QStringLiteral(".pdf");
  return stem + QStringLiteral("-%1").arg(n, 3, 10, QLatin1Char('0')) + suffix;
}

void TQtPrinter::PrepareJob() {
  ++jobs_;
  // In PDF mode beside the job's own file, so that handing it over is a rename.
  const QString folder = pdfFile_.isEmpty() ? QDir::tempPath() : QFileInfo(JobFile(jobs_)).absolutePath();
  // The file is opened once so that its unique name exists. The QTemporaryFile still deletes it
  // when destroyed, unless auto-removal is turned off.
  auto file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/zorvik-job-XXXXXX.pdf"));
  if (!file->open()) throw EPrinter::InvalidPrinter();
  file->close();

  auto job = std::make_unique<QPrinter>(QPrinter::HighResolution);
  job->setOutputFormat(QPrinter::PdfFormat);
  // The job takes printer_'s resolution and layout, so coordinates measured through printer_ land
  // on the same pixels in the PDF.
  job->setResolution(printer_->resolution());
  job->setFullPage(printer_->fullPage());
  job->setPageLayout(printer_->pageLayout());
  job->setColorMode(printer_->colorMode());
  job->setOutputFileName(file->fileName());
  job->setDocName(Title);
  job->setCreator(QStringLiteral("Zorvik"));
  // The queue makes the copies of a job it is given; in PDF mode the file says how many.
  if (!pdfFile_.isEmpty()) job->setCopyCount(Copies < 1 ? 1 : Copies);
  job_ = std::move(job);
  file_ = std::move(file);
}

void TQtPrinter::HandOver() {
  const QString drawn = file_->fileName();
  if (!pdfFile_.isEmpty()) {
    const QString target = JobFile(jobs_);
    // QFile::rename does not overwrite, so an older file of the same number is removed first.
    QFile::remove(target);
    const bool placed = file_->rename(target);
    // Once renamed, the file must outlive the QTemporaryFile that created it.
    if (placed) file_->setAutoRemove(false);
    file_.reset();
    job_.reset();
    if (!placed) throw EPrinter::Failed();
    return;
  }
  // The printer's own name, without a CUPS instance after "/".
  const QByteArray queue = printer_->printerName().section(QLatin1Char('/'), 0, 0).toUtf8();
  const QByteArray title = Title.toUtf8();
  const QByteArray media = printer_->pageLayout().pageSize().key().toUtf8();
  const QByteArray copies = QByteArray::number(Copies < 1 ? 1 : Copies);
  cups_option_t* options = nullptr;
  int count = 0;
  if (!media.isEmpty()) count = cupsAddOption("media", media.constData(), count, &options);
  // With Copies at 1 or below, no copies option is sent and the queue prints one copy.
  if (Copies > 1) count = cupsAddOption("copies", copies.constData(), count, &options);
  const int id = cupsPrintFile(queue.constData(), QFile::encodeName(drawn).constData(), title.constData(), count, options);
  // Read before anything else can ask the print system again.
  const char* said = id == 0 ? cupsLastErrorString() : nullptr;
  const std::string reason = said ? Utf8ToCp1250(said) : "";
  cupsFreeOptions(count, options);
  file_.reset();
  job_.reset();
  if (id == 0) throw EPrinter::Failed(reason);
}

void TQtPrinter::Discard() {
  file_.reset();  // removes the temporary file
  job_.reset();
}

void TQtPrinter::StartJob() {
  PrepareJob();
  auto painter = std::make_unique<QPainter>();
  // A failed begin removes the job and its file. BeginDoc sets printing_ only after StartJob
  // returns, so the next BeginDoc can start fresh.
  if (!painter->begin(job_.get())) {
    Discard();
    throw EPrinter::InvalidPrinter();
  }
  painter_ = std::move(painter);
}

void TQtPrinter::StartPage() {
  if (!job_->newPage()) throw EPrinter::InvalidPrinter();
}

void TQtPrinter::FinishJob() {
  const bool done = painter_->end();
  painter_.reset();
  // The painter is dropped before checking, so a failure leaves no painter and Available asks for
  // the default printer again.
  if (!done || job_->printerState() == QPrinter::Error) {
    Discard();
    throw EPrinter::Failed();
  }
  HandOver();
}

void TQtPrinter::DropJob() {
  // The painter may already have ended, for instance when a page could not be started.
  if (painter_->isActive()) painter_->end();
  painter_.reset();
  Discard();
}

void TQtPrinter::DrawText(int x, int y, const QFont& font, const QColor& color, const QString& text) {
  painter_->setFont(font);
  painter_->setPen(color);
  // TPrinter gives the top left of the line, while QPainter draws text on its baseline. Ascent 40
  // at y 100 draws the baseline at 140.
  painter_->drawText(QPoint(x, y + painter_->fontMetrics().ascent()), text);
}

void TQtPrinter::DrawLine(int x1, int y1, int x2, int y2, int width) {
  painter_->setPen(QPen(Qt::black, width));
  painter_->drawLine(x1, y1, x2, y2);
}

void TQtPrinter::DrawPicture(int x, int y, const QImage& picture) { painter_->drawImage(QPoint(x, y), picture); }

void TQtPrinter::PrintRichText(const QTextDocument& document) {
  PrepareJob();
  // The document paints every page into job_ itself; painter_ is not used.
  document.print(job_.get());
  if (job_->printerState() == QPrinter::Error) {
    Discard();
    throw EPrinter::Failed();
  }
  HandOver();
}

}  // namespace platform
