/*
 * Defines the numbered enums that the data structures and the name tables build on, together with
 * bit-set helpers for places and boss states. Some enums are plain lists, while DungeonName and
 * BossTrial give each single member its own bit so that values can be combined and tested with
 * HasAny. The static_asserts pin numbers at compile time, because much of the numbering is
 * implicit. ToString and FromString are declared here for each enum and work from tables in
 * EnumNames.cpp, so a new member needs a table entry and a new count there too.
 */
#pragma once
// The game's shared vocabulary. Every number here is stored in saves and in the
// authored data, so a value must never change, gaps and odd spellings included.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ew {

// Every unit skin: player dragons, monsters, two special units and the pets.
// Members without an explicit value continue the run before them.
enum class CharSkinName : std::int32_t {
    // Zero is the value of an empty field, so a DropResult that was never filled in names this
    // skin and not a real one.
    Unknown = 0,

    // Dragon skins, first series.
    Dra_Basic_Baby = 1,
    // Gets 2 by counting on from Dra_Basic_Baby. The count continues through the headings below up
    // to Dra_Galaxy (160), so a skin inserted anywhere in between would shift all later ones in
    // the run. A new one can follow Dra_Galaxy, where the numbers up to 997 have no member.
    Dra_Basic_Child,
    Dra_Basic_Teen,
    Dra_Air_Bird,
    Dra_Blue,
    Dra_Gong_Arctic,
    Dra_Gong_Jungle,
    Dra_Gong_Vol,
    Dra_Red,
    Dra_Wyvern_Desert,
    Dra_Wyvern_Fire,
    Dra_Wyvern_Foreset,
    Dra_Wyvern_Ice,
    Dra_Wyvern_Lightning,
    Dra_Wyvern_Sea,
    Dra_Asi_Black,
    Dra_Asi_Green,
    Dra_Asi_Jade,
    Dra_Asi_White,
    Dra_Blue_Twin,
    Dra_Fish_Shark,
    Dra_Fish_Sting,
    Dra_Fish_Whale,
    Dra_Job_Knight,
    Dra_Job_Samurai,
    Dra_Job_Wiz,
    Dra_Land_Forest,
    Dra_Land_Mountain,
    Dra_Land_MtSnow,
    Dra_Red_Twin,
    Dra_Ball_Baseball,
    Dra_Ball_Basketball,
    Dra_Ball_Soccer,
    Dra_Fish_Bok,
    Dra_Job_Mummy,
    Dra_Job_Soldier,
    Dra_Land_Keep,
    Dra_Land_Oasis,
    Dra_Land_Tower,
    Dra_Air_Lightning,
    Dra_Asi_Sin,
    Dra_Job_Tank,
    Dra_Land_Castle,
    Dra_Land_Vol,
    Dra_Sea,
    Dra_Skeleton,
    Dra_Sleep,

    // Monsters.
    Elemental_Fire,
    // The heading above does not restart the count: Elemental_Fire follows Dra_Sleep (47) and is
    // 48, so this member is 49.
    Elemental_Ice,
    Elemental_Light,
    Elemental_Water,
    Goblin,
    Goblin_Mage,
    Goblin_Warrior,
    Lich,
    Lich_Lord,
    Orc,
    Orc_Voodoo,
    Orc_Warrior,
    Skeleton,
    Skeleton_King,
    Skeleton_Knight,
    Skeleton_Mage,
    Skeleton_Warrior,
    Slime,
    Slime_Ghost,
    Slime_Girl,
    Slime_King,
    Slime_Poison,

