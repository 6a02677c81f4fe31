// The frame profiler: the call tree of timing nodes, the frame and step bookkeeping, the
// stream records and debugger reply, and the text report.

#include "vm/Profiler.h"

#include "containers/Buffer.h"
#include "core/Code.h"
#include "core/Console.h"
#include "core/Functions.h"
#include "core/MemoryManager.h"
#include "core/Timing.h"
#include "platform/DataFile.h"
#include "gameloop/MainLoop.h"
#include "platform/LoadSave.h"
#include "services/ZumoFunctions.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

// Measures where frame time goes by keeping a tree with one node for each distinct call path.
// BeginFrame switches g_bProfile on, Push descends to a child node, Pop adds the elapsed time and
// climbs back, and EndFrame closes the totals. In stream mode EndFrame also appends a record of
// the tree, which WriteProfileData sends before it starts afresh; in dump mode the totals go to a
// text report. Init has to come first, because the node array it allocates is what the other
// methods work on. A node's time includes that of its children.
CProfiler g_Profiler;

// Indexed by the number pushed with PROFILE_ENGINE, so the order matters: the 21 pushed by
// BeginStep is DoAStep.
const char* const pszEngineTagNames[27] = {
    "HandleCollision", "Collision_Instance", "Compute_BoundingBox", "PreciseCollision", "HandleStep",
    "HandleInstanceMovement", "PhysicsWorldUpdate", "UpdateActiveLists", "HandleAlarm", "HandleMouse",
    "HandleOther", "ParticleSystem_UpdateAll", "DrawRoom", "DrawTheRoom", "GraphicsFlush",
    "SpriteDraw", "SpriteDrawSimple", "SoundTick", "ProcessMessages", "Mainloop_Process",
    "RoomSpeedSync", "DoAStep", "RoundTrip", "ProfileCode", "TickDebugger",
    "Start_Frame", "End_Frame",
};

const char* const pszPlatformNames[19] = {
    "Win32", "MacOSX", "PSP", "iOS", "Android", "Symbian", "Linux", "WindowsPhone", "Tizen", "Windows8Native",
    "WiiU", "3DS", "PSVita", "BB10", "PS4", "XboxOne", "PS3", "Xbox360", "Windows UWP",
};

