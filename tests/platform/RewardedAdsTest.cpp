/*
 * Steps a simulated rewarded-ad player through hand-fed time and checks what its listener and
 * presenter are told. A run loads, polls past the load time, shows, then lets the video play out
 * or skips it. The clock is passed by reference from one polling stretch to the next, so time
 * carries on instead of restarting. The second test repeats that cycle to count how many loads
 * find a video.
 */
#include "platform/RewardedAds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ew {
namespace {

struct Recorder : RewardedAds::Listener {
    std::vector<std::string> heard;
    void OnVideoLoaded() override { heard.push_back("loaded"); }
    void OnVideoFailedToLoad(const std::string&) override { heard.push_back("no fill"); }
    void OnVideoEnded(RewardedAds::VideoEnd end) override {
        heard.push_back(end == RewardedAds::VideoEnd::Finished ? "finished" : end == RewardedAds::VideoEnd::Skipped ? "skipped" : "failed");
    }
};

struct Presenter : VideoPresenter {
    int begun = 0, ended = 0;
    void Begin(SimulatedRewardedAds&) override { ++begun; }
    void End(SimulatedRewardedAds&) override { ++ended; }
};

// Polls every 1/40 s for `seconds`, from `t` on.
void PollFor(SimulatedRewardedAds& ads, double& t, double seconds) {
    // The end is exclusive and t keeps its last value, so the next call starts at a time not yet
    // polled.
    for (double end = t + seconds; t < end; t += 0.025) ads.Poll(t);
}

TEST(SimulatedRewardedAds, AVideoEndsOnceWatchedOrSkippedAndReportsOnlyInsidePoll) {
    auto presenter = std::make_shared<Presenter>();
    SimulatedRewardedAds ads("A", {1.0, 1.0, 15.0}, 7);
    ads.SetPresenter(presenter);
    Recorder r;
    ads.SetListener(&r);
    double t = 0;
    EXPECT_FALSE(ads.Show()) << "nothing is ready before a load";
    ads.Load("unit");
    EXPECT_TRUE(r.heard.empty());
    PollFor(ads, t, 1.1);
    ASSERT_EQ(r.heard, std::vector<std::string>{"loaded"});
    ASSERT_TRUE(ads.Show());
    EXPECT_FALSE(ads.Show()) << "one video plays at a time";
    ads.Load("unit");
    EXPECT_FALSE(ads.IsLoading()) << "no load while a video plays";
    // The video lasts 15 seconds, so 14.5 leaves it running and the further second carries it past
    // its end.
    PollFor(ads, t, 14.5);
    EXPECT_EQ(r.heard.size(), 1u);
    EXPECT_GT(ads.SecondsLeft(), 0);
    PollFor(ads, t, 1);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"loaded", "finished"}));
    PollFor(ads, t, 30);
    EXPECT_EQ(r.heard.size(), 2u);

    ads.Load("unit");
    PollFor(ads, t, 1.1);
    ASSERT_TRUE(ads.Show());
    ads.Skip();
    ads.Skip();
    // Still loaded, finished, loaded: the skip is held back until the next poll, and skipping
    // twice yields one report.
    EXPECT_EQ(r.heard.size(), 3u);
    PollFor(ads, t, 20);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"loaded", "finished", "loaded", "skipped"}));
    EXPECT_EQ(presenter->begun, 2);
    EXPECT_EQ(presenter->ended, 2);
}

TEST(SimulatedRewardedAds, TheFillRateDecidesHowManyLoadsFindAVideoFromItsOwnSeed) {
    struct Case {
        double fill;
        int lo, hi;
    };
    // At a rate of 0.5, 200 loads should fill about 100 times; 70 to 130 leaves room for chance,
    // while 0 and 1 must be exact.
    for (const Case& c : {Case{0.0, 0, 0}, Case{1.0, 200, 200}, Case{0.5, 70, 130}}) {
        auto count = [&](std::uint64_t seed) {
            SimulatedRewardedAds ads("B", {c.fill, 0.5, 1.0}, seed);
            Recorder r;
            ads.SetListener(&r);
            double t = 0;
            int filled = 0;
            for (int i = 0; i < 200; ++i) {
                ads.Load("unit");
                PollFor(ads, t, 0.6);
                if (ads.IsReady()) {
                    ++filled;
                    ads.Show();
                    ads.Skip();
                    // The skip is only reported by a poll, so this closes the round before the
                    // next load.
                    PollFor(ads, t, 0.1);
                }
            }
            return filled;
        };
        const int filled = count(3);
        EXPECT_GE(filled, c.lo) << c.fill;
        EXPECT_LE(filled, c.hi) << c.fill;
        EXPECT_EQ(count(3), filled) << "the same seed finds the same videos";
    }
    EXPECT_NE(RewardedAdsSeed(1, AdNetwork::A), RewardedAdsSeed(1, AdNetwork::B));
}

}  // namespace
}  // namespace ew
