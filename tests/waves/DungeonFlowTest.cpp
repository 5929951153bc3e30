#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "combat/EachEnemyControl.h"
#include "combat/EnemyHealth.h"
#include "combat/Player.h"
#include "combat/SkillController.h"
#include "core/GameRequests.h"
#include "data/DBLocator.h"
#include "data/UnitInfo.h"
#include "data/WaveDB.h"
#include "economy/UserProperty.h"
#include "platform/Audio.h"
#include "platform/sqlite/SqlitePrefStore.h"
#include "story/StoryKeeper.h"
#include "ui/AudioPlayer.h"
#include "ui/BossRewardPopup.h"
#include "ui/Btn_Galaxy.h"
#include "ui/Btn_ToDG.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/DungeonLoader.h"
#include "ui/FMenu_Pvp.h"
#include "scenery/Controller_BG.h"
#include "data/WaveDB.h"
#include "ui/FMenu_Dungeon.h"
#include "ui/HudSession.h"
#include "ui/NotEnoughJewelPopup.h"
#include "ui/TextOnlyPopupSelector.h"
#include "waves/Controller_Healthbar.h"
#include "waves/DungeonWave.h"
#include "waves/FieldWave.h"
#include "waves/Timer.h"

namespace ew {
namespace {

// A player past the tutorial who travels between the field and the dungeons
// through the adventure menu and the loader card; the bosses are killed or
// timed out by the test, the popups answered as a player would.
class DungeonFlow : public HudSession {
protected:
    explicit DungeonFlow(std::unique_ptr<PrefStore> prefs = nullptr) : HudSession(Normal(), std::move(prefs)) {
        SetGrowBody(30);
        ReachLevelTwo();
        EXPECT_TRUE(session->PlayThroughEpisodes());
    }

    StoryKeeper& story() { return game().Singleton<StoryKeeper>(); }
    DungeonWave& dungeon() { return *DungeonWave::Instance(); }
    DungeonLoader& loader() { return *DungeonLoader::Instance(); }
    UserProperty& wallet() { return *UserProperty::Instance(); }
    void SetGrowBody(int level) { Player::Instance()->m_skillController().UpdateSkillLvl_N_Sync(SkillName::GrowBody, level); }

