/*
 * Builds the ticker's board, loads and checks its message list, and decides what the board shows
 * and when. Awake finds the objects that the prefab built, reads the asset and registers for
 * game-state notices; OnNotify then starts the loop, or hides and resumes it. While the loop runs,
 * the animator's end-of-slide event brings the next message and Update turns the animator's state
 * time into the board's position. Fixed texts and the loop share the one board, so putting up a
 * fixed text or starting the loop first stops a pending dismiss timer.
 */
#include "story/TextEmitter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "core/GameRequests.h"
#include "core/ObserverLocator.h"
#include "data/AssetReader.h"
#include "data/ItemPool.h"
#include "platform/Animator.h"
#include "platform/Assets.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "story/Mng_Episode.h"

namespace ew {
namespace {

// Awake finds the objects again by these names, so the prefab and the lookup must go on using the
// same constants.
constexpr const char* kBoardName = "Board";
constexpr const char* kTextName = "TxtMsg";
constexpr const char* kIdleState = "Idle";
// Between the ground line and the menu buttons.
constexpr float kBoardY = 138;
constexpr float kBoardHeight = 46;
constexpr float kPadding = 24;
constexpr Color kBoardColor{24, 28, 40, 170};
constexpr const char* kUpdateNotice =
    "현재 실행 중인 게임의 버젼이 낮아서 일부 기능이 작동하지 않을 수 있습니다. 신버젼으로의 업데이트를 권장합니다.";

// The board's width for a text, without a font: Hangul is about a square,
// Latin about half of one, a space a third.
float EstimateWidth(std::string_view text, float fontSize) {
    // The sum is in ems, scaled to the font size at the end. "Hi 팁" gives 0.55 + 0.55 + 0.3 + 1.0
    // = 2.4, which at size 28 is 67.2.
    float em = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // UTF-8 continuation bytes have the form 10xxxxxx. Skipping them counts a character once,
        // by its lead byte, so a three-byte Hangul syllable adds 1.0 and not 3.0.
        if ((c & 0xC0) == 0x80) continue;
        em += c == ' ' ? 0.3f : (c < 0x80 ? 0.55f : 1.0f);
    }
    return em * fontSize;
}

// Turns the asset's text into the flat list of ticker lines. Reading ends at the first broken
// rule, so the caller gets the complete list or nothing, never a part of it.
class TickerMessageReader : public AssetReader {
public:
    explicit TickerMessageReader(std::string* error) : AssetReader(error) { SetFile(TextEmitter::kAsset); }

