#pragma once
// Authored content compiled into the program (assets/ at build time).
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace ew {

struct EmbeddedAsset {
    const char* path;  // relative to assets/, forward slashes
    const char* data;
    std::size_t size;
};

// Terminated by an entry with a null path.
extern const EmbeddedAsset kEmbeddedAssets[];

std::optional<std::string_view> FindAsset(std::string_view path);
std::vector<std::string_view> AssetPaths();

}  // namespace ew
