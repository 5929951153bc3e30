/*
 * Keeps an ordered list of tutorial goals and a set of unlocked buttons, and leads a new game from
 * one step to the next. A typical step returns if its goal is done, marks it, then shows a line or
 * requests an episode whose callback runs the following step. Only completed goals go into a save,
 * as numbers; the button locks are worked out again from them on load. Awake therefore has to lock
 * the buttons first and load second, since locking clears the unlocked names.
 */
#include "story/Mng_Tutorial.h"

#include "core/GameRequests.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"
#include "story/Mng_Episode.h"
#include "story/TextEmitter.h"

namespace ew {

namespace {
// Bounds both the to-do list and the numbers accepted from a save. A goal numbered above it has no
// entry, so it can't be marked and is skipped on load.
constexpr auto kLastGoal = static_cast<std::int32_t>(Tut_Goal::MoveToHardMode);

// Without a ticker the line is dropped and the calling step carries on.
void Display(const char* text) {
    if (auto* te = TextEmitter::Instance()) te->DisplayOnFixedLoc(text);
}

// Without an episode manager the callback runs before this function returns, so the next step may
// finish ahead of the caller's remaining lines. In OnKillingFirstBoss, for example, the reward
// would be raised before the buttons unlock.
void RequestEpisode(EpisodeType type, std::int32_t sub, std::function<void()> callback = nullptr) {
    if (auto* epi = Mng_Episode::Instance()) epi->RequestEpisode({EpisodeNote{type, sub, std::move(callback)}});
    else if (callback) callback();  // without a reader the story is taken as read
}

// A step that continues after an episode looks the tutorial up again then: the
// reader may take longer than the scene.
template <void (Mng_Tutorial::*Step)()>
std::function<void()> Then() {
    // Captures nothing, so a queued episode holds no pointer to a tutorial that may be gone; if
    // none exists by then, the step is dropped.
    return [] {
        if (auto* tut = Mng_Tutorial::Instance()) (tut->*Step)();
    };
}
}  // namespace

Mng_Tutorial* Mng_Tutorial::Instance() { return InstanceOf<Mng_Tutorial>(); }

Mng_Tutorial::Mng_Tutorial() {
    // Entries stand in ascending goal number, which fixes the order of the next-goal search and of
    // the saved list.
    for (std::int32_t g = 1; g <= kLastGoal; ++g) _arr_TutorialToDo.push_back({static_cast<Tut_Goal>(g), false});
}

void Mng_Tutorial::Awake() {
    UnlockAllBtns(false);
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
    auto* mng = Mng_Game::Instance();
    // A record without a goal list still goes through LoadSavedData as an empty list, because the
    // dragon's level alone can complete a goal there. With no record at all, the goals stay open.
    const Container_SaveData* loaded = mng ? mng->ContainerLoaded() : nullptr;
    if (loaded) LoadSavedData(loaded->completedTutList.value_or(std::vector<std::int32_t>{}));
}

void Mng_Tutorial::OnNotify(Container_SaveData& record, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("something wrong");
        return;
    }
    // Replaces the record's whole list, so goal numbers skipped on load are not written back.
    record.completedTutList = ComposeCompletedTutList();
}

// ---- goals ----------------------------------------------------------------------

TutorialToDo* Mng_Tutorial::Entry(Tut_Goal goal) {
    // Gives nullptr for a goal outside the list; callers turn that into a warning.
    for (auto& e : _arr_TutorialToDo)
        if (e.theTutGoal == goal) return &e;
    return nullptr;
}

const TutorialToDo* Mng_Tutorial::Entry(Tut_Goal goal) const { return const_cast<Mng_Tutorial*>(this)->Entry(goal); }

bool Mng_Tutorial::IsTutCompleted(Tut_Goal tutToCheck) const {
    const TutorialToDo* e = Entry(tutToCheck);
    if (!e) {
        Trace::Warning("the tutorial you asked doesn't exist!!!");
        return false;
    }
    return e->isCompleted;
}

