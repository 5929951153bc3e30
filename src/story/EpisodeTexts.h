#pragma once
// The episode texts as authored in assets/story/episode_texts.json, read and
// checked as a whole: every episode the game can show is there with its number
// of pages, every tag closes on its own page, and the first problem refuses the
// file with a message naming the table, the record and the field.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/Enums.h"
#include "story/TxtDB_Episode.h"

namespace ew {

class Game;

struct EpisodeTexts {
    static constexpr const char* kAsset = "story/episode_texts.json";

    std::vector<TxtDB_Episode> prologue, tutorial, story, meetCollectable, evolution, dungeon, ending;
    // Which dungeon each entrance text belongs to: the dungeon buttons take
    // their entrance numbers from here.
    std::vector<std::pair<DungeonName, std::int32_t>> entrances;

    std::optional<std::int32_t> EntranceEpiSubNum(DungeonName dungeon) const;

    static std::optional<EpisodeTexts> Parse(std::string_view json, std::string* error);
    // The running game's texts, read from the program's assets the first time
    // they are asked for (the game's start does); empty when the file was
    // refused, with the reason in ShippedLoadError.
    static const EpisodeTexts& Shipped(Game& game);
    static const std::string& ShippedLoadError(Game& game);

    // Checks one page's markup: only <size=N> (N 30..120), <color=#rrggbb[aa]>
    // and <b>, each closed on the same page and none inside another, so the
    // typewriter always shows a tag pair whole; no "$", no stray "<" or ">",
    // no control character but the line break. Empty when the page is good.
    static std::string CheckPage(std::string_view page);
};

}  // namespace ew