    // Dragon skins, later series.
    Dra_Slime_God,
    // Still the same run: Dra_Slime_God follows Slime_Poison (69) as 70 and this one is 71.
    // Dragons therefore lie on both sides of the monsters, and one range test cannot cover them
    // all.
    Dra_Weather_Hot,
    Dra_Weather_Rain,
    Dra_Space_Alien,
    Dra_Space_Meteor,
    Dra_Space_Blackhole,
    Dra_Job_Bomb,
    Dra_Job_Jet,
    Dra_Job_Napoleon,
    Dra_Job_Hiphop,
    Dra_Job_Rocker,
    Dra_Job_Lupin,
    Dra_Job_Holmes,
    Dra_Job_DJ,
    Dra_Job_Scientist,
    Dra_Mecha_Mark1,
    Dra_Mecha_Mark2,
    Dra_Weather_Autumn,
    Dra_Asi_BlackRedish,
    Dra_Land_Vol_Jin,
    Dra_Sea_Jin,
    Dra_Pumpkin,
    Dra_Job_Berserker,
    Dra_Job_Warlock,
    Dra_Sky_Castle,
    Dra_Air_BlueLightning,
    Dra_Air_Crystal,
    Dra_Day_Cristmas,
    Dra_Job_Chunje,
    Dra_Weather_Snow,
    Dra_Hell_Reaper,
    Dra_Hell_Fire,
    Dra_Hell_Spirit,
    Dra_Ghost,
    Dra_Cowboy,
    Dra_Pirate,
    Dra_Rabbit,
    Dra_Blizzard,
    Dra_ThunderStorm,
    Dra_SolarWind,
    Dra_Valkyrie,
    Dra_Wyvern_Angel,
    Dra_Red_Elder,
    Dra_Job_Miner,
    Dra_Land_GoldMine,
    Dra_Land_GoldCastle,
    Dra_Job_Artillery,
    Dra_Job_Warship,
    Dra_Job_Spaceship,
    Dra_Job_Surfing,
    Dra_Job_Pizzaboy,
    Dra_Job_Parcel,
    Dra_Job_Racer,
    Dra_Job_Diver,
    Dra_Fish_Megalodon,
    Dra_Fish_Mobidick,
    Dra_Yellow,
    Dra_Yellow_Twin,
    Dra_Yellow_Elder,
    Dra_Job_Ninja,
    Dra_Job_BlueSamurai,
    Dra_Job_NineTail,
    Dra_Job_Eskimo,
    Dra_Asi_IceWhite,
    Dra_Job_Yeti,
    Dra_SaberTooth,
    Dra_Land_Pyramid,
    Dra_Asi_Paraoh,
    Dra_Job_Gladiator,
    Dra_FlameLion,
    Dra_Job_Ballon,
    Dra_Mecha_UniversalWeapon,
    Dra_Job_Corsair,
    Dra_Typhoon,
    Dra_MoltenCore,
    Dra_TurtleShip,
    Dra_Garuda,
    Dra_LanceKnight,
    Dra_Missile,
    Dra_Train,
    Dra_Proto,
    Dra_God_Ra,
    Dra_KalBaram,
    Dra_SolarSystem,
    Dra_Malphite,
    Dra_Leesin,
    Dra_Grim,
    Dra_Gandalf,
    Dra_WyvernDemon,
    Dra_GDemon,
    Dra_Galaxy,

    // Special units.
    GoldPig = 998,
    // The special units have explicit numbers, so dragons added after 160 do not move them.
    DarkLady = 999,

    // Pets.
    Pet_Asi_Green = 1900,
    // The pets form a run of their own that restarts at 1900, which makes this one 1901. A pet can
    // be appended after Pet_Scientist (1915) without moving the others.
    Pet_Asi_Sin,
    Pet_Job_Wiz,
    Pet_Skeleton,
    Pet_Sleep,
    Pet_Wyvern_Fire,
    Pet_Wyvern_Lightning,
    Pet_Wyvern_Sea,
    Pet_Weather_Hot,
    Pet_Weather_Rain,
    Pet_Job_Holmes,
    Pet_Job_Lupin,
    Pet_Job_Rocker,
    Pet_Space_Blackhole,
    Pet_MoltenCore,
    Pet_Scientist,
};

