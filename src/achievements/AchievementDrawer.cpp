/*
 * Runs an achievement card: it follows one kind of game event, turns the quantity into levels
 * through the IAchvmntLvl rule on the same object, and lets the player claim a reward for each
 * level reached. Levels reached split into claimed ones (_curAchvmntLvl) and unclaimed ones
 * (_rewardSpared), and Refresh restores that split after an event or a claim. Awake loads the
 * values before it registers for events, and a save request makes the card write its entry back.
 * The subclasses change what is followed, counted or shown; AddAchievementCard builds a card from
 * its definition.
 */
#include "achievements/AchievementDrawer.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "achievements/IAchvmntLvl.h"
#include "core/Mng_Game.h"
#include "core/ObserverLocator.h"
#include "core/Sound.h"
#include "data/AudioDB.h"
#include "data/RewardBox.h"
#include "economy/UserProperty.h"
#include "online/MyAchievement.h"
#include "platform/Trace.h"
#include "platform/UI.h"
#include "savedata/Container_SaveData.h"
#include "waves/Mng_Wave.h"

namespace ew {

namespace {
// The unclaimed rewards of every card of one game.
struct SparedTotal {
    int value = 0;
};

// "id,quantity,spared"; false for anything else.
bool ParseEntry(const std::string& entry, int out[3]) {
    const char* p = entry.data();
    const char* end = p + entry.size();
    // Three numbers, a comma after the first two and nothing after the third: '7,120,2' is read,
    // '7,120' and '7,120,2,' are not. from_chars skips no spaces and reports a number too large
    // for int as an error. On false, out may be partly filled.
    for (int i = 0; i < 3; ++i) {
        auto [next, ec] = std::from_chars(p, end, out[i]);
        if (ec != std::errc()) return false;
        p = next;
        if (i < 2) {
            if (p == end || *p != ',') return false;
            ++p;
        }
    }
    return p == end;
}

float Fraction(int num, int den) {
    // An empty span counts as done, which also keeps the division off zero.
    if (den <= 0) return 1.0f;
    return std::clamp(static_cast<float>(num) / static_cast<float>(den), 0.0f, 1.0f);
}
}  // namespace

void AwardedTitle::ChangeAwardedTitle(int starLvl) {
    if (_titles.empty()) return;
    // Negative levels are raised to 0 before the cast, which would turn -1 into a huge index and
    // pick the last title. Beyond the list the last title stays: with 3 titles, 5 stars show the
    // third.
    const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, starLvl)), _titles.size() - 1);
    _shown = _titles[i];
    if (_txt_title) _txt_title->SetText(_shown);
}

int AchievementDrawer::S_numTotalRewardSpared() { return Game::Current().Singleton<SparedTotal>().value; }

// Moves the shared total by this card's change alone: going from 2 to 5 adds 3, whatever the other
// cards hold. Code that sets _rewardSpared directly has to correct the total itself, as OnDestroy
// does.
void AchievementDrawer::SetRewardSpared(int value) {
    value = std::max(0, value);
    if (value != _rewardSpared) {
        int& total = game().Singleton<SparedTotal>().value;
        total += value - _rewardSpared;
        _rewardSpared = value;
        ObserverLocator::Instance().TotalNumAchvmntRewardSpared().NotifyObserver(total,
                                                                                  ObservableState::TotalNumAchvmntRewardSpared);
    }
}

void AchievementDrawer::Awake() {
    // The rule has to be on the object before Awake runs. Without it the card registers for
    // nothing, not even saves.
    _achvmntLvlCalculator = gameObject().GetComponent<IAchvmntLvl>();
    if (!_achvmntLvlCalculator) {
        Trace::Warning("achievement {} has no level rule: it follows nothing", _c.acvmentID);
        return;
    }
    if (_c.txt_rewardRemain) _c.txt_rewardRemain->SetText(std::to_string(_c.rewardPerAcvmntLvl));
    if (_c.btn_reward) _c.btn_reward->AddListener([this] { OnPressed_BtnReward(); });
    auto* mng = Mng_Game::Instance();
    // Values come before registration, so the first event is measured against the saved quantity
    // and not against an empty card.
    if (mng && mng->ContainerLoaded()) InitFromSavedData();
    else InitFromBlank();
    RegisterInObserverMonitor();
}