// Completion goes one way and happens once. A repeat only warns and does not notify again, which
// is why the steps check IsTutCompleted first.
void Mng_Tutorial::MarkTutCompletion(Tut_Goal tutCompleted) {
    TutorialToDo* e = Entry(tutCompleted);
    if (!e) {
        Trace::Warning("the tutorial you asked doesn't exist!!! : {}", ToString(tutCompleted));
        return;
    }
    if (e->isCompleted) {
        Trace::Warning("You already completed this tutorial. please check your code!! : {}", ToString(tutCompleted));
        return;
    }
    // Set before the notification, so an observer that asks back already finds the goal done.
    e->isCompleted = true;
    if (tutCompleted == Tut_Goal::BeLevelTwo)
        ObserverLocator::Instance().ObserverMonitor_Tut().NotifyObserver(Tut_Goal::BeLevelTwo);
}

// Goes by list order, not by what was finished last: with goals 1 and 3 done, the answer is 2.
Tut_Goal Mng_Tutorial::GetNextTutGoalFromToDoList() const {
    for (const auto& e : _arr_TutorialToDo)
        if (!e.isCompleted) return e.theTutGoal;
    return Tut_Goal::NotDefined;
}

std::vector<Tut_Goal> Mng_Tutorial::CompletedGoals() const {
    std::vector<Tut_Goal> out;
    for (const auto& e : _arr_TutorialToDo)
        if (e.isCompleted) out.push_back(e.theTutGoal);
    return out;
}

std::size_t Mng_Tutorial::NumCompletedGoals() const {
    std::size_t n = 0;
    for (const auto& e : _arr_TutorialToDo) n += e.isCompleted ? 1 : 0;
    return n;
}

// The enum's numeric values are the save format, so renumbering Tut_Goal would change what
// existing records mean.
std::vector<std::int32_t> Mng_Tutorial::ComposeCompletedTutList() const {
    std::vector<std::int32_t> list;
    list.reserve(NumCompletedGoals());
    for (const auto& e : _arr_TutorialToDo)
        if (e.isCompleted) list.push_back(static_cast<std::int32_t>(e.theTutGoal));
    return list;
}

// ---- buttons --------------------------------------------------------------------

void Mng_Tutorial::ApplyLock(TutorialLockable& btn) const { btn.SetUnlockedByTutorial(IsBtnUnlocked(btn.TutBtnName())); }

void Mng_Tutorial::SetBtns(const std::vector<TutorialLockable*>& btns) {
    _arr_Btns.clear();
    for (TutorialLockable* b : btns) {
        // The owning component is what tells later passes whether the button still exists, so a
        // null or a button that is no Component is left out. The raw pointer may be used only
        // after its owner tests true.
        auto* owner = dynamic_cast<Component*>(b);
        if (!b || !owner) continue;
        _arr_Btns.push_back({Ref<Component>(owner), b});
        ApplyLock(*b);
    }
}

// Passing false also forgets the names unlocked one by one, so after loading it would undo what
// the goals had opened. Passing true keeps them but overrides them.
void Mng_Tutorial::UnlockAllBtns(bool willYouUnlock) {
    _allUnlocked = willYouUnlock;
    if (!willYouUnlock) _unlockedBtns.clear();
    for (auto& b : _arr_Btns)
        if (b.owner) ApplyLock(*b.btn);
}

void Mng_Tutorial::UnlockBtnsOneByOneForNewPlayer(std::initializer_list<BtnName> btnName_Unlock) {
    // Names are remembered even when no such button is registered yet; SetBtns applies them when
    // it arrives.
    _unlockedBtns.insert(btnName_Unlock.begin(), btnName_Unlock.end());
    for (auto& b : _arr_Btns)
        if (b.owner) ApplyLock(*b.btn);
}

// ---- the steps of a new game ----------------------------------------------------

void Mng_Tutorial::TryFirstEnemyKill() {
    GameRequests& requests = GameRequests::Instance();
    // The prologue hatches the baby dragon; a prologue that could not show that
    // page still leaves the player a dragon to fight with.
    if (auto skin = requests.playerCurSkin.Ask(); skin && *skin != CharSkinName::Dra_Basic_Baby)
        requests.playerSkin.Raise(CharSkinName::Dra_Basic_Baby);
    // The skip has already raised the first wave, so the touch instruction and the tutorial enemy
    // must not follow.
    if (SkipOpeningForGrownDragon()) return;
    Display(kTxtTouchToAttack);
    requests.tutorialEnemy.Raise();
}

