/*
 * Holds story progress in small tables, one entry per story dungeon and per boss with dying words,
 * and turns them into save rows and back. Lookups go through the entry, so a dungeon or skin
 * without one reads as false and can't be marked. Load rebuilds the keeper from a record and sets
 * aside what it has no entry for; WriteInto merges that back in. Clearing a dungeon also notifies
 * observers, during Load as well as in play.
 */
#include "story/StoryKeeper.h"

#include <algorithm>

#include "core/ObserverLocator.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"

namespace ew {
namespace {

// These bit values are the save format of a dungeon row: existing ones must keep their meaning,
// and a new flag needs an unused bit that is also added to kKnownBits.
constexpr std::int32_t kEnteredBit = 1;
constexpr std::int32_t kMetLastBossBit = 2;
constexpr std::int32_t kFullWaveClearedBit = 4;
constexpr std::int32_t kKnownBits = kEnteredBit | kMetLastBossBit | kFullWaveClearedBit;

}  // namespace

StoryKeeper::StoryKeeper() {
    // The order of kStoryDungeons becomes the order of the saved rows; loading finds entries by
    // dungeon, not by position.
    for (DungeonName d : kStoryDungeons) _dungeonStoryInfos.push_back({d});
    _dyingStoryInfos.push_back({CharSkinName::Dra_Land_Castle, {EpisodeType::Dungeon, 8, nullptr}});
    _dyingStoryInfos.push_back({CharSkinName::Dra_Asi_Sin, {EpisodeType::Dungeon, 16, nullptr}});
}

// The pointer leads into the keeper's own table and goes stale when Load replaces it.
DungeonStoryInfo* StoryKeeper::GetDungeonStoryInfo(DungeonName d) {
    for (auto& info : _dungeonStoryInfos)
        if (info.theDungeonName == d) return &info;
    return nullptr;
}

const DungeonStoryInfo* StoryKeeper::GetDungeonStoryInfo(DungeonName d) const {
    return const_cast<StoryKeeper*>(this)->GetDungeonStoryInfo(d);
}

bool StoryKeeper::HasEnteredBefore(DungeonName d) const {
    const auto* info = GetDungeonStoryInfo(d);
    return info && info->hasEnteredBefore;
}

void StoryKeeper::MarkHasEnteredBefore(DungeonName d) {
    // The warning is the only trace of a lost mark; the caller gets no result to check.
    if (auto* info = GetDungeonStoryInfo(d)) info->hasEnteredBefore = true;
    else Trace::Warning("no story record for {}: its entry is not remembered", ToString(d));
}

bool StoryKeeper::HasMetLastBossBefore(DungeonName d) const {
    const auto* info = GetDungeonStoryInfo(d);
    return info && info->hasMetLastBossBefore;
}

void StoryKeeper::MarkHasMetLastBossBefore(DungeonName d) {
    if (auto* info = GetDungeonStoryInfo(d)) info->hasMetLastBossBefore = true;
    else Trace::Warning("no story record for {}: its last boss is not remembered", ToString(d));
}

bool StoryKeeper::IsFullWaveCleared(DungeonName d) const {
    const auto* info = GetDungeonStoryInfo(d);
    return info && info->fullWaveCleared;
}

void StoryKeeper::MarkIsFullWaveCleared(DungeonName d) {
    auto* info = GetDungeonStoryInfo(d);
    if (!info) {
        Trace::Warning("no story record for {}: its clear is not remembered", ToString(d));
        return;
    }
    // Set before counting, so the announced number includes this dungeon: with two others cleared
    // it sends 3, and marking the same one again sends 3 once more.
    info->fullWaveCleared = true;
    ObserverLocator::Instance().DungeonBossClearMonitor().NotifyObserver(GetTotalNumberOfClearedDungeons(),
                                                                         ObservableState::DungeonCleared);
}

// Counts this keeper's entries only; a set-aside row with the clear bit adds nothing.
int StoryKeeper::GetTotalNumberOfClearedDungeons() const {
    return static_cast<int>(std::count_if(_dungeonStoryInfos.begin(), _dungeonStoryInfos.end(),
                                          [](const DungeonStoryInfo& i) { return i.fullWaveCleared; }));
}

bool StoryKeeper::IsDyingStoryAvailable(CharSkinName skin) const {
    return std::any_of(_dyingStoryInfos.begin(), _dyingStoryInfos.end(),
                       [&](const DyingStoryInfo& i) { return i.theSkinName == skin && !i.isSheSaidBefore; });
}

// Returns a copy whether or not the words were already said; IsDyingStoryAvailable answers that.
std::optional<EpisodeNote> StoryKeeper::GetDyingStoryEpiNote(CharSkinName skin) const {
    for (const auto& i : _dyingStoryInfos)
        if (i.theSkinName == skin) return i.myEpiNote;
    return std::nullopt;
}

// A skin without an entry is ignored silently, unlike the dungeon marks, which warn.
void StoryKeeper::MarkDyingStoryAsUnavailable(CharSkinName skin) {
    for (auto& i : _dyingStoryInfos)
        if (i.theSkinName == skin) {
            i.isSheSaidBefore = true;
            return;
        }
}

// Entered and last boss met but not cleared gives 1 | 2 = 3; all three flags give 7.
std::int32_t StoryKeeper::SetFlagForDungeonStoryInfo(const DungeonStoryInfo& info) {
    return (info.hasEnteredBefore ? kEnteredBit : 0) | (info.hasMetLastBossBefore ? kMetLastBossBit : 0) |
           (info.fullWaveCleared ? kFullWaveClearedBit : 0);
}

std::vector<std::array<std::int32_t, 2>> StoryKeeper::CreateSaveDataForDungeonStory() const {
    std::vector<std::array<std::int32_t, 2>> rows;
    rows.reserve(_dungeonStoryInfos.size() + _foreignDungeonRows.size());
    for (const auto& info : _dungeonStoryInfos) {
        std::int32_t flags = SetFlagForDungeonStoryInfo(info);
        // Puts back the unknown bits set aside on load: a row saved as 11 is read as 3 with 8
        // kept, and is written as 11 again.
        if (auto it = _foreignFlagBits.find(info.theDungeonName); it != _foreignFlagBits.end()) flags |= it->second;
        rows.push_back({static_cast<std::int32_t>(info.theDungeonName), flags});
    }
    rows.insert(rows.end(), _foreignDungeonRows.begin(), _foreignDungeonRows.end());
    return rows;
}

std::map<std::int32_t, bool> StoryKeeper::CreateSaveDataForDyingStory() const {
    // Starting from the set-aside skins loses nothing, because Load stores there only skins
    // without an entry here, so the loop below overwrites none of them.
    std::map<std::int32_t, bool> out = _foreignDyingStories;
    for (const auto& i : _dyingStoryInfos) out[static_cast<std::int32_t>(i.theSkinName)] = i.isSheSaidBefore;
    return out;
}

// Starting afresh also drops rows and bits set aside by an earlier load, so they can't leak into
// another save. Observers of a clear are notified midway, before the dying stories are read.
void StoryKeeper::Load(const Container_SaveData& r) {
    *this = StoryKeeper{};
    for (const auto& [dungeon, flags] : r.dungeonStoryInfo.value_or(std::vector<std::array<std::int32_t, 2>>{})) {
        DungeonStoryInfo* info = GetDungeonStoryInfo(static_cast<DungeonName>(dungeon));
        if (!info) {
            Trace::Warning("saved story row of dungeon {} has no story record here; it is kept as it is", dungeon);
            // Kept as the raw pair, since there is no entry whose flags could hold it.
            _foreignDungeonRows.push_back({dungeon, flags});
            continue;
        }
        // Bits are only ever added, here and below, so two rows for the same dungeon merge instead
        // of the later one winning.
        if (flags & ~kKnownBits) _foreignFlagBits[info->theDungeonName] |= flags & ~kKnownBits;
        if (flags & kEnteredBit) info->hasEnteredBefore = true;
        if (flags & kMetLastBossBit) info->hasMetLastBossBefore = true;
        // Through the mark, so the achievement hears the running count once per cleared dungeon.
        if (flags & kFullWaveClearedBit) MarkIsFullWaveCleared(info->theDungeonName);
    }
    const auto saidBefore = r.dyingStoryInfos.value_or(std::map<std::int32_t, bool>{});
    for (auto& i : _dyingStoryInfos) {
        auto it = saidBefore.find(static_cast<std::int32_t>(i.theSkinName));
        // A boss missing from the record counts as not yet heard, so its words are still
        // available.
        i.isSheSaidBefore = it != saidBefore.end() && it->second;
    }
    // Keeps the skins that match no entry here, for CreateSaveDataForDyingStory to write back.
    for (const auto& [skin, said] : saidBefore)
        if (std::none_of(_dyingStoryInfos.begin(), _dyingStoryInfos.end(),
                         [&](const DyingStoryInfo& i) { return static_cast<std::int32_t>(i.theSkinName) == skin; }))
            _foreignDyingStories[skin] = said;
    if (r.hasMetSkeletonDragonBefore) _hasMetSkeletonDragonBefore = true;
    if (r.hasKilledSkeletonDragonBefore) _hasKilledSkeletonDragonBefore = true;
    if (r.hasHitDarkLadyBefore) _hasHitDarkLadyBefore = true;
}

// Replaces just the story fields and leaves the rest of the record to its other writers.
void StoryKeeper::WriteInto(Container_SaveData& r) const {
    r.dungeonStoryInfo = CreateSaveDataForDungeonStory();
    r.dyingStoryInfos = CreateSaveDataForDyingStory();
    r.hasMetSkeletonDragonBefore = _hasMetSkeletonDragonBefore;
    r.hasKilledSkeletonDragonBefore = _hasKilledSkeletonDragonBefore;
    r.hasHitDarkLadyBefore = _hasHitDarkLadyBefore;
}

}  // namespace ew