// A card that goes takes its unclaimed rewards out of the total with it, so a
// rebuilt menu does not count them twice.
void AchievementDrawer::OnDestroy() {
    if (auto* total = game().FindSingleton<SparedTotal>(); total && _rewardSpared > 0) total->value -= _rewardSpared;
    _rewardSpared = 0;
}

void AchievementDrawer::RegisterInObserverMonitor() {
    auto& loc = ObserverLocator::Instance();
    // The save monitor is joined whatever the state. The cases below are the states KindFollows
    // allows for Base cards, so a new one needs an entry in both places.
    loc.Save_Load_RequestMonitor().RegisterAsObserver(this);
    switch (_c.observableAcvmntType) {
        case ObservableState::GrowBodyLevelUp: loc.GrowBodyLvlMonitor().RegisterAsObserver(this); break;
        case ObservableState::NumBecomeBerserker: loc.NumBecomeBerserkerMonitor().RegisterAsObserver(this); break;
        case ObservableState::BerserkerDurLevelUp: loc.BerserkerDurLvlMonitor().RegisterAsObserver(this); break;
        case ObservableState::PlayerAtkSpdLvlUp: loc.AttackSpdLvlMonitor().RegisterAsObserver(this); break;
        default: Trace::Warning("no observer monitor found."); break;
    }
}

void AchievementDrawer::InitFromBlank() {
    _curElementQtyInPool = _curElementQty = _achvmntLvlCalculator->InitElementQty();
    FillUI();
    _isInited = true;
}

void AchievementDrawer::InitFromSavedData() {
    const Container_SaveData* loaded = Mng_Game::Instance() ? Mng_Game::Instance()->ContainerLoaded() : nullptr;
    const IAchvmntLvl& calc = *_achvmntLvlCalculator;
    if (loaded && loaded->achvmntList)
        for (const std::string& entry : *loaded->achvmntList) {
            int row[3];
            // Entries that do not parse or belong to other cards are passed over. The first match
            // ends the search, and the save handler picks its entry the same way.
            if (!ParseEntry(entry, row) || row[0] != _c.acvmentID) continue;
            _curElementQtyInPool = calc.ValidateElementQty(row[1]);
            // The record holds no claimed level, so it is worked out: if the quantity reaches
            // level 3 and 2 rewards are unclaimed, the claimed level is 1 and the shown quantity
            // is capped at level 2's goal. The clamp keeps a stored count above the levels reached
            // from making the claimed level negative.
            const int earned = calc.GetAchvmntLvl(_curElementQtyInPool);
            SetRewardSpared(std::clamp(row[2], 0, earned));
            _curAchvmntLvl = earned - _rewardSpared;
            _curElementQty = std::min(_curElementQtyInPool, calc.GetElementQtyByAchvmntLvl(_curAchvmntLvl + 1));
            break;
        }
    // A card newer than the record starts from nothing at all, as it always has.
    FillUI();
    _isInited = true;
}

// Takes the whole new quantity, not an increase. Newly reached levels become unclaimed rewards:
// going from level 3 with 1 unclaimed to level 5 gives 1 + 5 - 3 = 3 unclaimed, and the claimed
// level stays at 5 - 3 = 2.
void AchievementDrawer::Refresh(int newElementQtyForPool) {
    if (!_achvmntLvlCalculator) return;
    const IAchvmntLvl& calc = *_achvmntLvlCalculator;
    const int q = calc.ValidateElementQty(newElementQtyForPool);
    // Has to run before _curElementQtyInPool is replaced, since the difference is taken against
    // the old quantity.
    SetRewardSpared(_rewardSpared + calc.GetAchvmntLvl(q) - calc.GetAchvmntLvl(_curElementQtyInPool));
    _curElementQtyInPool = q;
    _curAchvmntLvl = calc.GetAchvmntLvl(q) - _rewardSpared;
    // The shown quantity stops at the goal of the next level to claim, while the pool goes on
    // counting.
    _curElementQty = std::min(q, calc.GetElementQtyByAchvmntLvl(_curAchvmntLvl + 1));
    FillUI();
}

// Goes by claimed levels: a card whose last level is reached but not claimed is not at its maximum
// yet.
bool AchievementDrawer::IsAtMaxLevel() const { return _curAchvmntLvl >= _achvmntLvlCalculator->MaxAchvmntLvl(); }

