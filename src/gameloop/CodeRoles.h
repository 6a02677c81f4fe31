// The role each compiled entry of the project's code table is made for, read from its name as
// the project's compiler writes it, and the check at load that the data file uses every code
// index inside the table and in a role its entry was made for. A compiled event run as a
// script, or a script run as an event, would be called with the wrong signature or the wrong
// kind of self.
#pragma once

// What a compiled entry is, from its name.
enum class ECodeRole {
    ObjectEvent,      // "qsl_Object_...": an object event (also run as a timeline moment)
    Script,           // "qsl_Script_...": a script
    RoomCreation,     // "qsl_Room_..._Create": a room's creation code
    InstanceCreation, // "qsl_RoomCC_...": the creation code of one instance of a room's layout
    Other,            // any other name (a global initialiser)
};

// The role of an entry's name (Other for null).
ECodeRole CodeRole_OfName(const char* name);

// After the chunk walk: every code index used by object events, timeline moments, scripts,
// global initialisers, rooms and their instances lies in the code table and names an entry of
// the matching role. False with one error line naming the chunk, the owner and the index. A
// code index of -1 (no code) passes. Without a code table (no compiled project, no bytecode)
// nothing can run and nothing is checked.
bool CodeRoles_Check();
