// What a frame visits comes from lists kept up to date as things change (the
// components with an Update, the active animators, the cached active flag);
// these runs hold them against what walking everything would have done.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/Animator.h"
#include "platform/Game.h"
#include "platform/TriggerArea.h"

namespace ew {
namespace {

bool ClimbActive(const GameObject& obj) {
    for (const GameObject* g = &obj; g; g = g->Parent())
        if (!g->ActiveSelf()) return false;
    return true;
}

bool IsBelow(const GameObject* maybeChild, const GameObject* obj) {
    for (const GameObject* g = maybeChild; g; g = g->Parent())
        if (g == obj) return true;
    return false;
}

struct Log {
    std::vector<const Component*> updates, starts;
};

struct Ticker : Component {
    Log* log;
    explicit Ticker(Log* l) : log(l) {}
    void Update() override { log->updates.push_back(this); }
};
struct Starter : Component {
    Log* log;
    explicit Starter(Log* l) : log(l) {}
    void Start() override { log->starts.push_back(this); }
};
struct Inert : Component {};

// Checks, whenever an object below it is switched on or off, that every
// cached flag already says what climbing the parents says.
struct FlagWatcher : Component {
    Game* game;
    int* calls;
    int* wrong;
    FlagWatcher(Game* g, int* c, int* w) : game(g), calls(c), wrong(w) {}
    void Check() {
        ++*calls;
        for (auto* r : game->RootObjects()) CheckBelow(*r);
    }
    void CheckBelow(const GameObject& g) {
        if (g.ActiveInHierarchy() != ClimbActive(g)) ++*wrong;
        for (auto* c : g.Children()) CheckBelow(*c);
    }
    void OnEnable() override { Check(); }
    void OnDisable() override { Check(); }
};

TEST(FrameList, UpdatesRunInCreationOrderThroughEnablingActivationReparentingDestroysAndRecycling) {
    Log log;
    Game game;
    std::mt19937 rng(3);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::vector<Ref<GameObject>> objectRefs;
    std::vector<Ref<Component>> partRefs;  // creation order
    std::vector<std::uint64_t> startedBefore;  // by creation order: freed memory is reused
    const char kinds[2] = {};                   // what recycled objects are parked under
    for (int step = 0; step < 800; ++step) {
        std::vector<GameObject*> objects;  // a dying object takes no children
        for (auto& r : objectRefs)
            if (r && !r->IsBeingDestroyed()) objects.push_back(r.Get());
        std::vector<Component*> parts;
        for (auto& r : partRefs)
            if (r) parts.push_back(r.Get());
        const auto op = objects.empty() || parts.empty() ? 0 : pick(10);
        if (op == 0) {
            GameObject* parent = objects.empty() || pick(2) ? nullptr : objects[pick(objects.size())];
            auto& obj = game.CreateObject("o", parent);
            objectRefs.emplace_back(&obj);
            for (int i = 0, n = 1 + static_cast<int>(pick(3)); i < n; ++i) {
                const auto kind = pick(3);
                Component& c = kind == 0   ? static_cast<Component&>(obj.AddComponent<Ticker>(&log))
                               : kind == 1 ? static_cast<Component&>(obj.AddComponent<Starter>(&log))
                                           : static_cast<Component&>(obj.AddComponent<Inert>());
                partRefs.emplace_back(&c);
            }
        } else if (op == 1) {
            objects[pick(objects.size())]->SetActive(pick(2) == 0);
        } else if (op == 2) {
            parts[pick(parts.size())]->SetEnabled(pick(2) == 0);
        } else if (op == 3) {
            GameObject* obj = objects[pick(objects.size())];
            GameObject* to = pick(3) == 0 ? nullptr : objects[pick(objects.size())];
            if (!to || !IsBelow(to, obj)) obj->SetParent(to);
        } else if (op == 4) {
            if (pick(2) == 0)
                game.Destroy(*objects[pick(objects.size())]);
            else
                game.Destroy(*parts[pick(parts.size())]);
        } else if (op == 5) {
            game.Recycle(*objects[pick(objects.size())], &kinds[pick(2)]);
        } else if (op == 6) {
            // A reused object is new to the frame: its handles are taken anew,
            // its components join the end of the creation order.
            GameObject* parent = objects.empty() || pick(2) ? nullptr : objects[pick(objects.size())];
            if (GameObject* back = game.Reuse(&kinds[pick(2)], parent)) {
                std::vector<Component*> mine;
                std::function<void(GameObject&)> collect = [&](GameObject& g) {
                    objectRefs.emplace_back(&g);
                    for (auto& c : g.Components()) mine.push_back(c.get());
                    for (auto* child : g.Children()) collect(*child);
                };
                collect(*back);
                std::sort(mine.begin(), mine.end(),
                          [](const Component* a, const Component* b) { return a->CreationOrder() < b->CreationOrder(); });
                for (auto* c : mine) partRefs.emplace_back(c);
            }
        } else {
            std::vector<const Component*> wantUpdates, wantStarts;
            for (auto* c : parts) {
                if (c->IsBeingDestroyed() || !c->Enabled() || !ClimbActive(c->gameObject())) continue;
                if (dynamic_cast<Ticker*>(c)) wantUpdates.push_back(c);
                if (dynamic_cast<Starter*>(c) && std::find(startedBefore.begin(), startedBefore.end(),
                                                           c->CreationOrder()) == startedBefore.end())
                    wantStarts.push_back(c);
            }
            log = {};
            game.Step();
            EXPECT_EQ(log.updates, wantUpdates) << "step " << step;
            EXPECT_EQ(log.starts, wantStarts) << "step " << step;
            for (auto* c : log.starts) startedBefore.push_back(c->CreationOrder());
        }
        for (auto& r : objectRefs) {
            if (r) {
                EXPECT_EQ(r->ActiveInHierarchy(), ClimbActive(*r)) << "step " << step;
            }
        }
        if (HasFailure()) return;
    }
}

// One Update switches others on and off and makes a new one: those ahead of it
// in creation order feel it this frame, those behind it and the new one next frame.
TEST(FrameList, ChangesMadeByAnUpdateFollowCreationOrder) {
    struct Switcher : Component {
        std::vector<std::string>* log;
        std::function<void()> once;
        explicit Switcher(std::vector<std::string>* l) : log(l) {}
        void Update() override {
            log->push_back(gameObject().Name());
            if (once) std::exchange(once, nullptr)();
        }
    };
    std::vector<std::string> log;
    Game game;
    std::vector<GameObject*> objs;
    for (const char* name : {"behind", "switcher", "plain", "woken", "stopped"}) {
        objs.push_back(&game.CreateObject(name));
        objs.back()->AddComponent<Switcher>(&log);
    }
    objs[0]->SetActive(false);
    objs[3]->GetComponent<Switcher>()->SetEnabled(false);
    objs[1]->GetComponent<Switcher>()->once = [&] {
        objs[0]->SetActive(true);
        objs[3]->GetComponent<Switcher>()->SetEnabled(true);
        objs[4]->SetActive(false);
        game.CreateObject("new").AddComponent<Switcher>(&log);
    };
    game.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"switcher", "plain", "woken"}));
    log.clear();
    game.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"behind", "switcher", "plain", "woken", "new"}));
}

