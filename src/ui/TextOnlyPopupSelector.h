#pragma once
#include <string>

#include "platform/Game.h"
#include "ui/TextOnlyPopupBoard.h"

namespace ew {

// Hands out text boards: a free one if there is one, otherwise a new one, and
// keeps at most three spare boards around.
class TextOnlyPopupSelector : public Component {
public:
    static TextOnlyPopupSelector* Instance();
    // Answers the game's two-button questions (the back key's quit question).
    void Awake() override;

    TextOnlyPopupBoard& ActivateOneBtnBoard(const std::string& strToDisplay,
                                            TextOnlyPopupBoard::Callback callbackForDefaultBtn);
    TextOnlyPopupBoard& ActivateTwoBtnBoard(const std::string& strToDisplay,
                                            TextOnlyPopupBoard::Callback callbackForDefaultBtn,
                                            TextOnlyPopupBoard::Callback callbackForSpareBtn);
    // Boards under this selector that are not being destroyed.
    std::vector<TextOnlyPopupBoard*> Boards() const;
    TextOnlyPopupBoard* TopmostUpBoard() const;

private:
    // Visits the boards Boards() lists, without building the list: the
    // simulated player's eyes and every new board look each frame.
    template <typename F>
    void ForEachBoard(F&& f) const {
        for (auto* child : gameObject().Children())
            if (!child->IsBeingDestroyed())
                if (auto* b = child->GetComponent<TextOnlyPopupBoard>()) f(b);
    }
    TextOnlyPopupBoard& TakeBoard();
    void TrimSpareBoards();
};

}  // namespace ew
