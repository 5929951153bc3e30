#pragma once
#include <string>

#include "platform/Game.h"
#include "platform/UI.h"

namespace ew {

// Moves between the two scenes; the first instance is the one that counts.
class ScnLoader : public Component {
public:
    static ScnLoader* Instance();
    UIText* txt_Loading = nullptr;
    void MoveScene(const std::string& targetScn);
    bool IsLoading() const { return static_cast<bool>(_corout_load); }

    void Awake() override;

private:
    Routine LoadAsync(std::string targetScn);
    RoutineHandle _corout_load;
};

}  // namespace ew
