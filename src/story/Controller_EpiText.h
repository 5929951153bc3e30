#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/Game.h"
#include "platform/UI.h"
#include "platform/Utf16Text.h"

namespace ew {

class EpiIdleClicker;

// Where typing stopped at a page break: the whole text and the unit just after the "$".
struct RemainingWritingInfo {
    std::string textToWrite;
    std::size_t indexToContinueWriting = 0;
};

// The episode board's typewriter: one letter (or one tagged span, tags and
// words together) per frame, a stop at every page break until the reader
// touches. It counts frames, so it types while the game's time stands still.
class Controller_EpiText : public Component {
public:
    static constexpr const char* kFooterText = "▼ 화면을 터치하세요";

    struct Refs {
        GameObject* boardUI = nullptr;
        UIText* txtEpiBoard = nullptr;
        UIText* txtFooter = nullptr;
        UIButton* btnBoard = nullptr;
    };
    // The board as a scene holds it, hidden: a touch-anywhere button with the
    // panel, its text and the footer.
    static Prefab MakeBoardPrefab();
    // The parts of a board built from that template.
    static Refs RefsOf(GameObject& board);
    // Places the typewriter, its idle clicker and the text table on `host` (the
    // episode manager's object) for a board instantiated under `canvas`; a
    // touch on the board and the idle clicker both run `onTouch`.
    static Controller_EpiText& Place(GameObject& host, GameObject& canvas, std::function<void()> onTouch);

    explicit Controller_EpiText(Refs refs) : _refs(refs) {}
    static Controller_EpiText* Instance();

    void WriteTextOnEpiboard(const std::string& strToWrite);
    void ContinueToWriteTextOnBoard();
    // For a request the text table has no text for: an empty page the reader
    // can dismiss, rather than the previous episode's last words.
    void WriteEmptyPage();
    void EndWriting();
    void DeactivateEpiUI();

    bool IsThereRemainingTextToWrite() const { return _remainingWritingInfo.has_value(); }
    bool IsUnderWriteRoutine() const { return _isUnderWriteRoutine; }
    const Refs& Board() const { return _refs; }

    void Awake() override;

private:
    Routine WriteItLetterByLetter(std::string strToWrite, std::size_t indexToStart);
    void StartWriting(std::string text, std::size_t indexToStart);
    void SetTyping(bool on);

    Refs _refs;
    EpiIdleClicker* _epiIdleClicker = nullptr;
    bool _isUnderWriteRoutine = false;
    bool _typingSoundOn = false;
    bool _toldNoTypingSound = false;
    std::optional<RemainingWritingInfo> _remainingWritingInfo;
    RoutineHandle _writeRoutine;
    // The page being typed, kept so each frame's board text reuses its storage.
    std::string _textToWrite;
    Utf16Text _units;
};

}  // namespace ew
