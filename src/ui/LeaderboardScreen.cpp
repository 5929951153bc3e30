/*
 * Shows leaderboards in a panel over the battle screen, and gives developers a reader that prints
 * the best board as text. The builder creates a fixed set of blank rows once. Show turns the body
 * on and goes through ShowBoard, which clears the rows, asks MyLeaderBoard for a page and hands
 * the answer to OnPage. A request counter, raised by ShowBoard and Hide, lets only the newest load
 * write to the screen.
 */
#include "ui/LeaderboardScreen.h"

#include <fmt/format.h>

#include "core/GameRequests.h"
#include "online/MyLeaderBoard.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "ui/Btn_Galaxy.h"
#include "ui/FMenu_Rank.h"
#include "ui/FloatMenuFrame.h"
#include "platform/UIBuild.h"

namespace ew {

namespace {
constexpr Vec2 kPanelSize{920, 560};
constexpr float kTabsY = 102;
constexpr float kHeaderY = 146;
// Rows run down from here by kRowStep: row 3 is centred at 180 + 3 * 30 = 270. They have to end
// above the own-row panel, whose top edge lies at 506 - 48 / 2 = 482.
constexpr float kFirstRowY = 180;
constexpr float kRowStep = 30;
constexpr float kOwnRowY = 506;
constexpr float kRankX = 110, kAliasX = 420, kScoreX = 770;
constexpr Color kTab{150, 140, 130, 255};
constexpr Color kTabOn = floatmenu::kAccent;
constexpr Color kOwnRowPanel{236, 226, 206, 255};
constexpr const char* kTitle = "전체 랭킹";

// Turns a point measured from the panel's top left into an anchor whose y runs up from the bottom:
// At(460, 140) on the 920 by 560 panel gives {0.5, 0.75}.
Vec2 At(float x, float yFromTop) { return {x / kPanelSize.x, 1 - yFromTop / kPanelSize.y}; }

UIText& Cell(GameObject& p, std::string name, float x, float y, float w, UIText::Align align, float font = 24,
             Color color = floatmenu::kInk) {
    auto& t = uibuild::Text(p, std::move(name), "", font, At(x, y), {w, kRowStep}, color);
    t.alignment = align;
    return t;
}
}  // namespace

// A board added to kBoards without a line here gets "?" on its tab.
const char* LeaderboardScreen::TabCaption(const std::string& board) {
    if (board == MyLeaderBoard::kBestBoard) return "종합";
    if (board == MyLeaderBoard::kLvlBoard) return "레벨";
    if (board == MyLeaderBoard::kCataBoard) return "도감";
    if (board == MyLeaderBoard::kPvpBoard) return "투기장";
    if (board == MyLeaderBoard::kPowerBoard) return "전투력";
    return "?";
}

struct LeaderboardScreenBuilder {
    static void Build(GameObject& root) {
        root.AddComponent<UIElement>().StretchToParent();
        auto& body = uibuild::Child(root, "Body");
        // A dim layer over the battle screen takes the touches that miss the panel.
        auto& dim = uibuild::Image(body, "Dim", {0, 0, 0, 120}, {0.5f, 0.5f}, {0, 0});
        dim.StretchToParent();
        dim.raycastTarget = true;
        // Opaque: the rank menu lies right under it.
        auto frame = floatmenu::TitledPanel(body, kTitle, kPanelSize, 30, [r = &root] {
            // The screen component is added only further down, so this handler holds the root and
            // looks the component up when pressed.
            if (auto* s = r->GetComponent<LeaderboardScreen>()) s->Hide();
        });
        GameObject& p = *frame.panel;

        auto& screen = root.AddComponent<LeaderboardScreen>();
        screen._body = &body;
        screen._title = frame.title;

        float x = 140;
        for (const char* board : MyLeaderBoard::kBoards) {
            auto tab = uibuild::Button(p, std::string("Tab_") + board, LeaderboardScreen::TabCaption(board), At(x, kTabsY),
                                       {150, 44}, kTab, 24);
            // Each handler owns a copy of its board's id. ShowBoard compares that id with the
            // names in _tabs to colour the chosen tab.
            tab.button->gameObject().AddComponent<Btn_Galaxy>().AddListener(
                [s = &screen, b = std::string(board)] { s->ShowBoard(b); });
            screen._tabs.emplace_back(board, tab.image);
            // Tab centres are 160 apart and tabs 150 wide, which leaves a gap of 10: 140, 300, 460
            // and so on.
            x += 160;
        }

        const Color head = floatmenu::kQuiet;
        Cell(p, "HeadRank", kRankX, kHeaderY, 120, UIText::Align::MiddleCenter, 22, head).SetText("순위");
        Cell(p, "HeadAlias", kAliasX, kHeaderY, 420, UIText::Align::MiddleLeft, 22, head).SetText("이름");
        Cell(p, "HeadScore", kScoreX, kHeaderY, 240, UIText::Align::MiddleRight, 22, head).SetText("점수");
        for (int i = 0; i < LeaderboardScreen::kRows; ++i) {
            const float y = kFirstRowY + kRowStep * static_cast<float>(i);
            LeaderboardScreen::Row row;
            row.rank = &Cell(p, fmt::format("Rank{}", i), kRankX, y, 120, UIText::Align::MiddleCenter);
            row.alias = &Cell(p, fmt::format("Alias{}", i), kAliasX, y, 420, UIText::Align::MiddleLeft);
            row.score = &Cell(p, fmt::format("Score{}", i), kScoreX, y, 240, UIText::Align::MiddleRight);
            // Stored from top to bottom, so that OnPage can pair rows and entries by index.
            screen._rows.push_back(row);
        }
        screen._status = &uibuild::Text(p, "TxtStatus", "", 26, At(kPanelSize.x / 2, 300), {800, 90}, floatmenu::kQuiet);
        auto& own = uibuild::Image(p, "OwnRow", kOwnRowPanel, At(kPanelSize.x / 2, kOwnRowY), {kPanelSize.x - 60, 48});
        own.cornerRadius = 12;
        screen._ownRow = &uibuild::Text(own.gameObject(), "TxtOwnRow", "", 24, {0.5f, 0.5f}, {kPanelSize.x - 100, 44},
                                        floatmenu::kInk);
        // Only the body is switched off; the root, which carries the screen component, is left as
        // it is.
        body.SetActive(false);
    }
};

Prefab LeaderboardScreen::MakePrefab() { return {"LeaderboardScreen", LeaderboardScreenBuilder::Build}; }

LeaderboardScreen* LeaderboardScreen::Instance() { return InstanceOf<LeaderboardScreen>(); }

void LeaderboardScreen::Awake() {
    GameRequests::Of(game()).leaderboardScreen.Answer(*this, [this] { Show(); });
}

bool LeaderboardScreen::IsShown() const { return _body && _body->ActiveInHierarchy(); }

void LeaderboardScreen::Show() {
    if (!_body) return;
    _body->SetActive(true);
    gameObject().SetAsLastSibling();
    // The first showing opens the best board; later ones return to the board last chosen and load
    // it afresh.
    ShowBoard(_board.empty() ? std::string(MyLeaderBoard::kBestBoard) : _board);
}

void LeaderboardScreen::Hide() {
    // Makes a load still under way stale, so its answer is dropped instead of filling a closed
    // screen.
    ++_request;
    if (_body) _body->SetActive(false);
}

void LeaderboardScreen::ShowBoard(const std::string& board) {
    _board = board;
    for (auto& [name, image] : _tabs)
        if (image) image->color = name == board ? kTabOn : kTab;
    // Emptied before the load, so a short or failed page leaves no entries of the previous board
    // behind.
    for (Row& row : _rows) {
        row.rank->SetText("");
        row.alias->SetText("");
        row.score->SetText("");
    }
    if (_title) _title->SetText(kTitle);
    if (_status) _status->SetText(kLoadingText);
    if (_ownRow) _ownRow->SetText("");
    // If one tab takes request 4 and another, pressed before the answer, takes 5, the first page
    // finds _request at 5 and is dropped.
    const int request = ++_request;
    Ref<Component> self(this);
    MyLeaderBoard::Of(game()).LoadBoard(board, {GameServices::ScoreQuery::From::Top, kRows},
                                        [this, self, request](const GameServices::ScorePage& page) {
                                            // The order of the tests matters: self must be checked
                                            // first, because reading _request already needs the
                                            // component to be alive.
                                            if (self && request == _request) OnPage(page);
                                        });
}

// The entry's own name comes first. A nameless entry gets the player's alias if its user id is the
// player's, and otherwise a fixed placeholder.
std::string LeaderboardScreen::AliasOf(const GameServices::BoardEntry& entry, const GameServices::ScorePage& page) {
    if (!entry.userName.empty()) return entry.userName;
    if (page.player && page.player->userId == entry.userId) return MyLeaderBoard::Of(game()).PlayerAlias();
    return "이름 없음";
}

void LeaderboardScreen::OnPage(const GameServices::ScorePage& page) {
    // Set before the validity check, so a local page is marked as offline even when it turns out
    // invalid.
    if (_title) _title->SetText(page.local ? fmt::format("{} · {}", kTitle, FMenu_Rank::kOfflineLabel) : std::string(kTitle));
    if (!page.valid) {
        if (_status) _status->SetText(kFailedText);
        return;
    }
    // Replaces the loading text, with nothing if there are rows to show.
    if (_status) _status->SetText(page.rows.empty() ? kEmptyText : "");
    // Stops at the shorter list: 3 entries fill rows 0 to 2 and the rest stay blank from
    // ShowBoard, while entries beyond the last row are ignored.
    for (std::size_t i = 0; i < _rows.size() && i < page.rows.size(); ++i) {
        const GameServices::BoardEntry& e = page.rows[i];
        _rows[i].rank->SetText(fmt::format("{}", e.rank));
        _rows[i].alias->SetText(AliasOf(e, page));
        _rows[i].score->SetText(fmt::format("{}", e.score));
    }
    // Taken from page.player and not from the rows, so a rank below the listed ones still shows.
    if (_ownRow)
        _ownRow->SetText(page.player ? fmt::format("내 기록 : {}위 - {}점", page.player->rank, page.player->score)
                                     : std::string(kNoOwnRow));
}

// ---- the developer's reader ----

LBCrawler& LBCrawler::Place(GameObject& panel, Vec2 anchor, Vec2 size) {
    auto& button = floatmenu::MenuButton(panel, "BtnLBCrawler", "리더보드 읽기", anchor, size, {60, 120, 140, 255});
    auto& crawler = button.gameObject().AddComponent<LBCrawler>();
    // The board lies over the menu's upper rows; touching it puts it away.
    auto& board = uibuild::Image(panel, "LBCrawlerBoard", {30, 34, 44, 252}, {0.5f, 0.62f}, {860, 300});
    board.cornerRadius = 12;
    board.raycastTarget = true;
    auto& hide = board.gameObject().AddComponent<UIButton>();
    // Repeats the image's anchor and size, so that the touch area matches the visible board.
    hide.SetAnchor({0.5f, 0.62f});
    hide.sizeDelta = {860, 300};
    hide.AddListener([b = &board.gameObject()] { b->SetActive(false); });
    auto& text = uibuild::Text(board.gameObject(), "TextBoard", "", 18, {0.5f, 0.5f}, {830, 280}, {220, 230, 240, 255});
    text.alignment = UIText::Align::UpperLeft;
    crawler.textBoard = &text;
    crawler._board = &board.gameObject();
    board.gameObject().SetActive(false);
    button.AddListener([c = &crawler] { c->OnClick(); });
    return crawler;
}

// Prints the player and the rows even for an invalid page, so a developer sees whatever came with
// it.
std::string LBCrawler::Describe(const GameServices::ScorePage& page) {
    std::string s = fmt::format("Leaderboard data valid: {}", page.valid);
    if (page.player)
        s += fmt::format("\nLocalPlayer Rank : {}, userID : {}, score : {}", page.player->rank, page.player->userId,
                         page.player->score);
    else
        s += "\nLocalPlayer Rank : none";
    s += "\nScores / ";
    for (const auto& e : page.rows) s += fmt::format("\nRank: {}, userID : {}, score : {}", e.rank, e.userId, e.score);
    return s;
}

void LBCrawler::OnClick() {
    if (_board) _board->SetActive(true);
    if (textBoard) textBoard->SetText("...");
    // Tested in the callback before textBoard is read. No request counter is needed, since each
    // click loads the same board and a late answer only replaces the text with another page of it.
    Ref<Component> self(this);
    MyLeaderBoard::Of(game()).LoadBoard(MyLeaderBoard::kBestBoard, {GameServices::ScoreQuery::From::Top, kRows},
                                        [this, self](const GameServices::ScorePage& page) {
                                            if (self && textBoard) textBoard->SetText(Describe(page));
                                        });
}

}  // namespace ew
