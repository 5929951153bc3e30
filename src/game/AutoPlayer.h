#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "data/Enums.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// Stands in for the player's fingers and eyes in headless runs and demos: it
// presses what a player would press, through the same inputs a player uses.
class AutoPlayer {
public:
    struct Options {
        double tapsPerSecond = 0;  // touches on the battlefield
        double bossRecallDelay = 30;  // game seconds after a lost boss before calling it again
        bool autoUpgrade = false;  // once per game second, buy the cheapest affordable upgrade
        // Twice a game second, use the potions through their quick buttons (or
        // let automatic use do it once the player holds an aid), switch the
        // aids on, and buy items with rubies when it makes sense.
        bool useItems = false;
        // Real seconds a playing player (one that taps or upgrades) looks at a
        // popup before answering it.
        double popupAnswerDelay = 1.2;
        // Real seconds a player reads a finished episode page before touching
        // the board for the next one.
        double readerSeconds = 1.5;
        // Now and then, look at the adventure menu and go into the next story
        // dungeon once the damage seen on the field says its first boss falls
        // in time; answer the retry question after a lost dungeon battle.
        bool enterDungeons = false;
        // Buys a random soul piece in the jewel store whenever it holds the
        // price and the machine is open to it (GrowBody 150 on).
        bool spendJewels = false;
        // Every this many seconds of play (0: never), a player who can pay
        // the fee goes into the arena, fights one battle and comes back.
        double arenaEvery = 0;
        // Opens the free-jewel menu every `adLookEvery` seconds of play and
        // watches its rewarded video to the end whenever one is there.
        bool watchAds = false;
        double adLookEvery = 300;
    };
    AutoPlayer() = default;
    explicit AutoPlayer(Options o) : _options(o) {}

    // Called before each frame with the length of the frame about to run.
    void BeforeFrame(Game& game, float frameSeconds);
    std::int64_t TapsQueued() const { return _tapsQueued; }
    std::int64_t UpgradesPressed() const { return _upgradesPressed; }
    std::int64_t PopupsAnswered() const { return _popupsAnswered; }
    std::int64_t ItemTouches() const { return _itemTouches; }
    std::int64_t PagesRead() const { return _pagesRead; }
    std::int64_t RandomSoulPiecesBought() const { return _randomSoulPiecesBought; }
    std::int64_t GoldPigTaps() const { return _goldPigTaps; }
    std::int64_t PetsBought() const { return _petsBought; }
    // Achievement levels claimed with the cards' reward buttons.
    std::int64_t AchievementsClaimed() const { return _achievementsClaimed; }
    // Damage per game second over the last minute of fighting on the field; 0 until a minute is seen.
    double FieldDamagePerSecond() const;

private:
    void PressCheapestUpgrade(Game& game);
    void AnswerPopups(Game& game);
    // True while an episode holds the screen: the player reads, and does nothing else.
    bool ReadEpisode(Game& game);
    void UseItems(Game& game);
    void UseFromMenu(ItemName name);
    void BuyItems();
    void BuyRandomSoulPiece(Game& game);
    // A player without a pet buys the cheapest one on sale once it can pay for it.
    bool BuyFirstPet(Game& game);
    // Wears the best dragon it owns and takes the best pet along, through the catalogue.
    void WearBestOwned(Game& game);
    // The gold pig's touch area while it runs and shows; none otherwise.
    static UIButton* GoldPigTarget();
    // The popup answer a player sees, and with dungeons on, the loader card and the retry question.
    UIButton* Answer(Game& game);
    UIButton* DungeonAnswer();
    void WatchFieldDamage(Game& game);
    void LookForDungeon(Game& game);
    void VisitArena(Game& game);
    // Now and then the player looks at the ranking menu through its bar button, and closes it again.
    void VisitRankMenu(Game& game);
    void ClaimAchievements(Game& game);
    void WatchAd(Game& game);
    std::optional<DungeonName> PressAdventureCard(Game& game, const std::vector<DungeonName>& wanted);
    // Whether the damage seen on the field empties a boss of this many hit points on its clock.
    bool StrongEnoughFor(std::int64_t bossHP) const;

    Options _options;
    double _nextUpgradeAt = -1;
    double _nextItemLookAt = -1;
    std::int64_t _itemTouches = 0;
    std::int64_t _upgradesPressed = 0;
    double _tapDebt = 0;
    double _grindingSince = -1;
    std::int64_t _tapsQueued = 0;
    Ref<UIButton> _popupAnswer;  // the answer being read, and since when
    double _popupSeenAt = 0;
    std::int64_t _popupsAnswered = 0;
    double _pageDoneAt = -1;  // real time the page on the board was seen complete
    std::int64_t _pagesRead = 0;
    std::int64_t _randomSoulPiecesBought = 0;
    std::int64_t _goldPigTaps = 0;
    double _nextStoreLookAt = -1;
    double _nextCatalogueLookAt = -1;
    std::int64_t _petsBought = 0;
    double _nextAchievementLookAt = -1;
    std::int64_t _achievementsClaimed = 0;
    double _nextAdLookAt = -1;
    // Field fighting time and damage, counted only while the battle on the field is on.
    struct DamageSample {
        double fieldSeconds;
        std::int64_t damage;
    };
    std::deque<DamageSample> _fieldDamage;
    double _fieldSeconds = 0;
    std::int64_t _fieldDamageTotal = 0;
    double _lastSeenTime = -1;
    std::int64_t _lastSeenDamage = 0;
    bool _wasFightingOnField = false;
    double _nextDungeonLookAt = -1;
    double _nextArenaAt = -1, _nextArenaLookAt = -1, _blockerSince = -1;
    bool _arenaFought = false;
    double _nextRankLookAt = -1, _rankMenuOpenedAt = -1;
    std::map<DungeonName, double> _dpsAtEntry;  // what the player had when it last went in
};

}  // namespace ew
