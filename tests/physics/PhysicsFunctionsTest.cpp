// The physics script functions in a builder game whose room has a world of 0.1 metres per
// pixel: the 98 registered names, each message once with the result left at its start, a new
// scale for an existing world, the overlap test, fixture removal over several instances,
// joints made by scripts, particles poured onto a floor through the game loop, and mass data or
// particle indices that the physics library cannot take refused.
#include "drawing/TileSurfaceGame.h"

#include "containers/Buffer.h"
#include "containers/BufferTable.h"
#include "core/Errors.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/WithObjIterator.h"
#include "physics/PhysicsDebugDraw.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <array>
#include <cstring>

namespace {

// The table pairs each script function with its argument count and is compared with the registered
// functions. The other tests load a small game, begin it, and call the functions by name with an
// instance as self, as a script would. They check results through the room's world, the instances'
// bodies or a buffer. Error captures tell refusals that report a message from those that only
// return a value. Tests that swap global hooks or room pointers put them back before going on.
const std::vector<SRegistered> kRows = {
    {"physics_world_create", 1, true},
    {"physics_world_gravity", 2, true},
    {"physics_world_update_speed", 1, true},
    {"physics_world_update_iterations", 1, true},
    {"physics_world_draw_debug", 1, true},
    {"physics_pause_enable", 1, true},
    {"physics_fixture_create", 0, true},
    {"physics_fixture_set_kinematic", 1, true},
    {"physics_fixture_set_awake", 2, true},
    {"physics_fixture_set_density", 2, true},
    {"physics_fixture_set_restitution", 2, true},
    {"physics_fixture_set_friction", 2, true},
    {"physics_fixture_set_collision_group", 2, true},
    {"physics_fixture_set_sensor", 2, true},
    {"physics_fixture_set_linear_damping", 2, true},
    {"physics_fixture_set_angular_damping", 2, true},
    {"physics_fixture_set_circle_shape", 2, true},
    {"physics_fixture_set_box_shape", 3, true},
    {"physics_fixture_set_edge_shape", 5, true},
    {"physics_fixture_set_polygon_shape", 1, true},
    {"physics_fixture_set_chain_shape", 2, true},
    {"physics_fixture_add_point", 3, true},
    {"physics_fixture_bind", 2, true},
    {"physics_fixture_bind_ext", 4, true},
    {"physics_fixture_delete", 1, true},
    {"physics_apply_force", 4, true},
    {"physics_apply_impulse", 4, true},
    {"physics_apply_angular_impulse", 1, true},
    {"physics_apply_local_force", 4, true},
    {"physics_apply_local_impulse", 4, true},
    {"physics_apply_torque", 1, true},
    {"physics_mass_properties", 4, true},
    {"physics_draw_debug", 0, true},
    {"physics_test_overlap", 4, true},
    {"physics_remove_fixture", 2, true},
    {"physics_get_friction", 1, true},
    {"physics_get_density", 1, true},
    {"physics_get_restitution", 1, true},
    {"physics_set_friction", 2, true},
    {"physics_set_density", 2, true},
    {"physics_set_restitution", 2, true},
    {"physics_joint_distance_create", 7, true},
    {"physics_joint_rope_create", 8, true},
    {"physics_joint_revolute_create", 11, true},
    {"physics_joint_prismatic_create", 13, true},
    {"physics_joint_pulley_create", 12, true},
    {"physics_joint_wheel_create", 12, true},
    {"physics_joint_gear_create", 5, true},
    {"physics_joint_weld_create", 8, true},
    {"physics_joint_friction_create", 7, false},
    {"physics_joint_enable_motor", 2, true},
    {"physics_joint_get_value", 2, true},
    {"physics_joint_set_value", 3, true},
    {"physics_joint_delete", 1, true},
    {"physics_particle_create", 8, true},
    {"physics_particle_delete", 1, true},
    {"physics_particle_delete_region_circle", 3, false},
    {"physics_particle_delete_region_box", 4, false},
    {"physics_particle_delete_region_poly", 1, false},
    {"physics_particle_set_flags", 2, false},
    {"physics_particle_set_category_flags", 2, false},
    {"physics_particle_draw", 4, true},
    {"physics_particle_draw_ext", 9, true},
    {"physics_particle_count", 0, true},
    {"physics_particle_get_data", 2, true},
    {"physics_particle_get_data_particle", 3, true},
    {"physics_particle_group_begin", 12, true},
    {"physics_particle_group_circle", 2, true},
    {"physics_particle_group_box", 3, true},
    {"physics_particle_group_polygon", 1, true},
    {"physics_particle_group_add_point", 3, true},
    {"physics_particle_group_end", 0, true},
    {"physics_particle_group_join", 2, true},
    {"physics_particle_group_delete", 1, true},
    {"physics_particle_group_count", 1, true},
    {"physics_particle_group_get_data", 3, true},
    {"physics_particle_group_get_mass", 1, false},
    {"physics_particle_group_get_inertia", 1, false},
    {"physics_particle_group_get_centre_x", 1, false},
    {"physics_particle_group_get_centre_y", 1, false},
    {"physics_particle_group_get_vel_x", 1, false},
    {"physics_particle_group_get_vel_y", 1, false},
    {"physics_particle_group_get_ang_vel", 1, false},
    {"physics_particle_group_get_x", 1, false},
    {"physics_particle_group_get_y", 1, false},
    {"physics_particle_group_get_angle", 1, false},
    {"physics_particle_set_group_flags", 2, false},
    {"physics_particle_get_group_flags", 1, false},
    {"physics_particle_get_max_count", 0, false},
    {"physics_particle_get_radius", 0, false},
    {"physics_particle_get_density", 0, false},
    {"physics_particle_get_damping", 0, false},
    {"physics_particle_get_gravity_scale", 0, false},
    {"physics_particle_set_max_count", 1, false},
    {"physics_particle_set_radius", 1, false},
    {"physics_particle_set_density", 1, false},
    {"physics_particle_set_damping", 1, false},
    {"physics_particle_set_gravity_scale", 1, false},
};

// Objects: 0 a dynamic box of 10 x 10 pixels, 1 a static floor 200 x 20, 2 an object without
// physics, 3 the maker whose create event the tests hook. Instances: two boxes at (100, 100)
// and (200, 100), the floor at (100, 200), a plain one and the maker.
std::string PhysicsGame(int speed = 60, float scale = 0.1f)
{
    // The points are the corners in pixels around the instance's position, so the box measures 10
    // x 10.
    const std::string box = R"("sprite": 0, "physics": {"enabled": true, "shape": 1, "density": 1,
                                "points": [[-5, -5], [5, -5], [5, 5], [-5, 5]]})";
    // The shape is given in the same way as the box's. Density 0 is what makes this body static.
    const std::string floor = R"("sprite": 0, "physics": {"enabled": true, "shape": 1, "density": 0,
                                  "points": [[-100, -10], [100, -10], [100, 10], [-100, 10]]})";
    // An object's place in the list is the index that the instances below refer to. std::to_string
    // writes the scale with six decimals, such as 0.100000, which JSON accepts as a number.
    return R"({"header": {"projectName": "physics", "newFormat": false},
        "sprites": [{"name": "spr", "frames": [)" +
           SolidImage(2, 2, "ffffffff") + R"(]}],
        "objects": [)" +
           LoggingObject("obj_box", {}, box) + ", " + LoggingObject("obj_floor", {}, floor) + ", " +
           LoggingObject("obj_plain", {}) + ", " + LoggingObject("obj_maker", {{"create", 0}, {"draw", 0}}) +
           R"(],
        "rooms": [{"name": "room0", "width": 64, "height": 64, "speed": )" +
           std::to_string(speed) + R"(, "colour": 0,
                   "physics": {"world": true, "gravityX": 0, "gravityY": 10, "pixelsToMetres": )" +
           std::to_string(scale) + R"(},
                   "instances": [{"x": 100, "y": 100, "object": 0}, {"x": 200, "y": 100, "object": 0},
                                 {"x": 100, "y": 200, "object": 1}, {"x": 50, "y": 50, "object": 2},
                                 {"x": 0, "y": 0, "object": 3}]}]})";
}

