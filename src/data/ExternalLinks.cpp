/*
 * Turns the JSON text of the links asset into an ExternalLinks value, all or nothing. Shipped
 * finds the asset and hands its text to FromText, which runs a LinksReader over it; a failure at
 * either stage yields empty links and, if the caller passed a string, a reason.
 */
#include "data/ExternalLinks.h"

#include "data/AssetReader.h"
#include "platform/Assets.h"
#include "platform/Browser.h"

namespace ew {

namespace {

class LinksReader : AssetReader {
public:
    explicit LinksReader(std::string* error) : AssetReader(error) { SetFile(ExternalLinks::kAsset); }

    bool Read(std::string_view text, ExternalLinks& out) {
        json root;
        if (!ParseObject(std::string(text), root)) return false;
        if (!OnlyKeys(root, "", {"homepage", "privacyPolicy", "terms", "review", "siblingGameAndroid", "siblingGameIOS"}))
            return false;
        // The chain stops at the first link that fails, so `out` may be left partly filled.
        return Link(root, "homepage", out.homepage) && Link(root, "privacyPolicy", out.privacyPolicy) &&
               Link(root, "terms", out.terms) && Link(root, "review", out.review) &&
               Link(root, "siblingGameAndroid", out.siblingGameAndroid) && Link(root, "siblingGameIOS", out.siblingGameIOS);
    }

private:
    bool Link(const json& root, const char* key, std::string& out) {
        if (!Str(root, "", key, out)) return false;
        if (!IsWebAddress(out)) return Fail(key, "'" + out + "' is not an http(s) address");
        return true;
    }
};

}  // namespace

ExternalLinks ExternalLinks::FromText(std::string_view text, std::string* error) {
    std::string why;
    ExternalLinks links;
    // On failure the partly filled `links` is dropped for a fresh empty value; on success `error`
    // is left untouched.
    if (LinksReader(&why).Read(text, links)) return links;
    if (error) *error = why;
    return {};
}

ExternalLinks ExternalLinks::Shipped(std::string* error) {
    const auto text = FindAsset(kAsset);
    if (!text) {
        if (error) *error = std::string("assets/") + kAsset + ": missing";
        return {};
    }
    return FromText(*text, error);
}

}  // namespace ew
