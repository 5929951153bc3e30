/*
 * Checks the socket bonuses of skins and pets, first as the text shown for them and then as
 * numbers acting in the game. TableWith puts chosen sockets into the unit table, and SocketWorld
 * builds the player, pet, items, drops and breaths around it. A change of skin or pet then fills a
 * stat block, sets flags and passes drop and potion bonuses on. The skin and the pet keep separate
 * contributions, so replacing one leaves the other's in force. An arena opponent's skin and pet
 * must give the player nothing.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/Mng_PlayerBreath.h"
#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/PetSocketHandler.h"
#include "combat/Player.h"
#include "combat/Root_CharSkin.h"
#include "combat/SocketHandler.h"
#include "combat/StatMonitor.h"
#include "core/ObserverLocator.h"
#include "data/DBLocator.h"
#include "data/UnitDB.h"
#include "data/UnitFixture.h"
#include "economy/Mng_Drop.h"
#include "economy/Mng_Item.h"
#include "platform/Game.h"

namespace ew {
namespace {

using E = SocketEffect;

TEST(SocketDesc, EveryEffectWritesItsLine) {
    struct Case {
        Socket socket;
        const char* line;
    };
    // Some texts are not a plain copy of the figure: a duration of 1500 is written as 1.5 seconds,
    // a gauge change of -100 as 100 fewer touches, and a spare figure ends a range (10 to 30) or
    // sets a cap (500). ExprDelivery changes its name with the figure, at 150, 300 and 501, so
    // both sides of each limit are listed. NoPass writes 7 seconds though its figure here is 0,
    // and several effects mention no number at all.
    const Case cases[] = {
        {{E::CoinDropAmountByNormalValue, 100}, "코인 획득량 100 증가"},
        {{E::CoinDropAmountByPercent, 5}, "코인 획득량 5% 증가"},
        {{E::CoinDropRateByPercent, 5}, "추가 코인 드랍률 5% 증가"},
        {{E::ItemDropRateByPercent, 10}, "추가 아이템 드랍률 10% 증가"},
        {{E::AutoAttackSpeedByNormalValue, 3}, "공속 3 증가"},
        {{E::AttackPointByNormalValue, 7}, "공격력 7 증가"},
        {{E::AttackPointByPercnet, 8}, "공격력 8% 증가"},
        {{E::CriRateByPercent, 10}, "크리율 10% 증가"},
        {{E::CriDmgByNormalValue, 10, 30}, "크리대미지 10~30% 증가"},
        {{E::BerserkerPoolByNormalValue, -100}, "분노 게이지 필요 터치 100회 감소"},
        {{E::BerserkerDurByNormalValue, 2000}, "분노 지속 시간 2초 증가"},
        {{E::BerserkerDurByNormalValue, 1500}, "분노 지속 시간 1.5초 증가"},
        {{E::Tsunami, 2}, "<color=white>일정 확률(2%)로 쓰나미 발동</color>"},
        {{E::BossTimerStopByPercent, 5}, "<color=white>일정 확률로 보스를 붕대로 속박하여 추가 시간 획득</color>"},
        {{E::AdditionalBossTimerByNormalValue, 3}, "<color=white>보스전 추가 시간 3초</color>"},
        {{E::DotDmgByNormalValue, 10}, "<color=white>일정 확률로 독대미지 추가</color>"},
        {{E::BluePotionEffectTimeByPercent, 20}, "파란 물약 지속 시간 20% 증가"},
        {{E::YellowPotionEffectTimeByPercent, 10}, "노란 물약 지속 시간 10% 증가"},
        {{E::RedPotionEffectTimeByPercent, 15}, "빨간 물약 지속 시간 15% 증가"},
        {{E::AllPotionEffectTimeByPercent, 30}, "모든 물약 지속 시간 30% 증가"},
        {{E::EnemyDeathRateByNormalValue, 3}, "<color=white>일정 확률(3%)로 일반 몹 즉사</color>"},
        {{E::Sleep, 40, 500}, "<color=white>20분마다 공격력 40% 증가(최대 500%)</color>"},
        {{E::SlimeGod, 50}, "<color=white>갓의 위엄 (슬라임 몹의 체력 50% 감소)</color>"},
        {{E::BlackHole, 0}, "<color=white>블랙홀 (적을 끌어 당김)</color>"},
        {{E::FollowMe, 50},
         "<size=18><color=white>내 사전에 불가능이란 없다!(최후의 5초 공격력 50% 증가)</color></size>"},
        {{E::EyeOfHolmes, 0}, "<color=whie>명탐정의 눈(보물용 출현 시간 단축)</color>"},
        {{E::SoulPieceDropRateByPercent, 20}, "<color=white>영혼조각 드랍률 20% 증가</color>"},
        {{E::PickPocket, 0}, "<color=white>나쁜손(내 코인에 자꾸 손을 댄다)</color>"},
        {{E::Charm, 0}, "<color=white>넌 내게 반했어(매력에 빠져 다가간다)</color>"},
        {{E::UnstoppableDance, 10}, "<color=white>멈출 수 없는 춤(일정 확률로 지속대미지)</color>"},
        {{E::PenetrateByNormalValue, 20}, "<color=white>관통력 20 증가</color>"},
        {{E::HellFire, 10}, "<color=white>일정 확률로 불지속대미지 추가</color>"},
        {{E::SoulHarvest, 3}, "<color=white>일정 확률(3%)로 일반 몹 즉사</color>"},
        {{E::FlashBang, 60}, "<size=18><color=white>노을이 진다.(최후의 5초 공격력 60% 증가)</color></size>"},
        {{E::ArtilleryFireHorn, 3}, "<color=white>포격나팔(보스전 추가 시간 3초)</color>"},
        {{E::SailingHorn, 4}, "<color=white>출항나팔(보스전 추가 시간 4초)</color>"},
        {{E::LightSpeedSailing, 5}, "<color=white>광속비행(보스전 추가 시간 5초)</color>"},
        {{E::ExprDelivery, 149}, "<color=white>신속배달(최후의 5초 공속 149 증가)</color>"},
        {{E::ExprDelivery, 150}, "<color=white>특급배송(최후의 5초 공속 150 증가)</color>"},
        {{E::ExprDelivery, 299}, "<color=white>특급배송(최후의 5초 공속 299 증가)</color>"},
        {{E::ExprDelivery, 300}, "<color=white>부스터 온!(최후의 5초 공속 300 증가)</color>"},
        {{E::ExprDelivery, 500}, "<color=white>부스터 온!(최후의 5초 공속 500 증가)</color>"},
        {{E::ExprDelivery, 501}, "<color=white>드래곤특급(최후의 5초 공속 501 증가)</color>"},
        {{E::StormStyle, 50}, "<size=18><color=white>폭풍의 술(최후의 5초 공격력 50% 증가)</color></size>"},
        {{E::Slice, 2},
         "<size=18><color=white>일도양단(일정 확률(2%)로 적을 단칼에 두동강 낸다.)</color></size>"},
        {{E::FoxFlame, 10}, "<color=white>여우불(일정 확률로 지속대미지)</color>"},
        {{E::PiercingFrost, 4}, "<color=white>사무치는 냉기(보스전 추가 시간 4초)</color>"},
        {{E::SandStorm, 1}, "<color=white>일정 확률(1%)로 모래폭풍 발동</color>"},
        {{E::Majesty, 15}, "<color=white>왕의 위엄 (몹 체력 15% 감소)</color>"},
        {{E::GhostCloud, 40}, "<size=18><color=white>으스스한 안개!(최후의 5초 공격력 40% 증가)</color></size>"},
        {{E::Magma, 10}, "<color=white>마그마 (일정 확률로 화염계 지속대미지)</color>"},
        {{E::HolyGeneralMajesty, 20}, "<color=white>성웅의 외침 (몹 체력 20% 감소)</color>"},
        {{E::Lancer_Majesty, 4}, "<color=white>기사의 외침 (일정 확률(4%)로 일반 몹 도주)</color>"},
        {{E::Steel_Rain, 70}, "<color=white>강철비!(최후의 5초 공격력 70% 증가)</color>"},
        {{E::PoisonThrow, 10}, "<color=white>맹독 받아라 (일정 확률로 화염계 독대미지)</color>"},
        {{E::GodMajesty, 30}, "<color=white>태양신 강림 (몹 체력 30% 감소)</color>"},
        {{E::GField, 0}, "<color=white>중력장 (적을 끌어 당김)</color>"},
        {{E::VolcanoStone, 10}, "<color=white>용암석 (일정 확률로 화염계 지속대미지)</color>"},
        {{E::AmplifyDmg, 0}, "<color=white>역병의 저주 (받는 피해를 증폭)</color>"},
        {{E::NoPass, 0}, "<color=white>보스전 추가 시간 7초</color>"},
        {{E::DemonBlood, 100}, "<size=18><color=white>데몬 블러드(최후의 5초 공격력 100% 증가)</color></size>"},
        {{E::EventHorizon, 20}, "<color=white>사건의 지평선(시간이 느리게 간다)</color>"},
        {{E::BlackHole_2, 3}, "<color=white>블랙홀 (적을 소멸시킨다)</color>"},
    };
    std::map<E, int> covered;
    for (const Case& c : cases) {
        EXPECT_EQ(SocketHandler::CreateSocketDesc({c.socket}), c.line) << ToString(c.socket.TheSocketEffect());
        ++covered[c.socket.TheSocketEffect()];
    }
    // The map counts effects, not rows: BerserkerDurByNormalValue and ExprDelivery have several
    // rows but one key each, so an effect left out of the table makes the size fall short of 57.
    EXPECT_EQ(covered.size(), 57u) << "every effect 1 … 57 has a line";
}

TEST(SocketDesc, LinesFollowTheListAndAnUnknownEffectLeavesItsLineEmpty) {
    EXPECT_EQ(SocketHandler::CreateSocketDesc({}), "없음");
    EXPECT_EQ(SocketHandler::CreateSocketDesc({{E::AttackPointByPercnet, 8}, {E::CoinDropAmountByPercent, 5}}),
              "공격력 8% 증가\n코인 획득량 5% 증가");
    // Four sockets give four lines joined by three line breaks, also when the middle two write
    // nothing, so the last line keeps its position.
    EXPECT_EQ(SocketHandler::CreateSocketDesc(
                  {{E::CriRateByPercent, 1}, {static_cast<E>(58), 1}, {E::None, 1}, {E::CriRateByPercent, 2}}),
              "크리율 1% 증가\n\n\n크리율 2% 증가");
}

// A unit table whose dragons and pets carry the sockets a test gives them.
std::map<std::string, std::string> TableWith(const std::map<std::string, std::string>& dragonSockets,
                                             const std::map<std::string, std::string>& petSockets) {
    auto files = UnitFixture();
    auto edit = [&](const char* file, const char* key, const std::map<std::string, std::string>& sockets) {
        auto root = nlohmann::json::parse(files[file]);
        for (auto& unit : root[key]) {
            // A unit is looked up by its skin name and its socket list is replaced as a whole, not
            // merged. Units the map does not mention keep the sockets of the fixture, and a name
            // in the map that no unit has is ignored without an error.
            auto it = sockets.find(unit["skin"].get<std::string>());
            if (it != sockets.end()) unit["sockets"] = nlohmann::json::parse(it->second);
        }
        files[file] = root.dump();
    };
    edit("dragons.json", "dragons", dragonSockets);
    edit("pets.json", "pets", petSockets);
    return files;
}

// The player, its pet holder, the item stock and the drop model, as the
// playground has them.
class SocketWorld : public ::testing::Test {
protected:
    // The red dragon carries a wide mix of bonuses, with some effects given twice to show that
    // they add up. The blue one has coin amounts only, so changing to it should empty the stat
    // block. The pet shares a few kinds of effect with the red dragon, such as attack speed and
    // item drops, but with other figures, which lets a test tell the two sources apart.
    SocketWorld()
        : SocketWorld({{"Dra_Red", R"([{"effect": "AttackPointByPercnet", "figure": 10},
                                        {"effect": "AttackPointByPercnet", "figure": 5},
                                        {"effect": "CriDmgByNormalValue", "figure": 10, "figureSpare": 30},
                                        {"effect": "BerserkerPoolByNormalValue", "figure": -100},
                                        {"effect": "BerserkerDurByNormalValue", "figure": 2000},
                                        {"effect": "Tsunami", "figure": 2}, {"effect": "Slice", "figure": 3},
                                        {"effect": "BlackHole_2", "figure": 4},
                                        {"effect": "PenetrateByNormalValue", "figure": 20},
                                        {"effect": "AutoAttackSpeedByNormalValue", "figure": 5},
                                        {"effect": "AttackPointByNormalValue", "figure": 7},
                                        {"effect": "CriRateByPercent", "figure": 10},
                                        {"effect": "HellFire", "figure": 10}, {"effect": "AmplifyDmg", "figure": 0},
                                        {"effect": "CoinDropRateByPercent", "figure": 5},
                                        {"effect": "CoinDropRateByPercent", "figure": 3},
                                        {"effect": "ItemDropRateByPercent", "figure": 20},
                                        {"effect": "SoulPieceDropRateByPercent", "figure": 15},
                                        {"effect": "AllPotionEffectTimeByPercent", "figure": 20},
                                        {"effect": "BluePotionEffectTimeByPercent", "figure": 20},
                                        {"effect": "PickPocket", "figure": 0}])"},
                       {"Dra_Blue", R"([{"effect": "CoinDropAmountByNormalValue", "figure": 100},
                                         {"effect": "CoinDropAmountByPercent", "figure": 50}])"}},
                      {{"Pet_Sleep", R"([{"effect": "BluePotionEffectTimeByPercent", "figure": 20},
                                          {"effect": "EyeOfHolmes", "figure": 0},
                                          {"effect": "AutoAttackSpeedByNormalValue", "figure": 4},
                                          {"effect": "ItemDropRateByPercent", "figure": 30}])"}}) {}

    // The unit table is created first, since skins and prefabs are looked up through DBLocator.
    // The items and the drop model are created before the pet and the player, so they are there to
    // receive the first bonuses.
    SocketWorld(const std::map<std::string, std::string>& dragons, const std::map<std::string, std::string>& pets) {
        std::string error;
        auto db = UnitDB::LoadFromTexts(TableWith(dragons, pets), &error);
        EXPECT_NE(db, nullptr) << error;
        auto& persistent = game.CreateObject("persistent");
        persistent.AddComponent<DBLocator>(std::move(db));
        persistent.AddComponent<Mng_PlayerSkill>();
        items = &persistent.AddComponent<Mng_Item>();
        // The one row is for a normal monster, with 10 for coins, 10 for items and 5 for soul
        // pieces; the drop test works from these base values.
        drop = &persistent.AddComponent<Mng_Drop>(std::vector<DropChance>{},
                                                  std::vector<DropChance>{{UnitType::Mob_Normal, 10, 1, 10, 5}});
        breaths = &game.CreateObject("Mng_PlayerBreath").AddComponent<Mng_PlayerBreath>();
        pet = &game.CreateObject("pet").AddComponent<Pet>();
        player = &game.CreateObject("player").AddComponent<Player>();
        ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
            &petEvents, {ObservableState::PlayerPetSkinChange});
    }

    bool Powered(ItemName n) { return items->GetItem(n)->isPoweredNow; }
    // The row is fetched anew for each check, so a check after a change of skin or pet sees the
    // bonuses then in force. With no row at all, at(0) throws instead of reading past the end.
    const DropChance& RaisedRow() { return drop->UnfixedHandler().RowsToApply().at(0); }

    struct Counter : IObserver<> {
        int n = 0;
        void OnNotify(ObservableState) override { ++n; }
    } petEvents;
    // Declared after petEvents and so destroyed before it, which keeps the registered counter
    // alive while the objects are torn down.
    Game game;
    Mng_Item* items = nullptr;
    Mng_Drop* drop = nullptr;
    Mng_PlayerBreath* breaths = nullptr;
    Pet* pet = nullptr;
    Player* player = nullptr;
};

TEST_F(SocketWorld, ASkinFillsItsBlockAndReplacesThePreviousSkinsBonuses) {
    player->ChangePlyerSkin(CharSkinName::Dra_Red);
    // The block belongs to the player, not to the skin, so this reference stays good across the
    // second change and shows what is reset.
    const StatMonitor& m = player->m_socketStatMonitor;
    EXPECT_EQ(m.TheUnitType(), UnitType::Avatar);
    EXPECT_EQ(m.attackPointMultiplier, 15);  // both sockets of the effect add
    EXPECT_EQ(m.attackPoint, 7);
    EXPECT_EQ(m.attackSpd, 5);
    // The percentage goes to criRateMultiplier and leaves criRate at 0; flat and percentage
    // bonuses have separate fields, as with attackPoint and attackPointMultiplier.
    EXPECT_EQ(m.criRateMultiplier, 10);
    EXPECT_EQ(m.criRate, 0);
    EXPECT_EQ(m.criDmgMin, 10);
    EXPECT_EQ(m.criDmgMax, 30);
    EXPECT_EQ(m.berserkerPool, -100);
    EXPECT_EQ(m.durBerserker, 2000);
    EXPECT_EQ(m.eraseChance, 2);
    EXPECT_EQ(m.deathChance, 3);
    EXPECT_EQ(m.swallowedChance, 4);
    EXPECT_EQ(m.penetration, 20);
    EXPECT_TRUE(m.isDOTAppliable);
    EXPECT_TRUE(m.isAmplifyDmgAppliable);
    int figure = 0;
    // The lookup gives the figure of the first socket with the effect, 10, whereas the block holds
    // the sum 10 + 5 = 15. A failed lookup sets the figure to 0 and does not leave the earlier 10
    // in it.
    EXPECT_TRUE(player->GetSocketHandlerIfInited()->TryGetEffectFigure(E::AttackPointByPercnet, figure));
    EXPECT_EQ(figure, 10);  // the first socket's
    EXPECT_FALSE(player->GetSocketHandlerIfInited()->TryGetEffectFigure(E::Majesty, figure));
    EXPECT_EQ(figure, 0);
    // The breaths' attack speed counts the skin block.
    EXPECT_FLOAT_EQ(breaths->DelayAutoAttack(), 100.0f / (11 + 5));

    // The blue dragon has no stat sockets, so a value left over from the red one would show as
    // something other than 0 or false.
    player->ChangePlyerSkin(CharSkinName::Dra_Blue);
    EXPECT_EQ(m.attackPointMultiplier, 0);
    EXPECT_EQ(m.berserkerPool, 0);
    EXPECT_FALSE(m.isDOTAppliable);
    EXPECT_FALSE(m.isAmplifyDmgAppliable);
}

TEST_F(SocketWorld, DropTableAddsEveryDropSocketAndReachesTheDropModel) {
    player->ChangePlyerSkin(CharSkinName::Dra_Red);
    // Sockets of the same kind are added, 5 + 3 = 8 for coins, and a kind with no socket stays 0,
    // as for jewels.
    const DropChance& t = player->GetSocketHandlerIfInited()->AdditionalDropChanceTable();
    EXPECT_EQ(t.theUnitType, UnitType::Any);
    EXPECT_FLOAT_EQ(t.chance_Coin, 8);
    EXPECT_FLOAT_EQ(t.chance_Jewel, 0);
    EXPECT_FLOAT_EQ(t.chance_Item, 20);
    EXPECT_FLOAT_EQ(t.multiplier_Soulpiece, 15);
    // Coins and soul pieces are raised by addition, 10 + 8 = 18 and 5 + 15 = 20, while the item
    // chance is raised by a percentage of itself.
    EXPECT_FLOAT_EQ(RaisedRow().chance_Coin, 18);
    EXPECT_FLOAT_EQ(RaisedRow().chance_Item, 12);  // 10 x (1 + 20 %)
    pet->ChangePet(CharSkinName::Pet_Sleep, true);
    // The percentages of skin and pet are added before multiplying; applied one after the other,
    // 10 x 1.2 x 1.3 would give 15.6.
    EXPECT_FLOAT_EQ(RaisedRow().chance_Item, 15);  // 10 x (1 + (20 + 30) %)
    EXPECT_FLOAT_EQ(RaisedRow().multiplier_Soulpiece, 20);
}

TEST_F(SocketWorld, CoinsGoThroughTheFlatBonusThenThePercentage) {
    player->ChangePlyerSkin(CharSkinName::Dra_Blue);
    SocketHandler* h = player->GetSocketHandlerIfInited();
    // (1000 + 100) x 1.5 = 1650; with the percentage first it would be 1600. Zero coins still earn
    // the flat bonus: 100 x 1.5 = 150.
    EXPECT_EQ(h->GetCoinAmountBySocket(1000), 1650);
    EXPECT_EQ(h->GetCoinAmountBySocket(0), 150);
    // Single precision: 2^24 + 1 coins are already 2^24 before the bonus.
    EXPECT_EQ(h->GetCoinAmountBySocket(16777217), static_cast<std::int64_t>((16777216.0f + 100.0f) * 1.5f));
    // A handler built directly from a socket list has not been initialised, so its 50 % is not
    // applied; a result of 1500 would mean that it was.
    SocketHandler fresh({{E::CoinDropAmountByPercent, 50}});
    EXPECT_EQ(fresh.GetCoinAmountBySocket(1000), 1000) << "not initialised: unchanged";
}

TEST_F(SocketWorld, PotionEnchantsFollowTheSkinWhileThePetsStay) {
    // The pet goes first, so that both sides ask for Bster_AutoAttack once the red dragon is
    // shown. The later skin change then has to withdraw the avatar's request without touching the
    // pet's.
    pet->ChangePet(CharSkinName::Pet_Sleep, true);  // blue potion
    player->ChangePlyerSkin(CharSkinName::Dra_Red);  // all potions; its blue one is not looked at
    for (ItemName n : {ItemName::Bster_AutoAttack, ItemName::Bster_2_Coin, ItemName::Berserker}) {
        EXPECT_TRUE(items->GetItem(n)->enchantRequestedFromAvatar) << ToString(n);
        EXPECT_TRUE(Powered(n)) << ToString(n);
    }
    player->ChangePlyerSkin(CharSkinName::Dra_Blue);
    for (ItemName n : {ItemName::Bster_AutoAttack, ItemName::Bster_2_Coin, ItemName::Berserker})
        EXPECT_FALSE(items->GetItem(n)->enchantRequestedFromAvatar) << ToString(n);
    // Bster_AutoAttack is the one item that stays powered, because the pet's request remains; the
    // other two had only the skin's.
    EXPECT_TRUE(items->GetItem(ItemName::Bster_AutoAttack)->enchantRequestedFromPet);
    EXPECT_TRUE(Powered(ItemName::Bster_AutoAttack));
    EXPECT_FALSE(Powered(ItemName::Bster_2_Coin));
    EXPECT_FALSE(Powered(ItemName::Berserker));
}

TEST_F(SocketWorld, FlagsAreSetPerSideAndHoldWhileEitherSideHasThem) {
    player->ChangePlyerSkin(CharSkinName::Dra_Red);
    EXPECT_TRUE(player->IsUnderPickPocketByPlayer);
    EXPECT_FALSE(player->IsUnderEyeOfHolmes());
    pet->ChangePet(CharSkinName::Pet_Sleep, true);
    // The flag is stored once per side, and IsUnderEyeOfHolmes() is true when either is set, so
    // the pet's change has to leave the player's own flag alone.
    EXPECT_TRUE(player->IsUnderEyeOfHomesByPet);
    EXPECT_FALSE(player->IsUnderEyeOfHolmsByPlayer);
    EXPECT_TRUE(player->IsUnderEyeOfHolmes());
    player->ChangePlyerSkin(CharSkinName::Dra_Blue);
    EXPECT_FALSE(player->IsUnderPickPocket());
    EXPECT_TRUE(player->IsUnderEyeOfHolmes()) << "the pet's flag stays";
}

TEST_F(SocketWorld, APetIsShownOnceFillsItsBlockAndIsAnnounced) {
    // The blue dragon adds no attack speed, so the breath delay checked further down shows the
    // pet's bonus alone.
    player->ChangePlyerSkin(CharSkinName::Dra_Blue);
    EXPECT_EQ(pet->GetSocketHandlerIfInited(), nullptr);
    EXPECT_EQ(pet->GetPetSkinCode(), 0);
    pet->ChangePet(CharSkinName::Dra_Red, true);  // a dragon, not a pet
    EXPECT_EQ(pet->GetPetSkinCode(), 0);
    pet->ChangePet(CharSkinName::Pet_Sleep, true);
    ASSERT_NE(pet->CurInstantiatedSkin(), nullptr);
    EXPECT_EQ(pet->CurInstantiatedSkin()->TheUnitType(), UnitType::Pet);
    EXPECT_NE(dynamic_cast<PetSocketHandler*>(pet->GetSocketHandlerIfInited()), nullptr);
    EXPECT_EQ(pet->GetPetSkinCode(), static_cast<std::int32_t>(CharSkinName::Pet_Sleep));
    EXPECT_EQ(pet->m_socketStatMonitor.attackSpd, 4);
    EXPECT_EQ(player->m_socketStatMonitor.attackSpd, 0) << "the skin block is the skin's alone";
    // A speed of 11 without bonuses plus the pet's 4 gives 100 / 15, about 6.67; the red dragon's
    // 5 gave 100 / 16 = 6.25, so more speed means a shorter delay.
    EXPECT_FLOAT_EQ(breaths->DelayAutoAttack(), 100.0f / (11 + 4));
    EXPECT_EQ(petEvents.n, 1);
    pet->ChangePet(CharSkinName::Pet_Sleep, true);
    EXPECT_EQ(petEvents.n, 1) << "the pet already shown changes nothing";
}

// The arena opponent's pet has a holder of its own: showing it gives the
// player nothing and announces nothing.
TEST_F(SocketWorld, TheOpponentsPetLeavesThePlayersPetAlone) {
    // A holder created with false does not take over Pet::Instance(), so lookups for the player's
    // pet still reach the first one.
    auto& theirs = game.CreateObject("opponentPet").AddComponent<Pet>(false);
    theirs.ChangePet(CharSkinName::Pet_Sleep, false);
    EXPECT_EQ(Pet::Instance(), pet);
    EXPECT_EQ(theirs.GetPetSkinCode(), static_cast<std::int32_t>(CharSkinName::Pet_Sleep));
    EXPECT_EQ(pet->GetPetSkinCode(), 0);
    EXPECT_FALSE(player->IsUnderEyeOfHomesByPet);
    EXPECT_EQ(petEvents.n, 0);
}

TEST_F(SocketWorld, AnArenaSkinFillsOnlyItsBlock) {
    StatMonitor opponentBlock{UnitType::Mob_Boss_Collectable};
    opponentBlock.attackPoint = 99;  // what an earlier opponent left
    auto& obj = game.Instantiate(Root_CharSkin::MakePrefab(*DBLocator::S_unitDB().GetDragonDBSlot(CharSkinName::Dra_Red)));
    SocketHandler* h = obj.GetComponent<Root_CharSkin>()->R_SocketHandler();
    // The block is cleared before it is filled: the attack points come out as 7, not as 99 + 7 =
    // 106.
    h->InitAsPvpEnemy(opponentBlock);
    EXPECT_TRUE(h->IsInited);
    EXPECT_EQ(opponentBlock.attackPoint, 7);
    EXPECT_EQ(opponentBlock.attackPointMultiplier, 15);
    // The same dragon worn by the player would set this flag, request the potion enchantments and
    // give 8 for coins; here it fills the block it was handed and leaves the rest alone.
    EXPECT_FALSE(player->IsUnderPickPocket());
    EXPECT_FALSE(items->GetItem(ItemName::Berserker)->enchantRequestedFromAvatar);
    EXPECT_FLOAT_EQ(h->AdditionalDropChanceTable().chance_Coin, 0);
}

}  // namespace
}  // namespace ew