// The runs are numbered implicitly; these anchors catch a member lost or added
// in the middle of a run, which would silently renumber every skin after it.
static_assert(static_cast<int>(CharSkinName::Dra_Basic_Baby) == 1);
// A failing anchor narrows down the place of the mistake. If a member between Dra_Red (9) and
// Dra_Blue_Twin (20) were lost, this line would still hold, but Dra_Blue_Twin would become 19 and
// the next one would fail.
static_assert(static_cast<int>(CharSkinName::Dra_Red) == 9);
static_assert(static_cast<int>(CharSkinName::Dra_Blue_Twin) == 20);
static_assert(static_cast<int>(CharSkinName::Dra_Red_Twin) == 30);
static_assert(static_cast<int>(CharSkinName::Dra_Air_Lightning) == 40);
static_assert(static_cast<int>(CharSkinName::Dra_Skeleton) == 46);
static_assert(static_cast<int>(CharSkinName::Dra_Sleep) == 47);
// With Slime_Poison pinned to 69 below, this fixes the monsters as the 22 numbers from 48 to 69.
static_assert(static_cast<int>(CharSkinName::Elemental_Fire) == 48);
static_assert(static_cast<int>(CharSkinName::Goblin) == 52);
static_assert(static_cast<int>(CharSkinName::Lich) == 55);
static_assert(static_cast<int>(CharSkinName::Orc) == 57);
static_assert(static_cast<int>(CharSkinName::Skeleton) == 60);
static_assert(static_cast<int>(CharSkinName::Skeleton_Warrior) == 64);
static_assert(static_cast<int>(CharSkinName::Slime) == 65);
static_assert(static_cast<int>(CharSkinName::Slime_Poison) == 69);
static_assert(static_cast<int>(CharSkinName::Dra_Slime_God) == 70);
static_assert(static_cast<int>(CharSkinName::Dra_Space_Blackhole) == 75);
static_assert(static_cast<int>(CharSkinName::Dra_Job_Rocker) == 80);
static_assert(static_cast<int>(CharSkinName::Dra_Job_Holmes) == 82);
static_assert(static_cast<int>(CharSkinName::Dra_Mecha_Mark1) == 85);
static_assert(static_cast<int>(CharSkinName::Dra_Sea_Jin) == 90);
static_assert(static_cast<int>(CharSkinName::Dra_Air_BlueLightning) == 95);
static_assert(static_cast<int>(CharSkinName::Dra_Hell_Reaper) == 100);
static_assert(static_cast<int>(CharSkinName::Dra_Pirate) == 105);
static_assert(static_cast<int>(CharSkinName::Dra_Valkyrie) == 110);
static_assert(static_cast<int>(CharSkinName::Dra_Land_GoldCastle) == 115);
static_assert(static_cast<int>(CharSkinName::Dra_Job_Pizzaboy) == 120);
static_assert(static_cast<int>(CharSkinName::Dra_Fish_Mobidick) == 125);
static_assert(static_cast<int>(CharSkinName::Dra_Job_BlueSamurai) == 130);
static_assert(static_cast<int>(CharSkinName::Dra_SaberTooth) == 135);
static_assert(static_cast<int>(CharSkinName::Dra_Job_Ballon) == 140);
static_assert(static_cast<int>(CharSkinName::Dra_TurtleShip) == 145);
static_assert(static_cast<int>(CharSkinName::Dra_Proto) == 150);
static_assert(static_cast<int>(CharSkinName::Dra_Leesin) == 155);
// Pins the end of the long run. A skin appended after it leaves all the anchors valid, but still
// has to be entered in the name table.
static_assert(static_cast<int>(CharSkinName::Dra_Galaxy) == 160);
static_assert(static_cast<int>(CharSkinName::GoldPig) == 998);
static_assert(static_cast<int>(CharSkinName::DarkLady) == 999);
static_assert(static_cast<int>(CharSkinName::Pet_Asi_Green) == 1900);
static_assert(static_cast<int>(CharSkinName::Pet_Wyvern_Fire) == 1905);
static_assert(static_cast<int>(CharSkinName::Pet_Job_Holmes) == 1910);
// 1900 to 1915 makes 16 pets. As the last pet, this anchor catches a loss or insertion anywhere in
// the pet run.
static_assert(static_cast<int>(CharSkinName::Pet_Scientist) == 1915);

