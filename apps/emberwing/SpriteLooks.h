#pragma once
// The looks the renderer knows, as flat parts in a unit box (-0.5..0.5 both
// ways, y up, facing right). The renderer stretches the box to the unit's
// size, mirrors it when the unit faces left and outlines each part.
#include <string_view>
#include <vector>

#include "platform/EffectLook.h"
#include "platform/Math.h"
#include "platform/UnitLook.h"
#include "platform/WorldText.h"

namespace ew {

class UnitDB;

struct LookPart {
    enum class Kind { Ellipse, Polygon, RoundedBox };
    Kind kind = Kind::Ellipse;
    Rect box;                  // Ellipse and RoundedBox
    std::vector<Vec2> points;  // Polygon, convex
    Color color;
    bool outlined = true;
};

// A SpriteRenderer's named look, back to front; empty when the name is not
// one the renderer knows (the sprite is then its plain shape). Breaths are
// "breath_<element>" (the ball, colours by element; an unknown element takes
// `color`) and "breath_<element>_big" (its soft glow, drawn under the ball).
std::vector<LookPart> LookForSprite(std::string_view sprite, Color color);
// A glow sits under what it glows around, whatever their drawing order says.
bool IsGlowSprite(std::string_view sprite);

// An authored unit's look from its body family and its three colours (body,
// secondary, accent). An unknown family still gets a creature with eyes.
std::vector<LookPart> LookForBody(std::string_view family, const Color (&colors)[3]);

// A dragon's or pet's head from its body family and colours, in a square box
// and facing right: what its soul pieces and its catalogue slot show. A family
// without a head of its own shows its whole body.
std::vector<LookPart> LookForHead(std::string_view family, const Color (&colors)[3]);
// The look of a "head_<skin>" sprite (UnitDB::HeadIcon), from that unit's
// record in `units`; a skin the table lacks, or no table, shows a plain soul
// piece. Empty when `sprite` is not a head's name.
std::vector<LookPart> LookForHeadSprite(std::string_view sprite, const UnitDB* units);

// How an animated unit is moved and tinted this frame, from its pose: an idle
// bob, a lunge on fire, a push back when blown, a white flash on hit, a fade
// on death.
struct LookMotion {
    Vec2 offset;          // fractions of the unit's size; x is forward
    float rotation = 0;   // degrees, counter-clockwise (as if facing right)
    float flash = 0;      // 0..1 toward white
    float opacity = 1;    // 0..1
    float scale = 1;      // of the unit's size, about its centre
};
// `stateTime` and `duration` are the time in the pose and its length (0: a
// loop); `clock` is the game clock, `phase` keeps units from bobbing in step.
// A monster's blow and swallow end its life, so for `leavesField` units they
// carry it off (thrown away, or shrunk into the dragon's mouth) instead of
// coming back to rest.
LookMotion MotionFor(UnitLook::Pose pose, float stateTime, float duration, double clock, float phase,
                     bool leavesField = false);

// A hit flash (a star burst) or a death puff (a cloud with sparks) `progress`
// (0..1) of the way through; empty once it has played.
std::vector<LookPart> LookForEffect(EffectLook::Kind kind, float progress);

// How a rising number is written: damage white, a critical one bigger and
// orange-gold, damage over time violet, loot in its currency's colour, all
// with a dark outline, fading out toward the end of its life. `slot` (its
// place in the pool) spreads numbers that pop up at one spot sideways; only
// loot rises here, damage stays on the line the game gave it.
struct NumberLook {
    float size = 30;    // reference pixels
    Color fill, outline;
    float opacity = 1;
    Vec2 offset;        // reference pixels, y up, added to where the game put it
};
NumberLook LookForNumber(WorldText::Style style, float age, float lifetime, int slot);

// `c` moved toward white (amount > 0) or black (amount < 0) by |amount| in 0..1.
Color Shade(Color c, float amount);

}  // namespace ew
