#include "data/DBLocator.h"

#include <cassert>

#include "data/SkillDB.h"
#include "data/UnitDB.h"
#include "data/WaveDB.h"
#include "platform/Trace.h"

namespace ew {

DBLocator::DBLocator() : _skillDB(std::make_unique<SkillDB>()), _waveDB(std::make_unique<WaveDB>()) {}
DBLocator::DBLocator(std::unique_ptr<UnitDB> unitDB)
    : _unitDB(std::move(unitDB)), _skillDB(std::make_unique<SkillDB>()), _waveDB(std::make_unique<WaveDB>()) {}
DBLocator::~DBLocator() = default;

DBLocator* DBLocator::Instance() { return InstanceOf<DBLocator>(); }

void DBLocator::Awake() {
    if (!_unitDB) _unitDB = UnitDB::LoadFromAssets(&_error);
    if (!_unitDB && _error.empty()) _error = "the unit table could not be read";
    // The dungeon bosses must be units the table knows.
    if (_error.empty() && !_waveDB->Ready()) _error = _waveDB->LoadError();
    if (_error.empty()) _waveDB->CheckBossesAgainst(*_unitDB, &_error);
    if (!_error.empty()) EngineLog::Error("{}", _error);
    game().DontDestroyOnLoad(gameObject());
}

// Callers only run once the game has started, which needs a good unit table.
const UnitDB& DBLocator::S_unitDB() {
    auto* l = Instance();
    assert(l && l->_unitDB);
    return *l->_unitDB;
}

const SkillDB& DBLocator::S_SkillDB() {
    auto* l = Instance();
    assert(l);
    return *l->_skillDB;
}

}  // namespace ew

namespace ew {
const WaveDB& DBLocator::S_waveDB() {
    auto* l = Instance();
    assert(l);
    return *l->_waveDB;
}
}  // namespace ew
