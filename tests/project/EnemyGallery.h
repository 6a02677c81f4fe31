// The enemy gallery (the editor's data file with the one room of sample enemies) run headless,
// a recorder of the draw calls the enemies' draw events make, and the golden lists those calls
// are compared with.
#pragma once

#include "EditorGame.h"
#include "EditorVars.h"
#include "EnemyDraw.h"
#include "ProjectAssets.h"

#include "core/MemoryManager.h"
#include "core/StackTrace.h"
#include "drawing/functions/SpriteTextFunctions.h"
#include "support/ChildProcess.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// One call of the drawing entry, with the stack-trace record that heads the chain meanwhile.
struct SEnemyCall {
    int sprite = 0, subimg = 0;
    float x = 0, y = 0, xscale = 0, yscale = 0, angle = 0;
    int colour = 0;
    float alpha = 0;
    std::string name;
    int line = 0;
};

inline std::ostream& operator<<(std::ostream& os, const SEnemyCall& c)
{
    return os << c.name << " line " << c.line << ": sprite " << c.sprite << " sub " << c.subimg << " at (" << c.x
              << ", " << c.y << ") scale " << c.xscale << " x " << c.yscale << " angle " << c.angle << " colour "
              << c.colour << " alpha " << c.alpha;
}

inline bool SameCall(const SEnemyCall& a, const SEnemyCall& b)
{
    return a.sprite == b.sprite && a.subimg == b.subimg && a.x == b.x && a.y == b.y && a.xscale == b.xscale &&
           a.yscale == b.yscale && a.angle == b.angle && a.colour == b.colour && a.alpha == b.alpha &&
           a.name == b.name && a.line == b.line;
}

// While alive, the draw events' calls are recorded (and, with draw, also made).
class EnemyRecorder {
public:
    explicit EnemyRecorder(bool draw = false) : m_old(g_pEnemyDrawSprite)
    {
        s_draw = draw;
        s_calls = &m_calls;
        g_pEnemyDrawSprite = Record;
    }
    ~EnemyRecorder()
    {
        g_pEnemyDrawSprite = m_old;
        s_calls = nullptr;
    }
    EnemyRecorder(const EnemyRecorder&) = delete;
    EnemyRecorder& operator=(const EnemyRecorder&) = delete;

    std::vector<SEnemyCall>& Calls() { return m_calls; }

private:
    static void Record(CInstance* self, int sprite, int subimg, float x, float y, float xscale, float yscale,
                       float angle, int colour, float alpha)
    {
        const SKZStackTrace* head = SKZStackTrace::s_pStart;
        s_calls->push_back({sprite, subimg, x, y, xscale, yscale, angle, colour, alpha, head ? head->name : "",
                            head ? head->line : -1});
        if (s_draw)
            KZQSL_draw_sprite_ext(self, sprite, subimg, x, y, xscale, yscale, angle, colour, alpha);
    }

    PFN_EnemyDrawSprite m_old;
    std::vector<SEnemyCall> m_calls;
    static inline std::vector<SEnemyCall>* s_calls = nullptr;
    static inline bool s_draw = false;
};

// The records of every case of an event, case by case.
inline std::vector<SEnemyShape> Expanded(const SEnemyDrawEvent& ev)
{
    std::vector<SEnemyShape> out;
    for (int k = 0; k < ev.cases; ++k)
        for (int i = 0; i < ev.shapes; ++i)
            out.push_back(EnemyDraw_Shape(ev, k, i));
    return out;
}

inline bool SameShape(const SEnemyShape& a, const SEnemyShape& b)
{
    return a.fill == b.fill && a.animating == b.animating && a.dx == b.dx && a.dy == b.dy &&
           a.sx.value == b.sx.value && a.sx.whole == b.sx.whole && a.sy.value == b.sy.value &&
           a.sy.whole == b.sy.whole && a.r == b.r && a.colour == b.colour && a.a == b.a;
}

// A drawing state of an enemy instance and what its draw event makes of it.
struct SEnemyState {
    std::string label;
    double frame = 0, subImage = 0, x = 0, y = 0, xScale = 1, yScale = 1, rot = 0, alpha = 1;
    std::vector<SEnemyCall> calls;
    int closing = 0;
};

// The golden lists of one enemy (tests/project/golden/<key>.txt, written by make_golden.py).
inline std::vector<SEnemyState> ReadGolden(const std::string& key)
{
    std::ifstream in(std::string(ENEMY_GOLDEN_DIR) + "/" + key + ".txt");
    EXPECT_TRUE(in.good()) << "no golden list " << key;
    std::vector<SEnemyState> states;
    std::string name, row;
    while (std::getline(in, row)) {
        std::istringstream words(row);
        std::string what;
        words >> what;
        if (what == "name") {
            words >> name;
        } else if (what == "state") {
            SEnemyState s;
            s.label = row.substr(6, row.find(" | ") - 6);
            std::istringstream values(row.substr(row.find(" | ") + 3));
            std::string pair;
            while (values >> pair) {
                const std::string key = pair.substr(0, pair.find('='));
                const double v = std::strtod(pair.c_str() + key.size() + 1, nullptr);
                for (auto [field, target] : {std::pair{"frame", &s.frame}, {"subImage", &s.subImage}, {"x", &s.x},
                                             {"y", &s.y}, {"xScale", &s.xScale}, {"yScale", &s.yScale},
                                             {"rot", &s.rot}, {"alpha", &s.alpha}})
                    if (key == field)
                        *target = v;
            }
            states.push_back(s);
        } else if (what == "call" && !states.empty()) {
            SEnemyCall c;
            std::string x, y, xs, ys, angle, alpha;
            words >> c.sprite >> c.subimg >> x >> y >> xs >> ys >> angle >> c.colour >> alpha >> c.line;
            c.x = std::strtof(x.c_str(), nullptr);
            c.y = std::strtof(y.c_str(), nullptr);
            c.xscale = std::strtof(xs.c_str(), nullptr);
            c.yscale = std::strtof(ys.c_str(), nullptr);
            c.angle = std::strtof(angle.c_str(), nullptr);
            c.alpha = std::strtof(alpha.c_str(), nullptr);
            c.name = name;
            states.back().calls.push_back(c);
        } else if (what == "closing" && !states.empty()) {
            words >> states.back().closing;
        }
    }
    return states;
}

