// Start-up through the shell's steps, in child processes: the order of the start-up console
// lines, a missing data file, and a restart that starts another game from the first pass.
#include "GameLoader.h"
#include "support/ChildProcess.h"

#include "gameloop/Header.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/TimeLine.h"
#include "platform/AppDelegate.h"
#include "platform/Shell.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// The process arguments the shell's start reads; no game file came with the application.
void StartWith(int argc, const char** argv)
{
    g_argc = argc;
    // Only the pointer is kept, so the caller's array has to live as long as the shell uses it.
    // The tests declare theirs inside the child's function, which ends with _exit.
    g_argv = (char**)argv;
    g_PackageBuild = false;
}

class StartUp : public testing::Test {
protected:
    // mkdtemp writes the real name over the X's, so from here on m_dir is the path of the new
    // folder.
    void SetUp() override { ASSERT_NE(mkdtemp(m_dir), nullptr); }
    void TearDown() override
    {
        // rmdir removes only an empty folder, so the files have to go first.
        for (const std::string& f : m_files)
            unlink(f.c_str());
        rmdir(m_dir);
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = std::string(m_dir) + "/" + name;
        // The stream is a temporary and closes at the end of the statement, so the bytes are on
        // disk before a child opens the file.
        std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (long)bytes.size());
        m_files.push_back(path);
        return path;
    }
    std::string Dir() const { return m_dir; }

private:
    // A writable array, because mkdtemp changes it in place.
    char m_dir[32] = "/tmp/runner-start-XXXXXX";
    std::vector<std::string> m_files;
};

// The child starts a tiny game and its console output is compared line by line. Paths, the file
// size and the chunk sizes are filled in from the game just built; the lines that depend on the
// graphics driver are taken out first and checked on their own.
TEST_F(StartUp, TheStartUpLinesComeInTheirOrder)
{
    SDataBuilderLayout layout;
    std::vector<uint8_t> game = BuildGame(R"({"header": {"projectName": "Order"},
        "languages": {"ids": ["a"], "list": [{"name": "English", "texts": ["A"]}]},
        "rooms": [{"name": "room0"}]})",
                                          &layout);
    std::string path = Write("game.ios", game);
    ChildResult r = RunInChild([&] {
        const char* args[] = {"runner", "-debugoutput", "log.txt", "-game", path.c_str()};
        StartWith(5, args);
        bool first = Mac_Startup();
        bool second = BeginToEnd();
        // _exit does not flush stdio, so without this the buffered end of the output would be
        // lost.
        fflush(stdout);
        // 2 stands for a step that failed but returned; the shell itself ends with 1 when the data
        // file is missing.
        _exit(first && second ? 0 : 2);
    });
    // The builder's layout knows each chunk's size, so the expected text follows the built file
    // and holds no fixed numbers.
    auto size = [&](const char* tag) { return std::to_string(DataBuilder_FindChunk(layout, tag)->size); };
    std::string ini = Dir() + "/options.ini";
    std::string hashes = std::string(73, '#') + "\n";
    std::string expected =
        "\n***************************************\n*     Zumo Games Runner v1.0(49)[r32908]    *\n"
        "***************************************\t \n"
        "RunnerLoadGame: " + path + "\n"
        "RunnerLoadGame() - " + path + "\n" +
        hashes + "####!!!!$$$$$$ pwd - " + Dir() + "/\n" + hashes +
        "Checking if INIFile " + ini + " Exists\n"
        "!!!!No INI File " + ini + "\n"
        "Reading File " + path + "\n"
        "Loaded File " + path + "(" + std::to_string(game.size()) + ")\n"
        "IFF wad found\n"
        "Get Resolution\n"
        "Get Header Information\n"
        "InitQSLFunctions\n"
        "HighScore..Game..Math..Graphic..Action..File..Resource..Interaction..3D..Particle..Misc..DS..Sound.."
        "Physics..Gamepad..Buffers..Networking..Shaders..InitPushFunctions...Zumo..Fini\n"
        "ID_STRG\n"
        "Create Window\n"
        "!!!!########  rendersize=(640.000000,480.000000) - displayWidthHeight(640,480)\n"
        "Init Graphics\n"
        "GR_D3D_Init()\n"
        // the solid white texture
        "Texture #1 16,16\n"
        "Texture #2 16,16\n"
        "Check TextureID\n"
        "finished(2)!!\n"
        "Background_InitTextures()\n"
        "Sprite_InitTextures()\n"
        "Font_InitTextures()\n"
        "IO Init\n"
        "Process Messages\n"
        "Splash!\n"
        "Start Frame\n"
        "Part Create Textures\n"
        "Debug Init Remote Interface\n"
        "VM Init\n"
        "Create Score Form\n"
        "Create Load Form\n"
        "Create Error Form\n"
        "Do The Work\n"
        "LoadGameData()\n"
        "initialise everything!\n"
        "Process Chunk: GEN8   " + size("GEN8") + "\n"
        "Process Chunk: OPTN   " + size("OPTN") + "\n"
        "Process Chunk: LANG   " + size("LANG") + "\n"
        "Process Chunk: ROOM   " + size("ROOM") + "\n"
        "Process Chunk: STRG   " + size("STRG") + "\n"
        "PrepareGame()\n"
        "Extension_Prepare() \n"
        "Code_Constant_Prepare() \n"
        "Script_Prepare() \n"
        "TimeLine_Prepare() \n"
        "Object_Prepare() \n"
        "Preparing 0 objects:\n"
        "Room_Prepare() \n"
        "Sound_Prepare() \n"
        "InitGraphics() \n"
        "Finished PrepareGame() \n"
        "Run_Start\n"
        "**********************************.\n"
        "Entering main loop.\n"
        "**********************************.\n";
    // The graphics probe's lines (after "GR_D3D_Init()") name this machine's OpenGL.
    std::string out, probe;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        (line.rfind("OpenGL", 0) == 0 ? probe : out) += line + "\n";
    EXPECT_EQ(r.exitCode, 0);
    // The shell's own lines come first.
    const std::string shell = "\n***************************************\n*     Zumo Games Mac Runner V0.1      *\n"
                              "***************************************\t \n"
                              "CommandLine: -debugoutput log.txt -game " + path + " \n";
    EXPECT_EQ(out.compare(0, shell.size(), shell), 0) << out;
    // The search starts behind the shell's block, whose banner opens with the same line break and
    // stars and would otherwise be found first.
    const size_t engine = out.find("\n*****", shell.size());
    ASSERT_NE(engine, std::string::npos) << out;
    EXPECT_EQ(out.substr(engine), expected);
    // With a start position of 0, rfind can match only at the beginning, so this checks how the
    // text starts.
    EXPECT_EQ(probe.rfind("OpenGL: version string ", 0), 0u) << probe;
    EXPECT_EQ(r.err, "");
}

