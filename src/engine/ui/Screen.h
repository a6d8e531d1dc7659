#pragma once
// The device screen the canvases are laid out on. Backends set its size in pixels; the canvases
// lay out in points of a portrait reference of 360 x 640, grown along whichever axis the screen
// has more room on (a 9:21 phone gets a taller canvas, a wide window a wider one). So the same
// finger movement across the screen reads the same in points on every device.
//
// A band along the bottom edge can be kept clear (a banner advertisement covers it). The
// canvases of the game's screens then lay out above it, and the scale leaves at least the
// reference height above it, so a layout that fits the reference fits above a banner too.

namespace Engine::Ui {

class Screen {
 public:
  static constexpr float kReferenceWidth = 360;
  static constexpr float kReferenceHeight = 640;

  static void SetSize(int widthPixels, int heightPixels);
  [[nodiscard]] static int width() { return width_; }
  [[nodiscard]] static int height() { return height_; }
  // Pixels per canvas point.
  [[nodiscard]] static float scale();
  // Pixels per device-independent point of pointer movement: the canvas scale as if no band were
  // kept, so the same finger movement reads the same whether a banner is up or not.
  [[nodiscard]] static float pointerScale();
  // Canvas size in points: at least the reference in both directions (the band included).
  [[nodiscard]] static float widthPoints() { return static_cast<float>(width_) / scale(); }
  [[nodiscard]] static float heightPoints() { return static_cast<float>(height_) / scale(); }
  // The screen's width in points as if no band were kept (what a banner's size is chosen by, so
  // that the choice does not depend on itself).
  [[nodiscard]] static float widthPointsWithoutBand();

  // The band at the bottom kept clear, in points; 0 for none.
  static void SetBottomBand(float points);
  [[nodiscard]] static float bottomBand() { return band_; }
  static constexpr float kMaxBand = 320;

 private:
  static int width_;
  static int height_;
  static float band_;
};

}  // namespace Engine::Ui
