/*
 * Shows a drop as flying loot taken from fixed pools that Awake builds. InitNewDrop copies the
 * drop, raises the popup request for bosses and the avatar, and starts a routine that hands out
 * coins, jewels, items and soul pieces in that order, a frame apart. StartLoot gives each piece to
 * an idle LootMove, or credits an ordinary kill's currency or item directly when none is idle. The
 * copy in _inFlight shrinks as kinds are handed out, so OnDisable can settle exactly what the
 * routine had not reached.
 */
#include "economy/Loot_Spawner.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "core/GameRequests.h"
#include "core/Sound.h"
#include "data/AudioDB.h"
#include "data/UnitDB.h"
#include "economy/ItemMove.h"
#include "economy/Mng_Item.h"
#include "economy/SoulPieceMove.h"
#include "economy/UserProperty.h"
#include "platform/Camera.h"
#include "platform/FramePool.h"
#include "platform/SpriteRenderer.h"
#include "platform/Trace.h"

namespace ew {
namespace {

// Avatar is the type Mng_Drop::OnPlayerDie puts on its drop, so a lost match goes to the popup
// just as a boss does.
bool IsPopupDrop(UnitType t) { return UnitDB::IsThisTheUnitTypeOfBoss(t) || t == UnitType::Avatar; }

}  // namespace

Loot_Spawner* Loot_Spawner::Instance() { return InstanceOf<Loot_Spawner>(); }

void Loot_Spawner::Awake() {
    // The counters' world positions have to be known before the pools are built, because BuildPool
    // copies them into each coin and jewel loot.
    if (Camera* cam = game().MainCamera()) {
        _tf_CoinDesti = cam->CanvasToWorld(kCoinCounterOnCanvas);
        _tf_JewelDesti = cam->CanvasToWorld(kJewelCounterOnCanvas);
    }
    BuildPool(_coinPool, ResourceType::Coin, _sizes.coin);
    BuildPool(_jewelPool, ResourceType::Jewel, _sizes.jewel);
    BuildPool(_itemPool, ResourceType::Item, _sizes.item);
    BuildPool(_soulPiecePool, ResourceType::SoulPiece, _sizes.soulPiece);
}

void Loot_Spawner::BuildPool(std::vector<LootMove*>& pool, ResourceType type, int count) {
    static const std::map<ResourceType, std::pair<const char*, Color>> kLooks = {
        {ResourceType::Coin, {"icon_coin", {250, 204, 60, 255}}},
        {ResourceType::Jewel, {"icon_jewel", {230, 40, 80, 255}}},
        {ResourceType::Item, {"icon_item", {120, 200, 255, 255}}},
        {ResourceType::SoulPiece, {"icon_soulpiece", {190, 120, 255, 255}}},
    };
    for (int i = 0; i < count; ++i) {
        auto& obj = game().CreateObject(fmt::format("Loot_{}_{}", static_cast<int>(type), i), &gameObject());
        auto& body = game().CreateObject("Skin_Loot", &obj);
        auto& spr = body.AddComponent<SpriteRenderer>();
        spr.sprite = kLooks.at(type).first;
        spr.color = kLooks.at(type).second;
        spr.size = {0.45f, 0.45f};
        spr.sortingLayer = 5;
        if (type == ResourceType::SoulPiece) {
            // The piece flies as its unit's head with the soul-piece badge on it, as in the reward slots.
            auto& badge = game().CreateObject("Badge", &body);
            badge.transform().position = {0.17f, -0.15f};
            auto& mark = badge.AddComponent<SpriteRenderer>();
            mark.sprite = kLooks.at(type).first;
            mark.color = kLooks.at(type).second;
            mark.size = {0.22f, 0.22f};
            mark.sortingLayer = 5;
            mark.order = 1;
        }
        // Only the body is hidden while the loot is idle; LootMove::Init shows it again and
        // EndCycle hides it.
        body.SetActive(false);
        LootMove* move = nullptr;
        if (type == ResourceType::Item)
            move = &obj.AddComponent<ItemMove>();
        else if (type == ResourceType::SoulPiece)
            move = &obj.AddComponent<SoulPieceMove>();
        else
            move = &obj.AddComponent<LootMove>();
        move->Skin_Loot = &body;
        // Items and soul pieces get no destination, so LootMove::Update lets them hop and stay at
        // the top until the pop ends.
        if (type == ResourceType::Coin || type == ResourceType::Jewel) {
            move->destination = type == ResourceType::Coin ? _tf_CoinDesti : _tf_JewelDesti;
            move->hasDestination = true;
        }
        pool.push_back(move);
    }
}

const std::vector<LootMove*>& Loot_Spawner::Pool(ResourceType type) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<LootMove*> kNone;
    switch (type) {
        case ResourceType::Coin: return _coinPool;
        case ResourceType::Jewel: return _jewelPool;
        case ResourceType::Item: return _itemPool;
        case ResourceType::SoulPiece: return _soulPiecePool;
        default: return kNone;
    }
}