// These are plain codes and not bits, so they cannot be combined into sets. A DropResult starts at
// UnknownYet, while a DropChance row starts at Any.
enum class UnitType : std::int32_t {
    UnknownYet = 0,
    Avatar = 10,
    Breath = 20,
    Mob_Tutorial = 25,
    Mob_Normal = 30,
    Mob_Boss_Normal = 40,
    Mob_Boss_Collectable = 50,
    GoldPig = 60,
    Pet = 70,
    Any = 1000,
    Catalogue = 10000,
};

// DarkLady is 999 here and in CharSkinName, but the two are separate types and do not compare
// without a cast.
enum class CollectableSkinGrade : std::int32_t {
    NotCollectableSkin = 0,
    DefalutOwned = 1,
    Normal = 2,
    Rare = 3,
    Variety = 4,
    Legend = 5,
    DarkLady = 999,
};

// Not interchangeable with StatName, even where a number exists in both: 90 is BerserkerDur here
// and BerserkerPool there, and 20 is GrowBody here and AttackPoint there. Converting needs a
// mapping by member, not a cast.
enum class SkillName : std::int32_t {
    Unknown = 0,
    HitPoint = 10,
    GrowBody = 20,
    AttackSpd = 30,
    Penetration = 40,
    Anger = 50,
    CriDmg = 60,
    Resist = 70,
    BerserkerPool = 80,
    BerserkerDur = 90,
};

// Mostly steps of ten, but CriDmgMax is 61, right after CriDmgMin, and 80 has no member.
enum class StatName : std::int32_t {
    NotIdentified = 0,
    HitPoint = 10,
    AttackPoint = 20,
    AttackSpd = 30,
    Penetration = 40,
    CriRate = 50,
    CriDmgMin = 60,
    CriDmgMax = 61,
    Resist = 70,
    BerserkerPool = 90,
    DurBerserker = 100,
    Coin = 200,
    Jewel = 210,
    Item = 220,
    SoulPiece = 230,
};

// One bit per place, so a set of places is stored as one integer.
enum class DungeonName : std::int32_t {
    // The empty set. It has no bit, so HasAny with Unknown on either side is false.
    Unknown = 0,
    Field = 1,
    Dungeon_Ancient = 2,
    Dungeon_Wyvern = 4,
    Dungeon_Fish = 8,
    Dungeon_Earth = 16,
    Dungeon_Town = 32,
    Dungeon_Dark = 64,
    Dungeon_Shrine = 128,
    Dungeon_Var = 256,
    Dungeon_WW = 512,
    Dungeon_Dream = 1024,
    Dungeon_Napol = 2048,
    Dungeon_Space = 4096,
    Dungeon_ShowMeTheDragon = 8192,
    Dungeon_DangerousLab = 16384,
    Dungeon_EvilOmen = 32768,
    Dungeon_SurpriseAttack = 65536,
    Dungeon_SkyTemple = 131072,
    Dungeon_Judgement = 262144,
    Dungeon_OldHeroes = 524288,
    Dungeon_Disaster = 1048576,
    Dungeon_AngelGarden = 2097152,
    Dungeon_GoldLand = 4194304,
    Dungeon_Persona = 8388608,
    Dungeon_Express = 16777216,
    Dungeon_TheEndOfSea = 33554432,
    Dungeon_Jirit = 67108864,
    Dungeon_BrokenSeal = 134217728,
    Dungeon_FrozenLand = 268435456,
    Dungeon_Desert = 536870912,
    // Bit 30 is the highest one that leaves a signed 32-bit number positive. One more place would
    // need the sign bit, and the signed comparisons in IsRealDungeon and in the name table count
    // on positive values.
    Arena = 1073741824,
};

