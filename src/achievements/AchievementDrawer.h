#pragma once
// One achievement card: it follows one quantity of the game, earns a level
// each time the quantity passes the next threshold, and keeps earned levels
// spared until the player claims them one at a time with the reward button.
// The shown level, stars, title, goal and bar move on only with a claim.
#include <string>
#include <vector>

#include "achievements/AchievementCards.h"
#include "core/IObserver.h"
#include "core/ObservableState.h"
#include "platform/Object.h"

namespace ew {

class Container_SaveData;
class IAchvmntLvl;
class UIButton;
class UIImage;
class UIText;

// The card's title, one per star count.
struct AwardedTitle {
    UIText* _txt_title = nullptr;
    std::vector<std::string> _titles;
    // The title with that index, or the last one past the end.
    void ChangeAwardedTitle(int starLvl);
    const std::string& Shown() const { return _shown; }

private:
    std::string _shown;
};

class AchievementDrawer : public Component, public IObserver<int>, public IObserver<Container_SaveData> {
public:
    // What the authors set, handed over when the card is created.
    struct Config {
        ObservableState observableAcvmntType = ObservableState::GrowBodyLevelUp;
        int acvmentID = 0;
        std::vector<GameObject*> go_stars;
        AwardedTitle awardedTitle;
        UIText* txt_goal = nullptr;
        UIText* txt_slider = nullptr;
        UIImage* slider_progress = nullptr;  // its fill is the bar
        UIButton* btn_reward = nullptr;
        UIText* txt_rewardRemain = nullptr;
        int rewardPerAcvmntLvl = 0;
        int acvmntLvlPerStar = 1;
        std::string strGoal, strGoalUnit;
        // The platform achievements each star unlocks once claimed.
        std::vector<std::string> unlocksPerStar;
    };

    explicit AchievementDrawer(Config config) : _c(std::move(config)) {}

    // The unclaimed rewards of all cards together (one total per game).
    static int S_numTotalRewardSpared();

    int RewardSpared() const { return _rewardSpared; }
    void SetRewardSpared(int value);
    int AcvmentID() const { return _c.acvmentID; }
    ObservableState ObservableAcvmntType() const { return _c.observableAcvmntType; }
    int CurElementQtyInPool() const { return _curElementQtyInPool; }
    int CurAchvmntLvl() const { return _curAchvmntLvl; }
    int CurElementQty() const { return _curElementQty; }
    bool IsInited() const { return _isInited; }
    const AwardedTitle& Title() const { return _c.awardedTitle; }
    UIButton* BtnReward() const { return _c.btn_reward; }
    const IAchvmntLvl* Calculator() const { return _achvmntLvlCalculator; }

    void Refresh(int newElementQtyForPool);
    void FillUI();
    int DrawStars();
    void FillRewardButton();
    void OnPressed_BtnReward();
    void InitFromBlank();
    void InitFromSavedData();

    void OnNotify(int elementQtyForPool, ObservableState state) override;
    void OnNotify(Container_SaveData& containerToSave, ObservableState state) override;

    void Awake() override;
    void OnDestroy() override;

protected:
    virtual void RegisterInObserverMonitor();
    virtual void CreateNextGoalText(int elementQtyForNextAchvmntLvl);
    virtual void FillSlider(int elementQtyForNextAchvmntLvl);
    bool IsAtMaxLevel() const;
    // The card's own entry in the save record, "id,quantity,spared".
    std::string SaveEntry() const;

    Config _c;
    IAchvmntLvl* _achvmntLvlCalculator = nullptr;
    int _rewardSpared = 0;
    int _curElementQtyInPool = 0;
    int _curAchvmntLvl = 0;
    int _curElementQty = 0;
    bool _isInited = false;
};

// Counts what each event adds (kills, item uses, dungeon entries).
class Cumulative_Achv : public AchievementDrawer {
public:
    using AchievementDrawer::AchievementDrawer;
    void AddElement(int elementQtyToAdd);
    void OnNotify(int elementQtyForPool, ObservableState state) override;
    using AchievementDrawer::OnNotify;

protected:
    void RegisterInObserverMonitor() override;
};

// Follows the number of fully cleared story dungeons.
class DungeonClear_Achv : public AchievementDrawer {
public:
    using AchievementDrawer::AchievementDrawer;

protected:
    void RegisterInObserverMonitor() override;
    void CreateNextGoalText(int elementQtyForNextAchvmntLvl) override;
    void FillSlider(int elementQtyForNextAchvmntLvl) override;
};

// Catalogue completion, grade by grade: a rarer grade counts only once
// every plainer one is complete.
class CataComplete_Achv : public AchievementDrawer, public IObserver<> {
public:
    using AchievementDrawer::AchievementDrawer;
    int CalcCurElementQty() const;
    void OnNotify(ObservableState state) override;
    // The int monitors' payloads are not this card's.
    void OnNotify(int, ObservableState) override {}
    using AchievementDrawer::OnNotify;

protected:
    void RegisterInObserverMonitor() override;
    void CreateNextGoalText(int elementQtyForNextAchvmntLvl) override;
};

// Puts the card an authored def describes on `obj`: its level rule first,
// then the drawer of its kind, which starts at once. `parts` brings the UI
// elements; the def fills in the rest.
AchievementDrawer& AddAchievementCard(GameObject& obj, const AchievementCardDef& def, AchievementDrawer::Config parts);

}  // namespace ew
