#pragma once
// The day's board on the daily screen: a panel over the menu with the day's top ten (rank, name,
// score; the player's own row marked), the player's own rank under them when it is not among
// them, and one line on which ghost the next try races. "Loading…" while the board is asked,
// one quiet line when it cannot be reached. A tap on a row reports it; the screen only shows
// what it is given.

#include <optional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "screens/ScreenBase.h"

namespace Canvases {

struct BoardLine {
  int rank = 0;
  std::string name;
  int score = 0;
  bool mine = false;    // the player's own try
  bool racing = false;  // the try the next PLAY races as the ghost
};

struct BoardView {
  enum class State { Loading, Unreachable, Ready } state = State::Loading;
  std::string date;              // YYYY-MM-DD
  std::vector<BoardLine> top;    // best first; the first ten are shown
  std::optional<BoardLine> own;  // the player's own row; shown under the list when not in it
  std::string error;             // Unreachable: the line to show
  std::string note;              // under the list: which ghost the next try races
};

class BoardPanel : public ScreenBase {
 public:
  static constexpr int kRows = 10;
  static constexpr int kOwnRow = -1;

  Korvanta::IntEvent OnRowClicked;  // the index into `top`, or kOwnRow
  Korvanta::Event OnClosed;

  void Render(const BoardView& view);
  void Close();
  [[nodiscard]] bool open() const;
  [[nodiscard]] const BoardView& view() const { return view_; }

 protected:
  void Create() override;

 private:
  void ShowLine(Engine::GameObject* row, const BoardLine& line);
  void RowPressed(int index);

  BoardView view_;
};

}  // namespace Canvases
