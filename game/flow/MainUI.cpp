/*
 * Holds the handles to the screens and returns them to their starting state. Init needs the title,
 * win and lose screens to be set, and leaves the play and pause screens alone.
 */
#include "game/flow/MainUI.h"
#include "platform/core/GameObject.h"

namespace rs {

void MainUI::Reflect(FieldList<MainUI>& f) {
  f.Field("mainScreen", &MainUI::mainScreen);
  f.Field("playScreen", &MainUI::playScreen);
  f.Field("winScreen", &MainUI::winScreen);
  f.Field("loseScreen", &MainUI::loseScreen);
  f.Field("pauseScreen", &MainUI::pauseScreen);
}

void MainUI::Init() {
  mainScreen->Init();
  SetScreenShown(*winScreen, false);
  SetScreenShown(*loseScreen, false);
}

}  // namespace rs
