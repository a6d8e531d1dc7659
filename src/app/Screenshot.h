#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"

namespace Korvanta::App {
// Steps the scene offscreen (no display needed), draws the last frame and writes it as a PNG to
// options.screenshot; returns the exit status.
int RunScreenshot(const Options& options);
// Writes RGBA rows (top first) as a PNG; false, with the reason in `error`, when the file could
// not be written completely. A plain file is replaced only by a complete picture.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error = nullptr);
}  // namespace Korvanta::App