// One bit per state of the boss fight; there is deliberately no member 0.
enum class BossTrial : std::int32_t {
    NotMetYet = 1,
    Failed_So_GrindingMore = 2,
    Inc_Normal = 4,
    Inc_Special = 8,
    InCombat_Normal = 16,
    InCombat_Special = 32,
    JustKilled = 64,
    JustFailed = 128,
    // The states in which the dragon may fire.
    listFirable = 51,
};

// The values are powers of two, but this enum has no operators below, so combining its members
// needs explicit casts.
enum class GameMode_Dragon : std::int32_t {
    PreGameMode = 1,
    EpisodeMode = 2,
    CombatMode = 4,
};

enum class EpisodeType : std::int32_t {
    PreStart = 0,
    Prologue = 1,
    Tutorial = 2,
    Story = 3,
    MeetCollectable = 4,
    Evolution = 5,
    Dungeon = 6,
    Ending = 7,
    GetSkin = 8,
};

// The numbers have gaps, so an item cannot be used directly as an array index. A DropItemList
// holds these values one per item, so two equal potions appear as two entries.
enum class ItemName : std::int32_t {
    Unknown = 0,
    Berserker = 1,  // the red potion
    Bster_AutoAttack = 10,
    Bster_2_Coin = 20,
    Bster_5_AP = 30,
    AutoTouch = 60,
    AutoHunt = 61,
};

// The four named kinds correspond to the four figures of a DropChance row: coin, jewel, item and
// soul piece.
enum class ResourceType : std::int32_t {
    Unknown = 0,
    Coin = 10,
    Jewel = 20,
    Item = 30,
    SoulPiece = 40,
};

enum class PriceUnit : std::int32_t {
    Unknown = 0,
    Jewel = 1,
};

// Effects carried by skins and pets; numbered 0..57 in this order.
enum class SocketEffect : std::int32_t {
    // The one explicit number here. The rest count on from it, so inserting an effect in the
    // middle would renumber all that follow; a new one belongs after BlackHole_2.
    None = 0,
    CoinDropAmountByNormalValue,
    CoinDropAmountByPercent,
    CoinDropRateByPercent,
    ItemDropRateByPercent,
    AutoAttackSpeedByNormalValue,
    AttackPointByNormalValue,
    AttackPointByPercnet,
    CriRateByPercent,
    CriDmgByNormalValue,
    BerserkerPoolByNormalValue,
    BerserkerDurByNormalValue,
    Tsunami,
    BossTimerStopByPercent,
    AdditionalBossTimerByNormalValue,
    DotDmgByNormalValue,
    BluePotionEffectTimeByPercent,
    YellowPotionEffectTimeByPercent,
    RedPotionEffectTimeByPercent,
    AllPotionEffectTimeByPercent,
    EnemyDeathRateByNormalValue,
    Sleep,
    SlimeGod,
    BlackHole,
    FollowMe,
    EyeOfHolmes,
    SoulPieceDropRateByPercent,
    PickPocket,
    Charm,
    UnstoppableDance,
    PenetrateByNormalValue,
    HellFire,
    SoulHarvest,
    FlashBang,
    ArtilleryFireHorn,
    SailingHorn,
    LightSpeedSailing,
    ExprDelivery,
    StormStyle,
    Slice,
    FoxFlame,
    PiercingFrost,
    SandStorm,
    Majesty,
    GhostCloud,
    Magma,
    HolyGeneralMajesty,
    Lancer_Majesty,
    Steel_Rain,
    PoisonThrow,
    GodMajesty,
    GField,
    VolcanoStone,
    AmplifyDmg,
    NoPass,
    DemonBlood,
    EventHorizon,
    BlackHole_2,
};

