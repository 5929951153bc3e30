/*
 * Finds an episode's text by type and sub-number in tables copied from an EpisodeTexts. The
 * constructor with texts fills them, or else Awake does, and GetText searches them first. An
 * evolution or new-skin episode without an entry gets a text built from the dragon's current skin;
 * any other miss is logged and gives nothing.
 */
#include "story/TxtSelector_Episode.h"

#include "core/GameRequests.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

void TxtSelector_Episode::Awake() {
    // Texts given to the constructor must not be overwritten by the shipped ones.
    if (!_filled) Fill(EpisodeTexts::Shipped(game()));
}

void TxtSelector_Episode::Fill(const EpisodeTexts& texts) {
    _txts_Prologue = texts.prologue;
    _txts_Tutorial = texts.tutorial;
    _txts_Story = texts.story;
    _txts_MeetCollectable = texts.meetCollectable;
    _txts_Evolution = texts.evolution;
    _txts_Dungeon = texts.dungeon;
    _txts_Ending = texts.ending;
    _filled = true;
}

const std::vector<TxtDB_Episode>* TxtSelector_Episode::TableOf(EpisodeType epiType) const {
    switch (epiType) {
        case EpisodeType::Prologue: return &_txts_Prologue;
        case EpisodeType::Tutorial: return &_txts_Tutorial;
        case EpisodeType::Story: return &_txts_Story;
        case EpisodeType::MeetCollectable: return &_txts_MeetCollectable;
        case EpisodeType::Evolution:
        // Getting a skin has no table of its own and shares the evolution texts.
        case EpisodeType::GetSkin: return &_txts_Evolution;
        case EpisodeType::Dungeon: return &_txts_Dungeon;
        case EpisodeType::Ending: return &_txts_Ending;
        default: return nullptr;
    }
}

std::optional<std::string> TxtSelector_Episode::GetText(EpisodeType epiType, std::int32_t epiSubNumber) const {
    // The first match wins, so a repeated sub-number further down is never reached.
    if (const auto* table = TableOf(epiType))
        for (const auto& entry : *table)
            if (entry.epiSubNumber == epiSubNumber) return entry.epiTxt;
    if (epiType == EpisodeType::Evolution || epiType == EpisodeType::GetSkin)
        if (auto built = BuildEvolutionText()) return built;
    Trace::Warning("There is no epiTxt that you requested. : {} : {}", ToString(epiType), epiSubNumber);
    return std::nullopt;
}

// The staging has already put the new skin on the dragon, so the dragon as it
// shows now is the one to announce.
std::optional<std::string> TxtSelector_Episode::BuildEvolutionText() const {
    GameRequests& requests = GameRequests::Of(game());
    const auto skin = requests.playerCurSkin.Ask();
    const auto desc = requests.playerSkinSocketDesc.Ask();
    auto* locator = DBLocator::Instance();
    const UnitDB* db = locator ? locator->UnitTable() : nullptr;
    // Stays null when the skin, the locator or the table is missing, so the one test below covers
    // them all.
    const UnitInfo* info = skin && db ? db->GetDragonDBSlot(*skin) : nullptr;
    if (!info || !desc) return std::nullopt;
    return info->TheSkinNameInKorean() + "!\n\n" + *desc + "!!";
}

}  // namespace ew
