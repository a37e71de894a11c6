/*
 * Sets up and starts printing the current test. The user picks margins, copies, variants, answer
 * sheets and summary, picture size, shuffling and the number of questions, plus fonts for five
 * text roles. FormCreate sets the role fonts, and FormShow resets the question count to the test's
 * size on every show. An emptied field gets its start value back when it loses focus. bTiskClick
 * gathers the fields and fonts into the printing settings and calls PrintTest, keeping its button
 * disabled until the print ends, even when it fails.
 */
#include "screens/uTisk.h"

#include <QCoreApplication>
#include <cstdint>
#include <exception>

#include "model/uDApp.h"
#include "model/uDTest.h"
#include "platform/qtgui/fontface.h"
#include "printing/PrintLayout.h"
#include "screens/ScreenWidgets.h"

using namespace toolkit;

TfTisk* fTisk = nullptr;

const TCaptionTable<TfTisk> TfTisk::Captions = {
    {kForm, "TiskTestu", "Tisk testu"},
    {&TfTisk::gOkraje, "Okraje", "Okraje"},
    {&TfTisk::Label1, "HorniDolni", "Horní/Dolní:", ":"},
    {&TfTisk::Label2, "PravyLevy", "Pravý/Levý:", ":"},
    {&TfTisk::gTisk, "Tisk", "Tisk"},
    {&TfTisk::Label4, "PocetKopii", "Počet kopií:", ":"},
    {&TfTisk::Label7, "PocetVariant", "Počet variant:", ":"},
    {&TfTisk::chTiskVysledku, "VysledkyProKVar", "Vysledky pro každou var."},
    {&TfTisk::chbHVysledky, "SouhrnneVysledky", "Souhrnné výsledky"},
    {&TfTisk::gObr, "Obrazky", "Obrázky"},
    {&TfTisk::Label3, "Velikost", "Velikost:", ":"},
    {&TfTisk::Label6, "DoporucenaHodnota", "Doporučená hodnota 4", " 4"},
    {&TfTisk::gTest, "MoznostiTestu", "Možnosti testu"},
    {&TfTisk::cbMOtazky, "MichatOtazky", "Míchat otázky"},
    {&TfTisk::cbMOdpovedi, "MichatOdpovedi", "Míchat odpovědi"},
    {&TfTisk::Label5, "PocetOtazek", "Počet otázek:", ":"},
    {&TfTisk::gPisma, "NastaveniPisma", "Nastavení písma"},
    {&TfTisk::bPNadpis, "Nadpis", "Nadpis"},
    {&TfTisk::bPHlavicka, "Hlavicka", "Hlavička"},
    {&TfTisk::bPStranka, "Stranka", "Stránka"},
    {&TfTisk::bPOtazky, "Otazky", "Otázky"},
    {&TfTisk::bPOdpovedi, "Odpovedi", "Odpovědi"},
    {&TfTisk::bTisk, "Tisk", "Tisk"},
    {&TfTisk::bZavrit, "Zavrit", "Zavřít"},
};

namespace {

// What the margin and picture fields hold at first and take when left empty.
const printing::TPrintSettings kDefaults;

// All five roles start in the same face and differ only in size and boldness.
TFontSpec RoleFont(int size, bool bold) {
  TFontSpec f;
  f.Name = "Comic Sans MS";
  f.Size = size;
  f.Bold = bold;
  return f;
}

// Every number handed to the print settings passes through its own field's CheckValue.
int ValueOf(const TSpinEdit* field) { return field->CheckValue(field->Value()); }

// The screen's spin edits stand a pixel higher than the other screens'.
constexpr int kFieldHeight = 22;

}  // namespace