    // The adventure menu open on the page that holds the destination's card.
    Btn_ToDG& CardOf(DungeonName d) {
        auto* menus = Controller_FloatMenu::Instance();
        if (menus->CurMenuType() != FloatMenuType::Dungeon) menus->ChangeCurMenuType(FloatMenuType::Dungeon);
        FMenu_Dungeon& menu = *FMenu_Dungeon::Instance();
        Btn_ToDG* card = menu.ButtonOf(d);
        EXPECT_NE(card, nullptr);
        menu.ComposeDungeonMenu(menu.PageOf(d));
        return *card;
    }
    bool PressCard(DungeonName d) { return CardOf(d)._myBtn->Button()->Press(); }
    // Reads whatever episode comes, waits for the card to take a touch, and touches it.
    void TouchLoader() {
        ASSERT_TRUE(PlayUntil([&] {
            session->PlayThroughEpisodes(60);
            return loader().IsShown() && loader().IsInteractive();
        }, 30));
        Tap(*loader()._btn_OK->Button());
    }
    void Enter(DungeonName d) {
        ASSERT_TRUE(PressCard(d)) << ToString(d);
        TouchLoader();
        ASSERT_EQ(wave().CurDungeon(), d);
    }
    // The boss of the wave in its fight; episodes before it are read.
    bool FightStarts() {
        return PlayUntil([&] {
            session->PlayThroughEpisodes(60);
            return wave().CurBossTrial() == BossTrial::InCombat_Special;
        }, 30);
    }
    std::int64_t BossFullHP() { return wave().CurEachEnemyControl()->enemyHealth->FullHP(); }
    CharSkinName BossSkin() { return wave().CurEachEnemyControl()->R_UnitInfo->TheSkinName(); }
    // Kills the fighting boss and takes its reward (declining an evolution).
    void KillBossAndTakeReward() {
        ASSERT_TRUE(FightStarts());
        wave().CurEachEnemyControl()->enemyHealth->SetCurHP(0);
        auto* reward = BossRewardPopup::Instance();
        ASSERT_TRUE(PlayUntil([&] {
            session->PlayThroughEpisodes(60);
            if (auto* board = TextOnlyPopupSelector::Instance()->TopmostUpBoard()) board->SpareButton()->Press();
            return reward->IsBoardShown() && !reward->IsAskingEvolution();
        }, 30));
        reward->OKButton()->Press();
        session->StepFrame();
    }
    void LoseBattle() {
        ASSERT_TRUE(FightStarts());
        Controller_Healthbar::Instance()->MyTimer().CutTimeLeft();
        ASSERT_TRUE(PlayUntil([&] { return wave().CurBossTrial() == BossTrial::JustFailed; }, 2));
    }
    TextOnlyPopupBoard* QuestionAfterDefeat() {
        TextOnlyPopupBoard* board = nullptr;
        PlayUntil([&] {
            session->PlayThroughEpisodes(60);
            board = TextOnlyPopupSelector::Instance()->TopmostUpBoard();
            return board != nullptr;
        }, 30);
        return board;
    }
    void ClearDungeon(DungeonName d) {
        Enter(d);
        const int last = DBLocator::S_waveDB().GetLastWaveCountForDungeon(d);
        for (int w = 1; w <= last; ++w) {
            ASSERT_EQ(dungeon().CurWaveCount(), w);
            KillBossAndTakeReward();
        }
    }
    void BackOnTheField() {
        TouchLoader();
        ASSERT_EQ(wave().CurDungeon(), DungeonName::Field);
    }
};

TEST_F(DungeonFlow, TheAncientDungeonRunsItsBossesInOrderAndItsClearIsKept) {
    ASSERT_TRUE(PressCard(DungeonName::Dungeon_Ancient));
    // The first entry is introduced by its episode; the card waits for the reader.
    ASSERT_TRUE(PlayUntil([&] { return Mng_Episode::IsEpisodeModeNow(); }, 5));
    EXPECT_EQ(episode().CurEpiType(), EpisodeType::Dungeon);
    EXPECT_EQ(episode().CurEpiSubNumber(), 0);
    session->StepFrame();
    EXPECT_FALSE(loader().IsShown());
    EXPECT_TRUE(story().HasEnteredBefore(DungeonName::Dungeon_Ancient));
    ASSERT_TRUE(session->PlayThroughEpisodes());
    ASSERT_TRUE(PlayUntil([&] { return loader().IsShown(); }, 2));
    // The back key asks nothing while the card covers the screen.
    game().input().QueueBackKeyReleased();
    session->StepFrame();
    session->StepFrame();
    EXPECT_EQ(TextOnlyPopupSelector::Instance()->TopmostUpBoard(), nullptr);
    EXPECT_EQ(loader()._txt_title->text, "모험1. 원시 시대의 고대종");
    EXPECT_EQ(loader()._txt_desc->text, "고대종을 찾아 떠납니다...");
    EXPECT_EQ(loader()._txt_getRdy->text, "로딩 중...");
    TouchLoader();
    EXPECT_EQ(wave().CurDungeon(), DungeonName::Dungeon_Ancient);
    // The field's own controls step aside: its stage and count, and the automatic boss retry.
    EXPECT_FALSE(Find("BtnAutoHuntBoss")->ActiveSelf());
    EXPECT_FALSE(Find("TxtStage")->GetComponent<UIText>()->Shown());
    EXPECT_FALSE(Find("TxtKillCount")->GetComponent<UIText>()->Shown());

    const WaveDB& db = DBLocator::S_waveDB();
    std::vector<std::int64_t> hp;
    for (int w = 1; w <= 4; ++w) {
        ASSERT_EQ(dungeon().CurWaveCount(), w);
        ASSERT_TRUE(FightStarts());
        EXPECT_EQ(BossSkin(), db.GetUnitInfo(DungeonName::Dungeon_Ancient, w)->TheSkinName());
        // Every dungeon boss fights 30 s; none of this dragon's sockets adds any.
        EXPECT_NEAR(Controller_Healthbar::Instance()->MyTimer().CurTimeLeft, Timer::BossTimeMax(), 0.1f);
        hp.push_back(BossFullHP());
        KillBossAndTakeReward();
    }
    // Each wave's boss has its own wave's hit points.
    EXPECT_EQ(hp[0], db.GetDungeonFullHP(DungeonName::Dungeon_Ancient, 1));
    EXPECT_EQ(hp[2], db.GetDungeonFullHP(DungeonName::Dungeon_Ancient, 3));
    EXPECT_NE(hp[2], hp[0]);
    EXPECT_TRUE(story().IsFullWaveCleared(DungeonName::Dungeon_Ancient));
    EXPECT_TRUE(story().HasMetLastBossBefore(DungeonName::Dungeon_Ancient));

    ASSERT_TRUE(PlayUntil([&] { return loader().IsShown(); }, 5));
    EXPECT_EQ(loader()._txt_title->text, "모험에서 복귀 합니다...");
    EXPECT_EQ(loader()._txt_desc->text, "종합순위 1위 : ");
    BackOnTheField();
    EXPECT_EQ(wave().CurBossTrial(), BossTrial::NotMetYet);
    EXPECT_TRUE(Find("BtnAutoHuntBoss")->ActiveSelf());
    // The dungeon's count stays where it ended; the field goes on at its own wave.
    EXPECT_EQ(dungeon().CurWaveCount(), 4);
    EXPECT_EQ(wave().GetWaveCountOfCurDungeon(), FieldWave::Instance()->CurWaveCount());

    // A second entry goes straight to the card.
    const int shownBefore = episode().EpisodesShown(EpisodeType::Dungeon);
    ASSERT_TRUE(PressCard(DungeonName::Dungeon_Ancient));
    ASSERT_TRUE(PlayUntil([&] { return loader().IsShown(); }, 2));
    EXPECT_EQ(episode().EpisodesShown(EpisodeType::Dungeon), shownBefore);
}

TEST_F(DungeonFlow, ALostBattleOffersARetryForJewelsOnlyWhileThePlayerIsStillThere) {
    story().MarkIsFullWaveCleared(DungeonName::Dungeon_Earth);
    wallet().SetNumJewel(15 + WaveDB::GetDungeonEntryFee(DungeonName::Dungeon_Town));
    Enter(DungeonName::Dungeon_Town);
    EXPECT_EQ(wallet().NumJewel(), 15);

    // 15 jewels do not pay the 20-jewel retry: its button stays dark.
    LoseBattle();
    TextOnlyPopupBoard* board = QuestionAfterDefeat();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Text()->text, "재도전 하시겠습니까?");
    EXPECT_FALSE(board->DefaultButton()->interactable);
    board->SpareButton()->Press();
    BackOnTheField();
    EXPECT_EQ(wallet().NumJewel(), 15);

