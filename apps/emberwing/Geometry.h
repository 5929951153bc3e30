#pragma once
// Convex outlines of the flat shapes the game is drawn with, in reference-canvas
// pixels (y up). Pure math, so the renderer only has to fill triangles.
#include <vector>

#include "platform/Math.h"

namespace ew {

class GameObject;

using Polygon = std::vector<Vec2>;

Polygon BoxPolygon(Rect r);
// Corners are limited to half the shorter side, as a pill is the roundest a box gets.
Polygon RoundedBoxPolygon(Rect r, float radius);
Polygon EllipsePolygon(Vec2 center, Vec2 radii);
// Apex at the top middle of the rect.
Polygon TrianglePolygon(Rect r);

// The part of a convex polygon with x <= `limit` (or y <= `limit`): a filled
// bar is its shape cut at the filled fraction.
Polygon ClipBelowX(const Polygon& convex, float limit);
Polygon ClipBelowY(const Polygon& convex, float limit);
// The slice of a convex polygon swept clockwise from straight up by
// `fraction` of a full turn around `center`, as a radial fill shows it. The
// first point is `center`: fill it as a fan from there (it is not convex).
Polygon PieSlice(const Polygon& convex, Vec2 center, float fraction);

// A band `thickness` wide just outside the polygon's edge, as quads (four
// points each, in order around the quad).
std::vector<Vec2> OutlineQuads(const Polygon& convex, float thickness);

// An object's turn in the world, degrees counter-clockwise: its own and its
// parents'. A mirrored parent turns its children the other way round, as its
// mirror image would.
float WorldRotation(const GameObject& obj);

}  // namespace ew
