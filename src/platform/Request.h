#pragma once
// Requests let a lower subsystem make a higher one act without including it: the
// lower one raises, the higher one answers (a board opens, a wave starts, a
// number is looked up). The newest answerer whose object is still there answers,
// so the playground's boards can answer over a game-wide fallback and the
// fallback answers again once the playground is gone. An answerer leaves by
// itself when its object is destroyed; nobody has to unregister.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "platform/Ref.h"

namespace ew {

template <typename Signature>
class Request;

template <typename R, typename... Args>
class Request<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;

    void Answer(Object& owner, Handler handler) { Add(_answerers, owner, std::move(handler)); }
    // Answers only while no ordinary answerer is there, whenever either came.
    void AnswerAsFallback(Object& owner, Handler handler) { Add(_fallbacks, owner, std::move(handler)); }

    bool HasAnswerer() const { return Current() != nullptr; }

    // For requests without a result: false when nobody answered.
    bool Raise(Args... args)
        requires std::is_void_v<R>
    {
        const Handler* h = Current();
        if (!h) return false;
        // A copy: the answer may add or drop answerers of this very request.
        Handler call = *h;
        call(std::forward<Args>(args)...);
        return true;
    }

    // For questions: empty when nobody answered.
    std::optional<R> Ask(Args... args)
        requires(!std::is_void_v<R>)
    {
        const Handler* h = Current();
        if (!h) return std::nullopt;
        Handler call = *h;
        return call(std::forward<Args>(args)...);
    }

private:
    struct Answerer {
        Ref<Object> owner;
        Handler handler;
    };

    static void Add(std::vector<Answerer>& list, Object& owner, Handler handler) {
        std::erase_if(list, [](const Answerer& a) { return !a.owner.Get(); });
        list.push_back({Ref<Object>(&owner), std::move(handler)});
    }
    static const Handler* NewestLive(const std::vector<Answerer>& list) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const Object* o = it->owner.Get();
            if (o && !o->IsBeingDestroyed()) return &it->handler;
        }
        return nullptr;
    }
    const Handler* Current() const {
        const Handler* h = NewestLive(_answerers);
        return h ? h : NewestLive(_fallbacks);
    }

    std::vector<Answerer> _answerers;
    std::vector<Answerer> _fallbacks;
};

}  // namespace ew
