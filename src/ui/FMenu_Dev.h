#pragma once
#include <optional>
#include <string_view>

#include "ui/A_FloatMenu.h"

namespace ew {

class UIInputField;

// The developer's menu (developer builds only): jump to a field boss, save on
// demand, try the reward boards and the video networks, and money.
class FMenu_Dev : public A_FloatMenu {
public:
    static constexpr const char* kTestRewardTitle = "테스트 보상 증정!";
    static constexpr const char* kBadWaveText = "웨이브 번호는 1 이상의 정수로 입력해 주세요.";
    static Prefab MakePrefab();

    explicit FMenu_Dev(UIInputField* jumpField = nullptr) : _inputField_jump(jumpField) {
        theBtmMenuType = FloatMenuType::Dev;
    }
    void RefreshAllMenus() override {}

    // The whole text, blanks around it aside, must be a wave number from 1 up.
    static std::optional<int> ParseWaveToJump(std::string_view text);

    void OnFilled_InputFieldJump(std::string_view waveToJump);
    void OnClick_CloudSave();
    void OnClick_LocalBackupSave();
    void OnClick_TestRewardPopup();
    void OnClick_TestVideoNetworkA();
    void OnClick_TestVideoNetworkB();
    void OnClick_TestVideoNetworkC();

    UIInputField* JumpField() const { return _inputField_jump; }

private:
    UIInputField* _inputField_jump = nullptr;
};

}  // namespace ew