// Ends the opening in one go. An unanswered level counts as not grown, so the normal steps go on.
bool Mng_Tutorial::SkipOpeningForGrownDragon() {
    if (IsTutCompleted(Tut_Goal::BeLevelTwo)) return false;
    auto level = GameRequests::Instance().playerGrowBodyLevel.Ask();
    if (!level || *level <= 1) return false;
    // A coin wait still running would otherwise mark GetFirstCoin a second time and request
    // prologue 6 after the first wave was raised.
    if (_corout_firstCoin) StopRoutine(_corout_firstCoin);
    if (auto* te = TextEmitter::Instance()) te->Dismiss();
    for (Tut_Goal g : {Tut_Goal::KillFirstEnemy, Tut_Goal::GetFirstCoin, Tut_Goal::BeLevelTwo})
        if (!IsTutCompleted(g)) MarkTutCompletion(g);
    UnlockBtnsOneByOneForNewPlayer({BtnName::Btn_Upgrade, BtnName::Btn_Setting});
    MoveToFirstWave();
    return true;
}

// BeLevelTwo raises the tutorial enemy again, so the guard keeps a later kill from restarting the
// coin step.
void Mng_Tutorial::OnKillingFirstEnemy() {
    if (IsTutCompleted(Tut_Goal::KillFirstEnemy)) return;
    MarkTutCompletion(Tut_Goal::KillFirstEnemy);
    Display(kTxtGotCoin);
    if (_corout_firstCoin) StopRoutine(_corout_firstCoin);
    _corout_firstCoin = StartRoutine(GetFirstCoin());
}

// The coins fly to their counter first; then the princess has a word.
Routine Mng_Tutorial::GetFirstCoin() {
    co_await WaitSeconds(kFirstCoinDelay);
    // The wait is over, so the handle is cleared and later calls find nothing to stop.
    _corout_firstCoin.Reset();
    MarkTutCompletion(Tut_Goal::GetFirstCoin);
    if (auto* te = TextEmitter::Instance()) te->Dismiss();
    RequestEpisode(EpisodeType::Prologue, 6, Then<&Mng_Tutorial::BeLevelTwo>());
}

void Mng_Tutorial::BeLevelTwo() {
    // Comes before the check below, so the buttons open whether or not level two was reached
    // meanwhile.
    UnlockBtnsOneByOneForNewPlayer({BtnName::Btn_Upgrade, BtnName::Btn_Setting});
    // A dragon grown while the princess spoke (a designer's start) is on its way to the first wave already.
    if (IsTutCompleted(Tut_Goal::BeLevelTwo)) return;
    Display(kTxtGrowToLevelTwo);
    GameRequests::Instance().tutorialEnemy.Raise();
}

// The goal is marked at once, so a save made during prologue 7 already holds it; the wave waits
// until the page is dismissed.
void Mng_Tutorial::OnBeingLevelTwo() {
    if (IsTutCompleted(Tut_Goal::BeLevelTwo)) return;
    MarkTutCompletion(Tut_Goal::BeLevelTwo);
    if (auto* te = TextEmitter::Instance()) te->Dismiss();
    RequestEpisode(EpisodeType::Prologue, 7, Then<&Mng_Tutorial::MoveToFirstWave>());
}

void Mng_Tutorial::MoveToFirstWave() { GameRequests::Instance().veryFirstFieldWave.Raise(); }

void Mng_Tutorial::AddInstructionForFirstWave() { Display(kTxtFirstWave); }

void Mng_Tutorial::OnTryingFirstBoss() {
    if (!IsTutCompleted(Tut_Goal::MeetFirstBoss)) MarkTutCompletion(Tut_Goal::MeetFirstBoss);
}

// Completes two goals in one call. GetFirstJewel is the guard, while KillingFirstBoss is checked
// separately so that marking it can't warn about a repeat.
void Mng_Tutorial::OnKillingFirstBoss() {
    if (IsTutCompleted(Tut_Goal::GetFirstJewel)) return;
    MarkTutCompletion(Tut_Goal::GetFirstJewel);
    if (!IsTutCompleted(Tut_Goal::KillingFirstBoss)) MarkTutCompletion(Tut_Goal::KillingFirstBoss);
    RequestEpisode(EpisodeType::Tutorial, 1, Then<&Mng_Tutorial::OnGettingFirstJewel>());
    // Does not wait for the episode. The same set is listed under KillingFirstBoss in
    // UnlockBtnsOfLoadedGoal, so a change here belongs there too.
    UnlockBtnsOneByOneForNewPlayer(
        {BtnName::Btn_Item, BtnName::Btn_FreeJewel, BtnName::QBtn_Blue, BtnName::QBtn_Yellow, BtnName::QBtn_Red});
}