    // With 40, the retry is offered for 20 and fights the same wave again.
    wallet().SetNumJewel(40 + WaveDB::GetDungeonEntryFee(DungeonName::Dungeon_Town));
    Enter(DungeonName::Dungeon_Town);
    KillBossAndTakeReward();
    ASSERT_EQ(dungeon().CurWaveCount(), 2);
    LoseBattle();
    board = QuestionAfterDefeat();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Text()->text, "보석을 20개를 사용하여 재도전 하시겠습니까?");
    board->DefaultButton()->Press();
    EXPECT_EQ(wallet().NumJewel(), 20);
    EXPECT_EQ(dungeon().CurWaveCount(), 2);
    EXPECT_EQ(wave().CurBossTrial(), BossTrial::Inc_Special);
    ASSERT_TRUE(FightStarts());

    // A retry answered for another wave spends nothing and leads home.
    LoseBattle();
    board = QuestionAfterDefeat();
    ASSERT_NE(board, nullptr);
    dungeon().SetCurWaveCount(3);
    board->DefaultButton()->Press();
    EXPECT_EQ(wallet().NumJewel(), 20);
    EXPECT_EQ(loader().DungeonToLoad(), DungeonName::Field);
    BackOnTheField();
    // And a leftover retry once the player is home does the same.
    dungeon().RetryWithJewel();
    EXPECT_EQ(wallet().NumJewel(), 20);
    EXPECT_EQ(wave().CurDungeon(), DungeonName::Field);
}

TEST_F(DungeonFlow, AFeeThePlayerCannotPayOpensTheJewelBoardAndMovesNowhere) {
    story().MarkIsFullWaveCleared(DungeonName::Dungeon_Ancient);
    wallet().SetNumJewel(WaveDB::GetDungeonEntryFee(DungeonName::Dungeon_Wyvern) - 1);
    const int requested = episode().EpisodesRequested();
    EXPECT_TRUE(PressCard(DungeonName::Dungeon_Wyvern));
    session->StepFrame();
    EXPECT_TRUE(NotEnoughJewelPopup::Instance()->IsBoardPop());
    EXPECT_EQ(wave().CurDungeon(), DungeonName::Field);
    EXPECT_FALSE(story().HasEnteredBefore(DungeonName::Dungeon_Wyvern));
    EXPECT_EQ(episode().EpisodesRequested(), requested);
    EXPECT_FALSE(loader().IsShown());
    EXPECT_EQ(wallet().NumJewel(), 4);
}

