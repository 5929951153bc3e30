// The engine's indexes (the per-type registry behind the lookups, and the UI
// touch search) against plain scans of the object tree, through long mixed
// runs of adds, destroys, activation, enabling and reparenting.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {
namespace {

struct Base : Component {};
struct A : Base {};
struct B : Base {};
struct AA : A {};
struct Lone : Component {};
struct Tagged {
    virtual ~Tagged() = default;
};
struct TaggedPart : Component, Tagged {};

void Gather(GameObject& obj, std::vector<Component*>& out) {
    for (auto& c : obj.Components()) out.push_back(c.get());
    for (auto* child : obj.Children()) Gather(*child, out);
}

// Active and enabled by climbing the active flags, not by the engine's cache.
bool ClimbActive(const Component& c) {
    if (!c.Enabled()) return false;
    for (const GameObject* g = &c.gameObject(); g; g = g->Parent())
        if (!g->ActiveSelf()) return false;
    return true;
}

// What the lookups answered before there was an index: every component in
// creation order, cast one by one.
template <typename T>
std::vector<T*> Scan(Game& game, bool includeInactive) {
    std::vector<Component*> all;
    for (auto* root : game.RootObjects()) Gather(*root, all);
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->CreationOrder() < b->CreationOrder(); });
    std::vector<T*> out;
    for (auto* c : all)
        if (auto* p = dynamic_cast<T*>(c); p && !c->IsBeingDestroyed() && (includeInactive || ClimbActive(*c)))
            out.push_back(p);
    return out;
}

template <typename T>
void ExpectSameAsScan(Game& game, int step, const char* type) {
    for (bool inactive : {false, true}) {
        auto want = Scan<T>(game, inactive);
        EXPECT_EQ(game.FindObjectsOfType<T>(inactive), want) << type << " at step " << step << " inactive=" << inactive;
        EXPECT_EQ(game.FindObjectOfType<T>(inactive), want.empty() ? nullptr : want.front())
            << type << " at step " << step;
    }
}

bool IsBelow(const GameObject* maybeChild, const GameObject* obj) {
    for (const GameObject* g = maybeChild; g; g = g->Parent())
        if (g == obj) return true;
    return false;
}

// Each lookup type is first asked for at its own step, so some lookups exist
// before the types that answer them and some come after those types' last
// component died; AA appears only late.
TEST(Registry, AnswersAsAScanThroughAddsDestroysActivationAndReparenting) {
    Game game;
    std::mt19937 rng(7);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::vector<Ref<GameObject>> objects;
    auto liveObjects = [&] {
        std::vector<GameObject*> out;
        for (auto& r : objects)
            if (auto* g = r.Get(); g && !g->IsBeingDestroyed()) out.push_back(g);
        return out;
    };
    auto addOne = [&](GameObject& obj, int step) {
        switch (pick(step < 150 ? 5 : 6)) {
            case 0: obj.AddComponent<Base>(); break;
            case 1: obj.AddComponent<A>(); break;
            case 2: obj.AddComponent<B>(); break;
            case 3: obj.AddComponent<Lone>(); break;
            case 4: obj.AddComponent<TaggedPart>(); break;
            default: obj.AddComponent<AA>(); break;
        }
    };
    for (int step = 0; step < 400; ++step) {
        auto live = liveObjects();
        const auto op = live.empty() ? 0 : pick(9);
        if (step == 120) {
            // Every B goes; a lookup made while none is live must still find the next one.
            for (auto* b : game.FindObjectsOfType<B>(true)) game.Destroy(*b);
            game.Step();
        } else if (op <= 1) {
            GameObject* parent = live.empty() || pick(2) ? nullptr : live[pick(live.size())];
            auto& obj = game.CreateObject("o" + std::to_string(step), parent);
            objects.emplace_back(&obj);
            addOne(obj, step);
        } else if (op == 2) {
            addOne(*live[pick(live.size())], step);
        } else if (op == 3) {
            live[pick(live.size())]->SetActive(pick(2) == 0);
        } else if (op == 4) {
            auto& comps = live[pick(live.size())]->Components();
            if (!comps.empty()) comps[pick(comps.size())]->SetEnabled(pick(2) == 0);
        } else if (op == 5) {
            GameObject* obj = live[pick(live.size())];
            GameObject* to = pick(3) == 0 ? nullptr : live[pick(live.size())];
            if (!to || !IsBelow(to, obj)) obj->SetParent(to);
        } else if (op == 6) {
            game.Destroy(*live[pick(live.size())]);
        } else if (op == 7) {
            auto& comps = live[pick(live.size())]->Components();
            if (!comps.empty()) game.Destroy(*comps[pick(comps.size())]);
        } else {
            game.Step();
        }
        if (step >= 0) ExpectSameAsScan<Base>(game, step, "Base");
        if (step >= 40) ExpectSameAsScan<Lone>(game, step, "Lone");
        if (step >= 100) ExpectSameAsScan<AA>(game, step, "AA");
        if (step >= 125) ExpectSameAsScan<B>(game, step, "B");
        if (step >= 200) ExpectSameAsScan<A>(game, step, "A");
        if (step >= 250) ExpectSameAsScan<Tagged>(game, step, "Tagged");
        if (step >= 300) ExpectSameAsScan<Component>(game, step, "Component");
        if (HasFailure()) return;
    }
}

