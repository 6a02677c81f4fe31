// The load check of code uses: each place of the data file that names a code index (an
// object's event, a timeline moment, a script, a global initialiser, a room's creation code and
// each instance's) is matched against the code table. In native-code mode the table is the
// project's compiled-function table and each entry's name tells its role; in bytecode mode the
// table is the code chunk, whose blocks all run in the interpreter, so only the range counts.

#include "gameloop/CodeRoles.h"

#include "core/Code.h"
#include "core/CodeTables.h"
#include "core/Console.h"
#include "core/Script.h"
#include "gameloop/Event.h"
#include "gameloop/Object.h"
#include "gameloop/TimeLine.h"
#include "rooms/Room.h"
#include "rooms/RoomTable.h"

#include <cstdio>
#include <cstring>

namespace {

struct SRolePrefix {
    const char* prefix;
    ECodeRole role;
};
// NOTE: "qsl_RoomCC_" comes before "qsl_Room_"; both begin with "qsl_Room".
const SRolePrefix kPrefixes[] = {
    {"qsl_Object_", ECodeRole::ObjectEvent},
    {"qsl_Script_", ECodeRole::Script},
    {"qsl_RoomCC_", ECodeRole::InstanceCreation},
    {"qsl_Room_", ECodeRole::RoomCreation},
};

const char* RoleText(ECodeRole role)
{
    switch (role) {
    case ECodeRole::ObjectEvent:
        return "an object event";
    case ECodeRole::Script:
        return "a script";
    case ECodeRole::RoomCreation:
        return "a room creation code";
    case ECodeRole::InstanceCreation:
        return "an instance creation code";
    case ECodeRole::Other:
        break;
    }
    return "a global initialiser";
}

// The code table: whether there is one, its size, and whether its entries carry names
// (native-code mode).
struct SCodeTable {
    bool present = false;
    int count = 0;
    bool named = false;
};

SCodeTable CodeTable()
{
    if (g_fKZC)
        return g_pLLVMVars && g_pLLVMVars->pQSLFuncs ? SCodeTable{true, g_pLLVMVars->nCodeCount, true} : SCodeTable{};
    return g_fCompiledToVM ? SCodeTable{true, g_nKZCode, false} : SCodeTable{};
}

// One use: the chunk, the owner as text ("object 3 (obj_a), event 0,0") and the role wanted.
// A global initialiser runs on the global object as a room's creation code does, so it takes
// either; every other use takes its own role only.
bool CheckUse(const SCodeTable& table, const char* chunk, const char* owner, int code, ECodeRole wanted)
{
    if (code == -1)
        return true;
    if (code < 0 || code >= table.count) {
        rel_csol->Output("ERROR: %s chunk: %s: code index %d is not in the code table (%d entries)\n", chunk, owner,
                         code, table.count);
        return false;
    }
    if (!table.named)
        return true;
    const char* name = g_pLLVMVars->pQSLFuncs[code].name;
    ECodeRole role = CodeRole_OfName(name);
    bool fits = role == wanted || (wanted == ECodeRole::Other && role == ECodeRole::RoomCreation);
    if (!fits) {
        rel_csol->Output("ERROR: %s chunk: %s: code index %d is %s, not %s\n", chunk, owner, code,
                         name ? name : "an unnamed entry", RoleText(wanted));
        return false;
    }
    return true;
}

int CodeOf(const CEvent* ev) { return ev && ev->m_pCode ? ev->m_pCode->m_CodeIndex : -1; }

bool CheckObjects(const SCodeTable& table)
{
    char owner[160];
    for (int i = 0; i < g_ObjectNumber; ++i) {
        const CObjectWZ* obj = Object_Data(i);
        if (!obj)
            continue;
        for (int type = 0; type < EVENT_TYPE_COUNT; ++type) {
            const SEventList& list = obj->m_eventsArray[type];
            for (int sub = 0; sub < list.m_count; ++sub) {
                snprintf(owner, sizeof owner, "object %d (%s), event %d,%d", i, Object_Name(i), type, sub);
                if (!CheckUse(table, "OBJT", owner, CodeOf(list.m_ppEvents[sub]), ECodeRole::ObjectEvent))
                    return false;
            }
        }
    }
    return true;
}

bool CheckTimelines(const SCodeTable& table)
{
    char owner[160];
    for (int i = 0; i < TimeLine_Number(); ++i) {
        const CTimeLine* tl = TimeLine_Data(i);
        for (int k = 0; tl && k < tl->GetCount(); ++k) {
            STimeLineEntry entry = tl->GetEvent(k);
            if (entry.m_kind != STimeLineEntry::EVENT)
                continue;
            snprintf(owner, sizeof owner, "timeline %d (%s), moment %d", i, TimeLine_Name(i), tl->GetStep(k));
            if (!CheckUse(table, "TMLN", owner, CodeOf(entry.m_pEvent), ECodeRole::ObjectEvent))
                return false;
        }
    }
    return true;
}

// Scripts of the script chunk, then those made from the code chunk's sub-functions.
bool CheckScripts(const SCodeTable& table)
{
    char owner[160];
    const int fromChunk = Script_Main_number - g_numSubFunctions;
    for (int i = 0; i < Script_Main_number; ++i) {
        const CScript* s = Script_Data(i);
        if (!s)
            continue;
        snprintf(owner, sizeof owner, "script %d (%s)", i, Script_Name(i));
        if (!CheckUse(table, i < fromChunk ? "SCPT" : "CODE", owner, s->m_codeIndex, ECodeRole::Script))
            return false;
    }
    for (int k = 0; k < g_numGlobalScripts && g_pGlobalScripts; ++k) {
        snprintf(owner, sizeof owner, "global script %d", k);
        if (!CheckUse(table, "GLOB", owner, Code_TableWord(g_pGlobalScripts, k), ECodeRole::Other))
            return false;
    }
    return true;
}

bool CheckRooms(const SCodeTable& table)
{
    char owner[160];
    for (int i = 0; i < Room_Number(); ++i) {
        const CRoom* room = Room_Data(i);
        if (!room)
            continue;
        snprintf(owner, sizeof owner, "room %d (%s)", i, Room_Name(i));
        int code = room->m_creationCode ? room->m_creationCode->m_CodeIndex : -1;
        if (!CheckUse(table, "ROOM", owner, code, ECodeRole::RoomCreation))
            return false;
        for (int k = 0; k < room->m_storageInstances.m_count; ++k) {
            const SRoomStoredInstance& s = room->m_storageInstances.m_pItems[k];
            const CCode* cc = Code_GetEntry(s.codeEntry);
            snprintf(owner, sizeof owner, "room %d (%s), instance %d", i, Room_Name(i), s.id);
            if (!CheckUse(table, "ROOM", owner, cc ? cc->m_CodeIndex : -1, ECodeRole::InstanceCreation))
                return false;
        }
    }
    return true;
}

} // namespace

ECodeRole CodeRole_OfName(const char* name)
{
    if (name)
        for (const SRolePrefix& p : kPrefixes)
            if (strncmp(name, p.prefix, strlen(p.prefix)) == 0)
                return p.role;
    return ECodeRole::Other;
}

bool CodeRoles_Check()
{
    SCodeTable table = CodeTable();
    if (!table.present)
        return true;
    return CheckObjects(table) && CheckTimelines(table) && CheckScripts(table) && CheckRooms(table);
}