int AchievementDrawer::DrawStars() {
    // Stars follow claimed levels, rounded down: 7 levels at 3 per star draw 2. The count is
    // returned even where fewer star objects exist, as the title and the platform unlocks go by
    // it.
    const int count =
        std::clamp(_curAchvmntLvl / std::max(1, _c.acvmntLvlPerStar), 0, _achvmntLvlCalculator->MaxAchvmntLvl());
    for (std::size_t i = 0; i < _c.go_stars.size(); ++i)
        if (_c.go_stars[i]) _c.go_stars[i]->SetActive(static_cast<int>(i) < count);
    return count;
}

void AchievementDrawer::FillUI() {
    if (!_achvmntLvlCalculator) return;
    _c.awardedTitle.ChangeAwardedTitle(DrawStars());
    const int next = _achvmntLvlCalculator->GetElementQtyByAchvmntLvl(_curAchvmntLvl + 1);
    CreateNextGoalText(next);
    FillSlider(next);
    FillRewardButton();
}

void AchievementDrawer::FillRewardButton() {
    if (_c.btn_reward) _c.btn_reward->interactable = _rewardSpared > 0;
}

void AchievementDrawer::CreateNextGoalText(int next) {
    if (!_c.txt_goal) return;
    _c.txt_goal->SetText(IsAtMaxLevel() ? std::string("업적 완료!") : fmt::format("{} {}{} 달성", _c.strGoal, next, _c.strGoalUnit));
}

void AchievementDrawer::FillSlider(int next) {
    const IAchvmntLvl& calc = *_achvmntLvlCalculator;
    std::string text;
    float bar = 1.0f;
    if (IsAtMaxLevel()) {
        text = fmt::format("{}/{}{}", _curElementQty, _curElementQty, _c.strGoalUnit);
    } else {
        text = fmt::format("{}/{}{}", _curElementQty, next, _c.strGoalUnit);
        // Before the first claim the bar runs from zero to the first goal, afterwards only between
        // two goals. With goals 100 and 250, one level claimed and a quantity of 160, the text
        // reads 160/250 and the bar is (160 - 100) / (250 - 100) = 0.4.
        if (_curAchvmntLvl == 0) {
            bar = Fraction(_curElementQty, calc.GetElementQtyByAchvmntLvl(1));
        } else {
            const int from = calc.GetElementQtyByAchvmntLvl(_curAchvmntLvl);
            bar = Fraction(_curElementQty - from, next - from);
        }
    }
    if (_c.txt_slider) _c.txt_slider->SetText(text);
    if (_c.slider_progress) _c.slider_progress->SetFill(bar);
}

void AchievementDrawer::OnPressed_BtnReward() {
    if (_rewardSpared <= 0 || !_achvmntLvlCalculator) return;
    const int starsBefore = DrawStars();
    sound::PlayOnce(game(), AudioDB::Instance().achievement);
    UserProperty::Credit(RewardBox(0, _c.rewardPerAcvmntLvl, std::nullopt));
    SetRewardSpared(_rewardSpared - 1);
    // The quantity is the same, so no level is gained; with one reward fewer unclaimed, Refresh
    // arrives at a claimed level one higher and redraws the card.
    Refresh(_curElementQtyInPool);
    // Each star a claim reaches is a platform achievement.
    const int starsNow = DrawStars();
    // Star s + 1 has its name at index s: going from 1 star to 2 unlocks entry 1. Stars beyond the
    // list unlock nothing.
    for (int s = starsBefore; s < starsNow; ++s)
        if (s < static_cast<int>(_c.unlocksPerStar.size()))
            MyAchievement::Of(game()).UnlockAchievement(_c.unlocksPerStar[static_cast<std::size_t>(s)]);
}

// Has to stay in the form ParseEntry reads. It stores the full pool, not the capped quantity on
// show, so progress past an unclaimed level is kept.
std::string AchievementDrawer::SaveEntry() const {
    return fmt::format("{},{},{}", _c.acvmentID, _curElementQtyInPool, _rewardSpared);
}

void AchievementDrawer::OnNotify(int elementQtyForPool, ObservableState state) {
    // The number sent is the new quantity itself here, whereas Cumulative_Achv adds it to the
    // pool.
    if (state != _c.observableAcvmntType || !_isInited) return;
    Refresh(elementQtyForPool);
}

