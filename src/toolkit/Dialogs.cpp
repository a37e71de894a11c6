/*
 * Message boxes, file dialogs and the font dialog are run here, each with two paths. In test mode
 * no window opens: answers come from per-kind queues filled by the Queue* calls, and while
 * Recording each box or dialog shown is appended to a list that Shown reads and Clear empties
 * along with the queue. Otherwise a Qt widget is built, parented to the active form, and run
 * modally inside a platform::ProfileBatchGap. TFileDialog::Execute picks a starting folder, takes
 * a name from the dialog or the queue, completes it with FullPath and checks it with Accepts,
 * whose questions go through MessageBoxes::Show and so use the same queues. A translator of its
 * own supplies Czech texts that Qt's translation lacks.
 */
#include "toolkit/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>
#include <deque>
#include <map>
#include <new>
#include <optional>
#include <string_view>

#include "toolkit/Controls.h"
#include "toolkit/Fonts.h"
#include "toolkit/Forms.h"
#include "toolkit/Pictures.h"
#include "toolkit/TestMode.h"
#include "toolkit/Text.h"
#include "platform/profile.h"

namespace toolkit {

namespace {

// A first-in, first-out queue of prepared answers. For the file and font seams T is itself an
// optional, so Next gives two levels: an empty outer value means the queue is used up, and an
// empty inner value is a queued cancel.
template <class T>
struct Seam {
  std::deque<T> queue;

