// The wiring of the lower layers to the upper ones. The core and the containers call upwards
// only through the hooks and registrations installed here (render and platform through those
// of RenderHooks.cpp), so they build and link on their own; the upper layers' functions keep
// their names and places.

#include "gameloop/CoreHooks.h"

#include "assets/Background.h"
#include "assets/Font.h"
#include "assets/Sprite.h"
#include "audio/Audio.h"
#include "audio/Sound.h"
#include "containers/BufferTable.h"
#include "containers/FileAccess.h"
#include "containers/SecureMap.h"
#include "containers/functions/BufferFunctions.h"
#include "core/Code.h"
#include "core/Console.h"
#include "core/Constants.h"
#include "core/Errors.h"
#include "core/Functions.h"
#include "core/GarbageCollect.h"
#include "core/ObjectBase.h"
#include "gameloop/CodeLoad.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Object.h"
#include "gameloop/RenderHooks.h"
#include "gameloop/Run.h"
#include "gameloop/SaveGame.h"
#include "gameloop/TimeLine.h"
#include "gameplay/GameFunctions.h"
#include "gameplay/Path.h"
#include "js/JavaScript.h"
#include "platform/BufferAsync.h"
#include "platform/Dialogs.h"
#include "platform/IO.h"
#include "platform/LoadSave.h"
#include "platform/UDID.h"
#include "platform/functions/BufferAsyncFunctions.h"
#include "render/Shader.h"
#include "render/functions/BufferSurfaceFunctions.h"
#include "rooms/GraphicsWindow.h"
#include "rooms/Room.h"
#include "services/Extension.h"
#include "services/ZumoFunctions.h"
#include "vm/DebuggerLink.h"
#include "vm/Profiler.h"
#include "vm/VM.h"
#include "vm/VMBuffer.h"
#include "vm/VMDebug.h"

namespace {

// ---- Errors ----

void ErrorContext(SErrorContext* where)
{
    where->actionIndex = Current_Action_Index;
    where->eventType = Current_Event_Type;
    where->eventNumber = Current_Event_Number;
    // The event type decides what Current_Object means: for 100000 it is a timeline index,
    // otherwise an object index. Type -1 reports a shader error, which has a shader name and stage
    // but no owner or event name.
    if (Current_Event_Type == 100000) {
        where->ownerName = TimeLine_Name(Current_Object);
    } else if (Current_Event_Type == -1) {
        where->fragmentShader = g_ShaderVorP;
        where->shaderName = g_ShaderErrorName;
    } else {
        where->eventName = Get_Event_Name(Current_Event_Type, Current_Event_Number);
        where->ownerName = Object_Name(Current_Object);
    }
    // The interpreter's running frame names the block and, with a line table, the line.
    const VMExec* exec = g_pCurrentExec;
    // Without a running frame the report keeps only the event part filled in above; the block and
    // line fields stay as the caller set them.
    if (!exec)
        return;
    where->running = true;
    where->block = exec->pName ? exec->pName : "";
    // The block name is already stored, so code without debug information still reports where it
    // ran, only without a line.
    const VMDebugInfo* info = VM::DebugInfo(exec->pDebugInfo, exec->current);
    if (!info)
        return;
    where->line = VM::DebugLineNumber(info, exec->pSource, &where->file);
    // The line text needs the source. Without it the line number is still filled in, but hasLine
    // is not set.
    if (exec->pSource) {
        where->hasLine = true;
        where->lineText = VM::DebugLine(info, exec->pSource);
    }
}

bool ErrorMessageBox(const char* text) { return Dialog_ShowMessage(g_pWindowCaption, text); }

int ShowErrorForm(const char* text)
{
    // Without a debugger the form is simply shown; the message text is needed only for the
    // debugger.
    if (!DebuggerIsConnected())
        return ErrorForm.Show();
    // A connected debugger sees the error and stays served while the window blocks.
    MemoryManager::Free(g_pszDebuggerErrorMsg);
    // The message is stored before the background loop starts, so that it is there for the
    // debugger from the first pass.
    g_pszDebuggerErrorMsg = KZStrDup(text);
    Run_Paused = true;
    DebuggerRunBackgroundMessageLoop();
    int result = ErrorForm.Show();
    // The loop must stop before the message is freed, or it could still read the released text.
    // The pointer is then cleared, so the next error's Free does not meet a stale one.
    DebuggerStopBackgroundMessageLoop();
    MemoryManager::Free(g_pszDebuggerErrorMsg);
    g_pszDebuggerErrorMsg = nullptr;
    return result;
}

// ---- Bytecode ----

void ReleaseBytecode(CCode* code)
{
    delete code->m_pVM;
    delete code->m_pVMDebugInfo;
    // Cleared so that a second release does nothing, since deleting null has no effect.
    code->m_pVM = nullptr;
    code->m_pVMDebugInfo = nullptr;
}

// Needs m_pVM to be set, so it must not be called on code that ReleaseBytecode has already
// emptied.
bool HasBytecode(const CCode* code) { return code->m_pVM->m_size > 0; }

// Without arguments the whole run is left to VM::ExecBlock. With arguments, the check for empty
// bytecode and the profiling are done here, around VM::Exec.
void RunBytecode(CCode* code, CInstance* self, CInstance* other, RValue* result, int arg, int argc, RValue* args)
{
    // The cast does not adjust the pointer, so it holds only while the KZObjectBase part lies at
    // the very start of CInstance.
    auto* selfBase = reinterpret_cast<KZObjectBase*>(self);
    auto* otherBase = reinterpret_cast<KZObjectBase*>(other);
    if (argc <= 0) {
        VM::ExecBlock(code, selfBase, otherBase, result);
        return;
    }
    // Empty bytecode is not an error: the call returns and leaves result untouched.
    if (!HasBytecode(code))
        return;
    // The profiler entry is opened just before the run and closed just after it, so code called
    // from within shows up nested inside this entry.
    if (g_bProfile)
        g_Profiler.Push(1, code->m_CodeIndex);
    VM::Exec(code, selfBase, otherBase, result, nullptr, argc, args, arg, nullptr);
    if (g_bProfile)
        g_Profiler.Pop();
}

// ---- The collector's roots: the running room's instances ----

void MarkRoomInstances(uint8_t* map, int length)
{
    // With no room running there are no instances to mark here, and the collector gets no roots
    // from this function.
    if (!Run_Room)
        return;
    for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst; inst = inst->i_next)
        inst->Mark4GC(map, length);
    // Deactivated instances sit in a list of their own and can come back, so what they refer to
    // must be marked as well. Without this walk, values held only by them would look unreachable
    // to the collector.
    for (CInstance* inst = Run_Room->m_Deactive.m_pFirst; inst; inst = inst->i_next)
        inst->Mark4GC(map, length);
}