// The card writes over its own entry where the record has one and adds it
// otherwise: entries of cards this build does not have stay as they were
// (a newer build's progress survives a session here), and a list read back
// is written in the same order, entry for entry.
void AchievementDrawer::OnNotify(Container_SaveData& containerToSave, ObservableState state) {
    if (state != ObservableState::SaveRequest) {
        Trace::Warning("something wrong");
        return;
    }
    // A card that has not loaded must not write, or values never read from the record would
    // replace the stored progress.
    if (!_isInited) return;
    if (!containerToSave.achvmntList) containerToSave.achvmntList.emplace();
    auto& list = *containerToSave.achvmntList;
    for (std::string& entry : list) {
        int row[3];
        if (ParseEntry(entry, row) && row[0] == _c.acvmentID) {
            entry = SaveEntry();
            return;
        }
    }
    list.push_back(SaveEntry());
}

// ---- Cumulative_Achv ----------------------------------------------------------

void Cumulative_Achv::RegisterInObserverMonitor() {
    auto& loc = ObserverLocator::Instance();
    loc.Save_Load_RequestMonitor().RegisterAsObserver(this);
    switch (_c.observableAcvmntType) {
        case ObservableState::NumSlimeKill: loc.NumSlimeKillMonitor().RegisterAsObserver(this); break;
        case ObservableState::NumSkeletonKill: loc.NumSkeletonKillMonitor().RegisterAsObserver(this); break;
        case ObservableState::NumBecomeBerserker: loc.NumBecomeBerserkerMonitor().RegisterAsObserver(this); break;
        case ObservableState::AnyItemUse: loc.AnyItemUseMonitor().RegisterAsObserver(this); break;
        case ObservableState::DungeonEntered: loc.DungeonEnterMonitor().RegisterAsObserver(this); break;
        default: Trace::Warning("no observer monitor found."); break;
    }
}