  std::optional<T> Next() {
    if (queue.empty()) return std::nullopt;
    T v = std::move(queue.front());
    queue.pop_front();
    return v;
  }
};

// Function-local statics are built on first use and shared by every caller, so queued answers and
// records persist until Clear.
Seam<TMsgButton>& BoxSeam() {
  static Seam<TMsgButton> s;
  return s;
}
std::vector<TShownBox>& ShownBoxes() {
  static std::vector<TShownBox> v;
  return v;
}

Seam<std::optional<std::string>>& FileSeam() {
  static Seam<std::optional<std::string>> s;
  return s;
}
std::vector<TShownDialog>& ShownDialogs() {
  static std::vector<TShownDialog> v;
  return v;
}

Seam<std::optional<TFontSpec>>& FontSeam() {
  static Seam<std::optional<TFontSpec>> s;
  return s;
}
std::vector<TFontSpec>& ShownFonts() {
  static std::vector<TFontSpec> v;
  return v;
}

// Every box and dialog here is parented to the form that is active when it opens.
QWidget* DialogParent() { return TForm::ActiveForm(); }

// "Soubory s testy|*.sst|Vse|*.*" to Qt's "Soubory s testy (*.sst)" list.
QStringList QtFilters(const std::string& filter) {
  QStringList out;
  const QStringList parts = ToQ(filter).split(QLatin1Char('|'));
  // Names and patterns alternate, so the step is 2. For "A|*.a;*.b|B", parts is [A, *.a;*.b, B];
  // i=0 gives "A (*.a *.b)", then i=2 fails 3 < 3, so a trailing name without patterns is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return out;
}

}  // namespace

// Message boxes

TMsgButton MessageBoxes::Show(const std::string& caption, const std::string& text, TMsgIcon icon,
                              const std::vector<TMsgButton>& buttons) {
  // The default answer is the last button given, or Ok when none is given. It stands when the test
  // queue is empty or when the clicked button maps to none of the four.
  TShownBox shown{caption, text, icon, buttons, buttons.empty() ? TMsgButton::Ok : buttons.back(), false};
  // The program waits for the user; an error box reports an error already raised and adds none.
  platform::ProfileBatchGap wait(icon != TMsgIcon::Error);
  // With AskYesNo and an empty queue, the default No is returned, so an unprepared question is
  // answered no.
  if (TestMode()) {
    if (auto answer = BoxSeam().Next()) {
      shown.Answer = *answer;
      shown.Queued = true;
    }
    if (Recording()) ShownBoxes().push_back(shown);
    return shown.Answer;
  }

  QMessageBox box(DialogParent());
  box.setWindowTitle(ShownToQ(caption));
  box.setText(ShownToQ(text));
  switch (icon) {
    case TMsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case TMsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case TMsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case TMsgIcon::Information: box.setIcon(QMessageBox::Information); break;
  }
  QAbstractButton* last = nullptr;
  for (TMsgButton b : buttons) {
    // Every value other than Yes, No and Cancel is shown as an Ok button.
    QMessageBox::StandardButton sb = b == TMsgButton::Yes      ? QMessageBox::Yes
                                     : b == TMsgButton::No     ? QMessageBox::No
                                     : b == TMsgButton::Cancel ? QMessageBox::Cancel
                                                               : QMessageBox::Ok;
    last = box.addButton(sb);
  }
  // The close box and Esc give the last button given, not the last shown:
  // the box orders its buttons by their role (Cancel before Yes and No).
  box.setEscapeButton(last);
  box.exec();
  // The clicked Qt button is mapped back to our enum; the close box gives the escape button set
  // above.
  const auto clicked = box.standardButton(box.clickedButton());
  if (clicked == QMessageBox::Yes) shown.Answer = TMsgButton::Yes;
  if (clicked == QMessageBox::No) shown.Answer = TMsgButton::No;
  if (clicked == QMessageBox::Ok) shown.Answer = TMsgButton::Ok;
  if (clicked == QMessageBox::Cancel) shown.Answer = TMsgButton::Cancel;
  if (Recording()) ShownBoxes().push_back(shown);
  return shown.Answer;
}

// No is listed last, so Esc, the close box and an empty test queue all give false.
bool MessageBoxes::AskYesNo(const std::string& caption, const std::string& text) {
  return Show(caption, text, TMsgIcon::Warning, {TMsgButton::Yes, TMsgButton::No}) == TMsgButton::Yes;
}

void MessageBoxes::Inform(const std::string& caption, const std::string& text) {
  Show(caption, text, TMsgIcon::None, {TMsgButton::Ok});
}

void MessageBoxes::Error(const std::string& caption, const std::string& text) {
  Show(caption, text, TMsgIcon::Error, {TMsgButton::Ok});
}

void MessageBoxes::QueueAnswer(TMsgButton answer) { BoxSeam().queue.push_back(answer); }
const std::vector<TShownBox>& MessageBoxes::Shown() { return ShownBoxes(); }

void MessageBoxes::Clear() {
  ShownBoxes().clear();
  BoxSeam().queue.clear();
}

// File dialogs

TFileDialog::TFileDialog(QObject* owner, const char* name, bool save) : QObject(owner), save_(save) {
  InitControl(this, name);
}

namespace {
// The folder itself, as given, when it is there; else the nearest one above
// it that is. Qt's dialog, given a folder that is gone, opens elsewhere with
// the folder's name in its name box.
std::string ExistingFolder(const std::string& folder) {
  // When the folder exists it is returned unchanged, even if it is relative. Otherwise it is made
  // absolute and trimmed one level at a time: if only "C:/a" exists, "C:/a/b/c" becomes "C:/a/b"
  // and then "C:/a". The loop also stops at a root, whether or not that root exists.
  QString path = PathToQ(folder);
  if (QFileInfo(path).isDir()) return folder;
  path = QFileInfo(path).absoluteFilePath();
  while (!QFileInfo(path).isDir() && !QDir(path).isRoot()) path = QFileInfo(path).path();
  return PathFromQ(path);
}
}  // namespace

// The order is InitialDir, then the folder of the last FileName, then the current directory. A
// bare file name has path ".", so it falls through to the current directory.
std::string TFileDialog::StartDirectory() const {
  if (!InitialDir.empty()) return ExistingFolder(InitialDir);
  const QFileInfo last(PathToQ(FileName));
  if (!FileName.empty() && !last.path().isEmpty() && last.path() != QStringLiteral("."))
    return ExistingFolder(PathFromQ(last.path()));
  return PathFromQ(QDir::currentPath());
}

// A relative name is resolved against the dialog's folder. On save only the default extension
// itself counts: "Zkouška č. 1" with DefaultExt "sst" becomes "Zkouška č. 1.sst". On open any
// suffix is kept, so "data.txt" stays as it is.
std::string TFileDialog::FullPath(const std::string& chosen, const std::string& directory) const {
  QFileInfo info(PathToQ(chosen));
  if (info.isRelative()) info = QFileInfo(QDir(PathToQ(directory)), PathToQ(chosen));
  QString path = info.absoluteFilePath();
  const QString ext = QLatin1Char('.') + ToQ(DefaultExt);
  // A dot inside a name ("Zkouška č. 1") does not make an extension of what follows it.
  const bool has = save_ ? path.endsWith(ext, Qt::CaseInsensitive) : !info.suffix().isEmpty();
  if (!DefaultExt.empty() && !has) path += ext;
  return PathFromQ(path);
}

namespace {
// This string is both the message source and the key TCzechTexts compares by content, so the two
// must stay identical.
constexpr const char* kPathMissing = "%1\nPath does not exist.\nCheck the path and try again.";

// Our texts that Qt's Czech translation does not hold.
class TCzechTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;

