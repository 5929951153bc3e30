/*
 * Builds a destination card and carries out its move button. Build leaves the title and caption
 * empty and puts the unlock rule on the card's own object; Refresh then fills in the title, button
 * and fee from that rule, so it has to run before the card says anything. A press checks where the
 * player is, spends the fee, and only then lets PrepareDungeonMove clear the field and send the
 * player off, at once or behind an entrance episode.
 */
#include "ui/Btn_ToDG.h"

#include <fmt/format.h>

#include "core/PlaygroundScene.h"
#include "data/WaveDB.h"
#include "economy/UserProperty.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "scenery/Controller_BG.h"
#include "story/EpisodeTexts.h"
#include "story/Mng_Episode.h"
#include "story/StoryKeeper.h"
#include "ui/AdventureContent.h"
#include "ui/Btn_Galaxy.h"
#include "ui/Controller_FloatMenu.h"
#include "ui/ICheckPrerequisite.h"
#include "platform/UIBuild.h"
#include "waves/Mng_Wave.h"

namespace ew {

namespace {
constexpr Vec2 kBtnSize{184, 76};
// A locked card names its condition, which may run to two lines.
constexpr float kCaptionFont = 24, kConditionFont = 20;
constexpr Color kCard{96, 80, 68, 255};
constexpr Color kBtnOpen{64, 112, 190, 255};
constexpr Color kBadge{40, 44, 70, 230};
constexpr Color kJewel{220, 60, 120, 255};
constexpr Color kCleared{255, 214, 90, 255};
// Caption spots in the button: alone in the middle, or above the fee badge.
constexpr Vec2 kCaptionCentre{0.5f, 0.5f};
constexpr Vec2 kCaptionUpper{0.5f, 0.7f};
}  // namespace

Btn_ToDG& Btn_ToDG::Build(GameObject& parent, const AdventureButton& spec, const AdventureCard* card) {
    auto& obj = uibuild::Child(parent, fmt::format("Btn_ToDG_{}", ToString(spec.destination)));
    auto& bg = obj.AddComponent<UIImage>();
    bg.color = kCard;
    bg.cornerRadius = 14;
    bg.sizeDelta = kCardSize;
    bg.raycastTarget = true;
    auto& title = uibuild::Text(obj, "TxtTitle", "", 24, {0.5f, 0.68f}, {kCardSize.x - 16, 110}, Color::White());
    title.outline = true;
    auto& cleared = uibuild::Text(obj, "TxtCleared", "클리어", 20, {0.5f, 0.92f}, {kCardSize.x - 16, 28}, kCleared);
    cleared.outline = true;

    auto parts = uibuild::Button(obj, "BtnMove", "", {0.5f, 0.2f}, kBtnSize, kBtnOpen, kCaptionFont);
    auto& galaxy = parts.button->gameObject().AddComponent<Btn_Galaxy>();
    auto& fee = uibuild::Child(parts.button->gameObject(), "EntranceFee");
    auto& badge = fee.AddComponent<UIImage>();
    badge.color = kBadge;
    badge.cornerRadius = 10;
    badge.SetAnchor({0.5f, 0.27f});
    badge.sizeDelta = {96, 30};
    auto& jewel = uibuild::Image(fee, "Jewel", kJewel, {0.22f, 0.5f}, {24, 24});
    jewel.sprite = "icon_jewel";
    auto& feeText = uibuild::Text(fee, "TxtFee", "", 22, {0.62f, 0.5f}, {60, 30}, Color::White());

    auto& btn = obj.AddComponent<Btn_ToDG>();
    // The listener and the refresh methods work through these pointers, so a part added to the
    // card has to be handed over here as well.
    btn._dungeonToMove = spec.destination;
    btn._txt_Title = &title;
    btn._txt_Btn = parts.caption;
    btn._txt_EntranceFee = &feeText;
    btn._myBtn = &galaxy;
    btn._go_EntranceFee = &fee;
    btn._go_cleared = &cleared.gameObject();
    btn._strTitle = card ? card->title : ToString(spec.destination);
    // Without an entrance text the number becomes -1, which PrepareDungeonMove reads as nothing to
    // tell.
    if (IsRealDungeon(spec.destination))
        btn._entranceEpiSubNum = EpisodeTexts::Shipped(parent.game()).EntranceEpiSubNum(spec.destination).value_or(-1);
    // The rule must sit on the same object as the card, because MyPrerequisite looks for it there.
    ICheckPrerequisite::AddTo(obj, spec.rule);
    galaxy.AddListener([&btn] { btn.OnPressed_BtnMove(); });
    return btn;
}

ICheckPrerequisite* Btn_ToDG::MyPrerequisite() {
    // Looked up on first use and then kept; while none is found, the next call looks again.
    if (!_myPrerequisite) _myPrerequisite = gameObject().GetComponent<ICheckPrerequisite>();
    return _myPrerequisite;
}

void Btn_ToDG::Refresh() {
    RefreshMenuTitle();
    RefreshBtnInteractivity();
    RefreshEntranceFee();
}

namespace {
// A missing rule counts as locked: the title stays hidden and the button dark.
bool RuleDone(ICheckPrerequisite* rule) { return rule && rule->IsPrerequisiteDone(); }
}  // namespace

void Btn_ToDG::RefreshMenuTitle() {
    // StoryKeeper is asked about real dungeons only; other destinations keep the mark off.
    if (_go_cleared)
        _go_cleared->SetActive(IsRealDungeon(_dungeonToMove) && game().Singleton<StoryKeeper>().IsFullWaveCleared(_dungeonToMove));
    if (!_txt_Title) return;
    _txt_Title->SetText(RuleDone(MyPrerequisite()) ? _strTitle : _strQuestion);
}

void Btn_ToDG::RefreshBtnInteractivity() {
    if (_myBtn) _myBtn->SetInteractable(RuleDone(MyPrerequisite()));
}

// Settles caption, font and badge together for three cases: locked, arena, or open dungeon. An
// open dungeon with a fee of 5 gets its caption at height 0.7 and a badge reading 5; with a fee of
// 0 the caption is centred and the badge hidden. The arena leaves showFee false, and its fee is
// spent at the press.
void Btn_ToDG::RefreshEntranceFee() {
    ICheckPrerequisite* rule = MyPrerequisite();
    bool showFee = false;
    int fee = 0;
    const bool locked = !RuleDone(rule);
    if (_txt_Btn) _txt_Btn->fontSize = locked ? kConditionFont : kCaptionFont;
    if (locked) {
        if (_txt_Btn) _txt_Btn->SetText(rule ? rule->PrerequisiteText() : std::string());
    } else if (IsForArena()) {
        if (_txt_Btn) _txt_Btn->SetText("투기장 가기");
    } else {
        if (_txt_Btn) _txt_Btn->SetText("탐험 하기");
        fee = WaveDB::GetDungeonEntryFee(_dungeonToMove);
        showFee = fee != 0;
    }
    if (_txt_Btn) _txt_Btn->SetAnchor(showFee ? kCaptionUpper : kCaptionCentre);
    if (_go_EntranceFee) _go_EntranceFee->SetActive(showFee);
    if (showFee && _txt_EntranceFee) _txt_EntranceFee->SetText(fmt::format("{}", fee));
}

void Btn_ToDG::OnPressed_BtnMove() {
    auto* wave = Mng_Wave::Instance();
    // Moves start only from the field and in combat mode. The test comes before any spending, so a
    // press at another time costs nothing.
    if (!Mng_Episode::IsCombatModeNow() || !wave || wave->CurDungeon() != DungeonName::Field) return;
    auto* wallet = UserProperty::Instance();
    if (!wallet) return;
    if (IsForArena()) {
        // A refused fee has opened the not-enough-jewel board already.
        if (!wallet->TrySpendJewel(WaveDB::GetArenaEntryFee())) return;
    } else if (!wallet->TrySpendJewel(WaveDB::GetDungeonEntryFee(_dungeonToMove))) {
        Trace::Warning("No jewel enough, this button is supposed not-interactable : {}", wallet->NumJewel());
        return;
    }
    // Reached only once the fee has been spent.
    PrepareDungeonMove(IsForArena());
}

void Btn_ToDG::PrepareDungeonMove(bool isForArena) {
    if (auto* menus = Controller_FloatMenu::Instance()) menus->DismissCurMenu();
    // The field's wave and boss warning are cleared before the move or the episode begins.
    if (auto* wave = Mng_Wave::Instance()) wave->StopFieldWave();
    if (auto* bg = Controller_BG::Instance()) bg->RemoveBossWarningBG();
    RefreshEntranceFee();
    auto& story = game().Singleton<StoryKeeper>();
    // The first visit is recorded when the move is prepared, not when the episode ends, so the
    // introduction is requested once. The arena skips both the record and the episode.
    if (!isForArena && !story.HasEnteredBefore(_dungeonToMove)) {
        story.MarkHasEnteredBefore(_dungeonToMove);
        // The shrine is found without a word; every other dungeon is introduced first.
        if (_dungeonToMove != DungeonName::Dungeon_Shrine && _entranceEpiSubNum < 0)
            Trace::Warning("no entrance text for {}: the player goes in without it", ToString(_dungeonToMove));
        else if (_dungeonToMove != DungeonName::Dungeon_Shrine)
            if (auto* epi = Mng_Episode::Instance()) {
                // The callback copies the destination and looks the scene up when it runs, so it
                // does not need this card to be alive by then.
                epi->RequestEpisode({{EpisodeType::Dungeon, _entranceEpiSubNum, [d = _dungeonToMove] {
                                          if (auto* scene = PlaygroundScene::Instance()) scene->MoveDungeon(d);
                                      }}});
                // The callback makes the move now; going on to MoveToDungeon would make it a
                // second time. Without an episode manager the code does go on, and the player
                // enters directly.
                return;
            }
    }
    MoveToDungeon();
}

void Btn_ToDG::MoveToDungeon() {
    if (auto* scene = PlaygroundScene::Instance()) scene->MoveDungeon(_dungeonToMove);
}

}  // namespace ew
