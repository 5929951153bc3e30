// Member names for log lines. Each table states how many members its enum has
// (update it together with Enums.h) and must be in ascending order; both are
// checked at compile time, so a dropped or misplaced name fails the build
// instead of printing as a bare number in the logs.
#include <algorithm>
#include <span>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/Enums.h"

namespace ew {
namespace {

// Pairs an enumerator with its spelling. It stays a plain aggregate so that whole tables can be
// built as constexpr arrays and checked by static_assert.
template <typename E>
struct EnumName {
    // The sort key of a table. Both the order check and the search compare it as a signed 32-bit
    // number, not by its place in the enum declaration.
    E value;
    // Views the string literal made by EW_NAME. Literals live as long as the program, so an entry
    // owns nothing and copying one is cheap.
    std::string_view name;
};

// Sorted tables let Lookup binary-search the long skin list.
template <typename E, std::size_t N>
constexpr bool StrictlyAscending(const EnumName<E> (&table)[N]) {
    // Starts at 1 because each entry is compared with the one before it. The test is >=, so a
    // value listed twice fails just as a misplaced one does. A table with a single entry passes
    // without any comparison.
    for (std::size_t i = 1; i < N; ++i)
        if (static_cast<std::int32_t>(table[i - 1].value) >= static_cast<std::int32_t>(table[i].value)) return false;
    // Reached when no neighbouring pair was out of order, which is enough to prove that the whole
    // table is sorted and free of duplicates.
    return true;
}

// Turns a value into its name by binary search, falling back to the decimal number. E is deduced
// from the span as well as from the value, so a table and a value of different enums do not
// compile together. The search relies on the order that StrictlyAscending proves for the table.
template <typename E>
std::string Lookup(std::span<const EnumName<E>> table, E value) {
    // Finds the first entry whose value is not less than the one asked for. For the 179 skins that
    // takes about eight comparisons instead of a walk through the list.
    auto it = std::lower_bound(table.begin(), table.end(), value, [](const EnumName<E>& e, E v) {
        // Scoped enums are cast so that the search orders by the same signed number that
        // StrictlyAscending used. If the two orders differed, existing members could be missed.
        return static_cast<std::int32_t>(e.value) < static_cast<std::int32_t>(v);
    });
    // The end test must come first, because a value above the last member leaves nothing to
    // dereference. The equality test is needed too, since the search also stops at the next larger
    // member: skin 161 has no name and lands on GoldPig (998), which must not be printed.
    if (it != table.end() && it->value == value) return std::string(it->name);
    // The fallback for gaps, combined bits and unknown numbers. DungeonName 6, which is
    // Dungeon_Ancient | Dungeon_Wyvern, stops at Dungeon_Fish (8), does not match and yields "6".
    return std::to_string(static_cast<std::int32_t>(value));
}

// The reverse of Lookup, from name to value. It scans from the front because the tables are sorted
// by value and not by spelling, so a binary search on the name would not work. The match is exact,
// including upper and lower case.
template <typename E>
bool Find(std::span<const EnumName<E>> table, std::string_view name, E& out) {
    // Enumerator names are unique inside one enum, so the first match is also the sole one and the
    // scan can stop there.
    for (const auto& e : table)
        if (e.name == name) {
            // The output is written on a match and nowhere else, so a caller can preset a default
            // and keep it when the name is not found.
            out = e.value;
            return true;
        }
    // An empty or unknown name ends here. So does a number printed by Lookup's fallback: "6" is
    // not parsed back into a DungeonName, so a round trip works for named members alone.
    return false;
}

}  // namespace

// Stringising the member keeps each name identical to its enumerator.
#define EW_NAME(member) EnumName<E>{E::member, #member}

// The unnamed parameter selects the overload by its type, and its value is ignored. The returned
// span points into a static array, so it stays valid after the call. The other TableOf overloads
// follow the same pattern: alias E, table, two checks, span.
static std::span<const EnumName<CharSkinName>> TableOf(CharSkinName) {
    using E = CharSkinName;
    // The array length is deduced from the entries, so a forgotten skin would simply make the
    // table shorter. That is why the count is checked separately below. EW_NAME needs the alias E
    // above to know which enum it names.
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(Unknown), EW_NAME(Dra_Basic_Baby), EW_NAME(Dra_Basic_Child), EW_NAME(Dra_Basic_Teen),
        EW_NAME(Dra_Air_Bird), EW_NAME(Dra_Blue), EW_NAME(Dra_Gong_Arctic), EW_NAME(Dra_Gong_Jungle),
        EW_NAME(Dra_Gong_Vol), EW_NAME(Dra_Red), EW_NAME(Dra_Wyvern_Desert), EW_NAME(Dra_Wyvern_Fire),
        EW_NAME(Dra_Wyvern_Foreset), EW_NAME(Dra_Wyvern_Ice), EW_NAME(Dra_Wyvern_Lightning),
        EW_NAME(Dra_Wyvern_Sea), EW_NAME(Dra_Asi_Black), EW_NAME(Dra_Asi_Green), EW_NAME(Dra_Asi_Jade),
        EW_NAME(Dra_Asi_White), EW_NAME(Dra_Blue_Twin), EW_NAME(Dra_Fish_Shark), EW_NAME(Dra_Fish_Sting),
        EW_NAME(Dra_Fish_Whale), EW_NAME(Dra_Job_Knight), EW_NAME(Dra_Job_Samurai), EW_NAME(Dra_Job_Wiz),
        EW_NAME(Dra_Land_Forest), EW_NAME(Dra_Land_Mountain), EW_NAME(Dra_Land_MtSnow), EW_NAME(Dra_Red_Twin),
        EW_NAME(Dra_Ball_Baseball), EW_NAME(Dra_Ball_Basketball), EW_NAME(Dra_Ball_Soccer),
        EW_NAME(Dra_Fish_Bok), EW_NAME(Dra_Job_Mummy), EW_NAME(Dra_Job_Soldier), EW_NAME(Dra_Land_Keep),
        EW_NAME(Dra_Land_Oasis), EW_NAME(Dra_Land_Tower), EW_NAME(Dra_Air_Lightning), EW_NAME(Dra_Asi_Sin),
        EW_NAME(Dra_Job_Tank), EW_NAME(Dra_Land_Castle), EW_NAME(Dra_Land_Vol), EW_NAME(Dra_Sea),
        EW_NAME(Dra_Skeleton), EW_NAME(Dra_Sleep), EW_NAME(Elemental_Fire), EW_NAME(Elemental_Ice),
        EW_NAME(Elemental_Light), EW_NAME(Elemental_Water), EW_NAME(Goblin), EW_NAME(Goblin_Mage),
        EW_NAME(Goblin_Warrior), EW_NAME(Lich), EW_NAME(Lich_Lord), EW_NAME(Orc), EW_NAME(Orc_Voodoo),
        EW_NAME(Orc_Warrior), EW_NAME(Skeleton), EW_NAME(Skeleton_King), EW_NAME(Skeleton_Knight),
        EW_NAME(Skeleton_Mage), EW_NAME(Skeleton_Warrior), EW_NAME(Slime), EW_NAME(Slime_Ghost),
        EW_NAME(Slime_Girl), EW_NAME(Slime_King), EW_NAME(Slime_Poison), EW_NAME(Dra_Slime_God),
        EW_NAME(Dra_Weather_Hot), EW_NAME(Dra_Weather_Rain), EW_NAME(Dra_Space_Alien),
        EW_NAME(Dra_Space_Meteor), EW_NAME(Dra_Space_Blackhole), EW_NAME(Dra_Job_Bomb), EW_NAME(Dra_Job_Jet),
        EW_NAME(Dra_Job_Napoleon), EW_NAME(Dra_Job_Hiphop), EW_NAME(Dra_Job_Rocker), EW_NAME(Dra_Job_Lupin),
        EW_NAME(Dra_Job_Holmes), EW_NAME(Dra_Job_DJ), EW_NAME(Dra_Job_Scientist), EW_NAME(Dra_Mecha_Mark1),
        EW_NAME(Dra_Mecha_Mark2), EW_NAME(Dra_Weather_Autumn), EW_NAME(Dra_Asi_BlackRedish),
        EW_NAME(Dra_Land_Vol_Jin), EW_NAME(Dra_Sea_Jin), EW_NAME(Dra_Pumpkin), EW_NAME(Dra_Job_Berserker),
        EW_NAME(Dra_Job_Warlock), EW_NAME(Dra_Sky_Castle), EW_NAME(Dra_Air_BlueLightning),
        EW_NAME(Dra_Air_Crystal), EW_NAME(Dra_Day_Cristmas), EW_NAME(Dra_Job_Chunje),
        EW_NAME(Dra_Weather_Snow), EW_NAME(Dra_Hell_Reaper), EW_NAME(Dra_Hell_Fire), EW_NAME(Dra_Hell_Spirit),
        EW_NAME(Dra_Ghost), EW_NAME(Dra_Cowboy), EW_NAME(Dra_Pirate), EW_NAME(Dra_Rabbit),
        EW_NAME(Dra_Blizzard), EW_NAME(Dra_ThunderStorm), EW_NAME(Dra_SolarWind), EW_NAME(Dra_Valkyrie),
        EW_NAME(Dra_Wyvern_Angel), EW_NAME(Dra_Red_Elder), EW_NAME(Dra_Job_Miner), EW_NAME(Dra_Land_GoldMine),
        EW_NAME(Dra_Land_GoldCastle), EW_NAME(Dra_Job_Artillery), EW_NAME(Dra_Job_Warship),
        EW_NAME(Dra_Job_Spaceship), EW_NAME(Dra_Job_Surfing), EW_NAME(Dra_Job_Pizzaboy),
        EW_NAME(Dra_Job_Parcel), EW_NAME(Dra_Job_Racer), EW_NAME(Dra_Job_Diver), EW_NAME(Dra_Fish_Megalodon),
        EW_NAME(Dra_Fish_Mobidick), EW_NAME(Dra_Yellow), EW_NAME(Dra_Yellow_Twin), EW_NAME(Dra_Yellow_Elder),
        EW_NAME(Dra_Job_Ninja), EW_NAME(Dra_Job_BlueSamurai), EW_NAME(Dra_Job_NineTail),
        EW_NAME(Dra_Job_Eskimo), EW_NAME(Dra_Asi_IceWhite), EW_NAME(Dra_Job_Yeti), EW_NAME(Dra_SaberTooth),
        EW_NAME(Dra_Land_Pyramid), EW_NAME(Dra_Asi_Paraoh), EW_NAME(Dra_Job_Gladiator),
        EW_NAME(Dra_FlameLion), EW_NAME(Dra_Job_Ballon), EW_NAME(Dra_Mecha_UniversalWeapon),
        EW_NAME(Dra_Job_Corsair), EW_NAME(Dra_Typhoon), EW_NAME(Dra_MoltenCore), EW_NAME(Dra_TurtleShip),
        EW_NAME(Dra_Garuda), EW_NAME(Dra_LanceKnight), EW_NAME(Dra_Missile), EW_NAME(Dra_Train),
        EW_NAME(Dra_Proto), EW_NAME(Dra_God_Ra), EW_NAME(Dra_KalBaram), EW_NAME(Dra_SolarSystem),
        EW_NAME(Dra_Malphite), EW_NAME(Dra_Leesin), EW_NAME(Dra_Grim), EW_NAME(Dra_Gandalf),
        EW_NAME(Dra_WyvernDemon), EW_NAME(Dra_GDemon), EW_NAME(Dra_Galaxy), EW_NAME(GoldPig),
        EW_NAME(DarkLady), EW_NAME(Pet_Asi_Green), EW_NAME(Pet_Asi_Sin), EW_NAME(Pet_Job_Wiz),
        EW_NAME(Pet_Skeleton), EW_NAME(Pet_Sleep), EW_NAME(Pet_Wyvern_Fire), EW_NAME(Pet_Wyvern_Lightning),
        EW_NAME(Pet_Wyvern_Sea), EW_NAME(Pet_Weather_Hot), EW_NAME(Pet_Weather_Rain), EW_NAME(Pet_Job_Holmes),
        EW_NAME(Pet_Job_Lupin), EW_NAME(Pet_Job_Rocker), EW_NAME(Pet_Space_Blackhole),
        EW_NAME(Pet_MoltenCore), EW_NAME(Pet_Scientist),
    };
    // 179 is Unknown, the run 1 to 160, the two special units and the 16 pets: 1 + 160 + 2 + 16. A
    // new skin needs an entry here and a higher count.
    static_assert(std::size(kNames) == 179);
    // Order matters more than closeness: the table jumps from 160 to 998 and from 999 to 1900, and
    // the search copes with both gaps.
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// The numbers are spread from 0 to 10000, so a value cannot serve as an index into the table.
// GoldPig is 60 here but 998 in the skin table, and Pet is 70.
static std::span<const EnumName<UnitType>> TableOf(UnitType) {
    using E = UnitType;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(UnknownYet), EW_NAME(Avatar), EW_NAME(Breath), EW_NAME(Mob_Tutorial), EW_NAME(Mob_Normal),
        EW_NAME(Mob_Boss_Normal), EW_NAME(Mob_Boss_Collectable), EW_NAME(GoldPig), EW_NAME(Pet), EW_NAME(Any),
        EW_NAME(Catalogue),
    };
    // A unit type added between two others, as Mob_Tutorial (25) sits between Breath (20) and
    // Mob_Normal (30), must be entered at that place in the table and counted here.
    static_assert(std::size(kNames) == 11);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// The names are taken from the enumerators letter by letter, so DefalutOwned appears in the logs
// with that spelling and FromString accepts no other.
static std::span<const EnumName<CollectableSkinGrade>> TableOf(CollectableSkinGrade) {
    using E = CollectableSkinGrade;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(NotCollectableSkin), EW_NAME(DefalutOwned), EW_NAME(Normal), EW_NAME(Rare), EW_NAME(Variety),
        EW_NAME(Legend), EW_NAME(DarkLady),
    };
    // Seven entries cover 0 to 5 and the distant DarkLady (999). A grade of 6 has no member and
    // prints as "6".
    static_assert(std::size(kNames) == 7);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// Members are ten apart, so a number in between, such as 15, stops at GrowBody (20), fails the
// equality test and prints as "15".
static std::span<const EnumName<SkillName>> TableOf(SkillName) {
    using E = SkillName;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(Unknown), EW_NAME(HitPoint), EW_NAME(GrowBody), EW_NAME(AttackSpd), EW_NAME(Penetration),
        EW_NAME(Anger), EW_NAME(CriDmg), EW_NAME(Resist), EW_NAME(BerserkerPool), EW_NAME(BerserkerDur),
    };
    // Counts Unknown and the nine skills from 10 to 90.
    static_assert(std::size(kNames) == 10);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// Shares several names with SkillName but not always the number: BerserkerPool is 90 here and 80
// there. Passing the right enum type is what picks the right table.
static std::span<const EnumName<StatName>> TableOf(StatName) {
    using E = StatName;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(NotIdentified), EW_NAME(HitPoint), EW_NAME(AttackPoint), EW_NAME(AttackSpd),
        EW_NAME(Penetration), EW_NAME(CriRate), EW_NAME(CriDmgMin), EW_NAME(CriDmgMax), EW_NAME(Resist),
        EW_NAME(BerserkerPool), EW_NAME(DurBerserker), EW_NAME(Coin), EW_NAME(Jewel), EW_NAME(Item),
        EW_NAME(SoulPiece),
    };
    // CriDmgMin (60) and CriDmgMax (61) are neighbours without the usual gap of ten, and both are
    // part of the 15.
    static_assert(std::size(kNames) == 15);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// Holds the single places, not their combinations. A set of two or more places therefore prints as
// its number, for example Field | Dungeon_Wyvern as "5".
static std::span<const EnumName<DungeonName>> TableOf(DungeonName) {
    using E = DungeonName;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(Unknown), EW_NAME(Field), EW_NAME(Dungeon_Ancient), EW_NAME(Dungeon_Wyvern),
        EW_NAME(Dungeon_Fish), EW_NAME(Dungeon_Earth), EW_NAME(Dungeon_Town), EW_NAME(Dungeon_Dark),
        EW_NAME(Dungeon_Shrine), EW_NAME(Dungeon_Var), EW_NAME(Dungeon_WW), EW_NAME(Dungeon_Dream),
        EW_NAME(Dungeon_Napol), EW_NAME(Dungeon_Space), EW_NAME(Dungeon_ShowMeTheDragon),
        EW_NAME(Dungeon_DangerousLab), EW_NAME(Dungeon_EvilOmen), EW_NAME(Dungeon_SurpriseAttack),
        EW_NAME(Dungeon_SkyTemple), EW_NAME(Dungeon_Judgement), EW_NAME(Dungeon_OldHeroes),
        EW_NAME(Dungeon_Disaster), EW_NAME(Dungeon_AngelGarden), EW_NAME(Dungeon_GoldLand),
        EW_NAME(Dungeon_Persona), EW_NAME(Dungeon_Express), EW_NAME(Dungeon_TheEndOfSea),
        EW_NAME(Dungeon_Jirit), EW_NAME(Dungeon_BrokenSeal), EW_NAME(Dungeon_FrozenLand),
        EW_NAME(Dungeon_Desert), EW_NAME(Arena),
    };
    // 32 is Unknown plus one entry for each of the bits 0 to 30.
    static_assert(std::size(kNames) == 32);
    // Doubling values ascend by nature, and Arena (1 << 30) is still positive as a signed 32-bit
    // number, so the signed comparison holds up to the last entry.
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// The entry order differs from the declaration order. listFirable is declared last in the enum,
// but its value 51 belongs between InCombat_Special (32) and JustKilled (64).
static std::span<const EnumName<BossTrial>> TableOf(BossTrial) {
    using E = BossTrial;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(NotMetYet), EW_NAME(Failed_So_GrindingMore), EW_NAME(Inc_Normal), EW_NAME(Inc_Special),
        EW_NAME(InCombat_Normal), EW_NAME(InCombat_Special), EW_NAME(listFirable), EW_NAME(JustKilled),
        EW_NAME(JustFailed),
    };
    // The nine entries are eight single states and the combined listFirable.
    static_assert(std::size(kNames) == 9);
    // Moving listFirable to the end, as in the enum, would put 51 after 128 and stop the build
    // here. Other combinations have no entry: 17, which is NotMetYet | InCombat_Normal, prints as
    // "17".
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// The values are 1, 2 and 4, so a zero value has no name. It stops at PreGameMode (1), does not
// match and prints as "0".
static std::span<const EnumName<GameMode_Dragon>> TableOf(GameMode_Dragon) {
    using E = GameMode_Dragon;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(PreGameMode), EW_NAME(EpisodeMode), EW_NAME(CombatMode),
    };
    static_assert(std::size(kNames) == 3);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// The nine values run from 0 to 8 without a gap. A 9 runs off the end of the table, which is the
// case the end test in Lookup covers.
static std::span<const EnumName<EpisodeType>> TableOf(EpisodeType) {
    using E = EpisodeType;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(PreStart), EW_NAME(Prologue), EW_NAME(Tutorial), EW_NAME(Story), EW_NAME(MeetCollectable),
        EW_NAME(Evolution), EW_NAME(Dungeon), EW_NAME(Ending), EW_NAME(GetSkin),
    };
    static_assert(std::size(kNames) == 9);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// The gaps are uneven: 1 is followed by 10, and 30 by 60 and 61. An item number of 2 stops at
// Bster_AutoAttack (10) and prints as "2".
static std::span<const EnumName<ItemName>> TableOf(ItemName) {
    using E = ItemName;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(Unknown), EW_NAME(Berserker), EW_NAME(Bster_AutoAttack), EW_NAME(Bster_2_Coin),
        EW_NAME(Bster_5_AP), EW_NAME(AutoTouch), EW_NAME(AutoHunt),
    };
    static_assert(std::size(kNames) == 7);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// Coin, Jewel, Item and SoulPiece are also StatName members, where they start at 200. Here they
// run from 10 to 40, so the same word gives a different number depending on the enum asked for.
static std::span<const EnumName<ResourceType>> TableOf(ResourceType) {
    using E = ResourceType;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(Unknown), EW_NAME(Coin), EW_NAME(Jewel), EW_NAME(Item), EW_NAME(SoulPiece),
    };
    static_assert(std::size(kNames) == 5);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// Even this two-entry table goes through the same checks. Jewel is 1 here and 20 in ResourceType.
static std::span<const EnumName<PriceUnit>> TableOf(PriceUnit) {
    using E = PriceUnit;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(Unknown), EW_NAME(Jewel),
    };
    static_assert(std::size(kNames) == 2);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// The values run from 0 without a gap, so an entry's position equals its number. Lookup does not
// use that and searches as it does in the other tables. AttackPointByPercnet keeps the
// enumerator's spelling in both directions.
static std::span<const EnumName<SocketEffect>> TableOf(SocketEffect) {
    using E = SocketEffect;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(None), EW_NAME(CoinDropAmountByNormalValue), EW_NAME(CoinDropAmountByPercent),
        EW_NAME(CoinDropRateByPercent), EW_NAME(ItemDropRateByPercent), EW_NAME(AutoAttackSpeedByNormalValue),
        EW_NAME(AttackPointByNormalValue), EW_NAME(AttackPointByPercnet), EW_NAME(CriRateByPercent),
        EW_NAME(CriDmgByNormalValue), EW_NAME(BerserkerPoolByNormalValue), EW_NAME(BerserkerDurByNormalValue),
        EW_NAME(Tsunami), EW_NAME(BossTimerStopByPercent), EW_NAME(AdditionalBossTimerByNormalValue),
        EW_NAME(DotDmgByNormalValue), EW_NAME(BluePotionEffectTimeByPercent),
        EW_NAME(YellowPotionEffectTimeByPercent), EW_NAME(RedPotionEffectTimeByPercent),
        EW_NAME(AllPotionEffectTimeByPercent), EW_NAME(EnemyDeathRateByNormalValue), EW_NAME(Sleep),
        EW_NAME(SlimeGod), EW_NAME(BlackHole), EW_NAME(FollowMe), EW_NAME(EyeOfHolmes),
        EW_NAME(SoulPieceDropRateByPercent), EW_NAME(PickPocket), EW_NAME(Charm), EW_NAME(UnstoppableDance),
        EW_NAME(PenetrateByNormalValue), EW_NAME(HellFire), EW_NAME(SoulHarvest), EW_NAME(FlashBang),
        EW_NAME(ArtilleryFireHorn), EW_NAME(SailingHorn), EW_NAME(LightSpeedSailing), EW_NAME(ExprDelivery),
        EW_NAME(StormStyle), EW_NAME(Slice), EW_NAME(FoxFlame), EW_NAME(PiercingFrost), EW_NAME(SandStorm),
        EW_NAME(Majesty), EW_NAME(GhostCloud), EW_NAME(Magma), EW_NAME(HolyGeneralMajesty),
        EW_NAME(Lancer_Majesty), EW_NAME(Steel_Rain), EW_NAME(PoisonThrow), EW_NAME(GodMajesty),
        EW_NAME(GField), EW_NAME(VolcanoStone), EW_NAME(AmplifyDmg), EW_NAME(NoPass), EW_NAME(DemonBlood),
        EW_NAME(EventHorizon), EW_NAME(BlackHole_2),
    };
    // 58 entries for the values 0 to 57. Adding an effect after BlackHole_2 means raising this
    // count as well as extending the enum.
    static_assert(std::size(kNames) == 58);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// Five values from 0 to 4, so whatever lies above Parabolic_High prints as a number.
static std::span<const EnumName<BreathProperty>> TableOf(BreathProperty) {
    using E = BreathProperty;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(Unknown), EW_NAME(Linear_VertOffset), EW_NAME(Linear_Bottom), EW_NAME(Parabolic),
        EW_NAME(Parabolic_High),
    };
    static_assert(std::size(kNames) == 5);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// Berserker (20) is followed by 40 and 41, then 50. A filter number of 30 stops at
// Saturation_Evolution, does not match and prints as "30".
static std::span<const EnumName<FilterType>> TableOf(FilterType) {
    using E = FilterType;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(NoFilter), EW_NAME(Dark), EW_NAME(Berserker), EW_NAME(Saturation_Evolution),
        EW_NAME(Saturation_GetSkin), EW_NAME(Castle), EW_NAME(BossWarning), EW_NAME(ImpossibleIsNothing),
        EW_NAME(PvpWin), EW_NAME(PvpLose),
    };
    // Ten entries, including the close groups 40 and 41 and 70 to 72.
    static_assert(std::size(kNames) == 10);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// A zero value is the named member NoDrawing here, so a default-initialised variable still prints
// as a word.
static std::span<const EnumName<OverDrawType>> TableOf(OverDrawType) {
    using E = OverDrawType;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(NoDrawing), EW_NAME(Crack), EW_NAME(Princess),
    };
    static_assert(std::size(kNames) == 3);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// The table starts at 1, so a wallpaper value of 0 prints as "0". Artic is spelled as in the enum,
// while Arena shares its name, but not its number, with a DungeonName member.
static std::span<const EnumName<WallpaperType>> TableOf(WallpaperType) {
    using E = WallpaperType;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(Black), EW_NAME(House), EW_NAME(School), EW_NAME(Mountain), EW_NAME(Desert), EW_NAME(Forest),
        EW_NAME(Beach), EW_NAME(Artic), EW_NAME(Volcano), EW_NAME(Temple), EW_NAME(Shrine), EW_NAME(Arena),
        EW_NAME(TimeRoom),
    };
    static_assert(std::size(kNames) == 13);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// Ascending by number means descending by rank here: Challenger (1) comes right after Unknown and
// Bronze_4 (18) stands at the end.
static std::span<const EnumName<RankTier>> TableOf(RankTier) {
    using E = RankTier;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(Unknown), EW_NAME(Challenger), EW_NAME(Master), EW_NAME(Diamond_1), EW_NAME(Diamond_2),
        EW_NAME(Platinum_1), EW_NAME(Platinum_2), EW_NAME(Gold_1), EW_NAME(Gold_2), EW_NAME(Gold_3),
        EW_NAME(Gold_4), EW_NAME(Silver_1), EW_NAME(Silver_2), EW_NAME(Silver_3), EW_NAME(Silver_4),
        EW_NAME(Bronze_1), EW_NAME(Bronze_2), EW_NAME(Bronze_3), EW_NAME(Bronze_4),
    };
    // 19 is Unknown and 18 tiers: Challenger, Master, two Diamond, two Platinum, and four each of
    // Gold, Silver and Bronze.
    static_assert(std::size(kNames) == 19);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// Goals are listed by their number from 0 to 13, which gives the 14 entries checked below.
static std::span<const EnumName<Tut_Goal>> TableOf(Tut_Goal) {
    using E = Tut_Goal;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(NotDefined), EW_NAME(KillFirstEnemy), EW_NAME(GetFirstCoin), EW_NAME(BeLevelTwo),
        EW_NAME(ClearFirstWave), EW_NAME(MeetFirstBoss), EW_NAME(KillingFirstBoss), EW_NAME(GetFirstJewel),
        EW_NAME(MeetChild), EW_NAME(GetFirstSoulPiece), EW_NAME(EatingFirstSoulPiece),
        EW_NAME(GetAncientDungeonInfo), EW_NAME(RdyForHardMode), EW_NAME(MoveToHardMode),
    };
    static_assert(std::size(kNames) == 14);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// The number 4 has no entry and prints as "4". The search skips the gap without special handling,
// as it does for the jump from Pvp (19) to Dev (99).
static std::span<const EnumName<FloatMenuType>> TableOf(FloatMenuType) {
    using E = FloatMenuType;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(Nothing), EW_NAME(Upgrade), EW_NAME(Item), EW_NAME(Store_Jewel), EW_NAME(Catalogue_Normal),
        EW_NAME(Catalogue_Rare), EW_NAME(Catalogue_Variety), EW_NAME(Catalogue_Legend),
        EW_NAME(Catalogue_Pet), EW_NAME(Setting), EW_NAME(Dungeon), EW_NAME(Achievement), EW_NAME(WatchAds),
        EW_NAME(Rank), EW_NAME(Credit), EW_NAME(Store_Recommend), EW_NAME(Store_Normal),
        EW_NAME(Advanced_Setting), EW_NAME(Pvp), EW_NAME(Dev),
    };
    // 20 is the values 0 to 19 without the 4, which makes 19, plus Dev.
    static_assert(std::size(kNames) == 20);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// Eleven consecutive values. The prefixes Btn_ and QBtn_ belong to the names, so FromString finds
// "Btn_Item" but not "Item".
static std::span<const EnumName<BtnName>> TableOf(BtnName) {
    using E = BtnName;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(Unknown), EW_NAME(Btn_FreeJewel), EW_NAME(Btn_Upgrade), EW_NAME(Btn_ToDungeon),
        EW_NAME(Btn_Item), EW_NAME(Btn_Shop), EW_NAME(Btn_Cata), EW_NAME(Btn_Setting), EW_NAME(QBtn_Blue),
        EW_NAME(QBtn_Yellow), EW_NAME(QBtn_Red),
    };
    static_assert(std::size(kNames) == 11);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

// The names are the full enumerators, such as Android_RealDevice, and a shorter form is not
// recognised.
static std::span<const EnumName<RunningEnv>> TableOf(RunningEnv) {
    using E = RunningEnv;
    static constexpr EnumName<E> kNames[] = {
        EW_NAME(Unknown), EW_NAME(Editor), EW_NAME(Android_RealDevice), EW_NAME(IOS_RealDevice),
    };
    static_assert(std::size(kNames) == 4);
    static_assert(StrictlyAscending(kNames));
    return kNames;
}

#undef EW_NAME

// The braces create a zero value whose type alone picks the TableOf overload. The real value goes
// to the search as the second argument. The pairs below repeat this for the other enums.
std::string ToString(CharSkinName value) { return Lookup(TableOf(CharSkinName{}), value); }
// Returns false and leaves the output as it was when the name has no entry, so the result must be
// checked before the output is taken as parsed.
bool FromString(std::string_view name, CharSkinName& out) { return Find(TableOf(CharSkinName{}), name, out); }
std::string ToString(UnitType value) { return Lookup(TableOf(UnitType{}), value); }
bool FromString(std::string_view name, UnitType& out) { return Find(TableOf(UnitType{}), name, out); }
std::string ToString(CollectableSkinGrade value) { return Lookup(TableOf(CollectableSkinGrade{}), value); }
bool FromString(std::string_view name, CollectableSkinGrade& out) { return Find(TableOf(CollectableSkinGrade{}), name, out); }
std::string ToString(SkillName value) { return Lookup(TableOf(SkillName{}), value); }
bool FromString(std::string_view name, SkillName& out) { return Find(TableOf(SkillName{}), name, out); }
std::string ToString(StatName value) { return Lookup(TableOf(StatName{}), value); }
bool FromString(std::string_view name, StatName& out) { return Find(TableOf(StatName{}), name, out); }
// Suited to a single place. A combined set comes out as one number, not as a list of names.
std::string ToString(DungeonName value) { return Lookup(TableOf(DungeonName{}), value); }
bool FromString(std::string_view name, DungeonName& out) { return Find(TableOf(DungeonName{}), name, out); }
// BossTrial{} is 0, which is no member, but an enum with a fixed underlying type may hold it, and
// here it does nothing more than select the overload.
std::string ToString(BossTrial value) { return Lookup(TableOf(BossTrial{}), value); }
bool FromString(std::string_view name, BossTrial& out) { return Find(TableOf(BossTrial{}), name, out); }
std::string ToString(GameMode_Dragon value) { return Lookup(TableOf(GameMode_Dragon{}), value); }
bool FromString(std::string_view name, GameMode_Dragon& out) { return Find(TableOf(GameMode_Dragon{}), name, out); }
std::string ToString(EpisodeType value) { return Lookup(TableOf(EpisodeType{}), value); }
bool FromString(std::string_view name, EpisodeType& out) { return Find(TableOf(EpisodeType{}), name, out); }
std::string ToString(ItemName value) { return Lookup(TableOf(ItemName{}), value); }
bool FromString(std::string_view name, ItemName& out) { return Find(TableOf(ItemName{}), name, out); }
std::string ToString(ResourceType value) { return Lookup(TableOf(ResourceType{}), value); }
bool FromString(std::string_view name, ResourceType& out) { return Find(TableOf(ResourceType{}), name, out); }
std::string ToString(PriceUnit value) { return Lookup(TableOf(PriceUnit{}), value); }
bool FromString(std::string_view name, PriceUnit& out) { return Find(TableOf(PriceUnit{}), name, out); }
std::string ToString(SocketEffect value) { return Lookup(TableOf(SocketEffect{}), value); }
bool FromString(std::string_view name, SocketEffect& out) { return Find(TableOf(SocketEffect{}), name, out); }
std::string ToString(BreathProperty value) { return Lookup(TableOf(BreathProperty{}), value); }
bool FromString(std::string_view name, BreathProperty& out) { return Find(TableOf(BreathProperty{}), name, out); }
std::string ToString(FilterType value) { return Lookup(TableOf(FilterType{}), value); }
bool FromString(std::string_view name, FilterType& out) { return Find(TableOf(FilterType{}), name, out); }
std::string ToString(OverDrawType value) { return Lookup(TableOf(OverDrawType{}), value); }
bool FromString(std::string_view name, OverDrawType& out) { return Find(TableOf(OverDrawType{}), name, out); }
// WallpaperType{} is again a zero without a member, used as a type tag. A real value of 0 would
// print as "0".
std::string ToString(WallpaperType value) { return Lookup(TableOf(WallpaperType{}), value); }
bool FromString(std::string_view name, WallpaperType& out) { return Find(TableOf(WallpaperType{}), name, out); }
std::string ToString(RankTier value) { return Lookup(TableOf(RankTier{}), value); }
bool FromString(std::string_view name, RankTier& out) { return Find(TableOf(RankTier{}), name, out); }
std::string ToString(Tut_Goal value) { return Lookup(TableOf(Tut_Goal{}), value); }
bool FromString(std::string_view name, Tut_Goal& out) { return Find(TableOf(Tut_Goal{}), name, out); }
std::string ToString(FloatMenuType value) { return Lookup(TableOf(FloatMenuType{}), value); }
bool FromString(std::string_view name, FloatMenuType& out) { return Find(TableOf(FloatMenuType{}), name, out); }
std::string ToString(BtnName value) { return Lookup(TableOf(BtnName{}), value); }
bool FromString(std::string_view name, BtnName& out) { return Find(TableOf(BtnName{}), name, out); }
std::string ToString(RunningEnv value) { return Lookup(TableOf(RunningEnv{}), value); }
bool FromString(std::string_view name, RunningEnv& out) { return Find(TableOf(RunningEnv{}), name, out); }

}  // namespace ew