// Anchors at every fifth value show where a count goes wrong. Losing a member after this one and
// before BerserkerPoolByNormalValue would turn that 10 into a 9 and fail the next line.
static_assert(static_cast<int>(SocketEffect::AutoAttackSpeedByNormalValue) == 5);
static_assert(static_cast<int>(SocketEffect::BerserkerPoolByNormalValue) == 10);
static_assert(static_cast<int>(SocketEffect::DotDmgByNormalValue) == 15);
static_assert(static_cast<int>(SocketEffect::EnemyDeathRateByNormalValue) == 20);
static_assert(static_cast<int>(SocketEffect::EyeOfHolmes) == 25);
static_assert(static_cast<int>(SocketEffect::PenetrateByNormalValue) == 30);
static_assert(static_cast<int>(SocketEffect::SailingHorn) == 35);
static_assert(static_cast<int>(SocketEffect::FoxFlame) == 40);
static_assert(static_cast<int>(SocketEffect::Magma) == 45);
static_assert(static_cast<int>(SocketEffect::GodMajesty) == 50);
static_assert(static_cast<int>(SocketEffect::DemonBlood) == 55);
// Pins the last effect, so a member lost or inserted after DemonBlood (55) is caught too.
static_assert(static_cast<int>(SocketEffect::BlackHole_2) == 57);

enum class BreathProperty : std::int32_t {
    Unknown = 0,
    Linear_VertOffset = 1,
    Linear_Bottom = 2,
    Parabolic = 3,
    Parabolic_High = 4,
};

enum class FilterType : std::int32_t {
    NoFilter = 0,
    Dark = 10,
    Berserker = 20,
    Saturation_Evolution = 40,
    Saturation_GetSkin = 41,
    Castle = 50,
    BossWarning = 60,
    ImpossibleIsNothing = 70,
    PvpWin = 71,
    PvpLose = 72,
};

enum class OverDrawType : std::int32_t {
    NoDrawing = 0,
    Crack = 1,
    Princess = 2,
};

// There is deliberately no member 0.
enum class WallpaperType : std::int32_t {
    // Numbering starts at 1, so a zero-initialised WallpaperType is none of these members and not
    // Black.
    Black = 1,
    House = 2,
    School = 3,
    Mountain = 4,
    Desert = 5,
    Forest = 6,
    Beach = 7,
    Artic = 8,
    Volcano = 9,
    Temple = 10,
    Shrine = 11,
    Arena = 12,
    TimeRoom = 13,
};

// Best rank first.
enum class RankTier : std::int32_t {
    // Unknown is numerically below Challenger, although a lower number otherwise means a better
    // rank. Code that compares tiers by number has to rule out Unknown first, or it would count as
    // the best.
    Unknown = 0,
    Challenger = 1,
    Master = 2,
    Diamond_1 = 3,
    Diamond_2 = 4,
    Platinum_1 = 5,
    Platinum_2 = 6,
    Gold_1 = 7,
    Gold_2 = 8,
    Gold_3 = 9,
    Gold_4 = 10,
    Silver_1 = 11,
    Silver_2 = 12,
    Silver_3 = 13,
    Silver_4 = 14,
    Bronze_1 = 15,
    Bronze_2 = 16,
    Bronze_3 = 17,
    Bronze_4 = 18,
};

// The numbers run from 0 to 13 without a gap, with NotDefined as the zero value.
enum class Tut_Goal : std::int32_t {
    NotDefined = 0,
    KillFirstEnemy = 1,
    GetFirstCoin = 2,
    BeLevelTwo = 3,
    ClearFirstWave = 4,
    MeetFirstBoss = 5,
    KillingFirstBoss = 6,
    GetFirstJewel = 7,
    MeetChild = 8,
    GetFirstSoulPiece = 9,
    EatingFirstSoulPiece = 10,
    GetAncientDungeonInfo = 11,
    RdyForHardMode = 12,
    MoveToHardMode = 13,
};