    std::optional<std::vector<std::string>> Read(std::string_view text) {
        json root;
        if (!ParseObject(std::string(text), root) || !OnlyKeys(root, "", {"riddlePadding", "messages"})) return {};
        int padding = 0;
        if (!Num(root, "", "riddlePadding", padding, 0, 40)) return {};
        const json* messages = Field(root, "", "messages");
        if (!messages) return {};
        if (!messages->is_array()) return Refuse("messages", "must be a list");
        // The kinds come in this order, each at least once.
        static constexpr const char* kKinds[] = {"game", "notice", "tip", "riddle"};
        std::vector<std::string> out;
        // The index in kKinds of the latest message's kind. It can only stay or grow while the
        // list is read.
        std::size_t kind = 0, riddles = 0;
        std::vector<std::size_t> perKind(std::size(kKinds), 0);
        for (std::size_t i = 0; i < messages->size(); ++i) {
            SetRecord(std::to_string(i));
            const json& rec = (*messages)[i];
            if (!rec.is_object()) return Refuse("", "must be an object");
            std::string k;
            if (!Str(rec, "", "kind", k)) return {};
            auto at = std::find(std::begin(kKinds), std::end(kKinds), k);
            if (at == std::end(kKinds)) return Refuse("kind", fmt::format("'{}' is not game, notice, tip or riddle", k));
            const auto index = static_cast<std::size_t>(at - std::begin(kKinds));
            // Repeating a kind is fine, going back is not: a "game" (0) after a "tip" (2) is
            // refused because 0 < 2.
            if (index < kind) return Refuse("kind", fmt::format("'{}' comes after the {} messages", k, kKinds[kind]));
            kind = index;
            ++perKind[index];
            if (k == "riddle") {
                std::string question, answer;
                if (!OnlyKeys(rec, "", {"kind", "question", "answer"}) || !Line(rec, "question", question) ||
                    !Line(rec, "answer", answer))
                    return {};
                const std::string pad(static_cast<std::size_t>(padding), ' ');
                // With a padding of 3, question "Q" and answer "A" become "Q   ...   A". The
                // answer thus slides in some way behind its question.
                out.push_back(question + pad + "..." + pad + answer);
                ++riddles;
                continue;
            }
            std::string msg;
            if (!OnlyKeys(rec, "", {"kind", "text"}) || !Line(rec, "text", msg)) return {};
            if (k == "tip" && !msg.starts_with("팁: ")) return Refuse("text", "a tip begins with \"팁: \"");
            out.push_back(std::move(msg));
        }
        // The checks from here on concern the whole list, so a failure must not be reported
        // against the last message read.
        SetRecord("");
        for (std::size_t i = 0; i < perKind.size(); ++i)
            if (perKind[i] == 0) return Refuse("messages", fmt::format("has no {} message", kKinds[i]));
        // Both totals are exact: 50 riddles out of 97 messages leave 47 for the other three kinds
        // together. Adding or removing a message in the asset means changing the constants in the
        // header too.
        if (riddles != TextEmitter::kNumRiddles)
            return Refuse("messages", fmt::format("has {} riddles, {} expected", riddles, TextEmitter::kNumRiddles));
        if (out.size() != TextEmitter::kNumPreDefinedMsg)
            return Refuse("messages",
                          fmt::format("has {} messages, {} expected", out.size(), TextEmitter::kNumPreDefinedMsg));
        return out;
    }

private:
    // Reports the failure and gives the empty result in one step, so each check in Read can simply
    // return it.
    std::optional<std::vector<std::string>> Refuse(const std::string& field, const std::string& what) {
        Fail(field, what);
        return std::nullopt;
    }
    // A non-empty text on one line: the ticker has one.
    bool Line(const json& rec, const char* key, std::string& out) {
        if (!Str(rec, "", key, out)) return false;
        if (out.empty()) return Fail(key, "is empty");
        if (out.find('\n') != std::string::npos) return Fail(key, "must stay on one line");
        return true;
    }
};

// When nobody answers the request, a default BattlePlace stands in, so callers need no check of
// their own.
BattlePlace CurPlace(Game& game) { return GameRequests::Of(game).battlePlace.Ask().value_or(BattlePlace{}); }

}  // namespace

TextEmitter* TextEmitter::Instance() { return InstanceOf<TextEmitter>(); }

// Awake looks up the board, its text and the animator, so all three are in place before the
// emitter itself is added as the last component.
Prefab TextEmitter::MakePrefab() {
    return {"TextEmitter", [](GameObject& root) {
                root.AddComponent<UIElement>().StretchToParent();
                auto& board = root.game().CreateObject(kBoardName, &root);
                auto& img = board.AddComponent<UIImage>();
                img.color = kBoardColor;
                img.cornerRadius = kBoardHeight / 2;
                img.SetAnchor({0, kBoardY / kCanvasHeight});
                // The pivot on the left edge makes anchoredPosition.x the board's left edge, which
                // the arithmetic in Update relies on.
                img.pivot = {0, 0.5f};
                img.sizeDelta = {kCanvasWidth, kBoardHeight};
                auto& txtObj = root.game().CreateObject(kTextName, &board);
                auto& txt = txtObj.AddComponent<UIText>();
                txt.fontSize = kFontSize;
                txt.color = Color::White();
                txt.alignment = UIText::Align::MiddleLeft;
                txt.SetAnchor({0, 0.5f});
                txt.pivot = {0, 0.5f};
                txt.anchoredPosition = {kPadding, 0};
                board.SetActive(false);
                auto& anim = root.AddComponent<Animator>();
                anim.AddState({kIdleState, 0, false, "", {}});
                // One name serves as both the state and the trigger that StartLoop sets, and
                // Update compares the current state with it. The completed event sits at the full
                // length of the slide, when the board has just left the screen.
                anim.AddState({kSlideTrigger, kSlideSeconds, true, "", {{kSlideSeconds, kSlideCompletedEvent}}});
                anim.AddTransition(kSlideTrigger, kSlideTrigger, kIdleState);
                anim.SetDefaultState(kIdleState);
                root.AddComponent<TextEmitter>();
            }};
}