  // Any other text gets an empty QString, which Qt's lookup takes as untranslated, so other
  // translators or the English source are used.
  QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override {
    if (qstrcmp(context, "TFileDialog") == 0 && qstrcmp(source, kPathMissing) == 0)
      return QString::fromUtf8("%1\nCesta neexistuje.\nZkontrolujte cestu a zkuste to znovu.");
    if (qstrcmp(context, "TFontDialog") == 0) {
      static const std::map<std::string_view, const char*> font = {
          {"&Color", "&Barva"},          {"Black", "Černá"},          {"Maroon", "Kaštanová"},
          {"Green", "Zelená"},           {"Olive", "Olivová"},        {"Navy", "Tmavomodrá"},
          {"Purple", "Fialová"},         {"Teal", "Modrozelená"},     {"Gray", "Šedá"},
          {"Silver", "Stříbrná"},        {"Red", "Červená"},          {"Lime", "Světle zelená"},
          {"Yellow", "Žlutá"},           {"Blue", "Modrá"},           {"Fuchsia", "Purpurová"},
          {"Aqua", "Azurová"},           {"White", "Bílá"}};
      if (auto it = font.find(source); it != font.end()) return QString::fromUtf8(it->second);
    }
    return {};
  }
  // No file is loaded into this translator; answering false keeps it from being reported as
  // holding no texts.
  bool isEmpty() const override { return false; }
};

// A text of ours inside the file dialog, in the language of Qt's own texts
// there; English where that language does not fit code page 1250. "%1" stands
// for the name, put in as the program holds it.
std::string DialogText(const char* context, const char* english, const std::string& name = "") {
  // If the translation holds characters that code page 1250 cannot represent, the English text is
  // used. The name is put in afterwards, so it never decides the language, and only the first "%1"
  // is replaced.
  const QString translated = QCoreApplication::translate(context, english);
  std::string text = Representable(translated) == translated ? FromQ(translated) : std::string(english);
  const size_t at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}
}  // namespace

// Only a Czech locale gets the translator; it is owned by the given parent.
QTranslator* NewOwnTranslator(const QLocale& locale, QObject* parent) {
  return locale.language() == QLocale::Czech ? new TCzechTexts(parent) : nullptr;
}

// The containing folder is checked before any overwrite question. The overwrite question accepts
// only on Yes, so in test mode an empty queue refuses an existing file.
bool TFileDialog::Accepts(const std::string& path) const {
  const QFileInfo info(PathToQ(path));
  // The same caption and texts as Qt's own file dialog, which has them translated.
  const std::string caption = !Title.empty() ? Title : DialogText("QFileDialog", save_ ? "Save As" : "Open");
  if ((Options & ofPathMustExist) && !info.dir().exists()) {
    MessageBoxes::Show(caption, DialogText("TFileDialog", kPathMissing, path), TMsgIcon::Warning, {TMsgButton::Ok});
    return false;
  }
  if (save_ && (Options & ofOverwritePrompt) && info.exists() && !info.isDir()) {
    return MessageBoxes::AskYesNo(caption, DialogText("QFileDialog", "%1 already exists.\nDo you want to replace it?",
                                                      PathFromQ(info.fileName())));
  }
  return true;
}

// The call is recorded before anything is asked, with the start folder as computed. FileName
// changes only when a name is accepted.
bool TFileDialog::Execute() {
  const std::string directory = StartDirectory();
  if (Recording())
    ShownDialogs().push_back({objectName().toStdString(), Title, Filter, InitialDir, directory, FileName, save_});
  std::string chosen;
  if (TestMode()) {
    // A refused name leaves the dialog open for the next one.
    do {
      // Each refused name uses up one queued entry. Running out of entries or reaching a queued
      // cancel returns false and leaves FileName as it was.
      auto answer = FileSeam().Next();
      if (!answer || !*answer) return false;
      chosen = FullPath(**answer, directory);
    } while (!Accepts(chosen));
  } else if (Run(directory, chosen)) {
    chosen = FullPath(chosen, directory);
  } else {
    return false;
  }
  FileName = chosen;
  return true;
}

namespace {
// A file dialog that asks its own questions before it closes on a name.
class TCheckingFileDialog : public QFileDialog {
 public:
  // owner_ is held by reference; the dialog lives only inside Run, which is shorter than its
  // owner's life.
  TCheckingFileDialog(const TFileDialog& owner, const QString& title, const QString& directory)
      : QFileDialog(DialogParent(), title, directory), owner_(owner) {}

