// korvanta: the game's one entry point on the desktop and headless.

#include "app/Headless.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  Korvanta::App::Options options;
  if (auto status = Korvanta::App::Parse(argc, argv, options)) return *status;
  return Korvanta::App::RunHeadless(options);
}
