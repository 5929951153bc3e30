/*
 * Swaps the skin shown under a pet holder and keeps the holder's record, skin reference and socket
 * stats in step with it. ChangePet finds the record, clears the old pet, instantiates the new skin
 * as a child and lets it set itself up for the player's or the opponent's side. The getters read
 * the shown skin, so they follow each swap.
 */
#include "combat/Pet.h"

#include "combat/Player.h"
#include "combat/Root_CharSkin.h"
#include "combat/SocketHandler.h"
#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "platform/Trace.h"

namespace ew {

Pet* Pet::Instance() {
    return Game::Current().FindObjectOfType<Pet>(true, [](Pet* p) { return p->_isPlayersHolder; });
}

void Pet::ChangePet(CharSkinName skin, bool isPlayerPet) {
    // Looked up before the old pet goes, so an unknown skin leaves it on show.
    const UnitInfo* info = DBLocator::S_unitDB().GetPetDBSlot(skin);
    if (!info) return;
    if (Root_CharSkin* shown = _curInstantiatedSkin.Get()) {
        if (shown->theSkinName == skin) return;
        DestroyPetSkinInstance();
    }
    // Must come after DestroyPetSkinInstance, which clears this field.
    _curUnitInfo = info;
    GameObject& obj = game().Instantiate(Root_CharSkin::MakePrefab(*info), &gameObject());
    Root_CharSkin* shown = obj.GetComponent<Root_CharSkin>();
    _curInstantiatedSkin = Ref<Root_CharSkin>(shown);
    // An opponent's pet touches neither the player's sleep timer nor the observers.
    if (!isPlayerPet) {
        shown->InitiateAsEnemyPetSkin();
        return;
    }
    shown->InitiateAsPlayerPetSkin();
    if (auto* player = Player::Instance()) player->MyDraSleepTimer().OnPetChange(skin);
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::PlayerPetSkinChange);
}

// The destroyed pet no longer adds to its side's breaths.
void Pet::DestroyPetSkinInstance() {
    if (Root_CharSkin* shown = _curInstantiatedSkin.Get()) game().Destroy(shown->gameObject());
    _curInstantiatedSkin = {};
    _curUnitInfo = nullptr;
    StatMonitor::Reset(m_socketStatMonitor);
}

std::int32_t Pet::GetPetSkinCode() const {
    Root_CharSkin* shown = _curInstantiatedSkin.Get();
    return shown ? static_cast<std::int32_t>(shown->theSkinName) : 0;
}

SocketHandler* Pet::GetSocketHandlerIfInited() const {
    Root_CharSkin* shown = _curInstantiatedSkin.Get();
    if (!shown) return nullptr;
    SocketHandler* h = shown->R_SocketHandler();
    // A reused skin comes back with IsInited cleared, so its handler counts as missing until it is
    // set up again.
    if (!h || !h->IsInited) {
        Trace::Warning("No socket handler for pet inited yet");
        return nullptr;
    }
    return h;
}

}  // namespace ew
