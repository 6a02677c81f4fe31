// The frame profiler: instrumented places open and close timing nodes (built-in functions,
// code blocks, engine sections) while g_bProfile is set; the profiler keeps them as a call
// tree with call counts and microseconds, leaves its own cost out, and either writes a text
// report every N seconds and at the end of the game (dump mode, "-profiledump") or keeps a
// compact record per frame that the debugger link fetches (stream mode). Game thread only.
#pragma once

#include "render/ProfileHooks.h"

#include <cstdint>

class Buffer_Standard;

// Node types.
enum : int32_t {
    PROFILE_FUNCTION = 0, // a built-in function (index into the function table)
    PROFILE_CODE = 1,     // a code block (its index)
    PROFILE_ENGINE = 6,   // an engine section (index into pszEngineTagNames)
};

// Engine section names (27) and platform names by operating-system type (19).
extern const char* const pszEngineTagNames[27];
extern const char* const pszPlatformNames[19];

// A node of the call tree: one per distinct path of callers. The identifier is type x 2^28 +
// index; children are a sibling list, newest last (-1: none).
struct SProfileTreeNode {
    uint32_t id;
    uint64_t calls;
    uint64_t totalTime; // microseconds
    int32_t firstChild;
    int32_t nextSibling;
    uint32_t frameTime; // microseconds in the current frame (stream mode)
};

// An open node: what was pushed, its node (-1: the tree was full, its time stays with the
// parent), the node its children go under, and its start (already reduced by the overhead).
struct SProfileCall {
    int32_t type;
    int32_t index;
    int32_t node;
    int32_t current;
    uint64_t start;
};

class CProfiler {
public:
    // Starts profiling: with a file name (a bare name goes to the save area) and an interval in
    // seconds, dump mode, enabled at once; with none, stream mode, waiting to be enabled.
    void Init(const char* file, int interval);
    // First and last steps of every frame: a frame is profiled while enabled and not paused.
    void BeginFrame();
    void EndFrame();
    // Around the game step, while profiling.
    void BeginStep();
    void EndStep();
    // Opens the node (type, index) under the current node / closes the innermost one (nothing
    // when none is open). Callers test g_bProfile first.
    void Push(int32_t type, int32_t index);
    void Pop();
    // Adds one call of us microseconds to the child (type, index) of the current node.
    void AddNodeDirect(int32_t type, int32_t index, uint64_t us);
    // Pausing or disabling stops profiling at once.
    void Pause(bool pause);
    void Enable(bool enable);
    // Writes the accumulated data (and the frame records in stream mode) into a debugger
    // reply and starts afresh; a single s32 0 inside a frame or before any frame.
    void WriteProfileData(Buffer_Standard* buffer);
    // Writes the text report now (dump mode with a path).
    void ProfileDump();
    // Writes the text report to the dump path.
    void DumpProfileData();
    // Clears the counts and totals and leaves the tree with only its root.
    void ResetData();
    // Frees everything; profiling ends.
    void Clean();

    bool IsInitialised() const { return m_initialised; }
    bool IsEnabled() const { return m_enabled; }
    bool IsStreamMode() const { return m_streamMode; }
    int FrameCount() const { return m_frameCount; }
    int NodeCount() const { return m_nodeCount; }
    const SProfileTreeNode* Nodes() const { return m_pNodes; }
    // The stream buffer's words not yet fetched.
    const uint32_t* StreamWords() const { return m_pStream; }
    int StreamCount() const { return m_streamCount; }

private:
    int FindOrCreateNode(int32_t type, int32_t index);
    void EnsureStream(int64_t words);

    uint64_t m_overhead = 0; // microseconds of the profiler's own work this frame
    SProfileCall* m_pStack = nullptr;
    int m_stackCount = 0;
    int m_stackCapacity = 0;
    int m_nodeCapacity = 0;
    int m_nodeCount = 0;
    SProfileTreeNode* m_pNodes = nullptr;
    bool m_initialised = false;
    bool m_enabled = false;
    bool m_paused = false;
    bool m_inFrame = false;
    bool m_streamMode = false;
    bool m_dumpMode = false;
    char* m_pPath = nullptr;
    uint64_t m_lastDump = 0;
    bool m_dumpTimerStarted = false;
    const char** m_ppCodeNames = nullptr;
    int m_codeNameCount = 0;
    int m_interval = 0;
    int m_frameCount = 0;
    uint64_t m_frameStart = 0;
    bool m_frameStarted = false;
    uint64_t m_totalFrameTime = 0;
    uint64_t m_totalBetweenFrames = 0;
    uint64_t m_stepStart = 0;
    uint64_t m_totalStepTime = 0;
    uint64_t m_lastStepTime = 0;
    int m_current = 0;
    uint32_t* m_pStream = nullptr;
    int m_streamCapacity = 0;
    int m_streamCount = 0;
};

// The profiled-frame flag, g_bProfile, is in render/ProfileHooks.h.
extern CProfiler g_Profiler;

// Opens the node (type, index) for the lifetime of the scope when the frame is profiled.
class CProfileScope {
public:
    CProfileScope(int32_t type, int32_t index) : m_on(g_bProfile)
    {
        if (m_on)
            g_Profiler.Push(type, index);
    }
    ~CProfileScope()
    {
        if (m_on)
            g_Profiler.Pop();
    }
    CProfileScope(const CProfileScope&) = delete;
    CProfileScope& operator=(const CProfileScope&) = delete;

private:
    bool m_on;
};
