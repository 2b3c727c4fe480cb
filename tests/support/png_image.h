// Writing screens (palette indices) and RGB images to PNG files, for people to look at.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Writes a width x height image of palette indices in the 16-colour palette. False on failure.
bool write_indexed_png(const std::string& path, const uint8_t* indices, int width, int height);

// Writes a width x height image of palette indices as a palette PNG of the 16 colours: the small
// form of a screen, for pictures kept in the repository. False on failure.
bool write_palette_png(const std::string& path, const uint8_t* indices, int width, int height);

// Reads a PNG (palette or RGB) back as palette indices. False when the file cannot be read or
// holds a colour that is not one of the 16.
bool read_palette_png(const std::string& path, std::vector<uint8_t>& indices, int& width,
                      int& height);

// Writes 0xRRGGBB pixels.
bool write_rgb_png(const std::string& path, const std::vector<uint32_t>& rgb, int width,
                   int height);

// Reads a PNG as 0xRRGGBB pixels. False when the file cannot be read.
bool read_rgb_png(const std::string& path, std::vector<uint32_t>& rgb, int& width, int& height);

}  // namespace testing_support
