#pragma once
// The screens of Zorvik, listed once: the program creates them in the list's
// order, the main menu first, so it is the main window. The application object
// owns them: it frees them and clears their global instances.

namespace toolkit {
class TApplication;
}

// Creates every screen and its global instance, in the list's order.
void CreateScreens(toolkit::TApplication& app);
