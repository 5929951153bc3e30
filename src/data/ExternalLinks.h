#pragma once
#include <string>
#include <string_view>

namespace ew {

// The web pages the menus open: the studio's community page, the privacy
// policy and the terms, the game's store page and the sibling game's store
// pages. They are configuration (assets/ui/links.json), and every one must be
// an http(s) address: a bad entry is refused with the file and the field, and
// its button then opens nothing.
struct ExternalLinks {
    static constexpr const char* kAsset = "ui/links.json";

    std::string homepage, privacyPolicy, terms, review, siblingGameAndroid, siblingGameIOS;

    // The shipped file; on a refusal `error` says why and every link is empty.
    static ExternalLinks Shipped(std::string* error = nullptr);
    static ExternalLinks FromText(std::string_view json, std::string* error);
};

}  // namespace ew
