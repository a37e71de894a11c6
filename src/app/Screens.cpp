/*
 * Creates each of the program's fifteen screens through the application object, one CreateForm
 * call per global form instance.
 */
#include "app/Screens.h"

#include "screens/uAktualizace.h"
#include "screens/uHodnoceni.h"
#include "screens/uMain.h"
#include "screens/uMenu.h"
#include "screens/uNastaveni.h"
#include "screens/uNTest.h"
#include "screens/uPZTest.h"
#include "screens/uPomucky.h"
#include "screens/uSTRTF.h"
#include "screens/uTisk.h"
#include "screens/uUpravitT.h"
#include "screens/uVyberAdr.h"
#include "screens/uZHeslo.h"
#include "screens/uZTest.h"
#include "screens/uZjistiA.h"
#include "toolkit/Application.h"

void CreateScreens(toolkit::TApplication& app) {
  // Keep fMenu first: the program treats the first screen created as its main window, and that is
  // the screen whose first paint MenuShown waits for.
  app.CreateForm(fMenu);
  app.CreateForm(fMain);
  app.CreateForm(fZjistiA);
  app.CreateForm(fNTest);
  app.CreateForm(fUpravitT);
  app.CreateForm(fZTest);
  app.CreateForm(fHodnoceni);
  app.CreateForm(fTisk);
  app.CreateForm(fNastaveni);
  app.CreateForm(fPomucek);
  app.CreateForm(fSTRTF);
  app.CreateForm(fAktualizace);
  app.CreateForm(fVyberAdr);
  app.CreateForm(fPZTest);
  app.CreateForm(fZHeslo);
}