// The music follows the player: it stops while the entrance episode is read
// and comes back after it, stops for a card that no episode brought, and the
// dungeon has the boss track, the field the main one.
TEST_F(DungeonFlow, TheMusicStopsForEpisodesAndTheCardAndTheDungeonPlaysTheBossTrack) {
    auto& audio = static_cast<NullAudio&>(game().audio());
    BGMPlayer& bgm = *AudioPlayer::S_BGMPlayer();
    auto music = [&] { return audio.PlayingClip(BGMPlayer::kMusicSource); };
    // As a field monster would.
    bgm.PlayMainBGM();

    ASSERT_TRUE(PressCard(DungeonName::Dungeon_Ancient));
    ASSERT_TRUE(PlayUntil([&] { return Mng_Episode::IsEpisodeModeNow(); }, 5));
    EXPECT_EQ(music(), "");
    ASSERT_TRUE(session->PlayThroughEpisodes());
    // The episode's return to the battle brings the music back while the card is up.
    ASSERT_TRUE(PlayUntil([&] { return loader().IsShown(); }, 2));
    EXPECT_EQ(music(), bgm._bgmMain);
    TouchLoader();
    EXPECT_EQ(music(), bgm._bgmBoss);

    ASSERT_TRUE(FightStarts());
    wave().LeaveDungeon_N_HeadToField();
    ASSERT_TRUE(PlayUntil([&] { return loader().IsShown(); }, 5));
    EXPECT_EQ(music(), "");
    BackOnTheField();
    EXPECT_EQ(music(), bgm._bgmMain);

    // A second entry has no episode: the card alone stops the music until it is touched.
    ASSERT_TRUE(PressCard(DungeonName::Dungeon_Ancient));
    ASSERT_TRUE(PlayUntil([&] { return loader().IsShown() && loader().IsInteractive(); }, 5));
    EXPECT_EQ(music(), "");
    Tap(*loader()._btn_OK->Button());
    EXPECT_EQ(music(), bgm._bgmBoss);
}

TEST_F(DungeonFlow, LeavingTwiceOpensTheCardOnceAndTouchingItForTheSamePlaceOnlyClosesIt) {
    Enter(DungeonName::Dungeon_Ancient);
    ASSERT_TRUE(FightStarts());
    wave().LeaveDungeon_N_HeadToField();
    EXPECT_EQ(game().clock().timeScale, 0);
    // The second leave (an episode's callback, say) finds the card on its way home.
    game().SetTimeScale(1);
    wave().LeaveDungeon_N_HeadToField();
    EXPECT_EQ(game().clock().timeScale, 1);
    BackOnTheField();

    // A card asked for the place the player is in closes at the touch and changes nothing.
    loader().RequestDungeonLoader(DungeonName::Dungeon_Ancient);
    ASSERT_TRUE(PlayUntil([&] { return loader().IsShown() && loader().IsInteractive(); }, 5));
    wave().SetCurDungeon(DungeonName::Dungeon_Ancient);
    const int field = FieldWave::Instance()->CurWaveCount();
    Tap(*loader()._btn_OK->Button());
    EXPECT_FALSE(loader().IsShown());
    EXPECT_EQ(game().clock().timeScale, 1);
    EXPECT_EQ(FieldWave::Instance()->CurWaveCount(), field);
}

