/*
 * Keeps one best score per board and one comma-separated achievement list as strings in the
 * preference store, and runs each callback before the call returns. Changes go in through
 * SetString and nothing here calls Save, so they last only once the store is flushed elsewhere.
 * Reading tolerates damaged text: a bad score counts as no score, and bad list entries are
 * skipped.
 */
#include "platform/LocalGameServices.h"

#include <algorithm>
#include <charconv>

namespace ew {

namespace {

std::optional<std::int64_t> ParseScore(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    // The whole text must be one number: "120" gives 120, while "120x", " 120" or a value beyond
    // 64 bits gives none, and the next report then replaces it.
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return v;
}

// What can stand in the comma-separated list and be read back as itself.
bool KeepableId(const std::string& id) {
    // Taking each character as unsigned keeps UTF-8 bytes from 0x80 up from turning negative and
    // being refused as control characters.
    return !id.empty() && id.size() <= 128 &&
           std::none_of(id.begin(), id.end(), [](unsigned char c) { return c == ',' || c < 0x20 || c == 0x7f; });
}

}  // namespace

void LocalGameServices::SubmitScore(const std::string& board, std::int64_t score, SubmitCallback done) {
    PrefStore& prefs = _prefs();
    const std::string key = kBoardKeyPrefix + board;
    // A board keeps the best score; a lower one is still a report taken.
    auto best = ParseScore(prefs.GetString(key));
    // With 500 stored, 700 is written, while 500 or 300 leaves the store untouched.
    if (!best || score > *best) prefs.SetString(key, std::to_string(score));
    if (done) done(true);
}

void LocalGameServices::LoadScores(const std::string& board, ScoreQuery query, PageCallback done) {
    ScorePage page;
    page.valid = true;
    page.local = true;
    if (auto score = ParseScore(_prefs().GetString(kBoardKeyPrefix + board))) {
        page.player = BoardEntry{1, kLocalPlayerId, *score, _playerName};
        // Asking for no rows still fills in the player's entry.
        if (query.rows > 0) page.rows.push_back(*page.player);
    }
    if (done) done(page);
}

void LocalGameServices::UnlockAchievement(const std::string& achievementId, SubmitCallback done) {
    if (!KeepableId(achievementId)) {
        if (done) done(false);
        return;
    }
    auto unlocked = UnlockedAchievements();
    if (std::find(unlocked.begin(), unlocked.end(), achievementId) == unlocked.end()) {
        // Written back from the clean list, so damage in the stored text
        // goes instead of spreading.
        unlocked.push_back(achievementId);
        std::string list;
        for (const auto& id : unlocked) list += (list.empty() ? "" : ",") + id;
        _prefs().SetString(kAchievementsKey, list);
    }
    if (done) done(true);
}

std::vector<std::string> LocalGameServices::UnlockedAchievements() const {
    std::vector<std::string> out;
    const std::string list = _prefs().GetString(kAchievementsKey).value_or("");
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t comma = list.find(',', start);
        // The last entry has no comma after it, so the end of the text closes it: "a,,b" is cut
        // into "a", an empty entry that is dropped, and "b".
        if (comma == std::string::npos) comma = list.size();
        std::string id = list.substr(start, comma - start);
        if (KeepableId(id) && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(std::move(id));
        start = comma + 1;
    }
    return out;
}

}  // namespace ew