std::optional<std::vector<std::string>> TextEmitter::ParsePreDefinedMsgs(std::string_view text, std::string* error) {
    // Gives the reader somewhere to write its reason when the caller passes no error string.
    std::string ignored;
    return TickerMessageReader(error ? error : &ignored).Read(text);
}

void TextEmitter::Awake() {
    // A missing object leaves its pointer null and is not fatal: the methods below test the
    // pointers, and PutOnBoard writes the text to the trace instead.
    _go_board = gameObject().FindChild(kBoardName);
    if (_go_board) {
        _img_board = _go_board->GetComponent<UIImage>();
        if (GameObject* t = _go_board->FindChild(kTextName)) _myText = t->GetComponent<UIText>();
    }
    _anim = gameObject().GetComponent<Animator>();
    if (!_img_board || !_myText || !_anim) Trace::Warning("the ticker has no board of its own: its messages are not shown");

    std::string error;
    const auto text = FindAsset(kAsset);
    auto msgs = text ? ParsePreDefinedMsgs(*text, &error) : std::nullopt;
    if (!text) error = fmt::format("assets/{}: file is missing", kAsset);
    if (msgs) _preDefinedMsg = std::move(*msgs);
    else EngineLog::Warning("ticker messages refused, no built-in message is shown: {}", error);
    // Room for the longest message from the start, so no later slide grows the text.
    std::size_t longest = std::char_traits<char>::length(kUpdateNotice);
    for (const auto& m : _preDefinedMsg) longest = std::max(longest, m.size());
    if (_myText) _myText->text.reserve(longest + 64);
    _composedMsg.reserve(longest + 64);

    // The seed comes from the game's seed without drawing from its source. The XOR keeps this
    // sequence apart from one seeded with the plain value.
    _dice.Seed(game().random().SeedValue() ^ 0x7469636B6572ull);
    // Registration comes last because a notice can start the loop, which needs the messages and
    // the dice ready.
    ObserverLocator::Instance().ObserverMonitorGeneral().RegisterAsObserver(
        this, {ObservableState::ScnPGStarted, ObservableState::WaveCountChange, ObservableState::GameModeChange,
               ObservableState::DungeonChange, ObservableState::BossTrialChange});
}

// The board follows the slide: in from the right edge as it starts, just out
// on the left as it completes, so the next message follows without a gap.
// Outside the slide it rests in the middle.
void TextEmitter::Update() {
    // _go_board needs no test of its own: Awake sets _img_board only after finding the board.
    if (!_img_board || !_anim || !_go_board->ActiveSelf()) return;
    const float width = _img_board->sizeDelta.x;
    float x = (kCanvasWidth - width) / 2;
    if (_anim->CurrentState() == kSlideTrigger) {
        const float t = std::clamp(_anim->StateTime() / kSlideSeconds, 0.0f, 1.0f);
        // For a board 200 wide the left edge runs from kCanvasWidth at t = 0 to -200 at t = 1.
        // Wider boards cover more distance in the same time and so move faster.
        x = kCanvasWidth - t * (kCanvasWidth + width);
    }
    _img_board->anchoredPosition.x = x;
}

void TextEmitter::OnAnimationEvent(std::string_view eventName) {
    if (eventName == kSlideCompletedEvent) OnAnimCompleted();
}

void TextEmitter::OnNotify(ObservableState state) {
    switch (state) {
        case ObservableState::ScnPGStarted:
        case ObservableState::WaveCountChange:
            // A count of 3 is the first to start the loop. The scene's start is checked as well as
            // each wave change, so a game that begins past that point need not wait for its next
            // wave.
            if (!_isUnderLoop && CurPlace(game()).fieldWaveCount > 2) StartLoop();
            break;
        case ObservableState::GameModeChange:
        case ObservableState::DungeonChange:
            // Before the loop runs the board belongs to the fixed texts, and a change of place
            // must not show or hide it.
            if (_isUnderLoop) ShowOrHideUI();
            break;
        case ObservableState::BossTrialChange: {
            if (_isUnderLoop) ShowOrHideUI();
            if (CurPlace(game()).bossTrial != BossTrial::JustFailed) break;
            auto* pool = ItemPool::Instance();
            const Item* autoTouch = pool ? pool->GetItem(ItemName::AutoTouch) : nullptr;
            const auto wholeSeconds = static_cast<long long>(game().clock().time);
            // The hint needs at least one such item and an odd whole second: 125.9 counts as 125
            // and reserves it, 126.0 does not. So only some of the failures bring it up.
            if (autoTouch && autoTouch->quantity >= 1 && wholeSeconds % 2 == 1)
                ReserveDisplayMsg("오토터치를 켜면 손터치가 안 먹힙니다. 적이 너무 강하다면 손터치만으로 상대해보세요!");
            break;
        }
        default: break;
    }
}

