#pragma once
// Writing and reading PNG files (screenshots, test checks).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// rgba holds width*height*4 bytes, rows from the top. Logs and returns false on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
// Reads any PNG as RGBA rows from the top; false (and nothing logged) when it cannot.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace eng
