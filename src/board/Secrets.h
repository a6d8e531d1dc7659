#pragma once
// Ids and secrets for players and tries: random bytes from the kernel, written as hex. A secret
// is kept only as its SHA-256; it has 256 random bits, so a plain hash is as good as a slow one
// and lets the board find the player by it.

#include <string>

namespace Board {

// `bytes` random bytes as lowercase hex. Throws std::runtime_error if the kernel gives none.
std::string RandomHex(std::size_t bytes);
std::string Sha256Hex(const std::string& text);

}  // namespace Board
