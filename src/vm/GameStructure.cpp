// The game-structure packet: the running game's code blocks with their bytecode, objects with
// their event handlers, scripts, names of functions and variables, room and instance creation
// code and timelines, so that a debugger can map code addresses and ids to what they belong to.

#include "containers/Buffer.h"
#include "core/Code.h"
#include "core/CodeTables.h"
#include "core/Console.h"
#include "core/Functions.h"
#include "core/Script.h"
#include "core/VariableNames.h"
#include "core/Variables.h"
#include "gameloop/CodeChunks.h"
#include "platform/DataFile.h"
#include "gameloop/Event.h"
#include "gameloop/GameFile.h"
#include "gameloop/Object.h"
#include "gameloop/TimeLine.h"
#include "rooms/Room.h"
#include "rooms/RoomTable.h"
#include "services/ZumoFunctions.h"
#include "services/sockets/Socket.h"
#include "vm/DebugWrite.h"
#include "vm/DebuggerLink.h"
#include "vm/VMBuffer.h"
#include "vm/VMDebug.h"

#include <cstring>

namespace {

// Section tags: four characters read from the most significant byte down.
constexpr uint32_t CMD_GAME_STRUCTURE = 2;
// By that rule 0x5645525F reads V, E, R and an underscore.
constexpr uint32_t TAG_VERSION = 0x5645525F;
constexpr uint32_t TAG_CODE = 0x434F4445;
constexpr uint32_t TAG_OBJECTS = 0x4F424A5F;
constexpr uint32_t TAG_SCRIPTS = 0x53435254;
constexpr uint32_t TAG_NAMES = 0x46554E43;
constexpr uint32_t TAG_CREATION = 0x43434F44;
constexpr uint32_t TAG_TIMELINES = 0x544D4C4E;
constexpr uint32_t STRUCTURE_VERSION = 4;
// Number of handler lists written for each object. Empty lists are written as well, so a list's
// position gives its event type.
constexpr int EVENT_TYPES = 14;

// A block's code id and code address (its bytecode's start).
void WriteCodeRef(IBuffer* out, const CCode* code)
{
    // Twelve bytes, four of index and eight of address. The code must not be null; callers write
    // 0xFFFFFFFF in place of the index when there is none.
    Dbg_U32(out, (uint32_t)code->m_CodeIndex);
    Dbg_U64(out, VM::CodeAddress(code->m_CodeIndex, 0));
}

void AddVMCodeBuffers(IBuffer* out)
{
    // The count goes out ahead of the walk and is not corrected later, so the chain must hold
    // exactly g_TotalCodeBlocks blocks.
    Dbg_U32(out, (uint32_t)g_TotalCodeBlocks);
    for (CCode* c = g_pFirstCode; c; c = c->m_pNext) {
        Dbg_U32(out, (uint32_t)c->m_CodeIndex);
        WriteString(out, c->m_pName);
        const VMBuffer* vm = c->m_pVM;
        // A block without bytecode is still listed, with size 0, to keep the total right.
        WriteData(out, vm ? vm->m_pBuffer : nullptr, vm && vm->m_pBuffer ? vm->m_size : 0);
    }
}

void TraverseObjects(IBuffer* out)
{
    DbgCount count(out);
    uint32_t n = 0;
    for (int i = 0; i < g_ObjectNumber; ++i) {
        // Object numbers can have gaps. The count is therefore closed with the number really
        // written, and each entry carries its own index.
        CObjectWZ* obj = Object_Data(i);
        if (!obj)
            continue;
        Dbg_U32(out, (uint32_t)obj->m_index);
        Dbg_U32(out, obj->m_flags);
        Dbg_U32(out, (uint32_t)obj->m_spriteindex);
        Dbg_U32(out, (uint32_t)obj->m_maskindex);
        Dbg_U32(out, (uint32_t)obj->m_depth);
        Dbg_U32(out, (uint32_t)obj->m_parentIndex);
        WriteString(out, obj->m_pName);
        for (int type = 0; type < EVENT_TYPES; ++type) {
            const SEventList& list = obj->m_eventsArray[type];
            DbgCount handlers(out);
            uint32_t k = 0;
            for (int sub = 0; sub < list.m_count; ++sub) {
                const CEvent* ev = list.m_ppEvents[sub];
                if (!ev || !ev->m_defined || !ev->m_pCode)
                    continue;
                // Unused events are skipped, so the number is sent with each handler: code at 0
                // and 5 gives a count of 2 and the numbers 0 and 5.
                Dbg_U32(out, (uint32_t)sub);
                WriteCodeRef(out, ev->m_pCode);
                WriteString(out, ev->m_pCode->m_pName);
                ++k;
            }
            handlers.End(k);
        }
        ++n;
    }
    count.End(n);
}

void AddScripts(IBuffer* out)
{
    DbgCount count(out);
    uint32_t n = 0;
    for (int i = 0; i < Script_Main_number; ++i) {
        CScript* script = Script_Main_scripts ? Script_Main_scripts[i] : nullptr;
        if (!script)
            continue;
        CCode* code = script->GetCode();
        // A script without code gets the marker alone, with no address after it, so a reader must
        // test the index before it reads on to the name.
        if (code && code->m_CodeIndex >= 0)
            WriteCodeRef(out, code);
        else
            Dbg_U32(out, 0xFFFFFFFFu);
        WriteString(out, Script_Main_names ? Script_Main_names[i] : nullptr);
        ++n;
    }
    count.End(n);
}

void AddFunctionNames(IBuffer* out)
{
    Dbg_U32(out, (uint32_t)the_numb);
    // Names go out without ids here, so a name's position in the list is its index in the function
    // table; the built-in variables below work alike.
    for (int i = 0; i < the_numb; ++i)
        WriteString(out, the_functions[i].name);
    Dbg_U32(out, (uint32_t)builtin_numb);
    for (int i = 0; i < builtin_numb; ++i)
        WriteString(out, builtin_variables[i].name);
    Dbg_U32(out, (uint32_t)g_VarNamesGlobal.m_used);
    for (int i = 0; i < g_VarNamesGlobal.m_used; ++i) {
        Dbg_S32(out, i);
        WriteString(out, g_VarNamesGlobal.Get(i));
    }
    Dbg_U32(out, (uint32_t)g_VarNamesInstance.m_used);
    for (int i = 0; i < g_VarNamesInstance.m_used; ++i) {
        // Instance variables are numbered from VARIABLE_ID_USER, so the stored slot has to be
        // shifted to give the id.
        Dbg_S32(out, VARIABLE_ID_USER + i);
        WriteString(out, g_VarNamesInstance.Get(i));
    }
    int functions = g_localVariableNamesForFunctions ? g_numFunctionsForLocalVars : 0;
    Dbg_U32(out, (uint32_t)functions);
    for (int f = 0; f < functions; ++f) {
        const SLocalVariableNames& names = g_localVariableNamesForFunctions[f];
        WriteString(out, names.m_pFunctionName);
        int locals = names.m_ppNames ? names.m_count : 0;
        Dbg_U32(out, (uint32_t)locals);
        for (int j = 0; j < locals; ++j) {
            // Locals are numbered from 200000 within each function, so the third local is 200002
            // in every one of them.
            Dbg_S32(out, 200000 + j);
            WriteString(out, names.m_ppNames[j]);
        }
    }
    // No address leaves the game: the string table is named by its strings alone.
    Dbg_U64(out, 0);
    Dbg_U32(out, (uint32_t)g_KZStringCount);
    for (int i = 0; i < g_KZStringCount; ++i)
        WriteString(out, Code_String(i, nullptr));
}

void AddCreationCode(IBuffer* out)
{
    int rooms = Room_Number();
    Dbg_U32(out, (uint32_t)rooms);
    // Runs on across all rooms and advances only for instances that pass the test below. If room 0
    // has two of them, the first in room 1 takes entry 2. A change to that test would shift every
    // later name.
    int nameIndex = 0;
    for (int r = 0; r < rooms; ++r) {
        CRoom* room = Room_Data(r);
        // A missing room still gets a null name, the marker and an empty list, because the number
        // of rooms has already been written.
        WriteString(out, room ? room->m_name : nullptr);
        if (room && room->m_creationCode && room->m_creationCode->m_CodeIndex >= 0)
            WriteCodeRef(out, room->m_creationCode);
        else
            Dbg_U32(out, 0xFFFFFFFFu);
        DbgCount count(out);
        uint32_t n = 0;
        for (int i = 0; room && i < room->m_storageInstances.m_count; ++i) {
            const SRoomStoredInstance& placed = room->m_storageInstances.m_pItems[i];
            CCode* code = Code_GetEntry(placed.codeEntry);
            if (placed.id < 0 || !code || code->m_CodeIndex == -1)
                continue;
            WriteCodeRef(out, code);
            const uint8_t* name = DebugFile_Entry(g_ppDebugInstNames, g_DebugInstNameCount, nameIndex++);
            // DebugFile_Text takes an offset from g_pDEBUGBaseAddress, so the pointer is turned
            // back into one.
            WriteString(out, name ? DebugFile_Text((uint32_t)(name - g_pDEBUGBaseAddress)) : nullptr);
            Dbg_U32(out, (uint32_t)placed.id);
            ++n;
        }
        count.End(n);
    }
}

void AddTimelineCode(IBuffer* out)
{
    int timelines = TimeLine_Number();
    Dbg_U32(out, (uint32_t)timelines);
    for (int t = 0; t < timelines; ++t) {
        CTimeLine* tl = TimeLine_Data(t);
        WriteString(out, TimeLine_Name(t));
        DbgCount count(out);
        uint32_t n = 0;
        for (int m = 0; tl && m < tl->GetCount(); ++m) {
            STimeLineEntry entry = tl->GetEvent(m);
            // Only an entry of kind EVENT with an event present can have code; for any other the
            // pointer stays null and the moment is still listed.
            CCode* code = entry.m_kind == STimeLineEntry::EVENT && entry.m_pEvent ? entry.m_pEvent->m_pCode : nullptr;
            Dbg_U32(out, (uint32_t)tl->GetStep(m));
            if (code) {
                WriteCodeRef(out, code);
            } else {
                Dbg_U32(out, 0xFFFFFFFFu);
                // The zero address keeps each moment at 16 bytes, unlike scripts and rooms, where
                // the marker stands alone.
                Dbg_U64(out, 0);
            }
            ++n;
        }
        count.End(n);
    }
}

} // namespace

