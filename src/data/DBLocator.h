#pragma once
#include <memory>
#include <string>

#include "platform/Game.h"

namespace ew {

class UnitDB;
class SkillDB;
class WaveDB;

// Holds the static tables for the whole run. They are built when the locator
// is created; if the authored unit table is bad the locator says why and the
// game must not start.
class DBLocator : public Component {
public:
    DBLocator();
    // With a table read elsewhere (tests, tools) instead of the shipped one.
    explicit DBLocator(std::unique_ptr<UnitDB> unitDB);
    ~DBLocator() override;
    static DBLocator* Instance();

    void Awake() override;
    bool Ready() const { return _error.empty(); }
    const std::string& LoadError() const { return _error; }

    static const UnitDB& S_unitDB();
    static const SkillDB& S_SkillDB();
    static const WaveDB& S_waveDB();
    const UnitDB* UnitTable() const { return _unitDB.get(); }
    const SkillDB& SkillTable() const { return *_skillDB; }

private:
    std::unique_ptr<UnitDB> _unitDB;
    std::unique_ptr<SkillDB> _skillDB;
    std::unique_ptr<WaveDB> _waveDB;
    std::string _error;
};

}  // namespace ew
