#include "platform/LocalGameServices.h"

#include <charconv>

namespace ew {

namespace {

std::optional<std::int64_t> ParseScore(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return v;
}

}  // namespace

void LocalGameServices::SubmitScore(const std::string& board, std::int64_t score, SubmitCallback done) {
    PrefStore& prefs = _prefs();
    const std::string key = kBoardKeyPrefix + board;
    // A board keeps the best score; a lower one is still a report taken.
    auto best = ParseScore(prefs.GetString(key));
    if (!best || score > *best) prefs.SetString(key, std::to_string(score));
    if (done) done(true);
}

void LocalGameServices::LoadScores(const std::string& board, ScoreQuery query, PageCallback done) {
    ScorePage page;
    page.valid = true;
    page.local = true;
    if (auto score = ParseScore(_prefs().GetString(kBoardKeyPrefix + board))) {
        page.player = BoardEntry{1, kLocalPlayerId, *score, ""};
        if (query.rows > 0) page.rows.push_back(*page.player);
    }
    if (done) done(page);
}

void LocalGameServices::UnlockAchievement(const std::string& achievementId, SubmitCallback done) {
    if (achievementId.empty() || achievementId.find(',') != std::string::npos) {
        if (done) done(false);
        return;
    }
    auto unlocked = UnlockedAchievements();
    for (const auto& id : unlocked)
        if (id == achievementId) {
            if (done) done(true);
            return;
        }
    std::string list = _prefs().GetString(kAchievementsKey).value_or("");
    if (!list.empty()) list += ',';
    list += achievementId;
    _prefs().SetString(kAchievementsKey, list);
    if (done) done(true);
}

std::vector<std::string> LocalGameServices::UnlockedAchievements() const {
    std::vector<std::string> out;
    const std::string list = _prefs().GetString(kAchievementsKey).value_or("");
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        if (comma > start) out.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

}  // namespace ew