TfTisk::TfTisk() : TForm("fTisk") {
  SetClientSize(359, 312);
  SetPosition(TPosition::poMainFormCenter);
  SetBorderStyle(TBorderStyle::bsSingle);
  SetHelpButton(true);
  setFont(FontPt("MS Sans Serif", 8));

  // Left column
  gOkraje = new TGroupBox(this, "gOkraje");
  gOkraje->SetBounds(8, 4, 169, 72);
  Label1 = NewLabel(gOkraje, "Label1", 8, 20);
  // Both margins take 0 to 5000 mm and start at the printing defaults.
  seHDO = NewSpinEdit(gOkraje, "seHDO", 88, 16, 50, 0, 5000, kDefaults.TopBottomMm, kFieldHeight);
  Label8 = NewLabel(gOkraje, "Label8", 142, 20, "mm");
  Label2 = NewLabel(gOkraje, "Label2", 8, 46);
  sePLO = NewSpinEdit(gOkraje, "sePLO", 88, 42, 50, 0, 5000, kDefaults.LeftRightMm, kFieldHeight);
  Label9 = NewLabel(gOkraje, "Label9", 142, 46, "mm");

  gTisk = new TGroupBox(this, "gTisk");
  gTisk->SetBounds(8, 80, 169, 128);
  Label4 = NewLabel(gTisk, "Label4", 8, 20);
  // Copies and variants take 1 to 1000 and start at 1.
  seKopii = NewSpinEdit(gTisk, "seKopii", 88, 16, 72, 1, 1000, 1, kFieldHeight);
  Label7 = NewLabel(gTisk, "Label7", 8, 46);
  sePVariant = NewSpinEdit(gTisk, "sePVariant", 88, 42, 72, 1, 1000, 1, kFieldHeight);
  chTiskVysledku = new TWrapCheckBox(gTisk, "chTiskVysledku");
  chTiskVysledku->SetBounds(8, 70, 153, 30);
  chbHVysledky = NewCheckBox(gTisk, "chbHVysledky", 8, 104, 153);
  // The summary is printed unless the user unticks it.
  chbHVysledky->SetChecked(true);

  gObr = new TGroupBox(this, "gObr");
  gObr->SetBounds(8, 212, 169, 64);
  Label3 = NewLabel(gObr, "Label3", 8, 20);
  // Picture size takes 1 to 100 and has its own help context, 1030.
  seVelObr = NewSpinEdit(gObr, "seVelObr", 88, 16, 72, 1, 100, kDefaults.PictureFactor, kFieldHeight);
  seVelObr->SetHelpContext(1030);
  Label6 = NewLabel(gObr, "Label6", 8, 44);
  Label6->setFont(FontPt("MS Sans Serif", 8, false, true));

  // Right column
  gTest = new TGroupBox(this, "gTest");
  gTest->SetBounds(184, 4, 167, 96);
  cbMOtazky = NewCheckBox(gTest, "cbMOtazky", 8, 18, 153);
  cbMOdpovedi = NewCheckBox(gTest, "cbMOdpovedi", 8, 36, 153);
  Label5 = NewLabel(gTest, "Label5", 8, 64);
  // The range 1 to 1 holds only until FormShow sets the maximum to the test's question count.
  seOtazek = NewSpinEdit(gTest, "seOtazek", 88, 60, 70, 1, 1, 1, kFieldHeight);

  gPisma = new TGroupBox(this, "gPisma");
  gPisma->SetBounds(184, 104, 167, 172);
  // Five font buttons stack in gPisma 30 px apart: tops 16, 46, 76, 106 and 136.
  auto fontButton = [this](const char* name, int top) {
    auto* b = new TButton(gPisma, name);
    b->SetBounds(8, top, 151, 28);
    return b;
  };
  bPNadpis = fontButton("bPNadpis", 16);
  bPHlavicka = fontButton("bPHlavicka", 46);
  bPStranka = fontButton("bPStranka", 76);
  bPOtazky = fontButton("bPOtazky", 106);
  bPOdpovedi = fontButton("bPOdpovedi", 136);
  FontDialog1 = new TFontDialog(this, "FontDialog1");

  // These two get their handlers below, with the other events.
  bTisk = ComicButton(this, "bTisk", 184, 282, 81, "");
  bZavrit = ComicButton(this, "bZavrit", 270, 282, 81, "");

  // Each spin edit refills itself on losing focus when the user has emptied it.
  seOtazek->OnExit = [this] { seOtazekExit(); };
  seKopii->OnExit = [this] { seKopiiExit(); };
  seHDO->OnExit = [this] { seHDOExit(); };
  sePLO->OnExit = [this] { sePLOExit(); };
  sePVariant->OnExit = [this] { sePVariantExit(); };
  seVelObr->OnExit = [this] { seVelObrExit(); };
  bPNadpis->OnClick = [this] { bPNadpisClick(); };
  bPHlavicka->OnClick = [this] { bPHlavickaClick(); };
  bPStranka->OnClick = [this] { bPStrankaClick(); };
  bPOtazky->OnClick = [this] { bPOtazkyClick(); };
  bPOdpovedi->OnClick = [this] { bPOdpovediClick(); };
  bTisk->OnClick = [this] { bTiskClick(); };
  bZavrit->OnClick = [this] { bZavritClick(); };
  Captions.Build(*this);
}

// These are the role fonts until the user changes them. They persist while the screen object
// lives, since nothing here resets them.
void TfTisk::FormCreate() {
  PismoNadpis = RoleFont(14, true);
  PismoHlavicka = RoleFont(12, false);
  PismoStranka = RoleFont(10, false);
  PismoOtazky = RoleFont(12, true);
  PismoOdpovedi = RoleFont(10, false);
}

namespace {
// The button shows its caption in the role font, as on screen.
void ShowFont(TButton* button, const TFontSpec& font) {
  button->setFont(ToQFont(font));
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, platform::ColorOf(font));
  button->setPalette(palette);
}
}  // namespace

