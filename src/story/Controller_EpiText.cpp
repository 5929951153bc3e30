/*
 * Types episode text onto a touchable board, a step each frame, and splits it into pages at '$'.
 * Place builds the board and puts the writer beside its helpers on the host. New and continued
 * texts both go through StartWriting to one routine, which closes the page in EndWriting; a text
 * cut at '$' leaves a remainder that ContinueToWriteTextOnBoard picks up. The board's button is
 * off while letters are coming, and the typing sound is requested for the same span.
 */
#include "story/Controller_EpiText.h"

#include "core/GameRequests.h"
#include "platform/Trace.h"
#include "story/EpiIdleClicker.h"
#include "story/Mng_Episode.h"
#include "story/TxtSelector_Episode.h"

namespace ew {
namespace {
constexpr Color kPanel{22, 20, 34, 238};
constexpr Color kFooter{200, 196, 214, 255};
}  // namespace

Controller_EpiText* Controller_EpiText::Instance() { return InstanceOf<Controller_EpiText>(); }

Prefab Controller_EpiText::MakeBoardPrefab() {
    return {"EpiBoard", [](GameObject& root) {
                // The whole screen is the board's button: the reader touches anywhere to read on.
                auto& hit = root.AddComponent<UIImage>();
                hit.StretchToParent();
                hit.color = {0, 0, 0, 0};
                auto& btn = root.AddComponent<UIButton>();
                btn.StretchToParent();
                // Low on the screen, so the staged wallpaper and the princess stay in view.
                auto& panelObj = root.game().CreateObject("Panel", &root);
                auto& panel = panelObj.AddComponent<UIImage>();
                panel.color = kPanel;
                panel.cornerRadius = 22;
                panel.anchorMin = panel.anchorMax = {0.5f, 0.0f};
                panel.pivot = {0.5f, 0.0f};
                panel.anchoredPosition = {0, 16};
                panel.sizeDelta = {1240, 300};
                auto& textObj = root.game().CreateObject("TxtEpiBoard", &panelObj);
                auto& text = textObj.AddComponent<UIText>();
                text.SetAnchor({0.5f, 0.5f});
                text.anchoredPosition = {0, 12};
                text.sizeDelta = {1170, 250};
                text.fontSize = 30;
                text.color = Color::White();
                text.alignment = UIText::Align::UpperLeft;
                auto& footerObj = root.game().CreateObject("TxtFooter", &panelObj);
                auto& footer = footerObj.AddComponent<UIText>();
                footer.anchorMin = footer.anchorMax = {1.0f, 0.0f};
                footer.pivot = {1.0f, 0.0f};
                footer.anchoredPosition = {-28, 12};
                footer.sizeDelta = {360, 34};
                footer.fontSize = 24;
                footer.color = kFooter;
                footer.alignment = UIText::Align::LowerRight;
                footer.text = kFooterText;
                // Hidden until a page is complete; EndWriting decides whether it shows.
                footerObj.SetActive(false);
                root.SetActive(false);
            }};
}

// Finds the parts by the names MakeBoardPrefab gives them, so a rename has to be made in both
// places.
Controller_EpiText::Refs Controller_EpiText::RefsOf(GameObject& board) {
    Refs r;
    r.boardUI = &board;
    r.btnBoard = board.GetComponent<UIButton>();
    if (GameObject* panel = board.FindChild("Panel")) {
        if (GameObject* t = panel->FindChild("TxtEpiBoard")) r.txtEpiBoard = t->GetComponent<UIText>();
        if (GameObject* f = panel->FindChild("TxtFooter")) r.txtFooter = f->GetComponent<UIText>();
    }
    return r;
}

Controller_EpiText& Controller_EpiText::Place(GameObject& host, GameObject& canvas, std::function<void()> onTouch) {
    GameObject& board = host.game().Instantiate(MakeBoardPrefab(), &canvas);
    host.AddComponent<TxtSelector_Episode>();
    // The clicker goes on before the writer, whose Awake looks for it on the same host. It is
    // given onTouch first, because the button's listener takes it by move at the end.
    auto& clicker = host.AddComponent<EpiIdleClicker>();
    clicker.SetTouchAction(onTouch);
    auto& writer = host.AddComponent<Controller_EpiText>(RefsOf(board));
    if (writer._refs.btnBoard) writer._refs.btnBoard->AddListener(std::move(onTouch));
    return writer;
}

void Controller_EpiText::Awake() {
    _epiIdleClicker = gameObject().GetComponent<EpiIdleClicker>();
    if (!_refs.boardUI || !_refs.txtEpiBoard || !_refs.txtFooter || !_refs.btnBoard)
        Trace::Warning("episode board is missing a part: episodes cannot be typed");
}

void Controller_EpiText::WriteTextOnEpiboard(const std::string& strToWrite) {
    // A new text starts over: what was left of an earlier one (an episode cut
    // short by a mode change) must not come back on the next touch.
    _remainingWritingInfo.reset();
    StartWriting(strToWrite, 0);
}

void Controller_EpiText::WriteEmptyPage() {
    // Cleared by hand because an empty text never enters the typing loop, where the board's text
    // is set. The routine still runs for its ending, which frees the button and settles the
    // footer.
    if (_refs.txtEpiBoard) _refs.txtEpiBoard->text.clear();
    WriteTextOnEpiboard("");
}

void Controller_EpiText::ContinueToWriteTextOnBoard() {
    if (!_remainingWritingInfo) return;
    // Taken out and cleared before writing starts, so the same remainder is not written twice; the
    // routine stores a new one if it meets another '$'.
    RemainingWritingInfo info = std::move(*_remainingWritingInfo);
    _remainingWritingInfo.reset();
    StartWriting(std::move(info.textToWrite), info.indexToContinueWriting);
}

void Controller_EpiText::StartWriting(std::string text, std::size_t indexToStart) {
    if (!_refs.boardUI || !_refs.txtEpiBoard) return;
    _refs.boardUI->SetActive(true);
    // One page at a time: a page still being typed gives way to the new one.
    StopRoutine(_writeRoutine);
    _writeRoutine = StartRoutine(WriteItLetterByLetter(std::move(text), indexToStart));
}

// The start index is a position in the whole text, which the remainder keeps uncut. With "ab$cd"
// the '$' sits at 2, so the first page shows "ab" and 3 is stored; the next page starts there and
// shows "c", then "cd".
Routine Controller_EpiText::WriteItLetterByLetter(std::string strToWrite, std::size_t indexToStart) {
    if (_refs.txtFooter) _refs.txtFooter->gameObject().SetActive(false);
    if (_refs.btnBoard) _refs.btnBoard->interactable = false;
    SetTyping(true);
    _isUnderWriteRoutine = true;
    _textToWrite = std::move(strToWrite);
    _units.Assign(_textToWrite);
    const std::size_t n = _units.Length();
    for (std::size_t i = indexToStart; i < n; ++i) {
        if (_units.At(i) == u'$') {
            _remainingWritingInfo = RemainingWritingInfo{_textToWrite, i + 1};
            break;
        }
        // A tag pair and the words inside it come in one step: no half tag is ever on the board.
        if (_units.At(i) == u'<') {
            // In "<b>Hi</b>!" the first '>' is at 2 and the second at 8, so i jumps from 0 to 8
            // and the whole pair appears in one frame, with "!" in the next. A '$' inside the pair
            // is jumped over and does not end the page. If either '>' is missing, the '<' is typed
            // like any other letter.
            const std::size_t openEnd = _units.Find(u'>', i);
            if (openEnd < n) {
                const std::size_t closeEnd = _units.Find(u'>', openEnd + 1);
                if (closeEnd < n) i = closeEnd;
            }
        }
        const std::string_view shown = _units.SliceInclusive(indexToStart, i);
        _refs.txtEpiBoard->text.assign(shown.data(), shown.size());
        co_await NextFrame();
        // Each step resets the idle clicker's timer, so idle time counts from the end of the
        // typing.
        if (_epiIdleClicker) _epiIdleClicker->ResetIdleClickerTimer();
    }
    EndWriting();
}

// Reached both at a '$' and at the end of the text, so each finished page frees the button and
// ends the typing sound.
void Controller_EpiText::EndWriting() {
    _isUnderWriteRoutine = false;
    if (_refs.btnBoard) _refs.btnBoard->interactable = true;
    SetTyping(false);
    // The prologue and the ending turn only on the reader's touch, and need no invitation.
    auto* epi = Mng_Episode::Instance();
    // Without an episode manager the type counts as PreStart, so the footer is shown.
    const EpisodeType type = epi ? epi->CurEpiType() : EpisodeType::PreStart;
    const bool footer = type != EpisodeType::Ending && type != EpisodeType::Prologue;
    if (_refs.txtFooter) _refs.txtFooter->gameObject().SetActive(footer);
}

void Controller_EpiText::DeactivateEpiUI() {
    // A page cut off in the middle must not leave the typing sound running.
    if (_isUnderWriteRoutine) {
        // Stopping the routine skips EndWriting, so the button and the sound are put back here,
        // while the footer stays hidden.
        StopRoutine(_writeRoutine);
        _isUnderWriteRoutine = false;
        if (_refs.btnBoard) _refs.btnBoard->interactable = true;
        SetTyping(false);
    }
    if (_refs.boardUI) _refs.boardUI->SetActive(false);
}

void Controller_EpiText::SetTyping(bool on) {
    // Requests go out on a change only: when a new page replaces one still being typed, the flag
    // is already on and the sound is not asked for twice.
    if (on == _typingSoundOn) return;
    _typingSoundOn = on;
    // A false result from Raise is taken to mean that no player answered. It is logged once per
    // writer, and only when switching on, so the trace does not fill up page after page.
    if (!GameRequests::Of(game()).keyboardTyping.Raise(on) && on) {
        if (!_toldNoTypingSound) Trace::Msg("no audio player yet: the episode typing sound is not played");
        _toldNoTypingSound = true;
    }
}

}  // namespace ew
