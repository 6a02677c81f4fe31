// The physics debug views: the whole world through the library's debug drawing, which changes
// the draw colour as it goes and leaves it at the last primitive's, and one body's fixtures and
// joints drawn by the engine in the current draw colour.

#include "physics/box2d/PhysicsDebugRender.h"

#include "core/RValue.h"
#include "physics/PhysicsDebugDraw.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"
#include "render/DrawColour.h"
#include "render/Primitives.h"

// Both views draw through this table and not by direct calls, so replacing an entry redirects the
// world view and the one-body view together. The entries are matched to the fields by position.
SPhysicsDebugPrimitives g_PhysicsDebugPrimitives = {GR_Draw_Line, GR_Draw_Triangle, GR_Draw_Ellipse,
                                                    KZQSL_draw_rectangle};

namespace {

// No clamp here: 0.5 gives 128, and 1.0 gives 256, one more than 8 bits can hold.
int Component(float c) { return KZDoubleToInt32((double)(c * 256.0f)); }

} // namespace

// ---- The world view ----

int CPhysicsDebugRender::TranslateColour(const b2Color& colour)
{
    return GR_Draw_Create_Color(Component(colour.r), Component(colour.g), Component(colour.b));
}

void CPhysicsDebugRender::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour)
{
    // The colour is set before the count is tested, so even an empty polygon changes the draw
    // colour.
    KZQSL_draw_set_colour(TranslateColour(colour));
    if (count <= 0)
        return;
    // m_pixelToMetre is metres per pixel, so its inverse is pixels per metre: at 0.1, a vertex at
    // 3 metres is drawn at 30 pixels.
    const float k = 1.0f / m_pWorld->m_pixelToMetre;
    for (int i = 0; i < count; ++i) {
        const b2Vec2& a = vertices[i];
        // The modulo closes the outline: with 4 vertices the last line runs from vertex 3 back to
        // vertex 0.
        const b2Vec2& b = vertices[(i + 1) % count];
        g_PhysicsDebugPrimitives.line(a.x * k, a.y * k, b.x * k, b.y * k);
    }
}

void CPhysicsDebugRender::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour)
{
    KZQSL_draw_set_colour(TranslateColour(colour));
    const float k = 1.0f / m_pWorld->m_pixelToMetre;
    // A fan around vertex 0, which covers the shape exactly because the library's polygons are
    // convex. Five vertices give the triangles 0-1-2, 0-2-3 and 0-3-4; fewer than three draw
    // nothing.
    for (int i = 1; i + 1 < count; ++i)
        g_PhysicsDebugPrimitives.triangle(vertices[0].x * k, vertices[0].y * k, vertices[i].x * k, vertices[i].y * k,
                                          vertices[i + 1].x * k, vertices[i + 1].y * k, false);
}

void CPhysicsDebugRender::DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour)
{
    KZQSL_draw_set_colour(TranslateColour(colour));
    const float k = 1.0f / m_pWorld->m_pixelToMetre;
    // The ellipse is given by the corners of its bounding box. The last argument asks for the
    // outline only; DrawSolidCircle passes false to have it filled.
    g_PhysicsDebugPrimitives.ellipse((centre.x - radius) * k, (centre.y - radius) * k, (centre.x + radius) * k,
                                     (centre.y + radius) * k, true);
}

// The axis parameter is left unnamed and unused, so the circle's rotation does not show.
void CPhysicsDebugRender::DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2&, const b2Color& colour)
{
    KZQSL_draw_set_colour(TranslateColour(colour));
    const float k = 1.0f / m_pWorld->m_pixelToMetre;
    g_PhysicsDebugPrimitives.ellipse((centre.x - radius) * k, (centre.y - radius) * k, (centre.x + radius) * k,
                                     (centre.y + radius) * k, false);
}

void CPhysicsDebugRender::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour)
{
    KZQSL_draw_set_colour(TranslateColour(colour));
    const float k = 1.0f / m_pWorld->m_pixelToMetre;
    g_PhysicsDebugPrimitives.line(p1.x * k, p1.y * k, p2.x * k, p2.y * k);
}

void CPhysicsDebugRender::DrawTransform(const b2Transform& xf)
{
    const float k = 1.0f / m_pWorld->m_pixelToMetre;
    // Each axis is 0.4 metres long before scaling, so its length on screen follows the world's
    // scale: 4 pixels at 0.1 metres per pixel.
    const b2Vec2 p = xf.p, x = p + 0.4f * xf.q.GetXAxis(), y = p + 0.4f * xf.q.GetYAxis();
    KZQSL_draw_set_colour(255);
    g_PhysicsDebugPrimitives.line(p.x * k, p.y * k, x.x * k, x.y * k);
    KZQSL_draw_set_colour(0xFF0000);
    g_PhysicsDebugPrimitives.line(p.x * k, p.y * k, y.x * k, y.y * k);
}

