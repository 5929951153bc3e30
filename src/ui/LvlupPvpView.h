#pragma once
#include <optional>
#include <vector>

#include "core/IObserver.h"
#include "platform/Game.h"

namespace ew {

class Btn_EachSkill;
class StatboardPvpView;
class UIText;

// The arena upgrade view: the battle-coin purse, the player's arena ranking,
// the arena stat board and the skills bought with battle coins.
class LvlupPvpView : public Component, public IObserver<> {
public:
    static constexpr const char* kRankFormat = "투기장 랭킹 : {0}위 - {1}점";
    static constexpr const char* kRankPending = "투기장 랭킹 확인 중...";
    // The leaderboard is asked again only after this much game time.
    static constexpr double kRankingReloadSeconds = 70;

    static Prefab MakePrefab();
    static LvlupPvpView* Instance();

    void RefreshBattleCoin();
    void RefreshArenaRanking();

    const std::vector<Btn_EachSkill*>& Rows() const { return _btns_Submenu; }
    UIText* Txt_numBattleCoin() const { return _txt_numBattleCoin; }
    UIText* Txt_arenaRank() const { return _txt_arenaRank; }

    void Awake() override;
    void OnEnable() override;
    void OnNotify(ObservableState state) override;

private:
    std::vector<Btn_EachSkill*> _btns_Submenu;
    StatboardPvpView* _statBoard = nullptr;
    UIText* _txt_numBattleCoin = nullptr;
    UIText* _txt_arenaRank = nullptr;
    // Game time of the last reload; none before the first, which is always due.
    std::optional<double> _lastTimeArenaRankingUpdate;
};

}  // namespace ew
