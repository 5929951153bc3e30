#pragma once
#include <string>

#include "core/IObserver.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// The button at the top right of the battle: after a lost field boss it calls
// the boss again; during a boss battle (and the special fights of dungeons and
// the arena) it gives the battle up.
class BossCall : public Component, public IObserver<> {
public:
    enum class Look { Hidden, BossCall, LeaveBattle };

    BossCall(GameObject* goBtn, UIImage* imgBtn, std::string sprBossCall, std::string sprLeaveBattle)
        : _go_Btn(goBtn), _img_Btn(imgBtn), _spr_BossCall(std::move(sprBossCall)), _spr_LeaveBattle(std::move(sprLeaveBattle)) {}
    static BossCall* Instance();

    // What the button should be in the current game mode, place and boss trial.
    static Look LookForNow();
    void RefreshUI();
    void OnPressed_BtnBossCall();
    Look CurLook() const { return _look; }
    // A caption under the picture, saying what it means; optional.
    void SetCaption(UIText* caption, std::string bossCallText, std::string leaveBattleText);
    GameObject* Go_Btn() const { return _go_Btn; }
    const std::string& Spr_BossCall() const { return _spr_BossCall; }
    const std::string& Spr_LeaveBattle() const { return _spr_LeaveBattle; }

    void Awake() override;
    void OnNotify(ObservableState state) override;

private:
    GameObject* _go_Btn;
    UIImage* _img_Btn;
    std::string _spr_BossCall, _spr_LeaveBattle;
    UIText* _txt_caption = nullptr;
    std::string _captionBossCall, _captionLeaveBattle;
    Look _look = Look::Hidden;
};

}  // namespace ew
