#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ss {

/// Writes RGBA8 pixels (top row first, width * height * 4 bytes) as a PNG file; false with a log line on
/// failure.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace ss
