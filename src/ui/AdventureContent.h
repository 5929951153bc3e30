#pragma once
// The adventure menu's authored content, from assets/ui/adventure.json: its
// three pages of destination buttons with each button's unlock rule, and the
// dungeon loader's card texts for every destination. Read and checked as a
// whole: the first problem refuses the file with a message naming the record
// and the field, and the game then shows an empty menu and empty cards.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enums.h"

namespace ew {

class Game;
class UnitDB;

// One button's unlock rule, as authored.
struct AdventureRule {
    enum class Kind { GrowBody, Cata, Dragon, DungeonCleared, Shrine };
    Kind kind = Kind::GrowBody;
    // Shown on the locked button. May be empty only for GrowBody, whose text is
    // then built from its level.
    std::string text;
    int lvlRequired = 0;                                                      // GrowBody: 1 and up
    int numSkinRequired = 0;                                                  // Cata: 1 and up
    CollectableSkinGrade skinGradeRequired = CollectableSkinGrade::Normal;    // Cata: Normal … Legend
    CharSkinName dragon = CharSkinName::Unknown;                              // Dragon: a collectable dragon of the unit table
    DungeonName dungeon = DungeonName::Unknown;                               // DungeonCleared: a story dungeon
};

struct AdventureButton {
    DungeonName destination = DungeonName::Unknown;  // a story dungeon or Arena
    AdventureRule rule;
};

// The card of one destination: a story dungeon, Arena, or Field (coming back).
struct AdventureCard {
    DungeonName place = DungeonName::Unknown;
    std::string title;
    std::string story;  // the teaser, one to three lines joined by "\n"; empty for Field and Arena
    std::string desc;   // empty for Field and Arena: theirs is the top player's line, composed at run time
};

struct AdventureContent {
    static constexpr const char* kAsset = "ui/adventure.json";
    static constexpr int kPages = 3;

    // kPages pages; together they hold every story dungeon once and the arena once.
    std::vector<std::vector<AdventureButton>> pages;
    // Every story dungeon and Arena once.
    std::vector<AdventureCard> cards;
    // The field's card titles: coming back from a story dungeon, from the arena.
    std::string fieldFromDungeonTitle, fieldFromArenaTitle;

    // The card of that place; none for a place without one (Unknown, Field).
    const AdventureCard* Card(DungeonName place) const;
    // The button of that destination; none when no page holds it.
    const AdventureButton* Button(DungeonName destination) const;

    // `units` checks the Dragon rules' skins (skipped when null).
    static std::optional<AdventureContent> Parse(std::string_view json, const UnitDB* units, std::string* error);
    // The running game's content, read from the program's assets the first time
    // it is asked for (the game's start does, once the unit table is there);
    // empty when the file was refused, with the reason in ShippedLoadError.
    static const AdventureContent& Shipped(Game& game);
    static const std::string& ShippedLoadError(Game& game);
};

}  // namespace ew
