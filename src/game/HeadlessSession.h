#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BuildConfig.h"
#include "core/DesignerOverrides.h"
#include "game/AutoPlayer.h"
#include "platform/Game.h"

namespace ew {

// One headless run of the whole game at fixed 1/40 s frames, as fast as the
// CPU allows: the balance simulator, the tests of whole flows and benchmarks.
class HeadlessSession {
public:
    struct Options {
        std::uint64_t seed = 1;
        BuildSwitches switches = BuildSwitches::FromBuild();
        AutoPlayer::Options player;
        std::unique_ptr<PrefStore> prefs;  // memory store when empty
        DesignerOverrides overrides;
        // Puts the network and the game-services account in place (the app's
        // backends) once the preference store is; none plays offline.
        std::function<void(Game&)> installOnline;
    };
    struct Summary {
        double playSeconds = 0, gameSeconds = 0, wallSeconds = 0;
        std::int64_t frames = 0;
        int localSaves = 0, cloudSaveRequests = 0;
        std::int64_t kills = 0, breathsFired = 0, taps = 0, hits = 0, damageDealt = 0;
        int wave = 0;
        bool hardMode = false;
        std::int64_t bossesKilled = 0, bossesFailed = 0;
        std::int64_t coins = 0, jewels = 0, battleCoins = 0;
        int soulPieces = 0, ownedSkins = 0;
        std::string currentSkin;  // the dragon the player is now
        int petsOwned = 0;
        std::string currentPet = "None";  // the pet beside the dragon
        std::int64_t randomSoulPiecesBought = 0, goldPigTaps = 0;
        std::map<std::string, int> episodesShown;  // by episode type, each page set put on the board
        int evolutions = 0;  // evolution episodes: the dragon turned into a new skin
        int tutorialGoalsCompleted = 0;
        std::int64_t berserkerEntries = 0, heroTimes = 0;
        std::map<std::string, std::int64_t> itemsUsed;  // by item name
        std::int64_t itemsBought = 0;
        int growbodyLevel = 0;
        std::int64_t attackPoint = 0;  // the skill block's
        bool resumed = false;  // a saved record was loaded at start
        int startWave = 1;     // the field wave the run resumed at
        std::string dungeon;
        std::string place;  // where the player is: the field, or a dungeon (the same name as `dungeon`)
        std::int64_t dungeonsEntered = 0, dungeonRetries = 0;
        std::vector<std::string> dungeonsCleared;  // story dungeons fully cleared, in DungeonName order
        std::uint64_t seed = 0;
        std::string scene;
        // Flushes to storage that failed, and whether the newest did: a run
        // whose last save did not reach the file has lost progress.
        int saveFailures = 0;
        bool lastSaveFailed = false;
        // Online: how the sign-in and the setting fetch ended, and what went
        // to the gateway (requests by opcode; failed replies).
        bool signedIn = false;
        std::string accountId, signInCode;  // the code only in the text summary
        std::string settingResult = "Not_Loaded_Yet";
        std::map<int, int> gatewayRequests;
        int gatewayFailures = 0;
        // The arena: battles fought, how they ended, the rank of the last opponent asked for.
        std::int64_t arenaBattles = 0, arenaWins = 0, arenaLosses = 0;
        int arenaRank = 0;
        // Coupons the dialog paid out in this run.
        int couponsRedeemed = 0;
        // The score each leaderboard last took this run, by the board's
        // constant; a board that took none is left out.
        std::map<std::string, std::int64_t> leaderboardScores;
        // Achievement levels the simulated player claimed, and the levels all cards show.
        std::int64_t achievementsClaimed = 0;
        int achievementLevels = 0;
        // Videos watched to the end, and what their rewards held.
        std::int64_t adsWatched = 0, adRewardCoins = 0, adRewardJewels = 0;
        std::map<std::string, int> adRewardItems;  // by item name
        std::string ToJson() const;
        std::string ToText() const;
    };

    explicit HeadlessSession(Options options);
    Game& game() { return _game; }
    // Empty when the game started; otherwise why it refused to.
    const std::string& StartError() const { return _startError; }

    // Plays `playSeconds` more of play time (frames / 40, so a run ends even
    // while the game clock stands still). Stops early if the game quits.
    void Play(double playSeconds);
    void StepFrame();
    // Plays while an episode holds the screen (the simulated player reads it),
    // at most `maxPlaySeconds`; true when the battle is on again.
    bool PlayThroughEpisodes(double maxPlaySeconds = 900);
    // Leaves the app as a player does: the game is sent to the background,
    // which saves and flushes, and one frame runs to carry it out.
    void PauseApp();
    Summary Summarize() const;

private:
    Game _game;
    AutoPlayer _player;
    std::uint64_t _seed;
    std::string _startError;
    std::int64_t _framesPlayed = 0;
    bool _online = false;
    NetworkPacer _pacer;
    double _wallSeconds = 0;
};

}  // namespace ew
