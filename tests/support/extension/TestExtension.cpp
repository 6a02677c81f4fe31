// A native extension library for the tests: functions of several prototypes, a text result,
// an init and a final that log, and a callback registration that builds a ds map and queues it
// as an asynchronous event from a thread of its own. Its constructor and its registration also
// write to the file named by TESTEXT_WITNESS (when set): the trace that any of its code ran,
// readable without running more of it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::string s_log;
std::string s_text;
int s_calls = 0;

using FCreateAsyncEvent = void (*)(int map, int kind);
using FCreateDsMap = int (*)(int count, ...);
using FDsMapAddDouble = bool (*)(int map, const char* key, double value);
using FDsMapAddString = bool (*)(int map, const char* key, const char* value);

FCreateAsyncEvent s_createAsyncEvent = nullptr;
FCreateDsMap s_createDsMap = nullptr;
FDsMapAddDouble s_addDouble = nullptr;
FDsMapAddString s_addString = nullptr;

void Log(const std::string& line)
{
    s_log += s_log.empty() ? line : "; " + line;
}

void Witness(const char* line)
{
    const char* path = getenv("TESTEXT_WITNESS");
    if (FILE* f = path ? fopen(path, "a") : nullptr) {
        fprintf(f, "%s\n", line);
        fclose(f);
    }
}

__attribute__((constructor)) void Loaded() { Witness("constructor"); }

} // namespace

extern "C" {

double ext_init()
{
    Log("init");
    return 1;
}

double ext_final()
{
    Log("final");
    return 1;
}

// The log so far, then cleared.
const char* ext_take_log()
{
    s_text = s_log;
    s_log.clear();
    return s_text.c_str();
}

// How many calls of ext_count ran.
double ext_count()
{
    return ++s_calls;
}

double ext_add(double a, double b)
{
    ++s_calls;
    return a + b;
}

// (string, real) -> real: the text's length (-1 for no text) times 1000, plus the number.
double ext_length_plus(const char* text, double x)
{
    return (text ? (double)strlen(text) : -1.0) * 1000 + x;
}

// (real, string) -> string: "number|text", "(null)" for no text.
const char* ext_join(double x, const char* text)
{
    char number[64];
    snprintf(number, sizeof number, "%g", x);
    s_text = std::string(number) + "|" + (text ? text : "(null)");
    return s_text.c_str();
}

// No text at all.
const char* ext_no_text()
{
    return nullptr;
}

// Sixteen reals: the sum of each times its position (1 to 16), which tells a swapped pair.
double ext_weigh16(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8,
                   double a9, double a10, double a11, double a12, double a13, double a14, double a15, double a16)
{
    return a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9 + 10 * a10 + 11 * a11 +
           12 * a12 + 13 * a13 + 14 * a14 + 15 * a15 + 16 * a16;
}

// Five reals with a text result.
const char* ext_five(double a, double b, double c, double d, double e)
{
    char text[128];
    snprintf(text, sizeof text, "%g,%g,%g,%g,%g", a, b, c, d, e);
    s_text = text;
    return s_text.c_str();
}

void ext_RegisterCallbacks(void* createAsyncEvent, void* createDsMap, void* addDouble, void* addString)
{
    s_createAsyncEvent = (FCreateAsyncEvent)createAsyncEvent;
    s_createDsMap = (FCreateDsMap)createDsMap;
    s_addDouble = (FDsMapAddDouble)addDouble;
    s_addString = (FDsMapAddString)addString;
    Log("register");
    Witness("register");
}

// Builds a map {"source": "library", "value": value, "note": "thread"} on a thread of the
// library's own and queues it as an asynchronous event of the given kind; 1 when the
// callbacks were registered.
double ext_post_map(double kind, double value)
{
    if (!s_createAsyncEvent)
        return 0;
    std::thread worker([kind, value] {
        const int map = s_createDsMap(1, "source", 0.0, "library");
        s_addDouble(map, "value", value);
        s_addString(map, "note", "thread");
        s_createAsyncEvent(map, (int)kind);
    });
    worker.join();
    return 1;
}

} // extern "C"
