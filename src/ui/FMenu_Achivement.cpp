/*
 * Builds the achievements panel and scrolls its cards by whole rows. MakePrefab makes one card for
 * each shipped definition, hands the parts of its face to an AchievementDrawer and collects the
 * drawers in _cards. A card's index there gives its row and column, and PlaceCards shows the rows
 * of the window that starts at _firstRow. ScrollRows moves that window within its limits, and
 * ShowCard uses it to bring a given card into view.
 */
#include "ui/FMenu_Achivement.h"

#include <algorithm>

#include "achievements/AchievementCards.h"
#include "achievements/AchievementDrawer.h"
#include "core/GameRequests.h"
#include "platform/UI.h"
#include "ui/Btn_Galaxy.h"
#include "ui/FloatMenuFrame.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Vec2 kPanelSize{1120, 556};
constexpr float kTitleBar = 64;
constexpr Vec2 kCard{516, 146};
constexpr float kRowStep = 156;
constexpr float kColStep = 528;
constexpr float kLeft = 18;
constexpr float kTopGap = 14;
constexpr int kMaxStars = 6;
constexpr Color kCardBg{236, 228, 214, 255};
constexpr Color kTitle{196, 84, 40, 255};
constexpr Color kStar{245, 178, 36, 255};
constexpr Color kStarEmpty{206, 196, 182, 255};
constexpr Color kBarBg{204, 194, 182, 255};
constexpr Color kBarFill{255, 158, 48, 255};
constexpr Color kReward{64, 150, 120, 255};
constexpr Color kScrollBtn{110, 96, 80, 255};

// Turns a spot measured from the card's top left corner into an anchor, whose y runs upward. On
// the 516 by 146 card, (258, 73) becomes {0.5, 0.5}.
Vec2 InCard(float x, float yFromTop) { return {x / kCard.x, 1 - yFromTop / kCard.y}; }

// The stars a card can earn: its top level's worth.
int StarsOf(const AchievementCardDef& def) {
    // Whole stars only: a top level of 10 at 4 levels per star gives 2. The max keeps a zero
    // lvlsPerStar from dividing by zero, and 40 levels at 5 per star would be 8 but is held to 6.
    return std::clamp(MaxAchvmntLvl(def.rule) / std::max(1, def.lvlsPerStar), 0, kMaxStars);
}

// One card's face, with a slot for each star it can earn; the drawer fills it in.
AchievementDrawer::Config BuildFace(GameObject& card, int stars) {
    AchievementDrawer::Config parts;
    auto& bg = card.AddComponent<UIImage>();
    bg.color = kCardBg;
    bg.cornerRadius = 16;
    auto& title = uibuild::Text(card, "TxtTitle", "", 26, InCard(150, 26), {270, 36}, kTitle);
    title.alignment = UIText::Align::MiddleLeft;
    parts.awardedTitle._txt_title = &title;
    for (int i = 0; i < stars; ++i) {
        // Stars are lined up on the right: the last one sits at x = 462 whatever their number. Six
        // start at 312, four start at 312 + 30 * 2 = 372.
        const Vec2 at = InCard(312 + 30.0f * static_cast<float>(i + kMaxStars - stars), 26);
        uibuild::Text(card, "StarSlot" + std::to_string(i), "☆", 26, at, {30, 32}, kStarEmpty);
        auto& star = uibuild::Text(card, "Star" + std::to_string(i), "★", 26, at, {30, 32}, kStar);
        // Only the filled star is handed over. The outline at the same spot stays, and is what
        // remains when the filled one is off.
        parts.go_stars.push_back(&star.gameObject());
    }
    auto& goal = uibuild::Text(card, "TxtGoal", "", 22, InCard(180, 66), {330, 32}, floatmenu::kInk);
    goal.alignment = UIText::Align::MiddleLeft;
    parts.txt_goal = &goal;
    auto& barBg = uibuild::Image(card, "SliderBg", kBarBg, InCard(180, 108), {330, 30});
    barBg.cornerRadius = 15;
    // The same box as its background, so the part the horizontal fill leaves out shows the
    // background's colour.
    auto& bar = uibuild::Image(card, "SliderProgress", kBarFill, InCard(180, 108), {330, 30});
    bar.cornerRadius = 15;
    bar.fillMethod = UIImage::FillMethod::Horizontal;
    parts.slider_progress = &bar;
    auto& progress = uibuild::Text(card, "TxtSlider", "", 20, InCard(180, 108), {320, 30}, floatmenu::kInk);
    parts.txt_slider = &progress;

    uibuild::Text(card, "TxtRewardLabel", "보상", 18, InCard(432, 62), {140, 24}, floatmenu::kQuiet);
    auto reward = uibuild::Button(card, "BtnReward", "", InCard(432, 104), {140, 56}, kReward, 26);
    auto& icon = uibuild::Image(reward.button->gameObject(), "Icon", Color::White(), {0.28f, 0.5f}, {34, 34});
    icon.sprite = "icon_jewel";
    // Moves the caption right to make room for the jewel: on the button's 140 width the icon is
    // centred at about 39 and the caption at about 90.
    reward.caption->SetAnchor({0.64f, 0.5f});
    reward.caption->sizeDelta = {80, 48};
    reward.caption->outline = true;
    parts.btn_reward = reward.button;
    parts.txt_rewardRemain = reward.caption;
    return parts;
}
}  // namespace