  void accept() override {
    // The questions are asked of the file that will be written, extension included.
    const QStringList files = selectedFiles();
    // A selected folder skips the questions, so accepting it goes on to QFileDialog's own
    // handling. The path checked is the one FullPath will return, built from the dialog's current
    // folder.
    if (!files.isEmpty() && !QFileInfo(files.constFirst()).isDir() &&
        !owner_.Accepts(owner_.FullPath(PathFromQ(files.constFirst()), PathFromQ(directory().absolutePath()))))
      return;
    QFileDialog::accept();
  }

 private:
  const TFileDialog& owner_;
};
}  // namespace

bool TFileDialog::Run(const std::string& directory, std::string& chosen) {
  TCheckingFileDialog dialog(*this, ToQ(Title), PathToQ(directory));
  // The questions are ours, in the program's boxes, so the dialog is Qt's own.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // Qt's own overwrite prompt is turned off so that Accepts asks the only question.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(save_ ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Without ofFileMustExist, an open dialog also takes a name that does not exist yet.
  dialog.setFileMode(save_                         ? QFileDialog::AnyFile
                     : (Options & ofFileMustExist) ? QFileDialog::ExistingFile
                                                   : QFileDialog::AnyFile);
  dialog.setNameFilters(QtFilters(Filter));
  dialog.setDefaultSuffix(ToQ(DefaultExt));
  return Choose(dialog, chosen);
}

bool TFileDialog::Choose(QFileDialog& dialog, std::string& chosen) const {
  // Only the name part is preselected; the folder comes from the start directory given to the
  // dialog.
  if (!FileName.empty()) dialog.selectFile(QFileInfo(PathToQ(FileName)).fileName());
  platform::ProfileBatchGap wait;
  // Cancelling or an empty selection returns false and leaves chosen untouched.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  chosen = PathFromQ(dialog.selectedFiles().constFirst());
  return true;
}

TOpenPictureDialog::TOpenPictureDialog(QObject* owner, const char* name) : TFileDialog(owner, name, false) {
  // The screen names the types in the program's language.
  Filter = PictureFilter([](const TPictureType& type) { return std::string(type.Name); });
  Options = ofHideReadOnly | ofFileMustExist | ofEnableSizing;
}

// A plain QFileDialog is used here, so Accepts is not asked inside it and no default suffix is
// set. ExistingFile lets Qt close only on an existing file, while Execute still runs Accepts on
// the result.
bool TOpenPictureDialog::Run(const std::string& directory, std::string& chosen) {
  QFileDialog dialog(DialogParent(), ToQ(Title), PathToQ(directory));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(QtFilters(Filter));
  // The preview beside the file list.
  auto* preview = new QLabel(&dialog);
  preview->setFixedSize(160, 160);
  preview->setAlignment(Qt::AlignCenter);
  preview->setFrameShape(QFrame::StyledPanel);
  // The preview takes a new column beside the widget grid, spanning from row 1 down to the row
  // before the last. If the layout is not a grid, the preview stays an unplaced child.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(preview, 1, grid->columnCount(), grid->rowCount() - 1, 1);
  preview->setObjectName("Preview");
  // The preview reads the file as the test-taking screen and the printing do,
  // so a file they refuse shows no preview, and is refused as quickly.
  connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
    QImage image;
    // A load that fails with one of these two exceptions leaves the image null, which clears the
    // preview.
    try {
      image = LoadPicture(PathFromQ(path));
    } catch (const platform::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    preview->setPixmap(image.isNull() ? QPixmap()
                                      : QPixmap::fromImage(image.scaled(preview->size(), Qt::KeepAspectRatio,
                                                                        Qt::SmoothTransformation)));
  });
  return Choose(dialog, chosen);
}

void FileDialogs::QueueFileName(const std::string& name) { FileSeam().queue.push_back(name); }
// This is for a path already held as a QString, such as one picked from a real dialog; it is
// converted with PathFromQ before being queued.
void FileDialogs::QueuePickedName(const QString& name) { FileSeam().queue.push_back(PathFromQ(name)); }
void FileDialogs::QueueCancel() { FileSeam().queue.push_back(std::nullopt); }
const std::vector<TShownDialog>& FileDialogs::Shown() { return ShownDialogs(); }

void FileDialogs::Clear() {
  ShownDialogs().clear();
  FileSeam().queue.clear();
}

// Font dialog

QFont ToQFont(const TFontSpec& spec) {
  // Setting the pixel size replaces the point size PointFont set, so the sample is drawn at the
  // size the screens compute with PointsToPixels.
  QFont f = platform::PointFont(spec);
  f.setPixelSize(PointsToPixels(spec.Size));
  return f;
}

