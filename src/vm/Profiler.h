// The profiler: timing nodes pushed and popped around code blocks while profiling is on.
// TODO(profiler): placeholder until the profiler exists: profiling is never on.
#pragma once

#include <cstdint>

class IBuffer;

class CProfiler {
public:
    // Opens a timing node of a kind (1 code block, 6 runner section) and id.
    void Push(int32_t kind, int32_t id) {}
    // Closes the innermost node.
    void Pop() {}
    // Starts profiling: a dump file and interval, or none (stream mode).
    void Init(const char* file, int interval) {}
    // Writes the dump file; frees everything.
    void ProfileDump() {}
    void Clean() {}
    // Frame and step boundaries of the timing tree.
    void BeginFrame() {}
    void EndFrame() {}
    void BeginStep() {}
    void EndStep() {}
    // Pauses or resumes timing (the debugger's breaks and modal dialogs).
    void Pause(bool) {}
    // Turns profiling on or off for the debugger's stream.
    void Enable(bool) {}
    // The accumulated data for a debugger reply: without a stream, the single word 0.
    void WriteProfileData(IBuffer* buffer);
};

// True while profiling is on.
extern bool g_bProfile;
extern CProfiler g_Profiler;
