/*
 * Puts a full-screen cover over the game while an arena opponent is being looked for, with a
 * message, a retry button and a close button. Only the Cover child is switched on and off, so the
 * component on the root can go on answering the requests it registers in Awake. Showing starts
 * with WaitPvpOpponent; later the text and the retry button change through UpateText, until Hide
 * or the close button takes the cover down.
 */
#include "ui/Blocker.h"

#include "arena/PvpInfoHandler.h"
#include "core/GameRequests.h"
#include "core/UILocator.h"
#include "platform/UI.h"
#include "ui/Btn_Galaxy.h"
#include "ui/FloatMenuFrame.h"
#include "platform/UIBuild.h"
#include "waves/Mng_Wave.h"

namespace ew {

namespace {
constexpr Vec2 kCardSize{620, 300};
constexpr Color kCard{54, 46, 70, 245};
}  // namespace

Prefab Blocker::MakePrefab() {
    return {"Blocker", [](GameObject& root) {
                root.AddComponent<UIElement>().StretchToParent();
                auto& cover = uibuild::Image(root, "Cover", {0, 0, 0, 170}, {0.5f, 0.5f}, {0, 0});
                cover.StretchToParent();
                cover.raycastTarget = true;  // nothing under it may be pressed while it waits
                auto& card = uibuild::Image(cover.gameObject(), "Card", kCard, {0.5f, 0.5f}, kCardSize);
                card.cornerRadius = 22;
                card.raycastTarget = true;
                auto& img = uibuild::Image(card.gameObject(), "ImgIcon", Color::White(), {0.5f, 0.80f}, {64, 64});
                img.sprite = "icon_arenacoin";
                auto& txt = uibuild::Text(card.gameObject(), "TxtMsg", "", 30, {0.5f, 0.52f}, {kCardSize.x - 60, 110},
                                          Color::White());
                txt.outline = true;
                floatmenu::MenuButton(card.gameObject(), "BtnRetry", "다시 찾기", {0.30f, 0.16f}, {220, 64},
                                      floatmenu::kButton, 28);
                floatmenu::MenuButton(card.gameObject(), "BtnClose", "나가기", {0.70f, 0.16f}, {220, 64},
                                      floatmenu::kAccent, 28);
                root.AddComponent<Blocker>();
            }};
}

Blocker* Blocker::Instance() {
    if (auto* b = UILocator::S_blocker()) return b;
    return InstanceOf<Blocker>();
}

// Children are found by the names used in MakePrefab, level by level: Cover, then Card, then its
// contents. The cover and the retry button both start hidden.
void Blocker::Awake() {
    if (GameObject* c = gameObject().FindChild("Cover")) {
        _cover = c;
        if (GameObject* card = c->FindChild("Card")) {
            if (GameObject* t = card->FindChild("TxtMsg")) _m_txt = t->GetComponent<UIText>();
            if (GameObject* i = card->FindChild("ImgIcon")) _m_img = i->GetComponent<UIImage>();
            if (GameObject* r = card->FindChild("BtnRetry")) _r_retryBtn = r->GetComponent<Btn_Galaxy>();
            if (GameObject* x = card->FindChild("BtnClose")) _btn_close = x->GetComponent<Btn_Galaxy>();
        }
        c->SetActive(false);
    }
    if (_r_retryBtn) {
        _r_retryBtn->AddListener([this] { OnClick_RetryPvp(); });
        _r_retryBtn->gameObject().SetActive(false);
    }
    if (_btn_close) _btn_close->AddListener([this] { OnPressed_BtnClose(); });
    // These three answers let other code ask whether the cover is up, change its text or hide it
    // through GameRequests, without using this class directly.
    auto& requests = GameRequests::Of(game());
    requests.arenaBlockerShowing.Answer(*this, [this] { return IsActive(); });
    requests.arenaBlockerText.Answer(*this, [this](const std::string& text, bool showRetry) { UpateText(text, showRetry); });
    requests.arenaBlockerHide.Answer(*this, [this] { Hide(); });
}

// Asks for the state in the hierarchy, so a cover that is itself on but sits under an inactive
// parent counts as not showing.
bool Blocker::IsActive() const { return _cover && _cover->ActiveInHierarchy(); }

// Resets the text and hides the retry button, so nothing from an earlier failed search is still
// there when a new one starts.
void Blocker::WaitPvpOpponent() {
    if (_cover) _cover->SetActive(true);
    UpateText(kWaitingText, false);
}

// Changes only the card's contents and does not raise the cover; a text set while the cover is
// down stays unseen.
void Blocker::UpateText(const std::string& text, bool isRetryBtnRequired) {
    if (_m_txt) _m_txt->SetText(text);
    if (_r_retryBtn) _r_retryBtn->gameObject().SetActive(isRetryBtnRequired);
}

void Blocker::Hide() {
    if (_r_retryBtn) _r_retryBtn->gameObject().SetActive(false);
    if (_cover) _cover->SetActive(false);
}

void Blocker::OnPressed_BtnClose() {
    // Giving up on the fetch: the fee stays spent, and a reply that still
    // arrives finds the player out of the arena and is dropped.
    if (auto* wave = Mng_Wave::Instance(); wave && wave->CurDungeon() == DungeonName::Arena)
        wave->LeavePvp_N_HeadToField();
    Hide();
}

// The button hides itself first, so one offer of a retry gives one request. The cover stays up,
// and the button returns only when UpateText is called with true.
void Blocker::OnClick_RetryPvp() {
    if (_r_retryBtn) _r_retryBtn->gameObject().SetActive(false);
    if (auto* handler = PvpInfoHandler::Instance()) handler->OnFailRetrieveFirebaseData();
}

}  // namespace ew