// 4 is unused; the catalogue menus are exactly 5..9 and code tests that range.
enum class FloatMenuType : std::int32_t {
    Nothing = 0,
    Upgrade = 1,
    Item = 2,
    Store_Jewel = 3,
    Catalogue_Normal = 5,
    Catalogue_Rare = 6,
    Catalogue_Variety = 7,
    Catalogue_Legend = 8,
    Catalogue_Pet = 9,
    Setting = 10,
    Dungeon = 11,
    Achievement = 12,
    WatchAds = 13,
    Rank = 14,
    Credit = 15,
    Store_Recommend = 16,
    Store_Normal = 17,
    Advanced_Setting = 18,
    Pvp = 19,
    // Stands apart from the run that ends at Pvp (19). The numbers 20 to 98 have no member.
    Dev = 99,
};

enum class BtnName : std::int32_t {
    Unknown = 0,
    Btn_FreeJewel = 1,
    Btn_Upgrade = 2,
    Btn_ToDungeon = 3,
    Btn_Item = 4,
    Btn_Shop = 5,
    Btn_Cata = 6,
    Btn_Setting = 7,
    QBtn_Blue = 8,
    QBtn_Yellow = 9,
    QBtn_Red = 10,
};

// Where the game runs; decides platform-specific paths such as sign-in.
enum class RunningEnv : std::int32_t {
    Unknown = 0,
    Editor = 1,
    Android_RealDevice = 2,
    IOS_RealDevice = 3,
};

// ---- set operations on the one-bit-per-member enumerations ------------------

