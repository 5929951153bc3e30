#pragma once
#include <string>

#include "platform/Game.h"

namespace ew {

class Btn_Galaxy;
class UIImage;
class UIText;

// Covers the screen while an arena opponent is fetched and built; its close
// button gives up and leaves the arena, its retry button asks again.
class Blocker : public Component {
public:
    static constexpr const char* kWaitingText = "대전 상대를 찾는 중...";

    static Prefab MakePrefab();
    // The UI locator's, or the scene's own when there is no locator.
    static Blocker* Instance();

    void WaitPvpOpponent();
    void UpateText(const std::string& text, bool isRetryBtnRequired);
    void Hide();
    void OnPressed_BtnClose();
    void OnClick_RetryPvp();
    bool IsActive() const;

    UIText* Txt() const { return _m_txt; }
    Btn_Galaxy* RetryBtn() const { return _r_retryBtn; }
    Btn_Galaxy* CloseBtn() const { return _btn_close; }

    void Awake() override;

private:
    GameObject* _cover = nullptr;  // what is shown; the component itself stays to answer
    UIText* _m_txt = nullptr;
    UIImage* _m_img = nullptr;
    Btn_Galaxy* _r_retryBtn = nullptr;
    Btn_Galaxy* _btn_close = nullptr;
};

}  // namespace ew
