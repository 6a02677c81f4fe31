// Variables by name in a running builder game: globals and instance variables read, written
// and tested by name, built-in variables through their accessors, and the names of an
// instance's variables.
#include "GameplayGame.h"

#include "gameloop/Run.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Two instances of obj_a.
const char* const kGame = R"({"header": {"projectName": "Variables"},
    "objects": [{"name": "obj_a", "sprite": 0}],
    "rooms": [{"name": "room0", "instances": [{"x": 4, "y": 8, "object": 0}, {"x": 1, "y": 1, "object": 0}]}]})";

// Runs the variable functions by name against a live game whose one room holds two instances of
// the same object. SetUp loads and starts the game, then keeps pointers to both instances, so a
// test can set a value through a function and look at the engine's own field, or the other way
// round. m_a usually gets the variable and m_b serves as the instance that must stay untouched.
class VariableFunctions : public GameplayGame {
protected:
    void SetUp() override
    {
        LoadGame(kGame);
        Begin();
        // Ids follow the order of the instances in the room: 100001 is the one at (4, 8), 100002
        // the one at (1, 1).
        m_a = Instance_Find(100001);
        m_b = Instance_Find(100002);
        // The tests dereference both pointers, and a fatal failure in SetUp keeps the test body
        // from running.
        ASSERT_TRUE(m_a && m_b);
    }
    static uint32_t Kind(const KZRValue& v) { return v.kind & KIND_MASK; }
    // The texts of a one-row array result.
    static std::vector<std::string> Texts(const KZRValue& v)
    {
        std::vector<std::string> out;
        EXPECT_EQ(Kind(v), (uint32_t)KIND_ARRAY);
        // The check above does not stop the test on a wrong kind, so the array pointer is taken
        // only when the kind really is an array.
        const RefDynamicArrayOfRValue* a = Kind(v) == KIND_ARRAY ? v.pRefArray : nullptr;
        if (a && a->m_rowCount > 0)
            for (int i = 0; i < a->m_pRows[0].length; ++i)
                out.push_back(TextOf(a->m_pRows[0].items[i]));
        return out;
    }
    CInstance* m_a = nullptr;
    CInstance* m_b = nullptr;
};

TEST_F(VariableFunctions, Globals)
{
    KZRValue exists = GameCall(nullptr, "variable_global_exists", {Str("g_total")});
    EXPECT_EQ(Kind(exists), (uint32_t)KIND_BOOL);
    EXPECT_EQ(exists.val, 0);
    EXPECT_EQ(Kind(GameCall(nullptr, "variable_global_get", {Str("g_total")})), (uint32_t)KIND_UNDEFINED);
    // Asks again after the read, because a lookup that created the name on demand would now answer
    // 1.
    EXPECT_EQ(GameNumber(nullptr, "variable_global_exists", {Str("g_total")}), 0) << "reading made nothing";

    GameCall(nullptr, "variable_global_set", {Str("g_total"), Str("ten")});
    EXPECT_EQ(GameNumber(nullptr, "variable_global_exists", {Str("g_total")}), 1);
    EXPECT_EQ(TextResult(GameCall(nullptr, "variable_global_get", {Str("g_total")})), "ten");

    // A built-in global is read and written through its accessors.
    GameCall(nullptr, "variable_global_set", {Str("score"), Num(12)});
    // Reads the engine's own variable, so the value cannot have gone into a user global that
    // happens to be called score.
    EXPECT_EQ(Score, 12);
    EXPECT_EQ(GameNumber(nullptr, "variable_global_get", {Str("score")}), 12);
    EXPECT_EQ(GameNumber(nullptr, "variable_global_exists", {Str("score")}), 1);
}