// A test calls Start first, because the instance pointers stay null until it has run. A test that
// needs a hook in the create event calls Load and Begin itself instead.
class PhysicsFunctions : public RunningGame {
protected:
    void Start(int speed = 60, float scale = 0.1f)
    {
        Load(PhysicsGame(speed, scale));
        Begin();
        ASSERT_NE(Run_Room, nullptr);
        ASSERT_NE(Run_Room->m_pPhysicsWorld, nullptr);
        // The instances are told apart by object index, so their order in the active list matters
        // only for the two boxes.
        for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst; inst = inst->i_next) {
            // The reference picks the member to fill. The first box met goes to box1, and once
            // that is set the next goes to box2. An index other than 0, 1 or 2 counts as the
            // maker, so a new object in the game needs a branch of its own.
            CInstance*& slot = inst->i_objindex == 0 ? (box1 ? box2 : box1)
                               : inst->i_objindex == 1 ? floor
                               : inst->i_objindex == 2 ? plain
                                                       : maker;
            slot = inst;
        }
        // Catches a game description that no longer holds one of the five instances before a test
        // uses a null pointer.
        ASSERT_TRUE(box1 && box2 && floor && plain && maker);
        ASSERT_NE(box1->i_physicsobject, nullptr);
    }
    CPhysicsWorld* World() { return Run_Room->m_pPhysicsWorld; }
    CInstance *box1 = nullptr, *box2 = nullptr, *floor = nullptr, *plain = nullptr, *maker = nullptr;
};

