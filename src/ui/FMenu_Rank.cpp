/*
 * Shows the player's standing and sends scores to the boards. Opening the menu leads to
 * RefreshAllMenus, which fills in the waiting text and requests the board entry; the answer comes
 * back through a callback to ComposeUI, which writes the final text and tier icon. Apart from
 * that, Awake registers the menu with two monitors, so a new grow-body level or a change in soul
 * pieces submits fresh scores through the OnNotify overloads. The score helpers are shared by both
 * paths, so the boards receive values computed the same way.
 */
#include "ui/FMenu_Rank.h"

#include <fmt/format.h>

#include <utility>

#include "combat/Player.h"
#include "combat/SkillController.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "economy/UserProperty.h"
#include "online/MyAzFunction.h"
#include "online/MyLeaderBoard.h"
#include "online/RemoteSetting.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/Btn_Galaxy.h"
#include "ui/FloatMenuFrame.h"
#include "ui/LeaderboardScreen.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Vec2 kSize{760, 500};

struct Checkpoint {
    int level;
    const char* mark;
};
// The levels the season's first finishers are timed at, and the marks the gateway keeps them under.
constexpr Checkpoint kCheckpoints[] = {{4850, "N"}, {4900, "M"}, {4950, "L"}, {4970, "K"}, {4980, "J"},
                                       {4985, "I"}, {4990, "H"}, {4991, "G"}, {4993, "F"}, {4995, "E"},
                                       {4996, "D"}, {4997, "C"}, {4998, "B"}, {4999, "A"}, {5000, "AAA"}};

// Without a player the level counts as 0, so the sums built on it fall back to the catalogue score
// alone.
int GrowBodyLevel() {
    auto* player = Player::Instance();
    return player ? player->m_skillController().GetCurSkillLvl(SkillName::GrowBody) : 0;
}
}  // namespace

Prefab FMenu_Rank::MakePrefab() {
    return {"FMenu_Rank", [](GameObject& root) {
                auto frame = floatmenu::Build(root, "랭킹", kSize);
                GameObject& p = *frame.panel;
                auto& icon = uibuild::Image(p, "ImgRankTierIcon", Color::White(), {0.5f, 0.75f}, {96, 96});
                // Hidden until ComposeUI has a tier to show.
                icon.gameObject().SetActive(false);
                auto& main = uibuild::Text(p, "TxtToDisplay", kConnectingText, 28, {0.5f, 0.48f}, {700, 150}, floatmenu::kInk);
                auto& kind = uibuild::Text(p, "TxtBoardKind", "", 24, {0.5f, 0.28f}, {700, 34}, floatmenu::kAccent);
                auto& global = floatmenu::MenuButton(p, "BtnGlobalLB", "전체 랭킹 보기", {0.5f, 0.14f}, {300, 60});
                // The menu component does not exist yet at this point, so the listener keeps the
                // root object and looks the menu up at each press.
                global.AddListener([r = &root] {
                    if (auto* m = r->GetComponent<FMenu_Rank>()) m->OnPressed_BtnGlobalLB();
                });
                auto& version = uibuild::Text(p, "TxtVersionInfo", kVersionPrefix, 20, {0.86f, 0.82f}, {180, 28},
                                              floatmenu::kQuiet);
                version.alignment = UIText::Align::MiddleRight;
                // Added last, because the constructor takes the finished widgets; the order of the
                // arguments must match it.
                root.AddComponent<FMenu_Rank>(&main, &version, &icon, &kind);
            }};
}

FMenu_Rank::FMenu_Rank(UIText* txtToDisplay, UIText* txtVersionInfo, UIImage* imgRankTierIcon, UIText* txtBoardKind)
    : _txtToDisplay(txtToDisplay),
      _txt_versionInfo(txtVersionInfo),
      _img_RankTierIcon(imgRankTierIcon),
      _txt_boardKind(txtBoardKind) {
    theBtmMenuType = FloatMenuType::Rank;
}

