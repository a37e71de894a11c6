#include "langedit/uMain.h"

#include "platform/appdir.h"
#include "platform/convert.h"
#include "platform/cp1250.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/profile.h"

using namespace toolkit;

TForm1* Form1 = nullptr;

namespace {
// The window is 870 × 600 with its frame; this is the frame's width.
constexpr int kFrameWidth = 8;
}  // namespace

TForm1::TForm1() : TForm("Form1") {
  SetCaption("Editor jazyka");
  SetBorderStyle(TBorderStyle::bsSizeable);
  SetClientSize(870 - kFrameWidth, 600 - kNonClientHeight);
  move(192, 112);
  setFont(FontPt("MS Sans Serif", 8));

  StringGrid1 = new TStringGrid(this, "StringGrid1");
  StringGrid1->SetDefaultColWidth(120);
  StringGrid1->SetDefaultRowHeight(20);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetRangeSelect(true);
  StringGrid1->SetEditing(true);
  // Tab leaves the grid for the buttons instead of walking its cells.
  StringGrid1->setTabKeyNavigation(false);
  // A translator sees what was typed; what the table cannot hold is named at the save.
  StringGrid1->SetKeepAllLetters(true);
  StringGrid1->SetCol(0);

  Panel1 = new TPanel(this, "Panel1");
  Panel1->resize(width(), 41);
  Panel1->SetAlign(TAlign::alBottom);
  SetAlign(StringGrid1, TAlign::alClient);

  bNacist = NewButton(Panel1, "bNacist", 8, 8, 75, 25, Cp1250("Načít"), [this] { bNacistClick(); });
  bUlozit = NewButton(Panel1, "bUlozit", 88, 8, 75, 25, Cp1250("Uložit"), [this] { bUlozitClick(); });
  bPridatJazyk =
      NewButton(Panel1, "bPridatJazyk", 776, 8, 75, 25, Cp1250("Přidat jazyk"), [this] { bPridatJazykClick(); });

  Edit1 = new TEdit(Panel1, "Edit1");
  Edit1->SetBounds(648, 10, 121, 21);
  // A name the table cannot hold is named as such when added, not turned into "?" as typed.
  Edit1->SetKeepAllLetters(true);

  Button1 = NewButton(Panel1, "Button1", 368, 8, 75, 25, "Odebrat jazyk", [this] { Button1Click(); });

  setTabOrder(StringGrid1, bNacist);
  setTabOrder(bNacist, bUlozit);
  setTabOrder(bUlozit, bPridatJazyk);
  setTabOrder(bPridatJazyk, Edit1);
  setTabOrder(Edit1, Button1);
}

void TForm1::FormCreate() {
  nacteno_ = false;
  bezTabulky_ = Cp1250("tabulka jazyků se ještě nenačetla");
  naDisku_.reset();
  ulozeno_ = Shown();
}

void TForm1::FormCloseQuery(bool& CanClose) { CanClose = UnsavedMayGo(Cp1250("zavřením okna")); }

std::string TForm1::TablePath() { return platform::ProgramDir() + "jazyk.ini"; }

void TForm1::bNacistClick() {
  if (!UnsavedMayGo(Cp1250("novým načtením tabulky"))) return;
  // The table is read and parsed once for the whole grid.
  const platform::profile::Document table = platform::ProfileFile(TablePath()).ReadAll();
  jazyky_ = table.Sections();
  klice_.clear();
  // The keys are those of the first section; a table without one cannot be shown.
  if (jazyky_.empty()) {
    bezTabulky_ = (platform::FileExists(TablePath()) ? Cp1250("v souboru ") + TablePath() +
                                                           Cp1250(" není žádný jazyk (sekce v hranatých závorkách)")
                                                     : Cp1250("soubor ") + TablePath() + Cp1250(" neexistuje"));
    throw platform::EListError(0);
  }
  klice_ = table.Keys(jazyky_[0]);

  StringGrid1->SetColCount(static_cast<int>(jazyky_.size()) + 1);
  StringGrid1->SetRowCount(static_cast<int>(klice_.size()) + 1);
  StringGrid1->SetCells(0, 0, "Polo\x9Eky");  // "Položky"
  for (size_t r = 0; r < klice_.size(); ++r) SetCellText(table, 0, static_cast<int>(r) + 1, klice_[r]);
  for (size_t i = 0; i < jazyky_.size(); ++i) {
    const int c = static_cast<int>(i) + 1;
    SetCellText(table, c, 0, jazyky_[i]);
    for (size_t r = 0; r < klice_.size(); ++r)
      SetCellText(table, c, static_cast<int>(r) + 1, table.Value(jazyky_[i], klice_[r], ""));
  }
  nacteno_ = true;
  bezTabulky_.clear();
  naDisku_ = table.Bytes();
  ulozeno_ = Shown();
}

