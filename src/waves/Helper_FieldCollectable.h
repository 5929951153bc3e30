#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "data/Enums.h"

namespace ew {

// One collectable dragon the field can send instead of its monster boss.
class FieldCollectable {
public:
    FieldCollectable(CharSkinName skin, int targetNumSP, int offset)
        : _theSkinName(skin), _targetNumSP(targetNumSP), _offset(offset) {}
    CharSkinName TheSkinName() const { return _theSkinName; }
    int Offset() const { return _offset; }
    int TargetNumSP() const { return _targetNumSP; }
    bool IsAchieved() const;

private:
    CharSkinName _theSkinName;
    int _targetNumSP;
    int _offset;
};

// Decides which collectable dragon, if any, replaces the next field boss:
// the early dragons in their fixed order, then special ones by their rules.
class Helper_FieldCollectable {
public:
    Helper_FieldCollectable();
    // The collectable to fight as the boss of `curWave`, or none.
    std::optional<CharSkinName> GetNextFieldCollectable(int curWave);
    bool TryGetWaveNumForNextFCForTextEmitter(int curWave, int& waveNum) const;
    int GetIndexOfNextSequentialFC() const;
    void InitFromSavedData(const std::array<std::int32_t, 2>& saved);
    std::array<std::int32_t, 2> CreateSaveData() const { return {_indexLastSequentialFC, _numWaveLastSequentialFC}; }
    const std::array<FieldCollectable, 8>& SequentialFCs() const { return _sequentialFCs; }

private:
    std::optional<CharSkinName> NextSpecial(int curWave) const;
    std::array<FieldCollectable, 8> _sequentialFCs;
    int _indexLastSequentialFC = -1;
    int _numWaveLastSequentialFC = 0;
};

}  // namespace ew
