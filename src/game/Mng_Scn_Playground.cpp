/*
 * Starts the battle scene from a loaded save or with the prologue, then keeps the game saved while
 * it runs. Start restores the saved state, tells the observers, and lays the designer's overrides
 * on top before the checks that depend on the GrowBody level. Update works from the game clock:
 * local saves alternate between two slots, and cloud saves follow a longer timer of their own. A
 * start skin that arrives during an episode waits in _startSkinAfterStory until Update sees combat
 * mode.
 */
#include "game/Mng_Scn_Playground.h"

#include "combat/Pet.h"
#include "combat/Player.h"
#include "combat/SkillController.h"
#include "core/DesignerOverrides.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "economy/UserProperty.h"
#include "online/MyAzFunction.h"
#include "online/MyLeaderBoard.h"
#include "persistence/Loader.h"
#include "persistence/Saver.h"
#include "platform/Trace.h"
#include "scenery/Controller_BG.h"
#include "story/Controller_EpiText.h"
#include "story/Mng_Episode.h"
#include "story/Mng_Tutorial.h"
#include "story/TxtSelector_Episode.h"
#include "ui/DungeonLoader.h"
#include "ui/RateUsPopup.h"
#include "ui/RecordPvpView.h"
#include "waves/Mng_Wave.h"

