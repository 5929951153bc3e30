#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "platform/Object.h"
#include "story/EpisodeTexts.h"
#include "story/TxtDB_Episode.h"

namespace ew {

// The text table of the episodes, on the episode manager's object.
class TxtSelector_Episode : public Component {
public:
    // The program's own texts, taken when the component wakes.
    TxtSelector_Episode() = default;
    // Other texts (tests, a writer's tool).
    explicit TxtSelector_Episode(const EpisodeTexts& texts) { Fill(texts); }

    // The text of that episode; for an evolution into a skin without a text of
    // its own, the dragon's name and effects as it shows now. Nothing (with a
    // warning) when there is none.
    std::optional<std::string> GetText(EpisodeType epiType, std::int32_t epiSubNumber) const;

    void Awake() override;

private:
    void Fill(const EpisodeTexts& texts);
    const std::vector<TxtDB_Episode>* TableOf(EpisodeType epiType) const;
    std::optional<std::string> BuildEvolutionText() const;

    bool _filled = false;
    std::vector<TxtDB_Episode> _txts_Prologue, _txts_Tutorial, _txts_Story, _txts_MeetCollectable, _txts_Evolution,
        _txts_Dungeon, _txts_Ending;
};

}  // namespace ew
