#pragma once
// The name the player goes by on the day's board, asked the first time they open it: a text
// field, OK (the main button) and CANCEL, and one line for what the board said of a refused name.
// It only reports the name and the cancel; the controller registers it.

#include <string>

#include "core/Event.h"
#include "screens/ScreenBase.h"

namespace Engine::Ui {
class TextField;
}

namespace Canvases {

class NameEntry : public ScreenBase {
 public:
  Engine::EventOf<const std::string&> OnSubmitted;  // OK, or Enter in the field
  Korvanta::Event OnCancelled;

  Engine::Ui::TextField* field = nullptr;

  // Shows the popup with the field holding `name`.
  void Open(const std::string& name);
  // Waiting for the board: OK rests and the line says so.
  void ShowBusy();
  // The board's (or our own check's) one line on why the name was refused; OK takes presses again.
  void ShowRefusal(const std::string& line);
  void Close();
  [[nodiscard]] bool open() const;
  [[nodiscard]] bool busy() const { return busy_; }

 protected:
  void Create() override;

 private:
  void OkPressed();
  void CancelPressed();
  void Submit(const std::string& name);

  bool busy_ = false;
};

}  // namespace Canvases