void Mng_Tutorial::OnGettingFirstJewel() {
    if (auto* te = TextEmitter::Instance()) te->DisplayOnFixedLoc(kTxtUseJewels, kUseJewelsSeconds);
    const RewardBox box(0, 0, RewardBox::ItemQties{{ItemName::Bster_AutoAttack, 5}});
    GameRequests::Instance().rewardBoard.Raise(kTxtFirstBossReward, box);
}

// The two episodes carry no callback, and the reward is raised without waiting for the reader.
void Mng_Tutorial::OnGettingFirstSoulPiece() {
    if (IsTutCompleted(Tut_Goal::GetFirstSoulPiece)) return;
    MarkTutCompletion(Tut_Goal::GetFirstSoulPiece);
    RequestEpisode(EpisodeType::Tutorial, 2);
    RequestEpisode(EpisodeType::Tutorial, 3);
    const RewardBox box(0, 0, RewardBox::ItemQties{{ItemName::Bster_2_Coin, 5}});
    GameRequests::Instance().rewardBoard.Raise(kTxtFirstSoulPieceReward, box);
}

// The last step to touch the locks: from here IsBtnUnlocked is true for any name until
// UnlockAllBtns(false).
void Mng_Tutorial::OnEatingFirstSoulPiece() {
    if (IsTutCompleted(Tut_Goal::EatingFirstSoulPiece)) return;
    MarkTutCompletion(Tut_Goal::EatingFirstSoulPiece);
    RequestEpisode(EpisodeType::Story, 3);
    UnlockAllBtns(true);
}

// ---- a returning player ---------------------------------------------------------

void Mng_Tutorial::UnlockBtnsOfLoadedGoal(Tut_Goal goal, int growBodyLevel) {
    switch (goal) {
        case Tut_Goal::GetFirstCoin: UnlockBtnsOneByOneForNewPlayer({BtnName::Btn_Upgrade, BtnName::Btn_Setting}); break;
        case Tut_Goal::KillingFirstBoss:
            UnlockBtnsOneByOneForNewPlayer(
                {BtnName::Btn_Item, BtnName::Btn_FreeJewel, BtnName::QBtn_Blue, BtnName::QBtn_Yellow, BtnName::QBtn_Red});
            break;
        default:
            // The limit itself is not enough: with 7 as the limit, level 7 opens nothing here and
            // level 8 opens all. GetFirstSoulPiece opens all at any level.
            if (goal == Tut_Goal::GetFirstSoulPiece || growBodyLevel > GROWBODY_LVL_FOR_ALL_BTNS) {
                Trace::Msg("Unlock All MenuBtn By TutorialManger!");
                UnlockAllBtns(true);
            }
            break;
    }
}

void Mng_Tutorial::LoadSavedData(const std::vector<std::int32_t>& completedTutList) {
    // With no answer the dragon counts as level 1, so neither the level-two repair nor the unlock
    // by level applies.
    const int level = GameRequests::Instance().growBodyLevel.Ask().value_or(1);
    for (std::int32_t code : completedTutList) {
        // A number from another build (or a damaged record) is skipped; the rest of the list still counts.
        if (code < 1 || code > kLastGoal) {
            Trace::Warning("a saved tutorial goal this game does not know is skipped : {}", code);
            continue;
        }
        for (auto& e : _arr_TutorialToDo) {
            if (static_cast<std::int32_t>(e.theTutGoal) != code) continue;
            // Goes through the mark, so a loaded BeLevelTwo notifies its observers as in play. A
            // number listed twice only brings a warning.
            MarkTutCompletion(e.theTutGoal);
            UnlockBtnsOfLoadedGoal(e.theTutGoal, level);
        }
    }
    // Older records left this goal out though their dragon had grown: being
    // level two is what the goal means, and saving waits for it.
    if (level >= 2 && !IsTutCompleted(Tut_Goal::BeLevelTwo)) {
        MarkTutCompletion(Tut_Goal::BeLevelTwo);
        // Ends in the default case: a level 9 dragon with an empty list gets all buttons, a level
        // 3 one gets the goal but no button.
        UnlockBtnsOfLoadedGoal(Tut_Goal::BeLevelTwo, level);
    }
}

}  // namespace ew
