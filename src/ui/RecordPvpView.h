#pragma once
#include <cstddef>
#include <vector>

#include "platform/Game.h"
#include "savedata/BattleResult.h"

namespace ew {

class BattleResultSlot;
class UIElement;
class UIScrollContent;

// The arena's record list: the last battles, newest first, each with its
// revenge button. It also remembers whether the battle under way (or the last
// one) was started as a revenge.
class RecordPvpView : public Component {
public:
    static constexpr std::size_t kMaxRecords = 20;
    static constexpr float kSlotHeight = 105;

    static Prefab MakePrefab();
    static RecordPvpView* Instance();

    void UpdateBattleResultList(bool didIWin, const PvpPacket& packet);
    void SavePvpRecord();
    void Init(std::vector<BattleResult> list);

    bool WasRevengeBattle() const { return _wasRevengeBattle; }
    void SetWasRevengeBattle(bool v) { _wasRevengeBattle = v; }
    const std::vector<BattleResult>& BattleResults() const { return _battleResults; }
    const std::vector<BattleResultSlot*>& Slots() const { return _brSlots; }
    UIElement* Content() const { return _rt_content; }
    // The list's up and down buttons.
    void Scroll(float canvasDelta);

    void Awake() override;
    void OnEnable() override;

private:
    // Slot i shows entry i while the view is up; hidden, the slots let go of the entries.
    void FillSlots();
    void PlaceContent();

    std::vector<BattleResultSlot*> _brSlots;
    UIScrollContent* _view = nullptr;
    UIElement* _rt_content = nullptr;
    std::vector<BattleResult> _battleResults;
    bool _wasRevengeBattle = false;
};

}  // namespace ew