void FMenu_Rank::Awake() {
    _rankTierCalculator.emplace(game());
    auto& loc = ObserverLocator::Instance();
    // The class has two IObserver bases, and the casts pick the one each monitor expects. The
    // general monitor is given a filter with the only state that the matching OnNotify accepts.
    loc.GrowBodyLvlMonitor().RegisterAsObserver(static_cast<IObserver<int>*>(this));
    loc.ObserverMonitorGeneral().RegisterAsObserver(static_cast<IObserver<>*>(this), {ObservableState::NumSoulPieceChange});
}

void FMenu_Rank::ActivateMenu(bool willActivate) {
    A_FloatMenu::ActivateMenu(willActivate);
    if (auto* screen = LeaderboardScreen::Instance(); screen && !willActivate) screen->Hide();
}

// A flagged game gets a fixed text, and a dot after the version, and returns before anything is
// submitted or requested. The first-showing mark then stays set, so the three scores still go up
// at the first refresh that finds the game not flagged.
void FMenu_Rank::RefreshAllMenus() {
    auto* mg = Mng_Game::Instance();
    const bool flagged = mg && mg->Guard().IsFlagged();
    if (_txt_versionInfo)
        _txt_versionInfo->SetText(kVersionPrefix + (mg ? mg->m_version.ToString() : std::string()) + (flagged ? "." : ""));
    if (_img_RankTierIcon) _img_RankTierIcon->gameObject().SetActive(false);
    if (flagged) {
        if (_txtToDisplay) _txtToDisplay->SetText(kFlaggedText);
        if (_txt_boardKind) _txt_boardKind->SetText("");
        return;
    }
    if (_txtToDisplay) _txtToDisplay->SetText(kConnectingText);
    auto& boards = MyLeaderBoard::Of(game());
    ShowBoardKind(boards.IsLocal());
    // Despite its name the mark follows no calendar: it starts true with the menu object and is
    // cleared here, so later refreshes only read the board.
    if (isFirstRankMenuOpenOfToday) {
        const int level = GrowBodyLevel();
        const std::int64_t cata = CalcCataScore();
        boards.SubmitLvlScore(level);
        boards.SubmitCataScore(cata);
        boards.SubmitSumScore(level + cata);
        isFirstRankMenuOpenOfToday = false;
    }
    // The entry may arrive after the menu is gone, so the callback checks this reference before
    // using the raw pointer.
    Ref<Component> self(this);
    boards.UpdateSumScoreLeaderBoardData([this, self](const GameServices::BoardEntry& entry, bool local) {
        if (self) ComposeUI(entry, local);
    });
}

void FMenu_Rank::ShowBoardKind(bool local) {
    if (_txt_boardKind) _txt_boardKind->SetText(local ? kOfflineLabel : "");
}

void FMenu_Rank::ComposeUI(const GameServices::BoardEntry& scoreTemplate, bool local) {
    // An entry counts as empty only when rank, user id and score are all blank; the text already
    // on display is then left alone.
    if (scoreTemplate.rank <= 0 && scoreTemplate.userId.empty() && scoreTemplate.score == 0) return;
    ShowBoardKind(local);
    const std::string alias = MyLeaderBoard::Of(game()).PlayerAlias();
    std::string text;
    // A tier needs the shared board and a loaded tier table. Without the table the plain rank and
    // score are shown instead.
    const bool withTier = !local && _rankTierCalculator && _rankTierCalculator->IsReady();
    if (local) {
        // A board of one: its rank and tier say nothing, the score is the record.
        text = fmt::format("{}\n점수 : {}", alias, scoreTemplate.score);
    } else if (withTier) {
        // The tier text gives the place within the tier, the global rank minus the offset of the
        // tiers above: rank 130 with an offset of 100 reads as 30.
        const EachRankTierInfo tier = _rankTierCalculator->GetMyRankTierInfo(scoreTemplate.rank);
        if (_img_RankTierIcon) {
            _img_RankTierIcon->sprite = tier.icon.sprite;
            _img_RankTierIcon->color = tier.icon.color;
        }
        text = fmt::format("{}\n{} 랭커 중 {}위\n점수 : {}\n글로벌 순위 : {}", alias, tier.nameInKorean,
                           static_cast<std::int64_t>(scoreTemplate.rank) - tier.offsetByUppserTier, scoreTemplate.score,
                           scoreTemplate.rank);
    } else {
        text = fmt::format("{}\n순위 : {}\n점수 : {}", alias, scoreTemplate.rank, scoreTemplate.score);
    }
    // Set on every pass, so an icon left from an earlier entry disappears when the new one has no
    // tier.
    if (_img_RankTierIcon) _img_RankTierIcon->gameObject().SetActive(withTier);
    if (_txtToDisplay) _txtToDisplay->SetText(text);
}