void TextEmitter::DisplayOnFixedLoc(const std::string& strToDisplay) {
    // A newer text is not cut short by an older one's timer.
    if (_corout_dismissAfter) StopRoutine(_corout_dismissAfter);
    PutOnBoard(strToDisplay);
    ShowBoard(true);
}

void TextEmitter::DisplayOnFixedLoc(const std::string& strToDisplay, float durationToDisplay) {
    DisplayOnFixedLoc(strToDisplay);
    // The timer starts after the text is up, because the call above stops whatever timer the
    // handle holds.
    _corout_dismissAfter = StartRoutine(DismissAfter(durationToDisplay));
}

Routine TextEmitter::DismissAfter(float durationToDisplay) {
    co_await WaitSeconds(durationToDisplay);
    // The handle is cleared before the routine ends, so that a later text or Dismiss does not try
    // to stop a routine that is already over.
    _corout_dismissAfter.Reset();
    ShowBoard(false);
}

void TextEmitter::Dismiss() {
    if (_corout_dismissAfter) StopRoutine(_corout_dismissAfter);
    ShowBoard(false);
}

void TextEmitter::ReserveDisplayMsg(const std::string& strToReserve) {
    // Dropping the oldest before adding keeps the queue at 32 at most: a 33rd message pushes out
    // the first.
    if (_reservedMsg.size() >= kMaxReserved) {
        Trace::Msg("ticker: the oldest reserved message is dropped: {}", _reservedMsg.front());
        _reservedMsg.pop_front();
    }
    _reservedMsg.push_back(strToReserve);
}

void TextEmitter::StartLoop() {
    _isUnderLoop = true;
    // The loop takes the board over; a fixed text's timer must not hide it.
    if (_corout_dismissAfter) StopRoutine(_corout_dismissAfter);
    // The first message is put up here, since OnAnimCompleted supplies one only when a slide has
    // ended.
    PutOnBoard(NextMsg());
    ShowBoard(true);
    if (_anim) _anim->SetTrigger(kSlideTrigger);
    // A game resumed in a boss battle starts its loop hidden and paused.
    ShowOrHideUI();
}

void TextEmitter::OnAnimCompleted() { PutOnBoard(NextMsg()); }

// Picks by priority: a reserved message, then by chance a sleep or live notice, else a built-in
// one. The reference may point into _composedMsg, which a later call overwrites, so it should be
// used at once.
const std::string& TextEmitter::NextMsg() {
    if (!_reservedMsg.empty()) {
        // The swap takes the text over without copying it; the old buffer goes into the queue's
        // entry, which is then removed.
        _composedMsg.swap(_reservedMsg.front());
        _reservedMsg.pop_front();
        return _composedMsg;
    }
    GameRequests& requests = GameRequests::Of(game());
    // The draws that index lists by size() further down take the upper bound as excluded, so this
    // one gives 0 to 9 and passes one time in ten.
    if (_dice.Range(0, 10) < 1) {
        // Folds "nobody answered" and "answered, but not asleep" into one empty optional. Minutes
        // are cut, not rounded: 150 seconds show as 2.
        if (auto slept = requests.draSleepSeconds.Ask().value_or(std::nullopt)) {
            _composedMsg.clear();
            fmt::format_to(std::back_inserter(_composedMsg), "쉿!!! 수면용 {0}분째 숙면 중!!!",
                           static_cast<long long>(std::trunc(*slept / 60)));
            return _composedMsg;
        }
        if (requests.growBodyLevel.Ask().value_or(0) >= 20) {
            auto notices = requests.liveAnnouncements.Ask();
            // No answer and an empty list both fall through to the built-in messages. The empty
            // list must be kept from the draw, which would have no valid index.
            if (!notices) LogRemotePlaceholderOnce();
            else if (!notices->empty()) {
                _composedMsg =
                    AsPlainBoardText((*notices)[static_cast<std::size_t>(_dice.Range(0, static_cast<int>(notices->size())))]);
                return _composedMsg;
            }
        }
    }
    return RandomPreDefinedMsg();
}

