#pragma once
// Names in the raster cache folder: one file per picture content and asked size.
#include <cstdint>
#include <string>

namespace plat {

std::uint64_t contentHash(const std::string& svg);
std::string cacheFile(const std::string& dir, std::uint64_t content, int w, int h, bool trim);

}  // namespace plat