// Returns the first idle object without reserving it: it counts as taken only once Init sets
// isUsingNow, so call Init before asking for another. The pool does not grow; null means that all
// of its objects are busy, or that the type has no pool.
LootMove* Loot_Spawner::GetFreeLootMove(ResourceType type) {
    if (type != ResourceType::Coin && type != ResourceType::Jewel && type != ResourceType::Item &&
        type != ResourceType::SoulPiece) {
        Trace::Warning("the resource type you are looking for doesn't exist.");
        return nullptr;
    }
    for (LootMove* m : Pool(type))
        if (!m->isUsingNow) return m;
    Trace::Msg("You have no more LootMove to use!");
    return nullptr;
}

// Splits the coins so that the bags add up to the full amount. The pig's coins stay in one bag; up
// to five coins go one to a bag, so 3 gives 1, 1, 1, 0, 0. For 103 coins a fifth is 20.6, cut to
// 20 for four bags, and the last takes the remaining 23.
std::array<std::int64_t, Loot_Spawner::MAX_NUM_COINBAG> Loot_Spawner::ComposeCoinBags(const DropResult& result) {
    std::array<std::int64_t, MAX_NUM_COINBAG> bags{};
    const std::int64_t coins = result.num_Coin;
    if (result.theUnitTypeOfDead == UnitType::GoldPig) {
        bags[0] = coins;
    } else if (coins > MAX_NUM_COINBAG) {
        // Single precision as the bags are defined; four bags take about 80 %,
        // so the fifth never goes negative.
        const float b = static_cast<float>(coins) * 0.2f;
        const std::int64_t each = b >= 9.2e18f ? coins / 5 : static_cast<std::int64_t>(b);
        for (int i = 0; i < 4; ++i) bags[static_cast<std::size_t>(i)] = each;
        bags[4] = coins - 4 * each;
    } else {
        for (int i = 0; i < MAX_NUM_COINBAG; ++i) bags[static_cast<std::size_t>(i)] = i < coins ? 1 : 0;
    }
    return bags;
}

void Loot_Spawner::InitNewDrop(const DropResult& result) {
    _lootAnimSequence = 0;
    // A boss's drop also flies as loot below, but only for show: StartLoot marks it isLootFromBoss
    // and the loot then credits nothing.
    if (IsPopupDrop(result.theUnitTypeOfDead))
        GameRequests::Instance().bossReward.Raise(result);
    // From the routine pool, as the routine that hands it out: a kill allocates nothing.
    auto held = std::allocate_shared<DropResult>(FramePoolAllocator<DropResult>{}, result);
    // Listed before the routine starts, since the routine's last step is to take its drop off this
    // list.
    _inFlight.push_back(held);
    StartRoutine(HandOutRoutine(held));
}

// Settles the kinds whose loot was never started; loot already in the air settles itself in
// LootMove::OnDisable. Popup drops are left out because InitNewDrop has already raised their
// request.
void Loot_Spawner::OnDisable() {
    auto pending = std::move(_inFlight);
    _inFlight.clear();
    for (const auto& drop : pending)
        if (!IsPopupDrop(drop->theUnitTypeOfDead)) HandOutWithoutLoot(*drop);
}

