/*
 * Runs a whole game in fixed steps with an automatic player at the controls, then reports what
 * happened. The constructor installs the game, the play methods advance it through StepFrame, and
 * Summarize copies figures from the live objects into a plain Summary, which ToJson and ToText
 * format without touching the game again. A failed installation leaves its reason in _startError,
 * and the play methods then run no frames.
 */
#include "game/HeadlessSession.h"

#include <chrono>
#include <fmt/format.h>

#include "ads/Mng_Ads.h"
#include "combat/CombatStats.h"
#include "combat/Mng_PlayerBreath.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "core/GameServicesIdentity.h"
#include "core/JsonText.h"
#include "core/Mng_Game.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "economy/ItemStats.h"
#include "economy/UserProperty.h"
#include "achievements/AchievementDrawer.h"
#include "arena/EloMC.h"
#include "arena/PvpInfoHandler.h"
#include "game/GameShell.h"
#include "game/Mng_Scn_Playground.h"
#include "online/CouponPopup.h"
#include "online/MyAzFunction.h"
#include "online/MyLeaderBoard.h"
#include "online/OnlineConfig.h"
#include "online/RemoteSetting.h"
#include "persistence/Loader.h"
#include "persistence/Saver.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "story/StoryKeeper.h"
#include "ui/FMenu_Achivement.h"
#include "waves/Mng_Wave.h"

