/*
 * Runs small Game instances by hand, one Step per frame, and checks what a frame does: hooks in
 * creation order, routines resumed when their waits end, and destroyed objects freed at the end. A
 * routine runs to its first wait inside StartRoutine, and later turns come from Step, so the
 * expected counts are usually one start turn plus the frames that follow. Components and routines
 * report through logs and counters owned by the test, which must outlive whatever writes to them.
 * The later tests cover random ranges, animation, triggers, UI, logging and the camera.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Game.h"
#include "platform/Trace.h"
#include "platform/TriggerArea.h"
#include "platform/UI.h"

namespace ew {
namespace {

// Writes each hook call as name.Hook into a log that several recorders can share, so the order
// across objects can be compared as one list. The log pointer is borrowed, not owned.
struct Recorder : Component {
    std::vector<std::string>* log;
    std::string name;
    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void Awake() override { log->push_back(name + ".Awake"); }
    void Start() override { log->push_back(name + ".Start"); }
    void Update() override { log->push_back(name + ".Update"); }
    void OnDestroy() override { log->push_back(name + ".OnDestroy"); }
};

TEST(Engine, FrameOrderUpdatesInCreationOrderAndStartsFirst) {
    std::vector<std::string> log;  // outlives the game: OnDestroy writes to it
    Game game;
    // Creating "b" before "a" tells creation order apart from name order. Awake runs inside
    // AddComponent, so both Awake entries come before the first Step.
    game.CreateObject("b").AddComponent<Recorder>(&log, "b");
    game.CreateObject("a").AddComponent<Recorder>(&log, "a");
    game.Step();
    game.Step();
    // Start is called just before a component's own first Update, not in a separate pass over all
    // objects: b starts and updates before a starts. The second Step adds updates only.
    EXPECT_EQ(log, (std::vector<std::string>{"b.Awake", "a.Awake", "b.Start", "b.Update", "a.Start", "a.Update",
                                             "b.Update", "a.Update"}));
}

TEST(Engine, DestroyIsDeferredAndWeakHandlesEmptyAfterward) {
    std::vector<std::string> log;
    Game game;
    auto& parent = game.CreateObject("parent");
    auto& child = game.CreateObject("child", &parent);
    auto& rec = child.AddComponent<Recorder>(&log, "c");
    // The handles are taken while the objects live, because after the Step the plain references
    // dangle and only a Ref can still be asked.
    Ref<Recorder> ref(&rec);
    Ref<GameObject> parentRef(&parent);
    game.Destroy(parent);
    ASSERT_TRUE(ref);  // still valid until the end of the frame
    // Only the parent was passed to Destroy, yet the component on its child is marked at once.
    EXPECT_TRUE(rec.IsBeingDestroyed());
    game.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(log.back(), "c.OnDestroy");
    EXPECT_EQ(game.ObjectCount(), 0u);
}

TEST(Engine, ObjectsDestroyedFromAnOnDestroyStillGetTheirOwn) {
    struct Chain : Component {
        GameObject* next = nullptr;
        std::vector<std::string>* log = nullptr;
        std::string name;
        void OnDestroy() override {
            log->push_back(name);
            // This asks for another destruction while the game is already working through one, so
            // the request must be picked up in the same pass.
            if (next) game().Destroy(*next);
        }
    };
    std::vector<std::string> log;
    Game game;
    auto& early = game.CreateObject("early");  // created first, destroyed last
    auto& late = game.CreateObject("late");
    auto& a = early.AddComponent<Chain>();
    a.log = &log;
    a.name = "early";
    auto& b = late.AddComponent<Chain>();
    b.log = &log;
    b.name = "late";
    b.next = &early;
    // Gives the object that is destroyed last a trigger as well, so the extra Step at the end
    // would touch it if it were still registered.
    TriggerArea::MakeCircle(early, 1);
    game.Destroy(late);
    game.Step();
    // One Step covers both: late is destroyed first, its OnDestroy queues early, and early still
    // gets its own OnDestroy before the Step returns.
    EXPECT_EQ(log, (std::vector<std::string>{"late", "early"}));
    EXPECT_EQ(game.ObjectCount(), 0u);
    game.Step();  // no dangling trigger left behind
}

TEST(Engine, InstanceResolvesThroughCurrentGamePreferringActive) {
    struct Mgr : Component {};
    Game first;
    auto& inactiveObj = first.CreateObject("inactive");
    auto& inactive = inactiveObj.AddComponent<Mgr>();
    inactiveObj.SetActive(false);
    EXPECT_EQ(first.Instance<Mgr>(), &inactive);  // falls back to inactive ones
    {
        Game second;  // a newer Game becomes current
        // The lookup does not search older games: first holds a Mgr, but the result is null
        // because second is current and has none.
        EXPECT_EQ(InstanceOf<Mgr>(), nullptr);
    }
    // Leaving the block destroys second, which makes first current again.
    EXPECT_EQ(&Game::Current(), &first);
    Game third;
    auto& active = third.CreateObject("x").AddComponent<Mgr>();
    third.CreateObject("y").AddComponent<Mgr>();
    // With two active candidates the one created first is returned.
    EXPECT_EQ(InstanceOf<Mgr>(), &active);
}

TEST(Engine, SceneLoadFinishesOnALaterFrameAndKeepsPersistentObjects) {
    Game game;
    int introBuilt = 0, pgBuilt = 0;
    game.RegisterScene("Intro", 0, [&](Game& g) {
        ++introBuilt;
        g.CreateObject("intro-thing");
    });
    game.RegisterScene("Playground", 1, [&](Game& g) {
        ++pgBuilt;
        g.CreateObject("pg-thing");
    });
    auto& keep = game.CreateObject("keep");
    game.DontDestroyOnLoad(keep);
    game.LoadScene("Intro");
    // LoadScene has switched the active scene by the time it returns, unlike the async load below,
    // which waits for a Step.
    EXPECT_EQ(game.ActiveSceneBuildIndex(), 0);
    auto op = game.LoadSceneAsync("Playground");
    EXPECT_FALSE(op->isDone);
    // The builder has not run yet, so the objects of the old scene stay usable for the rest of the
    // current frame.
    EXPECT_EQ(pgBuilt, 0);
    game.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(game.ActiveSceneName(), "Playground");
    // The switch removes what the old scene built, while the object marked with DontDestroyOnLoad
    // is carried over.
    EXPECT_EQ(game.FindObject("intro-thing"), nullptr);
    EXPECT_NE(game.FindObject("pg-thing"), nullptr);
    EXPECT_NE(game.FindObject("keep"), nullptr);
}

// ---- routines ----------------------------------------------------------------

struct Owner : Component {};

// Stamps each stage with the frame count, so the log shows on which frame each kind of wait ended.
// Both references must stay valid until the routine ends, as a coroutine keeps references and not
// copies of what they name.
Routine Sequence(std::vector<std::string>& log, Game& g) {
    log.push_back("start@" + std::to_string(g.clock().frameCount));
    co_await WaitSeconds(0.1);  // 4 frames of 1/40 s
    log.push_back("seconds@" + std::to_string(g.clock().frameCount));
    co_await WaitFrames(2);
    log.push_back("frames@" + std::to_string(g.clock().frameCount));
    co_await NextFrame();
    log.push_back("next@" + std::to_string(g.clock().frameCount));
}

TEST(Routines, RunToFirstWaitAtOnceThenResumeOnTheirClocks) {
    Game game;
    auto& owner = game.CreateObject("o").AddComponent<Owner>();
    std::vector<std::string> log;
    auto h = owner.StartRoutine(Sequence(log, game));
    EXPECT_EQ(log, std::vector<std::string>{"start@0"});
    for (int i = 0; i < 10; ++i) game.Step();
    // Trace: 0.1 s at 1/40 s per frame ends on frame 4, two more frames give 6, and NextFrame
    // gives 7. The ten steps leave spare frames in which a finished routine must add nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"start@0", "seconds@4", "frames@6", "next@7"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(game.RunningRoutineCount(), 0u);
}

Routine WaitScaled(bool& done) {
    co_await WaitSeconds(1);
    done = true;
}
Routine WaitReal(bool& done) {
    co_await WaitRealSeconds(1);
    done = true;
}

TEST(Routines, TimeScaleZeroFreezesScaledWaitsOnly) {
    Game game;
    auto& owner = game.CreateObject("o").AddComponent<Owner>();
    bool scaled = false, real = false;
    owner.StartRoutine(WaitScaled(scaled));
    owner.StartRoutine(WaitReal(real));
    game.SetTimeScale(0);
    // 50 frames of 1/40 s are 1.25 s, enough for the one second real wait, while the scaled clock
    // stands still.
    for (int i = 0; i < 50; ++i) game.Step();
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    game.SetTimeScale(1);
    // One second is 40 frames. The 41st leaves room for rounding in the summed frame times.
    for (int i = 0; i < 41; ++i) game.Step();
    EXPECT_TRUE(scaled);
}

Routine Inner(std::vector<int>& log) {
    log.push_back(1);
    co_await NextFrame();
    log.push_back(2);
}
// Awaiting Inner suspends Outer until Inner returns. Outer then goes on in the same turn, without
// losing a frame.
Routine Outer(std::vector<int>& log, bool& flag) {
    co_await Inner(log);
    log.push_back(3);
    co_await WaitUntil([&] { return flag; }, EveryNthFrame{2});
    log.push_back(4);
}

TEST(Routines, NestedRoutinesAndConditions) {
    Game game;
    auto& owner = game.CreateObject("o").AddComponent<Owner>();
    std::vector<int> log;
    bool flag = false;
    auto h = owner.StartRoutine(Outer(log, flag));
    game.Step();
    // 1 was logged inside StartRoutine. The single Step resumes Inner, which logs 2 and returns,
    // and Outer logs 3 before it stops at its condition.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    game.Step();
    flag = true;
    // The condition is only tested every second frame, so two steps are needed to be sure of one
    // test after the flag is set, whichever frame the count began on.
    game.Step();
    game.Step();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(h);
}

// Has no end of its own and must be stopped from outside. The first tick happens inside
// StartRoutine, so after n frames ticks is n + 1.
Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST(Routines, StopByHandleAndWithOwner) {
    Game game;
    auto& obj = game.CreateObject("o");
    auto& owner = obj.AddComponent<Owner>();
    int a = 0, b = 0, c = 0;
    auto ha = owner.StartRoutine(Forever(a));
    auto hb = owner.StartRoutine(Forever(b));
    game.Step();
    owner.StopRoutine(ha);
    EXPECT_FALSE(ha);
    game.Step();
    // a has its start turn and one frame, then is stopped. b runs one frame more, which shows that
    // stopping by handle leaves the owner's other routines alone.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    obj.SetActive(false);  // deactivation stops the owner's routines
    EXPECT_FALSE(hb);
    obj.SetActive(true);
    auto hc = owner.StartRoutine(Forever(c));
    game.Destroy(obj);
    game.Step();
    EXPECT_FALSE(hc);
    EXPECT_EQ(game.RunningRoutineCount(), 0u);
    EXPECT_EQ(c, 2);  // ran its frame before the destroy at the end of it
}

// The handle is taken by reference because it does not exist yet when the routine is created: the
// caller assigns it when StartRoutine returns. The first wait lets that happen before self is
// used.
Routine StopsItself(Game& g, RoutineHandle& self, int& after) {
    co_await NextFrame();
    g.StopRoutine(self);
    ++after;  // runs on to the next wait, where it ends
    co_await NextFrame();
    ++after;
}

TEST(Routines, ARoutineCanStopItself) {
    Game game;
    auto& owner = game.CreateObject("o").AddComponent<Owner>();
    RoutineHandle self;
    int after = 0;
    self = owner.StartRoutine(StopsItself(game, self, after));
    for (int i = 0; i < 5; ++i) game.Step();
    // Only the increment between the stop and the next wait counts. The one after that wait must
    // never run.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(game.RunningRoutineCount(), 0u);
}

// ---- routines bound to an object they drive -------------------------------------

struct Target : Component {};

// Counts live routine frames, so a test sees that ending a routine unwinds them.
struct FrameGuard {
    int* live;
    explicit FrameGuard(int& l) : live(&l) { ++*live; }
    ~FrameGuard() { --*live; }
    // A copy would subtract a second time for a single addition and make the live count wrong, so
    // copying is ruled out.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
};

struct DriveLog {
    int frames = 0;         // live frames
    int ticks = 0;          // turns taken
    int orphanResumes = 0;  // turns taken with the target gone
};

// Takes one turn at the start and one every second frame for as long as the target lasts. The loop
// has no exit, so only the binding, the owner or a stop can end it.
Routine Drive(Ref<Target> target, DriveLog& log) {
    // Placed before the binding so that the frame is counted even if the routine ends at BindTo.
    FrameGuard guard(log.frames);
    co_await BindTo(target);
    for (;;) {
        // Inactive counts as gone, also when only a parent is inactive. The null test comes first
        // because an empty Ref must not be dereferenced.
        if (!target || !target->gameObject().ActiveInHierarchy()) ++log.orphanResumes;
        ++log.ticks;
        co_await WaitFrames(2);
    }
}

TEST(BoundRoutines, EndWithTheirObjectAsOwnedOnesDoAndLeaveOthersRunning) {
    struct Case {
        const char* how;
        // A plain function pointer is enough, since the lambdas capture nothing and get all they
        // act on as arguments.
        void (*end)(Game&, GameObject& parent, GameObject& obj, Target& target);
        bool deactivation;  // ends at once, not with the object at the end of the frame
    };
    const Case cases[] = {
        {"destroyed", [](Game& g, GameObject&, GameObject&, Target& t) { g.Destroy(t); }, false},
        {"its object destroyed", [](Game& g, GameObject&, GameObject& o, Target&) { g.Destroy(o); }, false},
        {"its parent destroyed", [](Game& g, GameObject& p, GameObject&, Target&) { g.Destroy(p); }, false},
        {"deactivated", [](Game&, GameObject&, GameObject& o, Target&) { o.SetActive(false); }, true},
        {"its parent deactivated", [](Game&, GameObject& p, GameObject&, Target&) { p.SetActive(false); }, true},
    };
    for (const auto& c : cases) {
        // Gone during a wait, or in the frame that wait ends: then the routine
        // takes that turn, as the object is only freed at the end of the frame.
        for (int framesIntoWait : {0, 1}) {
            SCOPED_TRACE(std::string(c.how) + " after " + std::to_string(framesIntoWait) + " frame(s) of the wait");
            Game game;
            auto& owner = game.CreateObject("wave").AddComponent<Owner>();
            auto& parent = game.CreateObject("enemies");
            auto& obj = game.CreateObject("boss", &parent);
            auto& target = obj.AddComponent<Target>();
            DriveLog log;
            int unbound = 0;
            auto bound = owner.StartRoutine(Drive(Ref<Target>(&target), log));
            // Same owner but no binding: this is the control that must keep running through every
            // case.
            auto other = owner.StartRoutine(Forever(unbound));
            for (int i = 0; i < framesIntoWait; ++i) game.Step();
            c.end(game, parent, obj, target);
            // Deactivation empties the handle before any Step. Destruction leaves the routine
            // running until the object is freed.
            EXPECT_EQ(static_cast<bool>(bound), !c.deactivation);
            game.Step();
            EXPECT_FALSE(bound);
            EXPECT_EQ(log.frames, 0);
            // The start turn gives 1. With one frame of the two-frame wait already spent, the Step
            // that carries out the destruction also ends the wait, so the routine gets turn 2
            // before the object is freed. Deactivation has ended it by then, so the count stays 1.
            const int expectedTicks = !c.deactivation && framesIntoWait == 1 ? 2 : 1;
            EXPECT_EQ(log.ticks, expectedTicks);
            if (c.deactivation) {
                // Both are switched on again because either may be the one the case turned off. A
                // routine that had merely been paused would now resume and add ticks.
                parent.SetActive(true);
                obj.SetActive(true);
            }
            const int unboundBefore = unbound;
            // Four frames span two full waits of the bound routine, so a survivor could not go
            // unnoticed.
            for (int i = 0; i < 4; ++i) game.Step();
            EXPECT_EQ(log.ticks, expectedTicks);  // ended, not paused
            EXPECT_EQ(log.orphanResumes, 0);
            EXPECT_TRUE(other);
            EXPECT_EQ(unbound, unboundBefore + 4);
            EXPECT_EQ(game.RunningRoutineCount(), 1u);
        }
    }
}

// The binding is made in the inner routine, but it applies to the whole chain started by
// StartRoutine, including the outer routine that awaits this one.
Routine BindingInner(Ref<Target> target, int& frames, std::vector<std::string>& log) {
    FrameGuard guard(frames);
    co_await BindTo(target);
    co_await WaitFrames(2);
    log.push_back("inner");
}
Routine BindingOuter(Ref<Target> target, int& frames, std::vector<std::string>& log) {
    FrameGuard guard(frames);
    co_await BindingInner(target, frames, log);
    log.push_back("outer");
    // By now the inner frame is gone, and this wait is cut short only if the binding outlived it.
    co_await WaitFrames(2);
    log.push_back("end");
}

TEST(BoundRoutines, ABindingInsideAnInnerRoutineEndsTheWholeRoutineEvenAfterTheInnerOneReturned) {
    struct Case {
        int destroyAfterFrames;
        std::vector<std::string> log;
    };
    // With 0 frames the target goes while Inner still waits, so nothing is logged. With 2 frames
    // Inner has returned and Outer is in its own wait, so both have logged but "end" must not
    // follow.
    const Case cases[] = {{0, {}}, {2, {"inner", "outer"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destroyAfterFrames);
        Game game;
        auto& owner = game.CreateObject("wave").AddComponent<Owner>();
        auto& target = game.CreateObject("boss").AddComponent<Target>();
        int frames = 0;
        std::vector<std::string> log;
        auto h = owner.StartRoutine(BindingOuter(Ref<Target>(&target), frames, log));
        for (int i = 0; i < c.destroyAfterFrames; ++i) game.Step();
        // Two frames are live while Outer waits on Inner, and one after Inner has returned.
        EXPECT_EQ(frames, c.destroyAfterFrames == 0 ? 2 : 1);
        game.Destroy(target);
        for (int i = 0; i < 4; ++i) game.Step();
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(frames, 0);
        EXPECT_FALSE(h);
        EXPECT_EQ(game.RunningRoutineCount(), 0u);
    }
}

// Binds to the object itself rather than to one of its components, and takes a turn every frame.
Routine DriveEntity(Ref<GameObject> entity, int& ticks) {
    co_await BindTo(entity);
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST(BoundRoutines, EveryRoutineBoundToAnObjectEndsWithItAndNoOther) {
    Game game;
    auto& owner = game.CreateObject("wave").AddComponent<Owner>();
    auto& boss = game.CreateObject("boss").AddComponent<Target>();
    auto& minion = game.CreateObject("minion").AddComponent<Target>();
    DriveLog first, second, onMinion;
    int byEntity = 0;
    auto h1 = owner.StartRoutine(Drive(Ref<Target>(&boss), first));
    auto h2 = owner.StartRoutine(Drive(Ref<Target>(&boss), second));
    // The third routine reaches the same boss through its GameObject, so component and object
    // bindings have to end together.
    auto h3 = owner.StartRoutine(DriveEntity(Ref<GameObject>(&boss.gameObject()), byEntity));
    auto h4 = owner.StartRoutine(Drive(Ref<Target>(&minion), onMinion));
    game.Step();
    game.Destroy(boss.gameObject());
    game.Step();
    EXPECT_FALSE(h1);
    EXPECT_FALSE(h2);
    EXPECT_FALSE(h3);
    EXPECT_TRUE(h4);
    EXPECT_EQ(first.frames + second.frames, 0);
    // One turn at the start, one in the first Step and one in the Step that frees the boss.
    EXPECT_EQ(byEntity, 3);  // its turn in the frame of the destroy included
    for (int i = 0; i < 4; ++i) game.Step();
    // Six steps in all: the start turn plus those on frames 2, 4 and 6.
    EXPECT_EQ(onMinion.ticks, 4);
    EXPECT_EQ(onMinion.orphanResumes, 0);
}

// The counter moves once right after the binding and once after a two-frame wait, so its value
// tells how far the routine got: 0 means it ended at BindTo, 1 means it ended during the wait.
Routine BindsLate(Ref<Target> target, int& frames, int& after) {
    FrameGuard guard(frames);
    co_await BindTo(target);
    ++after;
    co_await WaitFrames(2);
    ++after;
}

TEST(BoundRoutines, BindingToAnObjectAlreadyGoneEndsTheRoutineThere) {
    struct Case {
        const char* how;
        void (*prepare)(Game&, Target&);
        int after;  // steps past the binding
    };
    const Case cases[] = {
        {"freed", [](Game& g, Target& t) { g.Destroy(t); g.Step(); }, 0},
        {"inactive", [](Game&, Target& t) { t.gameObject().SetActive(false); }, 0},
        // Still there until the end of the frame: bound, then gone with it.
        {"destroy pending", [](Game& g, Target& t) { g.Destroy(t); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Game game;
        auto& owner = game.CreateObject("wave").AddComponent<Owner>();
        auto& target = game.CreateObject("boss").AddComponent<Target>();
        // Taken before the case is prepared, since the "freed" case runs a Step that leaves the
        // target reference dangling and this handle empty.
        Ref<Target> ref(&target);
        c.prepare(game, target);
        int frames = 0, after = 0;
        auto h = owner.StartRoutine(BindsLate(ref, frames, after));
        // Checked before any Step: a target that is freed or inactive ends the routine inside
        // StartRoutine, while one awaiting destruction still lets it pass the binding.
        EXPECT_EQ(after, c.after);
        game.Step();
        // Together with the Step above this makes four frames, more than the two-frame wait, so
        // the second increment would show if the routine had survived.
        for (int i = 0; i < 3; ++i) game.Step();
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(frames, 0);
        EXPECT_FALSE(h);
        EXPECT_EQ(game.RunningRoutineCount(), 0u);
    }
}

// ---- random ------------------------------------------------------------------

TEST(RandomSource, SeedReplaysAndRangesKeepTheirBounds) {
    // Two generators with equal seeds must give the same sequence, draw for draw.
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextU64(), b.NextU64());
    Random r(7);
    bool sawTopInt = false, sawBottomInt = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(1, 101);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 100);  // top excluded
        // Bounds alone would also pass for a generator that never reaches the ends, so both end
        // values must be seen. With 20000 draws over 100 values each is expected about 200 times,
        // and the fixed seed makes the outcome repeatable.
        sawTopInt |= v == 100;
        sawBottomInt |= v == 1;
        float f = r.Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        float h = r.Value01HalfOpen();
        ASSERT_LT(h, 1.0f);
        float v01 = r.Value();
        ASSERT_GE(v01, 0.0f);
        ASSERT_LE(v01, 1.0f);
    }
    EXPECT_TRUE(sawTopInt && sawBottomInt);
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed integer range gives back its first argument instead of failing.
    EXPECT_EQ(r.Range(5, 3), 5);
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

// ---- animator, triggers, UI, camera --------------------------------------------

TEST(AnimatorTest, TriggersEventsAndEndCallbacks) {
    Game game;
    auto& obj = game.CreateObject("unit");
    auto& anim = obj.AddComponent<Animator>();
    anim.AddState({"Idle", 1.0f, true, "", {}});
    anim.AddState({"Fire", 0.2f, false, "Idle", {{0.1f, "Shoot"}}});
    // The trigger and the state it leads to are both called Fire.
    anim.AddTransition("Fire", "Fire");
    std::vector<std::string> events;
    int ended = 0;
    anim.onEvent = [&](const std::string& e) { events.push_back(e); };
    anim.OnStateEnd("Fire", [&] { ++ended; });
    anim.SetTrigger("Fire");
    game.Step();
    EXPECT_EQ(anim.CurrentState(), "Fire");
    // Ten more frames are 0.25 s, which is past the 0.2 s length of Fire. That covers the event at
    // 0.1 s, the end callback and the return to Idle, and the counts below show that neither fires
    // twice.
    for (int i = 0; i < 10; ++i) game.Step();
    EXPECT_EQ(events, std::vector<std::string>{"Shoot"});
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(anim.CurrentState(), "Idle");
    anim.SetBool("IsDead", true);
    EXPECT_TRUE(anim.GetBool("IsDead"));
    // Reading a flag that was never set gives false.
    EXPECT_FALSE(anim.GetBool("Unknown"));
}

TEST(Triggers, EnterFiresOnceWhenOverlapBeginsWithTags) {
    Game game;
    auto& breath = game.CreateObject("breath");
    breath.SetTag("Breath");
    auto& enemy = game.CreateObject("enemy");
    enemy.SetTag("Enemy");
    enemy.transform().position = {3, 0};
    auto& a = TriggerArea::MakeCircle(breath, 0.5f);
    TriggerArea::MakeBox(enemy, {1, 2});
    std::vector<std::string> hits;
    a.onEnter = [&](TriggerArea& other) { hits.push_back(other.Tag()); };
    game.Step();
    EXPECT_TRUE(hits.empty());
    // Taking {1, 2} as the full size, the box at x = 3 begins at x = 2.5. That is 0.3 from the
    // circle's centre and within its 0.5 radius, although the centre lies outside the box.
    breath.transform().position = {2.2f, 0.9f};  // circle reaches the box's edge
    game.Step();
    // The overlap goes on through a second frame, which must not report it again.
    game.Step();
    EXPECT_EQ(hits, std::vector<std::string>{"Enemy"});
    breath.transform().position = {-5, 0};
    // This Step is needed for the separation to be noticed. Without it the two moves would look
    // like one unbroken overlap.
    game.Step();
    breath.transform().position = {3, 0};
    game.Step();
    EXPECT_EQ(hits.size(), 2u);  // a new overlap after leaving counts again
}

TEST(UITest, TouchGoesToTopmostInteractableButtonOnPressDown) {
    Game game;
    auto& canvas = game.CreateObject("canvas");
    canvas.AddComponent<UICanvas>();
    canvas.AddComponent<UIElement>().StretchToParent();
    auto& backObj = game.CreateObject("back", &canvas);
    auto& back = backObj.AddComponent<UIButton>();
    back.sizeDelta = {400, 400};
    // Created after back under the same parent, so it lies on top where the two overlap.
    auto& frontObj = game.CreateObject("front", &canvas);
    auto& front = frontObj.AddComponent<UIButton>();
    front.sizeDelta = {100, 100};
    int backPresses = 0, frontPresses = 0;
    back.AddListener([&] { ++backPresses; });
    front.AddListener([&] { ++frontPresses; });

    // The middle of the 1280 by 720 canvas, where both buttons sit. Only the top one may fire, and
    // a touch taken by a button is not left over for the field.
    game.input().QueueTouch({640, 360});
    game.Step();
    EXPECT_EQ(frontPresses, 1);
    EXPECT_EQ(backPresses, 0);
    EXPECT_EQ(game.input().FieldTouchCount(), 0);

    // A disabled button still shields what lies beneath it: back must stay at 0 although the touch
    // falls inside its area.
    front.interactable = false;  // still takes the touch, does not fire
    game.input().QueueTouch({640, 360});
    game.input().QueueTouch({10, 10});  // outside every element: a field touch
    game.Step();
    EXPECT_EQ(frontPresses, 1);
    EXPECT_EQ(backPresses, 0);
    EXPECT_EQ(game.input().FieldTouchCount(), 1);
}

TEST(UITest, AnchorsAndRichTextAndFill) {
    Game game;
    auto& obj = game.CreateObject("t");
    auto& t = obj.AddComponent<UIText>();
    t.SetAnchor({0.5f, 0.24f});
    t.sizeDelta = {200, 80};
    Rect r = t.CanvasRect();
    // The anchor places the centre of the rectangle: 0.5 * 1280 is 640, less half the width of 200
    // gives 540. In the same way y is 172.8 - 40 = 132.8.
    EXPECT_FLOAT_EQ(r.x, 540);
    EXPECT_FLOAT_EQ(r.y, 720 * 0.24f - 40);
    // Known tags vanish from the plain text, but the lone "<" in "a<b" opens no tag and has to
    // survive.
    t.text = "게임을 나갈겁니까?\n<size=24>(5~10초)</size> <color=#ff0000>빨강</color> a<b";
    EXPECT_EQ(t.PlainText(), "게임을 나갈겁니까?\n(5~10초) 빨강 a<b");
    auto& img = obj.AddComponent<UIImage>();
    img.SetFill(1.5f);
    // A fill above 1 is clamped to 1.
    EXPECT_EQ(img.fillAmount, 1.0f);
    auto& field = game.CreateObject("f").AddComponent<UIInputField>();
    // The limit counts characters, not bytes: the two Korean letters take six bytes in UTF-8 and
    // still fit a limit of 3.
    field.characterLimit = 3;
    field.Append("가나");
    field.Append("다라");  // would pass the limit
    field.Append("a");
    field.Backspace();
    EXPECT_EQ(field.Text(), "가나");
}

// Lines without arguments skip formatting; escaped braces must still come out single.
TEST(EngineLogTest, LinesReadAsFormattedWithOrWithoutArguments) {
    // Collects the lines logged while it is alive, so it is created before the first one.
    LogCapture cap;
    EngineLog::Warning("routine not started");
    EngineLog::Warning("braces {{kept}} once");
    EngineLog::Info("scene '{}' loaded", "Intro");
    ASSERT_EQ(cap.Lines().size(), 3u);
    EXPECT_EQ(cap.Lines()[0].text, "routine not started");
    EXPECT_EQ(cap.Lines()[1].text, "braces {kept} once");
    EXPECT_EQ(cap.Lines()[2].text, "scene 'Intro' loaded");
}

TEST(CameraTest, WorldToViewportRoundTrip) {
    Game game;
    auto& cam = game.CreateObject("cam").AddComponent<Camera>();
    // The first camera becomes the main one without being chosen explicitly.
    EXPECT_EQ(game.MainCamera(), &cam);
    Vec2 v = cam.WorldToViewportPoint({0, 0});
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.y, 0.5f);
    // A point one half-width right and 5 units up maps to (1, 1), so the view is 10 units high and
    // viewport y grows upward.
    Vec2 top = cam.WorldToViewportPoint({cam.HalfWidth(), 5});
    EXPECT_FLOAT_EQ(top.x, 1);
    EXPECT_FLOAT_EQ(top.y, 1);
    // Going to canvas units and back must return the same point. The tolerance allows for float
    // rounding in the two conversions.
    Vec2 w = cam.CanvasToWorld(cam.WorldToCanvas({-3.5f, 2}));
    EXPECT_NEAR(w.x, -3.5f, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
}

}  // namespace
}  // namespace ew
