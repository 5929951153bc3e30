#pragma once
#include <cstdint>
#include <string>

#include "core/IObserver.h"
#include "data/Enums.h"
#include "platform/Game.h"

namespace ew {

class Btn_Galaxy;
class EachSkillStatus;
class SkillController;
class UIText;

// One row of the upgrade menu: the skill's name, level and description, and
// the button that buys its next level. Arena skills pay in battle coins.
// Each skill's kind adds what follows an upgrade (the level announcements).
class Btn_EachSkill : public Component, public IObserver<> {
public:
    Btn_EachSkill(SkillName skillName, bool isPvpSkill) : _skillName(skillName), _isPvpSkill(isPvpSkill) {}

    // The authored row of a skill, with the right kind of button for it.
    static Prefab MakePrefab(SkillName skillName);
    // Adds the kind of button that belongs to the skill (a plain one for the
    // skills without their own kind); the row's children must exist already.
    static Btn_EachSkill& AddTo(GameObject& row, SkillName skillName);
    static bool IsArenaSkill(SkillName skillName);

    void OnPressed_BtnUpgrade();
    // Developer buttons: refused outside developer mode.
    void OnPressed_BtnSuperUpgrade();
    void OnPressed_BtnDowngrade();
    void RefreshMenuDesc();
    void RefreshBtnInteractivity();
    bool HasEnoughResource(std::int64_t amount) const;
    void SpendResource(std::int64_t amount);

    SkillName TheSkillName() const { return _skillName; }
    bool IsPvpSkill() const { return _isPvpSkill; }
    // Looked up on first use; nullptr (logged) while the player's skills do not exist.
    SkillController* R_skillController();
    EachSkillStatus* R_skillStatus();

    Btn_Galaxy* UpgradeButton() const { return _btn_upgrade; }
    Btn_Galaxy* SuperUpgradeButton() const { return _btn_superUpgrade; }
    Btn_Galaxy* DowngradeButton() const { return _btn_downgrade; }
    UIText* Txt_SkillName() const { return _txt_SkillName; }
    UIText* Txt_SkillLvl() const { return _txt_SkillLvl; }
    UIText* Txt_SkillDesc() const { return _txt_SkillDesc; }
    UIText* Txt_BtnDesc() const { return _txt_BtnDesc; }

    void Awake() override;
    void OnEnable() override;
    void OnNotify(ObservableState state) override;

protected:
    virtual void Addtion_OnPressed_BtnUpgrade() {}
    virtual void Addition_OnPressed_BtnSuperUpgrade() {}

    int CurLvl();

private:
    static bool IsDevMode();
    void AfterLevelChange();
    void RefreshStatBoard();

    SkillName _skillName;
    bool _isPvpSkill;
    UIText* _txt_SkillName = nullptr;
    UIText* _txt_SkillLvl = nullptr;
    UIText* _txt_SkillDesc = nullptr;
    UIText* _txt_BtnDesc = nullptr;
    Btn_Galaxy* _btn_upgrade = nullptr;
    Btn_Galaxy* _btn_superUpgrade = nullptr;
    Btn_Galaxy* _btn_downgrade = nullptr;
    SkillController* _r_skillController = nullptr;
    EachSkillStatus* _r_skillStatus = nullptr;
    static constexpr std::size_t kCaptionRoom = 160;
    std::string _scratch;  // the texts being written
};

}  // namespace ew
