#pragma once
#include <string>

#include "data/Enums.h"
#include "platform/Game.h"
#include "platform/UI.h"
#include "ui/EpisodeAwareBoard.h"

namespace ew {

// A short message that closes itself after a moment, with or without an OK
// button. Without the button it lets touches through to the battlefield.
class NoCallbackPopup : public EpisodeAwareBoard {
public:
    static Prefab MakePrefab();
    static NoCallbackPopup* Instance();

    void ActivateBoard(const std::string& strToShow, bool doYouNeedBtn);
    // The welcome line of a dungeon's wave; false (and nothing shown) when the
    // dungeon has no such wave.
    bool ActivateDungeonBoard(DungeonName dungeonNameToWelcome, int waveCount);
    void OnPressed_BtnOK() override;

    UIText* Text() const { return _txt_toShow; }
    UIButton* OKButton() const { return _btn_OK; }

    void Awake() override;

private:
    GameObject* _go_btnOK = nullptr;
    UIImage* _img_panel = nullptr;
    UIButton* _btn_OK = nullptr;
    UIText* _txt_toShow = nullptr;
};

}  // namespace ew
