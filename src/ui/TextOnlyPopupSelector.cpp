#include "ui/TextOnlyPopupSelector.h"

#include "core/GameRequests.h"

namespace ew {

TextOnlyPopupSelector* TextOnlyPopupSelector::Instance() { return InstanceOf<TextOnlyPopupSelector>(); }

void TextOnlyPopupSelector::Awake() {
    GameRequests::Of(game()).twoButtonBoard.Answer(
        *this, [this](const std::string& text, std::function<void()> onYes, std::function<void()> onNo) {
            ActivateTwoBtnBoard(text, std::move(onYes), std::move(onNo));
        });
}

std::vector<TextOnlyPopupBoard*> TextOnlyPopupSelector::Boards() const {
    std::vector<TextOnlyPopupBoard*> out;
    for (auto* child : gameObject().Children())
        if (!child->IsBeingDestroyed())
            if (auto* b = child->GetComponent<TextOnlyPopupBoard>()) out.push_back(b);
    return out;
}

TextOnlyPopupBoard* TextOnlyPopupSelector::TopmostUpBoard() const {
    TextOnlyPopupBoard* top = nullptr;
    for (auto* b : Boards())
        if (b->IsUp()) top = b;
    return top;
}

TextOnlyPopupBoard& TextOnlyPopupSelector::TakeBoard() {
    for (auto* b : Boards())
        if (b->IsAvailable()) return *b;
    auto& obj = game().Instantiate(TextOnlyPopupBoard::MakePrefab(), &gameObject());
    return *obj.GetComponent<TextOnlyPopupBoard>();
}

void TextOnlyPopupSelector::TrimSpareBoards() {
    auto boards = Boards();
    if (boards.size() < 4) return;
    for (std::size_t i = 3; i < boards.size(); ++i)
        if (!boards[i]->IsUp()) game().Destroy(boards[i]->gameObject());
}

TextOnlyPopupBoard& TextOnlyPopupSelector::ActivateOneBtnBoard(const std::string& str,
                                                               TextOnlyPopupBoard::Callback ok) {
    auto& board = TakeBoard();
    board.ActivateOneBtnBoard(str, std::move(ok));
    TrimSpareBoards();
    return board;
}

TextOnlyPopupBoard& TextOnlyPopupSelector::ActivateTwoBtnBoard(const std::string& str, TextOnlyPopupBoard::Callback ok,
                                                               TextOnlyPopupBoard::Callback no) {
    auto& board = TakeBoard();
    board.ActivateTwoBtnBoard(str, std::move(ok), std::move(no));
    TrimSpareBoards();
    return board;
}

}  // namespace ew