// A recycled object dies as a destroyed one does until the end of its frame,
// is then kept out of everything, and comes back through Reuse as a new one.
TEST(FrameList, ARecycledObjectIsDyingUntilTheFrameEndsThenParkedThenBackAsNew) {
    struct Life : Component {
        std::vector<std::string>* log;
        std::string name;
        Life(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
        void Update() override { log->push_back(name + " update"); }
        void OnEnable() override { log->push_back(name + " enable"); }
        void OnDisable() override { log->push_back(name + " disable"); }
        void OnDestroy() override { log->push_back(name + " destroy"); }
        void OnReuse() override { log->push_back(name + " reuse"); }
    };
    static const char enemyKind = 0, barKind = 0;
    std::vector<std::string> log;
    Game game;
    auto& a = game.CreateObject("a");
    a.AddComponent<Life>(&log, "a");
    auto& kept = game.CreateObject("kept", &a);   // goes with a and comes back with it
    kept.AddComponent<Life>(&log, "kept");
    auto& gone = game.CreateObject("gone", &a);   // destroyed on its own: freed
    gone.AddComponent<Life>(&log, "gone");
    auto& apart = game.CreateObject("apart", &a);  // recycled on its own: parked apart
    apart.AddComponent<Life>(&log, "apart");
    game.CreateObject("b").AddComponent<Life>(&log, "b");
    Ref<GameObject> refA(&a), refGone(&gone);

    game.Recycle(a, &enemyKind);
    game.Destroy(gone);
    game.Recycle(apart, &barKind);
    EXPECT_TRUE(a.IsBeingDestroyed());
    EXPECT_TRUE(refA);  // there until the end of the frame, as a destroyed object is
    EXPECT_EQ(game.FindObjectOfType<Life>(true)->name, "b");
    log.clear();
    game.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"b update", "a disable", "kept disable", "gone disable", "gone destroy",
                                             "apart disable"}));
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refGone);
    EXPECT_TRUE(a.IsParked());
    EXPECT_EQ(game.ParkedCount(), 2u);
    EXPECT_EQ(game.FindObjectOfType<Life>(true)->name, "b");
    EXPECT_EQ(game.FindObject("kept"), nullptr);
    ASSERT_EQ(a.Children().size(), 1u);
    EXPECT_EQ(a.Children()[0], &kept);

    log.clear();
    game.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"b update"}));
    static const char otherKind = 0;
    EXPECT_EQ(game.Reuse(&otherKind), nullptr);
    ASSERT_EQ(game.Reuse(&enemyKind, nullptr), &a);
    EXPECT_EQ(game.Reuse(&enemyKind, nullptr), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"b update", "a reuse", "kept reuse", "a enable", "kept enable"}));
    EXPECT_TRUE(a.ActiveInHierarchy() && kept.ActiveInHierarchy());
    EXPECT_EQ(game.FindObject("kept"), &kept);
    log.clear();
    game.Step();
    // Behind b now, in the order they had among themselves.
    EXPECT_EQ(log, (std::vector<std::string>{"b update", "a update", "kept update"}));

    // A parked object destroyed after all is freed, and a scene load frees what is parked.
    game.Destroy(apart);
    game.Step();
    EXPECT_EQ(game.ParkedCount(), 0u);
    game.Recycle(a, &enemyKind);
    game.Step();
    EXPECT_EQ(game.ParkedCount(), 1u);
    game.RegisterScene("Next", 0, [](Game&) {});
    game.LoadScene("Next");
    EXPECT_EQ(game.ParkedCount(), 0u);
    EXPECT_EQ(game.ObjectCount(), 0u);
}