void CPhysicsDebugRender::DrawPoint(const b2Vec2& p, float size, const b2Color& colour)
{
    KZQSL_draw_set_colour(TranslateColour(colour));
    // Only the position is scaled. The size is already in pixels, so a size of 5 reaches 2.5
    // pixels to each side at any world scale.
    const float k = 1.0f / m_pWorld->m_pixelToMetre, h = 0.5f * size;
    g_PhysicsDebugPrimitives.rectangle(p.x * k - h, p.y * k - h, p.x * k + h, p.y * k + h, false);
}

void CPhysicsWorld::DebugRender(uint32_t flags)
{
    // The library reads the flags from the draw object during DebugDraw, so they must be set
    // first. Setting 0 afterwards leaves no view switched on between calls.
    m_pDebugDraw->SetFlags(PhysicsDebug_LibraryFlags(flags));
    m_pWorld->DebugDraw();
    m_pDebugDraw->SetFlags(0);
}

// ---- One body ----

void CPhysicsObject::DebugRender(float pixelsPerMetre) const
{
    if (!m_pBody)
        return;
    // Already pixels per metre, so unlike the callbacks above nothing is inverted here.
    const float k = pixelsPerMetre;
    const b2Transform& xf = m_pBody->GetTransform();
    const b2Vec2& at = m_pBody->GetPosition();
    auto line = [k](const b2Vec2& a, const b2Vec2& b) { g_PhysicsDebugPrimitives.line(a.x * k, a.y * k, b.x * k, b.y * k); };

    for (const b2Fixture* f = m_pBody->GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape* shape = f->GetShape();
        if (shape->GetType() == b2Shape::e_polygon) {
            auto* polygon = static_cast<const b2PolygonShape*>(shape);
            // Vertices are stored in the body's own frame; b2Mul turns and moves them into the
            // world before the scaling.
            for (int i = 0; i < polygon->m_count; ++i)
                line(b2Mul(xf, polygon->m_vertices[i]), b2Mul(xf, polygon->m_vertices[(i + 1) % polygon->m_count]));
        } else if (shape->GetType() == b2Shape::e_circle) {
            // Around the body's position: the circle's own centre is not used.
            const float r = shape->m_radius;
            g_PhysicsDebugPrimitives.ellipse((at.x - r) * k, (at.y - r) * k, (at.x + r) * k, (at.y + r) * k, true);
        }
    }

    for (const b2JointEdge* edge = m_pBody->GetJointList(); edge; edge = edge->next) {
        b2Joint* j = edge->joint;
        // The wrapper's kind comes first because a rope is a distance joint to the library, and
        // its type alone would have it drawn as one. Without a wrapper the library's type number
        // is compared with the same constants.
        const CPhysicsJoint* wrapper = CPhysicsJointFactory::FindJoint(j);
        const int kind = wrapper ? wrapper->m_kind : (int)j->GetType();
        const b2Vec2 a = j->GetAnchorA(), b = j->GetAnchorB();
        switch (kind) {
        case JOINT_REVOLUTE:
            // A cross of 4 by 4 pixels on the pivot; the arms are added after scaling, so they
            // keep their size at any scale.
            g_PhysicsDebugPrimitives.line(a.x * k - 2.0f, a.y * k, a.x * k + 2.0f, a.y * k);
            g_PhysicsDebugPrimitives.line(a.x * k, a.y * k - 2.0f, a.x * k, a.y * k + 2.0f);
            break;
        case JOINT_PRISMATIC:
            line(a, at);
            break;
        case JOINT_DISTANCE:
            line(a, b);
            break;
        case JOINT_PULLEY: {
            auto* pulley = static_cast<b2PulleyJoint*>(j);
            const bool isA = j->GetBodyA() == m_pBody;
            // This body's rope to its own ground anchor, then the line between the two ground
            // anchors. Drawing both bodies completes the pulley.
            line(isA ? a : b, isA ? pulley->GetGroundAnchorA() : pulley->GetGroundAnchorB());
            line(pulley->GetGroundAnchorA(), pulley->GetGroundAnchorB());
            break;
        }
        default:
            break;
        }
    }
}
