#pragma once
#include <filesystem>
#include <string>

namespace ss::test {

/// Encodes a silent MPEG-4 clip of `frames` pictures at `fps` into `file`: picture i is one flat grey
/// of level 40 + 40 * i (so pictures can be told apart after decoding). False, with `*error`, on failure.
bool EncodeTinyClip(const std::filesystem::path& file, int width, int height, int frames, int fps,
                    std::string* error);

/// Reads a whole file; empty when it is missing.
std::string ReadFileBytes(const std::filesystem::path& file);

}  // namespace ss::test
