/*
 * Keeps a pool of popup boards as its own children and answers the game's one-button and
 * two-button requests from it. Each activation takes a free or new board, fills it, and then trims
 * the pool. No separate list is kept: the children and their IsUp state are the pool.
 */
#include "ui/TextOnlyPopupSelector.h"

#include "core/GameRequests.h"

namespace ew {

TextOnlyPopupSelector* TextOnlyPopupSelector::Instance() { return InstanceOf<TextOnlyPopupSelector>(); }

void TextOnlyPopupSelector::Awake() {
    GameRequests::Of(game()).twoButtonBoard.Answer(
        *this, [this](const std::string& text, std::function<void()> onYes, std::function<void()> onNo) {
            ActivateTwoBtnBoard(text, std::move(onYes), std::move(onNo));
        });
    GameRequests::Of(game()).oneButtonBoard.Answer(*this, [this](const std::string& text, std::function<void()> onOk) {
        ActivateOneBtnBoard(text, std::move(onOk));
    });
}

std::vector<TextOnlyPopupBoard*> TextOnlyPopupSelector::Boards() const {
    std::vector<TextOnlyPopupBoard*> out;
    ForEachBoard([&](TextOnlyPopupBoard* b) { out.push_back(b); });
    return out;
}

// The visit runs to the end so that the last match wins; since Show moves a board to the end, that
// is the one shown most recently. Null when none is up.
TextOnlyPopupBoard* TextOnlyPopupSelector::TopmostUpBoard() const {
    TextOnlyPopupBoard* top = nullptr;
    ForEachBoard([&](TextOnlyPopupBoard* b) {
        if (b->IsUp()) top = b;
    });
    return top;
}

// Taking a board does not reserve it: until it is activated, a second call would return the same
// one.
TextOnlyPopupBoard& TextOnlyPopupSelector::TakeBoard() {
    TextOnlyPopupBoard* free = nullptr;
    ForEachBoard([&](TextOnlyPopupBoard* b) {
        if (!free && b->IsAvailable()) free = b;
    });
    if (free) return *free;
    auto& obj = game().Instantiate(TextOnlyPopupBoard::MakePrefab(), &gameObject());
    return *obj.GetComponent<TextOnlyPopupBoard>();
}

void TextOnlyPopupSelector::TrimSpareBoards() {
    // Destroying is deferred, so the children stay as they are while visited.
    std::size_t index = 0;
    ForEachBoard([&](TextOnlyPopupBoard* b) {
        // The index counts boards that are up as well. If five boards have all been closed, the
        // next activation reuses the first and destroys the fourth and fifth.
        if (index++ >= 3 && !b->IsUp()) game().Destroy(b->gameObject());
    });
}

// Once the returned board is closed, a later activation may reuse or destroy it, so the reference
// should not be kept beyond that.
TextOnlyPopupBoard& TextOnlyPopupSelector::ActivateOneBtnBoard(const std::string& str,
                                                               TextOnlyPopupBoard::Callback ok) {
    auto& board = TakeBoard();
    board.ActivateOneBtnBoard(str, std::move(ok));
    // Trimming must follow the activation: a new fourth board that is not up yet would be
    // destroyed here.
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
