#pragma once
#include <cstdint>
#include <initializer_list>
#include <set>
#include <vector>

#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "story/TutorialLockable.h"

namespace ew {

class Container_SaveData;

struct TutorialToDo {
    Tut_Goal theTutGoal = Tut_Goal::NotDefined;
    bool isCompleted = false;
};

// Leads a new player through the first minutes: an instruction on the ticker,
// a short episode, a reward, and with each step a few more of the main-screen
// buttons. Completed goals are saved, so a returning player skips what they
// have done and finds the buttons that go with it.
class Mng_Tutorial : public Component, public IObserver<Container_SaveData> {
public:
    static constexpr const char* kTxtTouchToAttack = "화면을 터치하여 슬라임을 공격하세요!";
    static constexpr const char* kTxtGotCoin = "코인을 획득하였습니다.";
    static constexpr const char* kTxtGrowToLevelTwo = "슬라임을 처치하고~ [강화]메뉴에서 레벨2로 성장 시키세요!";
    static constexpr const char* kTxtFirstWave = "슬라임 다섯마리를 잡고 보스를 만나세요!";
    static constexpr const char* kTxtUseJewels = "보스를 잡아서 얻은 보석을 이용하여, 다양한 아이템을 구매할 수 있습니다~";
    static constexpr const char* kTxtFirstBossReward = "<size=36>튜토리얼 완료! 파란물약 5개 획득</size>";
    static constexpr const char* kTxtFirstSoulPieceReward = "<size=36>첫 진화 보상! 노란물약 5개 획득</size>";
    static constexpr float kFirstCoinDelay = 1.8f;
    static constexpr float kUseJewelsSeconds = 3;
    // Past this GrowBody level a loaded game has outgrown the locks.
    static constexpr int GROWBODY_LVL_FOR_ALL_BTNS = 7;

    static Mng_Tutorial* Instance();

    Mng_Tutorial();

    // Registers for saves and takes the completed goals of the loaded record.
    void Awake() override;
    void OnNotify(Container_SaveData& containerToSave, ObservableState state) override;

    bool IsTutCompleted(Tut_Goal tutToCheck) const;
    void MarkTutCompletion(Tut_Goal tutCompleted);
    Tut_Goal GetNextTutGoalFromToDoList() const;
    // The completed goals in the list's order (the order they are saved in).
    std::vector<Tut_Goal> CompletedGoals() const;
    std::size_t NumCompletedGoals() const;
    std::vector<std::int32_t> ComposeCompletedTutList() const;
    const std::vector<TutorialToDo>& ToDoList() const { return _arr_TutorialToDo; }

    // The scene's main-screen buttons. Each takes at once the lock that the
    // goals reached so far call for, so buttons may come after the goals.
    void SetBtns(const std::vector<TutorialLockable*>& btns);
    void UnlockAllBtns(bool willYouUnlock);
    // Unlocks the named buttons; never locks one.
    void UnlockBtnsOneByOneForNewPlayer(std::initializer_list<BtnName> btnName_Unlock);
    bool IsBtnUnlocked(BtnName btnName) const { return _allUnlocked || _unlockedBtns.count(btnName) > 0; }

    // The steps of a new game, in the order the player meets them.
    // The prologue's last page was dismissed.
    void TryFirstEnemyKill();
    void OnKillingFirstEnemy();
    // Prologue 6 was dismissed.
    void BeLevelTwo();
    // The GrowBody level rose above 1 while BeLevelTwo was not completed.
    void OnBeingLevelTwo();
    // Prologue 7 was dismissed.
    void MoveToFirstWave();
    void AddInstructionForFirstWave();
    // The first boss's episode was dismissed.
    void OnTryingFirstBoss();
    void OnKillingFirstBoss();
    // The first boss's reward episode was dismissed.
    void OnGettingFirstJewel();
    void OnGettingFirstSoulPiece();
    void OnEatingFirstSoulPiece();
    // A designer's start whose dragon has grown already has nothing to learn
    // before the first wave: the opening's goals are done and the wave starts.
    // False (and nothing done) for a dragon at level 1 or a player past that.
    bool SkipOpeningForGrownDragon();

    void LoadSavedData(const std::vector<std::int32_t>& completedTutList);

private:
    TutorialToDo* Entry(Tut_Goal goal);
    const TutorialToDo* Entry(Tut_Goal goal) const;
    void ApplyLock(TutorialLockable& btn) const;
    void UnlockBtnsOfLoadedGoal(Tut_Goal goal, int growBodyLevel);
    Routine GetFirstCoin();

    std::vector<TutorialToDo> _arr_TutorialToDo;
    struct LockedBtn {
        Ref<Component> owner;
        TutorialLockable* btn = nullptr;
    };
    std::vector<LockedBtn> _arr_Btns;
    bool _allUnlocked = false;
    std::set<BtnName> _unlockedBtns;
    RoutineHandle _corout_firstCoin;
};

}  // namespace ew
