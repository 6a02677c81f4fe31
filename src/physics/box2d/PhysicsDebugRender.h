// The library's debug-draw callbacks drawn with the engine's primitives: metres become pixels
// with the world's scale, and each callback first makes its colour the draw colour.
#pragma once

#include <box2d/box2d.h>

class CPhysicsWorld;

class CPhysicsDebugRender : public b2Draw {
public:
    explicit CPhysicsDebugRender(CPhysicsWorld* world) : m_pWorld(world) {}

    // The script colour of a library colour: each component x 256, truncated, low 8 bits (so
    // 1.0 gives 0).
    static int TranslateColour(const b2Color& colour);

    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis, const b2Color& colour) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
    void DrawTransform(const b2Transform& xf) override;
    // A filled square size pixels wide around the point.
    void DrawPoint(const b2Vec2& p, float size, const b2Color& colour) override;

private:
    CPhysicsWorld* m_pWorld;
};