void TForm1::bUlozitClick() { Save(); }

bool TForm1::Save() {
  const std::string caption = Cp1250("Uložit...");
  // Keys come from the load, never from column 0: without a loaded table
  // there are none, and the grid's work would be lost in silence.
  if (!nacteno_ || !bezTabulky_.empty()) {
    MessageBoxes::Show(caption,
                       Cp1250("Nic nebylo uloženo: ") + bezTabulky_ +
                           Cp1250(".\nTexty se ukládají ke klíčům načtené tabulky; načtěte ji tlačítkem „Načít“."),
                       TMsgIcon::Warning, {TMsgButton::Ok});
    return false;
  }
  platform::ProfileFile file(TablePath());
  platform::profile::Document table = file.ReadAll();
  if (table.Bytes() != naDisku_ &&
      !MessageBoxes::AskYesNo(caption, Cp1250("Soubor ") + TablePath() +
                                           Cp1250(" se od načtení změnil: upravil ho někdo jiný, nebo do něj Zorvik "
                                                  "doplnil chybějící texty.\nUložení přepíše texty, které tabulka "
                                                  "zobrazuje; ostatní řádky souboru zůstanou.\n\nPřesto uložit?"))) {
    return false;
  }
  // A UTF-8 table holds every letter.
  if (!table.Utf8() && !TextsFitTheTable()) return false;
  // The whole grid goes into the table in memory and the file is replaced
  // once, so a failure leaves the table as it was, never half saved. A text
  // the file holds already keeps its line as it is.
  constexpr std::string_view kMissing = "\n";  // no value holds a line break
  for (int c = 1; c < StringGrid1->ColCount(); ++c) {
    const std::string section = CellText(table, c, 0);
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
      const std::string& key = klice_[static_cast<size_t>(r - 1)];
      const std::string text = CellText(table, c, r);
      if (table.Value(section, key, kMissing) != text) table.Set(section, key, text);
    }
  }
  file.WriteAll(table);
  naDisku_ = table.Bytes();
  ulozeno_ = Shown();
  return true;
}

bool TForm1::UnsavedMayGo(const std::string& before) {
  // A text still being typed counts as typed.
  StringGrid1->CommitEdit();
  if (Shown() == ulozeno_) return true;
  const TMsgButton answer =
      MessageBoxes::Show(Caption(), Cp1250("Tabulka obsahuje neuložené změny. Uložit je před ") + before + "?",
                         TMsgIcon::Warning, {TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel});
  if (answer == TMsgButton::Yes) return Save();
  return answer == TMsgButton::No;
}

TForm1::Texts TForm1::Shown() const {
  Texts columns;
  for (int c = 1; c < StringGrid1->ColCount(); ++c) {
    std::vector<std::string>& column = columns.emplace_back();
    for (int r = 0; r < StringGrid1->RowCount(); ++r) column.push_back(StringGrid1->CellsUtf8(c, r));
  }
  return columns;
}

std::string TForm1::CellText(const platform::profile::Document& table, int col, int row) const {
  return table.Utf8() ? StringGrid1->CellsUtf8(col, row) : StringGrid1->Cells(col, row);
}

void TForm1::SetCellText(const platform::profile::Document& table, int col, int row, const std::string& text) {
  if (table.Utf8()) {
    StringGrid1->SetCellsUtf8(col, row, text);
  } else {
    StringGrid1->SetCells(col, row, text);
  }
}