void Cumulative_Achv::AddElement(int elementQtyToAdd) {
    // Added in a wider type: a count at its top stays there instead of wrapping.
    const long long sum = static_cast<long long>(_curElementQtyInPool) + elementQtyToAdd;
    // The sum goes to Refresh as the new whole quantity: 2,147,483,000 + 1,000 is passed on as
    // 2,147,483,647.
    Refresh(static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

void Cumulative_Achv::OnNotify(int elementQtyForPool, ObservableState state) {
    if (state != _c.observableAcvmntType || !_isInited) return;
    // The ancient dungeon is entered over and over; it is no adventure to count.
    if (state == ObservableState::DungeonEntered)
        if (auto* wave = Mng_Wave::Instance(); wave && wave->CurDungeon() == DungeonName::Dungeon_Ancient) return;
    AddElement(elementQtyForPool);
}

// ---- DungeonClear_Achv --------------------------------------------------------

void DungeonClear_Achv::RegisterInObserverMonitor() {
    auto& loc = ObserverLocator::Instance();
    loc.Save_Load_RequestMonitor().RegisterAsObserver(this);
    if (_c.observableAcvmntType == ObservableState::DungeonCleared) loc.DungeonBossClearMonitor().RegisterAsObserver(this);
    else Trace::Warning("no observer monitor found.");
}

void DungeonClear_Achv::CreateNextGoalText(int) {
    if (_c.txt_goal) _c.txt_goal->SetText(IsAtMaxLevel() ? std::string("업적 완료!") : fmt::format("{} 클리어", "모험 모드"));
}

// The progress text stays as the card was built; only the bar moves.
void DungeonClear_Achv::FillSlider(int next) {
    // The base class writes both text and bar, so the text is copied first and put back
    // afterwards.
    const std::string kept = _c.txt_slider ? _c.txt_slider->text : std::string();
    AchievementDrawer::FillSlider(next);
    if (_c.txt_slider) _c.txt_slider->SetText(kept);
}

// ---- CataComplete_Achv --------------------------------------------------------

void CataComplete_Achv::RegisterInObserverMonitor() {
    auto& loc = ObserverLocator::Instance();
    // The class observes in two ways, saves with a container and soul pieces with no value, so
    // each cast says which observer base is meant.
    loc.Save_Load_RequestMonitor().RegisterAsObserver(static_cast<IObserver<Container_SaveData>*>(this));
    if (_c.observableAcvmntType == ObservableState::NumSoulPieceChange)
        loc.ObserverMonitorGeneral().RegisterAsObserver(static_cast<IObserver<>*>(this), {ObservableState::NumSoulPieceChange});
    else Trace::Warning("no observer monitor found.");
}

int CataComplete_Achv::CalcCurElementQty() const {
    auto* wallet = UserProperty::Instance();
    if (!wallet || !_achvmntLvlCalculator) return 0;
    const IAchvmntLvl& calc = *_achvmntLvlCalculator;
    using G = CollectableSkinGrade;
    // Grades count in order: a higher one is added only once the lower ones reach their goal. If
    // level 1 needs 4 and level 2 needs 7, owning 3 of the first two grades and 5 Rare gives 3,
    // while 4 and 2 Rare give 6.
    int a = wallet->GetNumOfOwnedMandatoryDraSkin(G::DefalutOwned) + wallet->GetNumOfOwnedMandatoryDraSkin(G::Normal);
    if (a < calc.GetElementQtyByAchvmntLvl(1)) return a;
    a += wallet->GetNumOfOwnedMandatoryDraSkin(G::Rare);
    if (a < calc.GetElementQtyByAchvmntLvl(2)) return a;
    a += wallet->GetNumOfOwnedMandatoryDraSkin(G::Variety);
    if (a < calc.GetElementQtyByAchvmntLvl(3)) return a;
    return a + wallet->GetNumOfOwnedMandatoryDraSkin(G::Legend);
}

void CataComplete_Achv::OnNotify(ObservableState state) {
    if (state != _c.observableAcvmntType || !_isInited) return;
    // The event brings no quantity, so the collection is counted afresh from the wallet.
    Refresh(CalcCurElementQty());
}

void CataComplete_Achv::CreateNextGoalText(int) {
    if (!_c.txt_goal) return;
    if (IsAtMaxLevel()) {
        _c.txt_goal->SetText("업적 완료!");
        return;
    }
    static const char* kGrades[] = {"일반", "레어", "변종", "전설"};
    // The claimed level picks the grade to complete next, 0 the first and 3 the last; the clamp
    // keeps the index within the four names.
    _c.txt_goal->SetText(fmt::format("{} 드래곤 도감 완성", kGrades[std::clamp(_curAchvmntLvl, 0, 3)]));
}

// ---- building ------------------------------------------------------------------

AchievementDrawer& AddAchievementCard(GameObject& obj, const AchievementCardDef& def, AchievementDrawer::Config parts) {
    // The rule component goes on first because the card's Awake looks for it on the same object.
    const AchievementRuleDef& r = def.rule;
    switch (r.type) {
        case AchievementRuleDef::Type::Fixed:
            obj.AddComponent<FixedElementCondition>(r.maxAchvmntLvl, r.initElementQty, r.elementQtyPerAchvmntLvl);
            break;
        case AchievementRuleDef::Type::Variable: obj.AddComponent<VariableElementCondition>(r.initElementQty, r.thresholds); break;
        case AchievementRuleDef::Type::Cata: obj.AddComponent<CataCondition>(r.initElementQty); break;
    }
    // From here the definition overwrites the matching fields of parts; the widgets the caller put
    // there are kept.
    parts.observableAcvmntType = def.state;
    parts.acvmentID = def.id;
    parts.awardedTitle._titles = def.titles;
    parts.rewardPerAcvmntLvl = def.rewardPerLvl;
    parts.acvmntLvlPerStar = def.lvlsPerStar;
    parts.strGoal = def.goal;
    parts.strGoalUnit = def.goalUnit;
    parts.unlocksPerStar = def.unlocks;
    switch (def.kind) {
        case AchievementKind::Cumulative: return obj.AddComponent<Cumulative_Achv>(std::move(parts));
        case AchievementKind::DungeonClear: return obj.AddComponent<DungeonClear_Achv>(std::move(parts));
        case AchievementKind::CataComplete: return obj.AddComponent<CataComplete_Achv>(std::move(parts));
        case AchievementKind::Base: break;
    }
    return obj.AddComponent<AchievementDrawer>(std::move(parts));
}

}  // namespace ew
