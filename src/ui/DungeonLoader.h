#pragma once
#include <string>

#include "core/GameRequests.h"
#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

class Btn_Galaxy;
class UIImage;
class UIText;

// The card between two places: it freezes the game, waits until no episode is
// on the board, shows where the player is going, and moves there when the
// player touches it. Every move between the field, the dungeons and the arena
// goes through it; a second request for the destination it already has is
// ignored, which is how a double leave moves once.
class DungeonLoader : public Component, public IObserver<> {
public:
    static constexpr const char* kGeneralCompetition = "종합순위";
    static constexpr const char* kPvpCompetition = "투기장순위";

    // Builds the loader's screen on its own canvas over the HUD and the popups.
    static DungeonLoader& Build(Game& game);
    // The UI locator's, or the scene's own.
    static DungeonLoader* Instance();

    GameObject* _uiGO_dungeonLoader = nullptr;
    UIImage* _go_icon = nullptr;
    Btn_Galaxy* _btn_OK = nullptr;
    UIText* _txt_title = nullptr;
    UIText* _txt_story = nullptr;
    UIText* _txt_desc = nullptr;
    UIText* _txt_getRdy = nullptr;

    DungeonName DungeonToLoad() const { return _dungeonToLoad; }
    bool IsShown() const;
    bool IsInteractive() const { return _isInteractive; }

    void RequestDungeonLoader(DungeonName dungeonToLoad);
    void RefreshInteractivity(bool willInteractive);
    void ComposeUI();
    void OnPressed_BtnOk();

    std::string TitleStr() const;
    std::string StoryStr() const;
    std::string DescStr() const;

    void Awake() override;
    // The back key does nothing while the card is up: a question behind it could not be seen.
    void OnNotify(ObservableState state) override;

private:
    Routine ActivateLoader();
    // Coming home from the arena rather than from a story dungeon.
    bool FromArena() const;
    // The leaderboards' answer; until they are in the game, the competition with no one named.
    TopPlayerLine TopPlayer(bool arena) const;
    bool ShowsTopPlayer() const;
    bool ForArenaCompetition() const;
    mutable bool _toldNoLeaderboard = false;

    DungeonName _dungeonToLoad = DungeonName::Unknown;
    bool _isInteractive = false;
    RoutineHandle _routine_activate;
};

}  // namespace ew
