#pragma once
#include <string>

#include "platform/Game.h"

namespace ew {

// Signs the player in to the game-services account and holds the identity that
// keys the cloud saves and the arena resume. The start-up load waits until the
// sign-in has settled, whichever way.
class PlayCenter : public Component {
public:
    static constexpr const char* ServiceName = "게임 서비스";
    static constexpr double kNoAnswerSeconds = 15;
    // The identity the development environment uses when no account answers.
    static constexpr const char* kEditorTestId = "editor-test-id";
    static constexpr const char* kEditorTestAlias = "EditorTester";

    static PlayCenter* Instance();

    void Awake() override;
    void Start() override;

    bool IsPlayCenterConnected() const;
    void Connect();
    bool IsPlayCenterRdy() const;
    const std::string& Id() const;
    const std::string& Alias() const;

private:
    Routine NoAnswerFallback();
    void SetReady();
    void SetTestIdentityInEditor();

    bool _unknownErrorTryingConnect = false;
};

}  // namespace ew
