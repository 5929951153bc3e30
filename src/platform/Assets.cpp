/*
 * Finds embedded files by exact path in a linear scan of the table; the views returned point into
 * that table and copy nothing.
 */
#include "platform/Assets.h"

namespace ew {

std::optional<std::string_view> FindAsset(std::string_view path) {
    for (const EmbeddedAsset* a = kEmbeddedAssets; a->path; ++a)
        if (path == a->path) return std::string_view(a->data, a->size);
    return std::nullopt;
}

std::vector<std::string_view> AssetPaths() {
    std::vector<std::string_view> out;
    for (const EmbeddedAsset* a = kEmbeddedAssets; a->path; ++a) out.emplace_back(a->path);
    return out;
}

}  // namespace ew
