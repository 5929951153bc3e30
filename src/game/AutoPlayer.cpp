#include "game/AutoPlayer.h"

#include "achievements/AchievementDrawer.h"
#include "ads/Mng_Ads.h"
#include "combat/CombatStats.h"
#include "combat/EachSkillStatus.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/SkillController.h"
#include "core/UILocator.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitInfo.h"
#include "data/WaveDB.h"
#include "economy/GoldPig.h"
#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "game/Mng_Scn_Intro.h"
#include "platform/UI.h"
#include "story/Controller_EpiText.h"
#include "story/Mng_Episode.h"
#include "story/StoryKeeper.h"
#include "ui/AdventureContent.h"
#include "ui/AutoUse.h"
#include "ui/BossCall.h"
#include "ui/BossRewardPopup.h"
#include "ui/BtnHelper_Cata.h"
#include "ui/Btn_EachItem.h"
#include "ui/Btn_EachSkill.h"
#include "ui/Btn_Galaxy.h"
#include "ui/Btn_ToDG.h"
#include "ui/CharacterCard.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/Blocker.h"
#include "ui/DungeonLoader.h"
#include "ui/FMenu_Pvp.h"
#include "ui/EachCataSlot.h"
#include "ui/FMenu_Achivement.h"
#include "ui/FMenu_Catalogue.h"
#include "ui/FMenu_Dungeon.h"
#include "ui/FMenu_Item.h"
#include "ui/FMenu_StoreJewel.h"
#include "ui/FMenu_StorePet.h"
#include "ui/FMenu_Upgrade.h"
#include "ui/HUD_Achvmnt.h"
#include "ui/FMenu_WatchADs.h"
#include "ui/HUD_FloatMenuButton.h"
#include "ui/HUD_Menu.h"
#include "ui/NoCallbackPopup.h"
#include "ui/NotEnoughJewelPopup.h"
#include "ui/QuickBtn.h"
#include "ui/RateUsPopup.h"
#include "ui/RewardPopup.h"
#include "ui/TextOnlyPopupSelector.h"
#include "waves/DungeonWave.h"
#include "waves/Mng_Wave.h"