// Builds the whole packet in the reply buffer, each section behind its tag. No section length is
// written, so a reader reaches the next tag only by parsing everything before it, and any change
// of layout must be made on both sides. Without a connection the packet is built but not sent.
void Debug_SendGameStructure(DbgSocket* connection, IBuffer* reply)
{
    if (!reply)
        return;
    Dbg_BeginReply(reply, CMD_GAME_STRUCTURE);
    Dbg_U32(reply, TAG_VERSION);
    Dbg_U32(reply, STRUCTURE_VERSION);
    Dbg_U32(reply, (uint32_t)Zumo_GetPlatform_DoWork());
    Dbg_U32(reply, TAG_CODE);
    AddVMCodeBuffers(reply);
    Dbg_U32(reply, TAG_OBJECTS);
    TraverseObjects(reply);
    Dbg_U32(reply, TAG_SCRIPTS);
    AddScripts(reply);
    Dbg_U32(reply, TAG_NAMES);
    AddFunctionNames(reply);
    Dbg_U32(reply, TAG_CREATION);
    AddCreationCode(reply);
    Dbg_U32(reply, TAG_TIMELINES);
    AddTimelineCode(reply);
    dbg_csol->Output("Debug_SendGameStructure: packet size %d\n", reply->m_Position);
    if (connection)
        Debug_SendReply(connection, reply, CMD_GAME_STRUCTURE);
}
