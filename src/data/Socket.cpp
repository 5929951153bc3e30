#include "data/Socket.h"

namespace ew {

SocketFigureRule SocketFigureRule::Of(SocketEffect effect) {
    using E = SocketEffect;
    auto range = [](int min, int max) { return SocketFigureRule{true, min, max, false, 0}; };
    auto spare = [](int min, int max, int spareMax) { return SocketFigureRule{true, min, max, true, spareMax}; };
    switch (effect) {
        case E::CoinDropAmountByNormalValue:
        case E::AttackPointByNormalValue:
        case E::PenetrateByNormalValue: return range(0, 1000000);
        case E::CoinDropAmountByPercent:
        case E::CoinDropRateByPercent:
        case E::ItemDropRateByPercent:
        case E::SoulPieceDropRateByPercent:
        case E::AttackPointByPercnet:
        case E::CriRateByPercent:
        case E::BluePotionEffectTimeByPercent:
        case E::YellowPotionEffectTimeByPercent:
        case E::RedPotionEffectTimeByPercent:
        case E::AllPotionEffectTimeByPercent: return range(0, 1000);
        case E::AutoAttackSpeedByNormalValue:
        case E::ExprDelivery: return range(0, 10000);
        case E::CriDmgByNormalValue: return spare(0, 10000, 10000);
        // Fewer touches only, as the description says, and never more than
        // the skills' smallest pool (600) could give away on its own.
        case E::BerserkerPoolByNormalValue: return range(-500, 0);
        case E::BerserkerDurByNormalValue: return range(0, 60000);
        // Chances in percent of a hit.
        case E::Tsunami:
        case E::SandStorm:
        case E::Lancer_Majesty:
        case E::EnemyDeathRateByNormalValue:
        case E::SoulHarvest:
        case E::Slice:
        case E::BlackHole_2:
        case E::BossTimerStopByPercent: return range(0, 100);
        // Seconds added to a boss clock.
        case E::AdditionalBossTimerByNormalValue:
        case E::ArtilleryFireHorn:
        case E::SailingHorn:
        case E::LightSpeedSailing:
        case E::PiercingFrost: return range(0, 60);
        // Damage over time is switched on; its figure is not read.
        case E::DotDmgByNormalValue:
        case E::UnstoppableDance:
        case E::HellFire:
        case E::FoxFlame:
        case E::Magma:
        case E::PoisonThrow:
        case E::VolcanoStone: return range(0, 100);
        case E::Sleep: return spare(0, 1000, 10000);
        // Percent of a monster's health cut at its start; a whole cut still
        // leaves it one hit point.
        case E::SlimeGod:
        case E::Majesty:
        case E::HolyGeneralMajesty:
        case E::GodMajesty: return range(0, 100);
        case E::EventHorizon: return range(0, 99);
        case E::FollowMe:
        case E::FlashBang:
        case E::StormStyle:
        case E::GhostCloud:
        case E::Steel_Rain:
        case E::DemonBlood: return range(0, 1000);
        // Effects without a figure.
        case E::BlackHole:
        case E::GField:
        case E::Charm:
        case E::EyeOfHolmes:
        case E::PickPocket:
        case E::AmplifyDmg:
        case E::NoPass: return range(0, 0);
        case E::None: break;
    }
    return {};
}

}  // namespace ew