// Contacts of an earlier life do not carry over: a reused area meeting the same
// area again reports the overlap, as a new one would.
TEST(FrameList, AReusedTriggerAreaEntersAgain) {
    const char kind = 0;
    Game game;
    int enters = 0;
    auto& fixed = TriggerArea::MakeCircle(game.CreateObject("fixed"), 1);
    fixed.onEnter = [&](TriggerArea&) { ++enters; };
    auto& moving = game.CreateObject("moving");
    TriggerArea::MakeCircle(moving, 1);
    game.Step();
    EXPECT_EQ(enters, 1);
    game.Recycle(moving, &kind);
    game.Step();
    ASSERT_EQ(game.Reuse(&kind), &moving);
    game.Step();
    EXPECT_EQ(enters, 2);
}

TEST(FrameList, CachedActiveFlagIsRightInsideEveryEnableAndDisableCallback) {
    Game game;
    std::mt19937 rng(5);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    int calls = 0, wrong = 0;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 30; ++i) {
        GameObject* parent = objects.empty() || pick(3) == 0 ? nullptr : objects[pick(objects.size())];
        objects.push_back(&game.CreateObject("o", parent));
        objects.back()->AddComponent<FlagWatcher>(&game, &calls, &wrong);
    }
    for (int step = 0; step < 500; ++step) {
        GameObject* obj = objects[pick(objects.size())];
        if (pick(2) == 0) {
            obj->SetActive(!obj->ActiveSelf());
        } else {
            GameObject* to = pick(4) == 0 ? nullptr : objects[pick(objects.size())];
            if (!to || !IsBelow(to, obj)) obj->SetParent(to);
        }
    }
    EXPECT_GT(calls, 200);
    EXPECT_EQ(wrong, 0);
}