TEST_F(VariableFunctions, InstanceVariables)
{
    GameCall(nullptr, "variable_instance_set", {Num(100001), Str("hp"), Num(3)});
    EXPECT_EQ(GameNumber(nullptr, "variable_instance_get", {Num(100001), Str("hp")}), 3);
    EXPECT_EQ(Kind(GameCall(nullptr, "variable_instance_get", {Num(100002), Str("hp")})), (uint32_t)KIND_UNDEFINED);
    // Only instance ids are read.
    for (double target : {0.0, -1.0, -3.0, 100009.0})
        EXPECT_EQ(Kind(GameCall(m_a, "variable_instance_get", {Num(target), Str("hp")})), (uint32_t)KIND_UNDEFINED)
            << target;
    GameCall(nullptr, "variable_instance_set", {Num(0), Str("hp"), Num(9)});
    EXPECT_EQ(GameNumber(nullptr, "variable_instance_get", {Num(100001), Str("hp")}), 3) << "an object index writes nothing";

    // Unlike the getter, the exists test accepts more than instance ids. For object 0 one instance
    // with the name is enough: 100001 has hp and 100002 does not, yet the answer is 1. There is no
    // object 5, so nothing is walked and the answer is 0.
    const struct {
        double target;
        const char* name;
        double exists;
    } cases[] = {
        {100001, "hp", 1}, {100002, "hp", 0}, {0, "hp", 1}, {-3, "hp", 1}, {-1, "hp", 1}, {100001, "mana", 0},
        {100002, "x", 1},  {5, "hp", 0},
    };
    for (const auto& c : cases) {
        // m_a is the calling instance, which is what target -1 resolves to.
        KZRValue r = GameCall(m_a, "variable_instance_exists", {Num(c.target), Str(c.name)});
        EXPECT_EQ(Kind(r), (uint32_t)KIND_BOOL);
        EXPECT_EQ(r.val, c.exists) << c.target << " " << c.name;
    }
    // Deactivated instances are not walked but are still read by id.
    m_a->SetDeactivated(true);
    // m_a is the only instance with hp. With it deactivated, the walk over object 0 meets just m_b
    // and answers 0.
    EXPECT_EQ(GameNumber(nullptr, "variable_instance_exists", {Num(0), Str("hp")}), 0);
    EXPECT_EQ(GameNumber(nullptr, "variable_instance_get", {Num(100001), Str("hp")}), 3);
    m_a->SetDeactivated(false);
}

TEST_F(VariableFunctions, BuiltInInstanceVariablesGoThroughTheirAccessors)
{
    GameCall(nullptr, "variable_instance_set", {Num(100001), Str("x"), Num(40)});
    EXPECT_EQ(m_a->i_x, 40);
    EXPECT_EQ(GameNumber(nullptr, "variable_instance_get", {Num(100001), Str("x")}), 40);
    // The other instance keeps the x it was given in the room.
    EXPECT_EQ(m_b->i_x, 1);
}

TEST_F(VariableFunctions, NamesOfAnInstancesVariables)
{
    GameCall(nullptr, "variable_instance_set", {Num(100001), Str("hp"), Num(3)});
    GameCall(nullptr, "variable_instance_set", {Num(100001), Str("name"), Str("a")});
    GameCall(nullptr, "variable_instance_set", {Num(100001), Str("x"), Num(2)});
    // Asking about a name must not add it to the list read below.
    GameCall(nullptr, "variable_instance_exists", {Num(100001), Str("never")});
    std::vector<std::string> names = Texts(GameCall(nullptr, "variable_instance_get_names", {Num(100001)}));
    // Sorted because the test does not depend on the order in which the names are returned.
    std::sort(names.begin(), names.end());
    // x was set too, but as a built-in it lives in the instance's own field and is not listed.
    EXPECT_EQ(names, (std::vector<std::string>{"hp", "name"})) << "set user variables only";
    EXPECT_TRUE(Texts(GameCall(nullptr, "variable_instance_get_names", {Num(100002)})).empty());
    // 0 is an object index, not an instance id. The result is still an array, as Texts checks, but
    // an empty one.
    EXPECT_TRUE(Texts(GameCall(nullptr, "variable_instance_get_names", {Num(0)})).empty());
}

} // namespace