namespace ew {

// The preferences, online setup and designer overrides go in before InstallEmberwing, because that
// call creates the managers and loads the first scene, which may already read them. The online
// flag is read only after the installer has run; without an installer the session does not touch
// it here.
HeadlessSession::HeadlessSession(Options o) : _game(o.seed), _player(o.player), _seed(o.seed) {
    if (o.prefs) _game.SetPrefStore(std::move(o.prefs));
    if (o.installOnline) {
        o.installOnline(_game);
        _online = _game.Singleton<OnlineConfig>().IsOnline();
    }
    _game.Singleton<DesignerOverrides>() = o.overrides;
    InstallEmberwing(_game, o.switches, &_startError);
}

// The order matters: the pacer and the automatic player act before the step, so what they prepare
// is there for the same frame. The other methods count 40 frames to a second, so kFixedStep must
// agree with that figure.
void HeadlessSession::StepFrame() {
    if (_online) _pacer.BeforeFrame(_game.http(), Game::kFixedStep);
    _player.BeforeFrame(_game, Game::kFixedStep);
    _game.Step(Game::kFixedStep);
    ++_framesPlayed;
}


// Steps until the episode manager reports combat mode, the time limit runs out, the game asks to
// quit or the start has failed. The result tells whether combat was reached, not whether time was
// left. If combat is already on, it returns true without playing a frame.
bool HeadlessSession::PlayThroughEpisodes(double maxPlaySeconds) {
    auto inCombat = [] {
        // The episode manager is created with the playground scene, so during the intro there may
        // be none, which counts as not in combat.
        auto* epi = Mng_Episode::Instance();
        return epi && epi->IsCombatMode();
    };
    const auto frames = static_cast<std::int64_t>(maxPlaySeconds * 40.0);
    for (std::int64_t i = 0; i < frames && !inCombat() && _startError.empty() && !_game.QuitRequested(); ++i) StepFrame();
    return inCombat();
}

// The pause is only queued, so one frame is stepped to let the game take it in. That frame counts
// as play time like any other, and the automatic player acts before it too.
void HeadlessSession::PauseApp() {
    if (!_startError.empty()) return;
    _game.input().QueueAppPause(true);
    StepFrame();
}

// May be called again and again: frames and wall time add up over the calls. Only time spent here
// goes into _wallSeconds, while frames stepped by the other methods also count as play time.
void HeadlessSession::Play(double playSeconds) {
    auto start = std::chrono::steady_clock::now();
    // Adding 0.5 rounds to the nearest frame: 0.29 s is 11.6 frames and plays 12, where plain
    // truncation would play 11. An hour is 144000 frames.
    const auto frames = static_cast<std::int64_t>(playSeconds * 40.0 + 0.5);
    // Both conditions are checked before each frame, so a quit request ends the run early and the
    // summary then shows fewer seconds than were asked for.
    for (std::int64_t i = 0; i < frames && !_game.QuitRequested() && _startError.empty(); ++i) StepFrame();
    _wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

namespace {
const char* ToString(RemoteSetting::LoadResult r) {
    switch (r) {
        case RemoteSetting::LoadResult::OK: return "OK";
        case RemoteSetting::LoadResult::Fail: return "Fail";
        case RemoteSetting::LoadResult::Obsolete: return "Obsolete";
        default: return "Not_Loaded_Yet";
    }
}
template <class Key>
int Total(const std::map<Key, int>& counts) {
    int n = 0;
    for (const auto& [key, count] : counts) n += count;
    return n;
}

std::string JsonKey(const std::string& name) { return JsonQuote(name); }
// JSON allows only strings as object keys, so a numeric code is put in quotes: 7 becomes "7". The
// overload lets JsonObject serve maps keyed by name and by code alike.
std::string JsonKey(int code) { return fmt::format("\"{}\"", code); }

// A count or score by name as one JSON object.
template <class Key, class Value>
std::string JsonObject(const std::map<Key, Value>& byKey) {
    std::string json = "{";
    // The text starts as a lone brace, so a size above 1 means an entry is already there and a
    // comma is due. An empty map gives {}, and the map's sorted keys keep the output order stable.
    for (const auto& [key, value] : byKey) json += fmt::format("{}{}:{}", json.size() > 1 ? "," : "", JsonKey(key), value);
    return json + "}";
}

// Counts by name for the text summary ("27 Berserker, 6 Bster_2_Coin"), or "none".
template <class Count>
std::string CountsText(const std::map<std::string, Count>& byName) {
    std::string text;
    for (const auto& [name, n] : byName) text += fmt::format("{}{} {}", text.empty() ? "" : ", ", n, name);
    return text.empty() ? std::string("none") : text;
}
}  // namespace

// Reads the state as it is now and changes nothing, so it can be taken repeatedly during a run, as
// the balance sweep does after each hour. Objects are looked up and tested for null first, since
// many exist only once the playground scene is built; where one is absent, its fields keep the
// defaults of Summary.
HeadlessSession::Summary HeadlessSession::Summarize() const {
    Summary s;
    s.frames = _framesPlayed;
    // Derived from the frame count, not from the game's clock: 144000 frames are 3600 s. The
    // clock's own time is reported beside it as gameSeconds.
    s.playSeconds = static_cast<double>(_framesPlayed) / 40.0;
    s.gameSeconds = _game.clock().time;
    s.wallSeconds = _wallSeconds;
    s.seed = _seed;
    s.scene = _game.ActiveSceneName();
    // Counted by the playground's timers, whether or not the saver accepted them.
    if (auto* pg = _game.FindObjectOfType<Mng_Scn_Playground>(true)) {
        s.localSaves = pg->AutoLocalSaves();
        s.cloudSaveRequests = pg->AutoCloudSaves();
    }
    if (auto* pb = _game.FindObjectOfType<Mng_PlayerBreath>(true)) s.breathsFired = pb->BreathsEmitted();
    if (auto* cs = _game.FindSingleton<CombatStats>()) {
        s.kills = cs->kills;
        s.hits = cs->hits;
        s.damageDealt = cs->damageDealt;
        s.bossesKilled = cs->bossesKilled;
        s.bossesFailed = cs->bossesFailed;
        s.berserkerEntries = cs->berserkerEntries;
        s.heroTimes = cs->heroTimes;
        s.dungeonsEntered = cs->dungeonsEntered;
        s.dungeonRetries = cs->dungeonRetries;
        s.arenaWins = cs->arenaWins;
        s.arenaLosses = cs->arenaLosses;
        // Not a counter of its own but the sum of decided battles: 3 wins and 2 losses give 5.
        s.arenaBattles = cs->arenaWins + cs->arenaLosses;
    }
    if (auto* is = _game.FindSingleton<ItemStats>()) {
        for (const auto& [item, n] : is->used) s.itemsUsed[ToString(item)] = n;
        s.itemsBought = is->bought;
    }
    // The player can exist before it has a skin, so both are tested; currentSkin is left alone
    // until then.
    if (auto* player = _game.FindObjectOfType<Player>(true); player && player->curDraInfo())
        s.currentSkin = ToString(player->curDraInfo()->TheSkinName());
    if (auto* w = _game.FindObjectOfType<Mng_Wave>(true)) {
        s.wave = w->CurFieldWaveCount();
        s.dungeon = ToString(w->CurDungeon());
        s.place = s.dungeon;
    }
    // Names are added in the order of kStoryDungeons, and only for dungeons whose waves are all
    // cleared. Entering or partly clearing one does not list it.
    if (auto* story = _game.FindSingleton<StoryKeeper>())
        for (DungeonName d : kStoryDungeons)
            if (story->IsFullWaveCleared(d)) s.dungeonsCleared.push_back(ToString(d));
    if (auto* t = _game.FindObjectOfType<Mng_Tutorial>(true)) {
        // Hard mode is read from the tutorial goal for moving to it, not from the wave manager.
        s.hardMode = t->IsTutCompleted(Tut_Goal::MoveToHardMode);
        s.tutorialGoalsCompleted = t->NumCompletedGoals();
    }
    if (auto* epi = _game.FindObjectOfType<Mng_Episode>(true)) {
        // Walks the enum by number, so it relies on the types from Prologue to GetSkin having
        // consecutive values; a type added after GetSkin would not be reported. Types never shown
        // are left out of the map instead of being listed with 0.
        for (int t = static_cast<int>(EpisodeType::Prologue); t <= static_cast<int>(EpisodeType::GetSkin); ++t)
            if (int n = epi->EpisodesShown(static_cast<EpisodeType>(t)); n > 0) s.episodesShown[ToString(static_cast<EpisodeType>(t))] = n;
        s.evolutions = epi->EpisodesShown(EpisodeType::Evolution);
    }
    // Taps, like the random soul pieces, gold pig taps and claimed achievements below, come from
    // the automatic player's own counts, not from the game's objects.
    s.taps = _player.TapsQueued();
    if (auto* up = _game.FindObjectOfType<UserProperty>(true)) {
        s.coins = up->NumCoin();
        s.jewels = up->NumJewel();
        s.battleCoins = up->NumBattleCoin();
        s.soulPieces = up->TotalSoulPiecesHeld();
        s.ownedSkins = up->NumOwnedSkins();
        // The list of pets comes from the unit table, and the player's property is asked about
        // each one, so the count needs both. Without the table, petsOwned is left as it was.
        if (auto* db = DBLocator::Instance())
            for (const UnitInfo& pet : db->S_unitDB().PetInfos()) s.petsOwned += up->IsOwned(pet.TheSkinName()) ? 1 : 0;
    }
    if (auto* pet = _game.FindObjectOfType<Pet>(true); pet && pet->CurUnitInfo())
        s.currentPet = ToString(pet->CurUnitInfo()->TheSkinName());
    s.randomSoulPiecesBought = _player.RandomSoulPiecesBought();
    s.goldPigTaps = _player.GoldPigTaps();
    s.achievementsClaimed = _player.AchievementsClaimed();
    if (auto* menu = _game.FindObjectOfType<FMenu_Achivement>(true))
        for (const AchievementDrawer* card : menu->Cards()) s.achievementLevels += card->CurAchvmntLvl();
    if (auto* skills = _game.FindObjectOfType<Mng_PlayerSkill>(true)) {
        s.growbodyLevel = skills->Controller().GetCurSkillLvl(SkillName::GrowBody);
        s.attackPoint = skills->Controller().M_statMonitor().attackPoint;
    }
    // A loaded save container is what marks a resumed game. The start wave is taken from that
    // container, so it stays apart from s.wave, which is the field wave reached by now.
    if (auto* mng = _game.FindObjectOfType<Mng_Game>(true); mng && mng->M_loader().ContainerLoaded()) {
        s.resumed = true;
        s.startWave = Loader::StartWaveOf(*mng->M_loader().ContainerLoaded());
    }
    if (auto* mng = _game.FindObjectOfType<Mng_Game>(true)) {
        s.saveFailures = mng->M_saver().FlushFailures();
        s.lastSaveFailed = mng->M_saver().LastFlushFailed();
    }
    if (auto* id = _game.FindSingleton<GameServicesIdentity>()) {
        s.signedIn = id->isConnected;
        s.accountId = id->playerId;
    }
    s.signInCode = _game.gameServices().SignInCode();
    if (auto* rs = _game.FindObjectOfType<RemoteSetting>(true)) s.settingResult = ToString(rs->M_LoadResult());
    // The matchmaker is checked before M_eloMC is used, as the handler can exist without one; the
    // rank then keeps its default.
    if (auto* h = _game.FindObjectOfType<PvpInfoHandler>(true); h && h->HasMatchmaker()) s.arenaRank = h->M_eloMC().LastOpponentRank();
    if (auto* boards = _game.FindSingleton<MyLeaderBoard>())
        for (const auto& [board, score] : boards->TakenScores()) s.leaderboardScores[board] = score;
    if (auto* az = _game.FindObjectOfType<MyAzFunction>(true)) {
        s.gatewayRequests = az->RequestsByOpcode();
        s.gatewayFailures = az->Failures();
    }
    if (auto* coupons = _game.FindObjectOfType<CouponPopup>(true)) s.couponsRedeemed = coupons->CouponsRedeemed();
    if (auto* ads = _game.FindObjectOfType<Mng_Ads>(true)) {
        s.adsWatched = ads->Rewards().count;
        s.adRewardCoins = ads->Rewards().coins;
        s.adRewardJewels = ads->Rewards().jewels;
        for (const auto& [item, n] : ads->Rewards().items) s.adRewardItems[ToString(item)] = n;
    }
    return s;
}

// Writes the summary as one JSON object on a single line. The format string and the arguments
// match purely by position, so a new field must be added at the same place in both. Doubled braces
// stand for literal ones.
std::string HeadlessSession::Summary::ToJson() const {
    std::string cleared = "[";
    // The array is built as finished JSON, with each name quoted here, so it is passed below
    // without JsonQuote. With no dungeon cleared it is [].
    for (const auto& name : dungeonsCleared) cleared += fmt::format("{}{}", cleared.size() > 1 ? "," : "", JsonQuote(name));
    cleared += "]";
    return fmt::format(
        "{{\"play_seconds\":{:.3f},\"game_seconds\":{:.3f},\"frames\":{},\"wall_seconds\":{:.6f},"
        "\"local_saves\":{},\"cloud_save_requests\":{},\"seed\":{},\"scene\":{},\"kills\":{},"
        "\"breaths_fired\":{},\"hits\":{},\"damage_dealt\":{},\"taps\":{},\"wave\":{},\"hard_mode\":{},"
        "\"bosses_killed\":{},\"bosses_failed\":{},\"dungeon\":{},\"place\":{},\"dungeons_entered\":{},"
        "\"dungeons_cleared\":{},\"dungeon_retries\":{},\"coins\":{},\"jewels\":{},\"battle_coins\":{},"
        "\"soul_pieces\":{},\"owned_skins\":{},\"current_skin\":{},\"pets_owned\":{},\"current_pet\":{},"
        "\"random_soulpieces_bought\":{},\"gold_pig_taps\":{},\"growbody_level\":{},\"attack_point\":{},"
        "\"berserker_entries\":{},\"hero_times\":{},\"items_used\":{},\"items_bought\":{},"
        "\"episodes_shown\":{},\"evolutions\":{},\"tutorial_goals_completed\":{},"
        "\"resumed\":{},\"start_wave\":{},\"save_failures\":{},\"last_save_failed\":{},"
        "\"signed_in\":{},\"account_id\":{},\"setting_result\":{},\"gateway_requests\":{},\"gateway_failures\":{},"
        "\"arena_battles\":{},\"arena_wins\":{},\"arena_losses\":{},\"arena_rank\":{},\"coupons_redeemed\":{},\"leaderboard_scores\":{},"
        "\"achievements_claimed\":{},\"achievement_levels\":{},"
        "\"ads_watched\":{},\"ad_rewards\":{{\"count\":{},\"jewels\":{},\"coins\":{},\"items\":{}}}}}",
        playSeconds, gameSeconds, frames, wallSeconds, localSaves, cloudSaveRequests, seed, JsonQuote(scene), kills,
        breathsFired, hits, damageDealt, taps, wave, hardMode ? "true" : "false", bossesKilled, bossesFailed,
        JsonQuote(dungeon), JsonQuote(place), dungeonsEntered, cleared, dungeonRetries, coins, jewels, battleCoins,
        soulPieces, ownedSkins, JsonQuote(currentSkin), petsOwned, JsonQuote(currentPet), randomSoulPiecesBought,
        goldPigTaps, growbodyLevel, attackPoint, berserkerEntries, heroTimes, JsonObject(itemsUsed), itemsBought,
        JsonObject(episodesShown), evolutions, tutorialGoalsCompleted,
        resumed ? "true" : "false", startWave, saveFailures, lastSaveFailed ? "true" : "false",
        signedIn ? "true" : "false", JsonQuote(accountId), JsonQuote(settingResult), JsonObject(gatewayRequests),
        gatewayFailures, arenaBattles, arenaWins, arenaLosses, arenaRank, couponsRedeemed, JsonObject(leaderboardScores),
        achievementsClaimed, achievementLevels, adsWatched, adsWatched, adRewardJewels, adRewardCoins,
        JsonObject(adRewardItems));
}


// The same figures laid out for a reader, with words such as "none" in place of empty lists. Some
// are condensed: episodes and gateway requests appear as totals, where ToJson gives them by type
// and opcode. The sign-in code appears only here.
std::string HeadlessSession::Summary::ToText() const {
    std::string clearedText;
    for (const auto& name : dungeonsCleared) clearedText += (clearedText.empty() ? "" : ", ") + name;
    if (clearedText.empty()) clearedText = "none";
    // Game seconds per wall second: 3600 in 1.5 s is 2400. Before Play has run the wall time may
    // be 0, and the speed is then given as 0 instead of dividing by it.
    double speed = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    std::string boardsText;
    for (const auto& [name, score] : leaderboardScores) boardsText += fmt::format("{}{} {}", boardsText.empty() ? "" : ", ", name, score);
    if (boardsText.empty()) boardsText = "no score taken";
    // Arguments follow the placeholders by position here too. The start and online lines each take
    // one ready-made text, chosen by whether a save was resumed and whether the player is signed
    // in; signed out, only the setting result is shown.
    return fmt::format(
        "Emberwing headless run\n"
        "  scene               {}\n"
        "  play time           {:.1f} s ({} frames)\n"
        "  game clock          {:.1f} s\n"
        "  wall time           {:.3f} s ({:.0f} game s per wall s)\n"
        "  automatic saves     {} local, {} cloud requests\n"
        "  combat              {} breaths ({} taps), {} hits, {} damage, {} kills\n"
        "  field               wave {} ({}), bosses {} killed / {} failed, in {}\n"
        "  dungeons            {} entered, {} retries, cleared: {}; now in {}\n"
        "  arena               {} battles, {} won, {} lost; last opponent asked at rank {}\n"
        "  achievements        {} levels claimed, {} levels shown\n"
        "  wallet              {} coins, {} jewels, {} battle coins\n"
        "  collection          {} soul pieces, {} skins owned, now {}; {} pets owned, with {}\n"
        "  jewel spending      {} random soul pieces bought; {} gold pig taps\n"
        "  berserker           {} entries, {} hero times\n"
        "  items               {} used, {} bought\n"
        "  story               {} episodes shown, {} evolutions, {} tutorial goals\n"
        "  start               {}\n"
        "  seed                {}\n"
        "  online              {}\n"
        "  coupons             {} redeemed\n"
        "  leaderboards        {}\n"
        "  rewarded videos     {} watched to the end: {} jewels, {} coins, items: {}\n",
        scene, playSeconds, frames, gameSeconds, wallSeconds, speed, localSaves, cloudSaveRequests, breathsFired, taps, hits, damageDealt, kills, wave,
        hardMode ? "hard mode" : "normal", bossesKilled, bossesFailed, dungeon,
        dungeonsEntered, dungeonRetries, clearedText, place, arenaBattles, arenaWins, arenaLosses, arenaRank,
        achievementsClaimed, achievementLevels,
        coins, jewels, battleCoins, soulPieces, ownedSkins, currentSkin, petsOwned, currentPet, randomSoulPiecesBought,
        goldPigTaps, berserkerEntries, heroTimes, CountsText(itemsUsed), itemsBought,
        Total(episodesShown), evolutions, tutorialGoalsCompleted, resumed ? fmt::format("resumed at wave {}", startWave) : std::string("new game"), seed,
        signedIn ? fmt::format("signed in as {} (sign-in code {}), setting {}, {} gateway requests, {} failed", accountId,
                               signInCode.empty() ? "none" : signInCode, settingResult, Total(gatewayRequests), gatewayFailures)
                 : fmt::format("not signed in, setting {}", settingResult),
        couponsRedeemed, boardsText, adsWatched, adRewardJewels, adRewardCoins, CountsText(adRewardItems));
}

}  // namespace ew
