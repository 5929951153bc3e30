#include <gtest/gtest.h>

#include <vector>

#include "platform/SmallVector.h"

namespace ew {
namespace {

// Lists shorter than, as long as and longer than the in-place room behave as
// one list: same values in the same order, through copies, erases and reuse.
TEST(SmallVectorTest, ListsOfEveryLengthKeepTheirValuesInOrder) {
    for (int n : {0, 1, 3, 4, 5, 9, 40}) {
        SmallVector<int, 4> v;
        std::vector<int> want;
        for (int i = 0; i < n; ++i) {
            v.push_back(i * 7);
            want.push_back(i * 7);
        }
        ASSERT_EQ(v.size(), want.size()) << n;
        EXPECT_EQ(std::vector<int>(v.begin(), v.end()), want) << n;

        SmallVector<int, 4> copy = v;
        EXPECT_TRUE(copy == v) << n;
        copy.push_back(-1);
        EXPECT_FALSE(copy == v) << n;
        EXPECT_EQ(copy.back(), -1) << n;
        copy.pop_back();
        EXPECT_TRUE(copy == v) << n;

        if (n > 2) {  // the middle one goes, the rest keep their order
            v.erase(v.begin() + 1);
            want.erase(want.begin() + 1);
            EXPECT_EQ(std::vector<int>(v.begin(), v.end()), want) << n;
        }

        // Cleared, it is an empty list again, ready for a short or a long one.
        v.clear();
        EXPECT_TRUE(v.empty()) << n;
        for (int i = 0; i < 6; ++i) v.push_back(100 + i);
        EXPECT_EQ(std::vector<int>(v.begin(), v.end()), (std::vector<int>{100, 101, 102, 103, 104, 105})) << n;

        SmallVector<int, 4> fromVector;
        fromVector = want;
        EXPECT_EQ(std::vector<int>(fromVector.begin(), fromVector.end()), want) << n;
    }
}

TEST(SmallVectorTest, AssignedOverItselfAndFromALongerListStaysWhole) {
    SmallVector<int, 2> v{1, 2, 3};
    const SmallVector<int, 2>& same = v;
    v = same;
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), (std::vector<int>{1, 2, 3}));
    v = {9};
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), (std::vector<int>{9}));
    v.erase(v.begin(), v.end());
    EXPECT_TRUE(v.empty());
}

}  // namespace
}  // namespace ew
