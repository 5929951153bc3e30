/*
 * Checks the event bus: monitors that pass a state, a tutorial goal or a typed payload to the
 * observers registered with them, and the locator that hands out the monitors of the current Game.
 * Most tests register small probes, send notifications and compare a shared call log, which checks
 * both the order and the number of calls. The general monitor keeps a list per state and, for
 * three states, a late list that runs after the ordinary one. Observers drop out of the lists when
 * they are destroyed, even in the middle of a notification, and either side may go first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/ObserverLocator.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {
namespace {

using S = ObservableState;

// Writes "name:state" into a shared call log, then runs its optional action.
class Probe : public IObserver<> {
public:
    // The log is borrowed, so it must still exist whenever the probe is notified.
    Probe(std::vector<std::string>* calls, std::string name) : _calls(calls), _name(std::move(name)) {}
    void OnNotify(ObservableState state) override {
        // The entry is written before the action runs, so calls caused by the action appear after
        // the call that caused them, and an action that throws still leaves its entry.
        _calls->push_back(_name + ":" + ToString(state));
        if (action) action(state);
    }
    std::function<void(ObservableState)> action;

private:
    std::vector<std::string>* _calls;
    std::string _name;
};

class EventBusTest : public ::testing::Test {
protected:
    using Calls = std::vector<std::string>;
    // The test owns the probe and the monitor is given only a raw pointer. Resetting the
    // unique_ptr is how the tests end a registration.
    std::unique_ptr<Probe> MakeProbe(std::string name) { return std::make_unique<Probe>(&calls, std::move(name)); }

    // Probes are locals of the test bodies, so they are destroyed before this monitor. The
    // opposite order has a test of its own.
    ObserverMonitor<> monitor;
    Calls calls;
};

// The states that have a list on the general monitor. Tests loop over all of them to show that a
// notification reached one list and no other, so a new general state needs an entry here to be
// covered.
const S kGeneralStates[] = {S::ScnPGStarted,   S::NumCoinChange,   S::NumJewelChange,   S::NumSoulPieceChange,
                            S::WaveCountChange, S::GameModeChange,  S::DungeonChange,    S::RedDragonOwned,
                            S::BossTrialChange, S::ItemAutoUse,     S::BtnEscapeClicked, S::PlayerSkinChange,
                            S::PlayerPetSkinChange, S::PvpSkinChange, S::PlayerStatChange, S::NumPvpCoinChange};

// States that travel only on their own one-list monitors, and a value that is no state.
const S kNotGeneralStates[] = {S::SaveRequest,       S::GrowBodyLevelUp,     S::NumSlimeKill,
                               S::NumSkeletonKill,   S::NumBecomeBerserker,  S::BerserkerDurLevelUp,
                               S::PlayerAtkSpdLvlUp, S::AnyItemUse,          S::DungeonEntered,
                               S::DungeonCleared,    S::TotalNumAchvmntRewardSpared, S::WallpaperChange,
                               S::PenLevelUp,        S::ResiLevelUp,         S::AdditionalHpLvlUp,
                               static_cast<S>(31),   static_cast<S>(-1)};

TEST_F(EventBusTest, EachGeneralStateHasItsOwnList) {
    for (S state : kGeneralStates) {
        // The probe dies at the end of each round and takes its entry with it. If it stayed
        // registered, later rounds would log its state too.
        auto probe = MakeProbe("p");
        monitor.RegisterAsObserver(probe.get(), {state});
        for (S other : kGeneralStates) monitor.NotifyObserver(other);
        EXPECT_EQ(calls, Calls{"p:" + ToString(state)});
        calls.clear();
    }
}

TEST_F(EventBusTest, NotifyingAStateWithoutObserversCallsNobodyAndLogsNothing) {
    auto probe = MakeProbe("p");
    monitor.RegisterAsObserver(probe.get(), {S::NumCoinChange});
    LogCapture cap;
    for (S state : kGeneralStates)
        if (state != S::NumCoinChange) monitor.NotifyObserver(state);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(cap.Lines().empty());
}

TEST_F(EventBusTest, StatesOfOtherMonitorsAreRefusedOnTheGeneralMonitor) {
    auto everywhere = MakeProbe("p");
    // One probe sits in every ordinary list and in the three late ones, so a refused state that
    // was routed to some wrong list would leave an entry in calls.
    monitor.RegisterAsObserver(everywhere.get(), std::span<const S>(kGeneralStates));
    monitor.RegisterAsLateObserver(everywhere.get(), {S::ScnPGStarted, S::NumCoinChange, S::BtnEscapeClicked});
    for (S state : kNotGeneralStates) {
        monitor.NotifyObserver(state);

        // Refused registrations leave no entry behind, not even in another state's list.
        auto probe = MakeProbe("q");
        monitor.RegisterAsObserver(probe.get(), {state});
        monitor.RegisterAsLateObserver(probe.get(), {state});
        EXPECT_EQ(monitor.ObserverCount(state), 0u) << ToString(state);
        EXPECT_EQ(monitor.LateObserverCount(state), 0u) << ToString(state);
        // The single entry is the probe registered above the loop. A count of 2 would mean that a
        // refused registration slipped into another state's list.
        for (S general : kGeneralStates) EXPECT_EQ(monitor.ObserverCount(general), 1u) << ToString(state);
        for (S late : {S::ScnPGStarted, S::NumCoinChange, S::BtnEscapeClicked})
            EXPECT_EQ(monitor.LateObserverCount(late), 1u) << ToString(state);
        // Sent a second time while the refused probe is still alive, so an entry stored in spite
        // of the refusal would now log "q".
        monitor.NotifyObserver(state);
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, RegistrationStopsAtTheFirstStateWithoutAList) {
    auto probe = MakeProbe("p");
    // States are taken in the order given. GameModeChange is registered and stays so, SaveRequest
    // has no list and ends the call, and BtnEscapeClicked is never reached although it has a list.
    monitor.RegisterAsObserver(probe.get(), {S::GameModeChange, S::SaveRequest, S::BtnEscapeClicked});
    EXPECT_EQ(monitor.ObserverCount(S::GameModeChange), 1u);
    EXPECT_EQ(monitor.ObserverCount(S::SaveRequest), 0u);
    EXPECT_EQ(monitor.ObserverCount(S::BtnEscapeClicked), 0u);

    monitor.NotifyObserver(S::BtnEscapeClicked);
    monitor.NotifyObserver(S::GameModeChange);
    EXPECT_EQ(calls, Calls{"p:GameModeChange"});
}

TEST_F(EventBusTest, LateListsExistOnlyForStartCoinsAndBackKey) {
    auto probe = MakeProbe("late");
    // NumJewelChange has no late list: registration stops there and NumCoinChange is never reached.
    monitor.RegisterAsLateObserver(probe.get(), {S::ScnPGStarted, S::NumJewelChange, S::NumCoinChange});
    EXPECT_EQ(monitor.LateObserverCount(S::ScnPGStarted), 1u);
    EXPECT_EQ(monitor.LateObserverCount(S::NumCoinChange), 0u);
    for (S state : kGeneralStates) monitor.NotifyObserver(state);
    EXPECT_EQ(calls, Calls{"late:ScnPGStarted"});

    calls.clear();
    // This adds to the earlier registration, so the ScnPGStarted entry is still there for the next
    // pass.
    monitor.RegisterAsLateObserver(probe.get(), {S::NumCoinChange, S::BtnEscapeClicked});
    EXPECT_EQ(monitor.LateObserverCount(S::NumCoinChange), 1u);
    EXPECT_EQ(monitor.LateObserverCount(S::BtnEscapeClicked), 1u);
    for (S state : kGeneralStates) monitor.NotifyObserver(state);
    // The order comes from the loop over kGeneralStates, where BtnEscapeClicked stands after the
    // other two, not from the order of registration.
    EXPECT_EQ(calls, (Calls{"late:ScnPGStarted", "late:NumCoinChange", "late:BtnEscapeClicked"}));
}

TEST_F(EventBusTest, OrdinaryObserversRunInRegistrationOrderBeforeLateOnes) {
    auto a = MakeProbe("a"), b = MakeProbe("b"), late1 = MakeProbe("late1"), late2 = MakeProbe("late2");
    monitor.RegisterAsLateObserver(late1.get(), {S::NumCoinChange});  // registered first, still called last
    monitor.RegisterAsObserver(a.get(), {S::NumCoinChange});
    monitor.RegisterAsLateObserver(late2.get(), {S::NumCoinChange});
    monitor.RegisterAsObserver(b.get(), {S::NumCoinChange});
    // Late and ordinary registrations were interleaved above, so the pass has to sort out the two
    // groups while keeping the registration order inside each.
    monitor.NotifyObserver(S::NumCoinChange);
    EXPECT_EQ(calls, (Calls{"a:NumCoinChange", "b:NumCoinChange", "late1:NumCoinChange", "late2:NumCoinChange"}));
}

TEST_F(EventBusTest, DuplicateRegistrationIsCalledTwice) {
    auto a = MakeProbe("a"), b = MakeProbe("b");
    monitor.RegisterAsObserver(a.get(), {S::DungeonChange});
    monitor.RegisterAsObserver(b.get(), {S::DungeonChange});
    monitor.RegisterAsObserver(a.get(), {S::DungeonChange});
    monitor.NotifyObserver(S::DungeonChange);
    // Entries are not merged: a holds the first and third place and is called at both.
    EXPECT_EQ(calls, (Calls{"a:DungeonChange", "b:DungeonChange", "a:DungeonChange"}));

    // Leaving takes every entry with it.
    a.reset();
    EXPECT_EQ(monitor.ObserverCount(S::DungeonChange), 1u);
}

TEST_F(EventBusTest, NestedNotificationRunsToCompletionBeforeTheOuterLoopGoesOn) {
    auto a = MakeProbe("a"), b = MakeProbe("b"), c = MakeProbe("c");
    monitor.RegisterAsObserver(a.get(), {S::GameModeChange});
    monitor.RegisterAsObserver(b.get(), {S::GameModeChange});
    monitor.RegisterAsObserver(c.get(), {S::DungeonChange});
    // Lets a send its own state only once. Without it, a would notify itself without end.
    bool again = true;
    a->action = [&](S) {
        monitor.NotifyObserver(S::DungeonChange);
        if (again) {
            again = false;
            monitor.NotifyObserver(S::GameModeChange);  // the same list, one level deeper
        }
    };
    monitor.NotifyObserver(S::GameModeChange);
    // The outer pass calls a, which runs c and then the whole inner pass: a, c again, and b. Only
    // then does the outer pass move on to its own b, so the two b entries stand together at the
    // end.
    EXPECT_EQ(calls, (Calls{"a:GameModeChange", "c:DungeonChange", "a:GameModeChange", "c:DungeonChange",
                            "b:GameModeChange", "b:GameModeChange"}));
}

TEST_F(EventBusTest, ObserverAddedDuringNotificationIsCalledInTheSamePass) {
    auto a = MakeProbe("a"), b = MakeProbe("b"), late = MakeProbe("late");
    monitor.RegisterAsObserver(a.get(), {S::ScnPGStarted});
    bool added = false;
    // The guard keeps a further call of a from registering b and late again.
    a->action = [&](S) {
        if (added) return;
        added = true;
        monitor.RegisterAsObserver(b.get(), {S::ScnPGStarted});
        monitor.RegisterAsLateObserver(late.get(), {S::ScnPGStarted});
    };
    monitor.NotifyObserver(S::ScnPGStarted);
    // b is appended while a is being called and still gets its turn, so the loop has to look at
    // the list as it grows. An end fixed before the first call would miss b. The late list is read
    // after that, so it already holds late.
    EXPECT_EQ(calls, (Calls{"a:ScnPGStarted", "b:ScnPGStarted", "late:ScnPGStarted"}));
}

TEST_F(EventBusTest, DestroyedObserverLeavesEveryList) {
    auto gone = MakeProbe("gone"), stays = MakeProbe("stays");
    // gone now has two entries for NumCoinChange and one for WaveCountChange, and the next line
    // adds a late one. All four must vanish with a single reset.
    monitor.RegisterAsObserver(gone.get(), {S::NumCoinChange, S::WaveCountChange, S::NumCoinChange});
    monitor.RegisterAsLateObserver(gone.get(), {S::NumCoinChange});
    monitor.RegisterAsObserver(stays.get(), {S::NumCoinChange});
    gone.reset();
    EXPECT_EQ(monitor.ObserverCount(S::NumCoinChange), 1u);
    EXPECT_EQ(monitor.ObserverCount(S::WaveCountChange), 0u);
    EXPECT_EQ(monitor.LateObserverCount(S::NumCoinChange), 0u);
    monitor.NotifyObserver(S::NumCoinChange);
    monitor.NotifyObserver(S::WaveCountChange);
    EXPECT_EQ(calls, Calls{"stays:NumCoinChange"});
}

TEST_F(EventBusTest, DestroyingObserversDuringNotificationSkipsNobodyAndCallsNobodyTwice) {
    auto a = MakeProbe("a"), b = MakeProbe("b"), c = MakeProbe("c"), d = MakeProbe("d");
    for (Probe* p : {a.get(), b.get(), c.get(), d.get()}) monitor.RegisterAsObserver(p, {S::BossTrialChange});
    // b removes one already called (a) and one still to come (c): d must still be reached once.
    b->action = [&](S) {
        // Erasing entries on the spot would shift the rest under the running loop. With b at index
        // 1, removing a and c leaves b and d at 0 and 1, and a step to index 2 would pass d by.
        a.reset();
        c.reset();
    };
    monitor.NotifyObserver(S::BossTrialChange);
    EXPECT_EQ(calls, (Calls{"a:BossTrialChange", "b:BossTrialChange", "d:BossTrialChange"}));
    // Only b and d count once the pass is over.
    EXPECT_EQ(monitor.ObserverCount(S::BossTrialChange), 2u);

    calls.clear();
    b->action = nullptr;
    // A second pass shows that nothing left over from a or c is called.
    monitor.NotifyObserver(S::BossTrialChange);
    EXPECT_EQ(calls, (Calls{"b:BossTrialChange", "d:BossTrialChange"}));
}

TEST_F(EventBusTest, DestroyingDuringANestedNotificationKeepsTheOuterLoopIntact) {
    auto a = MakeProbe("a"), b = MakeProbe("b"), c = MakeProbe("c");
    for (Probe* p : {a.get(), b.get(), c.get()}) monitor.RegisterAsObserver(p, {S::ItemAutoUse});
    // b's action is entered twice, one call inside the other. The first finds 0 and starts the
    // inner pass, the second finds 1 and destroys a while both loops stand at b.
    int depth = 0;
    b->action = [&](S) {
        if (depth++ == 0) monitor.NotifyObserver(S::ItemAutoUse);  // inner pass: a, b, c
        else a.reset();                                            // from inside the inner pass
    };
    monitor.NotifyObserver(S::ItemAutoUse);
    // Outer: a, b -> inner: a, b (removes a), c -> outer resumes with c.
    EXPECT_EQ(calls, (Calls{"a:ItemAutoUse", "b:ItemAutoUse", "a:ItemAutoUse", "b:ItemAutoUse", "c:ItemAutoUse",
                            "c:ItemAutoUse"}));
    // a's entry is gone after both passes have ended, although it was removed while two loops were
    // using the list.
    EXPECT_EQ(monitor.ObserverCount(S::ItemAutoUse), 2u);
}

TEST_F(EventBusTest, ObserverAndRegistrationSurviveAMonitorDestroyedFirst) {
    auto probe = MakeProbe("p");
    {
        // This monitor dies at the end of the block while the probe lives on, so the probe has to
        // be left without any tie to it.
        ObserverMonitor<> shortLived;
        shortLived.RegisterAsObserver(probe.get(), {S::NumJewelChange});
        monitor.RegisterAsObserver(probe.get(), {S::NumJewelChange});
    }
    // The probe was registered with both monitors, and losing one must not cost it the entry in
    // the other.
    monitor.NotifyObserver(S::NumJewelChange);
    EXPECT_EQ(calls, Calls{"p:NumJewelChange"});
    probe.reset();  // must not reach back into the destroyed monitor
    EXPECT_EQ(monitor.ObserverCount(S::NumJewelChange), 0u);
}

TEST_F(EventBusTest, CopiesDoNotShareRegistrations) {
    auto original = MakeProbe("o");
    monitor.RegisterAsObserver(original.get(), {S::PlayerSkinChange});
    {
        // A registration belongs to one object, not to its contents. The copy and the moved probe
        // write to the same log, so had either inherited an entry, the pass below would log more
        // than one line.
        Probe copy(*original);
        Probe moved(std::move(copy));
        monitor.NotifyObserver(S::PlayerSkinChange);
        EXPECT_EQ(calls.size(), 1u);
    }  // the copies leave nothing behind, and take nothing of the original's
    EXPECT_EQ(monitor.ObserverCount(S::PlayerSkinChange), 1u);

    // Assignment copies the probe's own members, its name, log and action, in both directions
    // below. The monitor must still hold exactly one entry, the one for original.
    Probe other(&calls, "x");
    *original = other;  // assignment keeps the target's own registrations
    other = *original;
    EXPECT_EQ(monitor.ObserverCount(S::PlayerSkinChange), 1u);
}

TEST_F(EventBusTest, ExceptionStopsTheNotificationAndLeavesTheListUsable) {
    auto a = MakeProbe("a"), b = MakeProbe("b");
    monitor.RegisterAsObserver(a.get(), {S::PlayerStatChange});
    monitor.RegisterAsObserver(b.get(), {S::PlayerStatChange});
    a->action = [](S) { throw std::runtime_error("observer failed"); };
    // The exception passes through NotifyObserver to the caller, and b is not called in this pass.
    EXPECT_THROW(monitor.NotifyObserver(S::PlayerStatChange), std::runtime_error);
    EXPECT_EQ(calls, Calls{"a:PlayerStatChange"});

    // Removal has to work as usual after the aborted pass, so whatever the monitor tracks during a
    // pass must be undone when an exception leaves it.
    a.reset();
    calls.clear();
    monitor.NotifyObserver(S::PlayerStatChange);
    EXPECT_EQ(calls, Calls{"b:PlayerStatChange"});
}

// The back key: every popup closes itself only if it is showing and nobody
// closed on this press yet; the late one only gets a chance after all others.
class BackKeyTest : public ::testing::Test {
protected:
    // Shared by all popups of the fixture. It is how one popup tells those called after it that
    // the press has been used.
    struct EscapeFlag {
        bool AnyPopupShutDownByBtnEscape = false;
    };
    class Popup : public IObserver<> {
    public:
        explicit Popup(EscapeFlag& flag) : _flag(flag) {}
        void OnNotify(ObservableState state) override {
            // A hidden popup returns without touching the flag, so the press goes on to the next
            // one. A showing popup returns as well if an earlier one has already closed.
            if (state != S::BtnEscapeClicked || !showing || _flag.AnyPopupShutDownByBtnEscape) return;
            showing = false;
            _flag.AnyPopupShutDownByBtnEscape = true;
        }
        bool showing = true;

    private:
        EscapeFlag& _flag;
    };

    void PressBack() {
        // Cleared before the notification, because the flag stays set after a press that closed
        // something and would then block every popup on the next press.
        flag.AnyPopupShutDownByBtnEscape = false;
        monitor.NotifyObserver(S::BtnEscapeClicked);
    }

    ObserverMonitor<> monitor;
    EscapeFlag flag;
    // Declared after monitor and flag, so the popups are destroyed first, while the monitor that
    // lists them and the flag they refer to still exist.
    Popup bossReward{flag}, first{flag}, second{flag};
};

TEST_F(BackKeyTest, OnePressClosesExactlyOnePopupAndTheLateOneLast) {
    // Registered before the others on purpose: its place in the late list, not the time of
    // registration, puts it last.
    monitor.RegisterAsLateObserver(&bossReward, {S::BtnEscapeClicked});
    monitor.RegisterAsObserver(&first, {S::BtnEscapeClicked});
    monitor.RegisterAsObserver(&second, {S::BtnEscapeClicked});

    // first closes and sets the flag, so second and bossReward see it set and stay open.
    PressBack();
    EXPECT_FALSE(first.showing);
    EXPECT_TRUE(second.showing);
    EXPECT_TRUE(bossReward.showing);

    // first is hidden now and leaves the flag alone, so second is the one to close.
    PressBack();
    EXPECT_FALSE(second.showing);
    EXPECT_TRUE(bossReward.showing);

    // Both ordinary popups are hidden, so the flag is still clear when the late list runs.
    PressBack();
    EXPECT_FALSE(bossReward.showing);
}

TEST(TutorialMonitorTest, OnlyBeLevelTwoIsCarried) {
    struct TutProbe : IObserver_Tut {
        std::vector<Tut_Goal> got;
        void OnNotify(Tut_Goal goal) override { got.push_back(goal); }
    } probe;
    // Declared after probe, so it is destroyed first and the probe's own destructor runs with the
    // monitor already gone.
    ObserverMonitorTut monitor;
    // Registration stops at the first other goal: the second BeLevelTwo is never reached.
    monitor.RegisterAsObserver(&probe, {Tut_Goal::BeLevelTwo, Tut_Goal::KillFirstEnemy, Tut_Goal::BeLevelTwo});
    EXPECT_EQ(monitor.ObserverCount(), 1u);

    // GetFirstCoin is not carried, so it does not reach even a registered observer.
    monitor.NotifyObserver(Tut_Goal::GetFirstCoin);
    EXPECT_TRUE(probe.got.empty());

    monitor.NotifyObserver(Tut_Goal::BeLevelTwo);
    EXPECT_EQ(probe.got, std::vector<Tut_Goal>{Tut_Goal::BeLevelTwo});
}

// Like the cumulative achievements: configured for one state, counting only that.
class KillCounter : public IObserver<int> {
public:
    explicit KillCounter(ObservableState configured) : _configured(configured) {}
    // Each call is counted before the filter, so received shows what the monitor delivered and
    // ignored what this observer turned away. total adds the payload, not 1 per call.
    void OnNotify(int t, ObservableState state) override {
        ++received;
        if (state != _configured) {
            ++ignored;
            return;
        }
        total += t;
    }
    int received = 0;
    int ignored = 0;
    int total = 0;

private:
    ObservableState _configured;
};

TEST(GenericMonitorTest, EveryObserverGetsEveryStateAndFiltersItself) {
    ObserverMonitor<int> monitor;
    KillCounter slimes(S::NumSlimeKill), skeletons(S::NumSkeletonKill);
    // Registration names no state: the observer is given just the monitor, and the state arrives
    // with each notification for the observer to judge.
    monitor.RegisterAsObserver(&slimes);
    monitor.RegisterAsObserver(&skeletons);
    monitor.NotifyObserver(1, S::NumSlimeKill);
    monitor.NotifyObserver(1, S::NumSlimeKill);
    EXPECT_EQ(slimes.received, 2);
    EXPECT_EQ(slimes.ignored, 0);
    EXPECT_EQ(slimes.total, 2);
    EXPECT_EQ(skeletons.received, 2);
    EXPECT_EQ(skeletons.ignored, 2);  // the receiver filtered, not the monitor
    EXPECT_EQ(skeletons.total, 0);
}

TEST(GenericMonitorTest, ClassPayloadIsFilledInPlaceByEveryObserver) {
    struct Record {
        int coins = 0;
        int wave = 0;
    };
    struct Writer : IObserver<Record> {
        std::function<void(Record&)> write;
        // The payload comes as a reference, so each observer writes into the sender's own object.
        void OnNotify(Record& r, ObservableState) override { write(r); }
    } coins, wave;
    coins.write = [](Record& r) { r.coins = 500; };
    wave.write = [](Record& r) { r.wave = 42; };

    ObserverMonitor<Record> monitor;
    monitor.RegisterAsObserver(&coins);
    monitor.RegisterAsObserver(&wave);
    Record record;
    // Each writer fills one field, and both results must end up in the same record. Handing each
    // observer a copy would leave both fields at 0.
    monitor.NotifyObserver(record, S::SaveRequest);
    EXPECT_EQ(record.coins, 500);
    EXPECT_EQ(record.wave, 42);

    // The parameter type depends on the payload: the save container goes by reference so that
    // observers can fill it, while an int or a WallpaperType goes by value.
    static_assert(std::is_same_v<ObserverMonitor<Container_SaveData>::Param, Container_SaveData&>);
    static_assert(std::is_same_v<ObserverMonitor<int>::Param, int>);
    static_assert(std::is_same_v<ObserverMonitor<WallpaperType>::Param, WallpaperType>);
}

TEST(GenericMonitorTest, DestroyedObserverLeavesTheList) {
    ObserverMonitor<WallpaperType> monitor;
    struct Display : IObserver<WallpaperType> {
        std::vector<WallpaperType>* seen;
        void OnNotify(WallpaperType w, ObservableState) override { seen->push_back(w); }
    };
    std::vector<WallpaperType> seen;
    auto first = std::make_unique<Display>(), second = std::make_unique<Display>();
    // The pointer has no initial value, so it must be set before the first notification. Both
    // displays share one vector, so a call to either would be recorded.
    first->seen = second->seen = &seen;
    monitor.RegisterAsObserver(first.get());
    monitor.RegisterAsObserver(second.get());
    first.reset();
    EXPECT_EQ(monitor.ObserverCount(), 1u);
    monitor.NotifyObserver(WallpaperType::Beach, S::WallpaperChange);
    // Exactly one entry: second was called, and the destroyed first was not.
    EXPECT_EQ(seen, std::vector<WallpaperType>{WallpaperType::Beach});
}

TEST(ObserverLocatorTest, EachIntegerAccessorIsItsOwnMonitor) {
    Game game;
    ObserverLocator& loc = ObserverLocator::Instance();
    EXPECT_EQ(&loc, &ObserverLocator::Instance());

    using Accessor = ObserverMonitor<int>& (ObserverLocator::*)();
    // Member function pointers let one loop compare each accessor with all the others. A new
    // integer accessor has to be added here to be covered.
    const Accessor accessors[] = {
        &ObserverLocator::GrowBodyLvlMonitor,        &ObserverLocator::PenLvlMonitor,
        &ObserverLocator::ResiLvlMonitor,            &ObserverLocator::AdditionalHpLvlMonitor,
        &ObserverLocator::NumSlimeKillMonitor,       &ObserverLocator::NumSkeletonKillMonitor,
        &ObserverLocator::NumBecomeBerserkerMonitor, &ObserverLocator::BerserkerDurLvlMonitor,
        &ObserverLocator::AttackSpdLvlMonitor,       &ObserverLocator::AnyItemUseMonitor,
        &ObserverLocator::DungeonEnterMonitor,       &ObserverLocator::DungeonBossClearMonitor,
        &ObserverLocator::TotalNumAchvmntRewardSpared,
    };
    std::vector<std::unique_ptr<KillCounter>> counters;
    for (Accessor get : accessors) {
        // Every counter is set to the one state sent below, so its own filter cannot hide a call
        // that came through the wrong monitor.
        counters.push_back(std::make_unique<KillCounter>(S::AnyItemUse));
        (loc.*get)().RegisterAsObserver(counters.back().get());
    }
    for (std::size_t i = 0; i < std::size(accessors); ++i) {
        const Accessor get = accessors[i];
        (loc.*get)().NotifyObserver(1, S::AnyItemUse);
        // After round i, counters 0 to i hold 1 and the rest 0. If the first two accessors
        // returned the same monitor, counter 1 would already hold 1 in round 0.
        for (std::size_t j = 0; j < counters.size(); ++j) EXPECT_EQ(counters[j]->total, j <= i ? 1 : 0) << i << " " << j;
    }
}

TEST(ObserverLocatorTest, EveryGameHasItsOwnBusAndObserversOutliveIt) {
    std::vector<std::string> calls;
    // Declared outside the block so that it outlives the first Game and the bus it was registered
    // with.
    Probe probe(&calls, "p");
    {
        Game first;
        ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(&probe, {S::ScnPGStarted});
        ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(S::ScnPGStarted);
    }
    // Instance is called afresh from here on, since the monitors reached through it now belong to
    // this Game.
    Game second;
    EXPECT_EQ(ObserverLocator::Instance().ObserverMonitorGeneral().ObserverCount(S::ScnPGStarted), 0u);
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(S::ScnPGStarted);
    // The one line dates from the first Game. The notification on the second bus found no
    // observer.
    EXPECT_EQ(calls, std::vector<std::string>{"p:ScnPGStarted"});
}

}  // namespace
}  // namespace ew
