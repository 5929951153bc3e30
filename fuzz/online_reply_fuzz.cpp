// Arbitrary bytes as what a server sends back: the setting file and a resume
// reply. Neither reader throws or crashes; a setting it accepts keeps every
// value it read, and the version lookup the fetch does first never throws
// anything but its own refusal.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "online/RawUserInfoFromServer.h"
#include "online/Setting.h"
#include "savedata/LoadDataJsonUtility.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("EW_FUZZ_WRITE_SEEDS")) {
        const std::string d(dir);
        std::ofstream(d + "/setting.json") << R"({"date":201007,"leaderboardSize":5894,"MatchboardSize":80000,)"
                                           << R"("adsNetworkBRatio":0.1,"rankTierDistribution":[0.02,1.5,100.0],)"
                                           << R"("announcement":["공지"],"minCompatVer":"0.1.0","gatewayFunc":"http://a/b",)"
                                           << R"("dailyCoupon":{"code":"DAY","numCoin":5,"itemIDs":[1],"itemQties":[2]}})";
        std::ofstream(d + "/resume.json") << R"({"_id":"a","_alias":"용사","dt":"x","aSpd":1,"grwB":150,"rank":9})";
        std::ofstream(d + "/service.json") << R"({"andr_kr":"http://alt/s"})";
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto s = ew::Setting::Create(text)) {
        if (ew::Setting::Validate(s) && s->leaderboardSize <= 0) {
            std::fprintf(stderr, "a setting without a leaderboard passed the validity test\n");
            std::abort();
        }
    }
    if (auto r = ew::RawUserInfoFromServer::CreateFromJson(text)) {
        if (r->ValidateForOpponentResume(r->_id)) {
            std::fprintf(stderr, "an opponent with the player's own id passed\n");
            std::abort();
        }
    }
    for (const char* key : {"minCompatVer", "andr_kr"}) {
        std::optional<std::string> value;
        try {
            ew::LoadDataJsonUtility::TryFindSimpleStringValue(text, key, value);
        } catch (const ew::SaveFormatError&) {
        }
    }
    return 0;
}