namespace ew {

Mng_Scn_Playground* Mng_Scn_Playground::Instance() { return InstanceOf<Mng_Scn_Playground>(); }

void Mng_Scn_Playground::Start() {
    const double now = game().clock().time;
    // Both members hold a first delay until this point and a due time after it. With Start at 10
    // s, the first local save is due past 130 s and the first cloud save past 261 s. Running this
    // twice would add the clock twice.
    _nextAutoSaveTime += now;
    _nextCloudSaveTime += now;

    auto* mng = Mng_Game::Instance();
    if (mng && mng->M_loader().IsContainerLoadedExist()) {
        if (auto* epi = Mng_Episode::Instance()) epi->LoadSavedData();
        LoadSavedData();
        MyLeaderBoard::Of(game()).Init();
    } else {
        RequestPrologue();
    }
    // Sent before the overrides are applied, so a designer's levels are announced separately
    // below. The ready flag is raised only once this call has returned.
    ObserverLocator::Instance().ObserverMonitorGeneral().NotifyObserver(ObservableState::ScnPGStarted);
    _isScnPGReadyToGo = true;
    if (auto* overrides = game().FindSingleton<DesignerOverrides>()) ApplyDesignerOverrides(*overrides);
    CallRateUsPopupIfConditionMeet();
    // Grown dragons stand on the arena's board for others to challenge (after
    // a designer's levels, which stand in for a loaded save).
    if (auto* player = Player::Instance(); player && player->m_skillController().GetCurSkillLvl(SkillName::GrowBody) > 200)
        if (auto* gateway = MyAzFunction::Instance()) gateway->RegisterMe();
}

// Runs after the save is restored, so what it sets replaces the loaded values. Without a Player
// nothing is applied, not even the episode text.
void Mng_Scn_Playground::ApplyDesignerOverrides(const DesignerOverrides& o) {
    auto* player = Player::Instance();
    if (!player) return;
    auto* mng = Mng_Game::Instance();
    const bool newGame = !(mng && mng->M_loader().IsContainerLoadedExist());
    // Only a game without a loaded container gets the jewels; otherwise each start from the same
    // save would add them again.
    if (o.grantJewels > 0 && newGame)
        if (auto* wallet = UserProperty::Instance()) {
            Trace::Msg("designer grant: {} jewels for the new game", o.grantJewels);
            wallet->AddJewel(o.grantJewels);
        }
    if (!o.levels.empty()) {
        auto& loc = ObserverLocator::Instance();
        for (auto [skill, level] : o.levels) {
            player->m_skillController().UpdateSkillLvl_N_Sync(skill, level);
            // The level is read back rather than taken from the override, so the observers hear
            // what the controller really holds.
            const int now = player->m_skillController().GetCurSkillLvl(skill);
            if (skill == SkillName::AttackSpd) loc.AttackSpdLvlMonitor().NotifyObserver(now, ObservableState::PlayerAtkSpdLvlUp);
            if (skill == SkillName::GrowBody) loc.GrowBodyLvlMonitor().NotifyObserver(now, ObservableState::GrowBodyLevelUp);
        }
        // One general notice after the loop covers the whole batch of levels; the two skills above
        // also have monitors of their own.
        loc.ObserverMonitorGeneral().NotifyObserver(ObservableState::PlayerStatChange);
        if (auto* tut = Mng_Tutorial::Instance()) tut->SkipOpeningForGrownDragon();
    }
    if (o.startSkin) player->ChangePlyerSkin(*o.startSkin);
    // The prologue gives a new game its baby dragon when the reader gets
    // there: the designer's dragon is put on again once the battle starts.
    if (o.startSkin && !Mng_Episode::IsCombatModeNow()) _startSkinAfterStory = o.startSkin;
    if (o.episodeText) {
        auto* selector = game().FindObjectOfType<TxtSelector_Episode>(true);
        auto* board = Controller_EpiText::Instance();
        // A page the selector cannot supply clears the board instead of leaving the old text on
        // it.
        auto text = selector ? selector->GetText(o.episodeText->first, o.episodeText->second) : std::nullopt;
        if (board && text) board->WriteTextOnEpiboard(*text);
        else if (board) board->WriteEmptyPage();
    }
}

void Mng_Scn_Playground::RequestPrologue() {
    auto* epi = Mng_Episode::Instance();
    if (!epi) {
        Trace::Warning("something wrong");
        return;
    }
    auto firstKill = [] {
        if (auto* tut = Mng_Tutorial::Instance()) tut->TryFirstEnemyKill();
    };
    // Skipping still requests page 5, because its callback carries the tutorial's first kill. The
    // list thus holds six notes, 0 to 5, or just the last one.
    bool skip = Mng_Game::Instance() && Mng_Game::Instance()->doYouWantSkipPrologue;
    std::vector<EpisodeNote> notes;
    for (int sub = skip ? 5 : 0; sub <= 5; ++sub)
        notes.push_back({EpisodeType::Prologue, sub, sub == 5 ? std::function<void()>(firstKill) : nullptr});
    epi->RequestEpisode(std::move(notes));
}

// Puts the wave, the skin, the pet and the pvp record back from what the Loader holds. Start calls
// it only when a loaded container exists; without a manager or a Player it changes nothing.
void Mng_Scn_Playground::LoadSavedData() {
    auto* mng = Mng_Game::Instance();
    auto* player = Player::Instance();
    if (!mng || !player) return;
    const auto& loader = mng->M_loader();
    // The cast accepts any number, so the table lookup below decides whether the skin really
    // exists.
    auto saved = static_cast<CharSkinName>(loader.curSkinName);
    // A saved skin the table does not know (an older or newer build) starts as the baby dragon.
    const bool known = DBLocator::S_unitDB().GetDragonDBSlot(saved) != nullptr;
    if (auto* wave = Mng_Wave::Instance(); wave && loader.ContainerLoaded()) wave->StartWaveFromLoadedData(*loader.ContainerLoaded());
    player->ChangePlyerSkin(known ? saved : CharSkinName::Dra_Basic_Baby);
    // The pet code is cast unchecked as well and passed on as it is.
    const auto pet = static_cast<CharSkinName>(loader.curPetName);
    // 0 and codes the pet table does not know leave the dragon without a pet.
    if (Pet* p = player->r_Pet ? player->r_Pet : Pet::Instance()) p->ChangePet(pet, true);
    if (auto* record = RecordPvpView::Instance(); record && loader.loadedPvpRecord) record->Init(*loader.loadedPvpRecord);
}

// Asks only players above the GrowBody threshold who have not clicked the popup before. Start
// calls it after the overrides, so a designer's levels count too.
void Mng_Scn_Playground::CallRateUsPopupIfConditionMeet() {
    auto* mng = Mng_Game::Instance();
    auto* player = Player::Instance();
    if (!mng || mng->IsRateUsClicked || !player ||
        player->m_skillController().GetCurSkillLvl(SkillName::GrowBody) <= RateUsPopup::kMinGrowBody)
        return;
    auto* popup = RateUsPopup::Instance();
    // The dice are drawn only when all the tests before have passed, and a draw equal to kChance
    // does not open the popup.
    if (popup && popup->DrawDice() < RateUsPopup::kChance) popup->Activate();
}

void Mng_Scn_Playground::RestoreBGDetailAsPreEpisode() {
    if (!previousBGSetting) {
        Trace::Msg("PreviousBG detail is null. is intended?");
        return;
    }
    Controller_BG::ApplyBGSetting(*previousBGSetting);
}

void Mng_Scn_Playground::MoveDungeon(DungeonName dungeonToMove) {
    if (auto* loader = DungeonLoader::Instance()) loader->RequestDungeonLoader(dungeonToMove);
    else Trace::Warning("no dungeon loader in the scene: move to {} ignored", ToString(dungeonToMove));
}

// Fixed steps from the previous due time: after a stall the saves catch up one
// per frame rather than drifting.
void Mng_Scn_Playground::Update() {
    if (_startSkinAfterStory && Mng_Episode::IsCombatModeNow()) {
        if (auto* player = Player::Instance()) player->ChangePlyerSkin(*_startSkinAfterStory);
        // Cleared even if no Player was found, so the skin is put on at most once and later skin
        // changes are left alone.
        _startSkinAfterStory.reset();
    }
    auto* mng = Mng_Game::Instance();
    if (!mng) return;
    // A background commit's outcome counts once it has reached the disk.
    mng->M_saver().TakeCommitOutcome();
    // Stands after the commit outcome is taken, so a save already under way is still accounted for
    // with auto save off. The due times stand still meanwhile: with one at 130 and auto save back
    // on at 700, three frames in a row save for 130, 385 and 640, and the next is due at 895.
    if (!mng->isAutoSaveOn) return;
    const double now = game().clock().time;
    if (now > _nextAutoSaveTime) {
        _nextAutoSaveTime += _delayForAutoSave;
        ++_autoLocalSaves;
        // The slots take turns, so while one is being written the other still holds the save of
        // the step before.
        if (_willUseMainSaveLocation) {
            Trace::Msg("I do auto save on main location");
            mng->M_saver().SaveLocalInBackground(Saver::kMainSaveKey);
        } else {
            Trace::Msg("I do auto save on backup location");
            mng->M_saver().SaveLocalInBackground(Saver::kBackupSaveKey);
        }
        _willUseMainSaveLocation = !_willUseMainSaveLocation;
    }
    // Tested apart from the local timer, so both kinds of save can fall in the same frame.
    if (now > _nextCloudSaveTime) {
        _nextCloudSaveTime += _delayForCloudSave;
        ++_autoCloudSaves;
        mng->M_saver().RequestAzureCloudSave(nullptr);
    }
}

}  // namespace ew