// The shared pointer is taken by value, so the drop lives as long as the suspended routine. Each
// kind is cleared right after its loot starts, with no wait in between; a wait there would let
// OnDisable pay the same kind a second time.
Routine Loot_Spawner::HandOutRoutine(std::shared_ptr<DropResult> held) {
    const AudioDB& clips = AudioDB::Instance();
    DropResult& result = *held;
    if (result.num_Coin > 0) {
        co_await NextFrame();
        sound::PlayOnce(game(), result.num_Coin >= 10 ? clips.multiCoinDrop : clips.singleCoinDrop);
        HandOutCoins(result);
        result.num_Coin = 0;
    }
    if (result.num_Jewel > 0) {
        co_await NextFrame();
        sound::PlayOnce(game(), clips.lootDrop);
        // One loot object for each jewel, worth 1. With the default pool of 6 idle, a drop of 8
        // shows six, and StartLoot credits the other two at once if the kill was an ordinary one.
        for (int i = 0; i < result.num_Jewel; ++i) StartLoot(ResourceType::Jewel, 1, result, ItemName::Unknown);
        result.num_Jewel = 0;
    }
    if (!result.itemNames.empty()) {
        co_await NextFrame();
        sound::PlayOnce(game(), clips.lootDrop);
        for (ItemName item : result.itemNames) StartLoot(ResourceType::Item, 1, result, item);
        result.itemNames.clear();
    }
    if (result.num_SoulPiece > 0) {
        co_await NextFrame();
        sound::PlayOnce(game(), clips.lootDrop);
        for (int i = 0; i < result.num_SoulPiece; ++i) StartLoot(ResourceType::SoulPiece, 1, result, ItemName::Unknown);
        result.num_SoulPiece = 0;
    }
    // Compares pointers, so another drop with the same contents stays listed.
    std::erase(_inFlight, held);
}

void Loot_Spawner::HandOutCoins(const DropResult& result) {
    _coinBag = ComposeCoinBags(result);
    for (std::int64_t bag : _coinBag)
        if (bag > 0) StartLoot(ResourceType::Coin, bag, result, ItemName::Unknown);
}

void Loot_Spawner::StartLoot(ResourceType type, std::int64_t amount, const DropResult& result, ItemName item) {
    EachLootInfo info;
    info.theResourceType = type;
    info.numToReward = amount;
    info.isLootFromBoss = UnitDB::IsThisTheUnitTypeOfBoss(result.theUnitTypeOfDead);
    info.theItemName = item;
    info.theSkinNameForDead = type == ResourceType::Coin ? CharSkinName::Unknown : result.theSkinNameForDead;
    if (LootMove* move = GetFreeLootMove(type)) {
        // The sequence moves on only when an object takes the loot, and it runs on across the
        // kinds of a drop: after five coin bags on 0 to 4, the first jewel gets 5, which LootMove
        // wraps to the first pop.
        move->Init(info, _lootAnimSequence++, result.theUnitTypeOfDead);
        return;
    }
    switch (type) {
        case ResourceType::Jewel: Trace::Msg("No Loot Move for Jewel"); break;
        case ResourceType::Item: Trace::Msg("No Loot Move for item"); break;
        case ResourceType::SoulPiece: Trace::Msg("No Loot Move for soulpiece"); break;
        default: Trace::Msg("No Loot Move for coin"); break;
    }
    // Without a loot object to carry it, an ordinary kill's reward is credited
    // here: losing it would punish the player for a busy screen.
    if (info.isLootFromBoss) return;
    if (type != ResourceType::SoulPiece) UserProperty::Credit(RewardBox::Of(type, amount, item));
}

void Loot_Spawner::HandOutWithoutLoot(const DropResult& result) {
    // A popup drop is passed on whole and not credited here, so that its reward is not paid twice.
    if (IsPopupDrop(result.theUnitTypeOfDead)) {
        GameRequests::Instance().bossReward.Raise(result);
        return;
    }
    // What a loot object would have carried: soul pieces and battle coins never fly as loot.
    DropResult carried = result;
    carried.num_arenaCoin = 0;
    UserProperty::Credit(carried, UserProperty::DropShare::Holdings, false);
}

}  // namespace ew
