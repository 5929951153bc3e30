/*
 * Holds one unit's data behind read-only getters. There are no setters, so the fields are filled
 * by the two friend classes, and a getter that returns a reference is good only as long as the
 * record itself.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/BreathSetting.h"
#include "data/Enums.h"
#include "data/Socket.h"
#include "data/VisualTemplate.h"

namespace ew {

// One unit's static record.
class UnitInfo {
public:
    bool IsMandatorySkin() const { return _isMandatorySkin; }
    CollectableSkinGrade TheSkinGrade() const { return _theSkinGrade; }
    CharSkinName TheSkinName() const { return _theSkinName; }
    const std::string& TheSkinNameInKorean() const { return _theSkinNameInKorean; }
    const std::string& SkinDesc() const { return _skinDesc; }
    std::int32_t ThePrice() const { return _price; }
    PriceUnit ThePriceUnit() const { return _thePriceUnit; }
    const UnitVisual& TheVisualTemplate() const { return _theVisualTemplate; }
    const BreathSetting& TheBreathSetting() const { return _theBreathSetting; }
    float SoulPieceDropChance() const { return _soulPieceDropChance; }
    float MaxDropFailureCount() const { return _maxDropFailureCount; }
    // The skin's authored socket list (empty for monsters).
    const std::vector<Socket>& Sockets() const { return _sockets; }

private:
    friend class UnitDB;
    friend class UnitDBReader;
    bool _isMandatorySkin = true;
    CollectableSkinGrade _theSkinGrade = CollectableSkinGrade::NotCollectableSkin;
    CharSkinName _theSkinName = CharSkinName::Unknown;
    std::string _theSkinNameInKorean;
    std::string _skinDesc;
    // A record whose price is never filled in shows 999999 in an Unknown unit, so it cannot pass
    // for a free one.
    std::int32_t _price = 999999;
    PriceUnit _thePriceUnit = PriceUnit::Unknown;
    // Holds a raw pointer to its template, not the template itself, so copying a record shares
    // that template and does not extend its life.
    UnitVisual _theVisualTemplate;
    BreathSetting _theBreathSetting;
    float _soulPieceDropChance = 0;
    float _maxDropFailureCount = 0;
    std::vector<Socket> _sockets;
};

}  // namespace ew
