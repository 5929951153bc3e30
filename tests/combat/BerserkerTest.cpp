/*
 * Checks how berserker mode and hero time start, run and end, with the real handlers driven
 * through a stepped Game. Hits, potion calls, place changes and handler calls go in, and the
 * results are read back from the gauge text, the fill rate, the background filters, the statistics
 * and the breath timing. RageWorld builds the shared scene in its constructor, and its two derived
 * fixtures differ only in the sockets they put on the red dragon. The frame counts rest on a step
 * of 1/40 second, so a three-second mode lasts 120 frames.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "arena/PvpInfoHandler.h"
#include "combat/BerserkerGuage.h"
#include "combat/BerserkerHandler.h"
#include "combat/BreathMove.h"
#include "combat/CombatStats.h"
#include "combat/EachEnemyControl.h"
#include "combat/EnemyHealth.h"
#include "combat/HeroHandler.h"
#include "combat/Mng_EnemyBreath.h"
#include "combat/Mng_PlayerBreath.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "core/ObserverLocator.h"
#include "core/PlaygroundScene.h"
#include "core/UILocator.h"
#include "data/DBLocator.h"
#include "data/ItemPool.h"
#include "data/UnitDB.h"
#include "data/UnitFixture.h"
#include "platform/UI.h"
#include "scenery/Controller_BG.h"
#include "scenery/Controller_OverDraw.h"
#include "story/Mng_Episode.h"
#include "ui/BerserkerGuageHud.h"
#include "waves/Controller_Healthbar.h"
#include "waves/Mng_Wave.h"

namespace ew {
namespace {

// A potion that only holds its figures; what drinking does is the item stock's business.
struct PlainPotion : Item {
    void Use() override {}
    // Either request, the avatar's or the pet's, is enough to power the potion, and with neither
    // an earlier powering is cleared.
    void PowerUp() override { isPoweredNow = enchantRequestedFromAvatar || enchantRequestedFromPet; }
    bool IsThisAvailableToUseNow() const override { return true; }
};

// The red potion alone, remembering what its quick button was told.
class PotionShelf : public ItemPool {
public:
    PotionShelf() { potion.id = ItemName::Berserker; }
    // Any other id gives null, so code that asks this shelf for another item has to cope with a
    // missing one.
    Item* GetItem(ItemName id) override { return id == ItemName::Berserker ? &potion : nullptr; }
    void FillQuickButton(ItemName id, float fill) override {
        if (id == ItemName::Berserker) fills.push_back(fill);
    }
    // The comparison adds 1 for the red potion and 0 for other ids.
    void RefreshMenuEntry(ItemName id) override { refreshes += id == ItemName::Berserker; }
    PlainPotion potion;
    std::vector<float> fills;
    int refreshes = 0;
};

// The battle scene's manager as far as the background across an episode goes.
class EpisodeScene : public PlaygroundScene {
public:
    bool IsScnPGReadyToGo() const override { return true; }
    void MoveDungeon(DungeonName) override {}
    void RestoreBGDetailAsPreEpisode() override {
        // Without a saved setting nothing is applied, so a test has to fill previousBGSetting
        // before it restores.
        if (previousBGSetting) Controller_BG::ApplyBGSetting(*previousBGSetting);
    }
};

struct RageCounter : IObserver<int> {
    std::vector<int> payloads;
    void OnNotify(int n, ObservableState s) override {
        // Other states arriving on the same int channel are skipped, so the list holds one entry
        // for each start of the mode, in order.
        if (s == ObservableState::NumBecomeBerserker) payloads.push_back(n);
    }
};

// The battle's pieces around the two handlers, the player's skill at level 1
// and the red dragon carrying `redSockets`.
class RageWorld : public ::testing::Test {
protected:
    explicit RageWorld(std::string redSockets = "[]") {
        std::string error;
        auto db = UnitDB::LoadFromTexts(UnitFixture(redSockets), &error);
        // The ASSERT macros need a function that returns void, which a constructor is not, so a
        // failed load is reported through EXPECT with its error text.
        EXPECT_NE(db, nullptr) << error;
        auto& persistent = game.CreateObject("persistent");
        persistent.AddComponent<DBLocator>(std::move(db));
        persistent.AddComponent<Mng_PlayerSkill>();
        persistent.AddComponent<PvpInfoHandler>();
        potions = &persistent.AddComponent<PotionShelf>();
        auto& m = game.CreateObject("managers");
        wave = &m.AddComponent<Mng_Wave>();
        m.AddComponent<Controller_Healthbar>();
        berserker = &m.AddComponent<BerserkerHandler>();
        hero = &m.AddComponent<HeroHandler>();
        bg = &m.AddComponent<Controller_BG>();
        m.AddComponent<Controller_OverDraw>();
        episode = &m.AddComponent<Mng_Episode>();
        scene = &m.AddComponent<EpisodeScene>();
        breaths = &game.CreateObject("Mng_PlayerBreath").AddComponent<Mng_PlayerBreath>();
        game.CreateObject("Mng_EnemyBreath").AddComponent<Mng_EnemyBreath>();
        game.CreateObject("pet").AddComponent<Pet>();
        player = &game.CreateObject("player").AddComponent<Player>();
        auto& gauge = game.Instantiate(BerserkerGuageHud::MakePrefab());
        // GaugeText reads the label through UILocator, so the text made from the prefab has to be
        // hooked up here before any test asks for it.
        game.CreateObject("UILocator").AddComponent<UILocator>()._berserkerText = BerserkerGuageHud::TextOf(gauge);
        // The sockets passed to the constructor sit on the red dragon, so they count only once the
        // player wears this skin.
        player->ChangePlyerSkin(CharSkinName::Dra_Red);
        episode->SetCurGameMode(GameMode_Dragon::CombatMode);
        ObserverLocator::Instance().NumBecomeBerserkerMonitor().RegisterAsObserver(&rages);
        game.Step();
    }

    StatMonitor& Skill() { return player->m_skillController().M_statMonitor(); }
    std::string GaugeText() { return UILocator::S_berserkerText()->text; }
    float GaugeFill() { return BerserkerGuage::Instance()->FillRate(); }
    const CombatStats& Stats() { return game.Singleton<CombatStats>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.Step();
    }
    // Frames until the mode is off; -1 after `limit`.
    int FramesUntilOff(int limit) {
        for (int i = 1; i <= limit; ++i) {
            game.Step();
            if (!berserker->IsBerserkerOn()) return i;
        }
        return -1;
    }

    Game game;
    PotionShelf* potions = nullptr;
    Mng_Wave* wave = nullptr;
    BerserkerHandler* berserker = nullptr;
    HeroHandler* hero = nullptr;
    Controller_BG* bg = nullptr;
    Mng_Episode* episode = nullptr;
    EpisodeScene* scene = nullptr;
    Mng_PlayerBreath* breaths = nullptr;
    Player* player = nullptr;
    RageCounter rages;
};

// A full gauge needs 800 points. In the field a hit gives 800 / 800 = 1 point and in the arena 800
// / 400 = 2, so one hit before the end the text reads 799/800 in the first case and 798/800 in the
// second.
TEST_F(RageWorld, NormalHitsFillTheGaugeOnceAPointTwiceInTheArena) {
    struct Case {
        DungeonName place;
        int hitsToRage;
    };
    for (const Case& c : {Case{DungeonName::Field, 800}, Case{DungeonName::Arena, 400}}) {
        SCOPED_TRACE(ToString(c.place));
        // The field case leaves the mode running with a full gauge, so the arena case has to start
        // from a reset.
        berserker->ResetBerserkerCount();
        wave->SetCurDungeon(c.place);
        // The entry count runs on across both cases, so each case compares with its own starting
        // value.
        const auto entries = Stats().berserkerEntries;
        EachEnemyControl& boss = EachEnemyControl::Spawn(game, UnitType::Mob_Boss_Normal);
        boss.InitEnemy(*DBLocator::S_unitDB().GetDragonDBSlot(CharSkinName::Dra_Blue), false);
        auto& breath = game.CreateObject("breath").AddComponent<BreathMove>();  // no attack point: the boss never dies
        auto hit = [&] { boss.enemyHealth->OnHit(breath.gameObject(), {0, 0}, {0, 0}); };
        for (int i = 1; i < c.hitsToRage; ++i) hit();
        EXPECT_FALSE(berserker->IsBerserkerOn());
        EXPECT_EQ(GaugeText(), std::to_string(800 - 800 / c.hitsToRage) + "/800");
        hit();
        EXPECT_TRUE(berserker->IsBerserkerOn());
        EXPECT_EQ(GaugeText(), "800/800");
        EXPECT_FLOAT_EQ(GaugeFill(), 1.0f);
        EXPECT_TRUE(bg->IsFilterShown(FilterType::Berserker));
        EXPECT_EQ(Stats().berserkerEntries, entries + 1);
        hit();  // no points while the mode runs
        EXPECT_EQ(berserker->CurBerserkerPoint(), 800);
        game.Destroy(boss.gameObject());
    }
    // One notification for each of the two starts, both carrying 1 and not a running total. The
    // extra hit during the mode sent none.
    EXPECT_EQ(rages.payloads, (std::vector<int>{1, 1}));
}

TEST_F(RageWorld, RedPotionFillsTheGaugeAndTheDurationRunsOnlyInFiringStates) {
    for (int i = 0; i < 10; ++i) berserker->AddBerserkerPoint();
    EXPECT_EQ(GaugeText(), "10/800");
    // Filling tops the gauge up to the pool size whatever it held, so the 10 points already there
    // do not make 810.
    berserker->AddFullBerserkerPoint();
    EXPECT_TRUE(berserker->IsBerserkerOn());
    EXPECT_EQ(GaugeText(), "800/800");
    EXPECT_GT(potions->refreshes, 0);  // the potion cannot be used now
    Frames(40);                        // one of its three seconds

    // A boss arrives, wins or loses: the remaining time waits.
    for (BossTrial between : {BossTrial::Inc_Normal, BossTrial::JustKilled, BossTrial::JustFailed}) {
        wave->SetCurBossTrial(between);
        const float left = berserker->TimeLeft();
        // 200 frames are five seconds, more than the two that remain, so a clock that kept running
        // would end the mode inside this loop.
        Frames(200);
        EXPECT_TRUE(berserker->IsBerserkerOn());
        EXPECT_FLOAT_EQ(berserker->TimeLeft(), left) << ToString(between);
    }
    // Back in a fighting state the countdown resumes where it stopped: 120 frames less the 40
    // already spent leaves 80.
    wave->SetCurBossTrial(BossTrial::InCombat_Normal);
    const int frames = FramesUntilOff(200);
    EXPECT_NEAR(frames, 80, 2);  // the two seconds that were left
    EXPECT_EQ(GaugeText(), "0/800");
    EXPECT_FLOAT_EQ(GaugeFill(), 0.0f);
    EXPECT_FALSE(bg->IsFilterShown(FilterType::Berserker));
    // The quick button ran from empty to full, and only while the time ran.
    ASSERT_FALSE(potions->fills.empty());
    // The first fill comes after one frame of 120, hence 1/120.
    EXPECT_NEAR(potions->fills.front(), 1.0f / 120, 1e-4);
    EXPECT_FLOAT_EQ(potions->fills.back(), 1.0f);
    // The three waits add up to 600 frames, so a button refreshed while the time stood still would
    // push this count far beyond 120.
    EXPECT_NEAR(potions->fills.size(), 120u, 2u);
}

// Pool and duration are sums over several sources, with durations kept in milliseconds. The socket
// row gives 800 - 100 = 700 points and 3000 + 2000 = 5000 ms, read as 5.0 seconds.
TEST_F(RageWorld, DurationAndPoolAddTheSkillTheSocketsAndThePoweredPotion) {
    struct Case {
        const char* what;
        std::int64_t socketPool, socketDur;
        bool powered;
        std::int64_t pool;
        float seconds;
    };
    // Set for all rows, so the first two also show that an unpowered potion adds nothing, while
    // the powered one takes 3.0 seconds to 4.5.
    potions->potion.effectFigure = 1500;
    for (const Case& c : {Case{"skill level 1", 0, 0, false, 800, 3.0f}, Case{"skin sockets", -100, 2000, false, 700, 5.0f},
                          Case{"powered potion", 0, 0, true, 800, 4.5f}}) {
        player->m_socketStatMonitor.berserkerPool = c.socketPool;
        player->m_socketStatMonitor.durBerserker = c.socketDur;
        potions->potion.isPoweredNow = c.powered;
        // The socket fields are written directly, so the skin change is announced by hand before
        // the pool and the text are read.
        ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::PlayerSkinChange);
        EXPECT_EQ(berserker->PoolSize(), c.pool) << c.what;
        EXPECT_EQ(GaugeText(), "0/" + std::to_string(c.pool)) << c.what;
        EXPECT_FLOAT_EQ(berserker->CalcBerserkerDuration(), c.seconds) << c.what;
    }
}

TEST_F(RageWorld, MovingToAnotherPlaceEndsTheModeAtOnceAndLosesThePoints) {
    berserker->AddFullBerserkerPoint();
    Frames(10);
    wave->MoveToFieldWave();
    EXPECT_FALSE(berserker->IsBerserkerOn());
    EXPECT_EQ(GaugeText(), "0/800");
    // Only 10 of 120 frames have run, so this 1.0 comes from the early end and not from the
    // countdown reaching it.
    EXPECT_FLOAT_EQ(potions->fills.back(), 1.0f);
    EXPECT_FALSE(bg->IsFilterShown(FilterType::Berserker));
    const auto entries = Stats().berserkerEntries;
    Frames(200);  // the stopped countdown never ends the mode a second time
    EXPECT_EQ(Stats().berserkerEntries, entries);

    // Points gathered without reaching the mode are lost by a move as well.
    for (int i = 0; i < 25; ++i) berserker->AddBerserkerPoint();
    wave->MoveToFieldWave();
    EXPECT_EQ(berserker->CurBerserkerPoint(), 0);
}

// ---- hero time ----------------------------------------------------------------

class ExpressSkin : public RageWorld {
protected:
    // The figure 30 is added to the attack speed while hero time lasts, so the delay goes from 100
    // / speed to 100 / (speed + 30).
    ExpressSkin() : RageWorld(R"([{"effect": "ExprDelivery", "figure": 30}])") {}
};

TEST_F(ExpressSkin, AutomaticBreathsComeFasterDuringHeroTimeOnly) {
    const float speed = static_cast<float>(Skill().attackSpd);
    ASSERT_GT(speed, 0);
    // Steps until three breaths have left and measures between the last two. The first wait may
    // have begun before the call, under another speed, so it is left out. The loop ends only when
    // breaths do leave, which is why the speed is asserted positive first.
    auto autoInterval = [&] {
        // Only automatic breaths: no touches, no items.
        std::vector<double> at;
        for (std::int64_t last = breaths->BreathsEmitted(); at.size() < 3;) {
            game.Step();
            if (breaths->BreathsEmitted() != last) at.push_back(game.clock().time);
            last = breaths->BreathsEmitted();
        }
        return at[2] - at[1];
    };
    // Breaths leave only on a frame, so the measured gap may differ from the exact delay by one
    // step.
    EXPECT_NEAR(autoInterval(), 100 / speed, Game::kFixedStep + 1e-6);

    hero->EnterHeroTime();
    EXPECT_TRUE(bg->IsFilterShown(FilterType::ImpossibleIsNothing));
    EXPECT_FALSE(hero->IsFollowMeUnderEffect());
    EXPECT_NEAR(autoInterval(), 100 / (speed + 30), Game::kFixedStep + 1e-6);
    // An upgrade during hero time keeps its speed.
    Skill().attackSpd += 10;
    ObserverLocator::Instance().AttackSpdLvlMonitor().NotifyObserver(2, ObservableState::PlayerAtkSpdLvlUp);
    // Both extras count: 30 from hero time and 10 from the upgrade.
    EXPECT_FLOAT_EQ(breaths->DelayAutoAttack(), 100 / (speed + 40));
    hero->EnterHeroTime();  // every frame of the last seconds calls it; one hero time is counted
    EXPECT_EQ(Stats().heroTimes, 1);

    hero->ExitHeroTime();
    EXPECT_FALSE(bg->IsFilterShown(FilterType::ImpossibleIsNothing));
    // Leaving takes away the 30 alone; the upgrade's 10 stays.
    EXPECT_FLOAT_EQ(breaths->DelayAutoAttack(), 100 / (speed + 10));
}

class FollowMeSkin : public RageWorld {
protected:
    FollowMeSkin() : RageWorld(R"([{"effect": "GhostCloud", "figure": 40}])") {}
};

TEST_F(FollowMeSkin, FollowMeRunsThroughHeroTime) {
    const float delay = breaths->DelayAutoAttack();
    hero->EnterHeroTime();
    EXPECT_TRUE(hero->IsFollowMeUnderEffect());
    EXPECT_TRUE(bg->IsFilterShown(FilterType::ImpossibleIsNothing));
    // This effect shows the filter and raises the follow-me flag but leaves the firing delay
    // alone, unlike the express one.
    EXPECT_FLOAT_EQ(breaths->DelayAutoAttack(), delay);
    hero->ExitHeroTime();
    EXPECT_FALSE(hero->IsFollowMeUnderEffect());
    EXPECT_FALSE(bg->IsFilterShown(FilterType::ImpossibleIsNothing));
}

// An episode shows its own background and puts the battle's back afterwards:
// the modes that end while it is shown end in the background that comes back.
TEST_F(FollowMeSkin, ModesEndingDuringAnEpisodeDoNotComeBackWithTheBattleBackground) {
    berserker->AddFullBerserkerPoint();
    hero->EnterHeroTime();
    bg->AddBossWarningBG(CollectableSkinGrade::NotCollectableSkin);
    // The snapshot has to be taken while both modes and the boss warning are showing. Otherwise
    // there would be no ended mode in it for the restore to leave out.
    scene->previousBGSetting = Controller_BG::CreateCurBGSetting();
    episode->SetCurGameMode(GameMode_Dragon::EpisodeMode);
    bg->ChangeFilter(FilterType::Dark);  // the episode's own staging

    // Ending the modes now must change the saved setting and not the visible one, so the episode's
    // Dark filter stays as the only one on screen.
    berserker->ResetBerserkerCount();
    hero->ExitHeroTime();
    EXPECT_EQ(bg->GetCurrentFilters(), std::vector<FilterType>{FilterType::Dark});

    episode->SetCurGameMode(GameMode_Dragon::CombatMode);
    scene->RestoreBGDetailAsPreEpisode();
    // Of what was showing at the snapshot only the boss warning comes back, because it was not
    // ended in between.
    EXPECT_EQ(bg->GetCurrentFilters(), std::vector<FilterType>{FilterType::BossWarning});
}

TEST_F(RageWorld, HeroTimeWithoutEffectsChangesOnlyTheFlag) {
    const float delay = breaths->DelayAutoAttack();
    hero->EnterHeroTime();
    EXPECT_TRUE(hero->IsHeroTime());
    EXPECT_FALSE(hero->IsFollowMeUnderEffect());
    EXPECT_TRUE(bg->GetCurrentFilters().empty());
    EXPECT_FLOAT_EQ(breaths->DelayAutoAttack(), delay);
    // Hero time is counted even when the skin carries no effect for it.
    EXPECT_EQ(Stats().heroTimes, 1);
}

}  // namespace
}  // namespace ew