TEST(Registry, InstancePrefersAnActiveOneAndKeepsItsAnswerUntilThatOneIsFreed) {
    Game game;
    EXPECT_EQ(game.Instance<Base>(), nullptr);  // asked before any exists
    auto& sleeping = game.CreateObject("sleeping");
    auto& first = sleeping.AddComponent<A>();
    sleeping.SetActive(false);
    auto& awake = game.CreateObject("awake").AddComponent<B>();
    EXPECT_EQ(game.Instance<Base>(), &awake);  // a derived type answers for its base
    sleeping.SetActive(true);
    EXPECT_EQ(game.Instance<Base>(), &awake);  // the cached answer stands while it lives
    game.Destroy(awake);
    EXPECT_EQ(game.Instance<Base>(), &awake);  // until it is freed at the end of the frame
    game.Step();
    EXPECT_EQ(game.Instance<Base>(), &first);
    EXPECT_EQ(game.Instance<A>(), &first);
    EXPECT_EQ(game.Instance<B>(), nullptr);
}

// ---- touches ------------------------------------------------------------------

// The element CollectUI draws last among those that take the touch there.
UIButton* TopmostByCollecting(Game& game, Vec2 pos) {
    auto elems = CollectUI(game);
    for (auto it = elems.rbegin(); it != elems.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->CanvasRect().Contains(pos)) return dynamic_cast<UIButton*>(*it);
    return nullptr;
}

TEST(UITouch, GoesWhereCollectingTheTreeWouldSendItAsTheTreeChanges) {
    Game game;
    std::mt19937 rng(11);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::vector<GameObject*> holders;
    std::vector<UIButton*> buttons;
    UIButton* pressed = nullptr;
    for (int c = 0; c < 3; ++c) {
        auto& root = game.CreateObject("canvas" + std::to_string(c));
        root.AddComponent<UICanvas>().sortOrder = c == 1 ? -1 : c;  // the second one draws first
        root.AddComponent<UIElement>().StretchToParent();
        holders.push_back(&root);
    }
    holders.push_back(&game.CreateObject("not-ui"));  // its buttons are never collected
    for (int i = 0; i < 40; ++i) {
        auto& obj = game.CreateObject("b" + std::to_string(i), holders[pick(holders.size())]);
        holders.push_back(&obj);
        auto& b = obj.AddComponent<UIButton>();
        b.sizeDelta = {static_cast<float>(100 + pick(400)), static_cast<float>(100 + pick(300))};
        b.anchoredPosition = {static_cast<float>(pick(600)) - 300, static_cast<float>(pick(300)) - 150};
        b.AddListener([&pressed, &b] { pressed = &b; });
        buttons.push_back(&b);
        if (pick(4) == 0) {  // a second one on the same object draws over the first
            auto& second = obj.AddComponent<UIButton>();
            second.AddListener([&pressed, &second] { pressed = &second; });
            buttons.push_back(&second);
        }
    }
    for (int round = 0; round < 30; ++round) {
        for (int i = 0; i < 6; ++i) {
            UIButton* b = buttons[pick(buttons.size())];
            switch (pick(4)) {
                case 0: b->gameObject().SetAsLastSibling(); break;
                case 1: b->gameObject().SetActive(pick(2) == 0); break;
                case 2: b->SetEnabled(pick(2) == 0); break;
                default: b->raycastTarget = pick(3) != 0; break;
            }
        }
        for (float x = 20; x < kCanvasWidth; x += 90)
            for (float y = 20; y < kCanvasHeight; y += 70) {
                UIButton* want = TopmostByCollecting(game, {x, y});
                pressed = nullptr;
                const bool took = DispatchTouchToUI(game, {x, y});
                EXPECT_EQ(took, want != nullptr) << "round " << round << " at " << x << "," << y;
                EXPECT_EQ(pressed, want) << "round " << round << " at " << x << "," << y;
                if (HasFailure()) return;
            }
    }
}

}  // namespace
}  // namespace ew