Prefab FMenu_Achivement::MakePrefab() {
    return {"FMenu_Achivement", [](GameObject& root) {
                auto frame = floatmenu::Build(root, "업적", kPanelSize);
                GameObject& panel = *frame.panel;
                auto& content = uibuild::Child(panel, "Content");
                content.AddComponent<UIElement>().StretchToParent();
                auto& menu = root.AddComponent<FMenu_Achivement>();
                for (const AchievementCardDef& def : AchievementCards::Shipped(root.game()).cards) {
                    auto& card = uibuild::Child(content, "Card_" + std::to_string(def.id));
                    AchievementDrawer::Config parts = BuildFace(card, StarsOf(def));
                    menu._cards.push_back(&AddAchievementCard(card, def, std::move(parts)));
                }
                for (auto [name, caption, y, rows] : {std::tuple{"BtnUp", "▲", 0.7f, -1}, std::tuple{"BtnDown", "▼", 0.22f, 1}}) {
                    auto& b = floatmenu::MenuButton(panel, name, caption, {1, y}, {48, 120}, kScrollBtn, 26);
                    floatmenu::Offset(b, {-36, 0});
                    // The pointer and the step are captured by value, since the loop's variables
                    // are gone when the button is pressed.
                    b.AddListener([m = &menu, rows] { m->ScrollRows(rows); });
                }
                // Needs the full list of cards. It gives them their size and place, and switches
                // off the rows that do not fit.
                menu.PlaceCards();
            }};
}

FMenu_Achivement* FMenu_Achivement::Instance() { return InstanceOf<FMenu_Achivement>(); }

// The field asks what title a card shows (the slime god comes only to the
// slime card's top title).
void FMenu_Achivement::Awake() {
    GameRequests::Of(game()).achievementTitle.Answer(*this, [this](ObservableState followed) -> std::string {
        // The first card that follows the state answers, in the order of the definitions. When
        // none does, the answer is an empty title.
        for (AchievementDrawer* card : _cards)
            if (card->ObservableAcvmntType() == followed) return card->Title().Shown();
        return {};
    });
}

AchievementDrawer* FMenu_Achivement::CardOf(int id) const {
    for (AchievementDrawer* card : _cards)
        if (card->AcvmentID() == id) return card;
    return nullptr;
}

// Rounds up, so a last row that is only partly filled counts too: with 2 columns, 7 cards would
// make (7 + 1) / 2 = 4 rows.
int FMenu_Achivement::NumRows() const { return (static_cast<int>(_cards.size()) + kColumns - 1) / kColumns; }

void FMenu_Achivement::ScrollRows(int rows) {
    // Stops at both ends: with 5 rows and 3 in view, the first row stays within 0 to 2. The inner
    // max covers a list shorter than the view, where the upper limit would fall below 0 and
    // std::clamp would be undefined.
    _firstRow = std::clamp(_firstRow + rows, 0, std::max(0, NumRows() - kRowsShown));
    PlaceCards();
}

void FMenu_Achivement::ShowCard(const AchievementDrawer& card) {
    for (std::size_t i = 0; i < _cards.size(); ++i)
        if (_cards[i] == &card) {
            // Scrolls no further than needed. With 3 rows in view from row 0, a card in row 4
            // gives 4 - 0 - 3 + 1 = 2, so rows 2 to 4 are shown. A card already in view, or one
            // not on this menu, moves nothing.
            const int row = static_cast<int>(i) / kColumns;
            if (row < _firstRow) ScrollRows(row - _firstRow);
            else if (row >= _firstRow + kRowsShown) ScrollRows(row - _firstRow - kRowsShown + 1);
        }
}

// Rows out of view are not there at all: nothing below the panel can take a
// touch meant for the bar.
void FMenu_Achivement::PlaceCards() {
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        const int row = static_cast<int>(i) / kColumns;
        const int col = static_cast<int>(i) % kColumns;
        GameObject& card = _cards[i]->gameObject();
        const bool shown = row >= _firstRow && row < _firstRow + kRowsShown;
        card.SetActive(shown);
        if (auto* e = card.GetComponent<UIImage>()) {
            // Anchor and pivot are both the top left corner, so positions count from there and y
            // goes negative downward. The first row in view lies at -(64 + 14) = -78 and the next
            // at -234; the columns start at 18 and 546. Hidden rows are placed too, but stay
            // inactive.
            e->SetAnchor({0, 1});
            e->pivot = {0, 1};
            e->sizeDelta = kCard;
            e->anchoredPosition = {kLeft + kColStep * static_cast<float>(col),
                                   -(kTitleBar + kTopGap + kRowStep * static_cast<float>(row - _firstRow))};
        }
    }
}

}  // namespace ew