// Puts an instance in a golden state.
inline void SetEnemyState(CInstance* inst, const SEnemyState& s)
{
    SetVar(inst, slot_frame, s.frame);
    SetVar(inst, slot_subImage, s.subImage);
    SetVar(inst, slot_xScale, s.xScale);
    SetVar(inst, slot_yScale, s.yScale);
    SetVar(inst, slot_rot, s.rot);
    SetVar(inst, slot_alpha, s.alpha);
    inst->SetPosition((float)s.x, (float)s.y);
}

// The calls the event makes for an instance put in a state.
inline std::vector<SEnemyCall> DrawCalls(void (*event)(CInstance*, CInstance*), CInstance* inst, const SEnemyState& s)
{
    SetEnemyState(inst, s);
    EnemyRecorder recorder;
    event(inst, inst);
    return recorder.Calls();
}

// An instance of an object outside the room whose project variables live in a slot array
// (the gallery's own instances keep theirs by id).
inline CInstance* NewSlotInstance(int object)
{
    auto* inst = new CInstance(0, 0, 0, object, false);
    inst->m_slots = (RValue*)MemoryManager::Alloc(sizeof(RValue) * inst->m_slotCapacity, __FILE__, __LINE__, true);
    for (uint32_t i = 0; i < inst->m_slotCapacity; ++i) {
        RV_Clear(&inst->m_slots[i]);
        inst->m_slots[i].kind = KIND_UNSET;
    }
    return inst;
}

// With the variable at slot unset, the event (draw event ev) ends the program, in a child
// process, with the message and its record on the line, before that statement draws.
inline void ExpectStopsAt(void (*event)(CInstance*, CInstance*), const SEnemyDrawEvent& ev, CInstance* inst, int slot,
                          const std::string& message, int line)
{
    const ChildResult r = RunInChild([&] {
        RV_Clear(&QSL_Self(inst, slot));
        QSL_Self(inst, slot).kind = KIND_UNSET;
        EnemyRecorder recorder;
        event(inst, inst);
        printf("went on after %zu draws\n", recorder.Calls().size());
    });
    const std::string calledFrom = "called from - " + std::string(ev.name) + " (line " + std::to_string(line) + ")\n";
    EXPECT_EQ(r.exitCode, 1) << message;
    EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(calledFrom), std::string::npos) << calledFrom << r.out;
    EXPECT_EQ(r.out.find("went on"), std::string::npos) << r.out;
}

// The gallery loaded and prepared, its room started (its instances made, no step run).
class EnemyGallery : public EditorGame {
protected:
    const char* GameFile() const override { return EDITOR_GALLERY_FILE; }
    void SetUp() override
    {
        EditorGame::SetUp();
        Load();
        Frames(0);
    }
    // The gallery's one instance of the named object.
    CInstance* Enemy(const char* object)
    {
        std::vector<CInstance*> all = Instances(object);
        EXPECT_EQ(all.size(), 1u) << object;
        return all.empty() ? nullptr : all[0];
    }
    // The golden lists on the gallery's instance of the object (variables kept by id) and on one
    // with a slot array.
    void ExpectGoldenLists(const std::string& key, const char* object, void (*event)(CInstance*, CInstance*),
                           const SEnemyDrawEvent& ev, KZRValue& holder)
    {
        ExpectGolden(key, Enemy(object), event, ev, holder);
        CInstance* slotted = NewSlotInstance(Object_Find(object));
        ExpectGolden(key, slotted, event, ev, holder);
        delete slotted;
    }
    // The calls each golden state gives on the instance through the event (and the closing line
    // through the machine), compared with the list, the chain's head restored after each.
    void ExpectGolden(const std::string& key, CInstance* inst, void (*event)(CInstance*, CInstance*),
                      const SEnemyDrawEvent& ev, KZRValue& holder)
    {
        const std::vector<SEnemyState> states = ReadGolden(key);
        ASSERT_FALSE(states.empty());
        SKZStackTrace* const head = SKZStackTrace::s_pStart;
        for (const SEnemyState& s : states) {
            SetEnemyState(inst, s);
            EnemyRecorder recorder;
            event(inst, inst);
            EXPECT_EQ(SKZStackTrace::s_pStart, head) << s.label;
            const std::vector<SEnemyCall> seen = recorder.Calls();
            EXPECT_EQ(EnemyDraw_Run(ev, holder, inst, inst), s.closing) << s.label;
            ASSERT_EQ(seen.size(), s.calls.size()) << key << ": " << s.label;
            for (size_t i = 0; i < seen.size(); ++i)
                EXPECT_TRUE(SameCall(seen[i], s.calls[i]))
                    << key << ": " << s.label << ", call " << i << "\n  seen " << seen[i] << "\n  want " << s.calls[i];
        }
    }
};
