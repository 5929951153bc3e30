/*
 * Runs the player's dragon: it swaps the shown skin, answers other systems' requests about it, and
 * writes skin, skill and pet codes into a save record or a JSON résumé. Awake registers the save
 * observer and the request handlers, which look up the current skin when called and so keep
 * working after a skin change. ChangePlyerSkin replaces record and skin together, then notifies.
 * Skill levels come from Mng_PlayerSkill, which must exist before they are asked for.
 */
#include "combat/Player.h"

#include <fmt/format.h>

#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/Root_CharSkin.h"
#include "combat/SocketHandler.h"
#include "core/GameRequests.h"
#include "core/GameServicesIdentity.h"
#include "core/JsonText.h"
#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "platform/Animator.h"
#include "platform/Trace.h"
#include "savedata/Container_SaveData.h"

namespace ew {

Player* Player::Instance() { return InstanceOf<Player>(); }

void Player::Awake() {
    // Save requests reach OnNotify through this registration.
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(this);
    r_Pet = Pet::Instance();
    GameRequests& requests = GameRequests::Of(game());
    requests.playerSkin.Answer(*this, [this](CharSkinName skin) { ChangePlyerSkin(skin); });
    requests.playerGrowBodyLevel.Answer(*this, [this] { return m_skillController().GetCurSkillLvl(SkillName::GrowBody); });
    requests.playerCurSkin.Answer(*this, [this] { return _curDraInfo ? _curDraInfo->TheSkinName() : CharSkinName::Unknown; });
    // The shown skin's handler describes the sockets when there is one; otherwise the text is
    // built from the dragon's record, or from an empty list before the first skin.
    requests.playerSkinSocketDesc.Answer(*this, [this] {
        Root_CharSkin* shown = _curInstantiatedSkin.Get();
        if (SocketHandler* h = shown ? shown->R_SocketHandler() : nullptr) return h->CreateSocketDesc();
        return SocketHandler::CreateSocketDesc(_curDraInfo ? _curDraInfo->Sockets() : std::vector<Socket>{});
    });
    requests.playerBlownBySkeleton.Answer(*this, [this] { PlayBlownBySkeletonDragonAnim(); });
    requests.playerSpritesToFront.Answer(*this, [this](bool toFront) {
        if (Root_CharSkin* shown = _curInstantiatedSkin.Get()) shown->MoveSpriteToFront(toFront);
    });
    requests.playerEvolutionAnim.Answer(*this, [this] {
        if (Root_CharSkin* shown = _curInstantiatedSkin.Get()) shown->PlayEvolutionAnim();
    });
    requests.playerFinishEvolutionAnim.Answer(*this, [this] {
        if (Root_CharSkin* shown = _curInstantiatedSkin.Get()) shown->FinishEvolutionAnim();
    });
    // The pet holder is looked up again if Awake found none, so one created later is hidden too.
    requests.playerHide.Answer(*this, [this] {
        if (Root_CharSkin* shown = _curInstantiatedSkin.Get()) shown->HidePlayer();
        Pet* pet = r_Pet ? r_Pet : Pet::Instance();
        if (Root_CharSkin* petSkin = pet ? pet->CurInstantiatedSkin() : nullptr) petSkin->HidePlayer();
    });
    // An empty answer means no sleep is running, which differs from a sleep of zero seconds.
    requests.draSleepSeconds.Answer(*this, [this]() -> std::optional<double> {
        if (!_myDraSleepTimer.IsDraSleepOn) return std::nullopt;
        return _myDraSleepTimer.GetTimePassed();
    });
}

SkillController& Player::m_skillController() const { return Mng_PlayerSkill::Instance()->Controller(); }

bool Player::ChangePlyerSkin(CharSkinName skinName) {
    Root_CharSkin* shown = _curInstantiatedSkin.Get();
    // The same skin counts as success, but nothing is rebuilt and no observer is told.
    if (shown && shown->theSkinName == skinName) return true;
    // Looked up before anything is destroyed: an unknown code keeps the dragon as it is.
    const UnitInfo* info = DBLocator::S_unitDB().GetDragonDBSlot(skinName);
    if (!info) {
        Trace::Warning("ChangePlyerSkin refused: no dragon record for {}", ToString(skinName));
        return false;
    }
    if (shown) game().Destroy(shown->gameObject());
    // Record and skin reference are both replaced before the observers are told, so whoever asks
    // the player in response gets the new dragon.
    _curDraInfo = info;
    GameObject& obj = game().Instantiate(Root_CharSkin::MakePrefab(*info), &gameObject());
    Root_CharSkin* skin = obj.GetComponent<Root_CharSkin>();
    _curInstantiatedSkin = Ref<Root_CharSkin>(skin);
    skin->InitiateAsPlayerSkin();
    _myDraSleepTimer.OnPlayerSkinChanged(skinName);
    auto& general = ObserverLocator::Instance().ObserverMonitorGeneral();
    general.NotifyObserver(ObservableState::PlayerStatChange);
    general.NotifyObserver(ObservableState::PlayerSkinChange);
    return true;
}

// Without a shown skin the call does nothing. The trigger is one of the state names set up in
// MakePrefab.
void Player::PlayFireAnimation() {
    if (auto* s = _curInstantiatedSkin.Get()) s->Anim()->SetTrigger("Fire");
}
void Player::PlayBlownBySkeletonDragonAnim() {
    if (auto* s = _curInstantiatedSkin.Get()) s->Anim()->SetTrigger("Blown");
}
// IsAvatar is the player's looping idle state, so this trigger ends the blown pose.
void Player::PlayIdleAnimAfterBlown() {
    if (auto* s = _curInstantiatedSkin.Get()) s->Anim()->SetTrigger("IsAvatar");
}

// The flag lets a caller for whom a missing handler is normal, such as HasMagneticEffect, ask
// without a trace message.
SocketHandler* Player::GetSocketHandlerIfInited(bool logWhenMissing) const {
    Root_CharSkin* s = _curInstantiatedSkin.Get();
    if (!s) {
        if (logWhenMissing) Trace::Msg("no player skin you have");
        return nullptr;
    }
    SocketHandler* h = s->R_SocketHandler();
    if (!h || !h->IsInited) {
        if (logWhenMissing) Trace::Msg("No socket handler for player inited yet");
        return nullptr;
    }
    return h;
}

// Falls back to Dra_Basic_Baby when no skin is shown, so the save still holds a dragon code.
std::int32_t Player::GetDraSkinCodeForSave() const {
    Root_CharSkin* s = _curInstantiatedSkin.Get();
    return static_cast<std::int32_t>(s ? s->theSkinName : CharSkinName::Dra_Basic_Baby);
}

void Player::OnNotify(Container_SaveData& record, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("something wrong");
        return;
    }
    record.curSkin = GetDraSkinCodeForSave();
    record.skills = m_skillController().CreateCurrentSkillSet();
    // A missing holder and a holder without a pet are both saved as 0.
    record.curPetSkin = r_Pet ? r_Pet->GetPetSkinCode() : 0;
}