TEST_F(StartUp, AMissingDataFileEndsWithExitCode1)
{
    std::string missing = Dir() + "/missing.ios";
    ChildResult named = RunInChild([&] {
        const char* args[] = {"runner", "-game", missing.c_str()};
        StartWith(3, args);
        Mac_Startup();
        // Reached only if Mac_Startup returns. It should end the process itself, so 2 would show
        // that it came back.
        _exit(2);
    });
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_NE(named.err.find("Unable to find game!!: " + missing + "\n"), std::string::npos) << named.err;
}

// The first game is started with "-exit" and a second file's name. When its run ends, the shell
// should leave "-game" and that name as restart arguments, and the same start-up steps then run
// again with them. The child reports on stderr, apart from the console lines on stdout, so the
// whole text can be compared.
TEST_F(StartUp, ARestartStartsTheNextGameFromTheFirstPass)
{
    Write("first.ios", BuildGame(R"({"header": {"projectName": "First"}, "options": {"constants": [{"name": "A", "value": "1"}]}})"));
    // The spaces in the name show that it travels as one argument; the brackets in the report make
    // its ends visible.
    Write("we ird name.ios", BuildGame(R"({"header": {"projectName": "Second"}})"));
    std::string first = Dir() + "/first.ios";
    ChildResult r = RunInChild([&] {
        const char* args[] = {"runner", "-game", first.c_str(), "-exit", "we ird name.ios"};
        StartWith(5, args);
        bool started = Mac_Startup() && BeginToEnd();
        // Two runs are expected. The limit of three keeps a restart that repeats itself from
        // holding up the test, and a third run would still show in the report.
        for (int run = 0; run < 3; ++run) {
            fprintf(stderr, "started %s: %d\n", g_pGameProjectName, started);
            while (Run_Running)
                Mac_Process();
            Mac_End();
            // The second game asks for no restart, so the loop ends here after its run.
            if (!g_ReStart)
                break;
            fprintf(stderr, "restart with %s [%s]\n", g_pRestartArgV[0], g_pRestartArgV[1]);
            // Mac_Restart has to succeed before BeginToEnd is tried, as with Mac_Startup above.
            started = Mac_Restart() && BeginToEnd();
        }
        // Nothing needs flushing for the report, since stderr is unbuffered.
        _exit(0);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "started First: 1\nrestart with -game [we ird name.ios]\nstarted Second: 1\n");
}

TEST(Shutdown, QuitFreesObjectsTimelinesAndTheInstancesLeftInTheIdMap)
{
    std::string out;
    ASSERT_TRUE(LoadGameQuietly(BuildGame(R"({"header": {"projectName": "p"},
        "timelines": [{"name": "tl", "moments": []}], "objects": [{"name": "obj"}, {"name": "other"}]})"),
                                out))
        << out;
    ASSERT_EQ(g_ObjectNumber, 2);
    ASSERT_EQ(TimeLine_Number(), 1);
    // An instance no room holds (one being carried between rooms) is only in the id map, and
    // its object change is still pending.
    auto* carried = new CInstance(0, 0, 100001, 0, true);
    // Put in by hand, as no room adds it. The test keeps no claim on the instance: unloading has
    // to free it through the map.
    CInstance::ms_ID2Instance.Insert(100001, carried);
    // Changes object 0 to 1 and leaves an entry in the change lists. Unloading has to empty those
    // as well, or they would still point at the freed instance.
    carried->ChangeObjectIndex(1);
    UnloadGame();
    EXPECT_EQ(CInstance::ms_ID2Instance.Count(), 0);
    EXPECT_EQ(g_InstanceChangeArray.m_count, 0);
    EXPECT_EQ(g_InstanceChangeDepth.m_count, 0);
    EXPECT_EQ(g_ObjectNumber, 0);
    EXPECT_EQ(TimeLine_Number(), 0);
}

} // namespace
