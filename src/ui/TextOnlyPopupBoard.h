/*
 * Declares a reusable popup: activating it stores the callbacks and marks it up, and an answer
 * closes it and frees it for the next message.
 */
#pragma once
#include <functional>
#include <string>

#include "core/IObserver.h"
#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// A modal board with a text and one or two buttons.
class TextOnlyPopupBoard : public Component, public IObserver<> {
public:
    using Callback = std::function<void()>;

    // The authored template of one board.
    static Prefab MakePrefab();

    bool IsAvailable() const { return !_isUp; }
    bool IsUp() const { return _isUp; }
    // Activating a board that is already up replaces its text and drops the old callbacks without
    // running them, so check IsAvailable first.
    void ActivateOneBtnBoard(const std::string& strToDisplay, Callback callbackForBtnOK);
    // An empty OK callback disables that button; an empty No callback leaves a button that just
    // closes the board.
    void ActivateTwoBtnBoard(const std::string& strToDisplay, Callback callbackForBtnOK, Callback callbackForBtnNo);
    void OnPressed_btnOK();
    void OnPressed_btnNo();

    UIText* Text() const { return _txt_board; }
    UIButton* DefaultButton() const { return _btn_default; }
    UIButton* SpareButton() const { return _btn_spare; }

    void Awake() override;
    void OnNotify(ObservableState state) override;

private:
    void Show(const std::string& text);
    void Close();

    bool _isUp = false;
    // Both are emptied before either one runs, which also releases whatever the unused one
    // captured.
    Callback _callbackOK, _callbackNo;
    UIText* _txt_board = nullptr;
    UIText* _txt_default = nullptr;
    UIText* _txt_spare = nullptr;
    UIButton* _btn_default = nullptr;
    UIButton* _btn_spare = nullptr;
    UIImage* _img_defaultBtn = nullptr;
    UIImage* _img_spareBtn = nullptr;
};

}  // namespace ew
