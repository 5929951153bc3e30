#pragma once
// The requests the game's lower subsystems raise and its higher ones answer
// (see platform/Request.h). Who answers is written beside each one; where
// nobody answers, the raiser carries on as it would without that subsystem.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ObservableState.h"
#include "data/DropResult.h"
#include "data/Enums.h"
#include "data/RewardBox.h"
#include "platform/Request.h"
#include "savedata/PvpPacket.h"

namespace ew {

class Game;
// Defined with the gateway client; named here so the saver can answer the
// device-change upload without the kernel knowing the gateway.
enum class DCSaveResult;

// Where the player fights, for those under combat that show or hide by it.
struct BattlePlace {
    DungeonName dungeon = DungeonName::Field;
    BossTrial bossTrial = BossTrial::NotMetYet;
    int fieldWaveCount = 1;
};

// The first player of a competition, for the dungeon loader's card.
struct TopPlayerLine {
    std::string competitionName;
    std::string alias;
    CharSkinName skin = CharSkinName::Unknown;
};

struct GameRequests {
    static GameRequests& Instance();
    static GameRequests& Of(Game& game);

    // ---- boards (the playground's UI answers) ----
    // A one-button reward board; the wallet answers when no board is there and
    // hands the reward out at once.
    Request<void(const std::string& text, const RewardBox& reward)> rewardBoard;
    // The same board, with a step taken right after its reward has been
    // handed out (the wallet's fallback takes it at once).
    Request<void(const std::string& text, const RewardBox& reward, std::function<void()> afterHandout)> rewardBoardThen;
    // The board of a watched video's reward, without the idle timer; the
    // wallet answers when no board is there and hands the reward out at once.
    Request<void(const std::string& text, const RewardBox& reward)> adsRewardBoard;
    // The boss reward board for a drop that is handed out through it.
    Request<void(const DropResult& drop)> bossReward;
    Request<void()> notEnoughJewel;
    // A text with one button; the callback may be empty.
    Request<void(const std::string& text, std::function<void()> onOk)> oneButtonBoard;
    // A short notice that closes by itself, with or without an OK button (the
    // no-callback board answers).
    Request<void(const std::string& text, bool withButton)> noticeBoard;
    // The loading blocker covers the whole screen while a device change uploads.
    Request<void(bool locked)> loadingBlocker;
    // A question with two buttons; either callback may be empty.
    Request<void(const std::string& text, std::function<void()> onYes, std::function<void()> onNo)> twoButtonBoard;
    // The big warning text over the battlefield ("패 배" on a lost boss).
    Request<void(const std::string& text)> warning;
    // A dungeon wave's welcome line on the dungeon board.
    Request<void(DungeonName dungeon, int waveCount)> dungeonBoard;

    // ---- the dungeon loader answers ----
    // The place the loader was last asked to take the player to (Unknown before the first).
    Request<DungeonName()> dungeonLoaderTarget;

    // ---- the floating-menu controller answers ----
    // Closes the open floating menu; true when that changed what is on screen
    // (false with no menu open, or when the arena's menu comes straight back).
    Request<bool()> dismissFloatMenu;

    // ---- the wave director answers ----
    Request<void()> tutorialEnemy;
    Request<void()> veryFirstFieldWave;
    Request<BattlePlace()> battlePlace;

    // ---- the player's dragon answers ----
    Request<void(CharSkinName skin)> playerSkin;
    Request<int()> playerGrowBodyLevel;
    // The skin the dragon shows now, and its effects in the words of the
    // socket description: an evolution episode announces them.
    Request<CharSkinName()> playerCurSkin;
    Request<std::string()> playerSkinSocketDesc;
    // The dragon is blown back by the skeleton dragon's breath in an episode.
    Request<void()> playerBlownBySkeleton;
    // An episode is drawn in front of the dragon's usual place: its sprites
    // come forward while the board is up and go back with the battle.
    Request<void(bool toFront)> playerSpritesToFront;
    // The new skin takes the middle of the stage for its evolution, and goes
    // back to the dragon's place when the reader has seen it.
    Request<void()> playerEvolutionAnim;
    Request<void()> playerFinishEvolutionAnim;
    // The ending leaves the stage without the dragon and its pet.
    Request<void()> playerHide;
    // Seconds of game time the sleeping dragon has slept; none while it is awake.
    Request<std::optional<double>()> draSleepSeconds;

    // ---- the audio player answers (core/Sound.h raises most of these) ----
    // The typing sound while an episode page is typed out.
    Request<void(bool on)> keyboardTyping;
    // The background music stops for an episode and continues after it.
    Request<void(bool on)> backgroundMusic;
    // The main track, unless it already plays.
    Request<void()> mainMusic;
    // A clip of the audio table on a free effect source.
    Request<void(const std::string& clip)> soundOnce;
    Request<void()> normalBreathSound;
    Request<void()> hitSound;

    // ---- the run's owners answer ----
    // The skill owner's GrowBody level, also before the playground exists.
    Request<int()> growBodyLevel;
    // A pick-pocket steal from the wallet.
    Request<void()> stealCoin;

    // ---- the achievement menu answers ----
    // The title the card following that quantity shows now; none without such a card.
    Request<std::string(ObservableState followed)> achievementTitle;

    // ---- the leaderboards answer ----
    // The top player of the general competition, or of the arena's.
    Request<TopPlayerLine(bool arena)> topPlayer;
    // ---- the leaderboard screen answers ----
    // Shows the boards' first rows over the battle screen.
    Request<void()> leaderboardScreen;

    // ---- the arena's views answer (the blocker, the record list) ----
    // The blocker covers the screen while an opponent is fetched and built.
    Request<bool()> arenaBlockerShowing;
    Request<void(const std::string& text, bool showRetry)> arenaBlockerText;
    Request<void()> arenaBlockerHide;
    // A finished battle goes to the front of the record list, which is saved.
    Request<void(bool didWin, const PvpPacket& opponent)> arenaRecordBattle;
    // The current or last battle was started from the record list.
    Request<bool()> arenaWasRevengeBattle;
    // The name tags over the two dragons during a battle; empty names hide them.
    Request<void(const std::string& playerName, const std::string& enemyName)> arenaNameTags;
    // The arena's floating menu comes (back) up.
    Request<void()> arenaMenu;

    // ---- the arena wave answers (the wave director forwards to it) ----
    Request<void()> arenaEnter;
    Request<void(const std::string& enemyBriefInfo)> arenaRequestEnemy;
    Request<void(BossTrial trialResult)> arenaEnemyDieOrLeave;
    Request<void()> arenaGettingReward;
    Request<void()> arenaStop;

    // ---- the saver answers (the top floor installs it) ----
    // The device-change upload of a fresh save; `done` always runs, at once
    // for a refusal. True when a request went out.
    Request<bool(std::function<void(DCSaveResult)> done)> deviceChangeSave;
    // The document the next start loads first (a customer-service code).
    Request<void(const std::string& documentId)> documentToLoadNextStart;

    // ---- the remote setting answers (the online client; nobody yet) ----
    // The operators' live announcements, as the setting file wrote them.
    Request<std::vector<std::string>()> liveAnnouncements;
    // The setting server said this build is older than it still allows.
    Request<bool()> isGameVersionObsolete;
};

}  // namespace ew
