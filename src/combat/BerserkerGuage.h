#pragma once
#include "platform/Object.h"

namespace ew {

class UIImage;

// The rage gauge on the battle screen. The first one made is the gauge; a
// second is refused with a warning and never drawn to.
class BerserkerGuage : public Component {
public:
    explicit BerserkerGuage(UIImage* filler = nullptr) : _tf_Filler(filler) {}
    static BerserkerGuage* Instance();
    void Awake() override;

    // The fill bar's width as a share of the gauge, 0 to 1.
    void SyncGuage(float fillRate);
    float FillRate() const;

private:
    UIImage* _tf_Filler;  // filled from the left
};

}  // namespace ew
