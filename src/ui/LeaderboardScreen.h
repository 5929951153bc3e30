#pragma once
#include <string>
#include <vector>

#include "platform/Game.h"
#include "platform/GameServices.h"

namespace ew {

class Btn_Galaxy;
class UIImage;
class UIText;

// The boards' first rows and the player's own, one board at a time, over the
// battle screen (the rank menu's "전체 랭킹 보기"). A board kept on this
// machine says so in its title.
class LeaderboardScreen : public Component {
public:
    static constexpr int kRows = 10;
    static constexpr const char* kLoadingText = "랭킹을 불러오는 중...";
    static constexpr const char* kFailedText = "랭킹을 불러오지 못했습니다.\n잠시 후 다시 시도해 주세요.";
    static constexpr const char* kEmptyText = "아직 기록이 없습니다.";
    static constexpr const char* kNoOwnRow = "내 기록 : 없음";
    static Prefab MakePrefab();
    // The tab caption of a board, by its constant.
    static const char* TabCaption(const std::string& board);

    static LeaderboardScreen* Instance();

    void Awake() override;
    void Show();
    void Hide();
    bool IsShown() const;
    // Reads and shows one board (its constant).
    void ShowBoard(const std::string& board);
    const std::string& CurBoard() const { return _board; }

    UIText* TxtTitle() const { return _title; }
    UIText* TxtStatus() const { return _status; }
    UIText* TxtOwnRow() const { return _ownRow; }
    // One text per row and column: rank, alias, score.
    struct Row {
        UIText* rank = nullptr;
        UIText* alias = nullptr;
        UIText* score = nullptr;
    };
    const std::vector<Row>& Rows() const { return _rows; }

private:
    friend struct LeaderboardScreenBuilder;
    void OnPage(const GameServices::ScorePage& page);
    std::string AliasOf(const GameServices::BoardEntry& entry, const GameServices::ScorePage& page);

    GameObject* _body = nullptr;
    UIText* _title = nullptr;
    UIText* _status = nullptr;
    UIText* _ownRow = nullptr;
    std::vector<Row> _rows;
    std::vector<std::pair<std::string, UIImage*>> _tabs;
    std::string _board;
    int _request = 0;  // answers of a board left since are dropped
};

// The developer's look at the best-scores board: its first five rows as the
// platform hands them over, on a text board of its own.
class LBCrawler : public Component {
public:
    static constexpr int kRows = 5;
    // Puts the button at `anchor` of the developer menu's `panel`, and its board over the panel.
    static LBCrawler& Place(GameObject& panel, Vec2 anchor, Vec2 size);

    void OnClick();
    static std::string Describe(const GameServices::ScorePage& page);
    UIText* TextBoard() const { return textBoard; }

private:
    UIText* textBoard = nullptr;
    GameObject* _board = nullptr;
};

}  // namespace ew
