/*
 * Runs the game headless on prepared preference stores and checks what is loaded, adjusted,
 * refused and written back. Start fills a store, builds a session on it and steps until the intro
 * has chosen a slot; tests then read the Loader, Saver and managers through their singletons.
 * Tests that save first press through the intro into the Playground, since saving is refused
 * before that. Slots hold Base64 over JSON, so damage can be placed in either layer. The last
 * tests feed a game's own save into a second start and compare the two.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <regex>
#include <memory>
#include <string>
#include <vector>

#include "combat/Mng_PlayerSkill.h"
#include "combat/Pet.h"
#include "combat/Player.h"
#include "core/Mng_Game.h"
#include "data/SkillDB.h"
#include "core/ObserverLocator.h"
#include "economy/Mng_Item.h"
#include "economy/UserProperty.h"
#include "game/HeadlessSession.h"
#include "game/Mng_Scn_Intro.h"
#include "online/MyAzFunction.h"
#include "persistence/Loader.h"
#include "persistence/Saver.h"
#include "persistence/SaveRecordFixture.h"
#include "persistence/SavedGameFixture.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Trace.h"
#include "savedata/Base64.h"
#include "savedata/Container_SaveData.h"
#include "savedata/LoadDataJsonUtility.h"
#include "savedata/PvpRecordCodec.h"
#include "savedata/SaveDataJsonUtility.h"
#include "story/Mng_Tutorial.h"
#include "waves/FieldWave.h"

namespace ew {
namespace {

// A record the loader accepts: a dragon at the given level with a few coins.
Container_SaveData Record(int growBody, std::int64_t coins = 100) {
    // The growth level is the only skill row in the record, so it alone tells the tests which slot
    // was loaded.
    Container_SaveData r = test::FieldRecord(growBody);
    r.numCoin = coins;
    return r;
}

// Encodes a record as the game stores it, JSON first and Base64 around it.
std::string Slot(const Container_SaveData& r) { return test::SavedRun::Slot(r); }

// A fresh game on a store that holds `slots`, stepped until the intro has chosen.
struct Start {
    std::unique_ptr<HeadlessSession> session;
    // Points into the store that is handed over to the session, so it may be used only while the
    // session lives.
    MemoryPrefStore* prefs = nullptr;

    // Each pair is a preference key and its raw stored text; a key left out of the map is absent
    // from the store, not empty.
    explicit Start(const std::map<std::string, std::string>& slots) {
        // Keeps expected load failures out of the test output; the destructor puts the normal sink
        // back.
        SetLogSink([](LogLevel, std::string_view, std::string_view) {});
        auto store = MakeMemoryPrefStore();
        for (const auto& [k, v] : slots) store->SetString(k, v);
        // Commits the slots before the game starts, so they count as durable and not as pending
        // writes.
        store->Save();
        prefs = store.get();
        HeadlessSession::Options o;
        o.prefs = std::move(store);
        session = std::make_unique<HeadlessSession>(std::move(o));
        // Intro() can be null until the scene is up, so it is tested first. The loop gives up
        // after 10 steps without failing, which is why tests of the choice assert
        // IsLoadChoiceDone() themselves.
        for (int i = 0; i < 10 && !(Intro() && Intro()->IsLoadChoiceDone()); ++i) session->game().Step(Game::kFixedStep);
    }
    ~Start() { ResetLogSink(); }
    Mng_Scn_Intro* Intro() { return Mng_Scn_Intro::Instance(); }
    Loader& loader() { return Mng_Game::Instance()->M_loader(); }
    // Gives 0 when no record was loaded, so a new game and a loaded level can share one expected
    // number.
    int LoadedLevel() { return loader().ContainerLoaded() ? Loader::GetGrowBodyLvl(*loader().ContainerLoaded()) : 0; }
};

// A case lists the slots and the level expected to win. For instance, main at 120 and backup at
// 130 must load 130 and set the dragon's skill to 130 as well.
TEST(LoadChoice, PicksTheBetterSlotAndFallsBackOnUnreadableOnes) {
    // This text decodes and parses as an object but is no acceptable record, unlike the "%%%"
    // case, which fails at the Base64 layer.
    const std::string garbageJson = Base64Encode(std::string("{\"versionNumber\":\"1.0.0\",\"numCoin\":-5}"));
    struct Case {
        const char* what;
        std::map<std::string, std::string> slots;
        int expectedLevel;  // 0: new game
        const char* expectedResult;
    };
    const Case cases[] = {
        {"both empty: new game", {}, 0, "Load result : new game!"},
        {"backup ahead", {{Saver::MAIN_SAVE_KEY_HR, Slot(Record(120))}, {Saver::BACKUP_SAVE_KEY_HR, Slot(Record(130))}}, 130,
         "Load result : SecondChoice Container used!"},
        {"equal levels take main", {{Saver::MAIN_SAVE_KEY_HR, Slot(Record(50, 1))}, {Saver::BACKUP_SAVE_KEY_HR, Slot(Record(50, 2))}},
         50, "Load result : SecondChoice Container used!"},
        {"main corrupt", {{Saver::MAIN_SAVE_KEY_HR, garbageJson}, {Saver::BACKUP_SAVE_KEY_HR, Slot(Record(9))}}, 9,
         "Load result : SecondChoice Container used!"},
        {"main not base64", {{Saver::MAIN_SAVE_KEY_HR, "%%%not base64%%%"}, {Saver::BACKUP_SAVE_KEY_HR, Slot(Record(4))}}, 4,
         "Load result : SecondChoice Container used!"},
        {"level 0 never replaces anything", {{Saver::MAIN_SAVE_KEY_HR, Slot(Record(0))}}, 0, "Load result : new game!"},
        // The better slot names a skill the game does not have: that row goes, the record stays the better one.
        {"an unknown skill row is dropped, not the record",
         {{Saver::MAIN_SAVE_KEY_HR, Slot([] { auto r = Record(300, 999); r.skills->push_back({4242, 3}); return r; }())},
          {Saver::BACKUP_SAVE_KEY_HR, Slot(Record(10, 5))}},
         300, "Load result : SecondChoice Container used!"},
    };
    for (const Case& c : cases) {
        // Every case gets a game of its own, torn down at the end of the iteration.
        Start s(c.slots);
        ASSERT_TRUE(s.Intro()->IsLoadChoiceDone()) << c.what;
        EXPECT_EQ(s.Intro()->LoadResultMessage(), c.expectedResult) << c.what;
        EXPECT_EQ(s.LoadedLevel(), c.expectedLevel) << c.what;
        // The skill controller is asked as well as the container, to show that the record was
        // applied and not just held. A new game has the dragon at level 1, not 0.
        EXPECT_EQ(Mng_PlayerSkill::Instance()->Controller().GetCurSkillLvl(SkillName::GrowBody),
                  c.expectedLevel > 0 ? c.expectedLevel : 1)
            << c.what;
        // The prompt depends on the choice too: the first text offers to start the game, the
        // second to start a new one.
        const std::string text = c.expectedLevel > 0 ? "버튼을 눌러 게임을 시작해주세요." : "버튼을 눌러 새 게임을 시작해주세요.";
        EXPECT_EQ(s.Intro()->_txt_Process->text, text) << c.what;
        EXPECT_TRUE(s.Intro()->_screenBtn->interactable) << c.what;
    }
}

// The 777 coins are valid on their own and only the jewel count is not. Finding 0 coins and level
// 1 shows that a refused record leaves none of its parts behind.
TEST(LoadChoice, RefusedRecordLeavesTheWalletUntouched) {
    Start s({{Saver::MAIN_SAVE_KEY_HR, Slot([] { auto r = Record(300, 777); r.numJewel = -1; return r; }())}});
    EXPECT_FALSE(s.loader().IsContainerLoadedExist());
    EXPECT_EQ(UserProperty::Instance()->NumCoin(), 0);
    EXPECT_EQ(Mng_PlayerSkill::Instance()->Controller().GetCurSkillLvl(SkillName::GrowBody), 1);
}

TEST(LoadChoice, UnreadableSlotsAreKeptAsideBeforeANewGame) {
    // Two kinds of unreadable text: the first decodes to JSON with an empty version, the second is
    // no Base64.
    const std::string bad1 = Base64Encode(std::string("{\"versionNumber\":\"\"}"));
    const std::string bad2 = "not base64 at all";
    Start s({{Saver::MAIN_SAVE_KEY_HR, bad1}, {Saver::BACKUP_SAVE_KEY_HR, bad2}});
    EXPECT_EQ(s.Intro()->LoadResultMessage(), "Load result : new game!");
    // The copy is the raw slot text under the slot's own key plus the suffix and a number, with 1
    // for the first one kept.
    EXPECT_EQ(s.prefs->GetString(std::string(Saver::MAIN_SAVE_KEY_HR) + Loader::kKeptAsideSuffix + "1", ""), bad1);
    EXPECT_EQ(s.prefs->GetString(std::string(Saver::BACKUP_SAVE_KEY_HR) + Loader::kKeptAsideSuffix + "1", ""), bad2);
    // Kept durably, not only in the pending writes.
    s.prefs->SimulateCrash();
    // The same read after the simulated crash passes only if the copy had been committed to the
    // store.
    EXPECT_EQ(s.prefs->GetString(std::string(Saver::MAIN_SAVE_KEY_HR) + Loader::kKeptAsideSuffix + "1", ""), bad1);
}

// Each case is a start on hand-made slots: what is loaded, what is adjusted,
// what is kept aside, and that the save check says beforehand what the start does.
TEST(LoadTolerance, OwnersAdjustTheirSliceAndNoRefusedSlotIsLost) {
    using Kind = Loader::SlotVerdict::Kind;
    using testing_save::EveryFieldFilled;
    // Builds a slot from a record that would load as it is, so the edit is the only reason for an
    // adjustment or refusal.
    auto with = [](int level, auto edit) {
        Container_SaveData r = Record(level);
        edit(r);
        return Slot(r);
    };
    std::string damaged = Slot(Record(40));
    // A percent sign is outside the Base64 alphabet, so this one byte spoils the decoding of the
    // whole slot.
    damaged[damaged.size() / 2] = '%';
    // Takes the full record but replaces two fields: skills, so that it loads at level 40, and the
    // collectable pair. The other fields keep their unusual values and must come out of the next
    // save.
    const Container_SaveData newer = [] {
        Container_SaveData r = EveryFieldFilled();
        r.skills = Container_SaveData::Grid2{{20, 40}};
        r.savedHelperCollectable = std::vector<std::int32_t>{0, 0};
        return r;
    }();
    struct Case {
        const char* what;
        std::string main, backup;
        int level;  // loaded GrowBody level, 0: new game
        Kind mainKind;
        bool mainKeptAside;
        // Left null where the verdict and the level say enough; the loop calls it only when it is
        // set.
        std::function<void(const Container_SaveData& next)> check;  // the next save's record
    };
    const Case cases[] = {
        {"coins one above the cap are clamped", with(40, [](auto& r) { r.numCoin = UserProperty::kMaxCoin + 1; }),
         Slot(Record(27)), 40, Kind::Adjusted, false,
         [](const auto& next) { EXPECT_EQ(next.numCoin, UserProperty::kMaxCoin); }},
        {"an empty collectable pair starts afresh", with(40, [](auto& r) { r.savedHelperCollectable->clear(); }),
         with(40, [](auto& r) { r.savedHelperCollectable->clear(); }), 40, Kind::Adjusted, false, nullptr},
        {"an unknown item row is dropped, a negative count raised to 0",
         with(40, [](auto& r) { r.items = Container_SaveData::Grid2{{999, 3}, {1, 2}, {10, -1}}; }), "", 40,
         Kind::Adjusted, false,
         [](const auto&) {
             // Of the rows {999, 3}, {1, 2} and {10, -1}, the first is dropped, the second gives
             // this 2 and the third is raised to 0.
             EXPECT_EQ(Mng_Item::Instance()->Quantity(ItemName::Berserker), 2);
             EXPECT_EQ(Mng_Item::Instance()->Quantity(ItemName::Bster_AutoAttack), 0);
         }},
        {"a skill level above its table is clamped", with(40, [](auto& r) { (*r.skills)[0][1] = 5001; }), "",
         SkillDB::MAX_LVL_GROWBODY, Kind::Adjusted, false, nullptr},
        {"a game as this build writes it loads as it is", Slot(Record(40)), Slot(Record(27)), 40, Kind::Readable,
         false, nullptr},
        {"an unknown skin row is dropped",
         with(40, [](auto& r) { r.skinsThatIHave = Container_SaveData::Grid2{{9999, 3}, {1, 10}}; }), "", 40,
         Kind::Adjusted, false, nullptr},
        {"a wave at the top of int with its boss just killed is bounded",
         with(40, [](auto& r) {
             // A just killed boss moves the start to the next wave, and adding 1 to this value
             // would overflow an int.
             r.curWaveCount = 2147483647;
             r.bossTrial = static_cast<std::int32_t>(BossTrial::JustKilled);
         }),
         "", 40, Kind::Adjusted, false,
         [](const auto&) {
             // The saved wave is first lowered to kMaxSavedWave, and the killed boss then adds the
             // one.
             EXPECT_EQ(Loader::StartWaveOf(*Mng_Game::Instance()->ContainerLoaded()), Loader::kMaxSavedWave + 1);
         }},
        {"a damaged byte in main: the backup is used and main kept aside", damaged, Slot(Record(27)), 27,
         Kind::Refused, true, nullptr},
        {"main refused when applied: the backup is used and main kept aside",
         with(40, [](auto& r) { r.numJewel = -1; }), Slot(Record(27)), 27, Kind::Refused, true, nullptr},
        // Its baby dragon holds 10 pieces of a requirement of 0: the wallet's clamp, said.
        {"the known small player loads, its extra baby pieces clamped", Base64Encode(testing_save::kSmallPlayerText),
         "", 5, Kind::Adjusted, false,
         [](const auto& next) {
             // The small player's text has this single achievement, which must pass through load
             // and save unchanged.
             EXPECT_EQ(next.achvmntList, std::vector<std::string>{"1,0,0"});
             EXPECT_EQ(next.diceResultPool_soulpieceMC, (std::deque<float>{0.5f, 0.25f}));
         }},
        {"a newer build's fields without an owner here survive the next save", Slot(newer), "", 40, Kind::Adjusted,
         false,
         [&](const auto& next) {
             // Compared with the source record and not with literals, so these checks follow any
             // change to EveryFieldFilled().
             EXPECT_EQ(next.usedCouponNumbers, newer.usedCouponNumbers);
             EXPECT_EQ(next.achvmntList, newer.achvmntList);
             EXPECT_EQ(next.diceResultPool_soulpieceMC, newer.diceResultPool_soulpieceMC);
             EXPECT_TRUE(next.isFBLiked && next.isFBShared);
             EXPECT_EQ(next.pvp_numBattle, 100);
             EXPECT_EQ(next.pvp_lastOpponentRank, 321);
             EXPECT_EQ(next.accumlatedClickCount, 0);
             EXPECT_FALSE(next.dungeonVisitLogs.has_value());
             // The story comes back through its keeper, rows it has no dungeon for included.
             auto flagsOf = [&](std::int32_t dungeon) {
                 // A row holds the dungeon number and then its flags; -1 marks a row that is gone,
                 // which no expected value equals.
                 for (const auto& row : *next.dungeonStoryInfo)
                     if (row[0] == dungeon) return row[1];
                 return -1;
             };
             // The expected numbers come from the rows {2, 5} and {3, 1} in EveryFieldFilled().
             EXPECT_EQ(flagsOf(2), 5);
             EXPECT_EQ(flagsOf(3), 1);
             // at() throws on a lost key, whereas operator[] would insert false and let this check
             // pass.
             EXPECT_EQ(next.dyingStoryInfos->at(-4), false);
             EXPECT_EQ(next.dyingStoryInfos->at(45), true);
             EXPECT_TRUE(next.hasMetSkeletonDragonBefore && next.hasKilledSkeletonDragonBefore &&
                         next.hasHitDarkLadyBefore);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> slots{{Saver::MAIN_SAVE_KEY_HR, c.main}};
        // An empty backup means the key is not written at all, so the start sees a missing slot.
        if (!c.backup.empty()) slots[Saver::BACKUP_SAVE_KEY_HR] = c.backup;
        Start s(slots);
        ASSERT_TRUE(s.Intro()->IsLoadChoiceDone());
        // The verdict is drawn from the text alone, so asking for it after the start gives the
        // same answer as before.
        const Loader::SlotVerdict verdict = Loader::CheckSlotText(c.main);
        // The first adjustment is added to the failure message only if there is one, because
        // indexing an empty list is undefined.
        EXPECT_EQ(verdict.kind, c.mainKind) << verdict.reason << (verdict.adjustments.empty() ? "" : verdict.adjustments[0]);
        // Adjustments are listed exactly when the kind is Adjusted; a readable or refused slot has
        // none.
        EXPECT_EQ(verdict.adjustments.empty(), c.mainKind != Kind::Adjusted);
        EXPECT_EQ(s.LoadedLevel(), c.level);
        const std::string aside = std::string(Saver::MAIN_SAVE_KEY_HR) + Loader::kKeptAsideSuffix + "1";
        // A refused main slot must be kept byte for byte. In the other cases the key is absent and
        // reads as the empty default.
        EXPECT_EQ(s.prefs->GetString(aside, ""), c.mainKeptAside ? c.main : "");
        // UpdateContainer() gathers the record the next save would write, which shows what
        // survived the load without needing a save to be allowed.
        if (c.check) c.check(Mng_Game::Instance()->M_saver().UpdateContainer());
    }
}

// The save check and the start agree on every text, the fuzzers' seeds and
// damaged copies of them included: what the check reads is what the start loads.
TEST(LoadTolerance, TheSaveCheckSaysWhatTheNextStartDoes) {
    // The texts range from full records through a level 0 record to undecodable input and an empty
    // JSON object.
    std::vector<std::string> texts = {Base64Encode(testing_save::kSmallPlayerText),
                                      Slot(testing_save::EveryFieldFilled()), Slot(Record(3)), Slot(Record(0)),
                                      "%%%", Base64Encode(std::string("{}"))};
    const std::string base(testing_save::kSmallPlayerText);
    // Cuts the JSON before encoding it, so Base64 still decodes and the parser is what meets the
    // sudden end. The last cut removes only the closing brace.
    for (std::size_t cut : {base.size() / 3, base.size() / 2, base.size() - 1})
        texts.push_back(Base64Encode(base.substr(0, cut)));
    // Spreads single-character damage over the whole text in strides of a ninth of its length. The
    // first hit, at index 7, turns "versionNumber" into "versi1nNumber".
    for (std::size_t at = 7; at < base.size(); at += base.size() / 9) {
        std::string flipped = base;
        // A '1' becomes '-' and anything else becomes '1', so the character always changes.
        flipped[at] = flipped[at] == '1' ? '-' : '1';
        texts.push_back(Base64Encode(flipped));
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(Base64Decode(text));
        Start s({{Saver::MAIN_SAVE_KEY_HR, text}});
        const Loader::SlotVerdict verdict = Loader::CheckSlotText(text);
        // Only these two kinds promise a load; any other kind has to match a start without a
        // record.
        const bool loads = verdict.kind == Loader::SlotVerdict::Kind::Readable ||
                           verdict.kind == Loader::SlotVerdict::Kind::Adjusted;
        EXPECT_EQ(s.loader().IsContainerLoadedExist(), loads) << verdict.reason;
        if (loads) {
            EXPECT_EQ(s.LoadedLevel(), verdict.growBodyLevel);
        }
        const std::string aside = std::string(Saver::MAIN_SAVE_KEY_HR) + Loader::kKeptAsideSuffix + "1";
        // Tests both directions at once: a text that does not load must have been kept aside, and
        // one that loads must not.
        EXPECT_EQ(s.prefs->GetString(aside, "") == text, !loads);
    }
}

// With all places taken, a newly refused text goes in last, the others move down by one and number
// 1 is lost.
TEST(LoadTolerance, KeptCopiesAreBoundedTheOldestGoesAndNoTextTwice) {
    auto asideKey = [](int i) { return std::string(Saver::MAIN_SAVE_KEY_HR) + Loader::kKeptAsideSuffix + std::to_string(i); };
    std::map<std::string, std::string> slots{{Saver::MAIN_SAVE_KEY_HR, "not base64 #new"}};
    // Fills places 1 to kMaxKeptAside with distinct texts, so each can be recognised after the
    // move.
    for (int i = 1; i <= Loader::kMaxKeptAside; ++i) slots[asideKey(i)] = "not base64 #" + std::to_string(i);
    Start full(slots);
    // Place i now holds what was in place i + 1, so place 1 reads "not base64 #2".
    for (int i = 1; i < Loader::kMaxKeptAside; ++i)
        EXPECT_EQ(full.prefs->GetString(asideKey(i), ""), "not base64 #" + std::to_string(i + 1));
    EXPECT_EQ(full.prefs->GetString(asideKey(Loader::kMaxKeptAside), ""), "not base64 #new");

    slots[asideKey(3)] = "not base64 #new";  // already kept: nothing moves
    Start again(slots);
    // The expected values come from the edited map, so place 3 must still hold "#new" and the last
    // place its old text.
    for (int i = 1; i <= Loader::kMaxKeptAside; ++i) EXPECT_EQ(again.prefs->GetString(asideKey(i), ""), slots[asideKey(i)]);
}

TEST(LoadChoice, CustomerServiceMarkerIsClearedAfterItsReply) {
    Start s({{Saver::CUSTOMER_SUPPORT_DOC_ID_KEY, "doc-123"}, {Saver::MAIN_SAVE_KEY_HR, Slot(Record(12))}});
    // The default "x" would come back for a missing key, so an empty result means the marker is
    // stored as empty text and not removed.
    EXPECT_EQ(s.prefs->GetString(Saver::CUSTOMER_SUPPORT_DOC_ID_KEY, "x"), "");
    EXPECT_EQ(s.LoadedLevel(), 12);  // the document failed, so the local slots decide
}

TEST(LoadChoice, ADocumentIsStoredAsBackupOnlyOnceApplied) {
    Start s({});
    const std::string json = SaveDataJsonUtility::ToJson(Record(33));
    Loader::ContainerPrepareResult bad;
    // Pairs the parse result with its source text, as AssignContainerToGame needs both: the record
    // to apply and the text to store.
    bad.WriteResult(s.loader().DeserializeJsonData(std::string("{\"junk\":1}")), std::string("{\"junk\":1}"));
    EXPECT_FALSE(s.loader().AssignContainerToGame(bad, true));
    // The second argument is true in both calls, so only the failed apply explains why no backup
    // was written.
    EXPECT_FALSE(s.prefs->HasKey(Saver::BACKUP_SAVE_KEY_HR));
    Loader::ContainerPrepareResult good;
    good.WriteResult(s.loader().DeserializeJsonData(json), json);
    EXPECT_TRUE(s.loader().AssignContainerToGame(good, true));
    // The backup holds the document's own text in Base64, not a record written out anew.
    EXPECT_EQ(Base64Decode(s.prefs->GetString(Saver::BACKUP_SAVE_KEY_HR, "")), json);
}

TEST(IntroScene, TransferredDeviceCannotStart) {
    Start s({{Mng_Game::DEVICE_TRANSFERRED, "true"}, {Saver::MAIN_SAVE_KEY_HR, Slot(Record(12))}});
    // Steps well past the point where a normal start has chosen, so a late load of the valid main
    // slot would show up.
    for (int i = 0; i < 40; ++i) s.session->game().Step(Game::kFixedStep);
    EXPECT_EQ(s.Intro()->_txt_Process->text,
              "기기 변경이 완료된 기기입니다.\n새로운 기기에서 동일 아이디로 로그인해주세요.");
    EXPECT_FALSE(s.Intro()->_screenBtn->interactable);
    EXPECT_FALSE(s.loader().IsContainerLoadedExist());
}

TEST(IntroScene, TermsAreAskedOnceAndARecordThatAgreedGoesStraightIn) {
    // The first pass has to stop at the agreement panel; the second, whose record has already
    // agreed, must enter without it.
    for (bool agreed : {false, true}) {
        auto r = Record(5);
        r.isTermAgreed = agreed;
        Start s({{Saver::MAIN_SAVE_KEY_HR, Slot(r)}});
        Game& game = s.session->game();
        s.Intro()->OnPressed_Screen();
        if (!agreed) {
            ASSERT_TRUE(s.Intro()->userAgreements->ActiveSelf());
            // One step would be enough to show a scene change that did not wait for the button.
            game.Step(Game::kFixedStep);
            EXPECT_EQ(game.ActiveSceneName(), "Intro");  // waits for the agreement
            s.Intro()->OnPreesed_BtnAgree();
        }
        for (int i = 0; i < 10 && game.ActiveSceneName() != "Playground"; ++i) game.Step(Game::kFixedStep);
        EXPECT_EQ(game.ActiveSceneName(), "Playground") << agreed;
        // Holds in both passes, whether the agreement came from the button or from the record.
        EXPECT_TRUE(Mng_Game::Instance()->IsTermAgreed);
    }
}

// Writes a text the dialect cannot carry into every save.
struct Saboteur : IObserver<Container_SaveData> {
    // The value contains quotes and a comma. Written unescaped, it would end the version string
    // early and begin another one.
    void OnNotify(Container_SaveData& r, ObservableState) override { r.versionNumber = "1\",\"x"; }
};

// First proves that an ordinary save reads back, then repeats the same call with a spoiled record
// and expects the earlier slot text to stay.
TEST(SaverTest, SavesRoundTripAndABadRecordNeverReplacesTheSlot) {
    Start s({{Saver::MAIN_SAVE_KEY_HR, Slot(Record(8, 4321))}});
    Game& game = s.session->game();
    s.Intro()->OnPressed_Screen();
    for (int i = 0; i < 20 && game.ActiveSceneName() != "Playground"; ++i) s.session->StepFrame();
    s.session->Play(1);
    Saver& saver = Mng_Game::Instance()->M_saver();
    // Asserted first, as a state in which saving is refused would make the rest of the test
    // meaningless.
    ASSERT_FALSE(saver.IsDangerousSave());
    UserProperty::Instance()->AddCoin(1000);
    ASSERT_TRUE(saver.SaveLocal(Saver::BACKUP_SAVE_KEY_HR, true));
    auto back = LoadDataJsonUtility::FromJson(Base64Decode(s.prefs->GetString(Saver::BACKUP_SAVE_KEY_HR, "")));
    ASSERT_TRUE(back);
    // 4321 loaded plus 1000 added makes 5321; play may have earned more before the save, so this
    // is a lower bound.
    EXPECT_GE(back->numCoin, 5321);
    EXPECT_EQ(Loader::GetGrowBodyLvl(*back), 8);
    EXPECT_EQ(back->curWaveCount, 7);

    const std::string before = s.prefs->GetString(Saver::BACKUP_SAVE_KEY_HR, "");
    Saboteur saboteur;
    // Registered only after the good save. From here on, each record gathered for a save passes
    // through the saboteur.
    ObserverLocator::Instance().Save_Load_RequestMonitor().RegisterAsObserver(&saboteur);
    // The same key and flag as in the successful call, so the spoiled version string is the only
    // new element.
    EXPECT_FALSE(saver.SaveLocal(Saver::BACKUP_SAVE_KEY_HR, true));
    EXPECT_EQ(s.prefs->GetString(Saver::BACKUP_SAVE_KEY_HR, ""), before);
}

// Each refusal holds on its own: with every other condition met, the one that
// fails still keeps the slot empty.
TEST(SaverTest, EveryRefusalStopsTheSaveOnItsOwn) {
    // An empty store gives a new game at level 1 with no tutorial goal done, so the conditions can
    // be met one at a time.
    Start s({});
    Saver& saver = Mng_Game::Instance()->M_saver();
    EXPECT_TRUE(saver.IsDangerousSave());  // the intro
    EXPECT_FALSE(saver.SaveLocal(Saver::MAIN_SAVE_KEY_HR, true));
    s.Intro()->OnPressed_Screen();
    Game& game = s.session->game();
    // A new game has no earlier agreement and stops at the panel. Intro() is asked again after the
    // press, as the pointer may no longer be there.
    if (s.Intro() && s.Intro()->userAgreements && s.Intro()->userAgreements->ActiveSelf()) s.Intro()->OnPreesed_BtnAgree();
    for (int i = 0; i < 20 && game.ActiveSceneName() != "Playground"; ++i) s.session->StepFrame();
    ASSERT_EQ(game.ActiveSceneName(), "Playground");
    SkillController& skills = Mng_PlayerSkill::Instance()->Controller();
    Mng_Tutorial& tut = *Mng_Tutorial::Instance();

    // A new dragon at level 1 may not save yet.
    EXPECT_FALSE(saver.SaveLocal(Saver::MAIN_SAVE_KEY_HR, true));
    // Grown without the tutorial hearing of it: level two is not reached in its eyes.
    skills.UpdateSkillLvl_N_Sync(SkillName::GrowBody, 3);
    // Setting the level directly does not complete the goal, which separates the two conditions.
    ASSERT_FALSE(tut.IsTutCompleted(Tut_Goal::BeLevelTwo));
    EXPECT_FALSE(saver.SaveLocal(Saver::MAIN_SAVE_KEY_HR, true));
    // The tutorial's goal reached, but the dragon back at level 1.
    tut.MarkTutCompletion(Tut_Goal::BeLevelTwo);
    skills.UpdateSkillLvl_N_Sync(SkillName::GrowBody, 1);
    EXPECT_FALSE(saver.SaveLocal(Saver::MAIN_SAVE_KEY_HR, true));
    // Checked after all the refusals together: none of them wrote the key, and the next line shows
    // that none was counted as accepted.
    EXPECT_FALSE(s.prefs->HasKey(Saver::MAIN_SAVE_KEY_HR));
    EXPECT_EQ(saver.LocalSavesAccepted(), 0);

    // Both met: the same call saves.
    skills.UpdateSkillLvl_N_Sync(SkillName::GrowBody, 3);
    EXPECT_FALSE(saver.IsDangerousSave());
    EXPECT_TRUE(saver.SaveLocal(Saver::MAIN_SAVE_KEY_HR, true));
    EXPECT_TRUE(s.prefs->HasKey(Saver::MAIN_SAVE_KEY_HR));
}

// Level 59 without the flag fails on the level alone, and level 80 with it on the flag alone, so
// each refusal is seen separately.
TEST(SaverTest, CloudSaveBelowLevelSixtyOrForAFlaggedPlayerStillCallsBack) {
    for (bool flagged : {false, true}) {
        auto r = Record(flagged ? 80 : 59);
        r.isSheHackedBefore = flagged;
        Start s({{Saver::MAIN_SAVE_KEY_HR, Slot(r)}});
        Game& game = s.session->game();
        s.Intro()->OnPressed_Screen();
        for (int i = 0; i < 20 && game.ActiveSceneName() != "Playground"; ++i) s.session->StepFrame();
        Saver& saver = Mng_Game::Instance()->M_saver();
        int called = 0;
        EXPECT_FALSE(saver.RequestAzureCloudSave([&] { ++called; }));
        // The callback has already run, exactly once, when the refused request returns; a caller
        // waiting for it is not left hanging.
        EXPECT_EQ(called, 1);
        // The device-change save shares these refusals and names the one it met.
        std::vector<Saver::DCSaveResult> results;
        EXPECT_FALSE(saver.RequestAzureDCSave([&](Saver::DCSaveResult result) { results.push_back(result); }));
        // Comparing whole vectors checks the number of calls together with the reason given.
        EXPECT_EQ(results, std::vector<Saver::DCSaveResult>{flagged ? Saver::DCSaveResult::Fail_Cheater
                                                                    : Saver::DCSaveResult::Fail_DangerousSave})
            << flagged;
    }
}

TEST(SaverTest, ArenaRecordsRoundTripAndGarbageReadsAsNone) {
    Start s({});
    // 25 results go in, and exactly kMaxPvpRecords are expected back.
    std::vector<BattleResult> list(25);
    // Even entries win and odd ones lose, so neighbouring records differ and a shift by one would
    // be noticed at the front.
    for (std::size_t i = 0; i < list.size(); ++i) list[i].didWin = i % 2 == 0;
    s.Intro()->OnPressed_Screen();
    Game& game = s.session->game();
    if (s.Intro() && s.Intro()->userAgreements->ActiveSelf()) s.Intro()->OnPreesed_BtnAgree();
    for (int i = 0; i < 20 && game.ActiveSceneName() != "Playground"; ++i) s.session->StepFrame();
    ASSERT_TRUE(s.session->PlayThroughEpisodes());
    // Level 3 here and the tutorial call below meet the two conditions a new game needs before it
    // may save.
    Mng_PlayerSkill::Instance()->Controller().UpdateSkillLvl_N_Sync(SkillName::GrowBody, 3);
    Mng_Tutorial::Instance()->OnBeingLevelTwo();  // as the upgrade button tells it
    Mng_Game::Instance()->M_saver().SavePvpRecord(list);
    Loader& loader = Mng_Game::Instance()->M_loader();
    loader.LoadPvpRecord();
    // Asserted because the next lines dereference the optional.
    ASSERT_TRUE(loader.loadedPvpRecord.has_value());
    ASSERT_EQ(loader.loadedPvpRecord->size(), Saver::kMaxPvpRecords);
    EXPECT_EQ((*loader.loadedPvpRecord)[0], list[0]);
    // The Base64 is valid, so it is the record decoder that must reject the bytes. The escape \x02
    // ends before the 'g', which is no hex digit.
    s.prefs->SetString(Saver::PVP_RECORD_KEY, Base64Encode(std::string("\x01\x02garbage")));
    loader.LoadPvpRecord();
    // The list from the earlier successful load is dropped as well; keeping it would pass old
    // records off as the stored ones.
    EXPECT_FALSE(loader.loadedPvpRecord.has_value());
}

TEST(SaverTest, Base64EdgeCases) {
    // No input stays no output, while an empty text gives a set but empty result on the next line.
    EXPECT_EQ(Saver::Base64Encode(std::nullopt), std::nullopt);
    EXPECT_EQ(Saver::Base64Encode(std::string_view{}), std::string());
    EXPECT_EQ(Loader::Base64Decode(""), "");
    // Undecodable text also gives an empty string, so a caller cannot tell it from an empty slot
    // by the result.
    EXPECT_EQ(Loader::Base64Decode("@@@@"), "");
}

// Plays a game, takes the text it saved and starts a second game from it, which must agree in
// level, coins and starting wave.
TEST(SaveRestartLoad, AGameResumesWhereItWasSaved) {
    HeadlessSession::Options o;
    auto store = MakeMemoryPrefStore();
    MemoryPrefStore* prefs = store.get();
    o.prefs = std::move(store);
    o.overrides.levels = {{SkillName::GrowBody, 4}};
    o.player.tapsPerSecond = 3;
    HeadlessSession first(std::move(o));
    first.Play(300);
    first.PauseApp();
    const std::string main = prefs->GetString(Saver::MAIN_SAVE_KEY_HR, "");
    ASSERT_FALSE(main.empty());
    auto saved = LoadDataJsonUtility::FromJson(Base64Decode(main));
    ASSERT_TRUE(saved);
    // What the game writes has the reference layout, key for key.
    auto topKeys = [](std::string_view text) {
        std::vector<std::string> keys;
        // The regex iterators refer to this string's characters, so it needs a name that lives as
        // long as the loop.
        const std::string t(text);
        // Matches names of letters and underscores that a colon follows, so row keys with digits
        // such as "r_0" are left out. Nesting is not tracked: a lettered key inside an inner
        // object would be counted too.
        static const std::regex key("\"([A-Za-z][A-Za-z_]*)\":");
        for (auto it = std::sregex_iterator(t.begin(), t.end(), key); it != std::sregex_iterator(); ++it)
            if ((*it)[1].str().rfind("r_", 0) != 0) keys.push_back((*it)[1].str());
        return keys;
    };
    // The vectors keep the order of appearance, so a moved key fails as surely as a missing one.
    EXPECT_EQ(topKeys(Base64Decode(main)), topKeys(testing_save::kSmallPlayerText));
    const auto summaryBefore = first.Summarize();

    Start second({{Saver::MAIN_SAVE_KEY_HR, main}, {Saver::BACKUP_SAVE_KEY_HR, prefs->GetString(Saver::BACKUP_SAVE_KEY_HR, "")}});
    EXPECT_EQ(second.LoadedLevel(), 4);
    // Compared before any play, since coins earned in the second game would break the equality.
    EXPECT_EQ(UserProperty::Instance()->NumCoin(), saved->numCoin);
    second.session->Play(5);
    auto s = second.session->Summarize();
    EXPECT_TRUE(s.resumed);
    EXPECT_EQ(s.startWave, Loader::StartWaveOf(*saved));
    EXPECT_EQ(s.scene, "Playground");
    // Allows one wave less than before, as the resumed game starts from the saved wave and has
    // played only briefly.
    EXPECT_GE(s.wave, summaryBefore.wave - 1);
    EXPECT_EQ(s.growbodyLevel, 4);
}

// The pet taken along is shown again at start, with its sockets acting, and
// the next save carries it.
TEST(SaveRestartLoad, TheSavedPetComesBackWithItsSockets) {
    Container_SaveData r = Record(20);
    r.curPetSkin = static_cast<std::int32_t>(CharSkinName::Pet_Job_Holmes);  // Eye of Holmes, more items
    Start start({{Saver::MAIN_SAVE_KEY_HR, Slot(r)}});
    start.session->Play(1);
    Pet* pet = Pet::Instance();
    // Asserted, not just expected, since the pet is dereferenced below.
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->GetPetSkinCode(), r.curPetSkin);
    ASSERT_NE(pet->GetSocketHandlerIfInited(), nullptr);
    EXPECT_TRUE(Player::Instance()->IsUnderEyeOfHomesByPet);
    Container_SaveData next;
    // Asks the player directly for its part of a save, so the check does not depend on whether
    // saving is allowed at level 20.
    Player::Instance()->OnNotify(next, ObservableState::SaveRequest);
    EXPECT_EQ(next.curPetSkin, r.curPetSkin);
}

// A saved pet this build does not know (a dragon's number, or one from a
// newer table) leaves the dragon without a pet, and the next save says so.
TEST(SaveRestartLoad, AnUnknownSavedPetIsIgnored) {
    // The first code is a known skin that is not a pet, the second is in no table; both must end
    // the same way.
    for (std::int32_t code : {static_cast<std::int32_t>(CharSkinName::Dra_Red), 99999}) {
        SCOPED_TRACE(code);
        Container_SaveData r = Record(20);
        r.curPetSkin = code;
        Start start({{Saver::MAIN_SAVE_KEY_HR, Slot(r)}});
        start.session->Play(1);
        // The pet object exists even when no pet is worn; code 0 is what marks that state.
        ASSERT_NE(Pet::Instance(), nullptr);
        EXPECT_EQ(Pet::Instance()->GetPetSkinCode(), 0);
        Container_SaveData next;
        Player::Instance()->OnNotify(next, ObservableState::SaveRequest);
        EXPECT_EQ(next.curPetSkin, 0);
    }
}

}  // namespace
}  // namespace ew