namespace ew {

namespace {
constexpr int kJewelReserve = 10;  // rubies a player keeps back from potions for a retry or an entry
constexpr double kDungeonLookSeconds = 5;  // game seconds between looks at the adventure menu
constexpr double kStoreLookSeconds = 5;    // and at the jewel store
constexpr double kRankLookSeconds = 600;   // and at the ranking menu, after its first look
constexpr double kRankReadSeconds = 3;     // real seconds the ranking menu stays open
constexpr double kCatalogueLookSeconds = 5;  // and at the catalogue
constexpr double kDamageWindow = 60;       // game seconds of field fighting the damage rate is taken over
constexpr double kBossClock = 30;          // every dungeon boss fights against this clock
constexpr double kStrengthMargin = 1.2;    // how much more than the boss's hit points the player wants to deal
constexpr double kGrowthBeforeReturn = 1.5;  // the damage rate a dungeon left uncleared asks for before the next try

// Whether a look that comes round every `every` game seconds is due; when it is, the next one is set.
bool Due(double now, double& nextAt, double every) {
    if (now < nextAt) return false;
    nextAt = now + every;
    return true;
}

// Between arena battles the arena's menu covers the battlefield and the quick buttons.
bool ArenaMenuCovers() {
    auto* wave = Mng_Wave::Instance();
    return wave && wave->CurDungeon() == DungeonName::Arena && wave->CurBossTrial() != BossTrial::InCombat_Special;
}
}  // namespace

void AutoPlayer::BeforeFrame(Game& game, float frameSeconds) {
    if (game.ActiveSceneBuildIndex() == 0) {
        // Start as soon as the intro offers it.
        if (auto* intro = Mng_Scn_Intro::Instance(); intro && intro->_screenBtn && intro->_screenBtn->interactable &&
                                                     intro->_screenBtn->Shown())
            game.input().QueueTouch(intro->_screenBtn->CanvasRect().Center());
        // A new player reads the terms and agrees.
        if (auto* intro = Mng_Scn_Intro::Instance(); intro && intro->_btnAgree && intro->_btnAgree->Shown())
            game.input().QueueTouch(intro->_btnAgree->CanvasRect().Center());
        return;
    }
    if (_options.enterDungeons) WatchFieldDamage(game);
    if (ReadEpisode(game)) return;
    // A video fills the screen: the player watches it and presses nothing else.
    if (auto* ads = Mng_Ads::Instance(); _options.watchAds && ads && ads->IsVideoPlaying()) return;
    // A player who lost a boss calls it again after a while, with the boss-call button.
    if (auto* wave = Mng_Wave::Instance(); wave && wave->CurBossTrial() == BossTrial::Failed_So_GrindingMore &&
                                          wave->CurDungeon() == DungeonName::Field) {
        if (_grindingSince < 0) _grindingSince = game.clock().time;
        // Touched where the player would; a button that is not up yet gets tried again next frame.
        auto* bossCall = UILocator::S_bossCall();
        GameObject* btn = bossCall ? bossCall->Go_Btn() : nullptr;
        auto* ui = btn ? btn->GetComponent<UIButton>() : nullptr;
        if (game.clock().time - _grindingSince >= _options.bossRecallDelay && ui && ui->Shown()) {
            _grindingSince = -1;
            game.input().QueueTouch(ui->CanvasRect().Center());
        }
    } else {
        _grindingSince = -1;
    }
    if (_options.tapsPerSecond > 0 || _options.autoUpgrade || _options.enterDungeons || _options.arenaEvery > 0 ||
        _options.watchAds)
        AnswerPopups(game);
    if (_options.watchAds && Due(game.clock().time, _nextAdLookAt, _options.adLookEvery)) WatchAd(game);
    if (_options.arenaEvery > 0 && Due(game.clock().time, _nextArenaLookAt, 0.5)) VisitArena(game);
    if (_options.enterDungeons && Due(game.clock().time, _nextDungeonLookAt, kDungeonLookSeconds)) LookForDungeon(game);
    if (_options.autoUpgrade) {
        const double now = game.clock().time;
        if (_nextUpgradeAt < 0) _nextUpgradeAt = now;
        if (now >= _nextUpgradeAt) {
            _nextUpgradeAt = now + 1.0;
            PressCheapestUpgrade(game);
        }
    }
    if (_options.useItems) {
        const double now = game.clock().time;
        if (_nextItemLookAt < 0 || now >= _nextItemLookAt) {
            _nextItemLookAt = now + 0.5;
            UseItems(game);
        }
    }
    if (_options.tapsPerSecond > 0 || _options.autoUpgrade) {
        const double now = game.clock().time;
        if (Due(now, _nextCatalogueLookAt, kCatalogueLookSeconds)) WearBestOwned(game);
        if (Due(now, _nextAchievementLookAt, kCatalogueLookSeconds)) ClaimAchievements(game);
        VisitRankMenu(game);
    }
    if (_options.spendJewels && Due(game.clock().time, _nextStoreLookAt, kStoreLookSeconds)) BuyRandomSoulPiece(game);
    if (_options.tapsPerSecond <= 0) return;
    // Between arena battles the arena's menu covers the battlefield: the
    // fingers rest rather than press its buttons.
    if (ArenaMenuCovers()) return;
    // Real fingers tap the middle of the battlefield, away from the HUD, and
    // the gold pig while it runs: its loot is worth more than a breath.
    _tapDebt += _options.tapsPerSecond * frameSeconds;
    while (_tapDebt >= 1) {
        _tapDebt -= 1;
        ++_tapsQueued;
        if (UIButton* pig = GoldPigTarget()) {
            ++_goldPigTaps;
            game.input().QueueTouch(pig->CanvasRect().Center());
        } else {
            game.input().QueueTouch({kCanvasWidth * 0.6f, kCanvasHeight * 0.45f});
        }
    }
}

UIButton* AutoPlayer::GoldPigTarget() {
    GoldPig* pig = UILocator::S_goldPig();
    UIButton* btn = pig && pig->IsActivated() ? pig->BtnPig() : nullptr;
    return btn && btn->Shown() && btn->interactable ? btn : nullptr;
}

// The board takes no touch while a page is typed; once it is complete the
// player reads it for a moment and touches it, as a finger would.
bool AutoPlayer::ReadEpisode(Game& game) {
    auto* episode = Mng_Episode::Instance();
    if (!episode || episode->CurGameMode() != GameMode_Dragon::EpisodeMode) {
        _pageDoneAt = -1;
        return false;
    }
    auto* board = Controller_EpiText::Instance();
    UIButton* btn = board ? board->Board().btnBoard : nullptr;
    if (!btn || !btn->Shown() || !btn->interactable || board->IsUnderWriteRoutine()) {
        _pageDoneAt = -1;
        return true;
    }
    const double now = game.clock().realTime;
    if (_pageDoneAt < 0) _pageDoneAt = now;
    if (now - _pageDoneAt < _options.readerSeconds) return true;
    _pageDoneAt = -1;
    ++_pagesRead;
    game.input().QueueTouch(btn->CanvasRect().Center());
    return true;
}

namespace {
// What a player presses on the popup in front: OK on rewards and messages,
// "네" to evolving, no to the jewel offer. Other questions (quitting) are the
// player's own to answer and are left alone.
UIButton* PopupAnswer(Game& game) {
    if (auto* texts = TextOnlyPopupSelector::Instance())
        if (auto* board = texts->TopmostUpBoard()) {
            const bool oneButton = !board->SpareButton()->gameObject().ActiveSelf();
            if (oneButton || board->Text()->text == BossRewardPopup::kEvolutionQuestion) return board->DefaultButton();
            return nullptr;
        }
    if (auto* jewel = NotEnoughJewelPopup::Instance(); jewel && jewel->IsBoardPop()) return jewel->NoButton();
    if (auto* rate = RateUsPopup::Instance(); rate && rate->IsBoardPop()) return rate->NoButton();
    if (auto* board = game.FindObjectOfType<RewardPopup>(
            false, [](RewardPopup* b) { return b->IsShowingNow() && b->OKButton(); }))
        return board->OKButton();
    if (auto* msg = NoCallbackPopup::Instance(); msg && msg->IsShowingNow() && msg->OKButton() && msg->OKButton()->Shown())
        return msg->OKButton();
    if (auto* boss = BossRewardPopup::Instance(); boss && boss->IsBoardShown() && !boss->IsAskingEvolution())
        return boss->OKButton();
    return nullptr;
}

// Where a player opens a menu of the bar: on the field, in the battle, with
// no popup waiting for an answer.
bool FreeOnField(Game& game) {
    auto* wave = Mng_Wave::Instance();
    return wave && Mng_Episode::IsCombatModeNow() && !PopupAnswer(game) && wave->CurDungeon() == DungeonName::Field;
}

// A menu opens only through its bar button: while that is dark (the tutorial
// has not got there, or the place does not allow it) a player cannot reach it.
Btn_Galaxy* BarButtonOf(Game& game, FloatMenuType type, bool includeInactive = true) {
    auto* bar = game.FindObjectOfType<HUD_FloatMenuButton>(
        includeInactive, [type](HUD_FloatMenuButton* m) { return m->MenuToApply() == type; });
    return bar ? bar->Button() : nullptr;
}

// A scene without the bar button leaves the menu to code; only a dark one keeps the player out.
bool BarButtonDark(Game& game, FloatMenuType type) {
    Btn_Galaxy* b = BarButtonOf(game, type);
    return b && !b->Interactable();
}

// The bar button a finger presses, while it is lit.
UIButton* LitBarButton(Game& game, FloatMenuType type, bool includeInactive = true) {
    Btn_Galaxy* b = BarButtonOf(game, type, includeInactive);
    return b && b->Interactable() ? b->Button() : nullptr;
}

// Opens the menu with its bar button, does `act` in it and closes it again,
// unless the player had it open already. Nothing is done while the bar button
// is dark or when its press does not bring the menu up.
template <class Act>
void VisitThroughBar(Game& game, FloatMenuType type, A_FloatMenu& menu, Controller_FloatMenu& menus, Act&& act) {
    UIButton* bar = LitBarButton(game, type);
    if (!bar) return;
    const bool wasShown = menu.IsMenuShown();
    if (!wasShown && (!bar->Press() || !menu.IsMenuShown())) return;
    act();
    if (!wasShown && menu.IsMenuShown()) menus.DismissCurMenu();
}
}  // namespace

// The press is a touch on the button, so whatever lies on top takes it, as it would a finger.
void AutoPlayer::AnswerPopups(Game& game) {
    UIButton* answer = Answer(game);
    if (!answer || !answer->Shown()) {
        _popupAnswer.Reset();
        return;
    }
    const double now = game.clock().realTime;
    if (_popupAnswer.Get() != answer) {
        _popupAnswer = answer;
        _popupSeenAt = now;
    }
    if (now - _popupSeenAt < _options.popupAnswerDelay) return;
    _popupAnswer.Reset();
    ++_popupsAnswered;
    // Around the arena a touch that arrives after its popup has gone (an
    // idle timer may close it first) would land on the arena menu below and
    // press its challenge or leave button: there the answer is pressed itself.
    auto* wave = Mng_Wave::Instance();
    auto* loader = DungeonLoader::Instance();
    if ((wave && wave->CurDungeon() == DungeonName::Arena) || (loader && loader->IsShown() && loader->DungeonToLoad() == DungeonName::Arena)) {
        answer->Press();
        return;
    }
    game.input().QueueTouch(answer->CanvasRect().Center());
}

namespace {
bool CanOpenItemMenu(Game& game) { return !BarButtonDark(game, FloatMenuType::Item); }

bool CanOpenUpgradeMenu() {
    auto* hud = HUD_Menu::Instance();
    return !hud || !hud->MenuButton() || hud->MenuButton()->Interactable();
}

QuickBtn* QuickButtonOf(Game& game, ItemName item) {
    return game.FindObjectOfType<QuickBtn>(false, [item](QuickBtn* b) { return b->TheItemName() == item; });
}
}  // namespace

// A player looks at the battle and touches the potion that helps now: the
// yellow one while monsters are ground down for coins, the blue and the red
// one when a boss fight is on. Holding an aid, the player switches it on and
// leaves the potions to automatic use.
void AutoPlayer::UseItems(Game& game) {
    auto* stock = Mng_Item::Instance();
    auto* wave = Mng_Wave::Instance();
    auto* episode = Mng_Episode::Instance();
    if (!stock || !wave || (episode && !episode->IsCombatMode()) || Answer(game)) return;
    if (ArenaMenuCovers()) return;
    if (_options.enterDungeons) {
        // The loader card and a question in a dungeon lie over the quick buttons.
        auto* loader = DungeonLoader::Instance();
        auto* texts = TextOnlyPopupSelector::Instance();
        if ((loader && loader->IsShown()) ||
            (Mng_Wave::IsInRealDungeon(wave->CurDungeon()) && texts && texts->TopmostUpBoard()))
            return;
    }
    BuyItems();
    auto touch = [&](UIElement* target) {
        if (!target || !target->Shown()) return;
        ++_itemTouches;
        game.input().QueueTouch(target->CanvasRect().Center());
    };
    auto touchQuick = [&](ItemName item) {
        QuickBtn* b = QuickButtonOf(game, item);
        if (b && b->Interactable() && b->Btn()) touch(b->Btn()->Button());
    };
    // The green potion has no quick button: in a boss fight the player drinks it from the menu.
    const BossTrial trial = wave->CurBossTrial();
    const bool bossFight = trial == BossTrial::InCombat_Normal || trial == BossTrial::InCombat_Special;
    if (bossFight) UseFromMenu(ItemName::Bster_5_AP);
    bool holdsAid = false;
    for (ItemName aid : {ItemName::AutoTouch, ItemName::AutoHunt}) {
        const Item* item = stock->GetItem(aid);
        if (!item || item->quantity <= 0) continue;
        holdsAid = true;
        if (!item->isUnderEffectNow) touchQuick(aid);
    }
    if (holdsAid) {
        bool anyReady = false;
        for (ItemName n : {ItemName::Bster_AutoAttack, ItemName::Bster_2_Coin, ItemName::Berserker})
            if (const Item* item = stock->GetItem(n); item && item->IsAutoUseMember() && item->IsThisAvailableToUseNow())
                anyReady = true;
        if (anyReady && !stock->IsAutoUseOn())
            if (auto* autoUse = game.FindObjectOfType<AutoUse>(false); autoUse && autoUse->Btn()) touch(autoUse->Btn()->Button());
        return;
    }
    if (bossFight) {
        touchQuick(ItemName::Bster_AutoAttack);
        touchQuick(ItemName::Berserker);
    } else if ((trial == BossTrial::NotMetYet || trial == BossTrial::Failed_So_GrindingMore) &&
               wave->CurDungeon() == DungeonName::Field) {
        touchQuick(ItemName::Bster_2_Coin);
    }
}

// An aid is bought the moment it is affordable; short of that, a player who
// just lost a boss and has no blue potion left buys one for the retry, keeping
// a few rubies back.
void AutoPlayer::BuyItems() {
    auto* stock = Mng_Item::Instance();
    auto* wallet = UserProperty::Instance();
    auto* menu = FMenu_Item::Instance();
    auto* wave = Mng_Wave::Instance();
    if (!stock || !wallet || !menu || !wave) return;
    ItemName want = ItemName::Unknown;
    for (ItemName aid : {ItemName::AutoTouch, ItemName::AutoHunt})
        if (const Item* item = stock->GetItem(aid); item && item->quantity == 0) {
            if (wallet->NumJewel() >= item->price) want = aid;
            break;
        }
    if (want == ItemName::Unknown && wave->CurBossTrial() == BossTrial::Failed_So_GrindingMore)
        if (const Item* blue = stock->GetItem(ItemName::Bster_AutoAttack);
            blue && blue->quantity == 0 && !blue->isUnderEffectNow && wallet->NumJewel() >= blue->price + kJewelReserve)
            want = ItemName::Bster_AutoAttack;
    Btn_EachItem* entry = want == ItemName::Unknown ? nullptr : menu->SubMenu(want);
    if (!entry || !entry->Btn_Purchase() || !CanOpenItemMenu(Game::Current())) return;
    // Opened, pressed and closed again, as with the upgrades.
    const bool wasShown = menu->IsMenuShown();
    if (!wasShown) menu->ActivateMenu(true);
    entry->Btn_Purchase()->Press();
    if (!wasShown) menu->ActivateMenu(false);
}

// Opened, the entry's use button pressed and closed again, as a player would.
void AutoPlayer::UseFromMenu(ItemName name) {
    auto* stock = Mng_Item::Instance();
    auto* menu = FMenu_Item::Instance();
    const Item* item = stock ? stock->GetItem(name) : nullptr;
    Btn_EachItem* entry = menu ? menu->SubMenu(name) : nullptr;
    if (!item || !item->IsThisAvailableToUseNow() || !entry || !entry->Btn_UseItem() || !CanOpenItemMenu(Game::Current()))
        return;
    const bool wasShown = menu->IsMenuShown();
    if (!wasShown) menu->ActivateMenu(true);
    ++_itemTouches;
    entry->Btn_UseItem()->Press();
    if (!wasShown) menu->ActivateMenu(false);
}

// A player opens the upgrade menu, presses the cheapest button that is lit
// and closes the menu again; the press is the button's own.
void AutoPlayer::PressCheapestUpgrade(Game& game) {
    if (!CanOpenUpgradeMenu()) return;
    Btn_EachSkill* best = nullptr;
    std::int64_t bestCost = 0;
    game.ForEachObjectOfType<Btn_EachSkill>(true, [&](Btn_EachSkill* row) {
        auto* btn = row->UpgradeButton();
        auto* status = row->R_skillStatus();
        if (!btn || !btn->Interactable() || !status || status->IsMaxLevel()) return;
        const std::int64_t cost = status->CostForNextLevl();
        if (!best || cost < bestCost) {
            best = row;
            bestCost = cost;
        }
    });
    if (!best) return;
    auto* menu = FMenu_Upgrade::Instance();
    const bool wasShown = menu && menu->IsMenuShown();
    if (menu && !wasShown) menu->ActivateMenu(true);
    if (best->UpgradeButton()->Button()->Press()) ++_upgradesPressed;
    if (menu && !wasShown) menu->ActivateMenu(false);
}

void AutoPlayer::VisitRankMenu(Game& game) {
    auto* menus = Controller_FloatMenu::Instance();
    A_FloatMenu* rank = menus ? menus->FindMenu(FloatMenuType::Rank) : nullptr;
    if (!rank) return;
    const double now = game.clock().realTime;
    if (_rankMenuOpenedAt >= 0) {
        // Another menu or the story may have closed it already.
        if (rank->IsMenuShown() && now - _rankMenuOpenedAt < kRankReadSeconds) return;
        if (rank->IsMenuShown() && menus->CurMenu() == rank) menus->ChangeCurMenuType(FloatMenuType::Rank);
        _rankMenuOpenedAt = -1;
        _nextRankLookAt = game.clock().time + kRankLookSeconds;
        return;
    }
    if (game.clock().time < _nextRankLookAt) return;
    auto* wave = Mng_Wave::Instance();
    if (!wave || wave->CurDungeon() != DungeonName::Field || !Mng_Episode::IsCombatModeNow() || menus->CurMenu() ||
        Answer(game))
        return;
    if (!LitBarButton(game, FloatMenuType::Rank, false)) return;
    menus->ChangeCurMenuType(FloatMenuType::Rank);
    if (rank->IsMenuShown()) _rankMenuOpenedAt = now;
}

UIButton* AutoPlayer::Answer(Game& game) {
    if (UIButton* b = PopupAnswer(game)) return b;
    return _options.enterDungeons || _options.arenaEvery > 0 ? DungeonAnswer() : nullptr;
}

// The loader card is touched once it takes a touch. After a lost dungeon
// battle the player fights the wave again when the retry is lit, leaves it
// rubies to spare and the damage it has seen on the field beats the boss;
// otherwise it goes home. Any other question in a dungeon is left alone.
UIButton* AutoPlayer::DungeonAnswer() {
    if (auto* loader = DungeonLoader::Instance(); loader && loader->IsShown())
        return loader->IsInteractive() && loader->_btn_OK ? loader->_btn_OK->Button() : nullptr;
    auto* wave = Mng_Wave::Instance();
    auto* dungeon = DungeonWave::Instance();
    auto* texts = TextOnlyPopupSelector::Instance();
    TextOnlyPopupBoard* board = texts ? texts->TopmostUpBoard() : nullptr;
    if (!wave || !dungeon || !board || !board->Text() || !Mng_Wave::IsInRealDungeon(wave->CurDungeon())) return nullptr;
    const std::string& question = board->Text()->text;
    const int fee = dungeon->CalcRetrialFee();
    if (question != DungeonWave::kRetryQuestion && question != DungeonWave::RetryQuestionForJewels(fee)) return nullptr;
    auto* wallet = UserProperty::Instance();
    UIButton* retry = board->DefaultButton();
    const bool again = retry && retry->interactable && wallet && wallet->NumJewel() - fee >= kJewelReserve &&
                       StrongEnoughFor(DBLocator::S_waveDB().GetDungeonFullHP(wave->CurDungeon(), dungeon->CurWaveCount()));
    return again ? retry : board->SpareButton();
}

// The player's sense of its strength: how fast the monsters and bosses of the
// field have been losing hit points over the last minute it fought there.
void AutoPlayer::WatchFieldDamage(Game& game) {
    const double now = game.clock().time;
    const auto* stats = game.FindSingleton<CombatStats>();
    const std::int64_t damage = stats ? stats->damageDealt : 0;
    if (_wasFightingOnField && _lastSeenTime >= 0) {
        _fieldSeconds += now - _lastSeenTime;
        _fieldDamageTotal += damage - _lastSeenDamage;
        if (_fieldDamage.empty() || _fieldSeconds - _fieldDamage.back().fieldSeconds >= 1.0) {
            _fieldDamage.push_back({_fieldSeconds, _fieldDamageTotal});
            while (_fieldDamage.size() > 2 && _fieldSeconds - _fieldDamage[1].fieldSeconds >= kDamageWindow)
                _fieldDamage.pop_front();
        }
    }
    _lastSeenTime = now;
    _lastSeenDamage = damage;
    auto* wave = Mng_Wave::Instance();
    auto* loader = DungeonLoader::Instance();
    _wasFightingOnField = wave && wave->CurDungeon() == DungeonName::Field && Mng_Episode::IsCombatModeNow() &&
                          !(loader && loader->IsShown());
}

double AutoPlayer::FieldDamagePerSecond() const {
    if (_fieldDamage.size() < 2) return 0;
    const double span = _fieldDamage.back().fieldSeconds - _fieldDamage.front().fieldSeconds;
    if (span < kDamageWindow - 1) return 0;
    return static_cast<double>(_fieldDamage.back().damage - _fieldDamage.front().damage) / span;
}

bool AutoPlayer::StrongEnoughFor(std::int64_t bossHP) const {
    return FieldDamagePerSecond() * kBossClock >= kStrengthMargin * static_cast<double>(bossHP);
}

// Between field bosses, with nothing on the screen, the player weighs the
// story dungeons it has not cleared, in the menu's order, against its
// strength and its rubies; a dungeon it left uncleared waits until it has
// grown. It opens the menu with its bar button and presses the first card
// that is lit; the card closes the menu as it takes the player away.
void AutoPlayer::LookForDungeon(Game& game) {
    auto* wave = Mng_Wave::Instance();
    auto* wallet = UserProperty::Instance();
    auto* menu = FMenu_Dungeon::Instance();
    auto* menus = Controller_FloatMenu::Instance();
    const auto* story = game.FindSingleton<StoryKeeper>();
    if (!wave || !wallet || !menu || !menus || !story || !DBLocator::Instance()) return;
    if (wave->CurDungeon() != DungeonName::Field || !Mng_Episode::IsCombatModeNow()) return;
    if (const BossTrial t = wave->CurBossTrial(); t != BossTrial::NotMetYet && t != BossTrial::Failed_So_GrindingMore)
        return;
    auto* loader = DungeonLoader::Instance();
    auto* texts = TextOnlyPopupSelector::Instance();
    if ((loader && loader->IsShown()) || (texts && texts->TopmostUpBoard()) || Answer(game)) return;
    const double dps = FieldDamagePerSecond();
    if (dps <= 0) return;
    const WaveDB& db = DBLocator::S_waveDB();
    std::vector<DungeonName> wanted;
    for (const auto& page : AdventureContent::Shipped(game).pages)
        for (const AdventureButton& b : page) {
            const DungeonName d = b.destination;
            // A dungeon without bosses in the table has nothing to fight.
            if (!IsRealDungeon(d) || story->IsFullWaveCleared(d) || !db.GetUnitInfo(d, 1)) continue;
            if (wallet->NumJewel() < WaveDB::GetDungeonEntryFee(d) || !StrongEnoughFor(db.GetDungeonFullHP(d, 1))) continue;
            if (auto it = _dpsAtEntry.find(d); it != _dpsAtEntry.end() && dps < kGrowthBeforeReturn * it->second) continue;
            wanted.push_back(d);
        }
    if (wanted.empty()) return;
    if (auto d = PressAdventureCard(game, wanted)) _dpsAtEntry[*d] = dps;
}

// Opens the adventure menu with its bar button and presses the first of the
// wanted cards that is lit; the card closes the menu as it takes the player
// away, otherwise the player closes it. The destination pressed, if any.
std::optional<DungeonName> AutoPlayer::PressAdventureCard(Game& game, const std::vector<DungeonName>& wanted) {
    auto* menu = FMenu_Dungeon::Instance();
    auto* menus = Controller_FloatMenu::Instance();
    if (!menu || !menus) return std::nullopt;
    std::optional<DungeonName> pressed;
    VisitThroughBar(game, FloatMenuType::Dungeon, *menu, *menus, [&] {
        for (DungeonName d : wanted) {
            Btn_ToDG* card = menu->ButtonOf(d);
            if (!card || !card->_myBtn || !card->_myBtn->Button()) continue;
            menu->ComposeDungeonMenu(menu->PageOf(d));
            if (!card->_myBtn->Interactable()) continue;
            if (card->_myBtn->Button()->Press()) pressed = d;
            break;
        }
    });
    return pressed;
}

// Now and then, between field bosses with nothing on screen and the battle
// fee in hand, the player takes the adventure menu's arena card. In the arena
// it challenges once through the arena menu (a blocker that offers a retry is
// retried, one stuck without it is closed), fights, takes the reward, and
// leaves by the menu's leave button.
void AutoPlayer::VisitArena(Game& game) {
    auto* wave = Mng_Wave::Instance();
    auto* wallet = UserProperty::Instance();
    auto* menus = Controller_FloatMenu::Instance();
    if (!wave || !wallet || !menus || !Mng_Episode::IsCombatModeNow()) return;
    auto* loader = DungeonLoader::Instance();
    auto* texts = TextOnlyPopupSelector::Instance();
    if ((loader && loader->IsShown()) || (texts && texts->TopmostUpBoard()) || Answer(game)) return;
    const double now = game.clock().time;
    const std::int64_t fee = WaveDB::GetPvpBattleFee();
    if (wave->CurDungeon() != DungeonName::Arena) {
        // A new visit starts afresh.
        _arenaFought = false;
        _blockerSince = -1;
    }
    if (wave->CurDungeon() == DungeonName::Field) {
        if (_nextArenaAt < 0) _nextArenaAt = now + _options.arenaEvery;
        if (now < _nextArenaAt || wallet->NumJewel() < fee) return;
        if (const BossTrial t = wave->CurBossTrial(); t != BossTrial::NotMetYet && t != BossTrial::Failed_So_GrindingMore)
            return;
        if (PressAdventureCard(game, {DungeonName::Arena})) _nextArenaAt = now + _options.arenaEvery;
        return;
    }
    if (wave->CurDungeon() != DungeonName::Arena) return;
    // On the way home nothing in the arena is pressed any more.
    if (loader && loader->DungeonToLoad() == DungeonName::Field) return;
    if (auto* blocker = Blocker::Instance(); blocker && blocker->IsActive()) {
        if (_blockerSince < 0) _blockerSince = now;
        Btn_Galaxy* retry = blocker->RetryBtn();
        if (retry && retry->Button() && retry->Button()->Shown()) {
            retry->Button()->Press();
        } else if (now - _blockerSince > 30 && blocker->CloseBtn() && blocker->CloseBtn()->Button()) {
            // A fetch that never comes back: the player gives up and goes home.
            blocker->CloseBtn()->Button()->Press();
        }
        return;
    }
    _blockerSince = -1;
    auto* pvp = FMenu_Pvp::Instance();
    if (!pvp || wave->CurBossTrial() != BossTrial::NotMetYet) return;
    if (!pvp->IsMenuShown()) menus->ChangeCurMenuType(FloatMenuType::Pvp);
    Btn_Galaxy* btn = !_arenaFought && wallet->NumJewel() >= fee ? pvp->ChallengeBtn() : pvp->LeaveBtn();
    if (!btn || !btn->Button() || !btn->Button()->Press()) return;
    if (btn == pvp->ChallengeBtn()) _arenaFought = true;
}

// In the field with nothing on screen, a player with the price and the level
// opens the jewel store, buys a random soul piece and closes it again; the
// reward board that follows is answered like any other.
void AutoPlayer::BuyRandomSoulPiece(Game& game) {
    auto* wallet = UserProperty::Instance();
    auto* store = FMenu_StoreJewel::Instance();
    auto* skills = Mng_PlayerSkill::Instance();
    if (!wallet || !store || !store->BuyButton() || !skills || !FreeOnField(game)) return;
    if (wallet->NumJewel() < FMenu_StoreJewel::kPrice ||
        skills->Controller().GetCurSkillLvl(SkillName::GrowBody) < FMenu_StoreJewel::kRequiredGrowBody)
        return;
    if (BarButtonDark(game, FloatMenuType::Store_Jewel)) return;
    if (BuyFirstPet(game)) return;
    const std::int64_t before = wallet->NumJewel();
    const bool wasShown = store->IsMenuShown();
    if (!wasShown) store->ActivateMenu(true);
    store->BuyButton()->Touch();
    if (!wasShown) store->ActivateMenu(false);
    if (wallet->NumJewel() < before) ++_randomSoulPiecesBought;
}

// On the field, with nothing else asking for an answer, the player opens the
// free-jewel menu, presses its video button and closes the menu again.
void AutoPlayer::WatchAd(Game& game) {
    auto* ads = Mng_Ads::Instance();
    auto* menu = FMenu_WatchADs::Instance();
    auto* menus = Controller_FloatMenu::Instance();
    if (!ads || !menu || !menu->VideoButton() || !menus || !FreeOnField(game) ||
        BarButtonDark(game, FloatMenuType::WatchAds))
        return;
    const bool wasShown = menu->IsMenuShown();
    if (!wasShown) menus->ChangeCurMenuType(FloatMenuType::WatchAds);
    menu->VideoButton()->Touch();
    if (!wasShown) menus->DismissCurMenu();
}

bool AutoPlayer::BuyFirstPet(Game&) {
    auto* wallet = UserProperty::Instance();
    auto* store = FMenu_StorePet::Instance();
    if (!wallet || !store || !DBLocator::Instance()) return false;
    const UnitDB& units = DBLocator::S_unitDB();
    const UnitInfo* cheapest = nullptr;
    for (CharSkinName pet : FMenu_StorePet::kPetsOnSale) {
        if (wallet->IsOwned(pet)) return false;  // one pet is enough to take along
        const UnitInfo* info = units.GetPetDBSlot(pet);
        if (info && (!cheapest || info->ThePrice() < cheapest->ThePrice())) cheapest = info;
    }
    if (!cheapest || wallet->NumJewel() < cheapest->ThePrice()) return false;
    Btn_Galaxy* buy = store->BuyButton(cheapest->TheSkinName());
    auto* menus = Controller_FloatMenu::Instance();
    if (!buy || !menus) return false;
    menus->ChangeCurMenuType(FMenu_StorePet::kMenuType);
    buy->Touch();
    menus->DismissCurMenu();
    if (!wallet->IsOwned(cheapest->TheSkinName())) return false;
    ++_petsBought;
    return true;
}

// A player who sees the badge on the achievement button opens the menu with
// it, claims every reward the cards hold, one press a level (moving through
// the rows to each card), and closes the menu again.
void AutoPlayer::ClaimAchievements(Game& game) {
    auto* badge = game.FindObjectOfType<HUD_Achvmnt>(true);
    auto* menu = FMenu_Achivement::Instance();
    auto* menus = Controller_FloatMenu::Instance();
    if (!badge || !badge->IsUnderAlert() || !menu || !menus || menus->CurMenu() || !FreeOnField(game)) return;
    VisitThroughBar(game, FloatMenuType::Achievement, *menu, *menus, [&] {
        for (AchievementDrawer* card : menu->Cards())
            while (card->RewardSpared() > 0) {
                menu->ShowCard(*card);
                if (!card->BtnReward() || !card->BtnReward()->Press()) break;
                ++_achievementsClaimed;
            }
    });
}

// Opened on the slot's page, the slot touched, the card's use button pressed
// and the menu closed again, as a player would after a new dragon or pet.
void AutoPlayer::WearBestOwned(Game& game) {
    auto* menus = Controller_FloatMenu::Instance();
    auto* card = CharacterCard::Instance();
    auto* player = Player::Instance();
    if (!menus || !card || !player || menus->CurMenu() || !FreeOnField(game)) return;
    // The catalogue opens only through its bar button: while that is dark, a player cannot get there.
    auto* bar = game.FindObjectOfType<BtnHelper_Cata>(true);
    auto* barBtn = bar ? bar->gameObject().GetComponent<Btn_Galaxy>() : nullptr;
    if (barBtn && !barBtn->Interactable()) return;
    for (bool pets : {false, true}) {
        EachCataSlot* best = catalogue::BestOwnedSlot(game, pets);
        if (!best) continue;
        const UnitInfo* now = pets ? (player->r_Pet ? player->r_Pet->CurUnitInfo() : nullptr) : player->curDraInfo();
        if (now && now->TheSkinName() == best->TheSkinName()) continue;
        FMenu_Catalogue* page = catalogue::PageOf(game, best->TheSkinName());
        if (!page || !best->Button() || !card->UseButton()) continue;
        menus->ChangeCurMenuType(page->theBtmMenuType);
        best->Button()->Touch();
        card->UseButton()->Touch();
        menus->DismissCurMenu();
    }
}

}  // namespace ew
