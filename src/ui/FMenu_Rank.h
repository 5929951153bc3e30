#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "arena/RankTierCalculator.h"
#include "core/IObserver.h"
#include "platform/GameServices.h"
#include "ui/A_FloatMenu.h"

namespace ew {

class UIImage;
class UIText;

// The ranking menu: the player's standing on the best-scores board, with its
// tier. It keeps the boards current: the level and catalogue scores go up with
// every grow-body level and soul piece, and the first showing of a run submits
// all three.
class FMenu_Rank : public A_FloatMenu, public IObserver<>, public IObserver<int> {
public:
    static constexpr const char* kFlaggedText = "점수 제출이 불가능 합니다.(Error code : 510970)";
    static constexpr const char* kConnectingText = "랭킹 서버 접속 중...";
    static constexpr const char* kVersionPrefix = "ver. ";
    static constexpr const char* kOfflineLabel = "오프라인 기록 (이 기기)";
    // The timestamps apply only to the season whose board holds this many players.
    static constexpr std::int32_t kCheckpointBoardSize = 5960;
    static constexpr int kFirstCheckpointAbove = 4849;
    static Prefab MakePrefab();

    FMenu_Rank(UIText* txtToDisplay, UIText* txtVersionInfo, UIImage* imgRankTierIcon, UIText* txtBoardKind);

    void Awake() override;
    // The leaderboard screen opened from here goes with it.
    void ActivateMenu(bool willActivate) override;
    void RefreshAllMenus() override;
    // Nothing for an empty entry. `local`: the entry is of this machine's own board.
    void ComposeUI(const GameServices::BoardEntry& scoreTemplate, bool local = false);
    void OnPressed_BtnGlobalLB();
    std::int64_t CalcSumScore() const;
    std::int64_t CalcCataScore() const;
    // The catalogue score of these owned dragon counts, by grade.
    static std::int64_t CataScoreOf(int defaultOwned, int normal, int rare, int variety, int legend);
    void OnNotify(int t, ObservableState state) override;
    void OnNotify(ObservableState state) override;

    // The mark a grow-body level sends to the gateway, if any.
    static std::optional<std::string> CheckpointMark(int level, std::int32_t leaderboardSize);

    UIText* TxtToDisplay() const { return _txtToDisplay; }
    UIText* TxtVersionInfo() const { return _txt_versionInfo; }
    UIImage* ImgRankTierIcon() const { return _img_RankTierIcon; }
    UIText* TxtBoardKind() const { return _txt_boardKind; }
    bool IsFirstRankMenuOpenOfToday() const { return isFirstRankMenuOpenOfToday; }

private:
    void ShowBoardKind(bool local);

    UIText* _txtToDisplay = nullptr;
    UIText* _txt_versionInfo = nullptr;
    UIImage* _img_RankTierIcon = nullptr;
    UIText* _txt_boardKind = nullptr;
    std::optional<RankTierCalculator> _rankTierCalculator;  // made with the menu, reads the game's table
    bool isFirstRankMenuOpenOfToday = true;
};

}  // namespace ew
