// korvanta-board on the tests' stand-in records, for the tests of the board's processes
// (killed, two on one database, the database stopped) that are about storage, not replay.

#include "FakeRecord.h"
#include "board/BoardMain.h"

int main(int argc, char** argv) {
  const BoardTest::FakeVerifier verifier;
  return Board::BoardMain(argc, argv, verifier);
}
