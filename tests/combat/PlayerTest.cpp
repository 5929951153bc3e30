/*
 * Exercises the player's skin changes, the skins that enemies wear, the pull effect, and the
 * player data that is saved or published. The player shows one skin at a time and announces each
 * real change to observers, while enemy skins bind a callback that a breath's overlap triggers.
 * For the pull effect the player's skin has to be chosen before the enemy is spawned, since the
 * enemy takes the effect from it. Tests step the game wherever overlaps, movement or destruction
 * must take effect.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/Mng_EnemyBreath.h"
#include "combat/Mng_PlayerBreath.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/PizzaBoy.h"
#include "combat/Player.h"
#include "combat/Root_CharSkin.h"
#include "combat/SocketHandler.h"
#include "core/IObserver.h"
#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitFixture.h"
#include "platform/TriggerArea.h"
#include "savedata/Container_SaveData.h"
#include "waves/Mng_Wave.h"

namespace ew {
namespace {

struct EventCounter : IObserver<> {
    int stat = 0, skin = 0;
    void OnNotify(ObservableState s) override {
        if (s == ObservableState::PlayerStatChange) ++stat;
        if (s == ObservableState::PlayerSkinChange) ++skin;
    }
};

// A playground's worth of objects around the player, on the small test table.
class PlayerFixture : public ::testing::Test {
protected:
    // The text replaces the sockets of the red dragon in the unit table, so a derived fixture can
    // give the player's skin another effect.
    explicit PlayerFixture(std::string redSockets = R"([{"effect": "CoinDropAmountByPercent", "figure": 10}])") {
        std::string error;
        auto db = UnitDB::LoadFromTexts(UnitFixture(redSockets), &error);
        EXPECT_NE(db, nullptr) << error;
        auto& persistent = game.CreateObject("persistent");
        persistent.AddComponent<DBLocator>(std::move(db));
        persistent.AddComponent<Mng_PlayerSkill>();
        auto& managers = game.CreateObject("managers");
        wave = &managers.AddComponent<Mng_Wave>();
        breaths = &managers.AddComponent<Mng_PlayerBreath>();
        managers.AddComponent<Mng_EnemyBreath>();
        game.CreateObject("pet").AddComponent<Pet>();
        player = &game.CreateObject("player").AddComponent<Player>();
        // Registered last, so the counts start at 0 whatever was announced while the objects were
        // built.
        ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
            &events, {ObservableState::PlayerStatChange, ObservableState::PlayerSkinChange});
    }

    Root_CharSkin& SpawnEnemy(CharSkinName skin, UnitType type) {
        auto& obj = game.Instantiate(Root_CharSkin::MakePrefab(*DBLocator::S_unitDB().GetDragonDBSlot(skin)));
        auto* s = obj.GetComponent<Root_CharSkin>();
        // This call turns the copied skin into an enemy of the given type, and the type decides
        // its place: a normal one stands at (5.5, -1.9), a normal boss at (5.0, -1.2).
        s->InitiateAsEnemySkin(nullptr, type, false);
        return *s;
    }

    Game game;
    EventCounter events;
    Player* player = nullptr;
    Mng_Wave* wave = nullptr;
    Mng_PlayerBreath* breaths = nullptr;
};

TEST_F(PlayerFixture, SkinChangeShowsOneSkinAndAnnouncesIt) {
    EXPECT_EQ(player->GetDraSkinCodeForSave(), 1);  // nothing shown yet
    EXPECT_EQ(player->GetSocketHandlerIfInited(), nullptr);

    ASSERT_TRUE(player->ChangePlyerSkin(CharSkinName::Dra_Red));
    Root_CharSkin* red = player->curInstantiatedSkin();
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->TheUnitType(), UnitType::Avatar);
    EXPECT_EQ(red->gameObject().WorldPosition(), Vec2(-6.2f, -1.6f));
    EXPECT_EQ(events.stat, 1);
    EXPECT_EQ(events.skin, 1);
    EXPECT_NE(player->GetSocketHandlerIfInited(), nullptr);
    EXPECT_EQ(player->MyDraSleepTimer().CurSkin(), CharSkinName::Dra_Red);

    // The same skin again: no events, same object.
    EXPECT_TRUE(player->ChangePlyerSkin(CharSkinName::Dra_Red));
    EXPECT_EQ(player->curInstantiatedSkin(), red);
    EXPECT_EQ(events.skin, 1);

    // An unknown code is refused before anything is destroyed, and nobody hears of it.
    const UnitInfo* redInfo = player->curDraInfo();
    EXPECT_FALSE(player->ChangePlyerSkin(static_cast<CharSkinName>(500)));
    // A step lets a pending destruction happen, so the checks after it would notice a skin removed
    // by the refused change.
    game.Step();
    EXPECT_EQ(player->curInstantiatedSkin(), red);
    EXPECT_EQ(player->curDraInfo(), redInfo);
    EXPECT_EQ(player->GetDraSkinCodeForSave(), static_cast<int>(CharSkinName::Dra_Red));
    EXPECT_EQ(events.stat, 1);
    EXPECT_EQ(events.skin, 1);

    // A Ref turns false when its object is destroyed, so it can be asked after the step, when the
    // raw pointer red may no longer be used.
    Ref<Root_CharSkin> old(red);
    ASSERT_TRUE(player->ChangePlyerSkin(CharSkinName::Dra_Basic_Baby));
    game.Step();
    EXPECT_FALSE(old);  // the replaced skin is gone
    EXPECT_EQ(player->GetDraSkinCodeForSave(), static_cast<int>(CharSkinName::Dra_Basic_Baby));
}

TEST_F(PlayerFixture, FirePointsAreUsedInTurn) {
    player->ChangePlyerSkin(CharSkinName::Dra_Red);
    Root_CharSkin* s = player->curInstantiatedSkin();
    std::vector<Vec2> pts;
    // The skin has three fire points and hands them out in rotation, so five calls return the
    // first two again. From the avatar at (-6.2, -1.6) the third has x = -6.2 + 0.9 = -5.3,
    // compared with a tolerance because of float rounding.
    for (int i = 0; i < 5; ++i) pts.push_back(s->GetPosFire());
    // Template points (1,0.3), (1,0), (0.9,-0.2) relative to the avatar position.
    EXPECT_EQ(pts[0], Vec2(-5.2f, -1.3f));
    EXPECT_EQ(pts[1], Vec2(-5.2f, -1.6f));
    EXPECT_NEAR(pts[2].x, -5.3f, 1e-5);
    EXPECT_EQ(pts[3], pts[0]);
    EXPECT_EQ(pts[4], pts[1]);
}

TEST_F(PlayerFixture, EnemiesFaceLeftAndTakeHitsOnlyInFiringStates) {
    Root_CharSkin& enemy = SpawnEnemy(CharSkinName::Dra_Blue, UnitType::Mob_Normal);
    EXPECT_LT(enemy.gameObject().transform().scale.x, 0);
    // The collider offset (0.2, 0.1) is mirrored for a normal monster.
    EXPECT_EQ(enemy.PizzaBoyOf()->CenterOfCol(), Vec2(5.5f - 0.2f, -1.9f + 0.1f));
    EXPECT_EQ(breaths->TargetPoint(), enemy.PizzaBoyOf()->CenterOfCol());
    int hits = 0;
    enemy.PizzaBoyOf()->InitAsEnemy([&](GameObject&, Vec2, Vec2) { ++hits; });

    auto fire = [&](const char* tag) {
        auto& b = game.CreateObject("breath");
        b.SetTag(tag);
        b.transform().position = {5.3f, -1.8f};
        TriggerArea::MakeCircle(b, 0.4f);
        // The first step delivers the overlap; the breath is then destroyed and a second step
        // clears it away, so the next call starts with no breath left from this one.
        game.Step();
        game.Destroy(b);
        game.Step();
    };
    wave->SetCurBossTrial(BossTrial::JustKilled);
    fire(PizzaBoy::PLAYER_BREATH_TAG);
    EXPECT_EQ(hits, 0);
    wave->SetCurBossTrial(BossTrial::InCombat_Normal);
    fire(PizzaBoy::ENEMY_BREATH_TAG);  // not the tag an enemy reacts to
    EXPECT_EQ(hits, 0);
    fire(PizzaBoy::PLAYER_BREATH_TAG);
    EXPECT_EQ(hits, 1);

    // A boss's centre follows its scale.
    Root_CharSkin& boss = SpawnEnemy(CharSkinName::Dra_Blue, UnitType::Mob_Boss_Normal);
    // The collider offset grows with the boss's scale of 1.5, from (0.2, 0.1) to (0.3, 0.15), and
    // is mirrored in x, so the centre is (4.7, -1.05).
    EXPECT_EQ(boss.PizzaBoyOf()->CenterOfCol(), Vec2(5.0f - 0.2f * 1.5f, -1.2f + 0.1f * 1.5f));
}

TEST_F(PlayerFixture, HitsBeforeInitialisationAreIgnored) {
    auto& obj = game.Instantiate(Root_CharSkin::MakePrefab(*DBLocator::S_unitDB().GetDragonDBSlot(CharSkinName::Dra_Blue)));
    auto* skin = obj.GetComponent<Root_CharSkin>();
    skin->myCol->SetEnabled(true);  // even with its area live, nobody is bound to it yet
    auto& b = game.CreateObject("breath");
    b.SetTag(PizzaBoy::PLAYER_BREATH_TAG);
    TriggerArea::MakeCircle(b, 5);
    game.Step();  // must not crash or call anything
    SUCCEED();
}

class BlackHoleFixture : public PlayerFixture {
protected:
    BlackHoleFixture() : PlayerFixture(R"([{"effect": "BlackHole", "figure": 0}])") {}
};

TEST_F(BlackHoleFixture, PulledEnemyStopsNearTheMiddleOnce) {
    player->ChangePlyerSkin(CharSkinName::Dra_Red);  // carries BlackHole
    EXPECT_EQ(Root_CharSkin::HasMagneticEffect(), SocketEffect::BlackHole);
    Root_CharSkin& enemy = SpawnEnemy(CharSkinName::Dra_Blue, UnitType::Mob_Normal);
    // The skin has to be changed before the spawn, because the enemy picks up the effect as it is
    // initiated.
    EXPECT_TRUE(enemy.IsMagneticTriggered);
    for (int i = 0; i < 30; ++i) game.Step();  // 0.75 s: still waiting
    EXPECT_FLOAT_EQ(enemy.gameObject().WorldPosition().x, 5.5f);
    // Another 40 steps make 1.75 s in all, enough for the wait and the pull to finish; the enemy
    // has then moved from 5.5 to somewhere between 0 and 2.
    for (int i = 0; i < 40; ++i) game.Step();
    float x = enemy.gameObject().WorldPosition().x;
    EXPECT_LE(x, 2.0f);
    EXPECT_GE(x, 0.0f);
    enemy.ApplyMagneticIfAvailable();  // a later hit does not pull again
    // 80 steps are 2 s, longer than the first wait and pull took together, so a second pull would
    // have shown.
    for (int i = 0; i < 80; ++i) game.Step();
    EXPECT_FLOAT_EQ(enemy.gameObject().WorldPosition().x, x);
    EXPECT_EQ(breaths->TargetPoint(), enemy.PizzaBoyOf()->CenterOfCol());
}

TEST_F(PlayerFixture, SaveFieldsAndResume) {
    player->ChangePlyerSkin(CharSkinName::Dra_Red);
    player->m_skillController().UpdateSkillLvl_N_Sync(SkillName::GrowBody, 42);
    Container_SaveData record;
    // Saving works through the observers: the record goes out with the request and is filled in by
    // the time the call returns.
    ObserverLocator::Instance().Save_Load_RequestMonitor().NotifyObserver(record, ObservableState::SaveRequest);
    EXPECT_EQ(record.curSkin, static_cast<int>(CharSkinName::Dra_Red));
    EXPECT_EQ(record.curPetSkin, 0);
    ASSERT_TRUE(record.skills.has_value());
    EXPECT_EQ(record.skills->size(), 9u);
    EXPECT_EQ((*record.skills)[1], (std::array<std::int32_t, 2>{20, 42}));

    EXPECT_EQ(player->CreateJsonPlayerResumeWithOpCode(), "");  // not signed in
    EXPECT_EQ(player->CreateJsonPlayerResumeWithOpCode("", "dragon"), "");
    // The whole string is compared, so the order of the fields counts too. The level 42 set above
    // appears as grwB, and the skills left alone are written as 1.
    EXPECT_EQ(player->CreateJsonPlayerResumeWithOpCode("g123", "Ember"),
              R"({"opCode":1,"_id":"g123","_alias":"Ember","aSpd":1,"anger":1,"bDur":1,"bPool":1,"cDmg":1,)"
              R"("grwB":42,"hp":1,"pen":1,"petSkinID":0,"resi":1,"skinID":9})");
    // An alias cannot add fields.
    std::string evil = player->CreateJsonPlayerResumeWithOpCode("g1", R"(x","grwB":5000,"y":")");
    // The quotes in the alias come out escaped, so the grwB text with 5000 stays inside one string
    // value.
    EXPECT_NE(evil.find(R"("_alias":"x\",\"grwB\":5000,\"y\":\"")"), std::string::npos) << evil;
}

}  // namespace
}  // namespace ew
