// Arbitrary bytes as a save text. The reader may refuse them with
// SaveFormatError and nothing else; whatever it accepts must survive being
// written and read again unchanged (a load always resumes in combat mode, so
// the game mode is the same on both reads as well).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "persistence/SaveRecordFixture.h"
#include "platform/Trace.h"
#include "savedata/LoadDataJsonUtility.h"
#include "savedata/SaveDataJsonUtility.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ew::SetLogSink([](ew::LogLevel, std::string_view, std::string_view) {});
    // run.sh asks for seeds this way, so they always follow the current writer.
    if (const char* dir = std::getenv("EW_FUZZ_WRITE_SEEDS")) {
        std::ofstream(std::string(dir) + "/full.txt")
            << ew::SaveDataJsonUtility::ToJson(ew::testing_save::EveryFieldFilled());
        std::ofstream(std::string(dir) + "/small.txt") << ew::SaveDataJsonUtility::ToJson(ew::testing_save::SmallPlayer());
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<ew::Container_SaveData> first;
    try {
        first = ew::LoadDataJsonUtility::FromJson(text);
    } catch (const ew::SaveFormatError&) {
        return 0;
    }
    if (!first) return 0;
    const std::string written = ew::SaveDataJsonUtility::ToJson(*first);
    std::unique_ptr<ew::Container_SaveData> second;
    try {
        second = ew::LoadDataJsonUtility::FromJson(written);
    } catch (const ew::SaveFormatError& e) {
        std::fprintf(stderr, "accepted text was rewritten unreadably (%s):\n%s\n", e.what(), written.c_str());
        std::abort();
    }
    if (!second || !ew::Container_SaveData::Compare(*first, *second) ||
        ew::SaveDataJsonUtility::ToJson(*second) != written) {
        std::fprintf(stderr, "round trip changed the record:\n%s\n", written.c_str());
        std::abort();
    }
    return 0;
}
