/*
 * Asks the field helper for its next collectable under four mixes of title, GrowBody level and
 * wave. The title comes from an answer installed on the game's achievementTitle request, so no
 * achievement menu is needed. The first case meets each condition, and the other three break one
 * apiece.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/Mng_PlayerSkill.h"
#include "combat/SkillController.h"
#include "core/GameRequests.h"
#include "data/DBLocator.h"
#include "data/WaveDB.h"
#include "economy/UserProperty.h"
#include "platform/Game.h"
#include "waves/Helper_FieldCollectable.h"

namespace ew {
namespace {

using S = CharSkinName;

// Once the eight field dragons are collected, the slime god comes to a
// grown dragon on a slime king's wave, and only under the slime card's top title.
TEST(SlimeGod, ComesOnlyUnderTheSlimeCardsTopTitle) {
    Game game;
    auto& managers = game.CreateObject("managers");
    managers.AddComponent<DBLocator>();
    auto& up = managers.AddComponent<UserProperty>();
    auto& skills = managers.AddComponent<Mng_PlayerSkill>();
    // Four single pieces and two pairs make the eight: 1 + 1 + 1 + 1 + 2 + 2.
    for (auto [skin, n] : {std::pair{S::Dra_Basic_Child, 1}, {S::Dra_Basic_Teen, 1}, {S::Dra_Red, 1}, {S::Dra_Blue, 1},
                           {S::Dra_Red_Twin, 2}, {S::Dra_Blue_Twin, 2}})
        up.AddSoulPiece(skin, n);
    // Waves count from 1, so 0 means not found yet. Each pass stores w in one of the two
    // variables, and the search stops once both are set.
    int kingWave = 0, otherWave = 0;
    for (int w = 1; w <= DBLocator::S_waveDB().LenghOfFieldWavePoolDB() && !(kingWave && otherWave); ++w)
        (DBLocator::S_waveDB().GetFieldMonster(w) == S::Slime_King ? kingWave : otherWave) = w;
    ASSERT_GT(kingWave, 0);
    std::string title;
    // The lambda holds title by reference, so the assignment in the loop below changes the answer.
    // Other states get an empty title.
    GameRequests::Of(game).achievementTitle.Answer(managers, [&](ObservableState s) {
        return s == ObservableState::NumSlimeKill ? title : std::string();
    });
    struct Case {
        const char* title;
        int growBody;
        bool kingsWave;
        bool comes;
    };
    // 700 and 699 pin the level limit from both sides; the 900 case shows that a high level does
    // not make up for the wrong wave.
    for (const Case& c : {Case{"슬라임 갓", 700, true, true}, Case{"슬라임 킹", 700, true, false},
                          Case{"슬라임 갓", 699, true, false}, Case{"슬라임 갓", 900, false, false}}) {
        SCOPED_TRACE(std::string(c.title) + " " + std::to_string(c.growBody));
        title = c.title;
        skills.Controller().UpdateSkillLvl_N_Sync(SkillName::GrowBody, c.growBody);
        Helper_FieldCollectable h;
        const auto next = h.GetNextFieldCollectable(c.kingsWave ? kingWave : otherWave);
        EXPECT_EQ(next == S::Dra_Slime_God, c.comes);
    }
}

}  // namespace
}  // namespace ew