const std::string& TextEmitter::RandomPreDefinedMsg() {
    // Static, because both are returned by reference and must outlive the call.
    static const std::string kUpdateNoticeText = kUpdateNotice, kNoMessage;
    auto obsolete = GameRequests::Of(game()).isGameVersionObsolete.Ask();
    // An outdated game version replaces every built-in pick with the update notice; an unanswered
    // request counts as up to date.
    if (!obsolete) LogRemotePlaceholderOnce();
    else if (*obsolete) return kUpdateNoticeText;
    if (_preDefinedMsg.empty()) return kNoMessage;
    return _preDefinedMsg[static_cast<std::size_t>(_dice.Range(0, static_cast<int>(_preDefinedMsg.size())))];
}

void TextEmitter::ShowOrHideUI() {
    auto* epi = Mng_Episode::Instance();
    const bool inEpisode = epi && epi->CurGameMode() == GameMode_Dragon::EpisodeMode;
    const BattlePlace place = CurPlace(game());
    // These two values count as being out of a boss battle; any other one hides the ticker.
    const bool noBossBattle =
        place.bossTrial == BossTrial::NotMetYet || place.bossTrial == BossTrial::Failed_So_GrindingMore;
    if (!inEpisode && place.dungeon == DungeonName::Field && noBossBattle) {
        // Also when a fixed text showed the board while the slide was held:
        // the slide must not stay held once the ticker may run again.
        if (_anim) _anim->speed = 1;
        if (!IsBoardShown()) ShowBoard(true);
        return;
    }
    // Speed 0 holds the slide where it is instead of ending it, so setting it back to 1 continues
    // the same message from the same spot.
    if (_anim) _anim->speed = 0;
    ShowBoard(false);
}

bool TextEmitter::IsBoardShown() const { return _go_board && _go_board->ActiveSelf(); }

const std::string& TextEmitter::CurText() const {
    static const std::string kNone;
    return _myText ? _myText->text : kNone;
}

std::string TextEmitter::AsPlainBoardText(std::string_view remoteText) {
    std::string out;
    out.reserve(remoteText.size());
    for (char c : remoteText) {
        // Going byte by byte is sound in UTF-8, where every byte of a multi-byte character is 0x80
        // or above and cannot equal '<'. The replacement takes three bytes, so "a<b" grows from 3
        // to 5.
        if (c == '<') out += "\xEF\xBC\x9C";  // FULLWIDTH LESS-THAN SIGN: reads the same, opens no tag
        else out += c;
    }
    return out;
}

void TextEmitter::PutOnBoard(const std::string& text) {
    if (!_myText || !_img_board) {
        Trace::Msg("ticker (no board): {}", text);
        return;
    }
    _myText->SetText(text);
    const float width = EstimateWidth(text, kFontSize) + 2 * kPadding;
    _img_board->sizeDelta = {width, kBoardHeight};
    // The text's box is a padding wider than it needs, so an estimate on the short side never wraps the line.
    _myText->sizeDelta = {width, kBoardHeight};
    // An empty text would still leave a bar two paddings (48) wide, so the image is switched off.
    // The board object stays active, and IsBoardShown still reports it as shown.
    _img_board->SetEnabled(!text.empty());
}

void TextEmitter::ShowBoard(bool show) {
    if (_go_board) _go_board->SetActive(show);
}

void TextEmitter::LogRemotePlaceholderOnce() {
    // The flag is shared by the live-notice and the version requests, so whichever goes unanswered
    // first writes the only line.
    if (_loggedRemotePlaceholder) return;
    _loggedRemotePlaceholder = true;
    Trace::Msg("placeholder remote setting: nobody answers yet, so the ticker has no live notices");
}

}  // namespace ew