TEST_F(PhysicsFunctions, NinetyEightNamesInOrder)
{
    // Guards the table itself: a row lost or added by mistake shows here, before the names are
    // compared.
    ASSERT_EQ(kRows.size(), 98u);
    Start();
    ExpectRegistered(kRows);
}

TEST_F(PhysicsFunctions, EachMessageOnceWithTheResultLeftAtItsStart)
{
    Start();
    const int b1 = box1->i_id, pl = plain->i_id;
    // NaN marks the rows whose call must leave the result undefined. It equals nothing, itself
    // included, so the loop asks std::isnan instead of comparing.
    const double undefined = NAN;
    // Kept to show after the loop that none of the refused joint calls used up an id.
    const int lastJoint = CPhysicsJointFactory::ms_LastJointID;
    // Each row sets up one failure: a missing room or world, an instance without a body, or an id
    // that does not exist. The result is what the function leaves behind when it gives up, which
    // is undefined, -1 or 0 depending on the function.
    const struct {
        const char* name;
        SArgs args;
        bool self; // called by box1 (else by plain)
        int world; // 1 the room's world, 0 none, -1 no running room
        const char* message;
        double result;
    } cases[] = {
        {"physics_world_create", {0.1}, true, -1, "No room is available to create a physics world for", undefined},
        {"physics_world_gravity", {0, 5}, true, -1, "No room is available to create a physics world for", undefined},
        {"physics_world_gravity", {0, 5}, true, 0, "The current room does not have a physics world representation", undefined},
        {"physics_world_draw_debug", {3}, true, 0, "The current room does not have a physics world representation", undefined},
        {"physics_pause_enable", {1}, true, 0, "physics_pause_enable() The current room does not have a physics world representation", undefined},
        {"physics_fixture_set_density", {999, 1}, true, 1, "The physics fixture does not exist", undefined},
        {"physics_fixture_bind", {999, -1}, true, 1, "The physics fixture does not exist", -1},
        {"physics_apply_force", {0, 0, 1, 1}, false, 1, "The instance does not have an associated physics representation", undefined},
        {"physics_apply_impulse", {0, 0, 1, 1}, true, 0, "The current room does not have a physics world representation", undefined},
        {"physics_test_overlap", {100, 100, 0, -3}, false, 1, "The instance does not have an associated physics representation", 0},
        {"physics_get_friction", {0}, false, 1, "The instance does not have an associated physics representation", -1},
        {"physics_set_friction", {0, 1}, false, 1, "The instance does not have an associated physics representation", 0},
        {"physics_remove_fixture", {b1, 0}, true, 0, "Cannot bind a fixture if no physics world exists for the current room", -1},
        {"physics_joint_revolute_create", {5, b1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, 1, "Unable to find instance: 5", -1},
        {"physics_joint_distance_create", {b1, 123456, 0, 0, 0, 0, 0}, true, 1, "Unable to find instance: 123456", -1},
        {"physics_joint_wheel_create", {b1, pl, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, true, 1,
         "physics_joint_wheel_create: An instance does not have an associated physics representation", -1},
        {"physics_joint_weld_create", {b1, pl, 0, 0, 0, 0, 0, 0}, true, 0,
         "The current room does not have a physics world representation", -1},
        {"physics_joint_gear_create", {b1, -1, 998, 999, 1}, true, 1, "A joint does not exist", -1},
        {"physics_joint_get_value", {999, 0}, true, 1, "A joint does not exist", undefined},
        {"physics_joint_enable_motor", {999, 1}, true, 1, "A joint does not exist", undefined},
        {"physics_joint_delete", {1}, true, 0, "The current room does not have a physics world representation", undefined},
        {"physics_particle_count", {}, true, 0,
         "physics_particle_count() The current room does not have a physics world representation", -1},
        {"physics_particle_group_end", {}, true, 0,
         "physics_particle_group_end() The current room does not have a physics world representation", -1},
        {"physics_particle_get_data", {99, 31}, true, 1, "Illegal Buffer Index", -1},
        {"physics_particle_group_get_data", {0, 99, 31}, true, 1, "Illegal Buffer Index", -1},
        {"physics_particle_delete_region_poly", {99}, true, 1, "Data structure with index does not exist.", undefined},
    };
    for (const auto& c : cases) {
        // Saved first, because the cases take away the room's world and sometimes the running
        // room.
        CRoom* room = Run_Room;
        CPhysicsWorld* world = room->m_pPhysicsWorld;
        // A missing room also loses its world pointer here. The world itself is not destroyed,
        // only detached for the length of the call.
        if (c.world <= 0)
            room->m_pPhysicsWorld = nullptr;
        if (c.world < 0)
            Run_Room = nullptr;
        KZErrorCapture errors;
        // The plain instance has no body, so calling with it as self brings out the message about
        // the missing physics representation.
        const KZRValue r = Invoke(c.name, c.args, c.self ? box1 : plain);
        // Put back before the checks and the next round, which reads the world through Run_Room
        // and would otherwise follow a null pointer.
        Run_Room = room;
        room->m_pPhysicsWorld = world;
        // Exactly one message: a function that reported the problem and then carried on into a
        // second error would fail here.
        EXPECT_EQ(errors.Count(), 1) << c.name << ": " << c.message;
        EXPECT_NE(std::string(errors.Text()).find(c.message), std::string::npos) << c.name << ": " << errors.Text();
        // An undefined result is recognised by its kind, since its number means nothing.
        if (std::isnan(c.result))
            EXPECT_EQ(RV_Kind(&r), KIND_UNDEFINED) << c.name;
        else
            EXPECT_EQ(r.val, c.result) << c.name;
    }
    EXPECT_EQ(CPhysicsJointFactory::ms_LastJointID, lastJoint) << "no joint was made";

    // A ninth polygon point is refused with its message; eight stay.
    const double f = Number("physics_fixture_create", {}, box1);
    // The shape is chosen before the points are added, because they are added to a polygon or
    // chain.
    Invoke("physics_fixture_set_polygon_shape", {f}, box1);
    // The first eight points go round clockwise on the screen, where y grows downwards: from the
    // top (0, -10) through the right (10, 0) and back up on the left. The ninth comes after the
    // outline is complete.
    const float corners[9][2] = {{0, -10}, {7, -7}, {10, 0}, {7, 7}, {0, 10}, {-7, 7}, {-10, 0}, {-7, -7}, {-2, -9}};
    KZErrorCapture errors;
    for (const auto& p : corners)
        Invoke("physics_fixture_add_point", {f, p[0], p[1]}, box1);
    // Nine calls and one message: the first eight points were taken silently.
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_NE(std::string(errors.Text()).find("The fixture must be a polygon shape, convex, ordered clockwise and have "
                                              "no more than 8 points"),
              std::string::npos);
    // The library's polygons hold at most eight vertices by default, so the fixture must still
    // have eight after the refusal.
    EXPECT_EQ(CPhysicsFixtureFactory::FindFixture((int)f)->PointCount(), 8);
}

TEST_F(PhysicsFunctions, ANewScaleForAnExistingWorldChangesOnlyScaleAndSpeed)
{
    // Speed 30 and scale 0.2 differ from the defaults of PhysicsGame, and the scale differs from
    // the one set below, so a change can be told from a value that was there before.
    Start(30, 0.2f);
    CPhysicsWorld* world = World();
    // 45 is neither the room's speed nor the default, so reading 30 later shows that the call
    // wrote it.
    world->m_updateSpeed = 45;
    // Differs from the room's own gravity of (0, 10), so a world that was built anew would show.
    world->SetGravity(3, 4);
    float x0, y0;
    box1->i_physicsobject->GetPosition(x0, y0);
    // At scale 0.2 the box of 10 pixels is 2 metres wide and has an area of 4 square metres. Built
    // again at 0.1 it would have an area of 1, and the mass would change with it.
    const float mass = box1->i_physicsobject->GetMass();
    Invoke("physics_world_create", {0.1}, box1);
    // The same pointer means that the existing world was kept, with its bodies, and not replaced.
    EXPECT_EQ(World(), world);
    EXPECT_FLOAT_EQ(world->m_pixelToMetre, 0.1f);
    EXPECT_EQ(world->m_updateSpeed, 30) << "the room's speed";
    float gx, gy, x1, y1;
    world->GetGravity(gx, gy);
    EXPECT_EQ(gx, 3);
    EXPECT_EQ(gy, 4);
    box1->i_physicsobject->GetPosition(x1, y1);
    // GetPosition answers in metres, so equal numbers mean that the body was not moved to suit the
    // new scale.
    EXPECT_EQ(x1, x0);
    EXPECT_EQ(y1, y0);
    EXPECT_EQ(box1->i_physicsobject->GetMass(), mass) << "the body keeps its metre size";
}

TEST_F(PhysicsFunctions, OverlapTestAndFixtureRemovalOverSeveralInstances)
{
    Start();
    KZErrorCapture errors;
    EXPECT_EQ(Number("physics_test_overlap", {400, 400, 0, -3}, box1), 0) << "nothing there";
    // The position and angle are those at which box1 is tried, and the last argument names what to
    // test against, here object 0. box1 itself stays at (100, 100).
    EXPECT_EQ(Number("physics_test_overlap", {200, 100, 45, 0}, box1), 1) << "box2's place";
    // Box1's lower edge is at y = 105 and the floor begins at 190, so they do not touch.
    EXPECT_EQ(Number("physics_test_overlap", {100, 100, 0, 1}, box1), 0) << "the floor is below";

    // physics_remove_fixture answers the outcome of the last instance it visits.
    std::vector<CInstance*> order;
    // The order in which the instances of object 0 are visited is read from the iterator instead
    // of assumed, because the answers below depend on which comes first and which last.
    for (WithObjIterator it(0, maker, maker, false); *it; it.Next())
        order.push_back(*it);
    ASSERT_EQ(order.size(), 2u);
    CInstance* first = order[0];
    // Leaves the first instance without a fixture, so that the two instances differ in the next
    // call.
    EXPECT_EQ(Number("physics_remove_fixture", {first->i_id, 0}, maker), 1);
    EXPECT_EQ(Number("physics_remove_fixture", {0, 0}, maker), 1) << "the first has none left, the last had one";
    const double f = Number("physics_fixture_create", {}, maker);
    Invoke("physics_fixture_set_circle_shape", {f, 5}, maker);
    // The new fixture is number 1 on this body although number 0 was removed: a number is not
    // given out again straight away.
    EXPECT_EQ(Number("physics_fixture_bind", {f, first->i_id}, maker), 1);
    // The call answers 0 although it removed a fixture on the way, so a script cannot take 0 to
    // mean that nothing changed.
    EXPECT_EQ(Number("physics_remove_fixture", {0, 1}, maker), 0) << "the first's went, the last has no fixture 1";
    // Object 2 has an instance but no body. The answer stays at its start of -1, and no message is
    // reported.
    EXPECT_EQ(Number("physics_remove_fixture", {2, 0}, maker), -1) << "no instance with a body";
    EXPECT_EQ(errors.Count(), 0);
}

// The replacement callbacks capture nothing, so they need a place outside the test to record the
// ellipses.
std::vector<std::array<float, 4>> s_ellipses;

TEST_F(PhysicsFunctions, DrawDebugDrawsACircleAroundTheBodysPosition)
{
    Start();
    // The primitives are global, so the originals are kept and put back before the first check
    // that could end the test.
    const SPhysicsDebugPrimitives saved = g_PhysicsDebugPrimitives;
    // The outline of the box is of no interest here, and its lines are dropped.
    g_PhysicsDebugPrimitives.line = [](float, float, float, float) {};
    g_PhysicsDebugPrimitives.ellipse = [](float x1, float y1, float x2, float y2, bool) {
        s_ellipses.push_back({x1, y1, x2, y2});
    };
    // A circle of 1 metre whose centre lies 3 metres right of the body origin.
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    circle.m_p.Set(3.0f, 0.0f);
    // Added straight to the library body, so that the body holds the box from the game and the
    // circle.
    box1->i_physicsobject->Body()->CreateFixture(&circle, 1.0f);
    KZErrorCapture errors;
    Invoke("physics_draw_debug", {}, box1);
    // The plain instance is drawn as well, to show that a missing body is passed over in silence.
    Invoke("physics_draw_debug", {}, plain);
    g_PhysicsDebugPrimitives = saved;
    ASSERT_EQ(s_ellipses.size(), 1u);
    // The radius of 1 metre is 10 pixels, and the body is at (100, 100), which gives 90 to 110 on
    // both axes. The circle's offset of 3 metres does not enter; with it, x would run from 120 to
    // 140.
    EXPECT_EQ(s_ellipses[0], (std::array<float, 4>{90, 90, 110, 110}));
    EXPECT_EQ(errors.Count(), 0) << "an instance without a body draws nothing";
}

TEST_F(PhysicsFunctions, JointsMadeByScriptsTurnAndReadBack)
{
    Start();
    // Without gravity the motor alone turns the hinge.
    World()->SetGravity(0, 0);
    KZErrorCapture errors;
    // -1 stands for the calling instance, box1. After the anchor come the limits of -45 and 45
    // with their switch, the torque of 1000, the speed of 2 with its switch, and no collision
    // between the two bodies.
    const double j = Number("physics_joint_revolute_create",
                            {-1, box2->i_id, 150, 100, -45, 45, 1, 1000, 2, 1, 0}, box1);
    // Ids of joints are above 0, so this also rules out the -1 of a refusal.
    ASSERT_GT(j, 0);
    EXPECT_EQ(Number("physics_joint_get_value", {j, 20}), 45);
    EXPECT_EQ(Number("physics_joint_get_value", {j, 7}), 2) << "radians per second";
    const double distance = Number("physics_joint_distance_create", {-1, box2->i_id, 100, 100, 200, 100, 0}, box1);
    // A gear can couple revolute and prismatic joints only, so the distance joint makes it fail.
    // The call answers -1 without a message, as the count at the end confirms.
    EXPECT_EQ(Number("physics_joint_gear_create", {-1, box2->i_id, j, distance, 1}, box1), -1);
    Invoke("physics_joint_delete", {distance}, box1); // it would hold the hinge shut
    // 45 degrees are 0.785 radians, which a motor at 2 radians per second covers in about 0.4
    // seconds. 30 frames at speed 60 are half a second, enough to reach the limit.
    Frames(30);
    // Value 8 is the joint's angle in radians, while the limits are read in degrees.
    EXPECT_NEAR(Number("physics_joint_get_value", {j, 8}), 45 * CPhysicsWorld::DEG_TO_RAD, 0.02)
        << "the motor opened the hinge to its upper limit";
    // The turn of the body must also reach the instance, whose image angle began at 0.
    EXPECT_NE(box1->i_imageangle, 0);
    Invoke("physics_joint_delete", {j}, box1);
    EXPECT_EQ(CPhysicsJointFactory::FindJoint((int)j), nullptr);
    EXPECT_EQ(errors.Count(), 0);
}

TEST_F(PhysicsFunctions, ParticlesPouredThroughTheGameLoopRestOnTheFloor)
{
    Load(PhysicsGame());
    // Set between Load and Begin, because the maker's create event runs when the game begins and
    // the particles are made there.
    g_RoomsHook = [](CInstance* self, int type, int) {
        // The maker also has a draw event, which comes through the same hook in later frames and
        // must not pour again.
        if (type != EVENT_CREATE)
            return;
        // The radius comes first because it sets the spacing of the lattice that the group is
        // filled with.
        Invoke("physics_particle_set_radius", {2}, self);
        Invoke("physics_particle_group_begin", {0, 0, 150, 150, 0, 0, 0, 0, 0xFFFFFF, 1, 1, 3}, self);
        // Half extents again: the group covers x from 135 to 165 and y from 140 to 160, above the
        // floor's top at 190.
        Invoke("physics_particle_group_box", {15, 10}, self);
        // The first group of the world gets slot 0, which the count below uses.
        EXPECT_EQ(Number("physics_particle_group_end", {}, self), 0);
    };
    Begin();
    // Two seconds at speed 60, in which the particles fall 30 pixels or more and come to rest.
    Frames(120);
    g_RoomsHook = nullptr;
    const int n = (int)Number("physics_particle_count");
    ASSERT_GT(n, 40);
    // All particles belong to the one group, so none was lost and none was made elsewhere.
    EXPECT_EQ(Number("physics_particle_group_count", {0}), n);
    const int id = CreateBuffer(1, eBuffer_Format_Grow, 1);
    // The function answers -1 here although the read works; its success shows in the size of the
    // buffer.
    EXPECT_EQ(Number("physics_particle_get_data", {id, 2}), -1);
    IBuffer* buffer = GetIBuffer(id);
    // Mask 2 writes x and y as two floats for each particle, hence 8 bytes apiece. The assertion
    // also keeps the loop inside the buffer.
    ASSERT_EQ(buffer->m_UsedSize, n * 8);
    int overFloor = 0;
    for (int i = 0; i < n; ++i) {
        float xy[2];
        memcpy(xy, buffer->m_pData + 8 * i, 8);
        // The floor spans x from 0 to 200. Particles within 5 pixels of an end, or past it, are
        // left out.
        if (xy[0] < 5.0f || xy[0] > 195.0f)
            continue; // may have run over the floor's ends
        ++overFloor;
        // A resting particle's centre is its radius of 2 above the surface at 190, with 0.1
        // allowed for the solver. The buffer holds pixels, so nothing is converted.
        EXPECT_LE(xy[1], 190.0f - 2.0f + 0.1f) << "none inside the floor";
        EXPECT_GT(xy[1], 150.0f) << "resting on it";
    }
    // Without this count the checks in the loop could pass because nearly all particles had been
    // skipped.
    EXPECT_GT(overFloor, n * 9 / 10);
    // The half extents of 200 and 100 cover x from -100 to 300 and y from 50 to 250, which takes
    // in the whole pile.
    Invoke("physics_particle_delete_region_box", {100, 150, 200, 100});
    EXPECT_EQ(Number("physics_particle_count"), 0);
}

TEST_F(PhysicsFunctions, MassDataThatIsNotFiniteIsAScriptErrorAndTheGameGoesOn)
{
    Start();
    KZErrorCapture errors;
    // A valid call first, so that the mass has a known value of 2 to compare with after each
    // refusal.
    Invoke("physics_mass_properties", {2, 0, 0, 10}, box1);
    EXPECT_EQ(errors.Count(), 0);
    ASSERT_FLOAT_EQ(box1->i_physicsobject->GetMass(), 2.0f);
    // NaN and both infinities are tried at each of the four positions, which makes twelve calls.
    const double bad[] = {NAN, INFINITY, -INFINITY};
    for (int position = 0; position < 4; ++position)
        for (double value : bad) {
            // The valid values differ from those set before. If a call went through in spite of a
            // bad centre or inertia, the mass would read 3 instead of 2.
            SArgs args = {3, 0.5, -0.5, 20};
            args[(size_t)position] = value;
            // One capture for each call, so a message from an earlier round cannot stand in for a
            // missing one.
            KZErrorCapture refused;
            Invoke("physics_mass_properties", args, box1);
            EXPECT_EQ(refused.Count(), 1) << position << " " << value;
            EXPECT_NE(std::string(refused.Text()).find("physics_mass_properties: The mass, centre and inertia must be "
                                                       "finite numbers"),
                      std::string::npos)
                << refused.Text();
            // A refused call must change nothing, not even the values that were finite.
            EXPECT_FLOAT_EQ(box1->i_physicsobject->GetMass(), 2.0f) << "unchanged";
        }
    float x0, y0, x1, y1;
    box1->i_physicsobject->GetPosition(x0, y0);
    Frames(10);
    box1->i_physicsobject->GetPosition(x1, y1);
    // y grows downwards, so falling increases it. A NaN that had reached the body would fail here
    // too, because comparisons with it are false.
    EXPECT_GT(y1, y0) << "the box falls on";
}

TEST_F(PhysicsFunctions, ParticleIndicesAtTheEndsOfTheIntRangeWriteNothing)
{
    Start();
    // Three particles give the valid indices 0 to 2.
    for (int i = 0; i < 3; ++i)
        Invoke("physics_particle_create", {0, 20 + 10 * i, 20, 0, 0, 0xFFFFFF, 1, 0}, box1);
    ASSERT_EQ(Number("physics_particle_count"), 3);
    const int id = CreateBuffer(1, eBuffer_Format_Grow, 1);
    IBuffer* buffer = GetIBuffer(id);
    // A new buffer already counts its first byte as used, so the size is compared with this value
    // and not with 0.
    const int unused = buffer->m_UsedSize;
    KZErrorCapture errors;
    // -1 and 3 lie just outside the valid range. The other two are the ends of the int range,
    // where forming index + 1 as the end of a range would overflow for the largest one.
    const double indices[] = {2147483647.0, -2147483648.0, -1, 3};
    for (double index : indices) {
        EXPECT_EQ(Number("physics_particle_get_data_particle", {index, id, 2}), -1) << index;
        EXPECT_EQ(buffer->m_UsedSize, unused) << index;
    }
    // A particle index out of range is passed over in silence, unlike a buffer index that does not
    // exist, which brings a message.
    EXPECT_EQ(errors.Count(), 0);
    // The same call with the last valid index shows that the refusals came from the index and not
    // from the buffer or the mask.
    Number("physics_particle_get_data_particle", {2, id, 2});
    EXPECT_EQ(buffer->m_UsedSize, 8) << "the last particle's position";
}

} // namespace