constexpr DungeonName operator|(DungeonName a, DungeonName b) {
    // Scoped enums have no built-in bit operators, hence the casts to the underlying type and
    // back. Dungeon_Ancient (2) | Dungeon_Wyvern (4) gives 6, a valid DungeonName value without a
    // member name.
    return static_cast<DungeonName>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr DungeonName operator&(DungeonName a, DungeonName b) {
    // Keeps the places found in both sets. With none in common the result is 0, which equals
    // Unknown.
    return static_cast<DungeonName>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
// True as soon as one place is shared, not when all the bits asked for are present. A set of 6
// tested against 12 gives 4 and is true, although Dungeon_Fish (8) is missing from the set.
constexpr bool HasAny(DungeonName set, DungeonName bits) {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(bits)) != 0;
}

// An overload of its own, so boss states and places cannot be mixed by accident: BossTrial |
// DungeonName does not compile.
constexpr BossTrial operator|(BossTrial a, BossTrial b) {
    return static_cast<BossTrial>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr BossTrial operator&(BossTrial a, BossTrial b) {
    // Disjoint states give 0, which has no member in this enum, so HasAny is the clearer test.
    return static_cast<BossTrial>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
// Lets a state be tested against a group such as listFirable (51). InCombat_Normal gives 51 & 16 =
// 16 and is true, while JustKilled gives 51 & 64 = 0 and is false.
constexpr bool HasAny(BossTrial set, BossTrial bits) {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(bits)) != 0;
}

// Checks the literal 51 against its parts: 1 + 2 + 16 + 32. The two Inc_ states and the two Just
// ones are outside the group, and changing the group means changing both the literal and this
// line.
static_assert(BossTrial::listFirable == (BossTrial::NotMetYet | BossTrial::Failed_So_GrindingMore |
                                         BossTrial::InCombat_Normal | BossTrial::InCombat_Special));

// A story dungeon: anything but Unknown, Field and Arena (and nothing above Arena).
constexpr bool IsRealDungeon(DungeonName d) {
    const auto v = static_cast<std::int32_t>(d);
    // A pure range test, so combinations pass as well: 6 is accepted, and so is 3, which contains
    // Field. The upper limit is one below Arena (1 << 30), so a set with the Arena bit is refused.
    // Use IsStoryDungeon where a single place is required.
    return v >= 2 && v <= 1073741823;
}

// One of the 29 story dungeons: a single bit from Dungeon_Ancient (2) up to
// Dungeon_Desert (1 << 29).
constexpr bool IsStoryDungeon(DungeonName d) {
    const auto v = static_cast<std::int32_t>(d);
    // v & (v - 1) clears the lowest set bit, so zero means there was a single one: 8 & 7 = 0
    // passes, while 6 & 5 = 4 fails. The range test has to come first, because 0 and Field (1)
    // would pass the bit test too, and because it stops v - 1 from overflowing on the smallest
    // integer.
    return IsRealDungeon(d) && (v & (v - 1)) == 0;
}
// Bits 1 to 29, which leaves out Field at bit 0 and Arena at bit 30. It sizes the array below, so
// it has to grow with the enum.
inline constexpr int kNumStoryDungeons = 29;
// Every story dungeon in the game's order, which is the adventure numbers' order.
inline constexpr std::array<DungeonName, kNumStoryDungeons> kStoryDungeons = [] {
    std::array<DungeonName, kNumStoryDungeons> all{};
    // Slot i holds bit i + 1, because bit 0 is Field. Slot 0 becomes 2 (Dungeon_Ancient) and slot
    // 28 becomes 1 << 29 (Dungeon_Desert).
    for (int i = 0; i < kNumStoryDungeons; ++i) all[static_cast<std::size_t>(i)] = static_cast<DungeonName>(1 << (i + 1));
    return all;
}();
// Ties the count to the enum: with a wrong length or shift, the last slot would no longer be
// Dungeon_Desert and the build would stop.
static_assert(kStoryDungeons.back() == DungeonName::Dungeon_Desert);

// ---- names for log lines; a value without a member prints as its number -----

std::string ToString(CharSkinName value);
// Accepts the exact enumerator name and returns whether it was found. On false the output keeps
// its earlier value.
bool FromString(std::string_view name, CharSkinName& out);
std::string ToString(UnitType value);
bool FromString(std::string_view name, UnitType& out);
std::string ToString(CollectableSkinGrade value);
bool FromString(std::string_view name, CollectableSkinGrade& out);
std::string ToString(SkillName value);
bool FromString(std::string_view name, SkillName& out);
std::string ToString(StatName value);
bool FromString(std::string_view name, StatName& out);
std::string ToString(DungeonName value);
// Reads one place name at a time. Neither a combined set nor the number that ToString prints for
// it is accepted.
bool FromString(std::string_view name, DungeonName& out);
// 51 prints as "listFirable" because that combination has a member. Other combinations print as
// numbers.
std::string ToString(BossTrial value);
bool FromString(std::string_view name, BossTrial& out);
std::string ToString(GameMode_Dragon value);
bool FromString(std::string_view name, GameMode_Dragon& out);
std::string ToString(EpisodeType value);
bool FromString(std::string_view name, EpisodeType& out);
std::string ToString(ItemName value);
bool FromString(std::string_view name, ItemName& out);
std::string ToString(ResourceType value);
bool FromString(std::string_view name, ResourceType& out);
std::string ToString(PriceUnit value);
bool FromString(std::string_view name, PriceUnit& out);
std::string ToString(SocketEffect value);
bool FromString(std::string_view name, SocketEffect& out);
std::string ToString(BreathProperty value);
bool FromString(std::string_view name, BreathProperty& out);
std::string ToString(FilterType value);
bool FromString(std::string_view name, FilterType& out);
std::string ToString(OverDrawType value);
bool FromString(std::string_view name, OverDrawType& out);
std::string ToString(WallpaperType value);
bool FromString(std::string_view name, WallpaperType& out);
std::string ToString(RankTier value);
bool FromString(std::string_view name, RankTier& out);
std::string ToString(Tut_Goal value);
bool FromString(std::string_view name, Tut_Goal& out);
std::string ToString(FloatMenuType value);
bool FromString(std::string_view name, FloatMenuType& out);
std::string ToString(BtnName value);
bool FromString(std::string_view name, BtnName& out);
std::string ToString(RunningEnv value);
bool FromString(std::string_view name, RunningEnv& out);

}  // namespace ew