std::string Player::CreateJsonPlayerResumeWithOpCode() const {
    const auto& id = game().Singleton<GameServicesIdentity>();
    if (!id.isConnected) return {};
    return CreateJsonPlayerResumeWithOpCode(id.playerId, id.alias);
}

// The id and alias come from outside the game: they are escaped, so an alias
// holding a quote cannot add fields to what the gateway reads.
std::string Player::CreateJsonPlayerResumeWithOpCode(std::string_view playerId, std::string_view alias) const {
    // The caller gets an empty string rather than a partial résumé.
    if (playerId.empty() || alias.empty() || !_curDraInfo) return {};
    auto& sc = m_skillController();
    auto lvl = [&](SkillName n) { return sc.GetCurSkillLvl(n); };
    int pet = r_Pet ? r_Pet->GetPetSkinCode() : 0;
    // Doubled braces print as single ones. The indices tie keys to arguments: petSkinID takes
    // {10}, the pet code, so a new field has to be added to both lists in step. Id and alias carry
    // no quotes here because JsonQuote has to supply them.
    return fmt::format(
        "{{\"opCode\":1,\"_id\":{0},\"_alias\":{1},\"aSpd\":{2},\"anger\":{3},\"bDur\":{4},\"bPool\":{5},"
        "\"cDmg\":{6},\"grwB\":{7},\"hp\":{8},\"pen\":{9},\"petSkinID\":{10},\"resi\":{11},\"skinID\":{12}}}",
        JsonQuote(playerId), JsonQuote(alias), lvl(SkillName::AttackSpd), lvl(SkillName::Anger),
        lvl(SkillName::BerserkerDur), lvl(SkillName::BerserkerPool), lvl(SkillName::CriDmg), lvl(SkillName::GrowBody),
        lvl(SkillName::HitPoint), lvl(SkillName::Penetration), pet, lvl(SkillName::Resist),
        static_cast<int>(_curDraInfo->TheSkinName()));
}

}  // namespace ew
