// korvanta-board: the day's board, every score on it verified by replaying its try.

#include "board/BoardMain.h"
#include "board/ReplayVerifier.h"

int main(int argc, char** argv) {
  const auto verifier = Board::MakeReplayVerifier();
  return Board::BoardMain(argc, argv, *verifier);
}