bool TForm1::TextsFitTheTable() {
  // Key by key, as the translator reads the grid.
  constexpr size_t kNamed = 10;
  std::vector<std::pair<int, int>> cells;
  for (int r = 1; r < StringGrid1->RowCount(); ++r) {
    for (int c = 1; c < StringGrid1->ColCount(); ++c) {
      if (!StringGrid1->CellFits(c, r)) cells.emplace_back(c, r);
    }
  }
  if (cells.empty()) return true;
  std::string names;
  for (size_t i = 0; i < cells.size() && i < kNamed; ++i) {
    const auto [c, r] = cells[i];
    names += StringGrid1->Cells(c, 0) + ": " + klice_[static_cast<size_t>(r - 1)] + "\n";
  }
  if (cells.size() > kNamed) names += Cp1250("… a další: ") + std::to_string(cells.size() - kNamed) + "\n";
  const bool save = MessageBoxes::AskYesNo(
      Cp1250("Uložit..."),
      Cp1250("Tyto texty obsahují znaky, které soubor jazyk.ini neumí uložit; místo každého z nich by se uložil "
             "otazník:\n") +
          names + Cp1250("\nUložit přesto s otazníky?"));
  if (!save) {
    StringGrid1->setCurrentCell(cells[0].second, cells[0].first);
    StringGrid1->setFocus();
  }
  return save;
}

void TForm1::bPridatJazykClick() {
  // The table takes the name without its blanks.
  const std::string name(platform::TrimControls(Edit1->Text()));
  const std::string refused = Edit1->TextFits() ? NameRefused(name)
                                                : Cp1250("Jméno jazyka obsahuje znaky, které kódová stránka 1250 "
                                                         "neumí uložit; Zorvik by jazyk s takovým jménem nenašel.");
  if (!refused.empty()) {
    MessageBoxes::Show(Cp1250("Přidat jazyk"), refused, TMsgIcon::Warning, {TMsgButton::Ok});
    return;
  }
  const int c = StringGrid1->ColCount();
  StringGrid1->SetColCount(c + 1);
  StringGrid1->SetCells(c, 0, name);
}

std::string TForm1::NameRefused(const std::string& name) const {
  if (name.empty()) return Cp1250("Jméno jazyka je prázdné; napište ho do pole vedle tlačítka.");
  // Two columns of one section would save into it together, the later
  // emptying the earlier's texts, and removing either would erase both.
  // Compared as a table of either encoding compares its sections.
  for (int c = 1; c < StringGrid1->ColCount(); ++c) {
    if (platform::profile::SameName(StringGrid1->Cells(c, 0), name) ||
        platform::profile::SameName(StringGrid1->CellsUtf8(c, 0), platform::Cp1250ToUtf8(name), true)) {
      return Cp1250("Jazyk „") + StringGrid1->Cells(c, 0) + Cp1250("“ už tabulka má. Jméno „") + name +
             Cp1250("“ by se uložilo do jeho sekce, protože se jména jazyků porovnávají bez ohledu na velká a malá "
                    "písmena a na mezery na začátku a na konci.");
    }
  }
  return {};
}

void TForm1::Button1Click() {
  const int c = StringGrid1->Col();
  // Column 0 holds the keys and column 1 the language the keys are taken from.
  if (c < 2) return;
  // Erased first, so that a refused erasure leaves the grid as it was.
  platform::ProfileFile file(TablePath());
  platform::profile::Document table = file.ReadAll();
  const std::string jazyk = CellText(table, c, 0);
  if (table.Erase(jazyk)) {
    file.WriteAll(table);
    // The editor's own change: a save afterwards has nothing to warn of.
    if (naDisku_) naDisku_ = platform::profile::WithoutSection(*naDisku_, jazyk).value_or(*naDisku_);
  }
  if (static_cast<size_t>(c - 1) < ulozeno_.size()) ulozeno_.erase(ulozeno_.begin() + (c - 1));

  const int last = StringGrid1->ColCount() - 1;
  for (int k = c; k < last; ++k)
    for (int r = 0; r < StringGrid1->RowCount(); ++r) StringGrid1->SetCells(k, r, StringGrid1->Cells(k + 1, r));
  for (int r = 0; r < StringGrid1->RowCount(); ++r) StringGrid1->SetCells(last, r, "");
  StringGrid1->SetColCount(last);
}
