#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enums.h"
#include "data/UnitInfo.h"
#include "data/VisualTemplate.h"

namespace ew {

// The static table of every unit the game can show: dragon skins, pets,
// monsters and the special boss. Read from the authored files in assets/units/
// and checked as a whole: one bad field and the table is refused with a
// message naming the file, the record and the field.
class UnitDB {
public:
    // The four unit files and the templates, as compiled into the program.
    static std::unique_ptr<UnitDB> LoadFromAssets(std::string* error);
    // The same from texts keyed by file name (templates.json, dragons.json,
    // pets.json, enemies.json, special.json), for tests and tools.
    static std::unique_ptr<UnitDB> LoadFromTexts(const std::map<std::string, std::string>& files, std::string* error);

    void Init() { UpdateSkinGradeList(); }
    void UpdateSkinGradeList();
    std::vector<CharSkinName> ComposeMandatorySkinNameList(CollectableSkinGrade gradeToCreate) const;

    const UnitInfo* GetDragonDBSlot(CharSkinName skinNameToSeek) const;
    const UnitInfo* GetPetDBSlot(CharSkinName skinNameToSeek) const;
    const UnitInfo* GetEnemyDBSlot(CharSkinName skinNameToSeek) const;
    int GetTotalNum_MandatorySkin(CollectableSkinGrade gradeToSeek) const;
    static bool IsThisTheUnitTypeOfBoss(UnitType unitTypeToSee);

    const std::vector<UnitInfo>& DraInfos() const { return _draInfos; }
    const std::vector<UnitInfo>& PetInfos() const { return _petInfos; }
    const std::vector<UnitInfo>& EnemyInfos() const { return _enemyInfos; }
    const UnitInfo& DarkLady() const { return _darkLady; }
    // The gold pig is a drop source with a look but no unit record.
    const UnitVisual& GoldPigVisual() const { return _goldPigVisual; }
    const std::string& GoldPigNameInKorean() const { return _goldPigName; }
    const VisualTemplate* FindTemplate(std::string_view name) const;

    // The icons of loot and reward views, drawn by name.
    std::string Coin() const { return "icon_coin"; }
    std::string Jewel() const { return "icon_jewel"; }
    std::string SoulPiece() const { return "icon_soulpiece"; }
    std::string ArenaCoin() const { return "icon_arenacoin"; }
    // A dragon's or pet's head, drawn from its look: the picture of its soul
    // pieces and of its slot in the catalogue. "head_" and the skin's name.
    static std::string HeadIcon(CharSkinName skin) { return "head_" + ToString(skin); }
    static constexpr std::string_view kHeadIconPrefix = "head_";

private:
    friend class UnitDBReader;
    std::vector<std::unique_ptr<VisualTemplate>> _templates;
    std::vector<UnitInfo> _draInfos, _petInfos, _enemyInfos;
    UnitInfo _darkLady;
    UnitVisual _goldPigVisual;
    std::string _goldPigName;
    std::vector<CharSkinName> _mandatoryDragonSkinNames_DefaultOwned, _mandatoryDragonSkinNames_Normal,
        _mandatoryDragonSkinNames_Rare, _mandatoryDragonSkinNames_Variety, _mandatoryDragonSkinNames_Legend;
};

}  // namespace ew
