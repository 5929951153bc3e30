#pragma once
#include <cstdint>
#include <string>

#include "core/IObserver.h"
#include "platform/Game.h"

namespace ew {

class StatMonitor;
class UIText;

// The upgrade menu's summary of the dragon: the skills' own figures beside
// what the skin's and the pet's sockets add. Redrawn only after a stat change.
class StatBoard : public Component, public IObserver<> {
public:
    static constexpr const char* kHeadFormat = "{0}레벨(공격력)";
    static constexpr const char* kDescFormat =
        "공격력 : {0} +{1}\n공격속도 : {2:N0}회 {3:+###,###,##0}회\n치명타확률 : {4:N0}% {5:+###,###,##0}%\n"
        "치명타공격력 : {6:N0}% {7:+###,###,##0}~{8:###,###,##0}%\n"
        "폭주 필요 터치 : {9:N0}회 {10:+###,###,##0;-###,###,##0;-0}회\n폭주 시간 : {11:F1}초 +{12:F1}초";

    static Prefab MakePrefab();
    static StatBoard* Instance();

    void RefreshBorad();
    // What the sockets and the sleeping dragon add to the skills' attack point.
    std::int64_t GetAdditionalAttackPoint() const { return AdditionalAttackPoint(); }
    static std::int64_t AdditionalAttackPoint();
    // The player's three blocks, which both stat boards read; an absent block reads as empty.
    static const StatMonitor& SkillStat();
    static const StatMonitor& SkinStat();
    static const StatMonitor& PetStat();
    bool IsDirty() const { return _isDirty; }

    UIText* Txt_Head() const { return _txt_head; }
    UIText* Txt_Desc() const { return _txt_Desc; }

    void Awake() override;
    void OnNotify(ObservableState state) override;

private:
    UIText* _txt_head = nullptr;
    UIText* _txt_Desc = nullptr;
    bool _isDirty = true;
    std::string _scratch;
    std::string _attackText, _extraAttackText;  // the short forms, kept so that long ones ("1234억5678만..") allocate nothing
};

}  // namespace ew
