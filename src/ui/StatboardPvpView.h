#pragma once
#include <cstdint>
#include <string>

#include "core/IObserver.h"
#include "platform/Game.h"

namespace ew {

class StatMonitor;
class UIText;

// The arena upgrade view's summary of the dragon: its combat power and the
// figures an arena battle is fought with. Redrawn only after a stat change.
class StatboardPvpView : public Component, public IObserver<> {
public:
    static constexpr const char* kTopFormat = "예상 전투력 : {0}\n공격력 레벨 : {1}레벨 (기본체력 : {2})";
    static constexpr const char* kLeftFormat =
        "공격력 : {0} +{1}\n공격속도 : {2:N0}회 {3:+###,###,##0}회\n치명타확률 : {4:N0}% {5:+###,###,##0}%\n"
        "치명타공격력 : {6:N0}% {7:+###,###,##0}~{8:###,###,##0}%";
    static constexpr const char* kRightFormat =
        "추가체력 : {0}\n방어력 : {1}\n관통력 : {2} {3:+###,###,##0}\n"
        "폭주 필요 터치 : {4:N0}회 {5:+###,###,##0;-###,###,##0;-0}회\n폭주 시간 : {6:F1}초 +{7:F1}초";

    static Prefab MakePrefab();
    static StatboardPvpView* Instance();

    // Redraws only when a stat changed since the last drawing.
    void Refresh();
    std::int64_t CalcAdditionalAttackPoint() const;
    bool IsDirty() const { return _isDirty; }

    UIText* Txt_Top() const { return _txt_Top; }
    UIText* Txt_DescLeft() const { return _txt_DescLeft; }
    UIText* Txt_DescRight() const { return _txt_DescRight; }

    void Awake() override;
    void OnEnable() override;
    void OnNotify(ObservableState state) override;

private:
    UIText* _txt_Top = nullptr;
    UIText* _txt_DescLeft = nullptr;
    UIText* _txt_DescRight = nullptr;
    bool _isDirty = true;
};

}  // namespace ew