namespace {

constexpr int STACK_STEP = 10;
constexpr int FIRST_NODES = 128;
constexpr int FIRST_STREAM_WORDS = 32768;
// The stream record packs node indices into 16-bit halves (0xFFFF meaning none), so the tree
// stops short of that.
constexpr int MAX_NODES = 65535;

uint64_t Now() { return (uint64_t)Timing_Time(); }

// The type takes the top 4 bits and the index the lower 28: type 2 with index 5 is 0x20000005,
// which DebuggerId turns into 200005.
uint32_t Identifier(int32_t type, int32_t index) { return (uint32_t)type << 28 | ((uint32_t)index & 0x0FFFFFFFu); }
int32_t TypeOf(uint32_t id) { return (int32_t)(id >> 28); }
int32_t IndexOf(uint32_t id) { return (int32_t)(id & 0x0FFFFFFFu); }
// The identifier as the debugger reads it.
uint32_t DebuggerId(uint32_t id) { return (uint32_t)TypeOf(id) * 100000u + (uint32_t)IndexOf(id); }

template <class T>
T* Grow(T* items, int count)
{
    // The block may move, so no pointer or reference into the old array may be used after a call.
    return (T*)MemoryManager::ReAlloc(items, sizeof(T) * (size_t)count, __FILE__, __LINE__, false);
}

void WriteLine(FILE* f, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void WriteLine(FILE* f, const char* fmt, ...)
{
    char line[1024];
    va_list args;
    va_start(args, fmt);
    // The limit of 1022 keeps at most 1021 characters and a terminator, leaving room in the 1024
    // bytes for the newline. Longer lines are cut.
    vsnprintf(line, 1022, fmt, args);
    va_end(args);
    strcat(line, "\n");
    fputs(line, f);
}

void WriteS32(Buffer_Standard* b, int32_t v)
{
    RValue r;
    // The value travels as a real number; a double holds every 32-bit integer exactly, so nothing
    // is lost.
    RV_SetReal(&r, v);
    b->Write(eBuffer_S32, &r);
}
void WriteU32(Buffer_Standard* b, uint32_t v)
{
    RValue r;
    RV_SetReal(&r, v);
    b->Write(eBuffer_U32, &r);
}
void WriteF32(Buffer_Standard* b, double v)
{
    RValue r;
    RV_SetReal(&r, v);
    b->Write(eBuffer_F32, &r);
}

} // namespace

void CProfiler::Init(const char* file, int interval)
{
    // Releases what an earlier Init allocated, so calling it again does not leak.
    Clean();
    m_initialised = true;
    m_enabled = m_paused = m_inFrame = false;
    m_dumpTimerStarted = false;
    m_lastDump = 0;
    m_frameCount = 0;
    m_interval = interval;
    // The file argument picks the mode: null collects a stream for the debugger, a name writes
    // reports to that file.
    m_streamMode = file == nullptr;
    m_dumpMode = file != nullptr;
    m_stackCapacity = STACK_STEP;
    m_pStack = (SProfileCall*)MemoryManager::Alloc(sizeof(SProfileCall) * STACK_STEP, __FILE__, __LINE__, true);
    m_nodeCapacity = FIRST_NODES;
    m_pNodes = (SProfileTreeNode*)MemoryManager::Alloc(sizeof(SProfileTreeNode) * FIRST_NODES, __FILE__, __LINE__, true);
    ResetData();
    g_bProfile = false;
    if (m_streamMode) {
        m_streamCapacity = FIRST_STREAM_WORDS;
        m_pStream = (uint32_t*)MemoryManager::Alloc(sizeof(uint32_t) * FIRST_STREAM_WORDS, __FILE__, __LINE__, false);
        m_streamCount = 0;
        return;
    }
    // Only dump mode starts enabled. Stream mode has returned above and waits for Enable.
    m_enabled = true;
    char mapped[1024];
    // A bare name is mapped to the save location, while one with a slash is used as it stands.
    // KZStrDup then takes a copy, since mapped lives on the stack.
    if (!strchr(file, '/') && LoadSave::_GetSaveFileName(mapped, sizeof mapped, file))
        file = mapped;
    m_pPath = KZStrDup(file);
}

void CProfiler::ResetData()
{
    m_frameCount = 0;
    m_totalFrameTime = m_totalStepTime = m_totalBetweenFrames = m_lastStepTime = 0;
    m_stackCount = 0;
    if (m_pNodes) {
        // Node 0 is the root that top-level calls hang from. In both links -1 means none.
        m_pNodes[0] = SProfileTreeNode{0, 0, 0, -1, -1, 0};
        m_nodeCount = 1;
    }
    m_current = 0;
}

void CProfiler::Clean()
{
    if (!m_initialised)
        return;
    m_initialised = m_enabled = false;
    g_bProfile = false;
    MemoryManager::Free(m_pStack);
    MemoryManager::Free(m_pNodes);
    MemoryManager::Free(m_pStream);
    MemoryManager::Free(m_ppCodeNames);
    MemoryManager::Free(m_pPath);
    m_pStack = nullptr;
    m_pNodes = nullptr;
    m_pStream = nullptr;
    m_ppCodeNames = nullptr;
    m_pPath = nullptr;
    m_stackCount = m_stackCapacity = m_nodeCount = m_nodeCapacity = 0;
    m_streamCount = m_streamCapacity = m_codeNameCount = 0;
}

int CProfiler::FindOrCreateNode(int32_t type, int32_t index)
{
    const uint32_t id = Identifier(type, index);
    int last = -1;
    // Searches only the children of the current node, so the same function called from two places
    // gets two nodes. A new node goes to the end of the sibling list, and existing indices never
    // change.
    for (int n = m_pNodes[m_current].firstChild; n >= 0; n = m_pNodes[n].nextSibling) {
        if (m_pNodes[n].id == id)
            return n;
        last = n;
    }
    if (m_nodeCount >= MAX_NODES)
        return -1;
    // Grows with one slot still free: at a capacity of 128, the array doubles once 127 nodes
    // exist.
    if (m_nodeCount >= m_nodeCapacity - 1) {
        m_nodeCapacity *= 2;
        m_pNodes = Grow(m_pNodes, m_nodeCapacity);
    }
    const int n = m_nodeCount++;
    m_pNodes[n] = SProfileTreeNode{id, 0, 0, -1, -1, 0};
    if (last < 0)
        m_pNodes[m_current].firstChild = n;
    else
        m_pNodes[last].nextSibling = n;
    return n;
}

void CProfiler::Push(int32_t type, int32_t index)
{
    if (!m_pNodes)
        return;
    const uint64_t t0 = Now();
    const int node = FindOrCreateNode(type, index);
    if (m_stackCount == m_stackCapacity) {
        m_stackCapacity += STACK_STEP;
        m_pStack = Grow(m_pStack, m_stackCapacity);
    }
    SProfileCall& call = m_pStack[m_stackCount++];
    call.type = type;
    call.index = index;
    call.node = node;
    // When the tree is full there is no node, and the current one stays. Calls made inside then
    // hang from the nearest ancestor that has a node.
    if (node >= 0)
        m_current = node;
    call.current = m_current;
    // The lookup and growth above are the profiler's own cost: left out of every time that
    // follows in this frame.
    const uint64_t t1 = Now();
    m_overhead += t1 - t0;
    // Times are taken on a clock that leaves out the overhead. With t1 at 1000 and 30 of overhead
    // the start is 970; if nested pushes add 20 more, a Pop at 1100 gives 1100 - 50 - 970 = 80.
    call.start = t1 - m_overhead;
}

void CProfiler::Pop()
{
    if (m_stackCount <= 0)
        return;
    const SProfileCall& call = m_pStack[--m_stackCount];
    const uint32_t elapsed = (uint32_t)(Now() - m_overhead - call.start);
    if (call.node >= 0) {
        SProfileTreeNode& node = m_pNodes[call.node];
        ++node.calls;
        node.totalTime += elapsed;
        node.frameTime += elapsed;
    }
    // Returns to the caller's node, or to the root when the stack is empty.
    m_current = m_stackCount > 0 ? m_pStack[m_stackCount - 1].current : 0;
}

void CProfiler::AddNodeDirect(int32_t type, int32_t index, uint64_t us)
{
    if (!g_bProfile || !m_pNodes)
        return;
    // Adds a time the caller has measured itself, as a child of the current node. The node is not
    // entered, so later pushes do not land below it.
    const int n = FindOrCreateNode(type, index);
    if (n < 0)
        return;
    ++m_pNodes[n].calls;
    m_pNodes[n].totalTime += us;
    m_pNodes[n].frameTime += (uint32_t)us;
}

void CProfiler::Pause(bool pause)
{
    // Pausing stops the measuring at once, but resuming leaves g_bProfile off until the next
    // BeginFrame, so no frame is measured from its middle.
    m_paused = pause;
    if (pause)
        g_bProfile = false;
}

void CProfiler::Enable(bool enable)
{
    m_enabled = enable;
    if (!enable)
        g_bProfile = false;
}

void CProfiler::BeginFrame()
{
    if (!m_enabled || m_paused || !m_pNodes) {
        g_bProfile = false;
        m_frameStart = 0;
        // Forgets the last start, so the time spent paused or disabled is not counted between
        // frames.
        m_frameStarted = false;
        return;
    }
    g_bProfile = true;
    m_inFrame = true;
    // Publishes the previous frame's overhead before it is cleared.
    g_ProfileCodeTime = (int64_t)m_overhead;
    m_overhead = 0;
    // Drops calls left open in the last frame, so that a missing Pop cannot shift the tree of this
    // one.
    m_stackCount = 0;
    m_current = 0;
    const uint64_t now = Now();
    // Measured from one start to the next, so it includes the frame itself. The first frame after
    // a stop adds nothing.
    if (m_frameStarted)
        m_totalBetweenFrames += now - m_frameStart;
    m_frameStart = now;
    m_frameStarted = true;
}

void CProfiler::BeginStep()
{
    m_stepStart = Now() - m_overhead;
    m_lastStepTime = 0;
    Push(PROFILE_ENGINE, 21);
}

void CProfiler::EndStep()
{
    // Closes the node opened by BeginStep, so pushes made within the step must all be popped by
    // now.
    Pop();
    m_lastStepTime = Now() - m_overhead - m_stepStart;
    m_totalStepTime += m_lastStepTime;
}

void CProfiler::EnsureStream(int64_t words)
{
    int64_t capacity = m_streamCapacity > 0 ? m_streamCapacity : FIRST_STREAM_WORDS;
    // Doubles until the request fits: from 32768 words, a need for 40000 gives 65536.
    while (capacity < words)
        capacity *= 2;
    if (capacity != m_streamCapacity) {
        m_pStream = Grow(m_pStream, (int)capacity);
        m_streamCapacity = (int)capacity;
    }
}

void CProfiler::EndFrame()
{
    m_inFrame = false;
    // A frame in which profiling was switched off is not counted, though it is marked as ended
    // above.
    if (!g_bProfile)
        return;
    ++m_frameCount;
    const uint64_t frameTime = Now() - m_frameStart - m_overhead;
    m_totalFrameTime += frameTime;
    if (m_streamMode) {
        // Three words for the frame and three for each node: 100 nodes need 303.
        EnsureStream((int64_t)m_streamCount + 3 * (int64_t)m_nodeCount + 3);
        uint32_t* w = m_pStream + m_streamCount;
        *w++ = (uint32_t)frameTime;
        *w++ = (uint32_t)m_lastStepTime;
        *w++ = (uint32_t)m_nodeCount;
        // A tree holding only the root sends no node words, so a node count of 1 ends the record.
        if (m_nodeCount >= 2) {
            for (int n = 0; n < m_nodeCount; ++n) {
                SProfileTreeNode& node = m_pNodes[n];
                *w++ = DebuggerId(node.id);
                *w++ = node.frameTime;
                // Cleared for the next frame, while totalTime keeps adding up. The word after it
                // holds the sibling in its upper half and the child in its lower: sibling 3
                // without a child is 0x0003FFFF.
                node.frameTime = 0;
                *w++ = (uint32_t)node.nextSibling << 16 | ((uint32_t)node.firstChild & 0xFFFFu);
            }
        }
        m_streamCount = (int)(w - m_pStream);
    }
    if (m_dumpMode && m_interval > 0) {
        const uint64_t now = Now();
        // The first finished frame only starts the timer. The interval is in seconds, so 5 means a
        // report once more than 5000000 microseconds have passed; the totals are not reset between
        // reports.
        if (!m_dumpTimerStarted) {
            m_dumpTimerStarted = true;
            m_lastDump = now;
        } else if (now - m_lastDump > (uint64_t)m_interval * 1000000ull) {
            DumpProfileData();
            m_lastDump = now;
        }
    }
}

void CProfiler::WriteProfileData(Buffer_Standard* buffer)
{
    // Refused inside a frame, because ResetData would empty the stack and tree under the calls
    // still open. The single 0 is then the whole answer.
    if (m_inFrame || m_frameCount == 0 || !m_pNodes) {
        WriteS32(buffer, 0);
        return;
    }
    WriteS32(buffer, m_frameCount);
    WriteF32(buffer, (double)m_totalFrameTime / 1000.0);
    WriteF32(buffer, (double)m_totalStepTime / 1000.0);
    WriteF32(buffer, (double)m_totalBetweenFrames / 1000.0);
    WriteS32(buffer, m_nodeCount);
    if (m_nodeCount > 1) {
        for (int n = 0; n < m_nodeCount; ++n) {
            const SProfileTreeNode& node = m_pNodes[n];
            WriteU32(buffer, DebuggerId(node.id));
            WriteU32(buffer, (uint32_t)node.calls);
            WriteU32(buffer, (uint32_t)node.totalTime);
            WriteS32(buffer, node.firstChild);
            WriteS32(buffer, node.nextSibling);
        }
    }
    if (m_streamMode) {
        WriteU32(buffer, 1);
        // The stream holds one record for each frame in the count written first. Emptying it
        // together with ResetData keeps the two in step.
        buffer->Write(m_pStream, 4, m_streamCount);
        m_streamCount = 0;
    } else {
        WriteU32(buffer, 0);
    }
    ResetData();
}

void CProfiler::ProfileDump()
{
    if (m_initialised && m_dumpMode && m_pPath)
        DumpProfileData();
}

void CProfiler::DumpProfileData()
{
    if (!m_pPath || !m_pNodes)
        return;
    dbg_csol->Output("Dumping profile data to %s\n", m_pPath);
    FILE* f = fopen(m_pPath, "w");
    if (!f) {
        dbg_csol->Output("...FAILED to open file\n");
        return;
    }
    // Built at the first dump and kept until Clean. It holds the blocks' own name pointers, not
    // copies, and its size is the highest code index plus one.
    if (!m_ppCodeNames) {
        // The names of the code blocks in the chain of all blocks, by their index.
        int count = 0;
        for (const CCode* code = g_pFirstCode; code; code = code->m_pNext)
            count = code->m_CodeIndex >= count ? code->m_CodeIndex + 1 : count;
        m_codeNameCount = count;
        m_ppCodeNames = (const char**)MemoryManager::Alloc(sizeof(char*) * (size_t)(count > 0 ? count : 1), __FILE__,
                                                           __LINE__, true);
        for (const CCode* code = g_pFirstCode; code; code = code->m_pNext)
            if (code->m_CodeIndex >= 0 && code->m_pName)
                m_ppCodeNames[code->m_CodeIndex] = code->m_pName;
    }

    // One row per identifier: a function reached from several callers is summed.
    struct SRow {
        uint32_t id;
        uint64_t calls;
        uint64_t total;
    };
    std::vector<SRow> rows;
    std::unordered_map<uint32_t, size_t> byId;
    // Starts at 1 to leave out the root, which stands for no call.
    for (int n = 1; n < m_nodeCount; ++n) {
        const SProfileTreeNode& node = m_pNodes[n];
        auto [it, added] = byId.try_emplace(node.id, rows.size());
        if (added)
            rows.push_back({node.id, 0, 0});
        // Two nodes of one function with 3 calls in 300 microseconds and 2 calls in 500 become one
        // row of 5 calls and 800. In recursion the inner time is counted in the outer call as
        // well.
        rows[it->second].calls += node.calls;
        rows[it->second].total += node.totalTime;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const SRow& a, const SRow& b) { return a.total > b.total; });

