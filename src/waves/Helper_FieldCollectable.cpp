/*
 * Chooses the collectable dragon that takes the place of a field boss. Eight entries are worked
 * through in order, each held back by a number of waves; when all are achieved, a list of special
 * rules decides instead. Two numbers, the last entry sent and its wave, carry the progress and are
 * what gets saved. Whether an entry is achieved is not stored but read from the player's soul
 * pieces each time.
 */
#include "waves/Helper_FieldCollectable.h"

#include "combat/Mng_PlayerSkill.h"
#include "combat/Player.h"
#include "combat/Root_CharSkin.h"
#include "core/GameRequests.h"
#include "data/DBLocator.h"
#include "data/WaveDB.h"
#include "economy/UserProperty.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "story/StoryKeeper.h"

namespace ew {

bool FieldCollectable::IsAchieved() const {
    auto* up = UserProperty::Instance();
    return up && up->GetDraSoulPieceCount(_theSkinName) >= _targetNumSP;
}

// Each entry names the skin, the soul pieces that complete it and the waves to wait after the last
// one sent. A twin is listed twice: Dra_Red_Twin comes 80 waves on for its first piece, then 10
// waves on for its second.
Helper_FieldCollectable::Helper_FieldCollectable()
    : _sequentialFCs{FieldCollectable{CharSkinName::Dra_Basic_Child, 1, 2}, FieldCollectable{CharSkinName::Dra_Basic_Teen, 1, 2},
                     FieldCollectable{CharSkinName::Dra_Red, 1, 3},         FieldCollectable{CharSkinName::Dra_Blue, 1, 3},
                     FieldCollectable{CharSkinName::Dra_Red_Twin, 1, 80},   FieldCollectable{CharSkinName::Dra_Red_Twin, 2, 10},
                     FieldCollectable{CharSkinName::Dra_Blue_Twin, 1, 10},  FieldCollectable{CharSkinName::Dra_Blue_Twin, 2, 10}} {}

int Helper_FieldCollectable::GetIndexOfNextSequentialFC() const {
    for (int i = 0; i < static_cast<int>(_sequentialFCs.size()); ++i)
        if (!_sequentialFCs[static_cast<std::size_t>(i)].IsAchieved()) return i;
    return -1;
}

std::optional<CharSkinName> Helper_FieldCollectable::GetNextFieldCollectable(int curWave) {
    const int index = GetIndexOfNextSequentialFC();
    if (index < 0) return NextSpecial(curWave);
    const auto& fc = _sequentialFCs[static_cast<std::size_t>(index)];
    // Only an entry further on than the last has to wait. A new player, at -1 and 0, gets nothing
    // at wave 1 and Dra_Basic_Child, with offset 2, at wave 2. An entry already sent but not
    // achieved returns with every boss.
    if (index > _indexLastSequentialFC && curWave < _numWaveLastSequentialFC + fc.Offset()) return std::nullopt;
    // Progress is noted when the dragon is sent, not when it is beaten.
    _indexLastSequentialFC = index;
    _numWaveLastSequentialFC = curWave;
    return fc.TheSkinName();
}

std::optional<CharSkinName> Helper_FieldCollectable::NextSpecial(int curWave) const {
    auto* up = UserProperty::Instance();
    if (!up) return std::nullopt;
    auto owned = [&](CharSkinName s) { return up->IsOwned(s); };
    // The roll stands last in each condition that has one, so a number is drawn only when the rest
    // holds. A failed roll moves on to the next rule, which makes the order below a ranking.
    auto roll = [](float chance) { return Game::Current().random().Value() < chance; };
    auto* player = Player::Instance();
    // Without a player skin this is Unknown, and the rules that depend on the dragon being worn
    // cannot match.
    const CharSkinName cur =
        player && player->curInstantiatedSkin() ? player->curInstantiatedSkin()->theSkinName : CharSkinName::Unknown;
    auto* skills = Mng_PlayerSkill::Instance();
    const int growBody = skills ? skills->Controller().GetCurSkillLvl(SkillName::GrowBody) : 1;
    const auto& story = Game::Current().Singleton<StoryKeeper>();
    using S = CharSkinName;
    if (!owned(S::Dra_Weather_Autumn) && (owned(S::Dra_Weather_Hot) || owned(S::Dra_Weather_Rain)) && roll(0.6f))
        return S::Dra_Weather_Autumn;
    // No roll here: with the title, the body level and the right field monster, the dragon is
    // certain until it is owned.
    if (DBLocator::Instance() && DBLocator::S_waveDB().GetFieldMonster(curWave) == S::Slime_King &&
        GameRequests::Instance().achievementTitle.Ask(ObservableState::NumSlimeKill).value_or("") == "슬라임 갓" &&
        growBody >= 700 && !owned(S::Dra_Slime_God))
        return S::Dra_Slime_God;
    if (story.IsFullWaveCleared(DungeonName::Dungeon_Town) && up->NumJewel() > 999 && !owned(S::Dra_Job_Lupin) &&
        roll(0.6f))
        return S::Dra_Job_Lupin;
    if (cur == S::Dra_Job_Lupin && !owned(S::Dra_Job_Holmes) && roll(0.6f)) return S::Dra_Job_Holmes;
    if (cur == S::Dra_Skeleton && !owned(S::Dra_Job_Gladiator) && roll(0.5f)) return S::Dra_Job_Gladiator;
    if (owned(S::Dra_Job_Napoleon) && !owned(S::Dra_Job_Scientist) && roll(0.3f)) return S::Dra_Job_Scientist;
    if (owned(S::Dra_Weather_Autumn) && growBody > 350 && !owned(S::Dra_Weather_Snow) && roll(0.7f)) return S::Dra_Weather_Snow;
    Trace::Msg("I will check Ninja FC");
    if (owned(S::Dra_Job_Samurai) && !owned(S::Dra_Job_Ninja) && roll(0.6f)) return S::Dra_Job_Ninja;
    Trace::Msg("I will check BlueSamurai FC");
    if (story.IsFullWaveCleared(DungeonName::Dungeon_Town) && owned(S::Dra_Job_Ninja) &&
        !owned(S::Dra_Job_BlueSamurai) && roll(0.6f))
        return S::Dra_Job_BlueSamurai;
    Trace::Msg("I will check Yeti FC");
    if (owned(S::Dra_Job_Eskimo) && !owned(S::Dra_Job_Yeti) && roll(0.6f)) return S::Dra_Job_Yeti;
    return std::nullopt;
}

bool Helper_FieldCollectable::TryGetWaveNumForNextFCForTextEmitter(int curWave, int& waveNum) const {
    const int index = GetIndexOfNextSequentialFC();
    // Only the first four entries are announced. This is a pure look ahead that leaves the
    // progress alone, unlike GetNextFieldCollectable.
    if (index >= 0 && index <= 3) {
        if (index == _indexLastSequentialFC) {
            waveNum = curWave;
            return true;
        }
        if (index > _indexLastSequentialFC) {
            waveNum = _numWaveLastSequentialFC + _sequentialFCs[static_cast<std::size_t>(index)].Offset();
            return true;
        }
    }
    // The 999 only fills the output; callers must go by the false result.
    waveNum = 999;
    return false;
}

void Helper_FieldCollectable::InitFromSavedData(const std::array<std::int32_t, 2>& saved) {
    // Saved values outside the table read as a new player's.
    _indexLastSequentialFC = saved[0] >= -1 && saved[0] < 8 ? saved[0] : -1;
    // Each value is repaired on its own. The index is only ever compared, so one that is too large
    // would let every entry skip its wait.
    _numWaveLastSequentialFC = saved[1] >= 0 ? saved[1] : 0;
}

}  // namespace ew
