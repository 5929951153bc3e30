#include "arena/PvpInfoHandler.h"

#include "data/DBLocator.h"
#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

PvpInfoHandler* PvpInfoHandler::Instance() { return InstanceOf<PvpInfoHandler>(); }

void PvpInfoHandler::Awake() {
    _m_skillController = std::make_unique<SkillController>(DBLocator::S_SkillDB());
    _m_skillController->M_statMonitor().SetTheUnitType(UnitType::Mob_Boss_Collectable);
    _m_skillController->InitStatMonitor();
    game().DontDestroyOnLoad(gameObject());
    if (auto* gateway = MyAzFunction::Instance()) gateway->SetOpponentListener(this);
}

void PvpInfoHandler::OnDestroy() {
    if (auto* gateway = MyAzFunction::Instance()) gateway->SetOpponentListener(nullptr);
}

}  // namespace ew