    const int os = (int)Zumo_GetPlatform_DoWork();
    WriteLine(f, "%s (%s)\n", g_pGameFileName ? g_pGameFileName : "", os >= 0 && os <= 18 ? pszPlatformNames[os] : "?");
    const double frames = m_frameCount;
    const double frameMs = (double)m_totalFrameTime / 1000.0;
    const double stepMs = (double)m_totalStepTime / 1000.0;
    WriteLine(f, "%-30s %d", "Frame Count:", m_frameCount);
    WriteLine(f, "%-30s %d", "Frame total ms:", (int)frameMs);
    // With no frame counted the averages are 0.
    WriteLine(f, "%-30s %.2f", "Average frame time(ms):", frames > 0 ? frameMs / frames : 0.0);
    WriteLine(f, "%-30s %.2f", "Average step time(ms):", frames > 0 ? stepMs / frames : 0.0);
    WriteLine(f, "%s", "");
    WriteLine(f, "%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
    for (const SRow& row : rows) {
        const int32_t type = TypeOf(row.id), index = IndexOf(row.id);
        char name[256];
        // Stays when the index lies outside its table or the block has no name. The 28-bit mask
        // keeps the index from being negative, so only the upper bound is tested.
        const char* text = "<?>";
        if (type == PROFILE_FUNCTION && index < the_numb)
            text = the_functions[index].name;
        else if (type == PROFILE_CODE && index < m_codeNameCount && m_ppCodeNames[index])
            text = m_ppCodeNames[index];
        else if (type == PROFILE_ENGINE && index < 27) {
            snprintf(name, sizeof name, "[%s]", pszEngineTagNames[index]);
            text = name;
        }
        // For example, 12000 microseconds in 6 calls over 3 frames print as 4 ms a frame, 2 ms a
        // call and 2 calls a frame.
        const float ms = (float)row.total / 1000.0f;
        const float perFrame = frames > 0 ? ms / (float)frames : 0.0f;
        const float perCall = row.calls > 0 ? ms / (float)row.calls : 0.0f;
        const float callsPerFrame = frames > 0 ? (float)row.calls / (float)frames : 0.0f;
        WriteLine(f, "%-50s %-12.3f %-12.3f %.3f", text, perFrame, perCall, callsPerFrame);
    }
    fclose(f);
}