// On every show the question count spans 1 to the test's count and starts at all of them: a
// 12-question test gives 1 to 12, set to 12.
void TfTisk::FormShow() {
  const int32_t count = QuestionCount(CurrentTest);
  seOtazek->SetMinValue(1);
  seOtazek->SetMaxValue(count);
  seOtazek->SetValue(count);
  // The buttons get their fonts on the first show only. Later changes repaint their own button in
  // ChooseFont.
  if (shown_) return;
  shown_ = true;
  ShowFont(bPNadpis, PismoNadpis);
  ShowFont(bPHlavicka, PismoHlavicka);
  ShowFont(bPStranka, PismoStranka);
  ShowFont(bPOtazky, PismoOtazky);
  ShowFont(bPOdpovedi, PismoOdpovedi);
}

void TfTisk::FormActivate() { NastavTxt(); }

void TfTisk::NastavTxt() { Captions.LookUp(*this); }

// An emptied count means all questions.
void TfTisk::seOtazekExit() {
  if (seOtazek->Text().empty()) seOtazek->SetValue(seOtazek->MaxValue());
}
void TfTisk::seKopiiExit() {
  if (seKopii->Text().empty()) seKopii->SetValue(1);
}
void TfTisk::seHDOExit() {
  if (seHDO->Text().empty()) seHDO->SetValue(kDefaults.TopBottomMm);
}
void TfTisk::sePLOExit() {
  if (sePLO->Text().empty()) sePLO->SetValue(kDefaults.LeftRightMm);
}
// An emptied variant count falls back to its minimum, 1.
void TfTisk::sePVariantExit() {
  if (sePVariant->Text().empty()) sePVariant->SetValue(sePVariant->MinValue());
}
void TfTisk::seVelObrExit() {
  if (seVelObr->Text().empty()) seVelObr->SetValue(kDefaults.PictureFactor);
}

void TfTisk::ChooseFont(TFontSpec& role, TButton* button) {
  // The dialog starts from the role's font, which is why Cancel leaves the role unchanged.
  FontDialog1->Font = role;
  FontDialog1->Execute();
  // After Cancel the dialog still holds the preset, so nothing changes.
  role = FontDialog1->Font;
  ShowFont(button, role);
}

void TfTisk::bPNadpisClick() { ChooseFont(PismoNadpis, bPNadpis); }
void TfTisk::bPHlavickaClick() { ChooseFont(PismoHlavicka, bPHlavicka); }
void TfTisk::bPStrankaClick() { ChooseFont(PismoStranka, bPStranka); }
void TfTisk::bPOtazkyClick() { ChooseFont(PismoOtazky, bPOtazky); }
void TfTisk::bPOdpovediClick() { ChooseFont(PismoOdpovedi, bPOdpovedi); }
void TfTisk::bZavritClick() { Close(); }

// The print action

void TfTisk::bTiskClick() {
  if (QuestionCount(CurrentTest) == 0) {
    // Printing would bring back whatever an earlier run left.
    MessageBoxes::Inform(LangText("TiskTestu"), LangText("TestNemaOtazky"));
    return;
  }
  // Each field is read at the moment of printing, through ValueOf.
  printing::TPrintSettings settings;
  settings.TopBottomMm = ValueOf(seHDO);
  settings.LeftRightMm = ValueOf(sePLO);
  settings.Copies = ValueOf(seKopii);
  settings.Variants = ValueOf(sePVariant);
  settings.Questions = ValueOf(seOtazek);
  settings.ShuffleQuestions = cbMOtazky->Checked();
  settings.ShuffleAnswers = cbMOdpovedi->Checked();
  settings.AnswerSheets = chTiskVysledku->Checked();
  settings.Summary = chbHVysledky->Checked();
  settings.PictureFactor = ValueOf(seVelObr);
  const printing::TRoleFonts fonts{PismoNadpis, PismoHlavicka, PismoStranka, PismoOtazky, PismoOdpovedi};

  // One press prints once: clicks made while it prints reach a disabled
  // button and are dropped before it takes clicks again.
  const bool focused = bTisk->hasFocus();
  bTisk->setEnabled(false);
  // Any exception is held so that the button is always enabled again before the error goes on.
  std::exception_ptr failure;
  try {
    // Pictures and many questions take a while; the wait shows.
    TBusyCursor busy;
    printing::PrintTest(settings, fonts, LoadPicture);
  } catch (...) {
    failure = std::current_exception();
  }
  // Clicks queued during printing are delivered here while the button is still disabled. Enabling
  // it first would let them start another print.
  QCoreApplication::processEvents();
  bTisk->setEnabled(true);
  if (focused) bTisk->setFocus();
  // The original exception reaches the caller unchanged, after the button is restored.
  if (failure) std::rethrow_exception(failure);
}
