#pragma once
// The editor's one window: the language table as a grid, one row per key and
// one column per language, with buttons to load, save, add and remove a
// language. Captions are fixed Czech texts; errors go to the standard error
// box. Its own messages, in Czech too, keep a translator's work: a language
// name the table cannot take is refused, unsaved texts are not dropped
// without a question, a table changed since the load is not written over
// unasked, and a save that cannot be made says so.

#include <optional>
#include <string>
#include <vector>

#include "toolkit/Toolkit.h"

namespace platform::profile {
class Document;
}

class TForm1 : public toolkit::TForm {
  Q_OBJECT

 public:
  TForm1();

  toolkit::TStringGrid* StringGrid1;
  toolkit::TPanel* Panel1;
  toolkit::TButton* bNacist;
  toolkit::TButton* bUlozit;
  toolkit::TButton* bPridatJazyk;
  toolkit::TEdit* Edit1;
  toolkit::TButton* Button1;

  void FormCreate() override;
  void FormCloseQuery(bool& CanClose) override;
  void bNacistClick();
  void bUlozitClick();
  void bPridatJazykClick();
  void Button1Click();

  // What the last load left: whether one has run to its end, the languages
  // (section names) and the keys of the first section, in the file's order.
  bool Nacteno() const { return nacteno_; }
  const std::vector<std::string>& Jazyky() const { return jazyky_; }
  const std::vector<std::string>& Klice() const { return klice_; }

 private:
  using Texts = std::vector<std::vector<std::string>>;

  static std::string TablePath();
  // Saves the grid; false when nothing was saved.
  bool Save();
  // True when the grid holds nothing unsaved, or the translator saved it or
  // let it go; `before` names what is about to happen.
  bool UnsavedMayGo(const std::string& before);
  // The language columns as they stand, every letter kept.
  Texts Shown() const;
  // Why the name cannot be added, or "".
  std::string NameRefused(const std::string& name) const;
  // A cell's text as the table holds it, in the table's own encoding.
  std::string CellText(const platform::profile::Document& table, int col, int row) const;
  void SetCellText(const platform::profile::Document& table, int col, int row, const std::string& text);
  // True when every text fits the table's code page, or the translator
  // agrees to "?" in place of what does not; otherwise the first such cell
  // becomes the current one.
  bool TextsFitTheTable();

  bool nacteno_ = false;
  std::vector<std::string> jazyky_;
  std::vector<std::string> klice_;
  // Why a save has no table to go into; empty once a load succeeded.
  std::string bezTabulky_;
  // The table's bytes as the last load or save left them, to tell a change
  // made behind the editor's back.
  std::optional<std::string> naDisku_;
  // The language columns as last loaded or saved.
  Texts ulozeno_;
};

extern TForm1* Form1;