void FMenu_Rank::OnPressed_BtnGlobalLB() { MyLeaderBoard::Of(game()).ShowLeaderboardUI(); }

// Counts the owned dragon skins per grade in the wallet and leaves the weighting to CataScoreOf;
// no wallet gives 0.
std::int64_t FMenu_Rank::CalcCataScore() const {
    auto* wallet = UserProperty::Instance();
    if (!wallet) return 0;
    auto n = [wallet](CollectableSkinGrade g) { return wallet->GetNumOfOwnedDraSkin(g); };
    return CataScoreOf(n(CollectableSkinGrade::DefalutOwned), n(CollectableSkinGrade::Normal), n(CollectableSkinGrade::Rare),
                       n(CollectableSkinGrade::Variety), n(CollectableSkinGrade::Legend));
}

// The two lowest grades weigh 1 each, then 5, 10 and 20. Counts of 1, 3, 2, 1 and 1 give 1 + 3 +
// 10 + 10 + 20 = 44. Widening before the multiplication keeps large counts from overflowing an
// int.
std::int64_t FMenu_Rank::CataScoreOf(int defaultOwned, int normal, int rare, int variety, int legend) {
    return std::int64_t{defaultOwned} + normal + 5 * std::int64_t{rare} + 10 * std::int64_t{variety} + 20 * std::int64_t{legend};
}

std::int64_t FMenu_Rank::CalcSumScore() const { return GrowBodyLevel() + CalcCataScore(); }

// Only exact levels match. With a board of 5960, level 4850 gives "N", while 4851 passes the first
// test but finds no entry and gives nothing. With another board size even 4850 gives nothing.
std::optional<std::string> FMenu_Rank::CheckpointMark(int level, std::int32_t leaderboardSize) {
    if (level <= kFirstCheckpointAbove || leaderboardSize != kCheckpointBoardSize) return std::nullopt;
    for (const Checkpoint& c : kCheckpoints)
        if (c.level == level) return std::string(c.mark);
    return std::nullopt;
}

// The level board and the checkpoint use the level carried by the notification, while the sum is
// read afresh from the player and the wallet. Most levels have no mark, so the gateway is seldom
// called.
void FMenu_Rank::OnNotify(int t, ObservableState state) {
    if (state != ObservableState::GrowBodyLevelUp) {
        Trace::Warning("wrong state I got : {}", ToString(state));
        return;
    }
    auto& boards = MyLeaderBoard::Of(game());
    boards.SubmitSumScore(CalcSumScore());
    boards.SubmitLvlScore(t);
    if (auto mark = CheckpointMark(t, RemoteSetting::Current().leaderboardSize))
        if (auto* gateway = MyAzFunction::Instance()) gateway->AddTimestampByCheckpoint(*mark);
}

// Soul pieces do not change the grow-body level, so the level board is left out. The catalogue
// score is computed once and used for both submissions.
void FMenu_Rank::OnNotify(ObservableState state) {
    if (state != ObservableState::NumSoulPieceChange) {
        Trace::Warning("something wrong");
        return;
    }
    auto& boards = MyLeaderBoard::Of(game());
    const std::int64_t cata = CalcCataScore();
    boards.SubmitSumScore(GrowBodyLevel() + cata);
    boards.SubmitCataScore(cata);
}

}  // namespace ew