// ---- The file layer ----

bool SaveFileExists(const char* name) { return LoadSave::SaveFileExists(name); }
bool BundleFileExists(const char* name) { return LoadSave::BundleFileExists(name); }
char* ReadSaveFile(const char* name, int* length) { return LoadSave::ReadSaveFile(name, length); }
char* ReadBundleFile(const char* name, int* length) { return LoadSave::ReadBundleFile(name, length); }
bool WriteFile(const char* name, const char* data, int length) { return LoadSave::WriteFile(name, data, length); }

} // namespace

void CoreHooks_Install()
{
    SErrorHooks errors;
    errors.context = ErrorContext;
    errors.showMessage = ErrorMessageBox;
    errors.showForm = ShowErrorForm;
    errors.clearInput = IO_Clear;
    errors.endGame = KZQSL_game_end;
    // The address is passed, not a value, so the error layer works on the pending room code
    // itself, the same variable the room commands set.
    errors.pNewRoom = &New_Room;
    Error_SetHooks(errors);
    Console_SetDebuggerOutput(Debug_BufferOutput);

    // Code objects reach the interpreter only through these four functions, which cover loading,
    // releasing, checking and running bytecode.
    SCodeHooks code;
    code.load = Code_LoadBytecode;
    code.release = ReleaseBytecode;
    code.hasBytecode = HasBytecode;
    code.run = RunBytecode;
    Code_SetHooks(code);

    // The lookup order of resource names is the kinds' order.
    Code_Constant_SetResourceFinder(RESOURCE_SPRITE, Sprite_Find);
    // Each finder is registered under its kind, so a new resource kind needs its own call here
    // before its names can be resolved.
    Code_Constant_SetResourceFinder(RESOURCE_SOUND, Sound_Find);
    Code_Constant_SetResourceFinder(RESOURCE_OBJECT, Object_Find);
    Code_Constant_SetResourceFinder(RESOURCE_AUDIO, Audio_Find);
    Code_Constant_SetResourceFinder(RESOURCE_BACKGROUND, Background_Find);
    Code_Constant_SetResourceFinder(RESOURCE_PATH, Path_Find);
    Code_Constant_SetResourceFinder(RESOURCE_FONT, Font_Find);
    Code_Constant_SetResourceFinder(RESOURCE_TIMELINE, TimeLine_Find);
    Code_Constant_SetResourceFinder(RESOURCE_ROOM, Room_Find);
    Code_Constant_SetResourceFinder(RESOURCE_SHADER, Shader_Find);
    Code_Constant_SetPlatformConstants(InitZumoFunctionConstants);

    SExtensionFunctionHooks extensions;
    extensions.find = Extension_Function_GetId;
    extensions.arguments = Extension_Function_GetArguments;
    Function_SetExtensionHooks(extensions);

    // The collector calls this back with its own map and length, which are passed on unchanged to
    // each instance.
    GC_SetInstanceRoots(MarkRoomInstances);

    // The object model is a global table filled in field by field, so a newly added entry must
    // also be assigned here before it is used.
    g_ObjectModel.getProperty = JS_GetProperty;
    g_ObjectModel.isCallable = JS_IsCallable;
    g_ObjectModel.call = Call_RValue;
    g_ObjectModel.accessorGet = Call_Accessor_Get;
    g_ObjectModel.accessorSet = Call_Accessor_Set;
    g_ObjectModel.toNumber = F_JS_ToNumber;

    SFileAccess files;
    files.saveFileExists = SaveFileExists;
    files.bundleFileExists = BundleFileExists;
    files.readSaveFile = ReadSaveFile;
    files.readBundleFile = ReadBundleFile;
    files.writeFile = WriteFile;
    File_SetAccess(files);
    SecureMap_SetMachineId(KZUDID);

    // Queued asynchronous loads are dropped before a pending saved game forgets the buffer.
    BufferTable_AddFreeListener(BufferAsync_Forget);
    BufferTable_AddFreeListener(SaveGame_ForgetBuffer);
    // These two add the asynchronous and the surface buffer functions, which belong to the
    // platform and render layers, so the containers need not include either.
    BufferFunctions_AddCompletion(InitBufferAsyncFunctions);
    BufferFunctions_AddCompletion(InitBufferSurfaceFunctions);

    // The render and platform hooks are installed from here as well, so a single call at start-up
    // wires all the layers.
    RenderHooks_Install();
}