TEST_F(DungeonFlow, TheDarkTempleEndsTheStoryAfterTheShrineAndTheDarkLady) {
    for (DungeonName d : {DungeonName::Dungeon_Ancient, DungeonName::Dungeon_Wyvern, DungeonName::Dungeon_Fish,
                          DungeonName::Dungeon_Earth, DungeonName::Dungeon_Town})
        story().MarkIsFullWaveCleared(d);
    wallet().SetNumJewel(1000);
    EXPECT_FALSE(CardOf(DungeonName::Dungeon_Shrine)._myBtn->Interactable());
    EXPECT_EQ(CardOf(DungeonName::Dungeon_Shrine)._txt_Title->text, "? ? ? ?");

    // The skeleton dragon blows the hero out of the temple before the shrine is cleared.
    Enter(DungeonName::Dungeon_Dark);
    for (int w = 1; w <= 4; ++w) KillBossAndTakeReward();
    ASSERT_EQ(dungeon().CurWaveCount(), 5);
    BackOnTheField();
    EXPECT_TRUE(story().HasMetSkeletonDragonBefore());
    EXPECT_FALSE(story().IsFullWaveCleared(DungeonName::Dungeon_Dark));

    // The shrine opens; its first entry has no episode of its own.
    EXPECT_TRUE(CardOf(DungeonName::Dungeon_Shrine)._myBtn->Interactable());
    const int shown = episode().EpisodesShown(EpisodeType::Dungeon);
    ClearDungeon(DungeonName::Dungeon_Shrine);
    EXPECT_TRUE(story().HasEnteredBefore(DungeonName::Dungeon_Shrine));
    // Its last boss speaks when met (13) and when it dies (16); nothing opens the shrine.
    EXPECT_EQ(episode().EpisodesShown(EpisodeType::Dungeon), shown + 2);
    BackOnTheField();

    // Now the skeleton fights; the dark lady's first hit sends the hero home once more.
    Enter(DungeonName::Dungeon_Dark);
    for (int w = 1; w <= 5; ++w) KillBossAndTakeReward();
    ASSERT_TRUE(FightStarts());
    EXPECT_EQ(BossSkin(), CharSkinName::DarkLady);
    ASSERT_TRUE(PlayUntil([&] {
        session->PlayThroughEpisodes(60);
        return loader().DungeonToLoad() == DungeonName::Field;
    }, 30));
    EXPECT_TRUE(story().HasHitDarkLadyBefore());
    BackOnTheField();

    // The third visit ends it: the ending, then home, and the first clear is recorded once.
    Enter(DungeonName::Dungeon_Dark);
    for (int w = 1; w <= 6; ++w) KillBossAndTakeReward();
    EXPECT_TRUE(story().IsFullWaveCleared(DungeonName::Dungeon_Dark));
    ASSERT_TRUE(PlayUntil([&] { return Mng_Episode::IsEpisodeModeNow(); }, 5));
    EXPECT_EQ(episode().CurEpiType(), EpisodeType::Ending);
    const int endingBefore = episode().EpisodesShown(EpisodeType::Ending);
    BackOnTheField();
    EXPECT_EQ(episode().EpisodesShown(EpisodeType::Ending), endingBefore + 5);

    // A later clear goes home at once.
    Enter(DungeonName::Dungeon_Dark);
    for (int w = 1; w <= 6; ++w) KillBossAndTakeReward();
    ASSERT_TRUE(PlayUntil([&] { return loader().IsShown(); }, 5));
    EXPECT_EQ(episode().EpisodesShown(EpisodeType::Ending), endingBefore + 5);
}

std::string SavePath() {
    static const std::string path = [] {
        auto dir = std::filesystem::temp_directory_path() / ("ew_dungeon_save_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return (dir / "prefs.db").string();
    }();
    return path;
}

class DungeonClearSaved : public DungeonFlow {
protected:
    DungeonClearSaved() : DungeonFlow(OpenSqlitePrefStore(SavePath())) {}
    ~DungeonClearSaved() override { std::filesystem::remove_all(std::filesystem::path(SavePath()).parent_path()); }
};

TEST_F(DungeonClearSaved, AClearedDungeonStaysClearedInTheNextRun) {
    ClearDungeon(DungeonName::Dungeon_Ancient);
    BackOnTheField();
    session->PauseApp();
    session.reset();
    HeadlessSession::Options o;
    o.prefs = OpenSqlitePrefStore(SavePath());
    HeadlessSession next(std::move(o));
    next.Play(5);
    const StoryKeeper& keeper = next.game().Singleton<StoryKeeper>();
    EXPECT_TRUE(keeper.IsFullWaveCleared(DungeonName::Dungeon_Ancient));
    EXPECT_TRUE(keeper.HasEnteredBefore(DungeonName::Dungeon_Ancient));
    EXPECT_FALSE(keeper.IsFullWaveCleared(DungeonName::Dungeon_Wyvern));
    EXPECT_EQ(Mng_Wave::Instance()->CurDungeon(), DungeonName::Field);
}

}  // namespace
}  // namespace ew

namespace ew {
namespace {

// From the field through the arena's card and the loader into the arena,
// where the arena's menu waits; its leave button brings the player home.
TEST_F(DungeonFlow, TheArenaCardTakesThePlayerToTheArenaMenuAndItsLeaveButtonHome) {
    SetGrowBody(160);
    Enter(DungeonName::Arena);
    EXPECT_EQ(wave().CurBossTrial(), BossTrial::NotMetYet);
    EXPECT_EQ(Controller_BG::Instance()->CurWallpaper(), DBLocator::S_waveDB().GetPvpWallpaperName());
    ASSERT_TRUE(FMenu_Pvp::Instance());
    EXPECT_TRUE(FMenu_Pvp::Instance()->IsMenuShown());
    FMenu_Pvp::Instance()->OnPressed_BtnLeaveArena();
    TouchLoader();
    EXPECT_EQ(wave().CurDungeon(), DungeonName::Field);
    // Back home the arena's menu is gone: nothing of it lies over the field.
    EXPECT_FALSE(FMenu_Pvp::Instance()->IsMenuShown());
}

}  // namespace
}  // namespace ew
