/*
 * Tests breaths from the pool tables through firing and the rolls at launch to the end of the
 * flight. BreathWorld builds the managers, the player and the opponent's side, and slows automatic
 * fire so far that a test sees just the breaths it asks for. Firing tests step the game and count
 * breath sounds or emitted breaths, while roll and flight tests take a projectile from a pool and
 * call Init on it directly. A breath occupies its slot while its object is active and gives it
 * back by deactivating. The world has to be stepped for touches and delays to act.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "arena/PvpInfoHandler.h"
#include "combat/BerserkerHandler.h"
#include "combat/BreathMove.h"
#include "combat/BreathMove_Linear.h"
#include "combat/BreathMove_Para.h"
#include "combat/BreathPoolTable.h"
#include "combat/EachBreathPool.h"
#include "combat/EachEnemyControl.h"
#include "combat/HeroHandler.h"
#include "combat/Mng_EnemyBreath.h"
#include "combat/Mng_PlayerBreath.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/Root_CharSkin.h"
#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitFixture.h"
#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "platform/Animator.h"
#include "platform/SpriteRenderer.h"
#include "platform/TriggerArea.h"
#include "story/Mng_Episode.h"
#include "waves/Mng_Wave.h"

namespace ew {
namespace {

// Counts the breath sounds: every breath that leaves with a snapshot plays
// exactly one of them.
class BreathSoundCounter : public AudioOut {
public:
    int normal = 0, critical = 0;
    void PlayOneShot(std::string_view clip, float) override {
        // Other clips are ignored, so sounds that are not a breath leaving do not disturb the
        // count.
        if (clip == "normalBreath") ++normal;
        if (clip == "criBreath") ++critical;
    }
    void PlayOnSource(int, std::string_view, bool, float) override {}
    void StopSource(int) override {}
    bool IsPlaying(int) const override { return false; }
    void SetMuted(bool) override {}
    bool Muted() const override { return false; }
};

// The small test table, each dragon flying a different path: the baby
// Linear_VertOffset, the red one Linear_Bottom (carrying FlashBang and
// Steel_Rain), the blue one Parabolic, the sleeping one Parabolic_High with spin.
std::map<std::string, std::string> BreathUnitTable() {
    auto files = UnitFixture(R"([{"effect": "Steel_Rain", "figure": 70}, {"effect": "FlashBang", "figure": 30}])");
    // The parsed document is a copy. The changes below reach the table only because the text is
    // written back at the end.
    auto dragons = nlohmann::json::parse(files["dragons.json"]);
    for (auto& rec : dragons["dragons"]) {
        auto& breath = rec["breath"];
        const std::string skin = rec["skin"];
        // The red and blue dragons land in different pools with these paths, which the tests use
        // to switch pools by changing the skin.
        if (skin == "Dra_Red") breath["property"] = "Linear_Bottom";
        if (skin == "Dra_Blue") breath["property"] = "Parabolic";
        if (skin == "Dra_Sleep") {
            breath["property"] = "Parabolic_High";
            breath["spin"] = true;
            breath["sprite00"] = "breath_dark";
            breath["sprite01"] = "breath_dark_big";
        }
    }
    files["dragons.json"] = dragons.dump();
    return files;
}

// What a test can vary about its world. Leaving playerPools empty gives the player's manager its
// default table, and a fixed seed makes the random rolls repeat from run to run.
struct WorldOptions {
    bool combat = true;
    std::optional<std::vector<BreathPoolTable::Pool>> playerPools = std::nullopt;
    CharSkinName skin = CharSkinName::Dra_Basic_Baby;
    std::uint64_t seed = 7;
};

// A playground's worth of objects around the breath managers. As in the
// playground, the breath managers are made before the player.
class BreathWorld {
public:
    explicit BreathWorld(WorldOptions o = {}) : game(o.seed) {
        auto sound = std::make_unique<BreathSoundCounter>();
        // The plain pointer has to be taken before the move, since the game owns the sound object
        // afterwards.
        audio = sound.get();
        game.SetAudio(std::move(sound));
        std::string error;
        auto db = UnitDB::LoadFromTexts(BreathUnitTable(), &error);
        EXPECT_NE(db, nullptr) << error;
        auto& persistent = game.CreateObject("persistent");
        persistent.AddComponent<DBLocator>(std::move(db));
        persistent.AddComponent<Mng_PlayerSkill>();
        persistent.AddComponent<PvpInfoHandler>();
        items = &persistent.AddComponent<Mng_Item>();
        wallet = &persistent.AddComponent<UserProperty>();
        auto& managers = game.CreateObject("managers");
        wave = &managers.AddComponent<Mng_Wave>();
        episode = &managers.AddComponent<Mng_Episode>();
        berserker = &managers.AddComponent<BerserkerHandler>();
        hero = &managers.AddComponent<HeroHandler>();
        auto& breathObj = game.CreateObject("Mng_PlayerBreath");
        breaths = o.playerPools ? &breathObj.AddComponent<Mng_PlayerBreath>(*o.playerPools)
                                : &breathObj.AddComponent<Mng_PlayerBreath>();
        enemyBreaths = &game.CreateObject("Mng_EnemyBreath").AddComponent<Mng_EnemyBreath>();
        game.CreateObject("pet").AddComponent<Pet>();
        player = &game.CreateObject("player").AddComponent<Player>();
        player->ChangePlyerSkin(o.skin);

        // One automatic breath per 100 s, so only what a test asks for leaves.
        StatMonitor& skill = SkillBlock();
        // Clears what the skin and level brought in, so that the numbers in a test are the only
        // ones in its sums. It has to come after the skin change and before the values below.
        StatMonitor::Reset(skill);
        // Not zero, because a breath without an attack point makes no rolls and plays no breath
        // sound, and Breaths() would miss it.
        skill.attackPoint = 10;
        skill.attackSpd = 1;
        // Writing to the block does not change the delay by itself; this call works it out as 100
        // / 1 = 100 seconds.
        breaths->RefreshAutoAttackDelay(0);
        if (o.combat) episode->SetCurGameMode(GameMode_Dragon::CombatMode);
    }

    StatMonitor& SkillBlock() { return player->m_skillController().M_statMonitor(); }
    StatMonitor& OpponentSkillBlock() { return PvpInfoHandler::Instance()->m_skillController().M_statMonitor(); }
    // Hears both sides, since the sounds do not tell player and opponent apart. BreathsEmitted()
    // on a manager counts that manager's own breaths.
    int Breaths() const { return audio->normal + audio->critical; }
    Root_CharSkin& Skin() { return *player->curInstantiatedSkin(); }

    // The touch is only queued here and takes effect in a following frame.
    void Touch() { game.input().QueueTouch({640, 360}); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.Step();
    }
    // Steps `seconds` of game time, calling `eachFrame` before every frame.
    void RunFor(double seconds, const std::function<void()>& eachFrame = {}) {
        // The small margin keeps rounding in the clock from adding one more frame, so RunFor(1) is
        // 40 steps.
        const double end = game.clock().time + seconds - 1e-6;
        while (game.clock().time < end) {
            if (eachFrame) eachFrame();
            game.Step();
        }
    }
    // A free projectile of `pool`, activated as the manager does before Init.
    static BreathMove& Take(EachBreathPool& pool) {
        BreathMove* b = pool.SelectAvailableBreath();
        EXPECT_NE(b, nullptr);
        b->gameObject().SetActive(true);
        return *b;
    }
    // Steps until `b` is free again; the number of frames, or -1 after `limit`.
    int FlyUntilFree(BreathMove& b, int limit, const std::function<void()>& eachFrame = {}) {
        for (int i = 1; i <= limit; ++i) {
            game.Step();
            if (eachFrame) eachFrame();
            if (!b.gameObject().ActiveSelf()) return i;
        }
        return -1;
    }

    Game game;
    BreathSoundCounter* audio = nullptr;
    Mng_Item* items = nullptr;
    UserProperty* wallet = nullptr;
    Mng_Wave* wave = nullptr;
    Mng_Episode* episode = nullptr;
    BerserkerHandler* berserker = nullptr;
    HeroHandler* hero = nullptr;
    Mng_PlayerBreath* breaths = nullptr;
    Mng_EnemyBreath* enemyBreaths = nullptr;
    Player* player = nullptr;
};

// A setting for calling Init directly, independent of the dragon's own record. Speed and path are
// the parts the tests vary.
BreathSetting Setting(BreathProperty path, float spd = 12) {
    BreathSetting s;
    s.sprBreath00 = "breath_fire";
    s.sprBreath01 = "breath_fire_big";
    s.theBreathProperty = path;
    s.spd = spd;
    s.colRadius = 0.4f;
    return s;
}

// ---- pools ------------------------------------------------------------------

TEST(BreathPools, AreMadeOnceWithTheirSideAndDrawingOrders) {
    BreathWorld w;
    const auto& pools = w.breaths->BreathPools();
    ASSERT_EQ(pools.size(), 2u);
    EXPECT_EQ(w.breaths->CurBreathPool(), pools[0]);  // the baby's Linear_VertOffset
    for (EachBreathPool* pool : pools) {
        ASSERT_EQ(pool->Breaths().size(), 24u);
        // All paths of one pool fly on the same kind of breath, so the first path is enough to
        // tell which class to expect.
        const bool para = EachBreathPool::FliesOnParabola(pool->BreathProperties().front());
        // Each breath is drawn one step behind the one before it, from -4 down to -27 for a pool
        // of 24. The count starts again in the next pool.
        int order = -4;
        for (BreathMove* b : pool->Breaths()) {
            EXPECT_EQ(b->gameObject().Tag(), "playerBr");
            EXPECT_FALSE(b->gameObject().ActiveSelf());
            EXPECT_EQ(dynamic_cast<BreathMove_Para*>(b) != nullptr, para);
            // The player's blocks, the pet holder's too, reach the pools although
            // the player was made after them.
            EXPECT_EQ(b->R_skillStatMonitor, &w.SkillBlock());
            EXPECT_EQ(b->R_socketStatMonitor, &w.player->m_socketStatMonitor);
            EXPECT_EQ(b->R_petStatMonitor, &Pet::Instance()->m_socketStatMonitor);
            EXPECT_EQ(b->srBreath00->order, order);
            EXPECT_EQ(b->srBreath01->order, order);
            // Health components find the breath on the object that carries the trigger area.
            EXPECT_EQ(b->CirCol2D()->gameObject().GetComponent<BreathMove>(), b);
            --order;
        }
    }
    // The opponent's pools carry their own tag and read the opponent's skill block, so hits and
    // damage are not mixed up between the sides.
    for (EachBreathPool* pool : w.enemyBreaths->BreathPools()) {
        EXPECT_EQ(pool->Breaths().front()->gameObject().Tag(), "enemyBr");
        EXPECT_EQ(pool->Breaths().front()->R_skillStatMonitor, &w.OpponentSkillBlock());
    }

    // Play makes no new objects.
    w.SkillBlock().attackSpd = 200;
    w.breaths->RefreshAutoAttackDelay(0);
    // Two frames run before the objects are counted, so anything created on the first frames is
    // already included.
    w.Frames(2);
    const std::size_t objects = w.game.ObjectCount();
    w.RunFor(10, [&] { w.Touch(); });
    // Shows that many breaths did leave, more than twice a pool's 24. Without it an unchanged
    // object count would prove nothing.
    EXPECT_GT(w.Breaths(), 50);
    EXPECT_EQ(w.game.ObjectCount(), objects);
}

// With room for two breaths, further shots put nothing in flight, count nothing and make no sound,
// yet the dragon's firing animation and the pick-pocket roll go on.
TEST(BreathPools, ExhaustedPoolEmitsNothingAndTheDragonStillFires) {
    BreathWorld w({.playerPools = std::vector<BreathPoolTable::Pool>{
                       {{BreathProperty::Linear_VertOffset, BreathProperty::Linear_Bottom}, 2}}});
    Animator& anim = *w.Skin().Anim();
    EachBreathPool& pool = *w.breaths->CurBreathPool();
    w.player->IsUnderPickPocketByPlayer = true;
    w.breaths->Fire();
    w.breaths->Fire();
    EXPECT_EQ(pool.InFlightCount(), 2);
    EXPECT_EQ(w.breaths->BreathsEmitted(), 2);
    EXPECT_EQ(pool.SelectAvailableBreath(), nullptr);
    // Clears the trigger left by the two successful shots, so that finding it set below is the
    // work of the failed ones.
    anim.ResetTrigger("Fire");
    const int theftsBefore = w.wallet->Thefts();
    for (int i = 0; i < 1000; ++i) w.breaths->Fire();
    EXPECT_TRUE(anim.IsTriggerSet("Fire"));
    EXPECT_EQ(pool.InFlightCount(), 2);
    EXPECT_EQ(w.breaths->BreathsEmitted(), 2);
    EXPECT_EQ(w.Breaths(), 2);
    // The 10 % pick-pocket roll still runs for every breath that failed.
    EXPECT_NEAR(w.wallet->Thefts() - theftsBefore, 100, 40);
}

// Choosing a pool succeeds only if one serves the skin's path. At the start there is none and the
// current pool is null; later the blue dragon's parabolic pool stays current when the red dragon's
// path finds no other.
TEST(BreathPools, SkinWithoutAServingPoolKeepsThePreviousPoolAndNothingCrashes) {
    BreathWorld w({.playerPools = std::vector<BreathPoolTable::Pool>{{{BreathProperty::Parabolic}, 3}}});
    EXPECT_EQ(w.breaths->CurBreathPool(), nullptr);  // the baby's Linear_VertOffset is not served
    w.Skin().Anim()->ResetTrigger("Fire");
    w.breaths->Fire();
    EXPECT_TRUE(w.Skin().Anim()->IsTriggerSet("Fire"));
    EXPECT_EQ(w.Breaths(), 0);
    EXPECT_EQ(w.breaths->BreathsEmitted(), 0);
    EXPECT_EQ(w.breaths->BreathPools()[0]->InFlightCount(), 0);

    ASSERT_TRUE(w.player->ChangePlyerSkin(CharSkinName::Dra_Blue));
    EachBreathPool* para = w.breaths->CurBreathPool();
    ASSERT_NE(para, nullptr);
    ASSERT_TRUE(w.player->ChangePlyerSkin(CharSkinName::Dra_Red));  // Linear_Bottom: not served
    EXPECT_EQ(w.breaths->CurBreathPool(), para);
}

// Switching skin changes the current pool but leaves the earlier breath flying in the other one.
// Clearing the current pool alone would therefore leave a breath from the old place behind.
TEST(BreathPools, ModeOrPlaceChangeClearsEveryPoolOfTheSide) {
    BreathWorld w;
    w.breaths->Fire();
    ASSERT_TRUE(w.player->ChangePlyerSkin(CharSkinName::Dra_Blue));
    w.breaths->Fire();  // one breath in each pool now
    EXPECT_EQ(w.breaths->BreathPools()[0]->InFlightCount(), 1);
    EXPECT_EQ(w.breaths->BreathPools()[1]->InFlightCount(), 1);
    w.wave->SetCurDungeon(DungeonName::Dungeon_Ancient);
    for (EachBreathPool* pool : w.breaths->BreathPools()) EXPECT_EQ(pool->InFlightCount(), 0);
}

// The order of the records matters: other tests take index 0 for the straight pool and index 1 for
// the parabolic one.
TEST(BreathPoolTable, EmbeddedTableServesEveryPathOnBothSides) {
    std::string error;
    auto table = BreathPoolTable::LoadEmbedded(&error);
    ASSERT_TRUE(table) << error;
    ASSERT_EQ(table->player.size(), 2u);
    ASSERT_EQ(table->enemy.size(), 2u);
    EXPECT_EQ(table->player[1].paths,
              (std::vector<BreathProperty>{BreathProperty::Parabolic, BreathProperty::Parabolic_High}));
    EXPECT_EQ(table->enemy[0].size, 24);
}

TEST(BreathPoolTable, BadRecordsAreNamed) {
    const std::string linear = R"({"paths": ["Linear_VertOffset", "Linear_Bottom"], "size": 4})";
    const std::string para = R"({"paths": ["Parabolic", "Parabolic_High"], "size": 4})";
    // Puts the record under test first, followed by a good parabolic one, so that this side has no
    // second error to report.
    auto side = [&](const std::string& first) { return "[" + first + ", " + para + "]"; };
    // Completes the document with a valid enemy side, which leaves the player's record as the only
    // cause of a message.
    auto doc = [&](const std::string& player) { return R"({"player": )" + player + R"(, "enemy": )" + side(linear) + "}"; };
    struct Case {
        std::string text, error;
    };
    // Each row pairs a document with a piece of the expected message. The last row has only
    // well-formed records, and fails because Linear_Bottom is left without a pool on the player's
    // side.
    const Case cases[] = {
        {"{\"player\": [", "breath_pools.json: not a JSON object"},
        {R"({"player": [], "enemy": []})", "field 'player': must be a non-empty list"},
        {R"({"player": )" + side(linear) + "}", "field 'enemy': is missing"},
        {R"({"player": )" + side(linear) + R"(, "enemy": )" + side(linear) + R"(, "pets": []})", "field 'pets': unknown field"},
        {doc(side(R"({"paths": ["Linear_VertOffset", "Zigzag"], "size": 4})")),
         "record player[0]: field 'paths[1]': 'Zigzag' is not a flight path"},
        {doc(side(R"({"paths": ["Linear_VertOffset", "Parabolic"], "size": 4})")),
         "record player[0]: field 'paths[1]': 'Parabolic' does not fly on the same kind of breath"},
        {doc(side(R"({"paths": ["Linear_Bottom", "Linear_Bottom"], "size": 4})")), "'Linear_Bottom' is listed twice"},
        {doc(side(R"({"paths": ["Linear_VertOffset", "Linear_Bottom"], "size": 0})")),
         "record player[0]: field 'size': 0 is out of range"},
        {doc(side(R"({"paths": ["Linear_VertOffset", "Linear_Bottom"], "size": "24"})")),
         "field 'size': must be a whole number"},
        {doc(side(R"({"paths": ["Linear_VertOffset", "Linear_Bottom"], "size": 4, "speed": 3})")),
         "record player[0]: field 'speed': unknown field"},
        {doc(side(R"({"paths": ["Linear_VertOffset"], "size": 4})")),
         "field 'player': no pool serves the flight path 'Linear_Bottom'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(BreathPoolTable::Parse(c.text, &error)) << c.text;
        // Looks for a part of the message, so a row may give just the field; the path of the table
        // has to be named in all of them.
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
        EXPECT_NE(error.find("assets/combat/breath_pools.json"), std::string::npos) << error;
    }
}

// ---- firing -----------------------------------------------------------------

TEST(BreathFiring, AutomaticBreathsLeaveEvery100sOverTheAttackSpeed) {
    BreathWorld w;
    w.SkillBlock().attackSpd = 11;
    w.breaths->RefreshAutoAttackDelay(0);
    EXPECT_NEAR(w.breaths->DelayAutoAttack(), 100.0 / 11, 1e-5);

    std::vector<double> times;
    // Runs before each step, so the clock still shows the time of the frame in which the new
    // breath left. The lambda is mutable because it keeps the last count between calls.
    w.RunFor(50, [&, last = 0]() mutable {
        if (w.Breaths() != last) times.push_back(w.game.clock().time);
        last = w.Breaths();
    });
    ASSERT_EQ(times.size(), 5u);
    EXPECT_NEAR(times[0], 100.0 / 11, Game::kFixedStep + 1e-6);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 100.0 / 11, Game::kFixedStep + 1e-6);
}

// The delay is 100 divided by the sum of the attack speeds: 100 / 20 = 5, with the sockets 100 /
// 25 = 4, and with the extra 25 on top 100 / 50 = 2. It is a stored value, so it moves only when a
// matching event or a direct refresh arrives.
TEST(BreathFiring, DelayFollowsTheAttackSpeedEventsAndIsNeverZeroOrNegative) {
    BreathWorld w;
    auto& bus = ObserverLocator::Instance();
    w.SkillBlock().attackSpd = 20;
    bus.AttackSpdLvlMonitor().NotifyObserver(2, ObservableState::PlayerAtkSpdLvlUp);
    EXPECT_FLOAT_EQ(w.breaths->DelayAutoAttack(), 5);
    // The new socket speed is already written here, but an event of another state must leave the
    // stored delay at 5.
    w.player->m_socketStatMonitor.attackSpd = 5;
    bus.AttackSpdLvlMonitor().NotifyObserver(3, ObservableState::DungeonEntered);  // not for the breath
    EXPECT_FLOAT_EQ(w.breaths->DelayAutoAttack(), 5);
    bus.ObserverMonitorGeneral().NotifyObserver(ObservableState::PlayerPetSkinChange);
    EXPECT_FLOAT_EQ(w.breaths->DelayAutoAttack(), 4);
    w.breaths->RefreshAutoAttackDelay(25);  // the hero time's extra speed
    EXPECT_FLOAT_EQ(w.breaths->DelayAutoAttack(), 2);

    // Unclamped, a zero sum would give an endless delay and a negative one a breath every frame.
    for (int attackSpd : {0, -7}) {
        w.SkillBlock().attackSpd = attackSpd;
        w.player->m_socketStatMonitor.attackSpd = 0;
        w.breaths->RefreshAutoAttackDelay(0);
        EXPECT_FLOAT_EQ(w.breaths->DelayAutoAttack(), 100) << attackSpd;
    }
    // The opponent's delay comes from the opponent's own blocks, the ones its health is read from.
    w.OpponentSkillBlock().attackSpd = 20;
    bus.ObserverMonitorGeneral().NotifyObserver(ObservableState::PvpSkinChange);
    EXPECT_FLOAT_EQ(w.enemyBreaths->DelayAutoAttack(), 5);
    w.OpponentSkillBlock().attackSpd = 0;
    w.enemyBreaths->RefreshAutoAttackDelay();
    EXPECT_FLOAT_EQ(w.enemyBreaths->DelayAutoAttack(), 100);
}

// A touch inside the delay is forgotten. The second one comes 0.05 seconds after the first and is
// dropped; the third comes 13 frames, or 0.325 seconds, after it and fires.
TEST(BreathFiring, TouchesFasterThanTheTouchDelayAreDroppedNotQueued) {
    BreathWorld w;
    // Lets time pass first, so the first touch cannot fall into a delay counted from the start of
    // the world.
    w.RunFor(1);
    w.Touch();
    w.Frames(1);
    EXPECT_EQ(w.Breaths(), 1);
    w.Frames(1);
    w.Touch();  // 0.05 s after the first
    w.Frames(1);
    EXPECT_EQ(w.Breaths(), 1);
    w.Frames(10);  // the dropped touch does not come back
    EXPECT_EQ(w.Breaths(), 1);
    w.Touch();
    w.Frames(1);
    EXPECT_EQ(w.Breaths(), 2);
    EXPECT_FALSE(w.breaths->IsTouched());
}

// With a figure of 1.0 the automatic touch beats once a second, so 3.5 seconds give three breaths.
// A touch is queued before every frame, and a single one getting through would raise the count.
TEST(BreathFiring, AutoTouchIgnoresThePlayersTouches) {
    BreathWorld w;
    Item* autoTouch = w.items->GetItem(ItemName::AutoTouch);
    autoTouch->isUnderEffectNow = true;
    autoTouch->effectFigure = 1.0f;
    w.RunFor(3.5, [&] { w.Touch(); });
    EXPECT_EQ(w.Breaths(), 3);  // the auto touch's own beats only
}

// A beat of 0.11 seconds falls between frames of 0.025, so it comes on the fifth, at 0.125. That
// makes 90 / 0.125 = 720 beats, and about 360 breaths when the automatic touch is active too.
TEST(BreathFiring, BoosterWithAutoTouchFiresAboutHalfItsBeats) {
    auto boosted = [](bool withAutoTouch) {
        BreathWorld w;
        Item* booster = w.items->GetItem(ItemName::Bster_AutoAttack);
        booster->isUnderEffectNow = true;
        booster->effectFigure = 0.11f;  // a beat every 5 frames
        if (withAutoTouch) {
            Item* autoTouch = w.items->GetItem(ItemName::AutoTouch);
            autoTouch->isUnderEffectNow = true;
            autoTouch->effectFigure = 1e6f;  // its own beat never comes
        }
        // Stays below the 100 seconds of the world's automatic breath, so no breath from that
        // clock is mixed in.
        w.RunFor(90);
        return w.Breaths();
    };
    const int everyBeat = boosted(false);
    const int halfOfThem = boosted(true);
    EXPECT_NEAR(everyBeat, 90 / 0.125, 2);
    // The halving is random, so the allowance is 8 % of all beats, about 58 either way around 360.
    EXPECT_NEAR(halfOfThem, everyBeat / 2.0, everyBeat * 0.08);
}

// The automatic clock runs outside combat but nothing leaves. After 20 seconds at 9.09 per breath
// the first combat frame fires once, not twice, and the clock then starts again from that breath.
TEST(BreathFiring, NothingLeavesOutsideCombatButTheClockKeepsRunning) {
    BreathWorld w({.combat = false});
    w.SkillBlock().attackSpd = 11;
    w.breaths->RefreshAutoAttackDelay(0);
    w.RunFor(20, [&] { w.Touch(); });
    EXPECT_EQ(w.Breaths(), 0);
    EXPECT_EQ(w.breaths->CurBreathPool()->InFlightCount(), 0);
    EXPECT_FALSE(w.breaths->IsTouched());  // touches outside combat are not kept

    w.episode->SetCurGameMode(GameMode_Dragon::CombatMode);
    w.Frames(1);
    EXPECT_EQ(w.Breaths(), 1);  // the automatic breath was long due
    // 9 seconds are still short of the 9.09 delay, and the 0.2 that follow carry it over.
    w.RunFor(9);
    EXPECT_EQ(w.Breaths(), 1);
    w.RunFor(0.2);
    EXPECT_EQ(w.Breaths(), 2);
}

// Follows one arena fight through its normal and special stage, then leaves the arena. The
// opponent is put together by hand, with its unit info, its skin, its place as the current enemy
// and its pool chosen from the blue dragon's path.
TEST(BreathFiring, InTheArenaNeitherSideFiresBeforeTheSpecialFight) {
    BreathWorld w;
    const UnitInfo* info = DBLocator::S_unitDB().GetDragonDBSlot(CharSkinName::Dra_Blue);
    auto& oppObj = w.game.CreateObject("opponent");
    auto& opponent = oppObj.AddComponent<EachEnemyControl>(UnitType::Mob_Boss_Normal);
    opponent.R_UnitInfo = info;
    opponent.curInstantiatedSkin =
        w.game.Instantiate(Root_CharSkin::MakePrefab(*info), &oppObj).GetComponent<Root_CharSkin>();
    w.wave->SetCurEnemy(&opponent);
    // Selects the pool by flight path, as a skin change does for the player. Until then the
    // expected parabolic pool is not the current one.
    w.enemyBreaths->OnPvpEnemySpawn(info->TheBreathSetting().theBreathProperty);
    ASSERT_EQ(w.enemyBreaths->CurBreathPool(), w.enemyBreaths->BreathPools()[1]);  // Parabolic

    w.SkillBlock().attackSpd = 11;
    w.breaths->RefreshAutoAttackDelay(0);
    auto inFlight = [](const std::vector<EachBreathPool*>& pools) {
        int n = 0;
        for (auto* p : pools) n += p->InFlightCount();
        return n;
    };
    w.wave->SetCurDungeon(DungeonName::Arena);
    w.wave->SetCurBossTrial(BossTrial::InCombat_Normal);
    int anyInFlight = 0;
    // 12 seconds are longer than the player's 9.09 second delay, so besides the touches an
    // automatic breath falls due as well and has to be held back.
    w.RunFor(12, [&] {
        w.Touch();
        // Sums over all frames, so a breath that appears and is gone again before the end still
        // shows up.
        anyInFlight += inFlight(w.breaths->BreathPools()) + inFlight(w.enemyBreaths->BreathPools());
    });
    EXPECT_EQ(w.Breaths(), 0);
    EXPECT_EQ(anyInFlight, 0);

    w.wave->SetCurBossTrial(BossTrial::InCombat_Special);
    w.Frames(1);
    EXPECT_EQ(inFlight(w.enemyBreaths->BreathPools()), 1);  // its automatic breath was due
    int launches = 0;
    // Counts frames in which more breaths are in flight than before. A launch in the same frame as
    // a landing is missed, which is why at least 8 are asked for and not the full 10 of one
    // second.
    w.RunFor(1, [&, before = 1]() mutable {
        const int now = inFlight(w.enemyBreaths->BreathPools());
        launches += now > before;
        before = now;
    });
    EXPECT_GE(launches, 8);  // the opponent's fixed 0.1 s clock
    // The player's own count is used because the opponent is firing at the same time.
    const auto playerBefore = w.breaths->BreathsEmitted();
    w.Touch();
    w.Frames(1);
    EXPECT_EQ(w.breaths->BreathsEmitted(), playerBefore + 1);  // and the player's touches count again

    // Outside the arena the opponent never fires.
    w.wave->SetCurDungeon(DungeonName::Field);
    // Checked without stepping a frame: leaving the arena clears the pools at once.
    EXPECT_EQ(inFlight(w.enemyBreaths->BreathPools()), 0);
    w.RunFor(2);
    EXPECT_EQ(inFlight(w.enemyBreaths->BreathPools()), 0);
}

// ---- rolls --------------------------------------------------------------------

TEST(BreathRolls, CriticalComesFromBerserkerOrTheChance) {
    struct Case {
        bool berserker;
        std::int64_t criRate;
        int expectCritical;  // of 200
    };
    for (const Case& c : {Case{true, 0, 200}, Case{false, 0, 0}, Case{false, 100, 200}}) {
        BreathWorld w;
        // The world cleared the skill block, so the mode needs a duration again before it is
        // started. No frame is stepped in the loop, so the 3 seconds do not run down.
        w.SkillBlock().durBerserker = 3000;
        if (c.berserker) w.berserker->AddFullBerserkerPoint();
        w.SkillBlock().criRate = c.criRate;
        EachBreathPool& pool = *w.breaths->CurBreathPool();
        int critical = 0;
        for (int i = 0; i < 200; ++i) {
            BreathMove& b = BreathWorld::Take(pool);
            b.Init({-5, -1}, {5, -1}, Setting(BreathProperty::Linear_VertOffset));
            critical += b.IsCritical;
            EXPECT_EQ(b.gameObject().transform().scale, b.IsCritical ? Vec2(1.5f, 1.5f) : Vec2(1, 1));
            // Frees the slot again, which lets a pool of 24 serve 200 launches.
            b.Deactivate();
        }
        EXPECT_EQ(critical, c.expectCritical) << c.berserker << " " << c.criRate;
        EXPECT_EQ(w.audio->critical, c.expectCritical);
        EXPECT_EQ(w.audio->normal, 200 - c.expectCritical);
    }
}

TEST(BreathRolls, CriticalOpponentBreathGrowsButKeepsFacingLeft) {
    BreathWorld w;
    w.SkillBlock().durBerserker = 3000;
    w.berserker->AddFullBerserkerPoint();  // the player's mode counts for both sides
    w.OpponentSkillBlock().attackPoint = 5;
    w.OpponentSkillBlock().criRate = 0;
    BreathMove& b = BreathWorld::Take(*w.enemyBreaths->BreathPools()[0]);
    EXPECT_EQ(b.gameObject().transform().scale, Vec2(-1, 1));
    b.Init({5, -1}, {-5, -1}, Setting(BreathProperty::Linear_VertOffset));
    EXPECT_TRUE(b.IsCritical);
    EXPECT_EQ(b.gameObject().transform().scale, Vec2(-1.5f, 1.5f));
    w.berserker->ResetBerserkerCount();
    // The same breath is launched again without being critical, so its size has to return to
    // normal instead of keeping or adding to the growth.
    b.Init({5, -1}, {-5, -1}, Setting(BreathProperty::Linear_VertOffset));
    EXPECT_EQ(b.gameObject().transform().scale, Vec2(-1, 1));

    // Without an attack point the roll is left as it was: no critical, no growth, no breath sound.
    const int sounds = w.Breaths();
    w.OpponentSkillBlock().attackPoint = 0;
    // The mode is switched on so that any roll would come out critical. The result therefore shows
    // that no roll took place.
    w.berserker->AddFullBerserkerPoint();
    b.Init({5, -1}, {-5, -1}, Setting(BreathProperty::Linear_VertOffset));
    EXPECT_FALSE(b.IsCritical);
    EXPECT_EQ(b.gameObject().transform().scale, Vec2(-1, 1));
    EXPECT_EQ(w.Breaths(), sounds);
}

// Damage over time is permitted by the skill block and amplifying by the socket block. Without
// permission not one breath in 3000 may carry the effect.
TEST(BreathRolls, DamageOverTimeAndAmplifyOnlyWhereTheBlockAllowsThem) {
    struct Case {
        bool dot, amplify;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        BreathWorld w;
        w.SkillBlock().isDOTAppliable = c.dot;
        w.player->m_socketStatMonitor.isAmplifyDmgAppliable = c.amplify;
        EachBreathPool& pool = *w.breaths->CurBreathPool();
        int dots = 0, amplified = 0;
        // Large enough for narrow bounds: 20 % gives 600 with 90 allowed, and 2 % gives 60 with 30
        // allowed. Both margins are about four standard deviations.
        const int n = 3000;
        for (int i = 0; i < n; ++i) {
            BreathMove& b = BreathWorld::Take(pool);
            b.Init({-5, -1}, {5, -1}, Setting(BreathProperty::Linear_VertOffset));
            dots += b.IsDoT;
            amplified += b.IsAmplifyDmg;
            b.Deactivate();
        }
        if (c.dot) {
            EXPECT_NEAR(dots, n * 0.2, n * 0.03);
        } else {
            EXPECT_EQ(dots, 0);
        }
        if (c.amplify) {
            EXPECT_NEAR(amplified, n * 0.02, n * 0.01);
        } else {
            EXPECT_EQ(amplified, 0);
        }
    }
}

// The sockets list Steel_Rain first, yet FlashBang is the one that counts, so the order is that of
// the effects and not that of the list. Outside hero time neither counts and the multiplier is 10
// + 5 = 15.
TEST(BreathRolls, FollowMeTakesTheFirstEffectInItsOrderOnly) {
    BreathWorld w({.skin = CharSkinName::Dra_Red});  // carries Steel_Rain 70 and FlashBang 30
    w.SkillBlock().attackPointMultiplier = 10;
    w.player->m_socketStatMonitor.attackPointMultiplier = 5;
    BreathMove& b = BreathWorld::Take(*w.breaths->CurBreathPool());
    b.Init({-5, -1}, {5, -1}, Setting(BreathProperty::Linear_Bottom));
    EXPECT_EQ(b.myStat_AfterFire.attackPointMultiplier, 15);

    w.hero->EnterHeroTime();
    b.Init({-5, -1}, {5, -1}, Setting(BreathProperty::Linear_Bottom));
    // FlashBang's 30 only: Steel_Rain's 70 (alone or added) would give 85 or 115.
    EXPECT_EQ(b.myStat_AfterFire.attackPointMultiplier, 15 + 30);
    // The snapshot is rebuilt, not added to, at every firing.
    b.Init({-5, -1}, {5, -1}, Setting(BreathProperty::Linear_Bottom));
    EXPECT_EQ(b.myStat_AfterFire.attackPointMultiplier, 45);

    // The opponent's breaths read the player's skin too.
    BreathMove& e = BreathWorld::Take(*w.enemyBreaths->BreathPools()[0]);
    e.Init({5, -1}, {-5, -1}, Setting(BreathProperty::Linear_VertOffset));
    // The opponent's blocks add nothing here, so the 30 of the player's FlashBang stands alone.
    EXPECT_EQ(e.myStat_AfterFire.attackPointMultiplier, 30);
}

// ---- flight -------------------------------------------------------------------

TEST(BreathFlight, LinearBottomFliesLevelAndSitsOnTheGroundLine) {
    BreathWorld w;
    for (float targetY : {-3.0f, 0.0f, 2.5f}) {
        BreathMove& b = BreathWorld::Take(*w.breaths->BreathPools()[0]);
        b.Init({-5, -1}, {6, targetY}, Setting(BreathProperty::Linear_Bottom));
        // Lifting the circle by its own radius puts its lowest point on the flight line, so the
        // area rests on the ground and does not sink into it.
        EXPECT_EQ(b.CirCol2D()->offset.y, b.CirCol2D()->radius);
        bool level = true;
        Vec2 last;
        // Reads greater than zero because -1 means the breath was still flying at the limit.
        EXPECT_GT(w.FlyUntilFree(b, 200, [&] {
            last = b.gameObject().WorldPosition();
            level = level && last.y == -1;
        }), 0);
        EXPECT_TRUE(level) << targetY;
        EXPECT_EQ(last, Vec2(6, -1)) << targetY;
    }
    // A VertOffset breath puts its area back on its centre and scatters within 0.8.
    BreathMove& v = BreathWorld::Take(*w.breaths->BreathPools()[0]);
    v.Init({-5, -1}, {6, 1}, Setting(BreathProperty::Linear_VertOffset));
    EXPECT_EQ(v.CirCol2D()->offset.y, 0);
    EXPECT_EQ(v.pos_Target.x, 6);
    EXPECT_LE(std::abs(v.pos_Target.y - 1), 0.8f);
}

// Breaths are reused for different dragons, so a launch compares the sprite names first. The count
// goes up once for a changed pair, not once for each of the two renderers.
TEST(BreathFlight, SameSpritesAreNotReassigned) {
    BreathWorld w;
    BreathMove& b = BreathWorld::Take(*w.breaths->CurBreathPool());
    BreathSetting fire = Setting(BreathProperty::Linear_VertOffset);
    b.Init({-5, -1}, {5, -1}, fire);
    b.Init({-5, -1}, {5, -1}, fire);
    EXPECT_EQ(b.SpriteChangeCount(), 1);
    EXPECT_EQ(b.srBreath01->sprite, "breath_fire_big");
    BreathSetting dark = fire;
    dark.sprBreath00 = "breath_dark";
    dark.sprBreath01 = "breath_dark_big";
    b.Init({-5, -1}, {5, -1}, dark);
    EXPECT_EQ(b.SpriteChangeCount(), 2);
    EXPECT_EQ(b.srBreath01->sprite, "breath_dark_big");
}

// The flag and the state belong to the reused object. A later launch without spin has to set both
// back, or the next dragon's breath would go on spinning.
TEST(BreathFlight, SpinningBreathsPlayTheSpinStateAndSetTheFlag) {
    BreathWorld w({.skin = CharSkinName::Dra_Sleep});  // Parabolic_High with spin
    w.breaths->Fire();
    BreathMove& b = *w.breaths->CurBreathPool()->Breaths()[0];
    ASSERT_TRUE(b.gameObject().ActiveSelf());
    EXPECT_EQ(b.Anim()->CurrentState(), "Br_Spin");
    EXPECT_TRUE(b.Anim()->GetBool("IsSpinnable"));
    EXPECT_EQ(b.srBreath00->sprite, "breath_dark");
    b.Init({-5, -1}, {5, -1}, Setting(BreathProperty::Parabolic));
    EXPECT_EQ(b.Anim()->CurrentState(), "Idle");
    EXPECT_FALSE(b.Anim()->GetBool("IsSpinnable"));
}

TEST(BreathFlight, ParabolaJoinsStartAndTargetAndArrives) {
    BreathWorld w;
    for (BreathProperty path : {BreathProperty::Parabolic, BreathProperty::Parabolic_High}) {
        auto& b = static_cast<BreathMove_Para&>(BreathWorld::Take(*w.breaths->BreathPools()[1]));
        b.Init({-5, -1}, {5, -1.5f}, Setting(path, 10));
        EXPECT_FLOAT_EQ(b.gradientPara, path == BreathProperty::Parabolic ? -0.1f : -0.13f);
        // The target is scattered by up to 0.2 along x, so the checks that follow use the breath's
        // own target and not 5.
        EXPECT_LE(std::abs(b.pos_Target.x - 5), 0.2f);
        EXPECT_NEAR(b.GetYFromEquation(-5), -1, 1e-4);
        EXPECT_NEAR(b.GetYFromEquation(b.pos_Target.x), -1.5f, 1e-4);
        EXPECT_FLOAT_EQ(b.gameObject().transform().rotation, 45);
        float top = -10;
        Vec2 last;
        EXPECT_GT(w.FlyUntilFree(b, 400, [&] {
            last = b.gameObject().WorldPosition();
            top = std::max(top, last.y);
        }), 0);
        EXPECT_EQ(last.x, b.pos_Target.x);
        EXPECT_NEAR(last.y, -1.5f, 1e-3);
        EXPECT_GT(top, 0.5f);  // an arc, not a line
    }
}

// A breath that cannot reach its target must still give its slot back, and no position may become
// infinite or NaN on the way.
TEST(BreathFlight, BreathsThatCannotFlyFreeTheirSlotWithoutNaN) {
    BreathWorld w;
    EachBreathPool& para = *w.breaths->BreathPools()[1];
    EachBreathPool& linear = *w.breaths->BreathPools()[0];

    // Start and target above each other: no parabola joins them.
    auto& up = static_cast<BreathMove_Para&>(BreathWorld::Take(para));
    up.Init({-5, -1}, {5, -1}, Setting(BreathProperty::Parabolic));
    // Init has already solved the curve for the scattered target, so the target is replaced first
    // and the equation then worked out again. With the same x of -5 for two heights it has no
    // solution, and the breath flies straight instead.
    up.pos_Target = {-5, 3};
    up.Assign_a_b_Equation({-5, -1});
    EXPECT_TRUE(up.IsFlyingStraight());
    EXPECT_TRUE(std::isfinite(up.A_Equation()) && std::isfinite(up.B_Equation()));
    bool finite = true;
    Vec2 last;
    EXPECT_GT(w.FlyUntilFree(up, 200, [&] {
        last = up.gameObject().WorldPosition();
        finite = finite && std::isfinite(last.x) && std::isfinite(last.y);
    }), 0);
    EXPECT_TRUE(finite);
    // The upright flight still ends exactly on the target, as a normal one does.
    EXPECT_EQ(last, Vec2(-5, 3));

    // No forward speed, or a start that is not a number: dropped at once.
    struct Case {
        EachBreathPool* pool;
        BreathProperty path;
        float spd;
        Vec2 start;
    };
    const float nan = std::nanf("");
    // Speeds of zero, below zero and NaN, then a NaN start at a good speed, spread over both kinds
    // of breath.
    for (const Case& c : {Case{&para, BreathProperty::Parabolic, 0, {-5, -1}},
                          Case{&para, BreathProperty::Parabolic_High, -3, {-5, -1}},
                          Case{&linear, BreathProperty::Linear_VertOffset, 0, {-5, -1}},
                          Case{&linear, BreathProperty::Linear_Bottom, nan, {-5, -1}},
                          Case{&para, BreathProperty::Parabolic, 10, {nan, -1}}}) {
        BreathMove& b = BreathWorld::Take(*c.pool);
        b.Init(c.start, {5, -1}, Setting(c.path, c.spd));
        // Checked right after Init with no frame stepped, so the breath is given up during the
        // launch itself.
        EXPECT_FALSE(b.gameObject().ActiveSelf()) << ToString(c.path) << " " << c.spd;
        // The NaN start must not have been written into the object's position, because the slot
        // will be used again.
        EXPECT_TRUE(std::isfinite(b.gameObject().WorldPosition().x));
    }
    // Take() had activated all of these breaths, so zero in flight means that each slot came back.
    EXPECT_EQ(para.InFlightCount() + linear.InFlightCount(), 0);
}

}  // namespace
}  // namespace ew