TFontDialog::TFontDialog(QObject* owner, const char* name) : QObject(owner) { InitControl(this, name); }

namespace {
// The sixteen colours the font dialog offers, as 0x00BBGGRR.
const std::vector<std::pair<const char*, uint32_t>>& FontColors() {
  static const std::vector<std::pair<const char*, uint32_t>> colors = {
      {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
      {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
      {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
      {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF}};
  return colors;
}

// A text of the font dialog: Qt's own where Qt has it translated, else ours.
QString FontText(const char* context, const char* english) { return QCoreApplication::translate(context, english); }

// The font is written only when OK closes the dialog; a sizes outside 1 to 500 is clamped by the
// spin box.
bool RunFontDialog(TFontSpec& font) {
  QDialog dialog(DialogParent());
  dialog.setWindowTitle(FontText("QFontDialog", "Select Font"));
  auto* form = new QFormLayout(&dialog);
  auto* face = new QFontComboBox(&dialog);
  face->setCurrentFont(QFont(ToQ(font.Name)));
  auto* size = new QSpinBox(&dialog);
  size->setRange(1, 500);
  size->setValue(font.Size);
  auto* bold = new QCheckBox(FontText("QFontDatabase", "Bold"), &dialog);
  auto* italic = new QCheckBox(FontText("QFontDatabase", "Italic"), &dialog);
  auto* underline = new QCheckBox(FontText("QFontDialog", "&Underline"), &dialog);
  auto* strike = new QCheckBox(FontText("QFontDialog", "Stri&keout"), &dialog);
  bold->setChecked(font.Bold);
  italic->setChecked(font.Italic);
  underline->setChecked(font.Underline);
  strike->setChecked(font.StrikeOut);
  auto* color = new QComboBox(&dialog);
  for (const auto& [name, value] : FontColors()) {
    color->addItem(FontText("TFontDialog", name), value);
    // The colour whose value matches the font's is preselected.
    if (value == font.Color) color->setCurrentIndex(color->count() - 1);
  }
  auto* sample = new QLabel(QStringLiteral("AaBbĚěŠšČč"), &dialog);
  sample->setMinimumHeight(60);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(FontText("QFontDialog", "&Font"), face);
  form->addRow(FontText("QFontDialog", "&Size"), size);
  form->addRow(bold);
  form->addRow(italic);
  form->addRow(underline);
  form->addRow(strike);
  form->addRow(FontText("TFontDialog", "&Color"), color);
  form->addRow(sample);
  form->addRow(buttons);
  // It reads every widget at the moment it is called, so the same reading serves both the sample
  // and the result.
  auto current = [&] {
    TFontSpec f;
    f.Name = FromQ(face->currentFont().family());
    f.Size = size->value();
    f.Bold = bold->isChecked();
    f.Italic = italic->isChecked();
    f.Underline = underline->isChecked();
    f.StrikeOut = strike->isChecked();
    f.Color = color->currentData().toUInt();
    return f;
  };
  auto refresh = [&] {
    const TFontSpec f = current();
    sample->setFont(ToQFont(f));
    sample->setStyleSheet(QStringLiteral("color: ") + platform::ColorOf(f).name());
  };
  for (QCheckBox* c : {bold, italic, underline, strike}) QObject::connect(c, &QCheckBox::toggled, &dialog, refresh);
  QObject::connect(face, &QFontComboBox::currentFontChanged, &dialog, refresh);
  QObject::connect(size, &QSpinBox::valueChanged, &dialog, refresh);
  QObject::connect(color, &QComboBox::currentIndexChanged, &dialog, refresh);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // The first refresh shows the starting font in the sample before any change is made.
  refresh();
  platform::ProfileBatchGap wait;
  if (dialog.exec() != QDialog::Accepted) return false;
  font = current();
  return true;
}
}  // namespace

bool TFontDialog::Execute() {
  // The font is recorded as it stands before the dialog. A queued cancel or an empty queue returns
  // false and leaves Font unchanged.
  if (Recording()) ShownFonts().push_back(Font);
  if (TestMode()) {
    auto answer = FontSeam().Next();
    if (!answer || !*answer) return false;
    Font = **answer;
    return true;
  }
  return RunFontDialog(Font);
}

void TFontDialog::QueueFont(const TFontSpec& font) { FontSeam().queue.push_back(font); }
void TFontDialog::QueueCancel() { FontSeam().queue.push_back(std::nullopt); }
const std::vector<TFontSpec>& TFontDialog::Shown() { return ShownFonts(); }

void TFontDialog::Clear() {
  ShownFonts().clear();
  FontSeam().queue.clear();
}

}  // namespace toolkit
