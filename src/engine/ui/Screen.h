#pragma once
// The device screen the canvases are laid out on; each world has its own (Screen::Of), so a
// headless replay beside the game's window lays out on its own size. Backends set its size in
// pixels; the canvases lay out in points of a portrait reference of 360 x 640, grown along
// whichever axis the screen has more room on (a 9:21 phone gets a taller canvas, a wide window a
// wider one). So the same finger movement across the screen reads the same in points on every
// device.
//
// A band along the bottom edge can be kept clear (a banner advertisement covers it). The
// canvases of the game's screens then lay out above it, and the scale leaves at least the
// reference height above it, so a layout that fits the reference fits above a banner too.

namespace Engine {
class World;
}

namespace Engine::Ui {

class Screen {
 public:
  static constexpr float kReferenceWidth = 360;
  static constexpr float kReferenceHeight = 640;

  // The world's screen: the reference size with no band until a backend sets it.
  [[nodiscard]] static Screen& Of(World& world);
  [[nodiscard]] static const Screen& Of(const World& world);

  void SetSize(int widthPixels, int heightPixels);
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  // Pixels per canvas point.
  [[nodiscard]] float scale() const;
  // Pixels per device-independent point of pointer movement: the canvas scale as if no band were
  // kept, so the same finger movement reads the same whether a banner is up or not.
  [[nodiscard]] float pointerScale() const;
  // Canvas size in points: at least the reference in both directions (the band included).
  [[nodiscard]] float widthPoints() const { return static_cast<float>(width_) / scale(); }
  [[nodiscard]] float heightPoints() const { return static_cast<float>(height_) / scale(); }
  // The screen's width in points as if no band were kept (what a banner's size is chosen by, so
  // that the choice does not depend on itself).
  [[nodiscard]] float widthPointsWithoutBand() const;

  // The band at the bottom kept clear, in points; 0 for none.
  void SetBottomBand(float points);
  [[nodiscard]] float bottomBand() const { return band_; }
  static constexpr float kMaxBand = 320;

 private:
  int width_ = 360;
  int height_ = 640;
  float band_ = 0;
};

}  // namespace Engine::Ui
