#pragma once
#include "core/IObserver.h"
#include "platform/Game.h"
#include "platform/UI.h"
#include "waves/WaveHudText.h"

namespace ew {

class Container_SaveData;

// The kills of the current field wave against its quota, "k / quota". The
// count is the one the field controller reads to decide when the boss comes,
// and it travels in every save.
class Controller_KillCount : public WaveHudText, public IObserver<Container_SaveData> {
public:
    explicit Controller_KillCount(UIText* txtKillCount = nullptr) : txt_KillCount(txtKillCount) {}
    static Controller_KillCount* Instance();

    [[nodiscard]] int EnemyKilled() const { return _enemyKilled; }
    void SetEnemyKilled(int n);
    void SyncUI() override;
    void ResetCounter();

    UIText* txt_KillCount;

    void Awake() override;
    using WaveHudText::OnNotify;
    void OnNotify(Container_SaveData& record, ObservableState state) override;

protected:
    UIText* HudText() const override { return txt_KillCount; }

private:
    int _enemyKilled = 0;
};

}  // namespace ew