// ---- animators -----------------------------------------------------------------

TEST(AnimatorSlots, TriggerWaitsForItsTransitionAndCallbacksAddedDuringAnEndWaitForTheNext) {
    Game game;
    auto& anim = game.CreateObject("unit").AddComponent<Animator>();
    anim.AddState({"Idle", 0, true, "", {}});
    anim.SetTrigger("Pop");  // no such transition yet: it waits
    game.Step();
    EXPECT_EQ(anim.CurrentState(), "Idle");
    EXPECT_TRUE(anim.IsTriggerSet("Pop"));
    anim.AddState({"Pop", 0.05f, false, "", {}});  // back to the default state when done
    anim.AddTransition("Pop", "Pop", "Idle");
    std::vector<std::string> ends;
    anim.OnStateEnd("Pop", [&] {
        ends.push_back("first");
        anim.OnStateEnd("Pop", [&] { ends.push_back("added"); });
    });
    game.Step();
    EXPECT_EQ(anim.CurrentState(), "Pop");
    EXPECT_FALSE(anim.IsTriggerSet("Pop"));
    for (int i = 0; i < 3; ++i) game.Step();
    EXPECT_EQ(anim.CurrentState(), "Idle");
    EXPECT_EQ(ends, (std::vector<std::string>{"first"}));
    anim.SetTrigger("Pop");
    for (int i = 0; i < 4; ++i) game.Step();
    EXPECT_EQ(ends, (std::vector<std::string>{"first", "first", "added"}));
    anim.Play("Nowhere");  // a name that is no state: it has no length and stands still
    game.Step();
    EXPECT_EQ(anim.CurrentState(), "Nowhere");
    EXPECT_EQ(anim.CurrentStateDuration(), 0.0f);
    EXPECT_EQ(anim.StateTime(), 0.0f);
}

// Animators advance in creation order while active; one that an end callback
// switches on ahead of the walk moves this frame, one behind it next frame.
TEST(AnimatorSlots, AdvanceFollowsCreationOrderAndActivation) {
    Game game;
    std::vector<Animator*> anims;
    for (int i = 0; i < 4; ++i) {
        auto& a = game.CreateObject("a" + std::to_string(i)).AddComponent<Animator>();
        a.AddState({"Run", 1.0f, true, "", {}});
        anims.push_back(&a);
    }
    anims[1]->AddState({"Short", 0.02f, false, "Run", {}});
    anims[1]->Play("Short");
    anims[0]->gameObject().SetActive(false);
    anims[3]->gameObject().SetActive(false);
    anims[1]->OnStateEnd("Short", [&] {
        anims[0]->gameObject().SetActive(true);
        anims[3]->gameObject().SetActive(true);
    });
    game.Step();
    EXPECT_EQ(anims[0]->StateTime(), 0.0f);
    EXPECT_FLOAT_EQ(anims[2]->StateTime(), Game::kFixedStep);
    EXPECT_FLOAT_EQ(anims[3]->StateTime(), Game::kFixedStep);
    game.Step();
    EXPECT_FLOAT_EQ(anims[0]->StateTime(), Game::kFixedStep);
    EXPECT_FLOAT_EQ(anims[3]->StateTime(), 2 * Game::kFixedStep);
}

}  // namespace
}  // namespace ew
