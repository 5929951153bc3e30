#pragma once
#include <string>

namespace ew {

// The named sound clips the game plays; each member is the clip's name for the
// audio output (the desktop synthesises them).
struct AudioDB {
    std::string doorKnock = "doorKnock";
    std::string skid = "skid";
    std::string criBreath = "criBreath";
    std::string bossWarning = "bossWarning";
    std::string bossLeave = "bossLeave";
    std::string upgrade = "upgrade";
    std::string achievement = "achievement";
    std::string singleCoinDrop = "singleCoinDrop";
    std::string multiCoinDrop = "multiCoinDrop";
    std::string lootDrop = "lootDrop";
    std::string purchase = "purchase";  // jewels spent on an item or a soul piece
    std::string rage = "rage";
    std::string pvpWin = "pvpWin";

    // The audio player's own clips on its two dedicated sources, named here too
    // so a game without the audio player can still play them on the output.
    std::string normalBreath = "normalBreath";
    std::string hit = "hit";
    std::string typing = "typing";

    // The table held by the game manager.
    static const AudioDB& Instance();
};

}  // namespace ew
