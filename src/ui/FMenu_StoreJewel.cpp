/*
 * Builds the ruby store's panel and sells one draw from the soul-piece machine per press. The
 * prefab lays out the card and its price button, whose listener finds the menu on the root and
 * hands it the press. The press checks the GrowBody level, takes the price from the wallet, then
 * runs the machine with a callback that saves the game. Awake makes the machine, so it has to run
 * before a press gets that far.
 */
#include "ui/FMenu_StoreJewel.h"

#include "combat/Mng_PlayerSkill.h"
#include "core/Mng_Game.h"
#include "core/SaveService.h"
#include "core/UILocator.h"
#include "data/AudioDB.h"
#include "economy/RandomSoulPieceMC.h"
#include "economy/UserProperty.h"
#include "persistence/Loader.h"
#include "platform/Audio.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/Btn_Galaxy.h"
#include "ui/FloatMenuFrame.h"
#include "ui/NoCallbackPopup.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
// The height fits the card between its neighbours: 300 tall and centred at 0.53 * 470 = 249, it
// spans about 99 to 399 from the bottom, above the close button's top at 47 + 30 = 77 and below
// the title bar, which starts at 470 - 64 = 406.
constexpr Vec2 kSize{900, 470};
constexpr Color kCard{236, 228, 214, 255};
constexpr Color kJewel{220, 60, 120, 255};
constexpr Color kSoulPiece{120, 200, 255, 255};
constexpr Color kBuy{200, 70, 110, 255};

// Without a skill manager the level counts as 0, so the store stays locked.
int GrowBodyLevel() {
    auto* skills = Mng_PlayerSkill::Instance();
    return skills ? skills->Controller().GetCurSkillLvl(SkillName::GrowBody) : 0;
}
}  // namespace

Prefab FMenu_StoreJewel::MakePrefab() {
    return {"FMenu_StoreJewel", [](GameObject& root) {
                auto frame = floatmenu::Build(root, kTitle, kSize);
                GameObject& p = *frame.panel;

                // The machine's card: a soul piece on the left, what it does on the right.
                auto& card = uibuild::Image(p, "CardRandomSoulPiece", kCard, {0.5f, 0.53f}, {840, 300});
                card.cornerRadius = 18;
                GameObject& c = card.gameObject();
                auto& halo = uibuild::Image(c, "Halo", {255, 255, 255, 255}, {0.15f, 0.6f}, {170, 170});
                // Half of 170, which rounds the square into a circle that shows 25 units wide
                // around the 120-unit piece.
                halo.cornerRadius = 85;
                auto& piece = uibuild::Image(c, "ImgSoulPiece", kSoulPiece, {0.15f, 0.6f}, {120, 120});
                piece.sprite = "icon_soulpiece";
                auto& question = uibuild::Text(c, "TxtUnknown", "?", 56, {0.15f, 0.6f}, {120, 120}, Color::White());
                question.outline = true;
                auto& head = uibuild::Text(c, "TxtHead", "랜덤 영혼조각", 34, {0.62f, 0.84f}, {540, 48}, floatmenu::kInk);
                head.alignment = UIText::Align::MiddleLeft;
                // The 150 in this text is typed by hand, apart from kRequiredGrowBody, so a new
                // requirement means editing both.
                auto& desc = uibuild::Text(c, "TxtDesc",
                                           "무작위 드래곤의 영혼조각 1개를 얻습니다.\n"
                                           "희귀한 드래곤일수록 나오기 어렵습니다.\n"
                                           "이미 보유한 드래곤이 나오면 20루비를 돌려 받습니다.\n"
                                           "(150랩부터 사용할 수 있습니다)",
                                           21, {0.62f, 0.48f}, {540, 150}, {80, 72, 88, 255});
                desc.alignment = UIText::Align::MiddleLeft;

                // The price on the button, with the jewel's picture beside it.
                auto& buy = floatmenu::MenuButton(c, "BtnRandomSoulPiece", "", {0.15f, 0.17f}, {210, 70}, kBuy);
                auto& jewel = uibuild::Image(buy.gameObject(), "Jewel", kJewel, {0.3f, 0.5f}, {34, 34});
                jewel.sprite = "icon_jewel";
                auto& price = uibuild::Text(buy.gameObject(), "TxtPrice", std::to_string(kPrice), 30, {0.6f, 0.5f},
                                            {100, 44}, Color::White());
                price.outline = true;
                // The menu is looked up at the press because it is added to the root only after
                // this listener is made.
                buy.AddListener([r = &root] {
                    if (auto* m = r->GetComponent<FMenu_StoreJewel>()) m->OnPressed_BtnRandomSoulPiece();
                });
                floatmenu::CloseButton(p, {0.5f, 0.1f});
                root.AddComponent<FMenu_StoreJewel>()._btn_randomSoulPiece = &buy;
            }};
}

FMenu_StoreJewel* FMenu_StoreJewel::Instance() { return InstanceOf<FMenu_StoreJewel>(); }

FMenu_StoreJewel::FMenu_StoreJewel() { theBtmMenuType = FloatMenuType::Store_Jewel; }
// Defaulted here because the header only forward-declares RandomSoulPieceMC, and unique_ptr needs
// the full type to delete it.
FMenu_StoreJewel::~FMenu_StoreJewel() = default;

void FMenu_StoreJewel::Awake() {
    auto* mng = Mng_Game::Instance();
    // Without Mng_Game the machine is still made, with a null loader.
    _randomSoulPieceMC = std::make_unique<RandomSoulPieceMC>(game(), mng ? &mng->M_loader() : nullptr);
}

void FMenu_StoreJewel::OnPressed_BtnRandomSoulPiece() {
    // Level 149 is refused and 150 passes. This comes before the spend, so a locked player pays
    // nothing.
    if (GrowBodyLevel() < kRequiredGrowBody) {
        if (auto* board = UILocator::S_noCallbackPopup()) board->ActivateBoard(kLockedText, false);
        return;
    }
    auto* wallet = UserProperty::Instance();
    // The wallet opens the not-enough-jewel board itself.
    if (!wallet || !wallet->TrySpendJewel(kPrice)) return;
    Trace::Msg("I will operate random soulpiece mc");
    game().audio().PlayOneShot(AudioDB::Instance().purchase);
    // Saved the moment the reward is handed out: a save between the spend and
    // the hand-out would keep the jewels spent and lose the soul piece, while
    // without one a restart draws the very same piece again from the pool.
    _randomSoulPieceMC->OperateMC([] {
        if (auto* m = Mng_Game::Instance(); m && m->Saves()) m->Saves()->SaveLocal(SaveService::kMainSaveKey, true);
    });
}

}  // namespace ew
