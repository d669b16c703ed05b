#pragma once

#include <string>
#include <vector>

// Writes a stereo WAV file of 32-bit IEEE float samples; false when the file cannot be written.
bool writeFloatWav (const std::string& path, const std::vector<float>& left, const std::vector<float>& right, int rate);
